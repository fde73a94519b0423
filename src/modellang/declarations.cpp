/*
 * Looks up the variable record behind a symbol and appends function records to a scope. A
 * function's symbol goes into the scope's frame carrying the record's address, which the list
 * keeps stable, and variableOf reads that address back only for variable-like types.
 */
#include "modellang/declarations.h"

#include "modellang/statement.h"

namespace KESTO {

variable_t* variableOf(symbol_t symbol) {
    if (symbol.getData() == nullptr) return nullptr;
    type_t base = symbol.getType().stripArray();
    const bool variable = base.is(INT) || base.is(BOOL) || base.is(CLOCK) || base.is(CHANNEL) ||
                          base.is(SCALAR) || base.getKind() == RECORD;
    return variable ? static_cast<variable_t*>(symbol.getData()) : nullptr;
}

function_t::function_t() = default;
function_t::~function_t() = default;  // the body first, then the rest

bool declarations_t::addFunction(type_t type, const std::string& name, function_t*& out) {
    // This check comes before addSymbol, because once the name is added indexOf would always find
    // it.
    const bool duplicate = frame.indexOf(name) != -1;
    function_t& f = functions.emplace_back();
    out = &f;
    f.uid = frame.addSymbol(name, std::move(type), &f);
    return !duplicate;
}

}  // namespace KESTO
