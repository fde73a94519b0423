/*
 * Keeps the process-wide tables behind zone records: a hash table of interned records, chained
 * through each record's own link fields, and free lists of released records indexed by dimension,
 * which are reused before new memory is taken. The tables are set up lazily by ready(), and set-up
 * interns the one-clock record, whose single bound is rawLeZero. A record is found in the table by
 * the hash of its bounds and an info word that joins dimension, hash bits and the interned bit.
 * freeDbmRecord unlinks an interned record before pushing it onto its free list, and
 * resetDbmTables rebuilds both tables and interns the one-clock record again.
 */
#include "dbm/detail/dbm_record.h"

#include <cstring>
#include <new>

#include "base/hash.h"
#include "base/words.h"

namespace dbm {

namespace {

using base::LinkedHashLink;

// The bucket is hash & mask, so the table starts with 32768 buckets.
constexpr uint32_t initialBucketMask = 32767;
// The table stops doubling once it has 2^26 buckets.
constexpr uint32_t largestBucketMask = 0x3ffffff;
constexpr uint32_t initialFreeListHeads = 16;

// ready stays false until setUp runs; freeListHeads is the length of the freeLists array.
struct Tables {
    bool ready;
    LinkedHashLink** buckets;
    uint32_t bucketMask;
    uint32_t interned;
    bool bucketsGrow;
    dbm_record_t** freeLists;  // indexed by dimension
    uint32_t freeListHeads;
    dbm_record_t* oneClock;
};

// Constant-initialised, so no static constructor of another file can see it
// unset; the arrays are made on first use.
constinit Tables tables{};

LinkedHashLink** newBuckets() {
    return new LinkedHashLink*[size_t{initialBucketMask} + 1]();
}

void setUp() {
    tables.buckets = newBuckets();
    tables.bucketMask = initialBucketMask;
    tables.interned = 0;
    tables.bucketsGrow = true;
    tables.freeLists = new dbm_record_t*[initialFreeListHeads]();
    tables.freeListHeads = initialFreeListHeads;
    tables.ready = true;
    // ready is set above, before this call, because makeDbmRecord calls ready() and would
    // otherwise run setUp again.
    dbm_record_t* one = makeDbmRecord(1);
    one->bounds()[0] = rawLeZero;
    tables.oneClock = internDbmRecord(one);
}

Tables& ready() {
    if (!tables.ready) setUp();
    return tables;
}

}  // namespace

void copyDbmBounds(raw_bound_t* to, const raw_bound_t* from, uint32_t d) {
    // Small matrices are copied faster by the word loop than by a call.
    const uint32_t words = d * d;
    if (words < 180) {
        base::copyWords(to, from, words);
    } else {
        std::memcpy(to, from, sizeof(raw_bound_t) * size_t{words});
    }
}

dbm_record_t* newDbmRecord(uint32_t d) {
    Tables& t = ready();
    // A dimension with no list head yet, or an empty list, takes new memory instead. A reused
    // record keeps stale fields, which makeDbmRecord overwrites.
    if (d < t.freeListHeads && t.freeLists[d] != nullptr) {
        dbm_record_t* record = t.freeLists[d];
        t.freeLists[d] = record->nextRecord();
        return record;
    }
    return ::new (::operator new(dbmRecordBytes(d))) dbm_record_t;
}

dbm_record_t* makeDbmRecord(uint32_t d) {
    dbm_record_t* record = newDbmRecord(d);
    // Writing just d clears the interned bit and the hash bits of a reused record.
    record->info = d;
    record->count = 1;
    return record;
}

void recycleDbmRecord(dbm_record_t* record) {
    Tables& t = ready();
    const uint32_t d = record->dimension();
    // The array grows to d + 8 heads so that nearby larger dimensions fit too: d = 20 with 16
    // heads gives 28.
    if (d >= t.freeListHeads) {
        dbm_record_t** grown = new (std::nothrow) dbm_record_t*[size_t{d} + 8]();
        if (grown == nullptr) {
            // Releases run in destructors: rather than fail, give this one back.
            ::operator delete(record);
            return;
        }
        for (uint32_t k = 0; k < t.freeListHeads; ++k) grown[k] = t.freeLists[k];
        delete[] t.freeLists;
        t.freeLists = grown;
        t.freeListHeads = d + 8;
    }
    // The next field doubles as the free-list link, so the record must already be out of the
    // intern table.
    record->next = t.freeLists[d];
    t.freeLists[d] = record;
}

void freeDbmRecord(dbm_record_t* record) {
    if (record->isInterned()) uninternDbmRecord(record);
    recycleDbmRecord(record);
}

void releaseRecycledDbmRecords() {
    Tables& t = ready();
    for (uint32_t d = 0; d < t.freeListHeads; ++d) {
        for (dbm_record_t* record = t.freeLists[d]; record != nullptr;) {
            dbm_record_t* next = record->nextRecord();
            ::operator delete(record);
            record = next;
        }
        t.freeLists[d] = nullptr;
    }
}

// back points at the bucket slot or at the previous entry's next field, so unlinking needs no
// search.
void uninternDbmRecord(dbm_record_t* record) {
    *record->back = record->next;
    if (record->next != nullptr) record->next->back = record->back;
    record->info &= ~dbm_record_t::internedBit;
    --tables.interned;
}

dbm_record_t* internDbmRecord(dbm_record_t* record) {
    if (record->isInterned()) return record;
    Tables& t = ready();
    const uint32_t d = record->dimension();
    const uint32_t words = d * d;
    const uint32_t hash = base::hashWords(record->bounds(), words, 0);
    // The info word lets one comparison reject most other records before the bounds are compared
    // word by word.
    const uint32_t info = d | (hash & dbm_record_t::hashMask) | dbm_record_t::internedBit;
    LinkedHashLink** slot = &t.buckets[hash & t.bucketMask];
    for (LinkedHashLink* entry = *slot; entry != nullptr; entry = entry->next) {
        dbm_record_t* other = static_cast<dbm_record_t*>(entry);
        if (other->info == info && base::equalWords(other->bounds(), record->bounds(), words)) {
            // A record with equal bounds gets the extra count; the record passed in is left as it
            // was.
            ++other->count;
            return other;
        }
    }
    record->info = info;
    record->next = *slot;
    record->back = slot;
    if (*slot != nullptr) (*slot)->back = &record->next;
    *slot = record;
    // Grows once there are more interned records than bucket mask, until the mask reaches
    // largestBucketMask.
    if (++t.interned > t.bucketMask && t.bucketsGrow) {
        base::growLinkedHashTable(t.buckets, t.bucketMask);
        t.bucketsGrow = t.bucketMask < largestBucketMask;
    }
    return record;
}

dbm_record_t* oneClockRecord() {
    return ready().oneClock;
}

DbmTableStats dbmTableStats() {
    const Tables& t = ready();
    return {t.interned, t.bucketMask, t.bucketsGrow, t.freeListHeads};
}

uint32_t recycledDbmRecords(uint32_t d) {
    const Tables& t = ready();
    uint32_t n = 0;
    if (d < t.freeListHeads) {
        for (const dbm_record_t* r = t.freeLists[d]; r != nullptr; r = r->nextRecord()) ++n;
    }
    return n;
}

void resetDbmTables() {
    Tables& t = ready();
    LinkedHashLink** buckets = newBuckets();
    dbm_record_t** freeLists = new dbm_record_t*[initialFreeListHeads]();
    // Records still held lose their interned bit, so freeing them later does not unlink them from
    // the deleted buckets.
    for (size_t b = 0; b <= t.bucketMask; ++b) {
        for (LinkedHashLink* entry = t.buckets[b]; entry != nullptr; entry = entry->next) {
            entry->info &= ~dbm_record_t::internedBit;
        }
    }
    delete[] t.buckets;
    t.buckets = buckets;
    t.bucketMask = initialBucketMask;
    t.interned = 0;
    t.bucketsGrow = true;
    releaseRecycledDbmRecords();
    delete[] t.freeLists;
    t.freeLists = freeLists;
    t.freeListHeads = initialFreeListHeads;
    // The one-clock record lost its mark above and goes into the new table.
    internDbmRecord(t.oneClock);
}

}  // namespace dbm
