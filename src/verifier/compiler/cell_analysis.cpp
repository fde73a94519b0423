// ExpressionAnalyser: the objects an expression designates and the cells it
// reads and writes.
#include <algorithm>
#include <iterator>

#include <boost/format.hpp>

#include "verifier/compiler/expression_analyser.h"
#include "verifier/compiler/symbol.h"
#include "verifier/model/exceptions.h"

using namespace KESTO;

namespace {

// The error for an expression kind the analysis does not handle. Callers throw it.
Bug unsupported(int32_t kind) {
    return Bug(boost::format("Expression not supported (%1%)") % kind);
}

// Thrown when a reference symbol that is not a parameter is reached while collecting placements.
Bug unboundReference() {
    return Bug(boost::format("Not Implemented: %1%") % "collectPossibleIndex");
}

// Kinds that designate no object.
bool isValueKind(int32_t kind) {
    // These kinds give a value rather than an object, so collectPossibleIndex adds nothing for
    // them instead of throwing.
    return isBinaryArithmetic(kind) || kind == RATE || isComparison(kind) || kind == NOT ||
           isQuantifier(kind) || (kind >= EF && kind <= LEADSTO) || kind == CONSTANT ||
           kind == POSTINCREMENT || kind == POSTDECREMENT || kind == UNARY_MINUS || kind == LIST ||
           kind == SYNC || kind == DEADLOCK || kind == FUNCALL;
}

}  // namespace

// A placement covers node->size consecutive cells from its first cell. For example, first 10 with
// size 3 adds cells 10, 11 and 12.
void expandCells(const PlacementSet& placements, CellSet& out) {
    for (const Placement& placement : placements) {
        for (uint32_t k = 0; k < placement.node->size; ++k) {
            out.insert(static_cast<int32_t>(static_cast<uint32_t>(placement.first) + k));
        }
    }
}

// Collects every (symbol, first cell) pair the expression may designate. An assignment or a
// pre-increment designates its left operand, a comma its right operand, and an inline if either
// branch.
void ExpressionAnalyser::collectPossibleIndex(const expression_t& e, PlacementSet& out) {
    const int32_t kind = e.getKind();
    if (isAssignment(kind) || kind == PREINCREMENT || kind == PREDECREMENT) {
        collectPossibleIndex(e[0], out);
        return;
    }
    switch (kind) {
        case IDENTIFIER:
            collectIdentifier(e, out);
            return;
        case ARRAY:
            collectElements(e, out);
            return;
        case DOT:
            collectField(e, out);
            return;
        case COMMA:
            collectPossibleIndex(e[1], out);
            return;
        case INLINEIF: {
            PlacementSet whenTrue;
            PlacementSet whenFalse;
            // Either branch may be chosen, so the result is the union of both.
            collectPossibleIndex(e[1], whenTrue);
            collectPossibleIndex(e[2], whenFalse);
            out.insert(whenTrue.begin(), whenTrue.end());
            out.insert(whenFalse.begin(), whenFalse.end());
            return;
        }
        default:
            if (!isValueKind(kind)) throw unsupported(kind);
    }
}

void ExpressionAnalyser::collectIdentifier(const expression_t& e, PlacementSet& out) {
    // A name outside the analyser's scope (a local of a function body)
    // designates nothing the analysis can place.
    Symbol* node = scope ? scope->find(e.getSymbol()) : nullptr;
    if (!node) return;
    // A plain symbol designates its own cells, starting at its absolute offset.
    if (!node->reference) {
        out.insert({node, node->getAbsoluteOffset()});
    } else if (node->parameter) {
        // A reference parameter designates whatever its bound value expression designates.
        collectPossibleIndex(node->value, out);
    } else {
        throw unboundReference();
    }
}

void ExpressionAnalyser::collectElements(const expression_t& e, PlacementSet& out) {
    const range_t index = getRange(e[1]);
    PlacementSet arrays;
    collectPossibleIndex(e[0], arrays);
    for (const Placement& array : arrays) {
        const Symbol* node = array.node;
        const Symbol* element = node->firstChild.get();
        // An array node with no element child adds nothing.
        if (!element) continue;
        // Every index the range allows is clipped to the array's bounds. For example, bounds
        // [0,4], index range [2,9], element size 2 and array first 100 give elements 2 to 4, at
        // cells 104, 106 and 108.
        const int64_t lo = std::max(node->lower, index.lower);
        const int64_t hi = std::min(node->upper, index.upper);
        for (int64_t i = lo; i <= hi; ++i) {
            const int64_t first = array.first + (i - node->lower) * int64_t(element->size);
            out.insert({node->firstChild.get(), static_cast<int32_t>(first)});
        }
    }
}

void ExpressionAnalyser::collectField(const expression_t& e, PlacementSet& out) {
    PlacementSet records;
    collectPossibleIndex(e[0], records);
    for (const Placement& record : records) {
        // The field's cells start at the record's first cell plus the field offset. For example, a
        // record at 20 and an offset of 3 give 23.
        Symbol* field = record.node->findByIndex(e.getIndex());
        if (!field) continue;
        if (!field->reference) {
            out.insert(
                {field, static_cast<int32_t>(static_cast<uint32_t>(record.first) + field->offset)});
        } else if (field->parameter) {
            collectPossibleIndex(field->value, out);
        } else {
            throw unboundReference();
        }
    }
}

