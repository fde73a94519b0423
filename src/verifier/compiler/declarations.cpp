// Compiler: declarations into the variable table, the information tables
// and the static frames of functions.
#include <climits>
#include <cstdio>

#include "modellang/statement.h"
#include "verifier/compiler/compiler.h"
#include "verifier/model/channel_table.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/variable_info.h"

using namespace KESTO;

namespace {

// Generated constants and code with no source expression carry this default position.
const position_t noPosition;

// Element names are cut to 254 characters.
std::string elementName(const std::string& array, int32_t index) {
    char buffer[255];
    // For example, array "a" with index -2 gives "a[-2]".
    std::snprintf(buffer, sizeof buffer, "%s[%d]", array.c_str(), index);
    return buffer;
}

CompileError errorAt(const type_t& type, const char* message) {
    position_t position = type.getPosition();
    return CompileError(message, static_cast<int32_t>(position.start),
                        static_cast<int32_t>(position.end));
}

}  // namespace

expression_t Compiler::makeDefaultValue(Symbol* node) {
    const type_t& type = node->type;
    if ((type.is(INT) || type.is(SCALAR)) && type.is(RANGE)) {
        auto [lower, upper] = evaluateRange(type);
        // A bounded integer defaults to 0 if its range holds 0, otherwise to its lower bound: 3..7
        // gives 3 and -2..5 gives 0.
        return expression_t::makeConstant(lower <= 0 && 0 <= upper ? 0 : lower, noPosition);
    }
    if (type.is(RECORD) || type.is(ARRAY)) {
        std::vector<expression_t> elements;
        if (type.is(RECORD)) {
            for (Symbol* field = node->firstChild.get(); field; field = field->nextSibling.get()) {
                elements.push_back(makeDefaultValue(field));
            }
        } else if (node->lower <= node->upper) {
            expression_t element = makeDefaultValue(node->firstChild.get());
            // Every element is a copy of one default, so bounds 1..4 give a list of four equal
            // entries; an empty range gives an empty list.
            elements.assign(static_cast<size_t>(int64_t(node->upper) - node->lower + 1), element);
        }
        return expression_t::makeNary(LIST, elements, noPosition, type_t());
    }
    // Every other type, such as unbounded ints, bools and clocks, defaults to 0.
    return expression_t::makeConstant(0, noPosition);
}

void Compiler::prepareInitialValues(Symbol* node) {
    // initialValues and nextInitial are shared state that nextInitialValue consumes in order
    // during declareVariable of the same node. This must therefore run right before declaring that
    // node.
    initialValues.clear();
    nextInitial = 0;
    expression_t value = node->value.empty() ? makeDefaultValue(node) : node->value;
    // For a reference, the value may designate an object; if so, initialValues holds that object's
    // cells.
    const bool designates = evaluateCells(value, initialValues, node->reference);
    if (node->reference && !designates) {
        // A reference to a value: it refers to constant cells of its own.
        const auto first = static_cast<int32_t>(variables->size());
        // The values become new constant cells at the end of the table, and the list shrinks to
        // the index of the first. Values [7, 8] at table size 10 give cells 10 and 11 and the list
        // [10].
        for (int32_t cell : initialValues) variables->addConstantVariable(cell);
        initialValues.assign(1, first);
    }
}

void Compiler::declareVariable(const std::string& prefix, Symbol* node) {
    const std::string name = prefix + node->name;
    const type_t& type = node->type;
    // Offsets are absolute table indices. The node's size is set at the end as the number of cells
    // added in the meantime.
    node->setAbsoluteOffset(static_cast<int32_t>(variables->size()));
    if (node->reference) {
        // A reference is a single constant cell holding the next prepared value.
        variables->addConstantVariable(nextInitialValue());
    } else if (type.is(CLOCK)) {
        const int32_t clock = addClock(name);
        variables->addClockVariable(clock);
        scalarsets.addClock(clock);
        // Clocks and channels still consume one prepared value each, so the later cells of a
        // record or array stay aligned with initialValues.
        nextInitialValue();
    } else if (type.is(CHANNEL)) {
        variables->addConstantVariable(addChannel(type.is(URGENT), type.is(BROADCAST), name,
                                                  document->getDefaultChannelPriority()));
        nextInitialValue();
    } else if (type.is(INT) || type.is(SCALAR) || type.is(BOOL)) {
        int32_t lower = INT_MIN;
        int32_t upper = INT_MAX;
        int32_t value = nextInitialValue();
        if (type.is(BOOL)) {
            lower = 0;
            upper = 1;
            // Any nonzero initial value of a bool is stored as 1.
            value = value != 0 ? 1 : 0;
        } else if (type.is(RANGE)) {
            std::tie(lower, upper) = evaluateRange(type);
            if (upper < lower) throw errorAt(type, "$Upper_bound_must_be_larger_than_lower_bound");
            // For example, a range 0..3 with initial value 5 fails here, at the type's position.
            if (value < lower || value > upper) throw errorAt(type, "$Initial_value_out_of_range");
        }
        // A constant's value sits in the table itself. Meta and regular scalars instead get a slot
        // in their information table, which holds name, bounds and initial value, and the table
        // cell refers to that slot.
        if (type.is(CONST)) {
            variables->addConstantVariable(value);
        } else if (type.is(META)) {
            const int32_t slot = metaInfoTable().add(name, lower, upper, value);
            variables->addMetaVariable(slot);
            scalarsets.addMetaVariable(type, slot);
        } else {
            const int32_t slot = integerInfoTable().add(name, lower, upper, value);
            variables->addRegularVariable(slot);
            scalarsets.addVariable(type, slot);
        }
    } else if (type.is(RECORD)) {
        for (Symbol* field = node->firstChild.get(); field; field = field->nextSibling.get()) {
            declareVariable(name + ".", field);
        }
    } else if (type.is(ARRAY)) {
        // Each element is declared with its index pushed, so scalarsets sees the index path
        // through nested arrays. Push and pop must stay balanced.
        scalarsets.beginIndex(type.arrayLength());
        // A 64-bit counter keeps the loop from overflowing when upper is INT_MAX.
        for (int64_t i = node->lower; i <= node->upper; ++i) {
            scalarsets.pushIndexValue(static_cast<int32_t>(i));
            declareVariable(elementName(name, static_cast<int32_t>(i)), node->firstChild.get());
            scalarsets.popIndexValue();
        }
        scalarsets.endIndex();
    } else if (type.is(LOCATION)) {
        compileLocation(node);
    } else if (type.is(FUNCTION)) {
        declareFunction(node);
    }
    // The size counts every cell added while declaring, including cells added by nested
    // declarations.
    node->size = variables->size() - static_cast<uint32_t>(node->getAbsoluteOffset());
}

