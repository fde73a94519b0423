// Hand-built models whose exploration ends without extrapolation: every
// clock is bounded by an invariant wherever time can pass. Build them on
// empty model tables.
//
// workers(n, limit): a dispatcher and n workers over the clocks x1..xn and
// the integers c1..cn in [0, limit], each worker k:
//
//   idle {xk <= 4} --go?: xk >= 1, ck < limit, xk := 0, ck := ck + 1--> busy
//   busy {xk <= 2} --xk >= 1--> done (committed) --xk := 0--> idle
//
// and the dispatcher, one location with the edge go!. A worker that has
// done limit jobs stays idle until time stops at xk = 4; the others go on.
// The analysis makes idle the loop entry of each worker.
#pragma once

#include <cstdint>

#include "base/ref.h"
#include "verifier/model/system.h"

namespace fixture {

base::Ref<System> workers(int32_t n, int32_t limit);

}  // namespace fixture
