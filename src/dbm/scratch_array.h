#pragma once
// Scratch space sized by a dimension: kept inside the object (on the caller's
// stack) up to Inline elements, taken from the heap beyond. The elements are
// not initialised: the caller writes them before it reads them.

#include <cstddef>
#include <memory>

namespace dbm {

template <typename T, size_t Inline>
class ScratchArray {
public:
    explicit ScratchArray(size_t n)
        : heap_(n > Inline ? std::make_unique_for_overwrite<T[]>(n) : nullptr),
          data_(heap_ ? heap_.get() : inline_) {}
    ScratchArray(const ScratchArray&) = delete;
    ScratchArray& operator=(const ScratchArray&) = delete;

    T* data() { return data_; }
    T& operator[](size_t k) { return data_[k]; }

private:
    T inline_[Inline];
    std::unique_ptr<T[]> heap_;
    T* data_;
};

}  // namespace dbm
