/*
 * Collects every symbol a bound depends on by draining a worklist: each symbol read is added to
 * `into`, and a newly added variable's initialiser feeds its own reads back into the worklist.
 * collectRangeDependencies applies this to both bounds of every range it finds by walking the
 * type's children.
 */
#include "modellang/parser/dependencies.h"

#include "modellang/declarations.h"

namespace KESTO {

void collectDependencies(std::set<symbol_t>& into, const expression_t& e) {
    std::set<symbol_t> work;
    e.gatherReads(work);
    while (!work.empty()) {
        symbol_t symbol = *work.begin();
        work.erase(work.begin());
        // A symbol already in `into` is skipped here, so a variable is expanded at most once and
        // initialisers that read each other still end.
        if (!into.insert(symbol).second) continue;
        if (const variable_t* variable = variableOf(symbol)) variable->expr.gatherReads(work);
    }
}

void collectRangeDependencies(std::set<symbol_t>& into, const type_t& type) {
    if (type.getKind() == RANGE) {
        auto [lower, upper] = type.getRange();
        collectDependencies(into, lower);
        collectDependencies(into, upper);
        // The bounds are handled above, and the range's first child is walked in turn so that a
        // range nested inside it is also covered.
        collectRangeDependencies(into, type[0]);
        return;
    }
    for (uint32_t i = 0; i < type.size(); ++i) collectRangeDependencies(into, type[i]);
}

}  // namespace KESTO
