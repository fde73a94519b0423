/*
 * Takes the System and the property's extrapolation info from the property broadcast, and sets the
 * clock count that the derived filters use.
 */
#include "verifier/search/clock_bounds_filter.h"

#include <algorithm>

#include "verifier/model/clock_info.h"
#include "verifier/model/exceptions.h"
#include "verifier/pipeline/keys.h"

void ClockBoundsFilter::setProperty(const char* key, void* value) {
    if (key == pipeline::keys::system) {
        system.reset(static_cast<System*>(value));
    } else if (key == pipeline::keys::expressionInfo) {
        info = *static_cast<const ExtrapolationInfo*>(value);
    }
}

void ClockBoundsFilter::startTables() {
    if (!system) throw Bug("Clock bounds without a system");
    // An empty clock table still gives clockCount 1: the reference clock alone.
    clockCount = std::max<int32_t>(1, static_cast<int32_t>(clockTable().size()));
}
