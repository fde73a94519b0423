// expression_t: counted handle to an expression node of the model language.
//
// A node has a kind (kind.h), a source position, a value (constant, field
// index, synchronisation direction, or number of elements of a list or call),
// a symbol (identifiers only), a type (set by the factory or later by the type
// checker, shared through every handle), its sub-expressions and its depth,
// counted when it is made. Nodes are immutable once built except for their
// type. The null handle is the empty expression: size 0, depth 0, prints "",
// equals only itself, substitutes to itself and reads and writes nothing;
// every other operation needs a node. Handles order by node address, and a
// null handle is below nothing (so null is no key for ordered containers).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

#include "modellang/counted.h"
#include "modellang/kind.h"
#include "modellang/position.h"

namespace KESTO {

class type_t;
class symbol_t;

class expression_t : public counted_handle<expression_t> {
public:
    expression_t() = default;
    // A node of the kind at the position, value 0, no symbol, type or
    // sub-expressions.
    expression_t(int32_t kind, const position_t& position);

    bool empty() const { return rec() == nullptr; }
    bool operator<(const expression_t& other) const;

    kind_t getKind() const;
    // By kind: 2 for binary forms, 1 for unary ones, 3 for inline if, the value
    // for lists and calls (a call counts its function), 0 otherwise and for null.
    uint32_t getSize() const;
    // Sub-expression i; i must be below the number of sub-expressions.
    expression_t& operator[](uint32_t i);
    const expression_t& operator[](uint32_t i) const;
    expression_t get(uint32_t i) const;
    const position_t& getPosition() const;
    type_t getType() const;
    void setType(type_t type);
    int32_t getValue() const;
    int32_t getIndex() const;
    int32_t getSync() const;
    // The nodes on the longest path down to a leaf: 1 for a leaf, 0 for null.
    uint32_t getDepth() const;
    // Throws std::runtime_error "Strange expression" for a kind without one.
    int32_t precedence() const;

    static expression_t makeConstant(int32_t value, const position_t& position);
    static expression_t makeIdentifier(symbol_t symbol, const position_t& position);
    static expression_t makeUnary(int32_t kind, expression_t operand, const position_t& position,
                                  type_t type);
    static expression_t makeBinary(int32_t kind, expression_t left, expression_t right,
                                   const position_t& position, type_t type);
    static expression_t makeTernary(int32_t kind, expression_t first, expression_t second,
                                    expression_t third, const position_t& position, type_t type);
    static expression_t makeNary(int32_t kind, const std::vector<expression_t>& subs,
                                 const position_t& position, type_t type);
    static expression_t makeDot(expression_t base, int32_t index, const position_t& position,
                                type_t type);
    static expression_t makeSync(expression_t channel, int32_t direction,
                                 const position_t& position);
    static expression_t makeDeadlock(const position_t& position);

    // The symbol the expression designates (an identifier, or through the
    // target of assignments, subscripts, pre-increments, field accesses,
    // synchronisations, calls, and the last part of inline ifs and commas).
    symbol_t getSymbol() const;
    // Same shape, kinds, values and symbols; positions and types are ignored.
    bool equal(const expression_t& other) const;
    // A new node sharing the sub-expressions.
    expression_t clone() const;
    // Every identifier of s replaced by e itself; new nodes wherever there are
    // sub-expressions, shared leaves.
    expression_t substitute(symbol_t s, expression_t e) const;
    // Throws std::runtime_error "Strange expression" for a node of a kind
    // without precedence; no partial text escapes.
    std::string toString(bool oldAssign = false) const;

    void gatherReads(std::set<symbol_t>& reads) const;
    void gatherWrites(std::set<symbol_t>& writes) const;
    bool readsAnyOf(const std::set<symbol_t>& symbols) const;
    bool writesSomething(const std::set<symbol_t>& symbols) const;
    bool writesAnyOf() const;
    bool denotesAnyOf(const std::set<symbol_t>& symbols) const;

private:
    struct expression_data;
    explicit expression_t(expression_data* made);
    expression_data* node() const;
    static expression_t make(int32_t kind, const position_t& position, int32_t value,
                             std::vector<expression_t> subs, type_t type);
    // A new node like this one (kind, position, value, type, symbol) over
    // the sub-expressions given.
    expression_t remake(std::vector<expression_t> subs) const;
};

std::ostream& operator<<(std::ostream& out, const expression_t& e);

}  // namespace KESTO

// The handles refer to each other; users of one get the others complete.
#include "modellang/symbol.h"
#include "modellang/type.h"
