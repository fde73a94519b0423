// VerifierOptions: the search options, a plain record that the server keeps
// and every new ModelChecker copies.
//
//   representation  0 zones as they are, 1 compact storage, 2 bit-state
//                   hashing (under-approximates), 3 one convex hull per
//                   discrete state (over-approximates); other values make
//                   the list factories throw Bug
//   order           0 breadth first, 1 depth first, 2 random depth first,
//                   3 best first and 4 depth first by cost (both need a
//                   criterion)
//   traceKind       0 none, 1 some trace, 2 an optimal trace by criterion
//   criterion       0 none, 1 fastest (elapsed time on "#tau"), 2 slowest
//                   (no cost function exists for it), 3 shortest (transitions
//                   counted in "#depth")
//   reduction       state-space reduction: 0 none, 1 conservative,
//                   2 aggressive
//   hashSize        index bits of the bit-state table
//   reuse           keep the explored state space between queries
//   progress        notify the job of every state explored
//   extrapolation   0 automatic, 1 none, 2 difference, 3 local,
//                   4 lower/upper bounds
#pragma once

#include <cstdint>

struct VerifierOptions {
    // The codes the model checker tells apart.
    enum Representation : int32_t { bitStateHashing = 2, convexHull = 3 };
    enum Criterion : int32_t { noCriterion = 0, fastest = 1, slowest = 2, shortest = 3 };
    enum Extrapolation : int32_t {
        automatic = 0,
        noExtrapolation = 1,
        difference = 2,
        local = 3,
        lowerUpper = 4
    };

    int32_t representation = 1;
    int32_t order = 0;
    int32_t traceKind = 0;
    int32_t criterion = 0;
    int32_t reduction = 1;
    int32_t hashSize = 27;
    bool reuse = false;
    bool progress = false;
    int32_t extrapolation = 0;
};
