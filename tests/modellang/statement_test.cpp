// Statement ownership, returns(), and the order of the statement traversals.
#include <gtest/gtest.h>

#include "modellang/expression_visitor.h"
#include "modellang/statement.h"

using namespace KESTO;

namespace {

// A default-constructed position shared by every helper, so the built expressions and statements
// carry no source span.
const position_t here;

expression_t num(int32_t v) {
    return expression_t::makeConstant(v, here);
}

// Makes a return statement with no value; the traversal test shows such a return as -1, the mark
// Recorder gives an empty expression.
statement_ptr ret() {
    return std::make_unique<ReturnStatement>();
}
// Wraps a constant in an expression statement, so the traversal tests can see each statement by
// the number it holds.
statement_ptr expr(int32_t v) {
    return std::make_unique<ExprStatement>(num(v));
}

// Records the order in which statements are destroyed.
class Tracked : public EmptyStatement {
public:
    // Holds a reference to the log, so the log must outlive every Tracked; each destructor appends
    // its id, which shows when a container frees it.
    Tracked(std::vector<int>& log, int id) : log(log), id(id) {}
    ~Tracked() override { log.push_back(id); }

private:
    std::vector<int>& log;
    int id;
};

// The expectations say a statement returns only if every path through it does: a block by its
// statements, an if only with both branches returning, a do-while through its body, while while,
// for and iteration never do even with a returning body.
TEST(Statements, Returns) {
    // The lambda takes the vector by value, so each call moves the caller's statements out; this
    // is why v is cleared before it is filled again.
    auto block = [](std::vector<statement_ptr> stats) {
        auto b = std::make_unique<BlockStatement>(frame_t::makeFrame());
        for (auto& s : stats) b->push(std::move(s));
        return b;
    };
    std::vector<statement_ptr> v;
    EXPECT_FALSE(block({})->returns());
    v.push_back(expr(1));
    v.push_back(ret());
    EXPECT_TRUE(block(std::move(v))->returns());
    // A moved-from vector is valid but its contents are unspecified, so clearing it makes the next
    // case start from nothing.
    v.clear();
    v.push_back(std::make_unique<IfStatement>(num(1), ret(), ret()));
    EXPECT_TRUE(block(std::move(v))->returns());
    v.clear();
    v.push_back(std::make_unique<IfStatement>(num(1), ret()));
    EXPECT_FALSE(block(std::move(v))->returns());
    EXPECT_TRUE(DoWhileStatement(ret(), num(1)).returns());
    EXPECT_FALSE(DoWhileStatement(expr(1), num(1)).returns());
    EXPECT_FALSE(WhileStatement(num(1), ret()).returns());
    EXPECT_FALSE(ForStatement(num(0), num(1), num(2), ret()).returns());
    EXPECT_FALSE(IterationStatement(symbol_t(), frame_t::makeFrame(), ret()).returns());
}

TEST(Statements, OwnershipAndBlockOperations) {
    std::vector<int> log;
    {
        BlockStatement block(frame_t::makeFrame());
        for (int id : {1, 2, 3}) block.push(std::make_unique<Tracked>(log, id));
        // A null entry is stored like any statement, and pop hands it back, so it is gone again
        // before the count of six is taken.
        block.push(nullptr);
        EXPECT_EQ(block.pop(), nullptr);
        // pop transfers ownership out of the block; the block's last entry is then statements[1],
        // the Tracked with id 2.
        statement_ptr third = block.pop();
        EXPECT_EQ(block.back(), block.statements[1].get());
        // Pushing the popped statement back returns Tracked 3 to the end, so the order is again 1,
        // 2, 3.
        block.push(std::move(third));
        // A loop takes over its body; an iteration may get its body late or never.
        auto loop = std::make_unique<WhileStatement>(num(1), std::make_unique<Tracked>(log, 4));
        block.push(std::move(loop));
        auto iteration =
            std::make_unique<IterationStatement>(symbol_t(), frame_t::makeFrame(), nullptr);
        iteration->body = std::make_unique<Tracked>(log, 5);
        block.push(std::move(iteration));
        block.push(std::make_unique<IterationStatement>(symbol_t(), frame_t::makeFrame(), nullptr));
        // Six entries: the three Tracked, the loop, and the two iterations; the second iteration
        // has a null body and logs nothing.
        EXPECT_EQ(std::distance(block.begin(), block.end()), 6);
    }
    // The block frees its statements from last to first, and each owner frees its body: iteration
    // 5, loop 4, then 3, 2, 1.
    EXPECT_EQ(log, (std::vector<int>{5, 4, 3, 2, 1}));
}

// Names each expression by its constant value.
class Recorder : public ExpressionVisitor {
public:
    // An empty expression is recorded as -1, so a missing initialiser or a bare return still
    // leaves a mark in the order.
    void visitExpression(expression_t e) override { seen.push_back(e.empty() ? -1 : e.getValue()); }
    std::vector<int32_t> seen;
};

TEST(Statements, ExpressionVisitorOrder) {
    frame_t scope = frame_t::makeFrame();
    scope.addSymbol("param", type_t::makePrimitive(INT));  // no record: skipped
    // A list keeps its elements at fixed addresses, which the symbols need because each stores a
    // pointer to its variable record as data.
    std::list<variable_t> locals(2);
    locals.front().expr = num(1);  // the second has no initialiser
    for (variable_t& v : locals) v.uid = scope.addSymbol("v", type_t::makePrimitive(INT), &v);

    BlockStatement body(scope);
    // Expected order: the block's variable initialisers first, then for's three expressions before
    // its body, do-while's body before its condition, switch and case values before case bodies;
    // break, continue and empty add nothing.
    body.push(std::make_unique<ForStatement>(num(2), num(3), num(4), expr(5)));
    body.push(std::make_unique<DoWhileStatement>(expr(7), num(6)));
    body.push(std::make_unique<WhileStatement>(num(8), expr(9)));
    body.push(std::make_unique<IfStatement>(num(10), expr(11), expr(12)));
    body.push(std::make_unique<IterationStatement>(symbol_t(), frame_t::makeFrame(), expr(13)));
    auto sw = std::make_unique<SwitchStatement>(frame_t::makeFrame(), num(14));
    auto cs = std::make_unique<CaseStatement>(frame_t::makeFrame(), num(15));
    cs->push(expr(16));
    cs->push(std::make_unique<BreakStatement>());
    sw->push(std::move(cs));
    auto df = std::make_unique<DefaultStatement>(frame_t::makeFrame());
    df->push(std::make_unique<ContinueStatement>());
    sw->push(std::move(df));
    body.push(std::move(sw));
    body.push(std::make_unique<EmptyStatement>());
    body.push(std::make_unique<ReturnStatement>(num(17)));
    body.push(std::make_unique<ReturnStatement>());

    Recorder recorder;
    // The expression traversal answers 0 for a block here.
    EXPECT_EQ(body.accept(&recorder), 0);
    EXPECT_EQ(recorder.seen, (std::vector<int32_t>{1, -1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,
                                                   14, 15, 16, 17, -1}));
}

// Answers the number of the statement kind visited.
class Answers : public AbstractStatementVisitor {
public:
    // Answers 2 for a return statement and 1 for any other statement kind, so the tests can tell
    // whose answer a compound statement passed on.
    int32_t visitStatement(Statement* s) override {
        return dynamic_cast<ReturnStatement*>(s) ? 2 : 1;
    }
};

TEST(Statements, DefaultTraversalAnswers) {
    Answers v;
    // With an else part, the if answers what the else part answered, even when the then part is
    // the return.
    EXPECT_EQ(IfStatement(num(0), expr(1), ret()).accept(&v), 2);  // the else part's
    EXPECT_EQ(IfStatement(num(0), ret(), expr(1)).accept(&v), 1);
    EXPECT_EQ(IfStatement(num(0), ret()).accept(&v), 2);  // the then part's
    EXPECT_EQ(WhileStatement(num(0), ret()).accept(&v), 2);
    // An empty block has no statement to answer, so it gives 0.
    EXPECT_EQ(BlockStatement(frame_t::makeFrame()).accept(&v), 0);
    DefaultStatement d(frame_t::makeFrame());
    d.push(expr(1));
    d.push(ret());
    EXPECT_EQ(d.accept(&v), 2);  // the last statement's
}

TEST(Statements, CollectingVisitors) {
    frame_t frame = frame_t::makeFrame();
    symbol_t x = frame.addSymbol("x", type_t::makePrimitive(INT));
    symbol_t y = frame.addSymbol("y", type_t::makePrimitive(INT));
    auto id = [&](symbol_t s) { return expression_t::makeIdentifier(s, here); };
    BlockStatement body(frame_t::makeFrame());
    body.push(std::make_unique<ExprStatement>(
        expression_t::makeBinary(ASSIGN, id(x), id(y), here, type_t())));
    // Each visitor fills the set it was constructed with, so changes and depends are kept apart.
    std::set<symbol_t> changes, depends;
    CollectChangesVisitor changed(changes);
    CollectDependenciesVisitor read(depends);
    body.accept(&changed);
    body.accept(&read);
    EXPECT_EQ(changes, std::set<symbol_t>{x});
    // The written symbol x counts as a dependency too, next to the read symbol y.
    EXPECT_EQ(depends, (std::set<symbol_t>{x, y}));
}

}  // namespace
