#pragma once
// Allocation callbacks for blocks of 32-bit words. The zone encoders get
// their memory through such a pair and an opaque context: allocate returns a
// block of that many words (8-byte aligned), free gives back a block with
// the size it was allocated with. Blocks carry no size of their own.
//
// allocWordArray and freeWordArray are the pair over the general allocator
// (new[] and delete[]); they ignore the context. The pair over a pooled
// allocator is in data_allocator.h.

#include <cstdint>

namespace base {

using AllocateWordsFn = uint32_t* (*)(uint32_t words, void* context);
using FreeWordsFn = void (*)(uint32_t* block, uint32_t words, void* context);

uint32_t* allocWordArray(uint32_t words, void* context);
// Frees block unless it is null.
void freeWordArray(uint32_t* block, uint32_t words, void* context);

}  // namespace base
