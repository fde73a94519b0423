#pragma once
// dbm::BoundOutOfRange: what the zone library throws when the exact result of
// an operation needs a bound outside the range of dbm/bound.h. The zone or
// federation operated on is then left empty (dbm/dbm.h, dbm/fed.h say
// which operations may throw it).

#include <stdexcept>

namespace dbm {

class BoundOutOfRange : public std::range_error {
public:
    BoundOutOfRange() : std::range_error("Bound out of range") {}
};

// Runs op and answers its result; when op throws BoundOutOfRange, runs
// cleanUp (which must not throw) before the exception goes on.
template <typename Op, typename CleanUp>
decltype(auto) cleaningUpOnOutOfRange(Op&& op, CleanUp&& cleanUp) {
    try {
        return op();
    } catch (const BoundOutOfRange&) {
        cleanUp();
        throw;
    }
}

}  // namespace dbm
