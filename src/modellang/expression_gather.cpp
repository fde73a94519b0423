// The symbols an expression may read, write or designate as an lvalue.
#include "modellang/declarations.h"
#include "modellang/expression.h"

namespace KESTO {

namespace {

// Collects the symbols an lvalue may designate by following only the designating part of each
// kind: the first operand of assignments, subscripts, pre-increments and pre-decrements, field
// accesses and syncs; both branches of an inline if but not its condition; and the right operand
// of a comma. Any other kind adds nothing. For `c ? a : b[i]` it adds a and b, but neither c nor
// i.
void lvalues(const expression_t& e, std::set<symbol_t>& out) {
    if (e.empty()) return;
    const int32_t kind = e.getKind();
    if (kind == IDENTIFIER) {
        out.insert(e.getSymbol());
    } else if (isAssignment(kind) || kind == ARRAY || kind == PREINCREMENT ||
               kind == PREDECREMENT || kind == DOT || kind == SYNC) {
        lvalues(e[0], out);
    } else if (kind == INLINEIF) {
        lvalues(e[1], out);
        lvalues(e[2], out);
    } else if (kind == COMMA) {
        lvalues(e[1], out);
    }
}

// The record of the function a call invokes, when it has one.
const function_t* calledFunction(const expression_t& call, type_t& type) {
    // Sets `type` whenever the called expression has a symbol, even when it then returns null
    // because the type is not a function or the symbol carries no record.
    symbol_t f = call[0].getSymbol();
    if (f == symbol_t()) return nullptr;
    type = f.getType();
    if (!type.is(FUNCTION) || f.getData() == nullptr) return nullptr;
    return static_cast<const function_t*>(f.getData());
}

// True as soon as one member of a is found in b; false when either set is empty.
bool shareSymbol(const std::set<symbol_t>& a, const std::set<symbol_t>& b) {
    for (const symbol_t& s : a) {
        if (b.count(s)) return true;
    }
    return false;
}

}  // namespace

// Sub-expressions come first, so every identifier anywhere counts as a read, assignment targets
// included: `a[i] = 1` reads a and i. A call also adds the symbols its function record depends on.
void expression_t::gatherReads(std::set<symbol_t>& reads) const {
    if (empty()) return;
    for (uint32_t i = 0; i < getSize(); ++i) (*this)[i].gatherReads(reads);
    if (getKind() == IDENTIFIER) {
        reads.insert(getSymbol());
    } else if (getKind() == FUNCALL) {
        type_t type;
        if (const function_t* f = calledFunction(*this, type)) {
            reads.insert(f->depends.begin(), f->depends.end());
        }
    }
}

void expression_t::gatherWrites(std::set<symbol_t>& writes) const {
    if (empty()) return;
    for (uint32_t i = 0; i < getSize(); ++i) (*this)[i].gatherWrites(writes);
    const int32_t kind = getKind();
    // Only the designated symbols are written: `a[i] += 1` writes a, while i is only read.
    if (isAssignment(kind) || isIncrementOrDecrement(kind)) {
        lvalues((*this)[0], writes);
    } else if (kind == FUNCALL) {
        type_t type;
        if (const function_t* f = calledFunction(*this, type)) {
            writes.insert(f->changes.begin(), f->changes.end());
            // Argument i pairs with sub-type i of the function type, starting at 1 because
            // sub-expression 0 is the function. The loop stops at whichever runs out first, and
            // only non-constant reference parameters pass on writes to what their argument
            // designates.
            for (uint32_t i = 1; i < getSize() && i < type.size(); ++i) {
                type_t parameter = type[i];
                if (parameter.is(REF) && !isConstantType(parameter)) lvalues((*this)[i], writes);
            }
        }
    }
}

bool expression_t::readsAnyOf(const std::set<symbol_t>& symbols) const {
    std::set<symbol_t> reads;
    gatherReads(reads);
    return shareSymbol(reads, symbols);
}

bool expression_t::writesSomething(const std::set<symbol_t>& symbols) const {
    std::set<symbol_t> writes;
    gatherWrites(writes);
    return shareSymbol(writes, symbols);
}

// Takes no set: true when the expression writes any symbol at all.
bool expression_t::writesAnyOf() const {
    std::set<symbol_t> writes;
    gatherWrites(writes);
    return !writes.empty();
}

// Uses only what the whole expression designates, not what it reads or writes: `a[i]` denotes a,
// never i.
bool expression_t::denotesAnyOf(const std::set<symbol_t>& symbols) const {
    std::set<symbol_t> denoted;
    lvalues(*this, denoted);
    return shareSymbol(denoted, symbols);
}

}  // namespace KESTO
