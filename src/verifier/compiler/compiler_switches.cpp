#include "verifier/compiler/compiler_switches.h"

#include "base/environment_switch.h"

namespace {

constinit base::EnvironmentSwitch compileOnly("TEMPRA_COMPILE_ONLY");
constinit base::EnvironmentSwitch debugListing("TEMPRA_DEBUG_VM");

}  // namespace

bool compileOnlyMode() {
    return compileOnly.isOn();
}

void setCompileOnlyMode(bool enabled) {
    compileOnly.set(enabled);
}

void resetCompileOnlyMode() {
    compileOnly.reset();
}

bool debugListingMode() {
    return debugListing.isOn();
}

void setDebugListingMode(bool enabled) {
    debugListing.set(enabled);
}

void resetDebugListingMode() {
    debugListing.reset();
}
