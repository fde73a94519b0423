#include "dbm/detail/fed_record.h"

#include <type_traits>

namespace dbm {

namespace {

// A block links to the block allocated before it, so that all can be found.
struct RecordBlock {
    RecordBlock* previous;
    fed_record_t items[fedRecordsPerBlock];
};

// The nodes of a new block hold the empty zone of dimension 1 already.
struct NodeBlock {
    NodeBlock* previous;
    fed_node_t items[fedNodesPerBlock];
};

struct Pools {
    fed_record_t* freeRecords;
    RecordBlock* recordBlocks;
    fed_node_t* freeNodes;
    NodeBlock* nodeBlocks;
};

// Constant-initialised: usable from any static constructor.
constinit Pools pools{};

// Adds a block to the chain; its items, linked in address order by
// link(item, next), go in front of the free list.
template <typename Block, typename Item, typename Link>
void addBlock(Block*& blocks, Item*& freeList, Link link) {
    Block* block = new Block;
    block->previous = blocks;
    blocks = block;
    constexpr size_t n = std::extent_v<decltype(Block::items)>;
    for (size_t k = 0; k + 1 < n; ++k) link(block->items[k], &block->items[k + 1]);
    link(block->items[n - 1], freeList);
    freeList = block->items;
}

void linkRecord(fed_record_t& record, fed_record_t* next) {
    record.nextFree = next;
}

void linkNode(fed_node_t& node, fed_node_t* next) {
    node.next = next;
}

template <typename Block>
uint32_t countBlocks(const Block* blocks) {
    uint32_t n = 0;
    for (; blocks != nullptr; blocks = blocks->previous) ++n;
    return n;
}

template <typename Block>
void deleteBlocks(Block*& blocks) {
    while (Block* block = blocks) {
        blocks = block->previous;
        delete block;
    }
}

}  // namespace

fed_record_t* newFedRecord(uint32_t dimension, uint32_t size, fed_node_t* head) {
    if (pools.freeRecords == nullptr) addBlock(pools.recordBlocks, pools.freeRecords, linkRecord);
    fed_record_t* record = pools.freeRecords;
    pools.freeRecords = record->nextFree;
    record->size = size;
    record->head = head;
    record->count = 1;
    record->dimension = dimension;
    return record;
}

void freeFedRecord(fed_record_t* record) {
    freeFedNodes(record->head);
    record->head = nullptr;
    record->nextFree = pools.freeRecords;
    pools.freeRecords = record;
}

fed_node_t* newFedNode(fed_node_t* next) {
    if (pools.freeNodes == nullptr) addBlock(pools.nodeBlocks, pools.freeNodes, linkNode);
    fed_node_t* node = pools.freeNodes;
    pools.freeNodes = node->next;
    node->next = next;
    return node;
}

void freeFedNodes(fed_node_t* first) {
    while (first != nullptr) {
        fed_node_t* node = first;
        first = node->next;
        node->zone = dbm_t();
        node->next = pools.freeNodes;
        pools.freeNodes = node;
    }
}

fed_node_t* copyFedNodes(const fed_node_t* list, fed_node_t* onto) {
    fed_node_t* front = onto;
    try {
        for (; list != nullptr; list = list->next) {
            front = newFedNode(front);
            front->zone = list->zone;
        }
    } catch (...) {
        // Give back the nodes made so far; onto stays as it was.
        while (front != onto) freeNodeAt(&front);
        throw;
    }
    return front;
}

fed_node_t* appendFedNodes(fed_node_t* a, fed_node_t* b) {
    if (a == nullptr) return b;
    fed_node_t* last = a;
    while (last->next != nullptr) last = last->next;
    last->next = b;
    return a;
}

uint32_t intersectZoneListWithZone(fed_node_t*& head, const dbm_t& zone) {
    // Held here: zone may be one of the list's own zones.
    const dbm_t held = zone;
    const raw_bound_t* m = held.matrix();
    const uint32_t d = held.getDimension();
    bool replaced = false;
    return dropZonesWhere(head, [&](dbm_t& z) {
        if (!z.intersect(m, d)) return z.isEmpty();
        if (replaced) return true;
        z = held;
        replaced = true;
        return false;
    });
}

FedPoolStats fedPoolStats() {
    FedPoolStats stats{countBlocks(pools.recordBlocks), 0, countBlocks(pools.nodeBlocks), 0};
    for (const fed_record_t* r = pools.freeRecords; r != nullptr; r = r->nextFree) {
        ++stats.freeRecords;
    }
    for (const fed_node_t* n = pools.freeNodes; n != nullptr; n = n->next) ++stats.freeNodes;
    return stats;
}

bool resetFedPools() {
    const FedPoolStats stats = fedPoolStats();
    if (stats.freeRecords != stats.recordBlocks * fedRecordsPerBlock ||
        stats.freeNodes != stats.nodeBlocks * fedNodesPerBlock) {
        return false;
    }
    deleteBlocks(pools.recordBlocks);
    deleteBlocks(pools.nodeBlocks);
    pools = Pools{};
    return true;
}

}  // namespace dbm
