// SystemBuilder: functions and the statements of their bodies.
#include <stdexcept>

#include "modellang/parser/system_builder.h"
#include "modellang/statement.h"
#include "modellang/system.h"

namespace KESTO {

void SystemBuilder::declFuncBegin(const char* name) {
    // A syntax error among a function's local declarations leaves it without
    // its end: close it, so that it cannot take this body for a nested block.
    closeFunction();
    type_t returnType = popType();
    std::vector<type_t> types;
    std::vector<std::string> names;
    for (uint32_t i = 0; i < params.getSize(); ++i) {
        symbol_t parameter = params.getSymbol(static_cast<int32_t>(i));
        types.push_back(parameter.getType());
        names.push_back(parameter.getName());
    }
    type_t type = type_t::makeFunction(returnType, types, names, position);
    // A duplicate name is reported, and the function is still built.
    if (!getCurrentDeclarations()->addFunction(type, name, currentFunction)) {
        reportDuplicate(name);
    }
    // The frame count before the function's own frame, which closeFunction pops back to.
    functionDepth = frames.size();
    pushFrame(frame_t::makeFrame(frames.back()));
    frames.back().add(params);
    // The parameters now live in the function's frame, and params starts empty for the next
    // declaration.
    params = frame_t::makeFrame();
    // The function owns its body. blocks holds only a raw pointer to it, at bodyIndex. Entries
    // above that slot are nested blocks owned through that vector alone.
    currentFunction->body = std::make_unique<BlockStatement>(frames.back());
    bodyIndex = blocks.size();
    blocks.push_back(currentFunction->body.get());
}

void SystemBuilder::declFuncEnd() {
    if (currentFunction == nullptr) return;
    deleteNestedBlocks();  // blocks a syntax error left open
    // Child 0 of a function type is its return type, as makeFunction was given it.
    type_t returnType = currentFunction->uid.getType()[0];
    if (!returnType.is(VOID_TYPE) && !currentFunction->body->returns()) {
        error("$Return_statement_expected");
    }
    closeFunction();
}

void SystemBuilder::deleteNestedBlocks() {
    while (blocks.size() > bodyIndex + 1) {
        // These blocks belong to no statement yet, so they are deleted here.
        delete blocks.back();
        blocks.pop_back();
    }
}

void SystemBuilder::closeFunction() {
    if (currentFunction == nullptr) return;
    deleteNestedBlocks();
    // Dropping the body's pointer without deleting it leaves it to its function's unique_ptr.
    blocks.resize(bodyIndex);  // the body stays with its function
    closeScopes(functionDepth);
    currentFunction = nullptr;
}

void SystemBuilder::exprCallBegin() {
    ExpressionBuilder::exprCallBegin();
    // Only a direct call of the function being declared is caught.
    if (currentFunction != nullptr && !exprStack.empty() &&
        exprStack.back().getSymbol() == currentFunction->uid) {
        error("$Recursion_is_not_allowed");
    }
}

BlockStatement& SystemBuilder::innermostBlock() {
    if (blocks.empty()) throw std::logic_error("Statement outside of a function");
    return *blocks.back();
}

std::unique_ptr<Statement> SystemBuilder::takeLastStatement() {
    BlockStatement& block = innermostBlock();
    // An empty block yields null, so a construct after a syntax error may get a null body.
    return block.statements.empty() ? nullptr : block.pop();
}

void SystemBuilder::append(std::unique_ptr<Statement> statement) {
    innermostBlock().push(std::move(statement));
}

void SystemBuilder::blockBegin() {
    // Called only for its throw, which rejects a block outside any function.
    innermostBlock();  // blocks only open inside a function
    pushFrame(frame_t::makeFrame(frames.back()));
    // This block is owned through blocks until blockEnd hands it to its enclosing block.
    blocks.push_back(new BlockStatement(frames.back()));
}

void SystemBuilder::blockEnd() {
    // This keeps the function body itself, which stays in its slot until closeFunction.
    if (blocks.size() <= bodyIndex + 1) return;  // no nested block is open
    // Ownership is taken before the pop, so the closed block can be appended to the one that
    // encloses it.
    std::unique_ptr<Statement> block(blocks.back());
    blocks.pop_back();
    append(std::move(block));
    popFrame();
}

void SystemBuilder::emptyStatement() {
    append(std::make_unique<EmptyStatement>());
}

void SystemBuilder::exprStatement() {
    append(std::make_unique<ExprStatement>(popExpression()));
}

void SystemBuilder::forEnd() {
    std::unique_ptr<Statement> body = takeLastStatement();
    // The three expressions come off in reverse order: step, then condition, then init.
    expression_t step = popExpression();
    expression_t condition = popExpression();
    expression_t init = popExpression();
    append(std::make_unique<ForStatement>(init, condition, step, std::move(body)));
}

void SystemBuilder::iterationBegin(const char* name) {
    // The loop variable is read-only and is declared in a frame of its own.
    type_t type = readOnly(popType());
    BlockStatement& block = innermostBlock();
    frame_t scope = frame_t::makeFrame(frames.back());
    pushFrame(scope);
    variable_t& variable =
        system->addVariableToFunction(*currentFunction, scope, type, name, expression_t());
    // The body is left null here and set by iterationEnd once it has been parsed.
    block.push(std::make_unique<IterationStatement>(variable.uid, scope, nullptr));
}

void SystemBuilder::iterationEnd(const char*) {
    std::unique_ptr<Statement> body = takeLastStatement();
    BlockStatement& block = innermostBlock();
    auto* iteration =
        block.statements.empty() ? nullptr : dynamic_cast<IterationStatement*>(block.back());
    if (iteration != nullptr) iteration->body = std::move(body);
    popFrame();
}

void SystemBuilder::whileEnd() {
    std::unique_ptr<Statement> body = takeLastStatement();
    append(std::make_unique<WhileStatement>(popExpression(), std::move(body)));
}

void SystemBuilder::doWhileEnd() {
    std::unique_ptr<Statement> body = takeLastStatement();
    append(std::make_unique<DoWhileStatement>(std::move(body), popExpression()));
}

void SystemBuilder::ifEnd(bool hasElse) {
    // The else branch was appended last, so it is taken first.
    std::unique_ptr<Statement> otherwise = hasElse ? takeLastStatement() : nullptr;
    std::unique_ptr<Statement> then = takeLastStatement();
    append(std::make_unique<IfStatement>(popExpression(), std::move(then), std::move(otherwise)));
}

void SystemBuilder::returnStatement(bool hasValue) {
    if (currentFunction == nullptr) {
        error("$Cannot_return_outside_of_function_declaration");
        return;
    }
    const bool isVoid = currentFunction->uid.getType()[0].is(VOID_TYPE);
    if (isVoid && hasValue) error("$return_with_a_value_in_function_returning_void");
    if (!isVoid && !hasValue) error("$return_with_no_value_in_function_returning_non-void");
    // With a value, the expression is popped even after a mismatch error, which keeps the stack
    // balanced.
    append(hasValue ? std::make_unique<ReturnStatement>(popExpression())
                    : std::make_unique<ReturnStatement>());
}

}  // namespace KESTO
