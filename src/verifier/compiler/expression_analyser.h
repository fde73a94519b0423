// ExpressionAnalyser: the compiler's static analysis of model expressions
// over the declaration layout (symbol.h), owned by one Compiler.
//
// Ranges: the interval of 32-bit values a type admits, a declaration holds
// or an expression can take. Bound arithmetic wraps at 32 bits as the
// machine does; the rules for bitwise operators and shifts approximate.
// Where no interval can be given, UndefinedRangeException (its message
// starts with the failing operation's name). The bounds of a range type
// are evaluated with the compiler in the scope of the declaration that has
// the type, so that a local's range may name its template's parameters
// wherever the local is read. An identifier without a layout node (an
// edge's selection) is bounded by its declared type.
//
// Cells: the objects (placements) an lvalue may designate for every value
// its indices can take, the cells an expression may read, and the cells it
// writes on every evaluation. Kinds without a rule are a Bug.
//
// Identifiers resolve from the analyser's scope, which follows the
// compiler's (Compiler::setScope). Nothing is cached and nothing is caught:
// every call recomputes from the trees and the layout.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>

#include "base/object.h"
#include "modellang/expression.h"
#include "modellang/range.h"

class Compiler;
class Symbol;

class UndefinedRangeException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// An object of the layout: its node and the VariableTable index of its first
// cell; it occupies node->size cells from there.
struct Placement {
    Symbol* node;
    int32_t first;

    bool operator<(const Placement& other) const {
        if (node != other.node) return std::less<Symbol*>()(node, other.node);
        return first < other.first;
    }
};

using PlacementSet = std::set<Placement>;
using CellSet = std::set<int32_t>;

// Every cell of every placement.
void expandCells(const PlacementSet& placements, CellSet& out);

class ExpressionAnalyser : public base::Object {
public:
    explicit ExpressionAnalyser(Compiler* compiler) : compiler(compiler) {}

    void setScope(Symbol* node) { scope = node; }
    Symbol* getScope() const { return scope; }

    // The values a declaration of the type may hold.
    KESTO::range_t getRange(const KESTO::type_t& type);
    // The values the declaration the lvalue designates admits.
    KESTO::range_t getDeclaredRange(const KESTO::expression_t& e);
    // The values the expression can evaluate to.
    KESTO::range_t getRange(const KESTO::expression_t& e);
    // The values of left op right, op a binary operator or comparison kind.
    KESTO::range_t rangeOfBinary(const KESTO::expression_t& left, int32_t op,
                                 const KESTO::expression_t& right);
    // The layout node the expression designates; null when none.
    Symbol* resolveSymbol(const KESTO::expression_t& e);

    // Adds the objects e can designate; a value that is no lvalue adds none.
    void collectPossibleIndex(const KESTO::expression_t& e, PlacementSet& out);
    // The one object e designates; none when it designates none or several.
    std::optional<Placement> uniqueCell(const KESTO::expression_t& e);
    // Adds the cells evaluating e may read; an lvalue's own cells are left
    // to the enclosing expression, arguments of calls and quantifier bodies
    // are not looked into.
    void collectPossibleReads(const KESTO::expression_t& e, CellSet& out);
    // Adds the cells every evaluation of e writes.
    void collectCertainWrites(const KESTO::expression_t& e, CellSet& out);

private:
    // getRange of the type, its bounds evaluated with names resolved from
    // `where` (null: the compiler's current scope).
    KESTO::range_t rangeOfType(const KESTO::type_t& type, Symbol* where);
    // The range a node's declaration admits, evaluated in its own scope.
    KESTO::range_t rangeOfDeclaration(Symbol* node);
    KESTO::range_t rangeOfConstants(const KESTO::expression_t& e);
    void collectIdentifier(const KESTO::expression_t& e, PlacementSet& out);
    void collectElements(const KESTO::expression_t& e, PlacementSet& out);
    void collectField(const KESTO::expression_t& e, PlacementSet& out);
    // cells(e): every cell of every object e may designate.
    void addCells(const KESTO::expression_t& e, CellSet& out);
    void addUniqueCells(const KESTO::expression_t& target, CellSet& out);

    Symbol* scope = nullptr;
    Compiler* const compiler;
};
