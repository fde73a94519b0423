// The builder that turns the parser's calls for expressions and types into
// expression_t and type_t values over one system document.
//
// Operands live on two stacks (tops last); names resolve through a stack of
// scopes whose bottom is the document's global frame; errors and warnings go
// into the document at the current range, always as finished text. No tree on
// the expression stack nests deeper than MAX_EXPRESSION_DEPTH. Apart from
// a few cases (identifiers, constants, subscripts, calls, field accesses,
// pre-increments, assignments, inline ifs, commas) the expressions carry no
// type: the type checker assigns them. Derived builders add declarations and
// templates; the stacks are never cleared, what a parse leaves is released by
// the destructor. The document must outlive the builder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "modellang/expression.h"
#include "modellang/frame.h"
#include "modellang/parser/abstract_builder.h"

namespace KESTO {

class TimedAutomataSystem;
struct template_t;

class ExpressionBuilder : public AbstractBuilder {
public:
    // Every recursive walk of an expression tree (type checking, printing,
    // substitution, release, and the compiler's) must afford this depth with
    // the default 8 MiB stack in the sanitized build. There, printing, the
    // costliest walk today, overflows at about 13,500 levels of a left-nested
    // sum, type checking and release at about 24,000: a thousand leaves a
    // margin above ten for heavier walks to come, for the levels added after
    // building (a synchronisation, substituted arguments) and for the stack in
    // use when a walk starts. Written expressions stay far below it.
    static constexpr uint32_t MAX_EXPRESSION_DEPTH = 1000;

    // The expression stack; the top is the last element.
    class ExpressionStack : public std::vector<expression_t> {
    public:
        // Removes the top n expressions.
        void pop(size_t n);
    };

    explicit ExpressionBuilder(TimedAutomataSystem* system);
    ~ExpressionBuilder() override;

    ExpressionStack& getExpressions() { return exprStack; }

    using AbstractBuilder::handleError;
    using AbstractBuilder::handleWarning;

    void addPosition(uint32_t position, uint32_t offset, uint32_t line,
                     const std::string& path) override;
    void handleError(const std::string& message) override;
    void handleWarning(const std::string& message) override;
    bool isType(const char* name) override;

    void typeDuplicate() override;
    void typePop() override;
    void typeBool(int32_t prefix) override;
    void typeInt(int32_t prefix) override;
    void typeBoundedInt(int32_t prefix) override;
    void typeChannel(int32_t prefix) override;
    void typeClock() override;
    void typeVoid() override;
    void typeScalar(int32_t prefix) override;
    void typeName(int32_t prefix, const char* name) override;

    void exprFalse() override;
    void exprTrue() override;
    void exprId(const char* name) override;
    void exprNar(int32_t value) override;
    void exprCallBegin() override {}
    void exprCallEnd(int32_t count) override;
    void exprArray() override;
    void exprPostIncrement() override;
    void exprPreIncrement() override;
    void exprPostDecrement() override;
    void exprPreDecrement() override;
    void exprAssignment(kind_t kind) override;
    void exprUnary(kind_t kind) override;
    void exprBinary(kind_t kind) override;
    void exprInlineIf() override;
    void exprComma() override;
    void exprDot(const char* name) override;
    void exprDeadlock() override;
    void exprForAllBegin(const char* name) override;
    void exprForAllEnd(const char* name) override;
    void exprExistsBegin(const char* name) override;
    void exprExistsEnd(const char* name) override;

    bool isLocation(const char* name) override;
    // True only for the property builder.
    virtual bool isPropertyBuilder() { return false; }

protected:
    // An int constant at the current range.
    expression_t makeConstant(int32_t value) const;
    // The type wrapped in the prefix nodes of a prefix code.
    type_t applyPrefix(int32_t prefix, type_t type) const;
    // Loop, select and quantifier variables cannot be assigned: the type under
    // a const prefix (without source text), unless it is constant already.
    static type_t readOnly(type_t type);
    // Looks the name up in the current scope and its parents; out is left
    // unchanged when nothing is found.
    bool resolve(const std::string& name, symbol_t& out) const;
    void pushFrame(frame_t frame);
    void popFrame();

    // The operands on the tops of the stacks. A missing operand breaks the
    // calling protocol and throws std::logic_error.
    expression_t& topExpression();
    expression_t popExpression();
    // The top n expressions, the deepest first, taken off the stack.
    std::vector<expression_t> popExpressions(size_t n);
    // Pushes a node made over operands taken from the stack; every such node
    // goes through here. One that nests deeper than MAX_EXPRESSION_DEPTH is
    // dropped and "$Expression_is_too_deeply_nested" reported at the current
    // range, with the constant false in its place; a node over that stand-in
    // becomes the stand-in, unreported, so that the enclosing expression
    // collapses into it and gets one error.
    void pushExpression(expression_t made);
    type_t popType();

    // Report a finished message as it is: never used as a format, and not cut
    // to the length of a formatted report. A plain handleError with a
    // `const char*` would take the formatted path.
    void error(const std::string& message);
    void warning(const std::string& message);

    ExpressionStack exprStack;
    std::vector<type_t> typeStack;
    std::vector<frame_t> frames;  // scopes; the top is the current one
    TimedAutomataSystem* system;
    template_t* currentTemplate = nullptr;  // set by derived builders
    int32_t scalarCount = 0;                // scalar-set types made so far

private:
    // An increment or decrement, typed like its operand when `typed`.
    void increment(kind_t kind, bool typed);
    void quantifierBegin(const char* name);
    void quantifierEnd(kind_t kind);
    // A bool constant at the current range.
    expression_t makeBool(bool value) const;

    expression_t tooDeep;  // the stand-in for the last node found too deep
};

// A "%1%" message key filled with a name; the name is only an argument.
std::string formatMessage(const char* key, const std::string& name);

}  // namespace KESTO
