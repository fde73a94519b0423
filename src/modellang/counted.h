// Intrusive reference counting shared by the model language's value handles
// (expression_t, type_t, symbol_t, frame_t).
//
// A record starts at count 1, held by the handle its factory returns. Copying a
// handle adds 1; destroying one subtracts 1 and deletes the record at 0.
// Assignment takes the new record before it releases the old one, so assigning
// a handle to itself, or to a value that only the old record keeps alive, is
// safe. Records are shared, never copied on write. Counts are plain integers:
// the handles belong to one thread. Handles compare by record identity.
#pragma once

#include <cstdint>
#include <functional>

namespace KESTO {

class counted_record {
public:
    counted_record() = default;
    counted_record(const counted_record&) = delete;
    counted_record& operator=(const counted_record&) = delete;
    virtual ~counted_record() = default;

private:
    template <class>
    friend class counted_handle;
    uint32_t count = 1;
};

// Base of a handle class Handle; the parameter keeps handles of different kinds
// from comparing with each other.
template <class Handle>
class counted_handle {
public:
    counted_handle(const counted_handle& other) noexcept : rec(other.rec) { acquire(rec); }

    counted_handle& operator=(const counted_handle& other) noexcept {
        counted_record* old = rec;
        rec = other.rec;  // copied before the release, which may free other
        acquire(rec);
        release(old);
        return *this;
    }

    ~counted_handle() { release(rec); }

    bool operator==(const counted_handle& other) const { return rec == other.rec; }

protected:
    counted_handle() = default;

    // Takes over the count of a record just made (share = false), or adds one
    // for a record reached through a plain link (share = true).
    counted_handle(counted_record* record, bool share) noexcept : rec(record) {
        if (share) acquire(rec);
    }

    bool addressBelow(const counted_handle& other) const {
        return std::less<const counted_record*>()(rec, other.rec);
    }

    counted_record* rec = nullptr;

private:
    static void acquire(counted_record* r) {
        if (r) ++r->count;
    }
    static void release(counted_record* r) {
        if (r && --r->count == 0) delete r;
    }
};

}  // namespace KESTO
