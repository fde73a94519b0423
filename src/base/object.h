#pragma once
// Root class of the counted objects of the program.
//
// The counter is a reference count kept by the holders, not by the class:
// every holder is a base::Ref (ref.h), which adds 1 when it takes a reference
// and subtracts 1 when it drops one; the holder that brings the count from 1
// to 0 calls destroy(). Every constructor, the copy constructor included,
// starts the count at 0. Counts are plain integers: the program runs one
// thread.

#include <cstdint>

namespace base {

template <typename T>
class Ref;

class Object {
public:
    Object() noexcept = default;
    // A copy is a new object that nobody holds yet.
    Object(const Object&) noexcept {}
    Object& operator=(const Object&) noexcept { return *this; }
    virtual ~Object() = default;

    // Deletes this object unconditionally; called by the holder that drops
    // the last reference.
    virtual void destroy() { delete this; }

    uint32_t referenceCount() const noexcept { return count_; }

private:
    template <typename T>
    friend class Ref;

    uint32_t count_ = 0;
};

}  // namespace base
