#pragma once
// Entry headers of the chained hash tables and the doubling of their bucket
// arrays.
//
// A table is a bucket array of mask + 1 chain heads (a power of two) plus the
// mask, both kept by the caller; an entry lies in bucket (hash & mask). A
// stored record embeds one of the headers as its first base or first member;
// the entries belong to the caller, and doubling only relinks them.
//
// Bucket arrays are allocated with new[] (new HashLink*[mask + 1]) because
// doubling frees the old one with delete[]. Doubling moves the entries of old
// bucket i to bucket i or i + (mask + 1) by that bit of their hash (of their
// info word for linked entries); entries that meet in one new bucket end up
// in reverse order. If the larger array cannot be obtained, std::bad_alloc
// passes and the table keeps its old array and mask. The mask must stay
// below 2^31.

#include <cstdint>

namespace base {

// Entry of a singly linked chain.
struct HashLink {
    HashLink* next;
    uint32_t hash;
};

// Entry of a doubly linked chain: back points at the word that points at
// this entry (the bucket slot or the previous entry's next), so that an entry
// can unlink itself. The info word holds the hash bits at the bucket-index
// positions.
struct LinkedHashLink {
    LinkedHashLink* next;
    LinkedHashLink** back;
    uint32_t info;
};

void growHashTable(HashLink**& buckets, uint32_t& mask);
void growLinkedHashTable(LinkedHashLink**& buckets, uint32_t& mask);

}  // namespace base
