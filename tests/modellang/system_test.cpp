// A small system document built through its operations, and its walk.
#include "modellang/system.h"

#include <gtest/gtest.h>

#include <sstream>

#include "modellang/type_exception.h"

using namespace KESTO;

namespace {

// A default-constructed position, used wherever the tests need a position but no source span.
const position_t here;

expression_t num(int32_t v) {
    return expression_t::makeConstant(v, here);
}
type_t prim(int32_t kind) {
    return type_t::makePrimitive(kind, here);
}

// Runs f and returns the message of the TypeException it throws, or an empty string if it throws
// nothing; other exceptions pass through.
std::string duplicateMessage(const std::function<void()>& f) {
    try {
        f();
    } catch (const TypeException& e) {
        return e.what();
    }
    return "";
}

// Writes one line per visit.
class Recorder : public SystemVisitor {
public:
    void visitSystemStart(TimedAutomataSystem*) override { log.push_back("start"); }
    void visitSystemEnd(TimedAutomataSystem*) override { log.push_back("end"); }
    void visitVariable(variable_t& v) override { log.push_back("var " + v.uid.getName()); }
    // Returning false for the template named by skipped makes the walk leave out that template's
    // locations, edges and end call, as Walk shows for Q.
    bool visitTemplateStart(template_t& t) override {
        log.push_back("template " + t.uid.getName());
        return t.uid.getName() != skipped;
    }
    void visitTemplateEnd(template_t& t) override { log.push_back("end " + t.uid.getName()); }
    void visitLocation(location_t& l) override { log.push_back("loc " + l.uid.getName()); }
    void visitEdge(edge_t& e) override { log.push_back("edge " + std::to_string(e.nr)); }
    void visitInstance(instance_t& i) override { log.push_back("instance " + i.uid.getName()); }
    void visitProcess(instance_t& p) override { log.push_back("process " + p.uid.getName()); }
    void visitFunction(function_t& f) override { log.push_back("func " + f.uid.getName()); }
    void visitTypeDef(symbol_t s) override { log.push_back("typedef " + s.getName()); }

    std::string skipped;
    std::vector<std::string> log;
};

// A new document holds exactly one global, the clock t(0), whose symbol data points at its
// variable record, which has no initialiser.
TEST(System, NewDocument) {
    TimedAutomataSystem doc;
    const frame_t& globals = doc.getGlobals().frame;
    ASSERT_EQ(globals.getSize(), 1u);
    EXPECT_EQ(globals.getSymbol(0).getName(), "t(0)");
    EXPECT_EQ(globals.getSymbol(0).getType().getKind(), CLOCK);
    EXPECT_FALSE(globals.hasParent());
    ASSERT_EQ(doc.getGlobals().variables.size(), 1u);
    EXPECT_TRUE(doc.getGlobals().variables.front().expr.empty());
    EXPECT_EQ(globals.getSymbol(0).getData(), &doc.getGlobals().variables.front());
    EXPECT_FALSE(doc.hasErrors() || doc.hasWarnings() || doc.hasPriorities());
    EXPECT_EQ(doc.getDefaultChannelPriority(), 0);
    EXPECT_EQ(doc.getProcessPriority("P"), 0);
    EXPECT_TRUE(doc.getBeforeUpdate().empty());
    // Without a positions table an error cannot be placed, so addError throws and records nothing.
    try {
        doc.addError(0, 1, "too early");
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "No positions have been added");
    }
    EXPECT_FALSE(doc.hasErrors());
}

