#pragma once
// The processor time the process has used so far, in seconds.

namespace base {

double processSeconds();

}  // namespace base
