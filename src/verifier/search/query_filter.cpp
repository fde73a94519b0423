/*
 * Passes each state on only where the property holds, lending a multi-zone result as a series of
 * one-zone states.
 */
#include "verifier/search/query_filter.h"

#include "dbm/fed.h"
#include "verifier/model/pooled_state_guard.h"
#include "verifier/pipeline/keys.h"

void QueryFilter::setProperty(const char* key, void* value) {
    if (key == pipeline::keys::expression) expression.reset(static_cast<Expression*>(value));
}

bool QueryFilter::put(SymbolicState* state) {
    const PooledStateGuard owned(state);
    if (expression->evaluate(state) == 0) return true;
    // A single zone is lent as it is, skipping the copy.
    if (state->zone.size() == 1) {
        sink->put(state);
        return true;
    }
    // The zones are copied first because assignZone overwrites state->zone, which the loop would
    // otherwise be iterating.
    const dbm::fed_t matching = state->zone;
    for (const dbm::dbm_t& zone : matching) {
        state->zone.assignZone(zone);
        sink->put(state);
    }
    return true;
}

pipeline::Connectable* createQueryFilter() {
    return new QueryFilter();
}