class Document : public ::testing::Test {
protected:
    // Builds the fixture in declaration order; the Walk and count tests depend on that order,
    // duplicates included.
    Document() {
        declarations_t* globals = &doc.getGlobals();
        // addVariable returns a reference into the variables list, whose elements do not move, so
        // the pointer stays valid as more are added.
        x = &doc.addVariable(globals, prim(INT), "x", num(1));
        globals->frame.addSymbol("T", type_t::makeTypeDef("T", prim(INT), here));
        type_t index = type_t::makeRange(prim(INT), num(0), num(1), here);
        doc.addVariable(globals, type_t::makeArray(prim(CLOCK), index, here), "c", expression_t());
        function_t* f;
        // addFunction reports success through its return value and gives the new record through f;
        // a second f gives false.
        EXPECT_TRUE(
            globals->addFunction(type_t::makeFunction(prim(VOID_TYPE), {}, {}, here), "f", f));
        doc.addVariable(globals, type_t::makeRecord({prim(INT)}, {"a"}, here), "r", expression_t());
        doc.addVariable(globals, prim(COST), "cst", expression_t());
        // The duplicate const x is added inside the lambda, which runs at once; only its
        // TypeException message is kept for the test.
        duplicateVariable = duplicateMessage(
            [&] { doc.addVariable(globals, prim(INT).makePrefix(CONST, here), "x", num(2)); });

        frame_t params = frame_t::makeFrame();
        a = params.addSymbol("a", prim(INT));
        params.addSymbol("b", prim(INT).makePrefix(REF, here));
        // The template keeps the same parameter symbols, so a and b become the first entries of
        // P's frame.
        P = &doc.addTemplate("P", params);
        doc.addVariable(P, prim(BOOL), "v", expression_t());
        location_t& l0 = P->addLocation("L0", expression_t());
        location_t& l1 = P->addLocation("L1", num(1));
        // The duplicate L0 is still added, as location number 2 with invariant 7, before the error
        // is thrown.
        duplicateLocation = duplicateMessage([&] { P->addLocation("L0", num(7)); });
        P->addEdge(l0.uid, l1.uid, true);
        P->addEdge(l1.uid, l0.uid, false);
        // P's v lives in P's own frame, so a global v with the same name does not count as a
        // duplicate.
        doc.addVariable(globals, prim(INT), "v", expression_t());  // no duplicate of P's v

        Q = &doc.addTemplate("Q", frame_t::makeFrame());
        Q->addLocation("Q0", expression_t());

        frame_t free = frame_t::makeFrame();
        z = free.addSymbol("z", prim(INT));
        // P1 binds a to 1 and adds the free symbol z as its own parameter; P2 then binds z to the
        // global x, so P2 has no unbound parameters left.
        P1 = &doc.addInstance("P1", *P, free, {num(1)});
        P2 = &doc.addInstance("P2", *P1, frame_t::makeFrame(),
                              {expression_t::makeIdentifier(x->uid, here)});
        // Each process adds a global symbol under its instance's name, so Q, P1 and P2 now resolve
        // to processes.
        doc.addProcess(*Q);
        doc.addProcess(*P1);
        doc.addProcess(*P2);
    }

    TimedAutomataSystem doc;
    variable_t* x;
    template_t* P;
    template_t* Q;
    instance_t* P1;
    instance_t* P2;
    symbol_t a, z;
    std::string duplicateVariable, duplicateLocation;
};

// Seven variables: t(0), x, c, r, cst, the duplicate x and the global v; the name x resolves to
// the later one, which has no initialiser, while the first x stays at index 1.
TEST_F(Document, DuplicatesAreAddedThenReported) {
    EXPECT_EQ(duplicateVariable, "$Duplicate_definition_of x");
    const frame_t& globals = doc.getGlobals().frame;
    symbol_t found;
    ASSERT_TRUE(globals.resolve("x", found));
    EXPECT_NE(found, x->uid);
    EXPECT_TRUE(static_cast<variable_t*>(found.getData())->expr.empty());
    EXPECT_EQ(globals.getSymbol(1), x->uid);
    EXPECT_EQ(doc.getGlobals().variables.size(), 7u);  // t(0) x c r cst x v

    EXPECT_EQ(duplicateLocation, "$Duplicate_definition_of L0");
    ASSERT_EQ(P->locations.size(), 3u);
    EXPECT_EQ(P->locations.back().nr, 2);
    EXPECT_EQ(P->locations.back().invariant.getValue(), 7);

    function_t* again;
    // A duplicate function name makes addFunction return false, yet the record is stored, so the
    // list holds two functions.
    EXPECT_FALSE(doc.getGlobals().addFunction(prim(FUNCTION), "f", again));
    EXPECT_EQ(doc.getGlobals().functions.size(), 2u);
}

