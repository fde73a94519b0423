// ConstEdgeArray: a transition, as one pointer to a null-terminated array of
// Edge pointers (one edge per process taking part, in the order the
// transition filter assembled them). The terminator alone stands for no
// transition; ConstEdgeArray::empty (also the default) is one such array.
//
// An array is either a temporary of the component that built it, valid only
// during the call that hands it on, or interned: intern answers the one
// shared copy with the same edges in the same order, so kept transitions
// compare by address. The intern table owns the interned arrays and holds no
// counted references to their edges. An interned array lives as long as its
// edges: releaseInterned, which the owner of the edges (System) runs when
// they go, frees every array that holds one of them, so that a long session
// keeps no arrays of the models it dropped. It walks the whole table and
// only compares addresses. Arrays are hashed over the full width of their
// pointers. Whoever keeps an interned array beyond the search that made it
// holds the edges' System for as long.
//
// clearInternTable frees every interned array and restarts the table; it is
// for tests only, since every interned array in use dangles afterwards.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>

class Edge;

class ConstEdgeArray {
public:
    constexpr ConstEdgeArray() noexcept : edges(terminator) {}
    constexpr explicit ConstEdgeArray(Edge* const* edges) noexcept : edges(edges) {}

    static const ConstEdgeArray empty;

    static ConstEdgeArray intern(Edge* const* edges);
    static uint32_t internedCount();
    // edges: sorted by address.
    static void releaseInterned(std::span<Edge* const> edges);
    static void clearInternTable();

    Edge* const* get() const { return edges; }
    Edge* operator[](uint32_t k) const { return edges[k]; }
    // The number of pointers, terminator included.
    uint32_t size() const;
    // The same pointer, or the same edges in the same order.
    bool equals(Edge* const* other) const;
    bool allControllable() const;

private:
    static constexpr Edge* terminator[1] = {nullptr};

    Edge* const* edges;
};

inline constexpr ConstEdgeArray ConstEdgeArray::empty{};

// Every edge dumped without indentation, each followed by a line end.
std::ostream& operator<<(std::ostream& out, ConstEdgeArray edges);
