#pragma once
// The records and list nodes that federations (dbm/fed.h) share, their pools,
// and the operations on zone lists.
//
// A federation record holds a singly linked list of nodes, each carrying one
// zone, with the list's length, the number of federations sharing the record
// and the dimension of every zone in the list. Lists never hold empty zones
// and have no order of their own, but the order is observable: the first zone
// is the one a state shows and stores.
//
// Records and nodes come from process-wide pools, grown by blocks of 200
// records and of 600 nodes and never given back to the heap while the program
// runs: released records and nodes go to the front of their pool's free list.
// The pools are constant-initialised and grow on first use, and they are
// never torn down: memory still held at exit is left to the operating system,
// so federations released late in the exit sequence touch only live memory.
// A node always holds a valid zone: a node in the pool holds the empty zone of
// dimension 1, and storing a zone into a node releases what it held.
//
// Single-threaded, like the whole program.

#include <cstdint>

#include "dbm/dbm.h"

namespace dbm {

struct fed_node_t {
    fed_node_t* next;
    dbm_t zone;
};

struct fed_record_t {
    union {
        uint32_t size;           // zones in the list, while in use
        fed_record_t* nextFree;  // next free record, while in the pool
    };
    fed_node_t* head;
    uint32_t count;  // federations sharing the record
    uint32_t dimension;
};

inline constexpr uint32_t fedRecordsPerBlock = 200;
inline constexpr uint32_t fedNodesPerBlock = 600;

// What walks along next reach after the last node of a list.
inline constexpr const fed_node_t* fedListEnd = nullptr;

// A record from the pool with count 1 and the given fields. Throws
// std::bad_alloc when the pool cannot grow.
fed_record_t* newFedRecord(uint32_t dimension, uint32_t size, fed_node_t* head);
// For a record whose count reached 0: frees its nodes, then returns it to the
// pool.
void freeFedRecord(fed_record_t* record);

// A node from the pool linked before next; its zone is the empty zone of
// dimension 1 until the caller stores one. Throws std::bad_alloc when the pool
// cannot grow.
fed_node_t* newFedNode(fed_node_t* next);
// Releases the zone of every node of the list and returns the nodes to the
// pool.
void freeFedNodes(fed_node_t* first);
// Links a new node before onto for each node of list, in list order, sharing
// its zone; returns the new front. The copy of the list thus comes out
// reversed, in front of onto.
fed_node_t* copyFedNodes(const fed_node_t* list, fed_node_t* onto);
// The list a followed by the list b (a is walked to its end); either may be
// null.
fed_node_t* appendFedNodes(fed_node_t* a, fed_node_t* b);

// Unlinks the node that *link points to and gives it back to the pool (its
// zone released); *link then points to the node that followed.
inline void freeNodeAt(fed_node_t** link) {
    fed_node_t* node = *link;
    *link = node->next;
    node->next = nullptr;
    freeFedNodes(node);
}

// Runs op, which changes the zones of the private record r; when op throws
// BoundOutOfRange, r is left empty (its nodes freed) before the exception
// goes on.
template <typename Op>
decltype(auto) emptiedOnOutOfRange(fed_record_t* r, Op&& op) {
    return cleaningUpOnOutOfRange(op, [r] {
        freeFedNodes(r->head);
        r->head = nullptr;
        r->size = 0;
    });
}

// Unlinks and frees, in list order, every node whose zone drop(zone) answers
// true for; answers how many nodes are left.
template <typename Drop>
uint32_t dropZonesWhere(fed_node_t*& head, Drop drop) {
    uint32_t kept = 0;
    for (fed_node_t** link = &head; *link != nullptr;) {
        if (drop((*link)->zone)) {
            freeNodeAt(link);
        } else {
            link = &(*link)->next;
            ++kept;
        }
    }
    return kept;
}

// Intersects every zone of the list, in order, with a non-empty zone of the
// same dimension, and answers how many nodes are left. The first zone whose
// intersection is the given zone itself (a shared record strictly containing
// it) comes to share the given zone's record; later such zones are dropped,
// as they would only repeat it. Zones that become empty are dropped.
uint32_t intersectZoneListWithZone(fed_node_t*& head, const dbm_t& zone);

// Observation and reset of the pools, for tests.
struct FedPoolStats {
    uint32_t recordBlocks;
    uint32_t freeRecords;
    uint32_t nodeBlocks;
    uint32_t freeNodes;
};
FedPoolStats fedPoolStats();
// When every record and node is back in its pool, gives all blocks back to
// the heap (the pools start over empty) and answers true; otherwise changes
// nothing and answers false.
bool resetFedPools();

}  // namespace dbm
