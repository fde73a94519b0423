#include "base/huge_pages.h"

#include <cstdint>

#include <sys/mman.h>

namespace base {

void adviseHugePages(void* memory, std::size_t bytes) {
    if (bytes < largeBlockBytes) return;
    constexpr std::uintptr_t hugePage = std::uintptr_t{2} << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(memory);
    // Rounds the start up and the end down to 2 MiB. Example: begin 0x100000 with 16 MiB + 8 bytes
    // advises 0x200000 to 0x1000000. The result of madvise is ignored.
    const std::uintptr_t first = (begin + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t last = (begin + bytes) & ~(hugePage - 1);
    if (first < last) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace base
