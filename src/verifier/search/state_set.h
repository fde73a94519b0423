// StateSet<Key>: a store of symbolic states under inclusion, behind every
// passed list and passed/waiting list. A state covered by a stored one (same
// locations and integer values, zone included, cost not lower) is not added;
// stored states that a new state covers leave the set. Each stored state has
// a Key by which the lists refer to it.
//
// add answers the flags added (the state is represented by a new or enlarged
// entry) and locked (its key was locked for the caller and written to out);
// 0 means that a stored state covers it. A locked key stays readable
// (retrieve) after its state left the set (isMember false) until unlock;
// remove takes a state out of the set. Marked states survive clear, which
// drops every other state that is not locked. contains answers whether a
// stored state covers the state (a kind may enlarge the state it is asked
// about). enumerate gives a new, counted enumerator over the keys of the
// members; nothing may be added while it runs. clone makes an empty set of
// the same kind and configuration. A set is a pipeline component for its
// properties and start.
//
// Enumerator<Key>::next writes the next key and answers true, or answers
// false at the end.
#pragma once

#include <cstdint>

#include "base/object.h"
#include "verifier/pipeline/connectable.h"

class SymbolicState;

// The key type of every state set: the address of a stored entry.
using StateKey = const void*;

template <typename Key>
class Enumerator : public base::Object {
public:
    virtual bool next(Key& out) = 0;
};

template <typename Key>
class StateSet : public pipeline::Connectable {
public:
    enum AddFlags : int32_t { added = 1, locked = 2 };

    virtual int32_t add(SymbolicState* state, bool lock, Key& out, bool mark) = 0;
    virtual bool contains(SymbolicState* state) = 0;
    virtual void remove(Key key) = 0;
    virtual void retrieve(Key key, SymbolicState* out) = 0;
    virtual void unlock(Key key) = 0;
    virtual bool isMember(Key key) = 0;
    virtual bool isMarked(Key key) = 0;
    virtual void clear() = 0;
    virtual Enumerator<Key>* enumerate() = 0;
    virtual StateSet* clone() = 0;
    virtual uint32_t size() { return 0; }
};
