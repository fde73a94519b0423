#pragma once
// adviseHugePages: asks the kernel to back the 2 MiB-aligned interior of a
// block with huge pages. Only for the tables and pools of a store that has
// outgrown its first ones: a large store is read at random addresses, and
// with 4 KiB pages most reads also miss the address-translation cache; a
// small store would only grow its resident memory in 2 MiB steps. A kernel
// that refuses the advice changes nothing but speed.

#include <cstddef>

namespace base {

void adviseHugePages(void* memory, std::size_t bytes);

}  // namespace base
