/*
 * Keeps a hashed set of symbolic states, each with at most one zone, as intrusive entries filed by
 * the hash of the discrete part. add walks one bucket and asks compare about each entry with an
 * equal hash. compare may take covered entries out through removeCovered, which relies on the walk
 * pointer add keeps. Entries carry member, locked, marked and forwarded flags, and keys are entry
 * pointers. A locked entry outlives its removal until unlock, and with reuseKeys a removed locked
 * entry is forwarded to the one that replaces it, so an outside key resolves to the live entry.
 */
#include "verifier/search/abstract_state_set.h"

#include <cassert>

#include "verifier/model/symbolic_state.h"
#include "verifier/pipeline/keys.h"

namespace {

StateEntry* entryOf(base::HashLink* link) {
    return static_cast<StateEntry*>(link);
}

bool has(const StateEntry* entry, uint32_t flag) {
    return (entry->flags & flag) != 0;
}

}  // namespace

void AbstractStateSet::setProperty(const char* key, void* value) {
    // Copied at once, since the pointee lives only during the call.
    if (key == pipeline::keys::reuseKeys) reuseKeys = *static_cast<const bool*>(value);
}

int32_t AbstractStateSet::add(SymbolicState* state, bool lock, StateKey& out, bool markState) {
    assert(state->zone.size() <= 1);
    // An empty zone counts as already covered: nothing is stored and 0 is answered.
    if (state->zone.isEmpty()) return 0;
    mark = markState;
    // Only a locked entry removed by this add is forwarded, and only to the
    // new entry made by this add.
    pending = nullptr;
    // Only entries with an equal discrete hash reach compare; the rest are stepped over.
    const uint32_t hash = state->hashDiscrete();
    ++lookups;
    for (walk = table.slot(table.bucketOf(hash)); *walk != nullptr;) {
        base::HashLink* link = *walk;
        // The next entry loads while this one is compared.
        __builtin_prefetch(link->next);
        if (link->hash != hash) {
            walk = &link->next;
            continue;
        }
        StateEntry* entry = entryOf(link);
        const Comparison r = compare(entry, state);
        // Unless compare took the entry out, the walk goes on behind it.
        if (*walk == link) walk = &link->next;
        if (r == unrelated) continue;
        if (mark) entry->flags |= markedFlag;
        // A covering entry means the state adds nothing, so 0 is answered, though the entry still
        // takes the mark.
        if (r == covering) return 0;
        out = entry;
        // Any other related result answers added with that entry's key; the entry is locked for
        // the caller only when asked and when it is not held already.
        if (has(entry, lockedFlag) || !lock) return added;
        entry->flags |= lockedFlag;
        return added | locked;
    }

    StateEntry* entry = newEntry(state);
    entry->hash = hash;
    entry->flags = memberFlag;
    if (mark) entry->flags |= markedFlag;
    table.insert(entry);
    ++members;
    // A locked entry that compare removed during this walk is forwarded here. It drops its lock
    // and points at the new entry, which takes the lock in its place, so the old holder's key
    // resolves to it. out is null and locked is not answered.
    if (pending != nullptr) {
        entry->flags |= lockedFlag;
        pending->next = entry;
        pending->flags = (pending->flags & ~lockedFlag) | forwardedFlag;
        pending = nullptr;
        out = nullptr;
        return added;
    }
    if (!lock) return added;
    entry->flags |= lockedFlag;
    out = entry;
    return added | locked;
}

bool AbstractStateSet::contains(SymbolicState* state) {
    assert(state->zone.size() <= 1);
    // Matches add, which never stores an empty zone.
    if (state->zone.isEmpty()) return true;
    const uint32_t hash = state->hashDiscrete();
    ++lookups;
    for (base::HashLink* link = table.head(table.bucketOf(hash)); link != nullptr;
         link = link->next) {
        if (link->hash == hash && covers(entryOf(link), state)) return true;
    }
    return false;
}

void AbstractStateSet::remove(StateKey key) {
    StateEntry* entry = resolve(key);
    // A key whose entry has already left the table is ignored.
    if (!has(entry, memberFlag)) return;
    entry->flags &= ~memberFlag;
    table.remove(entry);
    --members;
    // A locked entry stays allocated for its holder, and unlock frees it later.
    if (has(entry, lockedFlag)) return;
    // Frees the forwarded entries from the key up to the live one, then the live one itself.
    freeChain(static_cast<StateEntry*>(const_cast<void*>(key)), entry);
    freeEntry(entry);
}

