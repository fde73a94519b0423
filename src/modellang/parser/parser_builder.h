// The interface through which the parser and the XML model reader report what
// they recognise.
//
// Calls come bottom-up in document order: the operands of an operation were
// reported (and so pushed on the builder's expression or type stack) before it;
// an operation takes its operands from the tops of those stacks, the first
// reported lying deepest. Before each operation the caller sets the source range
// of the construct with setPosition. A problem the builder can recover from is
// reported through handleError/handleWarning; it may also throw TypeException,
// which the callers catch and report at the current range. Names are valid only
// during the call: a builder copies what it keeps.
#pragma once

#include <cstdint>
#include <string>

#include "modellang/kind.h"

namespace KESTO {

class ParserBuilder {
public:
    // Type prefix codes passed to the type operations that take a prefix.
    static constexpr int32_t PREFIX_NONE = 0;
    static constexpr int32_t PREFIX_CONST = 1;
    static constexpr int32_t PREFIX_URGENT = 2;
    static constexpr int32_t PREFIX_BROADCAST = 4;
    static constexpr int32_t PREFIX_URGENT_BROADCAST = 6;
    static constexpr int32_t PREFIX_META = 8;

    virtual ~ParserBuilder() = default;

    // Line `line` of the current text piece starts at the global offset
    // `position`, `offset` characters into the piece taken from element `path`.
    virtual void addPosition(uint32_t position, uint32_t offset, uint32_t line,
                             const std::string& path) = 0;
    virtual void setPosition(uint32_t start, uint32_t end) = 0;
    virtual void handleError(const std::string& message) = 0;
    virtual void handleWarning(const std::string& message) = 0;
    // Whether the name denotes a type in the current scope.
    virtual bool isType(const char* name) = 0;

    // Types. Each pushes the type it makes on the type stack.
    virtual void typeDuplicate() = 0;
    virtual void typePop() = 0;
    virtual void typeBool(int32_t prefix) = 0;
    virtual void typeInt(int32_t prefix) = 0;
    virtual void typeBoundedInt(int32_t prefix) = 0;  // bounds: two expressions
    virtual void typeChannel(int32_t prefix) = 0;
    virtual void typeClock() = 0;
    virtual void typeVoid() = 0;
    // The type `depth` places below the top becomes an array; its size is an
    // expression, or the index type on top of the type stack.
    virtual void typeArrayOfSize(int32_t depth) = 0;
    virtual void typeArrayOfType(int32_t depth) = 0;
    virtual void typeScalar(int32_t prefix) = 0;  // size: an expression
    virtual void typeName(int32_t prefix, const char* name) = 0;
    virtual void typeStruct(int32_t prefix, int32_t fields) = 0;
    virtual void structField(const char* name) = 0;

    // Declarations.
    virtual void declTypeDef(const char* name) = 0;
    virtual void declVar(const char* name, bool hasInit) = 0;
    virtual void declInitialieserList(int32_t count) = 0;
    virtual void declFieldInit(const char* name) = 0;  // "" for a positional element
    virtual void declProgress(bool hasGuard) = 0;
    virtual void declParameter(const char* name, bool byReference) = 0;
    virtual void declFuncBegin(const char* name) = 0;
    virtual void declFuncEnd() = 0;

    // Templates, locations and edges.
    virtual void procBegin(const char* name) = 0;
    virtual void procEnd() = 0;
    virtual void procState(const char* name, bool hasInvariant) = 0;
    virtual void procStateCommit(const char* name) = 0;
    virtual void procStateUrgent(const char* name) = 0;
    virtual void procStateInit(const char* name) = 0;
    virtual void procEdgeBegin(const char* source, const char* target, bool controllable) = 0;
    virtual void procEdgeEnd(const char* source, const char* target) = 0;
    virtual void procSelect(const char* name) = 0;
    virtual void procGuard() = 0;
    virtual void procSync(int32_t direction) = 0;  // 0 receive "?", 1 send "!"
    virtual void procUpdate() = 0;

    // Statements of function bodies.
    virtual void blockBegin() = 0;
    virtual void blockEnd() = 0;
    virtual void emptyStatement() = 0;
    virtual void forBegin() = 0;
    virtual void forEnd() = 0;
    virtual void iterationBegin(const char* name) = 0;
    virtual void iterationEnd(const char* name) = 0;
    virtual void whileBegin() = 0;
    virtual void whileEnd() = 0;
    virtual void doWhileBegin() = 0;
    virtual void doWhileEnd() = 0;
    virtual void ifBegin() = 0;
    virtual void ifElse() = 0;
    virtual void ifEnd(bool hasElse) = 0;
    virtual void breakStatement() = 0;
    virtual void continueStatement() = 0;
    virtual void switchStatement() = 0;
    virtual void switchEnd() = 0;
    virtual void caseBegin() = 0;
    virtual void caseEnd() = 0;
    virtual void defaultBegin() = 0;
    virtual void defaultEnd() = 0;
    virtual void exprStatement() = 0;
    virtual void returnStatement(bool hasValue) = 0;

    // Expressions. Each pushes the expression it makes.
    virtual void exprFalse() = 0;
    virtual void exprTrue() = 0;
    virtual void exprId(const char* name) = 0;
    virtual void exprNar(int32_t value) = 0;
    virtual void exprCallBegin() = 0;
    virtual void exprCallEnd(int32_t count) = 0;
    virtual void exprArray() = 0;
    virtual void exprPostIncrement() = 0;
    virtual void exprPreIncrement() = 0;
    virtual void exprPostDecrement() = 0;
    virtual void exprPreDecrement() = 0;
    virtual void exprAssignment(kind_t kind) = 0;
    virtual void exprUnary(kind_t kind) = 0;
    virtual void exprBinary(kind_t kind) = 0;
    virtual void exprInlineIf() = 0;
    virtual void exprComma() = 0;
    virtual void exprDot(const char* name) = 0;
    virtual void exprDeadlock() = 0;
    virtual void exprForAllBegin(const char* name) = 0;
    virtual void exprForAllEnd(const char* name) = 0;
    virtual void exprExistsBegin(const char* name) = 0;
    virtual void exprExistsEnd(const char* name) = 0;

    // Instantiations, the system line, properties and priorities.
    virtual void instantiationBegin(const char* name, int32_t parameters,
                                    const char* templateName) = 0;
    virtual void instantiationEnd(const char* name, int32_t parameters, const char* templateName,
                                  int32_t arguments) = 0;
    virtual void process(const char* name) = 0;
    virtual void done() = 0;
    virtual void property() = 0;
    virtual void beforeUpdate() = 0;
    virtual void afterUpdate() = 0;
    virtual void incProcPriority() = 0;
    virtual void incChanPriority() = 0;
    virtual void chanPriority() = 0;
    virtual void procPriority(const char* name) = 0;
    virtual void defaultChanPriority() = 0;
};

}  // namespace KESTO
