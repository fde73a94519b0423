// The builder that fills one system document from the calls of the model-text
// parser and the XML model reader: declarations, functions and their
// statements, templates with their locations and edges, instances, the system
// line and priorities.
//
// Every check reports at the current range and building goes on, so one pass
// finds as many errors as it can; a duplicate name may also surface as a
// TypeException, which the callers report. Constructs that a syntax error left
// open are closed when the next function or template starts or ends; a
// template opened inside another one is reported and built on its own, and the
// outer one goes on after it. Labels of an edge that could not be made consume
// their operands and change nothing. The document must outlive the builder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modellang/parser/expression_builder.h"

namespace KESTO {

class BlockStatement;
class Statement;
struct declarations_t;
struct edge_t;
struct function_t;

class SystemBuilder : public ExpressionBuilder {
public:
    explicit SystemBuilder(TimedAutomataSystem* system);
    ~SystemBuilder() override;

    // Types and declarations.
    void typeArrayOfSize(int32_t depth) override;
    void typeArrayOfType(int32_t depth) override;
    void typeStruct(int32_t prefix, int32_t fields) override;
    void structField(const char* name) override;
    void declTypeDef(const char* name) override;
    void declVar(const char* name, bool hasInit) override;
    void declInitialieserList(int32_t count) override;
    void declFieldInit(const char* name) override;
    void declProgress(bool hasGuard) override;
    void declParameter(const char* name, bool byReference) override;
    void declFuncBegin(const char* name) override;
    void declFuncEnd() override;

    // Templates, locations and edges.
    void procBegin(const char* name) override;
    void procEnd() override;
    void procState(const char* name, bool hasInvariant) override;
    void procStateCommit(const char* name) override;
    void procStateUrgent(const char* name) override;
    void procStateInit(const char* name) override;
    void procEdgeBegin(const char* source, const char* target, bool controllable) override;
    void procEdgeEnd(const char* source, const char* target) override;
    void procSelect(const char* name) override;
    void procGuard() override;
    void procSync(int32_t direction) override;
    void procUpdate() override;

    // Statements of function bodies.
    void blockBegin() override;
    void blockEnd() override;
    void emptyStatement() override;
    void forBegin() override {}
    void forEnd() override;
    void iterationBegin(const char* name) override;
    void iterationEnd(const char* name) override;
    void whileBegin() override {}
    void whileEnd() override;
    void doWhileBegin() override {}
    void doWhileEnd() override;
    void ifBegin() override {}
    void ifElse() override {}
    void ifEnd(bool hasElse) override;
    void exprStatement() override;
    void returnStatement(bool hasValue) override;
    void exprCallBegin() override;

    // Instantiations, the system line, priorities and update expressions.
    void instantiationBegin(const char* name, int32_t parameters,
                            const char* templateName) override;
    void instantiationEnd(const char* name, int32_t parameters, const char* templateName,
                          int32_t arguments) override;
    void process(const char* name) override;
    void beforeUpdate() override;
    void afterUpdate() override;
    void incProcPriority() override;
    void incChanPriority() override;
    void chanPriority() override;
    void procPriority(const char* name) override;
    void defaultChanPriority() override;

private:
    // A template being built and what to return to when it closes.
    struct OpenTemplate {
        template_t* outer;  // the template open around it, or null
        size_t depth;       // scopes below its own
    };

    // Where declarations go: the open template's, else the globals.
    declarations_t* getCurrentDeclarations();
    // Reports a name its scope already declares; the declaration goes on.
    void reportDuplicate(const std::string& name);
    // Pops scopes until `depth` remain.
    void closeScopes(size_t depth);
    bool resolveLocation(const std::string& name, symbol_t& out);
    void markLocation(const char* name, kind_t mark, kind_t other);
    // Ends the open function, if any, without checks: deletes the blocks left
    // open in it, leaves the body with the function and closes its scopes.
    void closeFunction();
    void deleteNestedBlocks();
    // Closes the open edge, if any, with every scope opened since.
    void closeEdge();
    BlockStatement& innermostBlock();
    // The last statement of the innermost block, handed over; null when empty.
    std::unique_ptr<Statement> takeLastStatement();
    void append(std::unique_ptr<Statement> statement);
    void setUpdate(expression_t update, bool before);

    int32_t currentChanPriority = 0;
    int32_t currentProcPriority = 0;
    frame_t params;  // parameters for the next template, function or instance
    function_t* currentFunction = nullptr;
    edge_t* currentEdge = nullptr;  // the open edge, or null
    // Open statement blocks, innermost last: the function's body (owned by the
    // function) at bodyIndex, above it nested blocks owned here until closed.
    std::vector<BlockStatement*> blocks;
    std::vector<type_t> fieldTypes;
    std::vector<std::string> fieldNames;

    size_t bodyIndex = 0;
    size_t functionDepth = 0;  // scopes below the open function's own
    size_t edgeDepth = 0;      // scopes below the open edge's select frame
    std::vector<OpenTemplate> openTemplates;
};

}  // namespace KESTO
