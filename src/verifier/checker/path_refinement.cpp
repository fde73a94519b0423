/*
 * Refines a chain backwards: each predecessor's federation is cut in place to the valuations whose
 * delay and transition reach the step's federation, which is already cut.
 */
#include "verifier/checker/path_refinement.h"

#include "dbm/fed.h"
#include "verifier/checker/path.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/model/system.h"

void refinePath(Path* last) {
    requireCurrentConfiguration(last, "Cannot refine a path of another configuration of the model");
    for (Path* step = last; step->getPrev() != nullptr; step = step->getPrev()) {
        SymbolicState* before = step->getPrev()->getState();
        dbm::fed_t reaching = step->getState()->zone;
        before->getSystem()->stepBack(before, step->getEdges().get(), reaching);
        // Where time may pass, valuations that delay into the reaching set qualify too.
        if (before->mayDelay()) reaching.down();
        before->zone.intersectWith(reaching);
    }
}
