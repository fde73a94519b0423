/*
 * Type trees for the model language. Each type_t is a counted handle to a node with a kind, a
 * position, an optional expression and labelled child types, and nodes may be shared between
 * handles and trees. The make functions fill nodes in, while substitute and rename copy each node
 * before changing it, so the tree they start from is left as it was. Queries such as is, strip,
 * getRange and the field helpers walk down child 0 through wrapper nodes until they reach the node
 * that answers.
 */
#include "modellang/type.h"

#include <boost/format.hpp>
#include <cassert>
#include <ostream>

#include "modellang/type_exception.h"

namespace KESTO {

struct type_t::type_data : counted_record {
    struct child_t {
        std::string label;
        type_t type;  // destroyed before the label
    };

    int32_t kind;
    position_t position;
    expression_t expression;
    std::vector<child_t> children;

    type_data(int32_t kind, const position_t& position, uint32_t size)
        : kind(kind), position(position), children(size) {}
    ~type_data() override {
        while (!children.empty()) children.pop_back();  // last to first, then the expression
    }
};

type_t::type_t(type_data* made) : counted_handle(made) {}

type_t::type_t(int32_t kind, const position_t& position, uint32_t size)
    : type_t(new type_data(kind, position, size)) {}

type_t::type_data* type_t::node() const {
    // node() needs a non-null handle. getKind, size, isPrefix, toString, substitute and rename
    // test for null themselves, answering UNKNOWN, 0, false, "unknown" or the handle unchanged.
    assert(rec() != nullptr);
    return static_cast<type_data*>(rec());
}

kind_t type_t::getKind() const {
    return static_cast<kind_t>(rec() == nullptr ? UNKNOWN : node()->kind);
}

bool type_t::unknown() const {
    return getKind() == UNKNOWN;
}

uint32_t type_t::size() const {
    return rec() == nullptr ? 0 : static_cast<uint32_t>(node()->children.size());
}

type_t type_t::operator[](uint32_t i) const {
    assert(i < size());
    return node()->children[i].type;
}

const std::string& type_t::getLabel(uint32_t i) const {
    assert(i < size());
    return node()->children[i].label;
}

expression_t type_t::getExpression() const {
    return node()->expression;
}
position_t type_t::getPosition() const {
    return node()->position;
}

namespace {

// The listed structural kinds are never prefixes; primitive kinds are leaves, and every other kind
// counts as a prefix.
bool isPrefixKind(int32_t kind) {
    switch (kind) {
        case RATE:
        case ARRAY:
        case RANGE:
        case LABEL:
        case RECORD:
        case REF:
        case TYPEDEF:
        case PROCESS:
        case PROCESSSET:
        case INSTANCE:
        case FUNCTION:
            return false;
        default:
            return !isPrimitiveType(kind);
    }
}

// The nodes that is() and strip() look through.
bool isTransparent(const type_t& t) {
    return t.isPrefix() || t.getKind() == RANGE || t.getKind() == LABEL || t.getKind() == REF;
}

// The first node that is no prefix, label or reference: the one that carries
// fields, members, parameters or array dimensions.
type_t fieldHolder(type_t t) {
    while (t.isPrefix() || t.getKind() == LABEL || t.getKind() == REF) t = t[0];
    return t;
}

const char* kindWord(int32_t kind) {
    switch (kind) {
        case RATE:
            return "rate";
        case CONST:
            return "const";
        case ARRAY:
            return "array";
        case UNKNOWN:
            return "unknown";
        case VOID_TYPE:
            return "void";
        case CLOCK:
            return "clock";
        case INT:
            return "int";
        case BOOL:
            return "bool";
        case SCALAR:
            return "scalar";
        case LOCATION:
            return "location";
        case CHANNEL:
            return "channel";
        case COST:
            return "cost";
        case INVARIANT:
            return "invariant";
        case GUARD:
            return "guard";
        case DIFF:
            return "diff";
        case CONSTRAINT:
            return "constraint";
        case FORMULA:
            return "formula";
        case RANGE:
            return "range";
        case LABEL:
            return "label";
        case RECORD:
            return "struct";
        case REF:
            return "ref";
        case URGENT:
            return "urgent";
        case COMMITTED:
            return "committed";
        case BROADCAST:
            return "broadcast";
        case TYPEDEF:
            return "def";
        case PROCESS:
            return "process";
        case INSTANCE:
            return "instance";
        case FUNCTION:
            return "function";
        default:
            return nullptr;
    }
}

}  // namespace

bool type_t::isPrefix() const {
    return rec() != nullptr && isPrefixKind(node()->kind);
}

bool type_t::is(int32_t kind) const {
    type_t t = *this;
    // The kind is compared before stepping, so a wrapper kind such as LABEL matches on the outer
    // node itself. For example, is(INT) on a label over a range over int steps label, range, int
    // and returns true; a RECORD, ARRAY or TYPEDEF on the way ends the walk with false.
    while (t.getKind() != kind) {
        if (!isTransparent(t)) return false;
        t = t[0];
    }
    return true;
}

bool type_t::isIntegral() const {
    return is(INT) || is(BOOL);
}
bool type_t::isInvariant() const {
    return is(INVARIANT) || isIntegral();
}
bool type_t::isGuard() const {
    return is(GUARD) || isInvariant();
}
bool type_t::isConstraint() const {
    return is(CONSTRAINT) || isGuard();
}
// These predicates nest: anything integral is an invariant, any invariant is a guard, any guard is
// a constraint and any constraint is a formula.
bool type_t::isFormula() const {
    return is(FORMULA) || isConstraint();
}

type_t type_t::strip() const {
    type_t t = *this;
    while (isTransparent(t)) t = t[0];
    return t;
}

type_t type_t::stripArray() const {
    // Each array layer is stripped again after stepping into its element, so an array of labelled
    // ranges over int yields the int node.
    type_t t = strip();
    while (t.getKind() == ARRAY) t = t[0].strip();
    return t;
}

std::pair<expression_t, expression_t> type_t::getRange() const {
    type_t t = *this;
    // Unlike is, this walk steps through any node with children, arrays and records included, and
    // throws only on reaching a leaf.
    while (t.getKind() != RANGE) {
        if (t.size() == 0) throw TypeException("Type without a range");
        t = t[0];
    }
    return {t[1].getExpression(), t[2].getExpression()};
}

type_t type_t::child(uint32_t i) const {
    const int32_t kind = getKind();
    // References and labels pass the request on to their wrapped type. A prefix node wraps the
    // inner child again in its own kind: child(0) of a prefix P over a record returns field 0
    // under a new P node with a default position.
    if (kind == REF || kind == LABEL) return (*this)[0].child(i);
    if (!isPrefix()) return (*this)[i];
    return (*this)[0].child(i).makePrefix(kind, position_t());
}

type_t type_t::child() const {
    return child(0);
}

uint32_t type_t::fieldCount() const {
    return fieldHolder(*this).size();
}

std::string type_t::fieldName(uint32_t i) const {
    return fieldHolder(*this).getLabel(i);
}

type_t type_t::arrayLength() const {
    return fieldHolder(*this)[1];
}

int32_t type_t::findIndexOf(const std::string& name) const {
    // Labels are compared after strip, in child order, so the first match wins; -1 means no match.
    type_t t = strip();
    for (uint32_t i = 0; i < t.size(); ++i) {
        if (t.getLabel(i) == name) return static_cast<int32_t>(i);
    }
    return -1;
}

std::string type_t::toString() const {
    if (rec() == nullptr) return "unknown";
    // A node that carries an expression, such as a range bound, prints only that expression in
    // quotes, without its kind or children.
    if (!node()->expression.empty()) return '"' + node()->expression.toString(false) + '"';
    const char* word = kindWord(node()->kind);
    std::string out = "(";
    out += word ? std::string(word) : (boost::format("type(%1%)") % node()->kind).str();
    // Children print in order, each as label:type when labelled; a record with one INT field x
    // prints as (struct x:(int)).
    for (const type_data::child_t& c : node()->children) {
        out += ' ';
        if (!c.label.empty()) out += c.label + ':';
        out += c.type.toString();
    }
    return out + ')';
}

std::ostream& operator<<(std::ostream& out, const type_t& type) {
    return out << type.toString();
}

bool isConstantType(const type_t& type) {
    // A CONST node reached along child 0 makes the type constant, unless a record is reached
    // first. A record needs every field to be constant, so an empty record counts as constant, and
    // any other leaf does not.
    if (type.getKind() == CONST) return true;
    if (type.getKind() == RECORD) {
        for (uint32_t i = 0; i < type.size(); ++i) {
            if (!isConstantType(type[i])) return false;
        }
        return true;
    }
    return type.size() > 0 && isConstantType(type[0]);
}

type_t type_t::makePrimitive(int32_t kind, const position_t& position) {
    return type_t(kind, position, 0);
}

type_t type_t::makeArray(type_t element, type_t index, const position_t& position) {
    type_t t(ARRAY, position, 2);
    t.node()->children[0].type = std::move(element);
    t.node()->children[1].type = std::move(index);
    return t;
}

type_t type_t::makeRange(type_t base, expression_t lower, expression_t upper,
                         const position_t& position) {
    type_t t(RANGE, position, 3);
    t.node()->children[0].type = std::move(base);
    t.node()->children[1].type = makePrimitive(UNKNOWN, position);
    t.node()->children[1].type.node()->expression = std::move(lower);
    t.node()->children[2].type = makePrimitive(UNKNOWN, position);
    t.node()->children[2].type.node()->expression = std::move(upper);
    return t;
}

type_t type_t::makeRecord(const std::vector<type_t>& types, const std::vector<std::string>& names,
                          const position_t& position) {
    type_t t(RECORD, position, static_cast<uint32_t>(types.size()));
    // names.at throws std::out_of_range when names is shorter than types; extra names are ignored.
    for (size_t i = 0; i < types.size(); ++i) t.node()->children[i] = {names.at(i), types[i]};
    return t;
}

type_t type_t::makeFunction(type_t result, const std::vector<type_t>& parameters,
                            const std::vector<std::string>& names, const position_t& position) {
    // Child 0 holds the unlabelled result and the parameters follow at 1 to n, so a two-parameter
    // function has three children.
    type_t t(FUNCTION, position, static_cast<uint32_t>(parameters.size() + 1));
    t.node()->children[0].type = std::move(result);
    for (size_t i = 0; i < parameters.size(); ++i) {
        t.node()->children[i + 1] = {names.at(i), parameters[i]};
    }
    return t;
}

namespace {

// One labelled child per symbol of the frame.
std::vector<type_t> symbolTypes(const frame_t& frame, std::vector<std::string>& names) {
    std::vector<type_t> types;
    for (uint32_t i = 0; i < frame.getSize(); ++i) {
        symbol_t s = frame.getSymbol(static_cast<int32_t>(i));
        types.push_back(s.getType());
        names.push_back(s.getName());
    }
    return types;
}

}  // namespace

type_t type_t::makeProcess(frame_t frame, const position_t& position) {
    std::vector<std::string> names;
    type_t t = makeRecord(symbolTypes(frame, names), names, position);
    // The record node is relabelled rather than rebuilt, so process and instance types keep one
    // labelled child per frame symbol, in frame order.
    t.node()->kind = PROCESS;
    return t;
}

type_t type_t::makeInstance(frame_t frame, const position_t& position) {
    type_t t = makeProcess(frame, position);
    t.node()->kind = INSTANCE;
    return t;
}

type_t type_t::makeProcessSet(const position_t& position) const {
    // The child list is copied, so the set shares its child types with this node; no expression is
    // carried over.
    type_t t(PROCESSSET, position, size());
    t.node()->children = node()->children;
    return t;
}

type_t type_t::makeTypeDef(const std::string& name, type_t type, const position_t& position) {
    type_t t = makeLabel(std::move(type), name, position);
    // A typedef is a label node with its kind changed, so its name is the label of child 0. Unlike
    // a label, it is not transparent to is or strip.
    t.node()->kind = TYPEDEF;
    return t;
}

type_t type_t::makeLabel(type_t type, const std::string& name, const position_t& position) {
    type_t t(LABEL, position, 1);
    t.node()->children[0] = {name, std::move(type)};
    return t;
}

type_t type_t::makePrefix(int32_t kind, const position_t& position) const {
    type_t t(kind, position, 1);
    t.node()->children[0].type = *this;
    return t;
}

type_t type_t::copyNode() const {
    // Only this node is new; children and expression stay shared until the caller replaces them.
    type_t t(node()->kind, node()->position, size());
    t.node()->children = node()->children;
    t.node()->expression = node()->expression;
    return t;
}

type_t type_t::substitute(symbol_t s, expression_t e) const {
    if (rec() == nullptr) return *this;
    type_t t = copyNode();
    for (type_data::child_t& c : t.node()->children) c.type = c.type.substitute(s, e);
    if (!t.node()->expression.empty()) {
        t.node()->expression = t.node()->expression.substitute(s, e);
    }
    return t;
}

type_t type_t::rename(const std::string& from, const std::string& to) const {
    if (rec() == nullptr) return *this;
    type_t t = copyNode();
    for (type_data::child_t& c : t.node()->children) c.type = c.type.rename(from, to);
    // Only LABEL nodes are renamed; record field labels, function parameter names and typedef
    // names stay as they are.
    if (t.node()->kind == LABEL && t.node()->children[0].label == from) {
        t.node()->children[0].label = to;
    }
    return t;
}

}  // namespace KESTO
