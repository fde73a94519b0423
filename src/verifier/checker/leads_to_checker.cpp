/*
 * Wraps a reachability search and a liveness search into one leads-to filter. Properties are split
 * or forwarded, start wires outer into inner into the sink, and put feeds the outer search.
 */
#include "verifier/checker/leads_to_checker.h"

#include "verifier/model/exceptions.h"
#include "verifier/model/logic_expressions.h"
#include "verifier/pipeline/keys.h"

LeadsToChecker::LeadsToChecker(ReachabilityFilter* outer, ComponentRegistry& registry)
    : outer(outer), inner(createLivenessChecker(registry)) {
    // Only inner joins components; outer is started and finished directly and is not owned.
    components.add(inner);
}

void LeadsToChecker::setProperty(const char* key, void* value) {
    if (key != pipeline::keys::expression) {
        outer->setProperty(key, value);
        components.setProperty(key, value);
        return;
    }
    // A value that is not an OrExpr gives null here and ends in Bug.
    auto* leadsTo = dynamic_cast<OrExpr*>(static_cast<Expression*>(value));
    if (leadsTo == nullptr) throw Bug("A leads-to property needs both its sides");
    outer->setProperty(key, leadsTo->getLeft().get());
    const ExpressionRef notQ = leadsTo->getRight()->negate();
    inner->setProperty(key, notQ.get());
}

void LeadsToChecker::start() {
    outer->connect(inner);
    inner->connect(sink);
    outer->start();
    components.start();
}

void LeadsToChecker::finish() {
    outer->finish();
    components.finish();
}

bool LeadsToChecker::put(SymbolicState* state) {
    return outer->put(state);
}

LeadsToChecker* createLeadsToChecker(ReachabilityFilter* outer, ComponentRegistry& registry) {
    return new LeadsToChecker(outer, registry);
}