TEST_F(Document, TemplatesInstancesAndProcesses) {
    EXPECT_EQ(P->templ, P);
    EXPECT_EQ(P->unbound, 2);
    EXPECT_EQ(P->arguments, 0);
    EXPECT_EQ(P->uid.getType().toString(), "(instance a:(int) b:(ref (int)))");
    EXPECT_EQ(P->frame.getParent(), doc.getGlobals().frame);
    EXPECT_EQ(P->frame.getSymbol(0), a);  // the same parameter symbols
    // Six symbols in P's frame: parameters a and b, local v, and locations L0, L1 and the
    // duplicate L0.
    EXPECT_EQ(P->frame.getSize(), 6u);
    int32_t nr = 0;
    for (const location_t& l : P->locations) EXPECT_EQ(l.nr, nr++);
    EXPECT_EQ(P->edges.front().nr, 0);
    EXPECT_EQ(P->edges.back().nr, 1);
    EXPECT_EQ(P->edges.front().src, &P->locations.front());
    EXPECT_TRUE(P->edges.front().control);
    EXPECT_EQ(P->edges.front().select, frame_t());

    EXPECT_EQ(P1->templ, P);
    EXPECT_EQ(P1->arguments, 1);
    EXPECT_EQ(P1->unbound, 1);
    EXPECT_EQ(P1->parameters.getSize(), 3u);  // z, then a and b
    ASSERT_EQ(P1->mapping.size(), 1u);
    EXPECT_EQ(P1->mapping.at(a).getValue(), 1);

    EXPECT_EQ(P2->templ, P);
    EXPECT_EQ(P2->unbound, 0);
    ASSERT_EQ(P2->mapping.size(), 2u);
    EXPECT_EQ(P2->mapping.at(z).getSymbol(), x->uid);

    const frame_t& globals = doc.getGlobals().frame;
    symbol_t s;
    ASSERT_TRUE(globals.resolve("Q", s));  // the process took the name over
    EXPECT_EQ(s.getType().getKind(), PROCESS);
    EXPECT_EQ(s.getType().toString(), "(process Q0:(location))");
    ASSERT_TRUE(globals.resolve("P1", s));
    EXPECT_EQ(s.getType().getKind(), PROCESSSET);
    EXPECT_EQ(s.getType().getLabel(0), "z");
    ASSERT_TRUE(globals.resolve("P2", s));
    EXPECT_EQ(s.getType().getKind(), PROCESS);
    EXPECT_EQ(s.getType().size(), 6u);

    std::list<instance_t>& processes = doc.getProcesses();
    ASSERT_EQ(processes.size(), 3u);
    EXPECT_EQ(processes.front().templ, Q);
    // Q's process symbol was the third of the last three globals added, ahead of P1's and P2's.
    EXPECT_EQ(processes.front().uid, globals.getSymbol(globals.getSize() - 3));
    EXPECT_EQ(processes.back().mapping.size(), 2u);
}

// Priority 0 set for a process or a channel leaves hasPriorities false; the nonzero default turns
// it on, later calls never turn it off, and the last priority for P1 wins.
TEST_F(Document, PrioritiesAndUpdates) {
    doc.setProcessPriority("Q", 0);
    doc.addChannelPriority(num(0), 0);
    EXPECT_FALSE(doc.hasPriorities());
    doc.setDefaultChannelPriority(2);
    EXPECT_TRUE(doc.hasPriorities());
    doc.setProcessPriority("Q", 0);
    doc.setProcessPriority("P1", 3);
    doc.setProcessPriority("P1", 4);
    EXPECT_TRUE(doc.hasPriorities());  // never cleared
    EXPECT_EQ(doc.getProcessPriority("P1"), 4);
    EXPECT_EQ(doc.getDefaultChannelPriority(), 2);
    EXPECT_EQ(doc.getChannelPriorities().size(), 1u);
    doc.setAfterUpdate(num(5));
    EXPECT_EQ(doc.getAfterUpdate().getValue(), 5);
    EXPECT_TRUE(doc.getBeforeUpdate().empty());
}

