// StateOrder<Key>: the order in which a passed/waiting list explores its
// waiting states. The list stores each state in a state set and keeps only
// its Key here (the address of the stored entry, or a {bit index, entry}
// pair for the bit-state list); taking the next waiting state is popping the
// next Key.
//
// push adds a copy of the Key; the state just stored under it is passed only
// for orders that rank states (the order never keeps it). pop answers false
// on an empty order, leaving key as it was, and otherwise moves the next Key
// out. newEmpty makes an empty order of the same class and key type with
// default settings (the caller owns it). Orders are pipeline components so
// that they sit in their list's collection and hear its properties.
#pragma once

#include <cstdint>

#include "verifier/pipeline/connectable.h"

class SymbolicState;

template <typename Key>
class StateOrder : public pipeline::Connectable {
public:
    virtual void push(SymbolicState* state, const Key* key) = 0;
    virtual bool pop(Key* key) = 0;
    virtual int32_t size() = 0;
    virtual StateOrder* newEmpty() = 0;
};
