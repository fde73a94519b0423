#pragma once
// Scratch words for one call of a zone operation: on the stack up to
// InlineWords, from the heap beyond. Bit matrices and clock tables grow with
// the square of the dimension or with the dimension itself; the common small
// zones stay off the heap, and large ones cannot overflow the stack. The
// words are not initialised.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace dbm {

template <size_t InlineWords>
class ScratchWords {
public:
    explicit ScratchWords(size_t words)
        : heap_(words > InlineWords ? std::make_unique_for_overwrite<uint32_t[]>(words) : nullptr) {
    }
    ScratchWords(const ScratchWords&) = delete;
    ScratchWords& operator=(const ScratchWords&) = delete;

    uint32_t* data() { return heap_ ? heap_.get() : inline_; }

private:
    uint32_t inline_[InlineWords];
    std::unique_ptr<uint32_t[]> heap_;
};

}  // namespace dbm
