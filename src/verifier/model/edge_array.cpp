/*
 * Interns null-terminated arrays of Edge pointers in one process-wide intrusive hash table, so
 * equal transitions share one copy. Each interned array is a single allocation: an Entry header
 * with the pointer words, terminator included, right behind it, which wordsOf locates. intern
 * hashes every word and either finds a matching entry in the hash's bucket or allocates and
 * inserts a new one. releaseInterned and clearInternTable unlink entries and free their raw
 * storage with ::operator delete.
 */
#include "verifier/model/edge_array.h"

#include <algorithm>
#include <new>
#include <ostream>

#include "base/hash.h"
#include "verifier/model/edge.h"
#include "verifier/model/intrusive_hash_table.h"

namespace {

using Entry = IntrusiveHashTable::Entry;

// An interned array is one allocation: the entry header, then the pointers.
static_assert(sizeof(Entry) % alignof(Edge*) == 0);

// The static_assert above keeps the words that start right after the header aligned for Edge
// pointers.
Edge** wordsOf(Entry* entry) {
    return reinterpret_cast<Edge**>(reinterpret_cast<char*>(entry) + sizeof(Entry));
}

// Never destroyed: interned arrays must outlive every static object that
// may hold one.
IntrusiveHashTable& internTable() {
    // Allocated on the heap and never deleted, so no destructor of the table runs at exit.
    static auto* table = new IntrusiveHashTable();
    return *table;
}

}  // namespace

uint32_t ConstEdgeArray::size() const {
    // Starting at 1 and testing edges[count - 1] counts the terminator: for {a, b, null} the loop
    // ends at 3, and the empty array gives 1.
    uint32_t count = 1;
    while (edges[count - 1] != nullptr) ++count;
    return count;
}

bool ConstEdgeArray::equals(Edge* const* other) const {
    // Equal arrays end on their shared terminator at the same k, so the walk stops there or at the
    // first differing pointer.
    if (edges == other) return true;
    for (uint32_t k = 0;; ++k) {
        if (edges[k] != other[k]) return false;
        if (edges[k] == nullptr) return true;
    }
}

bool ConstEdgeArray::allControllable() const {
    // The empty array holds no edge and answers true.
    for (Edge* const* edge = edges; *edge != nullptr; ++edge) {
        if (!(*edge)->controllable) return false;
    }
    return true;
}

ConstEdgeArray ConstEdgeArray::intern(Edge* const* edges) {
    // words includes the terminator, so the hash covers it and the copy below stays
    // null-terminated.
    const uint32_t words = ConstEdgeArray(edges).size();
    const uint32_t hash = base::hashBytes(reinterpret_cast<const uint8_t*>(edges),
                                          words * static_cast<uint32_t>(sizeof(Edge*)), 0);
    IntrusiveHashTable& table = internTable();
    for (Entry* entry = table.head(table.bucketOf(hash)); entry != nullptr; entry = entry->next) {
        // The stored hash is a quick filter; an entry with an equal hash but other edges is still
        // rejected by equals.
        if (entry->hash == hash && ConstEdgeArray(wordsOf(entry)).equals(edges)) {
            return ConstEdgeArray(wordsOf(entry));
        }
    }
    // One raw block holds the header (next null, the hash) and the words: for two edges that is
    // sizeof(Entry) + 3 * sizeof(Edge*).
    auto* entry = new (::operator new(sizeof(Entry) + words * sizeof(Edge*))) Entry{nullptr, hash};
    std::copy_n(edges, words, wordsOf(entry));
    table.insert(entry);
    return ConstEdgeArray(wordsOf(entry));
}

uint32_t ConstEdgeArray::internedCount() {
    return internTable().size();
}

void ConstEdgeArray::releaseInterned(std::span<Edge* const> edges) {
    IntrusiveHashTable& table = internTable();
    // binary_search is only correct because the given edges are sorted by address.
    const auto holdsOne = [edges](Entry* entry) {
        for (Edge* const* edge = wordsOf(entry); *edge != nullptr; ++edge) {
            if (std::binary_search(edges.begin(), edges.end(), *edge)) return true;
        }
        return false;
    };
    for (uint32_t bucket = 0; bucket < table.bucketCount(); ++bucket) {
        // link addresses the pointer that refers to the current entry, so removing rewires that
        // pointer in place and the loop re-reads *link; only a kept entry advances link to its
        // next field.
        for (Entry** link = table.slot(bucket); *link != nullptr;) {
            if (holdsOne(*link)) {
                Entry* entry = *link;
                table.removeAt(link);
                ::operator delete(entry);
            } else {
                link = &(*link)->next;
            }
        }
    }
}

void ConstEdgeArray::clearInternTable() {
    IntrusiveHashTable& table = internTable();
    for (uint32_t bucket = 0; bucket < table.bucketCount(); ++bucket) {
        for (Entry* entry = table.takeBucket(bucket); entry != nullptr;) {
            // next is read before the entry's storage is freed.
            Entry* next = entry->next;
            ::operator delete(entry);
            entry = next;
        }
    }
    // A fresh table replaces the emptied one, resetting its size.
    table = IntrusiveHashTable();
}

std::ostream& operator<<(std::ostream& out, ConstEdgeArray edges) {
    // Stops at the terminator, so the empty array writes nothing.
    for (Edge* const* edge = edges.get(); *edge != nullptr; ++edge) {
        (*edge)->dump(out, 0);
        out << '\n';
    }
    return out;
}
