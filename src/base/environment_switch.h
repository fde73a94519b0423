#pragma once
// base::EnvironmentSwitch: a process-wide switch that is on when its
// environment variable is present (with any value, empty included). The
// environment is read once, on first use; tests set the switch directly,
// and reset makes the next use read the environment again. Switches are
// constant-initialised, so none depends on the order of static set-up.

#include <cstdlib>
#include <optional>

namespace base {

class EnvironmentSwitch {
public:
    explicit constexpr EnvironmentSwitch(const char* variable) : variable_(variable) {}

    bool isOn() {
        if (!value_) value_ = std::getenv(variable_) != nullptr;
        return *value_;
    }
    void set(bool on) { value_ = on; }
    void reset() { value_.reset(); }

private:
    const char* variable_;
    std::optional<bool> value_;
};

}  // namespace base
