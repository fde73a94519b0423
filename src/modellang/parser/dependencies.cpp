#include "modellang/parser/dependencies.h"

#include "modellang/declarations.h"

namespace KESTO {

namespace {

// The variable record a symbol declares, or null: parameters and select
// bindings have no record, and functions, locations, templates, instances and
// processes have records of other kinds.
const variable_t* variableOf(const symbol_t& symbol) {
    if (symbol.getData() == nullptr) return nullptr;
    type_t base = symbol.getType().stripArray();
    const bool variable = base.is(INT) || base.is(BOOL) || base.is(CLOCK) || base.is(CHANNEL) ||
                          base.is(SCALAR) || base.getKind() == RECORD;
    return variable ? static_cast<const variable_t*>(symbol.getData()) : nullptr;
}

}  // namespace

void collectDependencies(std::set<symbol_t>& into, const expression_t& e) {
    std::set<symbol_t> work;
    e.gatherReads(work);
    while (!work.empty()) {
        symbol_t symbol = *work.begin();
        work.erase(work.begin());
        if (!into.insert(symbol).second) continue;
        if (const variable_t* variable = variableOf(symbol)) variable->expr.gatherReads(work);
    }
}

void collectRangeDependencies(std::set<symbol_t>& into, const type_t& type) {
    if (type.getKind() == RANGE) {
        auto [lower, upper] = type.getRange();
        collectDependencies(into, lower);
        collectDependencies(into, upper);
        collectRangeDependencies(into, type[0]);
        return;
    }
    for (uint32_t i = 0; i < type.size(); ++i) collectRangeDependencies(into, type[i]);
}

}  // namespace KESTO
