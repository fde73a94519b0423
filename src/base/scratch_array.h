#pragma once
// Scratch space for one call of an operation: on the stack up to Inline
// elements, from the heap beyond. Sizes that grow with the input (the square
// of a zone's dimension, the number of processes or constraints) keep their
// common small cases off the heap, and large ones cannot overflow the stack.
// The elements are not initialised.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace base {

template <typename T, size_t Inline>
class ScratchArray {
public:
    explicit ScratchArray(size_t n)
        : heap_(n > Inline ? std::make_unique_for_overwrite<T[]>(n) : nullptr) {}
    ScratchArray(const ScratchArray&) = delete;
    ScratchArray& operator=(const ScratchArray&) = delete;

    T* data() { return heap_ ? heap_.get() : inline_; }
    T& operator[](size_t k) { return data()[k]; }

private:
    T inline_[Inline];
    std::unique_ptr<T[]> heap_;
};

template <size_t InlineWords>
using ScratchWords = ScratchArray<uint32_t, InlineWords>;

}  // namespace base
