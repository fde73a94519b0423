#pragma once
// What the text forms of zones and federations call the clocks: the display
// text of clock i (i >= 1; clock 0 is the reference clock and never named).

#include <cstdint>
#include <string>

namespace dbm {

class ClockNames {
public:
    virtual ~ClockNames() = default;
    virtual std::string name(uint32_t clock) const = 0;
};

}  // namespace dbm
