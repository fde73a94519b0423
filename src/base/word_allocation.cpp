/*
 * The general-allocator pair: new[] and delete[], with the size and context unused.
 */
#include "base/word_allocation.h"

namespace base {

uint32_t* allocWordArray(uint32_t words, void*) {
    return new uint32_t[words];
}

void freeWordArray(uint32_t* block, uint32_t, void*) {
    delete[] block;
}

}  // namespace base
