#include "verifier/compiler/compile_only_switch.h"

#include <cstdlib>
#include <optional>

namespace {

std::optional<bool>& compileOnlySwitch() {
    static std::optional<bool> enabled;
    return enabled;
}

}  // namespace

bool compileOnlyMode() {
    std::optional<bool>& enabled = compileOnlySwitch();
    if (!enabled) enabled = std::getenv("TEMPRA_COMPILE_ONLY") != nullptr;
    return *enabled;
}

void setCompileOnlyMode(bool enabled) {
    compileOnlySwitch() = enabled;
}

void resetCompileOnlyMode() {
    compileOnlySwitch().reset();
}
