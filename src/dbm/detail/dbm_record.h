#pragma once
// The counted matrix records that zones (dbm/dbm.h) share, their recycling and
// the process-wide intern table.
//
// A record is a header followed by dimension^2 raw bounds (a closed,
// non-empty matrix, row-major). The header is a base::LinkedHashLink (next,
// back-link, info) and the reference count. next links the record into its
// intern bucket chain while it is interned and into the free list of its
// dimension while it is recycled. info holds the dimension in bits 0-14, bits
// 15-30 of the matrix hash while interned, and bit 31 while interned.
//
// Records are taken from per-dimension free lists, or from the heap when the
// list is empty, and are never returned to the heap while the program runs,
// except through releaseRecycledDbmRecords. The tables are set up on first
// use and never torn down: memory still held at exit is left to the operating
// system, so zones released late in the exit sequence touch only live memory.
//
// Holders count their references: whoever drops the last one calls
// freeDbmRecord, which takes the record out of the intern table first. A
// record may be changed in place only by its single holder, and only after
// uninternDbmRecord. Outside the zone library, hold records through dbm_t
// (dbm_t::adopt wraps a record from makeDbmRecord) rather than by hand.
//
// Single-threaded, like the whole program.

#include <cstddef>
#include <cstdint>

#include "base/hash_table.h"
#include "dbm/bound.h"

namespace dbm {

struct dbm_record_t : base::LinkedHashLink {
    uint32_t count;

    static constexpr uint32_t dimensionMask = 0x7fff;
    static constexpr uint32_t hashMask = 0x7fff8000;
    static constexpr uint32_t internedBit = 0x80000000;

    uint32_t dimension() const { return info & dimensionMask; }
    bool isInterned() const { return (info & internedBit) != 0; }
    dbm_record_t* nextRecord() const { return static_cast<dbm_record_t*>(next); }
    raw_bound_t* bounds() { return reinterpret_cast<raw_bound_t*>(this + 1); }
    const raw_bound_t* bounds() const { return reinterpret_cast<const raw_bound_t*>(this + 1); }
};

static_assert(alignof(dbm_record_t) % 2 == 0,
              "bit 0 of a record address tells zones from empty tags");

// Bytes of a record of dimension d.
constexpr size_t dbmRecordBytes(uint32_t d) {
    return sizeof(dbm_record_t) + sizeof(raw_bound_t) * size_t{d} * d;
}

// Copies the d * d bounds of a matrix into another (not overlapping).
void copyDbmBounds(raw_bound_t* to, const raw_bound_t* from, uint32_t d);

// A record of dimension d from its free list, or from the heap; the caller
// sets info and count and fills the bounds. Throws std::bad_alloc.
dbm_record_t* newDbmRecord(uint32_t d);
// newDbmRecord with info = d (not interned) and count 1: the caller holds it.
dbm_record_t* makeDbmRecord(uint32_t d);
// Pushes a record nobody holds on the free list of its dimension; the free-list
// table grows to dimension + 8 heads when it is too short.
void recycleDbmRecord(dbm_record_t* record);
// For a record whose count reached 0: takes it out of the intern table, then
// recycles it.
void freeDbmRecord(dbm_record_t* record);
// Gives every recycled record back to the heap; the table of lists stays.
void releaseRecycledDbmRecords();

// Takes an interned record out of its bucket chain and clears bit 31.
void uninternDbmRecord(dbm_record_t* record);
// Interns a held, non-empty record: returns an interned record with the same
// bounds, which is the record itself when none was there before. When another
// record is returned, its count has grown by 1 and the caller still holds the
// given one.
dbm_record_t* internDbmRecord(dbm_record_t* record);

// The shared record of the one-clock zone (its single bound <= 0), interned
// and held by the library; the caller adds its own count.
dbm_record_t* oneClockRecord();

// Observation and reset of the process-wide tables, for tests.
struct DbmTableStats {
    uint32_t internedRecords;  // the shared one-clock zone included
    uint32_t bucketMask;       // buckets - 1
    bool bucketsGrow;          // false once the table reached 2^26 buckets
    uint32_t freeListHeads;    // length of the per-dimension free-list table
};
DbmTableStats dbmTableStats();
// Number of recycled records of dimension d.
uint32_t recycledDbmRecords(uint32_t d);
// Back to the start-up state: every interned record leaves the table (records
// stay valid, held by their zones), the bucket array and the free-list table
// start over at their initial sizes, recycled records go back to the heap, and
// the shared one-clock zone is interned again.
void resetDbmTables();

}  // namespace dbm
