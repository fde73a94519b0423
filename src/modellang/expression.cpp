/*
 * Builds and inspects the model language's expression trees. Each node is a shared counted record
 * holding a kind, a position, one integer whose meaning depends on the kind (constant, field
 * index, sync direction or operand count), an optional symbol, a type and its operands. The make
 * factories all go through make, which also records the tree's depth. Rebuilding operations
 * (remake, clone, substitute) make new nodes over shared operand records, and equal compares
 * structure without looking at positions or types.
 */
#include "modellang/expression.h"

#include <algorithm>
#include <cassert>
#include <ostream>

namespace KESTO {

struct expression_t::expression_data : counted_record {
    position_t position;
    int32_t kind;
    int32_t value = 0;
    uint32_t depth = 1;  // in the padding after value: the node is no larger for it
    symbol_t symbol;
    type_t type;
    std::vector<expression_t> subs;

    expression_data(int32_t kind, const position_t& position) : position(position), kind(kind) {}
    ~expression_data() override {
        while (!subs.empty()) subs.pop_back();  // last to first; then type, then symbol
    }
};

// Adopts a freshly made node, which takes its first count here.
expression_t::expression_t(expression_data* made) : counted_handle(made) {}

expression_t::expression_t(int32_t kind, const position_t& position)
    : expression_t(new expression_data(kind, position)) {}

// The handle must not be empty, and the cast relies on the record being an expression_data.
expression_t::expression_data* expression_t::node() const {
    assert(rec() != nullptr);
    return static_cast<expression_data*>(rec());
}

// An empty handle is below no other handle; otherwise handles are ordered by record address,
// consistent with operator==, which compares identity.
bool expression_t::operator<(const expression_t& other) const {
    return rec() != nullptr && addressBelow(other);
}

kind_t expression_t::getKind() const {
    return static_cast<kind_t>(node()->kind);
}

// The operand count comes from the kind, not from subs. LIST and FUNCALL read value, where
// makeNary stores the count, and unlisted kinds such as constants and identifiers answer 0.
uint32_t expression_t::getSize() const {
    if (empty()) return 0;
    const int32_t kind = node()->kind;
    if (isBinaryArithmetic(kind) || isComparison(kind) || isQuantifier(kind) ||
        isAssignment(kind) || isBinaryTemporal(kind) || kind == ARRAY || kind == COMMA) {
        return 2;
    }
    if (kind == RATE || kind == NOT || isPathQuantifier(kind) || kind == CONTROL ||
        isIncrementOrDecrement(kind) || kind == UNARY_MINUS || kind == DOT || kind == SYNC) {
        return 1;
    }
    if (kind == INLINEIF) return 3;
    if (kind == LIST || kind == FUNCALL) return static_cast<uint32_t>(node()->value);
    return 0;
}

expression_t& expression_t::operator[](uint32_t i) {
    assert(i < node()->subs.size());
    return node()->subs[i];
}

const expression_t& expression_t::operator[](uint32_t i) const {
    assert(i < node()->subs.size());
    return node()->subs[i];
}

// Returns a second handle to the same operand record.
expression_t expression_t::get(uint32_t i) const {
    return (*this)[i];
}
const position_t& expression_t::getPosition() const {
    return node()->position;
}
type_t expression_t::getType() const {
    return node()->type;
}
void expression_t::setType(type_t type) {
    node()->type = std::move(type);
}
// getValue, getIndex and getSync all read the same field; the kind decides which reading applies.
int32_t expression_t::getValue() const {
    return node()->value;
}
int32_t expression_t::getIndex() const {
    return node()->value;
}
int32_t expression_t::getSync() const {
    return node()->value;
}
// An empty operand counts as 0, so a leaf has depth 1.
uint32_t expression_t::getDepth() const {
    return empty() ? 0 : node()->depth;
}

// Example: a binary node over a constant (depth 1) and a unary node over a constant (depth 2) gets
// depth max(1, 2, 3) = 3.
expression_t expression_t::make(int32_t kind, const position_t& position, int32_t value,
                                std::vector<expression_t> subs, type_t type) {
    expression_t e(new expression_data(kind, position));
    e.node()->value = value;
    e.node()->type = std::move(type);
    e.node()->subs = std::move(subs);
    for (const expression_t& sub : e.node()->subs) {
        e.node()->depth = std::max(e.node()->depth, sub.getDepth() + 1);
    }
    return e;
}

expression_t expression_t::makeConstant(int32_t value, const position_t& position) {
    return make(CONSTANT, position, value, {}, type_t::makePrimitive(INT));
}

// make takes no symbol, so the symbol is set afterwards. An empty symbol gives an empty type
// instead of being asked for one.
expression_t expression_t::makeIdentifier(symbol_t symbol, const position_t& position) {
    expression_t e =
        make(IDENTIFIER, position, 0, {}, symbol == symbol_t() ? type_t() : symbol.getType());
    e.node()->symbol = std::move(symbol);
    return e;
}

expression_t expression_t::makeUnary(int32_t kind, expression_t operand, const position_t& position,
                                     type_t type) {
    return make(kind, position, 0, {std::move(operand)}, std::move(type));
}

expression_t expression_t::makeBinary(int32_t kind, expression_t left, expression_t right,
                                      const position_t& position, type_t type) {
    return make(kind, position, 0, {std::move(left), std::move(right)}, std::move(type));
}

expression_t expression_t::makeTernary(int32_t kind, expression_t first, expression_t second,
                                       expression_t third, const position_t& position,
                                       type_t type) {
    return make(kind, position, 0, {std::move(first), std::move(second), std::move(third)},
                std::move(type));
}

// The operands are copied as handles, and value holds their count for getSize.
expression_t expression_t::makeNary(int32_t kind, const std::vector<expression_t>& subs,
                                    const position_t& position, type_t type) {
    return make(kind, position, static_cast<int32_t>(subs.size()), subs, std::move(type));
}

expression_t expression_t::makeDot(expression_t base, int32_t index, const position_t& position,
                                   type_t type) {
    return make(DOT, position, index, {std::move(base)}, std::move(type));
}

expression_t expression_t::makeSync(expression_t channel, int32_t direction,
                                    const position_t& position) {
    return make(SYNC, position, direction, {std::move(channel)}, type_t());
}

expression_t expression_t::makeDeadlock(const position_t& position) {
    return make(DEADLOCK, position, 0, {}, type_t::makePrimitive(CONSTRAINT));
}

// Names the symbol an expression refers to or updates. For a[i] = 1 it follows the first operand
// down to a; for c ? x : y it follows the second operand to x; other kinds give an empty symbol.
// The handle must not be empty.
symbol_t expression_t::getSymbol() const {
    switch (getKind()) {
        case IDENTIFIER:
            return node()->symbol;
        case ASSIGN:
        case ASSPLUS:
        case ASSMINUS:
        case ASSDIV:
        case ASSMOD:
        case ASSMULT:
        case ASSAND:
        case ASSOR:
        case ASSXOR:
        case ASSLSHIFT:
        case ASSRSHIFT:
        case ARRAY:
        case PREINCREMENT:
        case PREDECREMENT:
        case DOT:
        case SYNC:
        case FUNCALL:
            return node()->subs[0].getSymbol();
        case INLINEIF:
        case COMMA:
            return node()->subs[1].getSymbol();
        default:
            return symbol_t();
    }
}

// Identical records, including two empty handles, are equal. Otherwise kind, value, symbol and
// operand count must match and the operands are compared recursively.
bool expression_t::equal(const expression_t& other) const {
    if (rec() == other.rec()) return true;
    if (empty() || other.empty()) return false;
    const expression_data* a = node();
    const expression_data* b = other.node();
    if (getSize() != other.getSize() || a->kind != b->kind || a->value != b->value ||
        a->symbol != b->symbol || a->subs.size() != b->subs.size()) {
        return false;
    }
    for (size_t i = 0; i < a->subs.size(); ++i) {
        if (!a->subs[i].equal(b->subs[i])) return false;
    }
    return true;
}

expression_t expression_t::remake(std::vector<expression_t> subs) const {
    expression_t e =
        make(node()->kind, node()->position, node()->value, std::move(subs), node()->type);
    e.node()->symbol = node()->symbol;
    return e;
}

// Only the top node is new; its operands share their records with this one.
expression_t expression_t::clone() const {
    return remake(node()->subs);
}

// Each identifier of s becomes e itself, shared rather than copied. Leaves come back unchanged,
// but every node with operands is rebuilt even when nothing below it changes.
expression_t expression_t::substitute(symbol_t s, expression_t e) const {
    if (empty()) return *this;
    if (node()->kind == IDENTIFIER && node()->symbol == s) return e;
    if (node()->subs.empty()) return *this;
    std::vector<expression_t> subs;
    subs.reserve(node()->subs.size());
    for (const expression_t& sub : node()->subs) subs.push_back(sub.substitute(s, e));
    return remake(std::move(subs));
}

std::ostream& operator<<(std::ostream& out, const expression_t& e) {
    return out << e.toString(false);
}

}  // namespace KESTO
