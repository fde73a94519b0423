/*
 * Converts std::clock() ticks to seconds by dividing by CLOCKS_PER_SEC.
 */
#include "base/process_time.h"

#include <ctime>

namespace base {

double processSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

}  // namespace base
