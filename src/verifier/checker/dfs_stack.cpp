/*
 * Keeps the current path as a stack of reusable entries, linked by below and indexed by discrete
 * hash, so that put can find earlier path states with the new state's discrete part. put then
 * either reports a confirmed cycle or pushes the state; pop and clear unlink entries from the top.
 */
#include "verifier/checker/dfs_stack.h"

#include "verifier/model/symbolic_state.h"
#include "verifier/pipeline/keys.h"

DFSStack::~DFSStack() {
    clear();
}

void DFSStack::setProperty(const char* key, void* value) {
    // Keys are compared by pointer, so callers must pass the pipeline::keys constants themselves;
    // other keys are ignored.
    if (key == pipeline::keys::system) {
        system.reset(static_cast<System*>(value));
    } else if (key == pipeline::keys::passedList) {
        passed = static_cast<PassedList*>(value);
    }
}

bool DFSStack::put(TransitionPair* pair) {
    SymbolicState* n = pair->first;
    const uint32_t hash = n->hashDiscrete();
    for (base::HashLink* link = table.head(table.bucketOf(hash)); link != nullptr;
         link = link->next) {
        // A cheap filter before the full discrete comparison, since different states can share a
        // bucket.
        if (link->hash != hash) continue;
        const auto* m = static_cast<const Entry*>(link);
        if (n->equalDiscrete(*m->state) && n->zone.intersects(m->state->zone) &&
            closesCycle(m, n, pair->second)) {
            WitnessPair witness(m->state->traceIndex, n->traceIndex);
            n->release();
            sink->put(&witness);
            return false;
        }
    }
    Entry* entry = nullptr;
    if (spare.empty()) {
        // A deque keeps earlier entries at fixed addresses while it grows, as the table and the
        // below links require.
        entry = &entries.emplace_back();
    } else {
        entry = spare.back();
        spare.pop_back();
    }
    entry->hash = hash;
    entry->state = n;
    entry->edges = pair->second;
    entry->below = top;
    table.insert(entry);
    top = entry;
    return true;
}

void DFSStack::unlinkTop() {
    Entry* entry = top;
    top = entry->below;
    table.remove(entry);
    spare.push_back(entry);
}

void DFSStack::pop() {
    SymbolicState* state = top->state;
    passed->add(state);
    unlinkTop();
    state->release();
}

void DFSStack::clear() {
    while (top != nullptr) {
        SymbolicState* state = top->state;
        unlinkTop();
        state->release();
    }
}

dbm::fed_t DFSStack::predecessors(SymbolicState* source, const Step& target) {
    // A copy, so that predecessors never narrows the step's own set.
    dbm::fed_t set = target.set;
    if (target.state->mayDelay()) set.down();
    system->stepBack(source, target.edges.get(), set);
    return set;
}

bool DFSStack::closesCycle(const Entry* m, SymbolicState* n, ConstEdgeArray edges) {
    if (m->state->zone.isIncludedIn(n->zone)) return true;
    dbm::fed_t common = n->zone;
    common.intersectWith(m->state->zone);
    if (common.isEmpty()) return false;

    // n stands for m: the steps run from n back along the path to the entry
    // just above m, whose edges leave m's discrete part.
    steps.clear();
    // Step 0 is n with the valuations it shares with m. Each further step goes one entry down the
    // path and keeps the valuations of that entry that lead into the step above.
    steps.push_back({edges, n, common});
    for (const Entry* p = top; p != m; p = p->below) {
        dbm::fed_t set = predecessors(p->state, steps.back());
        set.intersectWith(p->state->zone);
        steps.push_back({p->edges, p->state, set});
    }
    bool confirmed = false;
    for (bool refining = true; refining;) {
        // Each pass starts from the last step, whose edges leave m's discrete part, so n's
        // predecessors close the cycle. A set within its predecessors confirms the cycle; an empty
        // one refutes it.
        const Step* previous = &steps.back();
        for (Step& current : steps) {
            const dbm::fed_t set = predecessors(current.state, *previous);
            if (current.set.isIncludedIn(set)) {
                confirmed = true;
                refining = false;
                break;
            }
            current.set.intersectWith(set);
            if (current.set.isEmpty()) {
                refining = false;
                break;
            }
            previous = &current;
        }
    }
    steps.clear();
    return confirmed;
}