void Compiler::declareStatic(const std::string& prefix, Symbol* node) {
    const std::string name = prefix + node->name;
    const type_t& type = node->type;
    node->setAbsoluteOffset(static_cast<int32_t>(variables->size()));
    if (node->reference) {
        // A static reference is one cell ranging over 0..INT_MAX; its target is laid out but gets
        // no cells of its own.
        variables->addStaticVariable(name, 0, INT_MAX);
        computeLayout(node->firstChild.get());
    } else if (type.is(ARRAY)) {
        // Bounds are evaluated here because frame members reach the table only through
        // declareStatic, which does not call computeLayout on them.
        std::tie(node->lower, node->upper) = evaluateRange(type.arrayLength());
        for (int64_t i = node->lower; i <= node->upper; ++i) {
            declareStatic(elementName(name, static_cast<int32_t>(i)), node->firstChild.get());
        }
    } else if (type.is(RECORD)) {
        for (Symbol* field = node->firstChild.get(); field; field = field->nextSibling.get()) {
            declareStatic(name + ".", field);
        }
    } else if (type.is(INT) || type.is(SCALAR)) {
        int32_t lower = INT_MIN;
        int32_t upper = INT_MAX;
        if (type.is(RANGE)) {
            std::tie(lower, upper) = evaluateRange(type);
            if (upper < lower) throw errorAt(type, "$Upper_bound_must_be_larger_than_lower_bound");
        }
        variables->addStaticVariable(name, lower, upper);
    } else if (type.is(BOOL)) {
        variables->addStaticVariable(name, 0, 1);
    } else if (type.is(CLOCK)) {
        // Clocks and channels cannot live in a static frame; only a reference to them can.
        throw errorAt(type, "$Clock_type_not_allowed,_please_use_a_reference");
    } else if (type.is(CHANNEL)) {
        throw errorAt(type, "$Channel_type_not_allowed,_please_use_a_reference");
    } else {
        throw Bug("Cannot add variable");
    }
    node->size = variables->size() - static_cast<uint32_t>(node->getAbsoluteOffset());
}

void Compiler::declareFunction(Symbol* function) {
    // Call cycles are rejected before any code of the function is emitted.
    rejectCallCycles(function);
    // The cell just before the frame holds the program label where the function's code begins.
    variables->addConstantVariable(program->label());
    // frameStart is the "return" cell; parameters and locals follow it in declaration order.
    function->frameStart = static_cast<int32_t>(variables->size());
    variables->addStaticVariable("return", INT_MIN, INT_MAX);
    Symbol* result = function->firstChild.get();
    for (Symbol* node = result->nextSibling.get(); node; node = node->nextSibling.get()) {
        // The first child is the result and is skipped. Any node without data is marked as a
        // parameter.
        if (!node->data) node->parameter = true;
        declareStatic("", node);
    }
    Symbol* enclosing = scope;
    // scope is assigned directly rather than through setScope, so the analyser keeps its previous
    // scope while the body compiles; scope is restored afterwards.
    scope = function;
    if (auto* record = static_cast<function_t*>(function->data); record && record->body) {
        record->body->accept(this);
    }
    scope = enclosing;
    // A void function ends with Return. A function with a result gets code that fails at run time
    // if its body falls through.
    if (result->type.is(VOID_TYPE)) {
        emit(noPosition, Opcode::Return);
    } else {
        emitMissingReturn(function);
    }
}
