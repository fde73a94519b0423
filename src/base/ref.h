#pragma once
// base::Ref<T>: the one counted handle to a base::Object.
//
// Copying adds 1 to the object's count, destruction subtracts 1 and calls
// Object::destroy() when the count reaches 0, assignment takes the new
// reference before it drops the old one (so assigning a handle to itself, or
// to a handle reachable only through the old object, is safe). Moving passes
// the reference on without touching the count. Handles compare and order by
// object address. A null handle holds nothing.
//
// Taking a reference from a raw pointer is explicit: an object whose count is
// 0 is destroyed when the last handle to it goes, so a temporary handle made
// from a pointer nobody else holds would delete the object.

#include <compare>
#include <concepts>
#include <cstddef>

#include "base/object.h"

namespace base {

template <typename T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    explicit Ref(T* object) noexcept : object_(object) { take(object_); }
    Ref(const Ref& other) noexcept : object_(other.object_) { take(object_); }
    Ref(Ref&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }

    template <typename U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other)
    noexcept : object_(other.get()) { take(object_); }

    template <typename U>
    requires std::convertible_to<U*, T*> Ref(Ref<U>&& other)
    noexcept : object_(other.detach()) {}

    ~Ref() { drop(object_); }

    Ref& operator=(const Ref& other) {
        reset(other.object_);
        return *this;
    }

    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            T* old = object_;
            object_ = other.object_;
            other.object_ = nullptr;
            drop(old);
        }
        return *this;
    }

    // Holds object instead (taking its reference first), or nothing.
    void reset(T* object = nullptr) {
        take(object);
        T* old = object_;
        object_ = object;
        drop(old);
    }

    T* get() const noexcept { return object_; }
    T* operator->() const noexcept { return object_; }
    T& operator*() const noexcept { return *object_; }
    explicit operator bool() const noexcept { return object_ != nullptr; }

    template <typename U>
    friend bool operator==(const Ref& a, const Ref<U>& b) noexcept {
        return a.get() == b.get();
    }
    friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.object_ == nullptr; }
    friend std::strong_ordering operator<=>(const Ref& a, const Ref& b) noexcept {
        return std::compare_three_way{}(a.object_, b.object_);
    }

private:
    template <typename U>
    friend class Ref;

    // Gives up the reference without dropping it; the caller now owns it.
    T* detach() noexcept {
        T* object = object_;
        object_ = nullptr;
        return object;
    }

    static void take(T* object) noexcept {
        if (object) ++static_cast<Object*>(object)->count_;
    }

    static void drop(T* object) {
        if (object && --static_cast<Object*>(object)->count_ == 0) object->destroy();
    }

    T* object_ = nullptr;
};

}  // namespace base
