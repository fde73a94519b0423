#pragma once
// adviseHugePages: asks the kernel to back the 2 MiB-aligned interior of a
// block of largeBlockBytes or more with huge pages (smaller blocks are left
// as they are). For the tables and pools of a large store only: it is read
// at random addresses, and with 4 KiB pages most reads also miss the
// address-translation cache. A store of a few pools would only see its
// resident memory grow in 2 MiB steps, so callers advise once a store is
// large (the allocator from its fifth pool on). A kernel that refuses the
// advice changes nothing but speed.

#include <cstddef>

namespace base {

constexpr std::size_t largeBlockBytes = std::size_t{16} << 20;

void adviseHugePages(void* memory, std::size_t bytes);

}  // namespace base
