// type_t: counted handle to an immutable type node of the model language.
//
// A node has a kind (kind.h), a position, an expression (only the two bound
// holders under a range use it) and labelled children. Prefixes (const,
// urgent, committed, broadcast, meta) qualify their child 0. The queries look
// through nodes along child 0: is/strip through prefixes, ranges, labels and
// references; getRange through everything but ranges; the field queries
// through prefixes, labels and references; child(i) through labels and
// references, wrapping prefixes again around the result. The null handle reads
// as kind 600 ("unknown"). Transformations build new nodes.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "modellang/counted.h"
#include "modellang/kind.h"
#include "modellang/position.h"

namespace KESTO {

class expression_t;
class symbol_t;
class frame_t;

class type_t : public counted_handle<type_t> {
public:
    type_t() = default;
    // A node with an empty expression and `size` children with empty labels
    // and null types, for the factories to fill.
    type_t(int32_t kind, const position_t& position, uint32_t size);

    bool operator<(const type_t& other) const { return addressBelow(other); }

    kind_t getKind() const;
    bool unknown() const;
    uint32_t size() const;
    type_t operator[](uint32_t i) const;
    const std::string& getLabel(uint32_t i) const;
    expression_t getExpression() const;
    position_t getPosition() const;
    bool isPrefix() const;

    bool is(int32_t kind) const;
    bool isIntegral() const;
    bool isInvariant() const;
    bool isGuard() const;
    bool isConstraint() const;
    bool isFormula() const;
    type_t strip() const;
    type_t stripArray() const;
    // The bounds of the first range on the child-0 chain; throws TypeException
    // when the chain has none.
    std::pair<expression_t, expression_t> getRange() const;
    type_t child(uint32_t i) const;
    type_t child() const;
    uint32_t fieldCount() const;
    std::string fieldName(uint32_t i) const;
    type_t arrayLength() const;
    int32_t findIndexOf(const std::string& name) const;
    std::string toString() const;

    static type_t makePrimitive(int32_t kind, const position_t& position = position_t());
    static type_t makeArray(type_t element, type_t index, const position_t& position);
    static type_t makeRange(type_t base, expression_t lower, expression_t upper,
                            const position_t& position);
    // names has at least as many elements as types (also for makeFunction).
    static type_t makeRecord(const std::vector<type_t>& types,
                             const std::vector<std::string>& names, const position_t& position);
    static type_t makeFunction(type_t result, const std::vector<type_t>& parameters,
                               const std::vector<std::string>& names, const position_t& position);
    static type_t makeProcess(frame_t frame, const position_t& position);
    static type_t makeInstance(frame_t frame, const position_t& position);
    // On an instance type: a process set with the same labelled children.
    type_t makeProcessSet(const position_t& position) const;
    static type_t makeTypeDef(const std::string& name, type_t type, const position_t& position);
    static type_t makeLabel(type_t type, const std::string& name, const position_t& position);
    // This type wrapped in a node of the kind (a prefix, or a reference).
    type_t makePrefix(int32_t kind, const position_t& position) const;
    type_t substitute(symbol_t s, expression_t e) const;
    // Only labels of label nodes (651) equal to `from` change.
    type_t rename(const std::string& from, const std::string& to) const;

private:
    struct type_data;
    explicit type_t(type_data* made);
    type_data* node() const;
    type_t copyNode() const;
};

std::ostream& operator<<(std::ostream& out, const type_t& type);

// Whether nothing of a value of the type can change, by each node's own kind:
// a const prefix is constant, a record when every field is, any other node
// when its child 0 is (an array by its element type), a leaf never. A
// reference parameter of a constant type cannot change its argument.
bool isConstantType(const type_t& type);

}  // namespace KESTO

#include "modellang/expression.h"
#include "modellang/symbol.h"
