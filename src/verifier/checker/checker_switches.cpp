/*
 * Keeps both switches as constant-initialised process-wide statics, so they are usable even during
 * static initialisation.
 */
#include "verifier/checker/checker_switches.h"

namespace {

constinit base::EnvironmentSwitch symmetry("TEMPRA_DISABLE_SYMMETRY");
constinit base::EnvironmentSwitch sweepLine("TEMPRA_DISABLE_SWEEPLINE");

}  // namespace

base::EnvironmentSwitch& symmetryDisabled() {
    return symmetry;
}

base::EnvironmentSwitch& sweepLineDisabled() {
    return sweepLine;
}