// Entries must come in increasing position order; an error's start and end each resolve to the
// last entry at or before them.
TEST_F(Document, PositionedErrors) {
    doc.addPosition(1000, 0, 1, "/nta/declaration");
    doc.addPosition(1010, 10, 2, "/nta/declaration");
    doc.addPosition(1020, 0, 1, "/nta/template[1]/declaration");
    doc.addError(1012, 1022, "$Some_error");
    // Position 5 lies before the first entry, so it resolves to that entry and gets column 5 -
    // 1000 = -995.
    doc.addError(5, 1000, "early");  // before the first entry: the first entry
    // An end past the last entry resolves to the last entry added so far, at 1020.
    doc.addWarning(1020, 0xFFFFFFFF, "w");
    // findPosition returns a copy, so adding an entry afterwards does not change line.
    Positions::line_t line = doc.findPosition(1015);
    doc.addPosition(1030, 0, 2, "/nta/system");  // the copy stays valid
    EXPECT_EQ(line.line, 2u);

    ASSERT_EQ(doc.getErrors().size(), 2u);
    const KESTO::error_t& e = doc.getErrors()[0];
    EXPECT_EQ(e.start.position, 1010u);
    EXPECT_EQ(e.start.line, 2u);
    EXPECT_EQ(e.end.path, "/nta/template[1]/declaration");
    EXPECT_EQ(e.position.end, 1022u);
    std::ostringstream out;
    out << e << '\n' << doc.getErrors()[1];
    EXPECT_EQ(out.str(),
              "$Some_error in /nta/declaration at line 2 column 2 to line 1 column 2\n"
              "early in /nta/declaration at line 1 column -995 to line 1 column 0");
    EXPECT_EQ(doc.getWarnings()[0].end.path,
              "/nta/template[1]/declaration");  // the last entry then

    // clearErrors drops only errors; the warning stays.
    doc.clearErrors();
    EXPECT_FALSE(doc.hasErrors());
    EXPECT_TRUE(doc.hasWarnings());
    // 1029 lies before the last entry at 1030, so addPosition rejects it.
    EXPECT_THROW(doc.addPosition(1029, 0, 3, ""), std::logic_error);

    KESTO::error_t plain{doc.findPosition(1030), doc.findPosition(1030), {1031, 1032}, "m"};
    plain.start.path = "";
    out.str("");
    out << plain;
    // An empty start path drops the " in" part; columns come from the span: 1031 - 1030 = 1, 1032
    // - 1030 = 2.
    EXPECT_EQ(out.str(), "m at line 2 column 1 to line 2 column 2");
}

TEST_F(Document, Walk) {
    Recorder recorder;
    recorder.skipped = "Q";
    doc.accept(recorder);
    // Globals and functions come in declaration order with duplicates, then each template's
    // variables, locations and edges; then every template and instance as an instance, the
    // processes, and the end.
    const std::vector<std::string> expected = {
        "start",      "var t(0)",   "var x",       "typedef T",   "var c",     "func f",
        "var r",      "var x",      "var v",       "template P",  "var v",     "loc L0",
        "loc L1",     "loc L0",     "edge 0",      "edge 1",      "end P",     "template Q",
        "instance P", "instance Q", "instance P1", "instance P2", "process Q", "process P1",
        "process P2", "end",
    };
    EXPECT_EQ(recorder.log, expected);
}

}  // namespace
