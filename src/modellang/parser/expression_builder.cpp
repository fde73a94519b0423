// Construction, reporting and the expression operations of ExpressionBuilder.
#include "modellang/parser/expression_builder.h"

#include <boost/format.hpp>
#include <stdexcept>

#include "modellang/system.h"
#include "modellang/type_exception.h"

namespace KESTO {

// The key is the boost::format string and the name only fills %1%, so a name containing % cannot
// change the format.
std::string formatMessage(const char* key, const std::string& name) {
    return (boost::format(key) % name).str();
}

void ExpressionBuilder::ExpressionStack::pop(size_t n) {
    // Checked before resizing because size() - n on size_t would wrap around for n > size().
    if (n > size()) throw std::logic_error("Expression stack underflow");
    resize(size() - n);
}

ExpressionBuilder::ExpressionBuilder(TimedAutomataSystem* system) : system(system) {
    // The bottom scope is the document's global frame, so names resolve against the globals until
    // a derived builder or a quantifier pushes a scope.
    frames.push_back(system->getGlobals().frame);
}

// The members go in reverse order: scopes, types, then expressions.
ExpressionBuilder::~ExpressionBuilder() = default;

expression_t ExpressionBuilder::makeConstant(int32_t value) const {
    return expression_t::makeConstant(value, position);
}

// Only the top frame is asked; its parents are reached because each pushed scope is made over the
// previous one, as quantifierBegin does with frame_t::makeFrame(frames.back()).
bool ExpressionBuilder::resolve(const std::string& name, symbol_t& out) const {
    return frames.back().resolve(name, out);
}

void ExpressionBuilder::pushFrame(frame_t frame) {
    frames.push_back(std::move(frame));
}

void ExpressionBuilder::popFrame() {
    frames.pop_back();
}

expression_t& ExpressionBuilder::topExpression() {
    if (exprStack.empty()) throw std::logic_error("Expression stack underflow");
    return exprStack.back();
}

expression_t ExpressionBuilder::popExpression() {
    // Copied before pop_back, because the reference returned by topExpression no longer refers to
    // the element once it has been removed.
    expression_t top = topExpression();
    exprStack.pop_back();
    return top;
}

std::vector<expression_t> ExpressionBuilder::popExpressions(size_t n) {
    if (n > exprStack.size()) throw std::logic_error("Expression stack underflow");
    // Keeps stack order, so for a stack [a, b, c, d] and n = 2 the result is {c, d}.
    std::vector<expression_t> top(exprStack.end() - static_cast<std::ptrdiff_t>(n),
                                  exprStack.end());
    exprStack.pop(n);
    return top;
}

void ExpressionBuilder::pushExpression(expression_t made) {
    for (uint32_t i = 0; !tooDeep.empty() && i < made.getSize(); ++i) {
        if (made[i] == tooDeep) {
            exprStack.push_back(tooDeep);
            return;
        }
    }
    if (made.getDepth() > MAX_EXPRESSION_DEPTH) {
        error("$Expression_is_too_deeply_nested");
        tooDeep = makeBool(false);
        made = tooDeep;
    }
    exprStack.push_back(made);
}

type_t ExpressionBuilder::popType() {
    if (typeStack.empty()) throw std::logic_error("Type stack underflow");
    type_t top = typeStack.back();
    typeStack.pop_back();
    return top;
}

void ExpressionBuilder::error(const std::string& message) {
    handleError(message);
}

void ExpressionBuilder::warning(const std::string& message) {
    handleWarning(message);
}

void ExpressionBuilder::addPosition(uint32_t position, uint32_t offset, uint32_t line,
                                    const std::string& path) {
    system->addPosition(position, offset, line, path);
}

// Errors land at the current range with the text passed unchanged; the printf-style overload is
// the only path that formats.
void ExpressionBuilder::handleError(const std::string& message) {
    system->addError(position.start, position.end, message);
}

void ExpressionBuilder::handleWarning(const std::string& message) {
    system->addWarning(position.start, position.end, message);
}

// An int constant of 1 or 0 whose type is then replaced by bool.
expression_t ExpressionBuilder::makeBool(bool value) const {
    expression_t e = makeConstant(value ? 1 : 0);
    e.setType(type_t::makePrimitive(BOOL));
    return e;
}

void ExpressionBuilder::exprFalse() {
    exprStack.push_back(makeBool(false));
}

void ExpressionBuilder::exprTrue() {
    exprStack.push_back(makeBool(true));
}

void ExpressionBuilder::exprNar(int32_t value) {
    exprStack.push_back(makeConstant(value));
}

void ExpressionBuilder::exprId(const char* name) {
    symbol_t symbol;
    if (resolve(name, symbol)) {
        exprStack.push_back(expression_t::makeIdentifier(symbol, position));
        return;
    }
    exprFalse();  // keeps the stack balanced for the parser's recovery
    // The name fills %1% of the message key as an argument, so it is never read as part of the
    // format.
    throw TypeException(boost::format("$Unknown_identifier: %1%") % name);
}

void ExpressionBuilder::exprDeadlock() {
    exprStack.push_back(expression_t::makeDeadlock(position));
}

namespace {

// The process or instance record an expression of process or process-set type
// designates, or null.
instance_t* instanceOf(const expression_t& e) {
    symbol_t symbol = e.getSymbol();
    // An expression naming no symbol compares equal to the default symbol_t; otherwise the
    // symbol's data is taken to be the instance record.
    if (symbol == symbol_t()) return nullptr;
    return static_cast<instance_t*>(symbol.getData());
}

// A member's type as the process sees it: a location reads as bool; otherwise
// the template's scalar-set labels become the process's own, and its arguments
// take the place of the template's parameters.
type_t processMember(const instance_t& process, const symbol_t& symbol, type_t member) {
    if (member.is(LOCATION)) return type_t::makePrimitive(BOOL);
    // typeScalar labels a template's scalar sets with the template name and "::", so for a process
    // P of template T the label "T::" becomes "P::", keeping each process's scalar sets apart.
    member = member.rename(process.templ->uid.getName() + "::", symbol.getName() + "::");
    for (const auto& [parameter, argument] : process.mapping) {
        member = member.substitute(parameter, argument);
    }
    return member;
}

}  // namespace

void ExpressionBuilder::exprCallEnd(int32_t count) {
    // A negative count breaks the calling protocol and is reported as an underflow, like a missing
    // operand.
    if (count < 0) throw std::logic_error("Expression stack underflow");
    const size_t n = static_cast<size_t>(count);
    // The callee lies under its count arguments, so count + 1 expressions are taken and parts[0]
    // is the callee.
    std::vector<expression_t> parts = popExpressions(n + 1);
    expression_t f = parts[0];
    type_t type = f.getType();
    instance_t* instance = type.getKind() == PROCESSSET ? instanceOf(f) : nullptr;

    if (type.getKind() == FUNCTION) {
        // A function type's first child is the return type, so f(a, b) needs a type of size 3; on
        // a mismatch the error is reported but the call is still built.
        if (n + 1 != type.size()) error("$Wrong_number_of_arguments");
        pushExpression(expression_t::makeNary(FUNCALL, parts, position, type[0]));
    } else if (instance != nullptr) {
        if (n != type.size()) error("$Wrong_number_of_arguments");
        // An array over each free parameter's values, the first outermost.
        type_t t = type_t::makeProcess(instance->templ->frame, position_t());
        // Wrapping from the last free parameter down puts parameter 0 outermost: with free
        // parameters of types A and B, the type becomes an array over A of arrays over B of the
        // process.
        for (int32_t i = instance->unbound - 1; i >= 0; --i) {
            t = type_t::makeArray(t, instance->parameters.getSymbol(i).getType(), position_t());
        }
        f.setType(t);
        expression_t e = f;
        // Each argument nests the chain one level deeper: it stops one level
        // past the limit, where pushExpression drops it.
        for (size_t i = 1; i < parts.size() && e.getDepth() <= MAX_EXPRESSION_DEPTH; ++i) {
            // Arguments beyond the set's levels select nothing further.
            t = t.getKind() == ARRAY ? t.child() : type_t();
            e = expression_t::makeBinary(ARRAY, e, parts[i], position, t);
        }
        pushExpression(e);
    } else {
        error("$Function_expected");
        // The callee and arguments were already removed, so the constant 0 keeps one operand on
        // the stack for the enclosing expression.
        exprStack.push_back(makeConstant(0));
    }
}

void ExpressionBuilder::exprArray() {
    expression_t index = popExpression();
    expression_t array = popExpression();
    type_t type = array.getType();
    // The element type is the array type's child; a non-array operand gives an empty type for the
    // type checker to deal with.
    type_t element = type.is(ARRAY) ? type.child() : type_t();
    pushExpression(expression_t::makeBinary(ARRAY, array, index, position, element));
}

void ExpressionBuilder::increment(kind_t kind, bool typed) {
    expression_t e = popExpression();
    // The operand is taken off the stack and the result replaces it, so the stack size is
    // unchanged.
    pushExpression(expression_t::makeUnary(kind, e, position, typed ? e.getType() : type_t()));
}

// Only the prefix forms take their operand's type.
void ExpressionBuilder::exprPostIncrement() {
    increment(POSTINCREMENT, false);
}

void ExpressionBuilder::exprPreIncrement() {
    increment(PREINCREMENT, true);
}

void ExpressionBuilder::exprPostDecrement() {
    increment(POSTDECREMENT, false);
}

void ExpressionBuilder::exprPreDecrement() {
    increment(PREDECREMENT, true);
}

void ExpressionBuilder::exprAssignment(kind_t kind) {
    expression_t value = popExpression();
    expression_t target = popExpression();
    // The node carries the target's type, so x = 5 is typed like x whatever the assignment kind.
    pushExpression(expression_t::makeBinary(kind, target, value, position, target.getType()));
}

void ExpressionBuilder::exprUnary(kind_t kind) {
    if (kind == PLUS) return;  // unary plus leaves its operand as it is
    // MINUS is rewritten to UNARY_MINUS so that a negation is not read as a binary minus; any
    // other kind becomes the node kind as it is. For PLUS nothing is popped, so the operand stays
    // on the stack.
    const int32_t made = kind == MINUS ? UNARY_MINUS : kind;
    pushExpression(expression_t::makeUnary(made, popExpression(), position, type_t()));
}

void ExpressionBuilder::exprBinary(kind_t kind) {
    expression_t right = popExpression();
    expression_t left = popExpression();
    pushExpression(expression_t::makeBinary(kind, left, right, position, type_t()));
}

void ExpressionBuilder::exprInlineIf() {
    expression_t otherwise = popExpression();
    expression_t then = popExpression();
    expression_t condition = popExpression();
    pushExpression(
        expression_t::makeTernary(INLINEIF, condition, then, otherwise, position, then.getType()));
}

void ExpressionBuilder::exprComma() {
    expression_t second = popExpression();
    expression_t first = popExpression();
    // The result takes the type of the second operand, whose value the comma yields.
    pushExpression(expression_t::makeBinary(COMMA, first, second, position, second.getType()));
}

void ExpressionBuilder::exprDot(const char* name) {
    // Worked on in place: on either error the operand stays on the stack, so the stack remains
    // balanced for the parser.
    expression_t& top = topExpression();
    type_t type = top.getType();
    instance_t* process = type.is(PROCESS) ? instanceOf(top) : nullptr;

    if (type.is(RECORD) || process != nullptr) {
        // The member is looked up by name in the record or process type; -1 means the name is not
        // there.
        const int32_t i = type.findIndexOf(name);
        if (i == -1) {
            handleError("%s $has_no_member_named %s", top.toString(true).c_str(), name);
            return;
        }
        type_t member = type.child(static_cast<uint32_t>(i));
        if (process != nullptr) member = processMember(*process, top.getSymbol(), member);
        // The symbol is read from top before popExpression removes it, and the member's position i
        // is stored in the node.
        pushExpression(expression_t::makeDot(popExpression(), i, position, member));
        return;
    }
    handleError("%s $is_not_a_structure", top.toString(true).c_str());
}

void ExpressionBuilder::quantifierBegin(const char* name) {
    // The range type is made read-only, so the bound variable cannot be assigned in the body.
    type_t type = readOnly(popType());
    pushFrame(frame_t::makeFrame(frames.back()));
    frames.back().addSymbol(name, type);
    // The error is only reported: the frame stays pushed, so the matching quantifierEnd still pops
    // exactly one frame.
    if (!type.is(INT) && !type.is(SCALAR)) {
        error("$Quantifier_must_range_over_integer_or_scalar_set");
    }
}

void ExpressionBuilder::quantifierEnd(kind_t kind) {
    expression_t body = popExpression();
    // The bound variable is symbol 0 of the quantifier's frame, the only symbol quantifierBegin
    // added to it.
    expression_t bound = expression_t::makeIdentifier(frames.back().getSymbol(0), position);
    pushExpression(expression_t::makeBinary(kind, bound, body, position, type_t()));
    // The frame is popped only after the node is built, since the bound identifier is read from
    // it.
    popFrame();
}

void ExpressionBuilder::exprForAllBegin(const char* name) {
    quantifierBegin(name);
}

void ExpressionBuilder::exprForAllEnd(const char*) {
    quantifierEnd(FORALL);
}

void ExpressionBuilder::exprExistsBegin(const char* name) {
    quantifierBegin(name);
}

void ExpressionBuilder::exprExistsEnd(const char*) {
    quantifierEnd(EXISTS);
}

}  // namespace KESTO
