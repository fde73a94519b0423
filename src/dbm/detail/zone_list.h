#pragma once
// dbm::zone_list_t: a list of federation nodes (dbm/detail/fed_record.h) with its
// length, outside any record: the pieces of a subtraction and the lists that
// subtraction, intersection and the reductions build before a record takes
// them. The owner of a list frees its nodes or hands them to a record.

#include <cstdint>

#include "dbm/detail/fed_record.h"

namespace dbm {

struct zone_list_t {
    uint32_t size = 0;
    fed_node_t* head = nullptr;
};

// The list of a record, and a record taking a list over.
inline zone_list_t listOf(const fed_record_t* r) {
    return {r->size, r->head};
}
inline void setList(fed_record_t* r, zone_list_t list) {
    r->size = list.size;
    r->head = list.head;
}

// The two lists as one: the shorter one is walked and placed first (a when
// it has no more zones than b).
inline zone_list_t joinZoneLists(zone_list_t a, zone_list_t b) {
    return {a.size + b.size,
            a.size <= b.size ? appendFedNodes(a.head, b.head) : appendFedNodes(b.head, a.head)};
}

}  // namespace dbm