std::optional<Placement> ExpressionAnalyser::uniqueCell(const expression_t& e) {
    PlacementSet placements;
    collectPossibleIndex(e, placements);
    // Several candidate placements, or none, give no unique cell.
    if (placements.size() != 1) return std::nullopt;
    return *placements.begin();
}

void ExpressionAnalyser::addCells(const expression_t& e, CellSet& out) {
    PlacementSet placements;
    collectPossibleIndex(e, placements);
    expandCells(placements, out);
}

// Collects the cells an expression may read. An operand used as a value adds every cell it may
// designate, while a bare identifier adds nothing alone; its enclosing operator adds its cells.
void ExpressionAnalyser::collectPossibleReads(const expression_t& e, CellSet& out) {
    if (e.empty()) return;
    const int32_t kind = e.getKind();
    if (isBinaryArithmetic(kind) || isComparison(kind)) {
        collectPossibleReads(e[0], out);
        collectPossibleReads(e[1], out);
        addCells(e[0], out);
        addCells(e[1], out);
        return;
    }
    if (isAssignment(kind)) {
        collectPossibleReads(e[0], out);
        collectPossibleReads(e[1], out);
        // Only the right side's cells count as read. The left side is searched only for reads
        // nested inside it, such as indices.
        addCells(e[1], out);
        return;
    }
    if (isIncrementOrDecrement(kind)) {
        collectPossibleReads(e[0], out);
        addCells(e[0], out);
        return;
    }
    switch (kind) {
        case RATE:
        case NOT:
        case UNARY_MINUS:
            collectPossibleReads(e[0], out);
            addCells(e[0], out);
            return;
        case FORALL:
        case EXISTS:
        case DOT:
        case SYNC:
            collectPossibleReads(e[0], out);
            return;
        case ARRAY:
            collectPossibleReads(e[0], out);
            collectPossibleReads(e[1], out);
            // The index's cells are read. The array operand is only searched for nested reads.
            addCells(e[1], out);
            return;
        case INLINEIF:
            collectPossibleReads(e[0], out);
            collectPossibleReads(e[1], out);
            collectPossibleReads(e[2], out);
            // Only the condition's cells are added here; the branches contribute only their nested
            // reads.
            addCells(e[0], out);
            return;
        case COMMA:
            collectPossibleReads(e[0], out);
            collectPossibleReads(e[1], out);
            return;
        case IDENTIFIER:
        case CONSTANT:
        case FUNCALL:
            // These kinds add nothing. The arguments of a call are not examined.
            return;
        default:
            throw unsupported(kind);
    }
}

// A write is certain only when its target has exactly one placement. A target with several
// possible placements, such as an element whose index can vary, adds nothing.
void ExpressionAnalyser::addUniqueCells(const expression_t& target, CellSet& out) {
    if (std::optional<Placement> placement = uniqueCell(target)) {
        expandCells(PlacementSet{*placement}, out);
    }
}

void ExpressionAnalyser::collectCertainWrites(const expression_t& e, CellSet& out) {
    if (e.empty()) return;
    const int32_t kind = e.getKind();
    if (kind == AND || kind == OR) {
        // The right operand does not always run.
        collectCertainWrites(e[0], out);
        return;
    }
    if (isBinaryArithmetic(kind) || isComparison(kind)) {
        collectCertainWrites(e[0], out);
        collectCertainWrites(e[1], out);
        return;
    }
    if (isAssignment(kind)) {
        collectCertainWrites(e[0], out);
        collectCertainWrites(e[1], out);
        // The target's cells count as certainly written only when the target is unique.
        addUniqueCells(e[0], out);
        return;
    }
    if (isIncrementOrDecrement(kind)) {
        collectCertainWrites(e[0], out);
        addUniqueCells(e[0], out);
        return;
    }
    switch (kind) {
        case ARRAY:
        case COMMA:
            collectCertainWrites(e[0], out);
            collectCertainWrites(e[1], out);
            return;
        case RATE:
        case NOT:
        case UNARY_MINUS:
        case DOT:
        case SYNC:
            collectCertainWrites(e[0], out);
            return;
        case FORALL:
        case EXISTS:
            // Only the quantifier's second operand is searched.
            collectCertainWrites(e[1], out);
            return;
        case INLINEIF: {
            collectCertainWrites(e[0], out);
            CellSet whenTrue;
            CellSet whenFalse;
            collectCertainWrites(e[1], whenTrue);
            collectCertainWrites(e[2], whenFalse);
            // Only cells written in both branches are certain. For example, {1,2} and {2,3} give
            // {2}.
            std::set_intersection(whenTrue.begin(), whenTrue.end(), whenFalse.begin(),
                                  whenFalse.end(), std::inserter(out, out.end()));
            return;
        }
        case IDENTIFIER:
        case CONSTANT:
        case FUNCALL:
            return;
        default:
            throw unsupported(kind);
    }
}
