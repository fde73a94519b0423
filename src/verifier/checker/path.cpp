#include "verifier/checker/path.h"

#include <utility>

#include "verifier/checker/process_configuration.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/model/system.h"

Path::Path(base::Ref<Path> prev, ConstEdgeArray edges, SymbolicState* state)
    : prev(std::move(prev)), edges(edges), state(state), system(state->getSystem()) {}

Path::~Path() {
    // Members go after the body: the state returns to a pool still held.
    state->release();
    // Each step dropped here finds its own link already taken.
    base::Ref<Path> before = std::move(prev);
    while (before && before->referenceCount() == 1) {
        base::Ref<Path> further = std::move(before->prev);
        before = std::move(further);
    }
}

Path* Path::linkForward(Path* last) {
    Path* step = last;
    while (step->prev) {
        step->prev->next = step;
        step = step->prev.get();
    }
    return step;
}

void requireCurrentConfiguration(const Path* last, const char* message) {
    const System* current = processConfiguration().currentSystem.get();
    for (const Path* step = last; step != nullptr; step = step->getPrev()) {
        if (current == nullptr || step->getState()->getSystem() != current) throw Bug(message);
    }
}
