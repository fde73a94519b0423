// Path: one step of a concrete trace: the transition that led into it (the
// empty edge array for the first step), the symbolic state reached, which
// the step owns and gives back to its pool when it goes, a counted link to
// the step before and, once linkForward ran, a plain link to the step after.
// Chains share their prefixes; a step lives as long as a step after it does.
#pragma once

#include "base/object.h"
#include "base/ref.h"
#include "verifier/model/edge_array.h"

class SymbolicState;

class Path : public base::Object {
public:
    Path(base::Ref<Path> prev, ConstEdgeArray edges, SymbolicState* state);
    Path(const Path&) = delete;
    Path& operator=(const Path&) = delete;
    // Drops a long chain step by step, without recursion.
    ~Path() override;

    // Sets the next links from last back to the first step and answers the
    // first step (last itself when it has no predecessor).
    static Path* linkForward(Path* last);

    Path* getPrev() const { return prev.get(); }
    Path* getNext() const { return next; }
    ConstEdgeArray getEdges() const { return edges; }
    SymbolicState* getState() const { return state; }

private:
    base::Ref<Path> prev;
    Path* next = nullptr;
    const ConstEdgeArray edges;
    SymbolicState* const state;
};

using PathRef = base::Ref<Path>;