void AbstractStateSet::unlock(StateKey key) {
    StateEntry* entry = static_cast<StateEntry*>(const_cast<void*>(key));
    // Forwarded entries are freed on the way; the live one only loses its lock, and is freed too
    // when it is no longer a member.
    while (has(entry, forwardedFlag)) {
        StateEntry* forward = entryOf(entry->next);
        freeEntry(entry);
        entry = forward;
    }
    entry->flags &= ~lockedFlag;
    if (!has(entry, memberFlag)) freeEntry(entry);
}

bool AbstractStateSet::isMember(StateKey key) {
    return has(resolve(key), memberFlag);
}

bool AbstractStateSet::isMarked(StateKey key) {
    return has(resolve(key), markedFlag);
}

void AbstractStateSet::clear() {
    for (uint32_t bucket = 0; bucket < table.bucketCount(); ++bucket) {
        base::HashLink* following;
        for (base::HashLink* link = table.takeBucket(bucket); link != nullptr; link = following) {
            // following is read first because insert and freeEntry change the link's next.
            following = link->next;
            StateEntry* entry = entryOf(link);
            // Marked or locked entries survive a clear and are put back; all others leave the set
            // and are freed.
            if (has(entry, markedFlag | lockedFlag)) {
                table.insert(entry);
            } else {
                entry->flags &= ~memberFlag;
                --members;
                freeEntry(entry);
            }
        }
    }
}

Enumerator<StateKey>* AbstractStateSet::enumerate() {
    // Made with new, so the caller deletes it.
    return new SetEnumerator(table);
}

void AbstractStateSet::removeCovered(StateEntry* entry) {
    // Called from compare during add, with walk at this entry's link. Removing through walk puts
    // the next link under it, which is why add checks *walk before stepping on.
    assert(*walk == entry);
    entry->flags &= ~memberFlag;
    table.removeAt(walk);
    --members;
    // A removed marked entry passes its mark on to the state being added.
    if (has(entry, markedFlag)) mark = true;
    if (!has(entry, lockedFlag)) {
        freeEntry(entry);
    } else if (pending == nullptr && reuseKeys) {
        pending = entry;
    }
}

StateEntry* AbstractStateSet::resolve(StateKey key) {
    auto* entry = static_cast<StateEntry*>(const_cast<void*>(key));
    while (has(entry, forwardedFlag)) entry = entryOf(entry->next);
    return entry;
}

void AbstractStateSet::recordState(StateEntry* entry, SymbolicState* state) {
    entry->traceIndex = state->traceIndex;
    // The cost is recorded, but restoreState gives back only the trace index and mustStore.
    entry->cost = state->getCost();
    entry->mustStore = state->mustStore;
}

void AbstractStateSet::restoreState(const StateEntry* entry, SymbolicState* out) {
    out->traceIndex = entry->traceIndex;
    out->mustStore = entry->mustStore;
}

void AbstractStateSet::freeChain(StateEntry* from, const StateEntry* to) {
    // Frees each entry along the forwarding chain, stopping before to.
    while (from != to) {
        StateEntry* forward = entryOf(from->next);
        freeEntry(from);
        from = forward;
    }
}

AbstractStateSet::SetEnumerator::SetEnumerator(const IntrusiveHashTable& table)
    : table(table), bucketCount(table.bucketCount()) {
    seek(0);
}

bool AbstractStateSet::SetEnumerator::next(StateKey& out) {
    // current is null once every bucket has been passed.
    if (current == nullptr) return false;
    out = current;
    current = current->next;
    // When a bucket's list ends, seek moves on to the next bucket that is not empty.
    if (current == nullptr) seek(nextBucket);
    return true;
}

void AbstractStateSet::SetEnumerator::seek(uint32_t bucket) {
    // Stops at the first non-empty bucket from bucket on; nextBucket is then the one after it, or
    // bucketCount when none is left.
    for (; bucket < bucketCount && current == nullptr; ++bucket) current = table.head(bucket);
    nextBucket = bucket;
}
