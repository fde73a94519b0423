// Faulty XML models read into a document: the errors, then the warnings, as
// the client will get them, placed by element path, line and column (columns
// count from 0).
#include <gtest/gtest.h>

#include <string>

#include "document_dump.h"
#include "modellang/parser/system_builder.h"
#include "modellang/parser/xml_reader.h"

namespace {

using namespace KESTO;

std::string problems(const std::string& xml, bool newSyntax) {
    TimedAutomataSystem document;
    SystemBuilder builder(&document);
    EXPECT_EQ(readXMLBuffer(xml.c_str(), &builder, newSyntax), 0) << xml;
    return dumpErrors(document) + dumpWarnings(document);
}

std::string nta(const std::string& body) {
    return "<nta>" + body + "</nta>";
}

// A template P with one location s, its initial one.
const std::string P =
    "<template><name>P</name><location id='p'><name>s</name></location><init ref='p'/>"
    "</template>";

struct Case {
    bool newSyntax;
    std::string xml;
    const char* problems;
};

TEST(XmlErrorsTest, ProblemsArePlacedInTheirElements) {
    const Case cases[] = {
        // Global declarations over several lines.
        {true,
         nta("<declaration>int x;\nint y\nclock z;</declaration>" + P +
             "<system>system P;</system>"),
         "syntax error, unexpected T_CLOCK, expecting ';' or ',' in /nta/declaration at line 3 "
         "column 0 to line 3 column 5\n"},
        // Names.
        {true,
         nta("<template><name>state</name><location id='a'><name>1x</name></location>"
             "<init ref='a'/></template>" +
             P + "<system>system P;</system>"),
         "$Keywords_are_not_allowed_here in /nta/template[1]/name at line 1 column 0 to line 1 "
         "column 5\n"
         "Invalid identifier in /nta/template[1]/location[1]/name at line 1 column 0 to line 1 "
         "column 2\n"},
        // Locations: a duplicate keeps no marks; urgent and committed clash.
        {true,
         nta("<declaration>clock x;</declaration><template><name>P</name>"
             "<location id='a'><name>s</name></location>"
             "<location id='b'><name>s</name><committed/></location>"
             "<location id='c'><name>u</name><urgent/><committed/></location>"
             "<location id='d'><name>v</name><label kind='invariant'>x &lt;</label></location>"
             "<init ref='a'/></template><system>system P;</system>"),
         "$Duplicate_definition_of s in /nta/template[1]/location[2] at line 1 column 0 to line 1 "
         "column 1\n"
         "$States_cannot_be_committed_and_urgent_at_the_same_time in /nta/template[1]/location[3] "
         "at line 1 column 0 to line 1 column 1\n"
         "syntax error, unexpected $end in /nta/template[1]/location[4]/label[1] at line 1 column "
         "2 to line 1 column 3\n"},
        // Generated names carry the id unchanged, also characters of formats.
        {true,
         nta("<template><name>P</name><location id='%s%n'/><location id='%s%n'/>"
             "<init ref='%s%n'/></template><system>system P;</system>"),
         "$Duplicate_definition_of _%s%n in /nta/template[1]/location[2] at line 1 column 0 to "
         "line 1 column 1\n"},
        // Locations without an id can only be named; labels without a kind
        // are passed over.
        {true,
         nta("<template><name>P</name><location/><location><name>n</name></location>"
             "<location/><location id='a'><label>(</label></location><init ref='a'/>"
             "<transition><source ref='a'/><target ref='a'/><label>)</label></transition>"
             "</template><system>system P;</system>"),
         "$Duplicate_definition_of _ in /nta/template[1]/location[3] at line 1 column 0 to line 1 "
         "column 1\n"},
        {true,
         nta("<template><name>P</name><location id='a'/></template><template><name>Q</name>"
             "<location id='b'/><init/></template><system>system P, Q;</system>"),
         "$Missing_initial_location in /nta/template[1] at line 1 column 0 to line 1 column 1\n"
         "$Missing_initial_location in /nta/template[2] at line 1 column 0 to line 1 column 1\n"},
        {true,
         nta("<template><name>P</name><parameter>int</parameter><location id='a'/>"
             "<init ref='a'/></template><system>system P;</system>"),
         "syntax error, unexpected $end in /nta/template[1]/parameter at line 1 column 0 to line 1 "
         "column 3\n"},
        // Labels of a transition, over two lines; the warning comes last.
        {true,
         nta("<declaration>int id; chan c;</declaration><template><name>P</name>"
             "<location id='a'><name>s</name></location><init ref='a'/>"
             "<transition><source ref='a'/><target ref='a'/>"
             "<label kind='select'>id : int[0,1], b : bool</label>"
             "<label kind='guard'>id == 0 &amp;&amp;\n  y &gt; 1</label>"
             "<label kind='synchronisation'>c!</label>"
             "<label kind='assignment'>id = 1,\n  id =</label></transition></template>"
             "<system>system P;</system>"),
         "$Scalar_set_or_integer_expected in /nta/template[1]/transition[1]/label[1] at line 1 "
         "column 15 to line 1 column 23\n"
         "$Unknown_identifier: y in /nta/template[1]/transition[1]/label[2] at line 2 column 2 to "
         "line 2 column 3\n"
         "syntax error, unexpected $end in /nta/template[1]/transition[1]/label[4] at line 2 "
         "column 5 to line 2 column 6\n"
         "id $shadows_a_variable in /nta/template[1]/transition[1]/label[1] at line 1 column 0 to "
         "line 1 column 13\n"},
        // Ids are global: the source names a location of template A, which
        // template B does not have. The edge is not made, its labels change
        // nothing (their select binding is missing), the next edge is read.
        {true,
         nta("<declaration>int y; chan c;</declaration><template><name>A</name>"
             "<location id='a'><name>s</name></location><init ref='a'/></template>"
             "<template><name>B</name><location id='b'><name>t</name></location>"
             "<init ref='b'/><transition><source ref='a'/><target ref='b'/>"
             "<label kind='select'>i : int[0,1]</label><label kind='guard'>y &gt; i</label>"
             "<label kind='synchronisation'>c?</label>"
             "<label kind='assignment'>y = i</label></transition>"
             "<transition><source ref='b'/><target ref='b'/>"
             "<label kind='guard'>y &gt; 0</label></transition></template>"
             "<system>system A, B;</system>"),
         "$No_such_location_(source) in /nta/template[2] at line 1 column 0 to line 1 column 1\n"
         "$Unknown_identifier: i in /nta/template[2]/transition[1]/label[2] at line 1 column 4 to "
         "line 1 column 5\n"
         "$Unknown_identifier: i in /nta/template[2]/transition[1]/label[4] at line 1 column 4 to "
         "line 1 column 5\n"},
        // A template written in a template's declaration is refused and built
        // on its own; the outer template goes on with its locations and edges.
        {true,
         nta("<template><name>P</name><declaration>int y;\n"
             "process Q() { state q; init q; }</declaration>"
             "<location id='a'><name>s</name></location><init ref='a'/>"
             "<transition><source ref='a'/><target ref='a'/>"
             "<label kind='assignment'>y = 1</label></transition></template>"
             "<system>system P, Q;</system>"),
         "$Templates_cannot_be_nested in /nta/template[1]/declaration at line 2 column 0 to line 2 "
         "column 13\n"},
        {true,
         nta(P + "<instantiation>Q = P(1);\nR = Z();</instantiation><system>system Q;</system>"),
         "$Too_many_arguments in /nta/instantiation at line 1 column 0 to line 1 column 9\n"
         "$Not_a_template in /nta/instantiation at line 2 column 0 to line 2 column 5\n"
         "$No_such_process: Q in /nta/system at line 1 column 7 to line 1 column 8\n"},
        {true, nta(P + "<imports/><system>system P;</system>"),
         "$Missing_system_tag in /nta at line 1 column 0 to line 1 column 1\n"},
        // An empty text has no token of its own: its syntax error stands at
        // the last token of the text read before.
        {true, nta("<declaration>int x;</declaration>" + P + "<system/>"),
         "syntax error, unexpected $end in /nta/declaration at line 1 column 5 to line 1 column "
         "6\n"},
        // What a text cannot hold stands where it stood in the text, the first
        // of each text only. Lines count the line ends of comments and
        // instructions; columns do not count their characters.
        {true,
         "<!DOCTYPE nta [<!ENTITY e 'x'>]>" +
             nta("<declaration>int x;<!-- one\ntwo -->\nint &e;y;\n\n  &e;</declaration>" + P +
                 "<system>system<nail/> P;</system>"),
         "Unexpanded entity reference in text in /nta/declaration at line 3 column 4 to line 3 "
         "column 5\n"
         "Unexpected element in text in /nta/system at line 1 column 6 to line 1 column 7\n"},
        {true,
         nta("<declaration>int x;\n<!-- one\ntwo --><?pi three\nfour?>int y<!--\n--> z;"
             "</declaration>" +
             P + "<system>system P;</system>"),
         "syntax error, unexpected T_ID, expecting ';' or ',' in /nta/declaration at line 5 "
         "column 1 to line 5 column 2\n"},
        // Entity references outside texts stand at their element.
        {true,
         "<!DOCTYPE nta [<!ENTITY e 'x'>]>" +
             nta("<declaration>int x;</declaration><template><name>P</name>"
                 "<location id='p'><name>s</name></location><init ref='p'/>"
                 "<transition controllable='&e;'><source ref='p'/><target ref='p'/>"
                 "<label kind='guard'>x &gt; 0 &amp;&amp;<!-- a\nb --> x ==<?pi c\nd?>\n =</label>"
                 "&e;</transition></template><system>system P;</system>"),
         "Unexpanded entity reference in attribute in /nta/template[1]/transition[1] at line 1 "
         "column 0 to line 1 column 1\n"
         "Unexpanded entity reference in /nta/template[1]/transition[1] at line 1 column 0 to "
         "line 1 column 1\n"
         "syntax error, unexpected T_ASSIGNMENT in /nta/template[1]/transition[1]/label[1] at line "
         "4 "
         "column 1 to line 4 column 2\n"},
        // The old syntax: constants without "=", parameter groups, lists of
        // invariants and guards.
        {false,
         nta("<declaration>const N = 5;\nconst M 2;</declaration><template><name>P</name>"
             "<parameter>int a; const b, c</parameter><location id='a'>"
             "<label kind='invariant'>a &lt; 1,</label></location><init ref='a'/>"
             "<transition><source ref='a'/><target ref='a'/>"
             "<label kind='guard'>a &gt; 1, b =&lt; M,</label>"
             "<label kind='assignment'>a := 2</label></transition></template>"
             "<instantiation>Q := P(1, 2, 3);\nR = P(1);</instantiation>"
             "<system>system Q;</system>"),
         "syntax error, unexpected T_ASSIGNMENT in /nta/declaration at line 1 column 8 to line 1 "
         "column 9\n"
         "syntax error, unexpected $end in /nta/template[1]/location[1]/label[1] at line 1 column "
         "5 to line 1 column 6\n"
         "syntax error, unexpected $end in /nta/template[1]/transition[1]/label[1] at line 1 "
         "column 13 to line 1 column 14\n"
         "$Too_few_arguments in /nta/instantiation at line 2 column 0 to line 2 column 9\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(problems(c.xml, c.newSyntax), c.problems) << c.xml;
}

}  // namespace
