// The shared base of the model language's value handles (expression_t,
// type_t, symbol_t, frame_t) and of the records they point to.
//
// The counting is the program's own (base::Object and base::Ref): a record
// is made with count 0 and the handle its factory returns takes the first
// count; copying a handle adds 1, destroying one subtracts 1 and deletes the
// record at 0, and assignment takes the new record before it releases the old
// one. Records are shared, never copied on write. Handles only copy (a
// std::move copies too), so a handle passed on stays valid where it was.
// Handles compare by record identity.
#pragma once

#include <functional>

#include "base/object.h"
#include "base/ref.h"

namespace KESTO {

class counted_record : public base::Object {
public:
    counted_record() = default;
    counted_record(const counted_record&) = delete;
    counted_record& operator=(const counted_record&) = delete;
};

// Base of a handle class Handle; the parameter keeps handles of different kinds
// from comparing with each other.
template <class Handle>
class counted_handle {
public:
    counted_handle(const counted_handle&) = default;
    counted_handle& operator=(const counted_handle&) = default;

    bool operator==(const counted_handle& other) const { return held == other.held; }

protected:
    counted_handle() = default;

    // Takes a count on the record: a record just made, or one reached through
    // a plain link.
    explicit counted_handle(counted_record* record) noexcept : held(record) {}

    counted_record* rec() const { return held.get(); }

    bool addressBelow(const counted_handle& other) const {
        return std::less<const counted_record*>()(rec(), other.rec());
    }

private:
    base::Ref<counted_record> held;
};

}  // namespace KESTO
