#include "verifier/compiler/compiler_switches.h"

#include <cstdlib>
#include <optional>

namespace {

std::optional<bool>& compileOnlySwitch() {
    static std::optional<bool> enabled;
    return enabled;
}

std::optional<bool>& debugListingSwitch() {
    static std::optional<bool> enabled;
    return enabled;
}

bool readOnce(std::optional<bool>& enabled, const char* variable) {
    if (!enabled) enabled = std::getenv(variable) != nullptr;
    return *enabled;
}

}  // namespace

bool compileOnlyMode() {
    return readOnce(compileOnlySwitch(), "TEMPRA_COMPILE_ONLY");
}

void setCompileOnlyMode(bool enabled) {
    compileOnlySwitch() = enabled;
}

void resetCompileOnlyMode() {
    compileOnlySwitch().reset();
}

bool debugListingMode() {
    return readOnce(debugListingSwitch(), "TEMPRA_DEBUG_VM");
}

void setDebugListingMode(bool enabled) {
    debugListingSwitch() = enabled;
}

void resetDebugListingMode() {
    debugListingSwitch().reset();
}
