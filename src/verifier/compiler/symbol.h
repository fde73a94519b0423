// Symbol: the compiler's tree of a model's declarations and their memory
// layout.
//
// The tree mirrors the scopes of the checked document: globals under the
// root; processes with their parameters and locals (a process set with one
// extra level per free parameter); functions with their result node
// ("return value"), parameters, locals and loop variables, flat; records with
// their fields; arrays with one element node (named ""); references with one
// node describing the target. Each node records the run of consecutive
// VariableTable cells its declaration occupies: `offset` relative to its
// parent, `size` in cells. The compiler's declaration passes fill offsets
// and sizes; code generation resolves identifiers with find and record
// fields with findByIndex. A node indexes its children by the symbol that
// declared them and by their index, so that either lookup costs a
// logarithmic step per scope however many names a scope holds (a template
// has a child per location).
//
// A node owns its first child and its next sibling; releasing the root
// releases the tree. Parameters of a process are indexed by their position
// in the template's frame (the index a member access names); free and
// inherited parameters of an instance get the negative indices before it.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>

#include "base/object.h"
#include "base/ref.h"
#include "modellang/expression.h"
#include "modellang/statement_visitor.h"

namespace KESTO {
struct instance_t;
}

class Symbol : public base::Object, public KESTO::AbstractStatementVisitor {
public:
    Symbol() = default;
    ~Symbol() override;
    Symbol(const Symbol&) = delete;
    Symbol& operator=(const Symbol&) = delete;

    // Appends a node with the name, type and index as the last child.
    Symbol* addChild(const std::string& childName, KESTO::type_t childType, int32_t childIndex = 0);
    // The node (with its subtree) of one declaration with its document record
    // (variable, function, instance or location record, or null) and its index;
    // null for declarations without cells (type definitions, templates, void;
    // a void one still gets a node, of index 0).
    Symbol* add(const std::string& childName, KESTO::type_t childType, void* record,
                int32_t childIndex = 0);
    // add for every symbol of the frame, indexed by frame position.
    void addFrame(const KESTO::frame_t& frame);
    // The first child of this node, then of each ancestor, declared by the
    // symbol; null when none is.
    Symbol* find(const KESTO::symbol_t& declared);
    // The first child (of this node only) with the index, or null.
    Symbol* findByIndex(int32_t i);
    int32_t getAbsoluteOffset() const;
    void setAbsoluteOffset(int32_t absolute);
    // One line per node, children indented by four more blanks.
    void print(std::ostream& out, const std::string& indent) const;

    int32_t visitBlockStatement(KESTO::BlockStatement* stat) override;
    int32_t visitIterationStatement(KESTO::IterationStatement* stat) override;

    std::string name;
    KESTO::type_t type;
    KESTO::expression_t value;
    bool initialise = false;
    bool parameter = false;
    bool reference = false;
    int32_t lower = 0;
    int32_t upper = 0;
    int32_t frameStart = 0;
    uint32_t size = 0;
    uint32_t offset = 0;
    void* data = nullptr;
    base::Ref<Symbol> firstChild;
    base::Ref<Symbol> nextSibling;
    Symbol* parent = nullptr;

    // The symbol that declared this node, or the empty one.
    const KESTO::symbol_t& getSymbol() const { return symbol; }
    // Fixed when the node is added: a record field's position, a frame
    // position, 0 for nodes without one.
    int32_t getIndex() const { return index; }

private:
    void addProcessMembers(KESTO::instance_t* instance);
    // Records that the child (of this node) was declared by the symbol.
    void declare(Symbol* child, const KESTO::symbol_t& declared);

    int32_t index = 0;
    KESTO::symbol_t symbol;
    Symbol* lastChild = nullptr;
    // The first child with each index, and the first declared by each symbol.
    std::map<int32_t, Symbol*> indexedChildren;
    std::map<KESTO::symbol_t, Symbol*> declaredChildren;
};

// The type with every reference removed, prefixes kept.
KESTO::type_t stripReference(const KESTO::type_t& type);
// Whether a value of the type has integer or bool cells, judged on each
// node's own kind: arrays, ranges, prefixes and references of integers do,
// clocks, channels, processes and functions do not.
bool containsIntegers(const KESTO::type_t& type);
