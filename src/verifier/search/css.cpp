/*
 * Entries are allocated from the parts storage, linked into an intrusive hash table by the hash of
 * their discrete part, and counted per owner. The top bit of ownerWord marks a key queued in some
 * order. Freeing such an entry releases its parts and unlinks it, but its memory is deallocated
 * only when unqueue is called. covered and dropOwners walk each chain through a pointer to the
 * current link, so that freeAt can unlink an entry without scanning the chain again.
 */
#include "verifier/search/css.h"

#include "verifier/model/symbolic_state.h"
#include "verifier/pipeline/keys.h"

namespace {

CSS::Entry* entryOf(base::HashLink* link) {
    return static_cast<CSS::Entry*>(link);
}

}  // namespace

CSS::CSS(bool reduce) {
    parts_.build(reduce);
    bool exact = true;
    parts_.zones().setProperty(pipeline::keys::exactRelation, &exact);
}

// Slot 0 of ownerCounts is a placeholder, so ownerCounts[n] holds owner n's count. The first call
// returns 1 and grows the vector to two slots.
uint32_t CSS::newOwner() {
    ownerCounts.push_back(0);
    return nextOwner++;
}

CSS::Entry* CSS::store(SymbolicState* state, uint32_t owner, bool queued) {
    Entry* entry = parts_.newEntry<Entry>(*state);
    entry->hash = state->hashDiscrete();
    entry->cost = state->getCost();
    // The owner takes the low 31 bits and the queued flag takes the top bit.
    entry->ownerWord = owner | (queued ? Entry::queuedBit : 0);
    entry->traceIndex = state->traceIndex;
    entry->mustStore = state->mustStore;
    entries.insert(entry);
    // at() throws std::out_of_range for an owner number that newOwner never returned.
    ++ownerCounts.at(owner);
    return entry;
}

void CSS::changeOwner(Entry* entry, uint32_t owner) {
    // Owner 0 goes through free so that the entry also leaves the table and its old owner's count
    // drops.
    if (owner == 0) {
        free(entry);
        return;
    }
    --ownerCounts.at(entry->owner());
    ++ownerCounts.at(owner);
    // Only the owner bits change; a queued entry stays queued.
    entry->ownerWord = (entry->ownerWord & Entry::queuedBit) | owner;
}

void CSS::free(Entry* entry) {
    entries.remove(entry);
    dispose(entry);
}

void CSS::freeAt(base::HashLink** link) {
    Entry* entry = entryOf(*link);
    entries.removeAt(link);
    dispose(entry);
}

void CSS::dispose(Entry* entry) {
    // The count must drop before the owner bits are cleared, because owner() reads them. After
    // clearing, the entry reads as free (owner 0), and a queued entry keeps its memory for
    // unqueue.
    --ownerCounts.at(entry->owner());
    parts_.release(*entry);
    entry->ownerWord &= Entry::queuedBit;
    if (!entry->isQueued()) parts_.deallocate(entry);
}

void CSS::unqueue(Entry* entry) {
    // Owner 0 means dispose already ran, so the memory can go now that no order holds the key.
    if (entry->owner() == 0) {
        parts_.deallocate(entry);
    } else {
        entry->ownerWord &= ~Entry::queuedBit;
    }
}

bool CSS::covered(SymbolicState* state, const Owners& deletable, const Owners& covering,
                  bool stopAtFirst) {
    const uint32_t hash = state->hashDiscrete();
    const int32_t cost = state->getCost();
    bool isCovered = false;
    DiscreteMatch match;
    // The link pointer advances only past an entry that stays; freeAt makes *link point at the
    // next entry in place.
    for (base::HashLink** link = entries.slot(entries.bucketOf(hash)); *link != nullptr;) {
        Entry* entry = entryOf(*link);
        const bool mayDelete = deletable.contains(entry->owner());
        const bool mayCover = covering.contains(entry->owner());
        if (entry->hash != hash || !(mayDelete || mayCover) ||
            !parts_.sameDiscrete(*entry, *state, match)) {
            link = &entry->next;
            continue;
        }
        bool drop = false;
        // Subset may stand for Equal; the exact relation tells them apart
        // only where an equal zone would free the entry.
        switch (const dbm::relation_t r = parts_.looseRelation(*entry, *state)) {
            case dbm::Superset:
                // Here the state's zone includes the entry's. The entry goes only if it is not
                // cheaper: with entry cost 5 and state cost 5 it is dropped, with entry cost 4 it
                // stays.
                drop = mayDelete && entry->cost >= cost;
                break;
            case dbm::Subset:
            case dbm::Equal:
                // An entry that is not dearer covers the state. With entry cost 5 and state cost 3
                // the state is not covered, and the entry is freed only if the zones are really
                // equal, which the exact relation decides for a loose Subset.
                if (mayCover && cost >= entry->cost) {
                    isCovered = true;
                } else {
                    drop = mayDelete &&
                           (r == dbm::Equal || parts_.relation(*entry, *state) == dbm::Equal);
                }
                break;
            default:
                break;
        }
        if (drop) {
            freeAt(link);
        } else {
            link = &entry->next;
        }
        // With stopAtFirst the walk ends right at the first cover, so deletable entries later in
        // the chain survive.
        if (isCovered && stopAtFirst) return true;
    }
    return isCovered;
}

CSS::Entry* CSS::find(SymbolicState* state, const Owners& owners) {
    const uint32_t hash = state->hashDiscrete();
    DiscreteMatch match;
    for (base::HashLink* link = entries.head(entries.bucketOf(hash)); link != nullptr;
         link = link->next) {
        Entry* entry = entryOf(link);
        // An empty owner set matches every entry in the table; free entries are never in it, since
        // dispose runs only after they are unlinked.
        if (entry->hash == hash && (owners.empty() || owners.contains(entry->owner())) &&
            parts_.sameDiscrete(*entry, *state, match)) {
            return entry;
        }
    }
    return nullptr;
}

void CSS::dropOwners(const Owners& owners, uint32_t newOwner) {
    // Visits every bucket, so the cost grows with the table size, not with the owners' entry
    // count.
    for (uint32_t bucket = 0; bucket < entries.bucketCount(); ++bucket) {
        for (base::HashLink** link = entries.slot(bucket); *link != nullptr;) {
            Entry* entry = entryOf(*link);
            if (!owners.contains(entry->owner())) {
                link = &entry->next;
            } else if (newOwner == 0) {
                freeAt(link);
            } else {
                changeOwner(entry, newOwner);
                link = &entry->next;
            }
        }
    }
}

void CSS::restore(const Entry* entry, SymbolicState* out) {
    parts_.restore(*entry, *out);
    out->traceIndex = entry->traceIndex;
    out->mustStore = entry->mustStore;
}

Enumerator<StateKey>* CSS::enumerate() const {
    return new AbstractStateSet::SetEnumerator(entries);
}
