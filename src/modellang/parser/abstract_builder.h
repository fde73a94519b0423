// The base of every builder: keeps the current source range and refuses every
// operation a builder does not override.
//
// A refused operation throws NotSupportedException with the text listed
// below. isType and isLocation answer false and done does nothing;
// addPosition, handleError and handleWarning stay for the builder to define.
//
// The printf-style handleError/handleWarning format into 256 characters and pass
// at most the first 255 on. Text from the model must only ever be an argument:
// report it as handleError("%s", text). A builder that overrides the virtual
// handleError should add `using AbstractBuilder::handleError;` to keep the
// printf-style one visible.
#pragma once

#include "modellang/parser/parser_builder.h"
#include "modellang/position.h"

namespace KESTO {

// Because a same-named function declared in a derived class hides the base's overloads, the
// using-declarations keep ParserBuilder's handleError and handleWarning callable next to the
// printf-style ones declared here.
class AbstractBuilder : public ParserBuilder {
public:
    using ParserBuilder::handleError;
    using ParserBuilder::handleWarning;

    // The format index is 2 and the variadic index 3 because the implicit this counts as argument
    // 1, so the compiler checks every call's arguments against its format string.
    void handleError(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Declared with the same format attribute as handleError, so warning calls get the same
    // argument checking.
    void handleWarning(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Whether the name denotes a location in the current scope.
    virtual bool isLocation(const char*) { return false; }

    // Derived builders place their reports at position.start and position.end, so the parser must
    // set the range before the operation whose errors should point at that source text.
    void setPosition(uint32_t start, uint32_t end) override { position = position_t(start, end); }
    // With this default a builder that does not override it treats no name as a type.
    bool isType(const char*) override { return false; }
    // A builder that has nothing to finish at the end of a parse can leave this empty.
    void done() override {}

    // From here on, each operation a builder does not override ends in refuse, which never
    // returns. The parameters are left unnamed because a refusal reads none of them, and the
    // message names the operation that was called.
    void typeDuplicate() override { refuse("typeDuplicate is not supported"); }
    void typePop() override { refuse("typePop is not supported"); }
    void typeBool(int32_t) override { refuse("typeBool is not supported"); }
    void typeInt(int32_t) override { refuse("typeInt is not supported"); }
    void typeBoundedInt(int32_t) override { refuse("typeBoundedInt is not supported"); }
    void typeChannel(int32_t) override { refuse("typeChannel is not supported"); }
    void typeClock() override { refuse("typeClock is not supported"); }
    void typeVoid() override { refuse("typeVoid is not supported"); }
    void typeArrayOfSize(int32_t) override { refuse("typeArrayOfSize is not supported"); }
    void typeArrayOfType(int32_t) override { refuse("typeArrayOfType is not supported"); }
    void typeScalar(int32_t) override { refuse("typeScalar is not supported"); }
    // The refusal is the same whatever name is passed, so a caller cannot tell a bad name from an
    // unsupported operation by the exception text.
    void typeName(int32_t, const char*) override { refuse("typeName is not supported"); }
    void typeStruct(int32_t, int32_t) override { refuse("typeStruct is not supported"); }
    void structField(const char*) override { refuse("structField is not supported"); }
    void declTypeDef(const char*) override { refuse("declTypeDef is not supported"); }
    void declVar(const char*, bool) override { refuse("declVar is not supported"); }
    void declInitialieserList(int32_t) override { refuse("declInitialieserList is not supported"); }
    void declFieldInit(const char*) override { refuse("declFieldInit is not supported"); }
    void declProgress(bool) override { refuse("declProgress is not supported"); }
    void declParameter(const char*, bool) override { refuse("declParameter is not supported"); }
    void declFuncBegin(const char*) override { refuse("declFuncBegin is not supported"); }
    void declFuncEnd() override { refuse("declFuncEnd is not supported"); }
    void procBegin(const char*) override { refuse("procBegin is not supported"); }
    void procEnd() override { refuse("procEnd is not supported"); }
    void procState(const char*, bool) override { refuse("procState is not supported"); }
    void procStateCommit(const char*) override { refuse("procStateCommit is not supported"); }
    void procStateUrgent(const char*) override { refuse("procStateUrgent is not supported"); }
    void procStateInit(const char*) override { refuse("procStateInit is not supported"); }
    // Split over three lines only for length; it behaves like the one-line refusals.
    void procEdgeBegin(const char*, const char*, bool) override {
        refuse("procEdgeBegin is not supported");
    }
    void procEdgeEnd(const char*, const char*) override { refuse("procEdgeEnd is not supported"); }
    void procSelect(const char*) override { refuse("procSelect is not supported"); }
    void procGuard() override { refuse("procGuard is not supported"); }
    void procSync(int32_t) override { refuse("procSync is not supported"); }
    void procUpdate() override { refuse("procUpdate is not supported"); }
    // Intentionally the template operations' texts.
    void blockBegin() override { refuse("procBegin is not supported"); }
    // It shares its text with procEnd, as the comment above explains, so an exception's text alone
    // does not tell these two operations apart.
    void blockEnd() override { refuse("procEnd is not supported"); }
    void emptyStatement() override { refuse("emptyStatement is not supported"); }
    void forBegin() override { refuse("forBegin is not supported"); }
    void forEnd() override { refuse("forEnd is not supported"); }
    void iterationBegin(const char*) override { refuse("iterationBegin is not supported"); }
    void iterationEnd(const char*) override { refuse("iterationEnd is not supported"); }
    void whileBegin() override { refuse("whileBegin is not supported"); }
    void whileEnd() override { refuse("whileEnd is not supported"); }
    void doWhileBegin() override { refuse("doWhileBegin is not supported"); }
    void doWhileEnd() override { refuse("doWhileEnd is not supported"); }
    void ifBegin() override { refuse("ifBegin is not supported"); }
    void ifElse() override { refuse("ifElse is not supported"); }
    void ifEnd(bool) override { refuse("ifEnd is not supported"); }
    void breakStatement() override { refuse("breakStatement is not supported"); }
    void continueStatement() override { refuse("continueStatement is not supported"); }
    void switchStatement() override { refuse("switchStatement is not supported"); }
    void switchEnd() override { refuse("switchEnd is not supported"); }
    void caseBegin() override { refuse("caseBegin is not supported"); }
    void caseEnd() override { refuse("caseEnd is not supported"); }
    void defaultBegin() override { refuse("defaultBegin is not supported"); }
    void defaultEnd() override { refuse("defaultEnd is not supported"); }
    void exprStatement() override { refuse("exprStatement is not supported"); }
    void returnStatement(bool) override { refuse("returnStatement is not supported"); }
    void exprFalse() override { refuse("exprFalse is not supported"); }
    void exprTrue() override { refuse("exprTrue is not supported"); }
    void exprId(const char*) override { refuse("exprId is not supported"); }
    void exprNar(int32_t) override { refuse("exprNar is not supported"); }
    void exprCallBegin() override { refuse("exprCallBegin is not supported"); }
    void exprCallEnd(int32_t) override { refuse("exprCallEnd is not supported"); }
    void exprArray() override { refuse("exprArray is not supported"); }
    void exprPostIncrement() override { refuse("exprPostIncrement is not supported"); }
    void exprPreIncrement() override { refuse("exprPreIncrement is not supported"); }
    void exprPostDecrement() override { refuse("exprPostDecrement is not supported"); }
    void exprPreDecrement() override { refuse("exprPreDecrement is not supported"); }
    // The kind_t parameters are not inspected: every assignment, unary and binary kind is refused
    // in the same way.
    void exprAssignment(kind_t) override { refuse("exprAssignment is not supported"); }
    void exprUnary(kind_t) override { refuse("exprUnary is not supported"); }
    void exprBinary(kind_t) override { refuse("exprBinary is not supported"); }
    void exprInlineIf() override { refuse("exprInlineIf is not supported"); }
    void exprComma() override { refuse("exprComma is not supported"); }
    void exprDot(const char*) override { refuse("exprDot is not supported"); }
    void exprDeadlock() override { refuse("exprDeadlock is not supported"); }
    void exprForAllBegin(const char*) override { refuse("exprForAllBegin is not supported"); }
    void exprForAllEnd(const char*) override { refuse("exprForAllEnd is not supported"); }
    void exprExistsBegin(const char*) override { refuse("exprExistsBegin is not supported"); }
    void exprExistsEnd(const char*) override { refuse("exprExistsEnd is not supported"); }
    // Both instantiation hooks refuse whatever names and counts they are given.
    void instantiationBegin(const char*, int32_t, const char*) override {
        refuse("instantiationBegin is not supported");
    }
    void instantiationEnd(const char*, int32_t, const char*, int32_t) override {
        refuse("instantiationEnd is not supported");
    }
    void process(const char*) override { refuse("process is not supported"); }
    // Intentionally the bare operation name, unlike the others.
    void property() override { refuse("property"); }
    // Like property, these messages carry the bare operation name with no "is not supported"
    // suffix, so code that matches on the text must expect both forms.
    void beforeUpdate() override { refuse("beforeUpdate"); }
    void afterUpdate() override { refuse("afterUpdate"); }
    void incProcPriority() override { refuse("incProcPriority"); }
    void incChanPriority() override { refuse("incChanPriority"); }
    void chanPriority() override { refuse("chanPriority"); }
    void procPriority(const char*) override { refuse("procPriority"); }
    void defaultChanPriority() override { refuse("defaultChanPriority"); }

protected:
    // Default-constructed until the first setPosition; ExpressionBuilder's reports use it for both
    // ends of their range.
    position_t position;  // the current source range

private:
    // Static, so a refusal reads no builder state and the exception carries no source range;
    // [[noreturn]] lets callers rely on control never coming back.
    [[noreturn]] static void refuse(const char* message);
};

}  // namespace KESTO
