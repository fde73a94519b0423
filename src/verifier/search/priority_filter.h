// PriorityFilter: takes the place of the copy filter when the model has
// channel or process priorities. It collects the transitions the transition
// filter lends for one state and, at the closing pair, orders them so that
// transitions with priority come first and emits, with states the receiver
// owns, only what no higher-priority transition pre-empts:
//   untimed (no clock but the reference clock): the first transition and
//     each following one until the first the first has priority over
//   timed: group by group (a group ends before the first transition the
//     group's first has priority over), each on the part of the zone where
//     no transition of an earlier group is enabled, one state per zone
// The state then goes back to its pool; put always answers true, and the
// sink's answers are ignored.
//
// A has priority over B when they are different transitions and A's channel
// priority (the priority of the channel its first edge synchronises on, or
// the System's default priority for an internal one) is higher, or, for
// equal channel priorities, when the process levels of A's edges, sorted
// from high to low, are lexicographically greater than B's on the length of
// the shorter. That relation is not a strict weak ordering (levels {2, 0},
// {2} and {2, 1}), so the order comes from an insertion sort, which is safe
// for any relation and is what the standard sort does on short ranges.
//
// "verifier:SYSTEM" sets the default priority (the System is not kept).
// start, and an exception leaving put, forget the collected transitions:
// they belong to the state that failed. Evaluation errors release the state
// handed over and propagate.
//
// Registered as "priority-filter"; the model checker makes "copy-filter"
// create it when the model has priorities.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "verifier/model/edge_array.h"
#include "verifier/model/expression.h"
#include "verifier/pipeline/abstract_filter.h"
#include "verifier/pipeline/transition_pair.h"

class PriorityFilter : public pipeline::AbstractFilter<TransitionPair, TransitionPair> {
public:
    void setProperty(const char* key, void* value) override;
    void start() override;
    bool put(TransitionPair* pair) override;

private:
    struct Candidate {
        ConstEdgeArray edges;  // interned
        int32_t channelPriority;
        // The process levels of the edges, high to low, are
        // levels[firstLevel, firstLevel + levelCount).
        uint32_t firstLevel;
        uint32_t levelCount;
    };

    bool hasPriorityOver(const Candidate& a, const Candidate& b) const;
    // Computes the priorities of the collected transitions in the state.
    void rank(SymbolicState* state);
    void emitUntimed(SymbolicState* state);
    void emitTimed(SymbolicState* state);
    // The disjunction of the negated clock guards of the edges, made once
    // per transition and run.
    const ExpressionRef& notEnabled(ConstEdgeArray edges);

    int32_t defaultPriority = 0;
    std::vector<Candidate> transitions;
    std::vector<int32_t> levels;
    // The timed emission's restrictions still to apply.
    std::vector<ExpressionRef> pending;
    std::unordered_map<Edge* const*, ExpressionRef> negatedGuards;
};

pipeline::Connectable* createPriorityFilter();
