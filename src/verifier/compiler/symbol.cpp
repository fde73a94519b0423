/*
 * Builds the compiler's tree of declarations from a model. add picks what to do from a
 * declaration's type, makes one node for it, and recurses into the parts that take cells: a
 * reference's target, an array's element, record fields, process members, and a function's result
 * and body. Each node links its children as a first-child/next-sibling chain. It also indexes them
 * by declaring symbol and by index, so find searches outward through parents while findByIndex
 * looks in one node only. Function bodies are walked by the function's own node as a statement
 * visitor, so nested block locals and loop variables end up flat under it. Offsets are kept
 * relative to the parent and made absolute by summing up the parent chain.
 */
#include "verifier/compiler/symbol.h"

#include <ostream>
#include <utility>

#include "modellang/declarations.h"
#include "modellang/instance.h"
#include "modellang/statement.h"
#include "modellang/template.h"

using namespace KESTO;

// Moving nextSibling out first keeps the release of this node's sibling from recursing through the
// chain.
Symbol::~Symbol() {
    // Siblings are released one after the other, not by nested destructors,
    // so that a long frame cannot exhaust the machine stack.
    base::Ref<Symbol> next = std::move(nextSibling);
    // A sibling still referenced elsewhere is not taken apart: dropping next then only lowers its
    // count, and the rest of its chain stays with that other owner.
    while (next && next->referenceCount() == 1) {
        // Detaching the following sibling before next is overwritten leaves the released node with
        // a null nextSibling, so its own destructor loop has nothing to do.
        base::Ref<Symbol> after = std::move(next->nextSibling);
        next = std::move(after);
    }
}

// The new node is owned by the previous last child's nextSibling, or by firstChild when there are
// no children; lastChild is a plain pointer that lets appends take constant time.
Symbol* Symbol::addChild(const std::string& childName, type_t childType, int32_t childIndex) {
    base::Ref<Symbol> child(new Symbol);
    child->name = childName;
    child->type = std::move(childType);
    child->index = childIndex;
    child->parent = this;
    Symbol* added = child.get();
    // emplace keeps an existing entry, so with duplicate indices findByIndex answers the first
    // child added; nodes added without an index all share 0.
    indexedChildren.emplace(childIndex, added);
    if (lastChild) {
        lastChild->nextSibling = std::move(child);
    } else {
        firstChild = std::move(child);
    }
    lastChild = added;
    return added;
}

Symbol* Symbol::add(const std::string& childName, type_t childType, void* record,
                    int32_t childIndex) {
    Symbol* node;
    // A reference gets a node flagged reference with one child of the same name, index 0 and no
    // record, describing the target type with every reference stripped.
    if (childType.is(REF)) {
        node = addChild(childName, childType, childIndex);
        node->reference = true;
        node->add(childName, stripReference(childType), nullptr);
    } else if (childType.isIntegral() || childType.is(CLOCK) || childType.is(CHANNEL) ||
               childType.is(LOCATION) || childType.is(SCALAR) || childType.is(COST)) {
        node = addChild(childName, childType, childIndex);
    } else if (childType.is(ARRAY)) {
        node = addChild(childName, childType, childIndex);
        // The array's single element node is named "" and is given the array's record.
        node->add("", childType.child(), record);
    } else if (childType.is(RECORD)) {
        node = addChild(childName, childType, childIndex);
        // Fields are indexed by their position in the record, which findByIndex resolves; they get
        // no record.
        for (uint32_t i = 0; i < childType.fieldCount(); ++i) {
            node->add(childType.fieldName(i), childType.child(i), nullptr, static_cast<int32_t>(i));
        }
    } else if (childType.is(PROCESS) || childType.is(PROCESSSET)) {
        node = addChild(childName, childType, childIndex);
        node->data = record;
        // The record of a process or process set is read as an instance_t here.
        node->addProcessMembers(static_cast<instance_t*>(record));
    } else if (childType.is(FUNCTION)) {
        node = addChild(childName, childType, childIndex);
        node->data = record;
        // The result node is the function node's first child, with index 0, before any local the
        // body adds.
        node->add("return value", childType[0], nullptr);
        auto* function = static_cast<function_t*>(record);
        // The function node visits its own body, so the visit methods below add its locals and
        // loop variables as its direct children; a null function or body adds none.
        if (function && function->body) function->body->accept(node);
    } else {
        // A void declaration gets a node of index 0, whatever index was passed, but the caller
        // sees null, so it neither declares nor initialises that node.
        if (childType.is(VOID_TYPE)) addChild(childName, childType);
        return nullptr;
    }
    node->data = record;
    // Only types with integer or bool cells read the record as a variable_t; process and function
    // types make containsIntegers false, so their records are never cast this way.
    if (record && containsIntegers(childType)) {
        node->initialise = true;
        node->value = static_cast<variable_t*>(record)->expr;
    }
    return node;
}

