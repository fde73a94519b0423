#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "server_process.h"
#include "session_fixture.h"

namespace {

using session::accepted;
using session::check;
using session::error;
using session::escaped;
using session::expectSession;
using session::load;
using session::testModel;
using session::verdict;

// One process P in location a (invariant x <= 2) with a self-loop that needs
// x >= 3: loaded without errors, and told apart from the other models by its
// initial state.
const std::string loop =
    session::model("clock x;", {{"a", "x <= 2"}}, {{"a", "a", "x >= 3", "x = 0"}});
const std::string loopAccepted = accepted(".", "t(0) x .", "P\nP\n.\n");
const std::string loopInitial = "ok\n" + session::state({0}, {{0, 1, 0}, {1, 0, 4}}, {});

// A model with one template P: location a with the invariant, a transition
// to location b with the labels.
std::string model(const std::string& globals, const std::string& invariant,
                  const session::Transition& transition, const std::string& parameter = "") {
    return session::model(globals, {{"a", invariant}, {"b"}}, {transition}, "", parameter);
}

TEST(ModelLoading, TestModelsListTheirVariablesClocksAndProcesses) {
    for (const char* name : {"fischer", "train_gate", "dispatch"}) {
        SCOPED_TRACE(name);
        expectSession(load(testModel(name)), session::testModelAccepted(name));
    }
}

TEST(ModelLoading, ArgumentTextsAreEscapedAndWarningsListed) {
    const std::string xml =
        "<nta><declaration>typedef struct { int f; } rec_t;\nconst rec_t r = { 3 };\n"
        "int v;</declaration><template><name>P</name><parameter>const int k</parameter>"
        "<location id=\"a\"><name>a</name></location><init ref=\"a\"/>"
        "<transition><source ref=\"a\"/><target ref=\"a\"/>"
        "<label kind=\"assignment\">v + 1</label></transition></template>"
        "<instantiation>Q = P(r.f);</instantiation><system>system Q;</system></nta>";
    expectSession(load(xml),
                  "ok\nwarning\n/nta/template[1]/transition[1]/label[1].\n1 1 1 6\n"
                  "$Expression_does_not_have_any_effect.\n.\n1\nv .\nt(0) .\n"
                  "Q\nP\nk\nr..f.\n.\n.\n");
}

TEST(ModelLoading, RejectedModelsAnswerTheirErrorsAndWarnings) {
    struct Case {
        const char* name;
        std::string xml;
        std::string items;
    };
    const Case cases[] = {
        {"syntax error on the second line of a declaration",
         model("clock x;\nint v = ;", "", {"a", "b"}),
         "error\n/nta/declaration.\n2 9 2 10\nsyntax error, unexpected ';'.\n"},
        {"type error and warning, errors first", model("int v;", "v = 2", {"a", "b", "", "v + 1"}),
         "error\n/nta/template[1]/location[1]/label[1].\n1 1 1 6\n"
         "$Invariant_must_be_side-effect_free.\n"
         "warning\n/nta/template[1]/transition[1]/label[1].\n1 1 1 6\n"
         "$Expression_does_not_have_any_effect.\n"},
        {"unknown name in a guard", model("clock x;", "", {"a", "b", "w == 1"}),
         "error\n/nta/template[1]/transition[1]/label[1].\n1 1 1 2\n$Unknown_identifier: w.\n"},
        {"too many locations, an error of the whole document",
         model("typedef int[0,33000] id_t;", "", {"a", "b"}, "const id_t i"),
         "error\n/nta.\n0 0 0 0\nCannot handle systems with more than 65535 locations.\n"},
        {"initial state undefined", model("int v = 0;", "v > 0", {"a", "b"}),
         "error\n/nta.\n0 0 0 0\nThe initial state is undefined.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectSession(load(c.xml) + "getInitialState\n",
                      "ok\n" + c.items + ".\n0\n" + error("No system received"));
    }
}

TEST(ModelLoading, WhatARejectedModelLeavesCurrent) {
    // Parse and type errors keep the previous model; errors of the new
    // model's compilation, its initial state or a failure that is no model
    // error leave none.
    const std::string syntaxError = model("clock x;\nint v = ;", "", {"a", "b"});
    expectSession(load(loop) + load(syntaxError) + "getInitialState\n",
                  loopAccepted +
                      "ok\nerror\n/nta/declaration.\n2 9 2 10\n"
                      "syntax error, unexpected ';'.\n.\n0\n" +
                      loopInitial);
    expectSession(load(loop) + load(model("int v = 0;", "v > 0", {"a", "b"})) + "getInitialState\n",
                  loopAccepted +
                      "ok\nerror\n/nta.\n0 0 0 0\nThe initial state is undefined.\n.\n0\n" +
                      error("No system received"));
    expectSession(load(loop) + load(model("clock x; int v = 0;", "x <= 10 / v", {"a", "b"})) +
                      "getInitialState\n",
                  loopAccepted + error("Division by zero") + error("No system received"));
}

// The XML library's reason comes with its place in the block; a document
// that ends early is answered as such, on every version of the library.
TEST(ModelLoading, MalformedDocumentsAreErrorsAndTheServerGoesOn) {
    const std::pair<std::string, const char*> cases[] = {
        {"<nta><foo/></nta>", "Unknown tag in XML file"},
        {"<nta><declaration>int v;", "Unexpected end of XML document"},
        {"\n", "Unexpected end of XML document"},
        {"<nta></nta", "Unexpected end of XML document"},
        {"<nta>\n<declaration>int v;</nta>",
         "XML error at line 2, column 26: Opening and ending tag mismatch: declaration line 2 and "
         "nta"},
        // A fault before the end, or in the text that the end cuts short, is
        // no document that ended early.
        {"<nta><declaration>int v;</declaration><system>system P; // P & Q</system></nta>",
         "XML error at line 1, column 63: xmlParseEntityRef: no name"},
        {"<nta><template><location id=\"a><name>s</name></location></template></nta>",
         "XML error at line 1, column 32: Unescaped '<' not allowed in attributes values"},
        {"<nta><declaration>int v;&;",
         "XML error at line 1, column 26: xmlParseEntityRef: no name"},
        {"<nta><declaration>int v; <<",
         "XML error at line 1, column 27: StartTag: invalid element name"},
    };
    for (const auto& [document, message] : cases) {
        SCOPED_TRACE(document);
        expectSession(load(loop) + load(document) + "getInitialState\n",
                      loopAccepted + error(message) + loopInitial);
    }
    // The library's words for a NUL byte differ between its versions.
    int status = -1;
    const std::string answers = runSession(
        load(loop) + load(std::string("<nta><declaration>int v;\0</declaration></nta>", 46)) +
            "getInitialState\n",
        status);
    const std::string before =
        session::banner + loopAccepted + "error\nXML error at line 1, column 25: ";
    const std::string after = "\n.\n" + loopInitial;
    ASSERT_TRUE(answers.starts_with(before) && answers.ends_with(after) &&
                answers.size() > before.size() + after.size())
        << answers;
    EXPECT_EQ(answers.find('\n', before.size()), answers.size() - after.size()) << answers;
}

// The text of an element is all of its text, whatever comments, processing
// instructions or CDATA sections cut it into.
TEST(ModelLoading, TextCutByCommentsInstructionsOrCDataKeepsItsVerdicts) {
    // A text in two halves, raw: the places where text goes into the model.
    struct Cut {
        const char* head;
        const char* tail;
    };
    enum Site { DECLARATION, NAME, INVARIANT, GUARD, ASSIGNMENT, SYSTEM, SITES };
    const Cut cuts[SITES] = {
        {"clock x;\nchan c;", "\nint[0,9] k = 3;\nint[0,9] n;"},
        {"p", "1"},
        {"x <= ", "5"},
        {"x >= 1", " && n == 7"},
        {"n = k + 1,", " k = 0"},
        {"system P,", " Q;"},
    };
    // P reaches p1 only where n == 7, and p2 only past its invariant; Q
    // makes n 4 and k 0. Every site written plainly but the one given.
    auto twoProcesses = [&](Site cut, const std::string& written) {
        std::string text[SITES];
        for (int site = 0; site < SITES; ++site) {
            text[site] =
                site == cut ? written : escaped(std::string(cuts[site].head) + cuts[site].tail);
        }
        return "<nta><declaration>" + text[DECLARATION] +
               "</declaration><template><name>P</name>"
               "<location id=\"p0\"><name>p0</name><label kind=\"invariant\">" +
               text[INVARIANT] + "</label></location><location id=\"p1\"><name>" + text[NAME] +
               "</name></location><location id=\"p2\"><name>p2</name></location>"
               "<init ref=\"p0\"/><transition><source ref=\"p0\"/><target ref=\"p1\"/>"
               "<label kind=\"guard\">" +
               text[GUARD] +
               "</label></transition><transition><source ref=\"p0\"/><target ref=\"p2\"/>"
               "<label kind=\"guard\">x &gt;= 6</label></transition></template>"
               "<template><name>Q</name><location id=\"q0\"><name>q0</name></location>"
               "<location id=\"q1\"><name>q1</name></location><init ref=\"q0\"/>"
               "<transition><source ref=\"q0\"/><target ref=\"q1\"/>"
               "<label kind=\"assignment\">" +
               text[ASSIGNMENT] + "</label></transition></template><system>" + text[SYSTEM] +
               "</system></nta>";
    };
    const std::string checks =
        check("E<> P.p1") + check("E<> P.p2") + check("E<> Q.q1 && n == 4 && k == 0");
    const std::string verdicts = accepted("k n .", "t(0) x .", "P\nP\n.\nQ\nQ\n.\n") +
                                 verdict("F") + verdict("F") + verdict("T");
    expectSession(load(twoProcesses(SITES, "")) + checks, verdicts);

    // How a form writes the two halves: escaped, or raw in CDATA.
    struct Form {
        const char* before;
        const char* between;
        const char* after;
        bool raw = false;
    };
    const Form forms[] = {
        {"<!-- why -->", "", ""},
        {"", "<!-- why -->", ""},
        {"", "", "<!-- why -->"},
        {"", "<?note x?>", ""},
        {"<?note x?>", "<!--\n--><?note y?>", "<!---->"},
        {"<![CDATA[", "]]><![CDATA[", "]]>", true},
    };
    // One session per site, loading each form in turn.
    for (int site = 0; site < SITES; ++site) {
        std::string input;
        std::string answers;
        for (const Form& form : forms) {
            const Cut& cut = cuts[site];
            const std::string written = form.before + (form.raw ? cut.head : escaped(cut.head)) +
                                        form.between + (form.raw ? cut.tail : escaped(cut.tail)) +
                                        form.after;
            input += load(twoProcesses(static_cast<Site>(site), written)) + checks;
            answers += verdicts;
        }
        SCOPED_TRACE(cuts[site].head);
        expectSession(input, answers);
    }
}

// What an element's text cannot hold is an error at its place, never a silent
// loss: the model is rejected and the one before stays. No entity is ever
// expanded, not even from a file whose text would mend the model.
TEST(ModelLoading, EntityReferencesAndElementsInTextAreErrors) {
    const std::filesystem::path mending = std::filesystem::temp_directory_path() /
                                          ("tempra_entity_" + std::to_string(::getpid()) + ".txt");
    std::ofstream(mending) << "int v;";
    // One process with a self-loop, its global declarations and guard as
    // written.
    auto loopWith = [](const std::string& doctype, const std::string& declaration,
                       const std::string& guard) {
        return doctype + "<nta><declaration>" + declaration +
               "</declaration><template><name>P</name><location id=\"a\"><name>a</name>"
               "</location><init ref=\"a\"/><transition><source ref=\"a\"/>"
               "<target ref=\"a\"/><label kind=\"guard\">" +
               guard + "</label></transition></template><system>system P;</system></nta>";
    };
    const std::string unexpanded =
        "error\n/nta/declaration.\n2 1 2 2\nUnexpanded entity reference in text.\n"
        "error\n/nta/template[1]/transition[1]/label[1].\n1 5 1 6\n$Unknown_identifier: v.\n";
    const std::pair<std::string, std::string> cases[] = {
        {loopWith("<!DOCTYPE nta [<!ENTITY e 'int v;'>]>", "clock x;\n&e;", "x &lt; v"),
         unexpanded},
        {loopWith("<!DOCTYPE nta [<!ENTITY e SYSTEM '" + mending.string() + "'>]>", "clock x;\n&e;",
                  "x &lt; v"),
         unexpanded},
        {loopWith("<!DOCTYPE nta [<!ENTITY e SYSTEM 'file://" + mending.string() + "'>]>",
                  "clock x;\n&e;", "x &lt; v"),
         unexpanded},
        {loopWith("", "clock x; int v;", "x &lt; v<nail/> &amp;&amp; x &gt; 1"),
         "error\n/nta/template[1]/transition[1]/label[1].\n1 6 1 7\n"
         "Unexpected element in text.\n"},
    };
    for (const auto& [document, errors] : cases) {
        SCOPED_TRACE(document);
        expectSession(load(loop) + load(document) + "getInitialState\n",
                      loopAccepted + "ok\n" + errors + ".\n0\n" + loopInitial);
    }
    std::filesystem::remove(mending);
}

// The model of one edge s -> t with what the reader cannot take spliced in:
// a long text full of faults, each of which once moved the positions of all
// later text on by the text before it until they wrapped and ended the
// server; a label in a label, once read as a label of the edge; an entity
// between elements, once passed over; and one in an attribute, once expanded
// wherever it was named. Each is refused at its place, the model before
// stays and the server goes on.
TEST(ModelLoading, WhatTheReaderCannotTakeIsRefusedAtItsPlace) {
    const std::string edge = session::model("clock x; int v;", {{"s", "x <= 2"}, {"t"}},
                                            {{"s", "t", "x >= 1", "v = 1"}});
    const auto spliced = [&](const std::string& doctype, const std::string& from,
                             const std::string& to) {
        std::string xml = doctype + edge;
        xml.replace(xml.find(from), from.size(), to);
        return xml;
    };
    const auto repeated = [](const std::string& text, int times) {
        std::string all;
        for (int i = 0; i < times; ++i) all += text;
        return all;
    };
    const auto rejection = [](const std::string& path, const char* place, const char* message) {
        return "ok\nerror\n" + path + ".\n" + place + "\n" + message + ".\n.\n0\n";
    };
    const std::string transition = "/nta/template[1]/transition[1]";
    const std::pair<std::string, std::string> cases[] = {
        {spliced("<!DOCTYPE nta [<!ENTITY e ''>]>", "x &gt;= 1",
                 std::string(200000, ' ') + repeated("&e;", 25000)),
         rejection(transition + "/label[1]", "1 200001 1 200002",
                   "Unexpanded entity reference in text")},
        {spliced(
             "", "</transition>",
             "<label kind=\"comments\">" + repeated("<nail/>y", 25000) + "</label></transition>"),
         rejection(transition + "/label[3]", "1 1 1 2", "Unexpected element in text")},
        {spliced(
             "", "</transition>",
             "<label kind=\"comments\"><label kind=\"guard\">false</label></label></transition>"),
         rejection(transition + "/label[3]", "1 1 1 2", "Unexpected element in text")},
        {spliced("<!DOCTYPE nta [<!ENTITY g \"<label kind='guard'>false</label>\">]>",
                 "</transition>", "&g;</transition>"),
         rejection(transition, "1 1 1 2", "Unexpanded entity reference")},
        // The reference is refused; what is left of the attribute names no
        // location. (Expanded, it would be 200 kB, below what later versions
        // of the XML library refuse of their own.)
        {spliced("<!DOCTYPE nta [<!ENTITY q '" + std::string(10000, 'q') + "'>]>",
                 "<source ref=\"s\"/>", "<source ref=\"" + repeated("&q;", 20) + "\"/>"),
         error("Missing reference")},
    };
    for (const auto& [document, answer] : cases) {
        SCOPED_TRACE(document.substr(0, 200));
        expectSession(load(loop) + load(document) + "getInitialState\n",
                      loopAccepted + answer + loopInitial);
    }
    expectSession(load(edge) + check("E<> P.t && v == 1"),
                  accepted("v .", "t(0) x .", "P\nP\n.\n") + verdict("T"));
}

// An attribute that the document's DTD gives by default is read as written
// out: references to characters give them, a reference to an entity is
// refused at the element that takes it, and so are a value that the
// attribute's type does not allow and one to an entity that the document does
// not declare, which the library would drop from the default. A
// document cut short ends early, and one with a fault before its end keeps
// the fault's place, as the server has the text (with the line end of its
// last line); on every version of the XML library.
TEST(ModelLoading, DefaultsReadAsWrittenAndCutDocumentsEndEarly) {
    const std::string edge = session::model("clock x; int v;", {{"s", "x <= 2"}, {"t"}},
                                            {{"s", "t", "x >= 1", "v = 1"}});
    const auto spliced = [&](const std::string& doctype,
                             std::initializer_list<std::pair<std::string, std::string>> changes) {
        std::string xml = doctype + "\n" + edge;
        for (const auto& [from, to] : changes) xml.replace(xml.find(from), from.size(), to);
        return xml;
    };
    const std::string names = accepted("v .", "t(0) x .", "P\nP\n.\n");
    const std::string noKind = "<label>x &gt;= 1</label>";
    const std::string guard = "<label kind=\"guard\">x &gt;= 1</label>";
    const std::string toDefault = "<target/>";
    const std::string u = "<location id=\"b&amp;#38;c\"><name>u</name></location><init";
    const std::string target = "<target ref=\"t\"/>";
    const std::string tId = "<location id=\"t\">";
    struct Case {
        std::string document;
        std::string properties;
        std::string answers;
    };
    const Case cases[] = {
        {spliced("<!DOCTYPE nta [<!ATTLIST label kind CDATA \"guard\">]>", {{guard, noKind}}),
         check("E<> P.t && x < 1") + check("E<> P.t && v == 1"),
         names + verdict("F") + verdict("T")},
        {spliced("<!DOCTYPE nta [<!ENTITY e \"guard\"><!ATTLIST label kind CDATA \"&e;\">]>",
                 {{guard, noKind}}),
         "",
         "ok\nerror\n/nta/template[1]/transition[1]/label[1].\n1 1 1 2\n"
         "Unexpanded entity reference in attribute.\n.\n0\n"},
        {spliced("<!DOCTYPE nta [<!ATTLIST target ref CDATA \"b&amp;c\">]>",
                 {{target, toDefault}, {tId, "<location id=\"b&amp;c\">"}}),
         check("E<> P.t && v == 1"), names + verdict("T")},
        {spliced("<!DOCTYPE nta [<!ATTLIST target ref CDATA \"b&amp;c\">]>",
                 {{target, toDefault}, {tId, "<location id=\"b&amp;c\">"}, {"<init", u}}),
         check("E<> P.t && v == 1") + check("E<> P.u && v == 1"),
         names + verdict("T") + verdict("F")},
        // Of a type that the value does not fit: the library drops it.
        {spliced("<!DOCTYPE nta [<!ENTITY e \"guard\">\n<!ATTLIST label kind NMTOKEN \"&e;\">]>",
                 {{guard, noKind}}),
         "",
         error("XML error at line 2, column 35: Attribute label of kind: invalid default value")},
        {spliced("<!DOCTYPE nta [<!ENTITY e \"guard\">\n"
                 "<!ATTLIST label kind (guard|assignment|invariant) \"&e;\">]>",
                 {{guard, noKind}}),
         "",
         error("XML error at line 2, column 56: Attribute label of kind: invalid default value")},
        {spliced("<!DOCTYPE nta [<!ENTITY a \"gu\"><!ENTITY e \"&a;ard\">\n"
                 "<!ATTLIST label kind NMTOKEN \"&e;\">]>",
                 {{guard, noKind}}),
         "",
         error("XML error at line 2, column 35: Attribute label of kind: invalid default value")},
        {spliced("<!DOCTYPE nta [<!ATTLIST label kind NMTOKEN \"guard\">]>", {{guard, noKind}}),
         check("E<> P.t && x < 1"), names + verdict("F")},
        {spliced("<!DOCTYPE nta [<!ATTLIST label kind (guard|assignment|invariant) \"guard\">]>",
                 {{guard, noKind}}),
         check("E<> P.t && x < 1"), names + verdict("F")},
        {spliced("<!DOCTYPE nta [<!ATTLIST label kind NMTOKEN \"&#103;uard\">]>",
                 {{guard, noKind}}),
         check("E<> P.t && x < 1"), names + verdict("F")},
        {spliced("<!DOCTYPE nta SYSTEM \"models.dtd\">",
                 {{"kind=\"guard\"", "kind=\"guard&zz;\""}}),
         "", error("XML error at line 2, column 280: Entity 'zz' not defined")},
        // Where no attribute takes it, a default that loses a reference is
        // no fault.
        {spliced("<!DOCTYPE nta SYSTEM \"nta.dtd\" [<!ATTLIST nta a CDATA \"&zz;\">]>", {}),
         check("E<> P.t && v == 1"), names + verdict("T")},
        {spliced("<!DOCTYPE nta [<!ENTITY % x \"<!ELEMENT q ANY>\"> %x;]>",
                 {{"id=\"t\"", "id=\"t&zz;\""}, {"ref=\"t\"", "ref=\"t&zz;\""}}),
         "", error("XML error at line 2, column 174: Entity 'zz' not defined")},
        {edge.substr(0, edge.find("<init ref=\"s\"/") + 14), "",
         error("Unexpected end of XML document")},
        {"<nta><!-", "", error("Unexpected end of XML document")},
        {"<!DOCTYPE nta [<!ENTITY % p \"\"> %p;]>\n<nta><system>system P;</system>", "",
         error("Unexpected end of XML document")},
        {"<?xml version=\"1.0\" standalone=\"yes\"?><!DOCTYPE nta [<!ENTITY % p \"\"> %p;]>\n"
         "<nta><system>system P;</system>",
         "", error("Unexpected end of XML document")},
        {"<nta><declaration>int v; // \xc3", "", error("Unexpected end of XML document")},
        {"<?xml ve", "", error("Unexpected end of XML document")},
        {"<!DOCTYPE nta [<!ELEM", "", error("Unexpected end of XML document")},
        {spliced("<!DOCTYPE nta [<!ELEMENT nta ANY>]x>", {}), "",
         error("XML error at line 1, column 35: DOCTYPE improperly terminated")},
        {spliced("<!DOCTYPE nta [<!ELEMENT nta AN\"Y>]>", {}), "",
         error("XML error at line 1, column 30: xmlParseElementDecl: 'EMPTY', 'ANY' or '(' "
               "expected")},
    };
    for (const auto& [document, properties, answers] : cases) {
        SCOPED_TRACE(document);
        if (properties.empty()) {
            expectSession(load(loop) + load(document) + "getInitialState\n",
                          loopAccepted + answers + loopInitial);
        } else {
            expectSession(load(document) + properties, answers);
        }
    }
}

TEST(ModelLoading, BlocksDropCarriageReturnsAndNeedTheirEndLine) {
    std::string crlf;
    for (char c : loop + "\n") crlf += c == '>' ? std::string(">\r\n") : std::string(1, c);
    expectSession("newXMLSystem2\r\n", session::unknown("newXMLSystem2\r"));
    expectSession("newXMLSystem2\n" + crlf + ".\r\ngetInitialState\n", loopAccepted + loopInitial);
    expectSession("newXMLSystem2\n" + loop + "\n.",
                  error("Protocol violation when receiving system"));
}

TEST(ModelLoading, OldSyntaxOnlyUnderItsSwitch) {
    const std::string handover = load(testModel("handover_old"));
    const std::string names =
        accepted("buf .", "t(0) S.c R.d .",
                 "S\nSender\nb\nbuf.\nlo\nTMIN.\nhi\nTMAX.\n.\nR\nReceiver\nb\nbuf.\n.\n");
    expectSession(handover, names, 0, {"TEMPRA_OLD_SYNTAX="});
    int status = -1;
    const std::string answer = runSession(handover, status);
    EXPECT_TRUE(answer.starts_with(std::string(session::banner) + "ok\nerror\n")) << answer;
    EXPECT_TRUE(answer.ends_with("\n.\n0\n")) << answer;
}

TEST(ModelLoading, CompileOnlyDumpsTheFirstModelAndEnds) {
    int status = -1;
    const std::string answer =
        runSession(load(loop) + "getInitialState\n", status, {"TEMPRA_COMPILE_ONLY="});
    EXPECT_TRUE(answer.starts_with(std::string(session::banner) + "layout\n")) << answer;
    EXPECT_EQ(answer.find("ok\n", 5), std::string::npos) << answer;
    EXPECT_EQ(status, 0);
}

}  // namespace