void Symbol::addProcessMembers(instance_t* instance) {
    Symbol* members = this;
    // A process set gets one extra level per unbound parameter, each named and typed like this
    // node and pointing at the instance. Members go under the deepest level; with no unbound
    // parameters they go directly under this node.
    for (int32_t i = 0; i < instance->unbound; ++i) {
        Symbol* level = members->addChild(name, type);
        level->data = instance;
        members = level;
    }
    // Template parameters keep their position in the template's frame, the
    // index a member access carries; the instance's own parameters precede
    // them with negative indices.
    const template_t* templ = instance->templ;
    const int32_t templateParameters = static_cast<int32_t>(templ->parameters.getSize());
    const int32_t parameters = static_cast<int32_t>(instance->parameters.getSize());
    for (int32_t i = 0; i < parameters; ++i) {
        symbol_t s = instance->parameters.getSymbol(i);
        // Example: with 2 template parameters and 3 instance parameters, positions 0, 1 and 2 get
        // indices -1, 0 and 1, so the last parameters line up with the template frame positions.
        Symbol* node = members->add(s.getName(), s.getType(), s.getData(),
                                    i - (parameters - templateParameters));
        // Parameters without cells, for which add returned null, are neither declared nor
        // initialised.
        if (!node) continue;
        members->declare(node, s);
        node->parameter = true;
        node->initialise = true;
        // The parameter's initial value is what instance->mapping holds for its symbol.
        node->value = instance->mapping[s];
    }
    const frame_t& frame = templ->frame;
    // Template locals follow its parameters in the frame, so the loop skips the first
    // templateParameters entries and keeps frame positions as indices.
    for (int32_t i = templateParameters; i < static_cast<int32_t>(frame.getSize()); ++i) {
        symbol_t s = frame.getSymbol(i);
        Symbol* node = members->add(s.getName(), s.getType(), s.getData(), i);
        if (!node) continue;
        members->declare(node, s);
        node->parameter = false;
    }
}

void Symbol::addFrame(const frame_t& frame) {
    for (uint32_t i = 0; i < frame.getSize(); ++i) {
        symbol_t s = frame.getSymbol(static_cast<int32_t>(i));
        Symbol* node = add(s.getName(), s.getType(), s.getData(), static_cast<int32_t>(i));
        if (node) declare(node, s);
    }
}

// emplace keeps the first node for a symbol, so declaring the same symbol twice in one scope
// leaves find answering the first node.
void Symbol::declare(Symbol* child, const symbol_t& declared) {
    child->symbol = declared;
    declaredChildren.emplace(declared, child);
}

// The nearest scope that holds the symbol wins, so inner declarations shadow outer ones.
Symbol* Symbol::find(const symbol_t& declared) {
    // Nodes without a symbol of their own (fields, elements, levels of a
    // process set, results) are never found by name.
    if (declared == symbol_t()) return nullptr;
    for (Symbol* scope = this; scope; scope = scope->parent) {
        auto it = scope->declaredChildren.find(declared);
        if (it != scope->declaredChildren.end()) return it->second;
    }
    return nullptr;
}

Symbol* Symbol::findByIndex(int32_t i) {
    auto it = indexedChildren.find(i);
    return it == indexedChildren.end() ? nullptr : it->second;
}

// Example: offset 3 under a parent whose absolute offset is 10 gives 13.
int32_t Symbol::getAbsoluteOffset() const {
    uint32_t absolute = offset;
    if (parent) absolute += static_cast<uint32_t>(parent->getAbsoluteOffset());
    return static_cast<int32_t>(absolute);
}

// This is the inverse of getAbsoluteOffset: absolute 13 under a parent at 10 stores 3.
void Symbol::setAbsoluteOffset(int32_t absolute) {
    offset = static_cast<uint32_t>(absolute);
    if (parent) offset -= static_cast<uint32_t>(parent->getAbsoluteOffset());
}

void Symbol::print(std::ostream& out, const std::string& indent) const {
    out << indent << "name: '" << name << "', array: " << lower << " to " << upper
        << ", size: " << size << ", offset: " << offset << ", ref: " << (reference ? 1 : 0)
        << ", type: " << type.toString() << std::endl;
    for (const Symbol* child = firstChild.get(); child; child = child->nextSibling.get()) {
        child->print(out, indent + "    ");
    }
}

// Block scopes are flattened: their frame entries become children of this node, indexed by frame
// position, before the base visitor walks the nested statements.
int32_t Symbol::visitBlockStatement(BlockStatement* stat) {
    addFrame(stat->scope);
    return AbstractStatementVisitor::visitBlockStatement(stat);
}

int32_t Symbol::visitIterationStatement(IterationStatement* stat) {
    // Loop variables have no record, so they get no initialiser, and they take index 0.
    Symbol* node = add(stat->symbol.getName(), stat->symbol.getType(), nullptr);
    if (node) declare(node, stat->symbol);
    return AbstractStatementVisitor::visitIterationStatement(stat);
}

// References are dropped at any depth, and each prefix is rebuilt around the stripped inner type,
// losing its position; a prefix over a reference to int becomes that prefix over int.
type_t stripReference(const type_t& type) {
    if (type.getKind() == REF) return stripReference(type[0]);
    if (type.isPrefix()) {
        return stripReference(type[0]).makePrefix(type.getKind(), position_t());
    }
    return type;
}

bool containsIntegers(const type_t& type) {
    switch (type.getKind()) {
        case INT:
        case BOOL:
            return true;
        // A record has integer cells if any of its fields does.
        case RECORD:
            for (uint32_t i = 0; i < type.size(); ++i) {
                if (containsIntegers(type[i])) return true;
            }
            return false;
        case PROCESS:
        case PROCESSSET:
        case INSTANCE:
        case FUNCTION:
            return false;
        default:
            // Other kinds judge by their first child if they have one; childless kinds such as
            // clocks answer false.
            return type.size() > 0 && containsIntegers(type[0]);
    }
}
