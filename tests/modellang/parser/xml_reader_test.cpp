#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlversion.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "modellang/parser/not_supported_exception.h"
#include "modellang/parser/xml_reader.h"
#include "modellang/type_exception.h"
#include "recording_builder.h"

namespace {

using namespace KESTO;

// The calls of one read, and the message of the exception that ended it.
struct Read {
    std::string log;
    std::string thrown;
    std::vector<std::string> paths;  // of the line entries
};

Read read(const std::string& xml, RecordingBuilder& builder, bool newSyntax = true) {
    Read result;
    try {
        EXPECT_EQ(readXMLBuffer(xml, &builder, newSyntax), 0);
    } catch (const std::exception& e) {
        result.thrown = e.what();
    }
    result.log = builder.log();
    for (const LineEntry& line : builder.lines) result.paths.push_back(line.path);
    return result;
}

Read read(const std::string& xml, bool newSyntax = true) {
    RecordingBuilder builder;
    return read(xml, builder, newSyntax);
}

// A document with one template T holding `body` (locations, init, transitions).
std::string withTemplate(const std::string& body) {
    return "<nta><template><name>T</name>" + body + "</template><system>system T;</system></nta>";
}

TEST(XmlReaderTest, WalksTheDocumentInItsOrder) {
    Read r = read(R"(<?xml version="1.0"?>
<nta>
  <declaration>int v;</declaration>
  <template>
    <name x="1" y="2">P</name>
    <parameter>int a</parameter>
    <declaration>clock x;</declaration>
    <location id="i0">
      <name>s0</name>
      <label kind="invariant">x &lt;= 2</label>
      <label kind="comments">not read</label>
    </location>
    <location id="i1"><name>s1</name><urgent/><committed/></location>
    <init ref="i0"/>
    <transition controllable="false">
      <source ref="i0"/>
      <target ref="i1"/>
      <label kind="select">e : int[0,1]</label>
      <label kind="guard">v == e</label>
      <label kind="synchronisation">c!</label>
      <label kind="assignment">v = a</label>
      <label kind="comments">not read</label>
      <nail x="1" y="2"/>
    </transition>
    <transition><source ref="i1"/><target ref="i0"/></transition>
  </template>
  <instantiation>Q = P(v);</instantiation>
  <system>system Q;</system>
</nta>)");
    EXPECT_EQ(r.thrown, "");
    // The parameters come before procBegin; the marks right after each location.
    EXPECT_EQ(r.log,
              "typeInt(0) typeDuplicate() declVar(v,0) typePop() "
              "typeInt(0) declParameter(a,0) procBegin(P) "
              "typeClock() typeDuplicate() declVar(x,0) typePop() "
              "exprId(x) exprNar(2) exprBinary(21) procState(s0,1) "
              "procState(s1,0) procStateCommit(s1) procStateUrgent(s1) procStateInit(s0) "
              "procEdgeBegin(s0,s1,0) exprNar(0) exprNar(1) typeBoundedInt(0) procSelect(e) "
              "exprId(v) exprId(e) exprBinary(22) procGuard() exprId(c) procSync(1) "
              "exprId(v) exprId(a) exprAssignment(40) procUpdate() procEdgeEnd(s0,s1) "
              "procEdgeBegin(s1,s0,1) procEdgeEnd(s1,s0) procEnd() "
              "instantiationBegin(Q,0,P) exprId(v) instantiationEnd(Q,0,P,1) process(Q) done()");
    EXPECT_EQ(r.paths, (std::vector<std::string>{
                           "/nta/declaration",
                           "/nta/template[1]/name",
                           "/nta/template[1]/parameter",
                           "/nta/template[1]",
                           "/nta/template[1]/declaration",
                           "/nta/template[1]/location[1]/name",
                           "/nta/template[1]/location[1]/label[1]",
                           "/nta/template[1]/location[1]",
                           "/nta/template[1]/location[2]/name",
                           "/nta/template[1]/location[2]",
                           "/nta/template[1]",
                           "/nta/template[1]/transition[1]/label[1]",
                           "/nta/template[1]/transition[1]/label[2]",
                           "/nta/template[1]/transition[1]/label[3]",
                           "/nta/template[1]/transition[1]/label[4]",
                           "/nta/template[1]",
                           "/nta/instantiation",
                           "/nta/system",
                       }));
}

TEST(XmlReaderTest, EmptyElementsCountAsAbsentAndStillNumberThePath) {
    Read r = read(R"(<nta><declaration/><template/>
        <template><name>A</name><parameter/><declaration></declaration>
          <location id="a"/><init ref="a"/><transition/></template>
        <template><name>B</name><location id="b"><label/></location><init ref="b"/>
          <transition><source ref="b"/><target ref="b"/><label/><label kind="guard">1</label>
            <label kind="guard">2</label><nail/></transition></template>
        <instantiation/><system/></nta>)");
    EXPECT_EQ(r.thrown, "");
    // A self-closing location is named after its id; instantiation and system
    // are parsed even when empty, each under its own path, and an empty
    // system text is a syntax error.
    EXPECT_EQ(r.log,
              "procBegin(A) procState(_a,0) procStateInit(_a) procEnd() "
              "procBegin(B) procState(_b,0) procStateInit(_b) procEdgeBegin(_b,_b,1) "
              "exprNar(1) procGuard() exprNar(2) procGuard() procEdgeEnd(_b,_b) procEnd() "
              "error(syntax error, unexpected $end) done()");
    EXPECT_EQ(r.paths, (std::vector<std::string>{
                           "/nta/template[2]/name",
                           "/nta/template[2]",
                           "/nta/template[2]/location[1]",
                           "/nta/template[2]",
                           "/nta/template[2]",
                           "/nta/template[3]/name",
                           "/nta/template[3]",
                           "/nta/template[3]/location[1]",
                           "/nta/template[3]",
                           "/nta/template[3]/transition[1]/label[2]",
                           "/nta/template[3]/transition[1]/label[3]",
                           "/nta/template[3]",
                           "/nta/instantiation",
                           "/nta/system",
                       }));
}

TEST(XmlReaderTest, LocationNames) {
    struct Case {
        const char* location;  // the location element, with the id a
        const char* name;      // as given to procState
        const char* error;     // the one error reported, if any
    };
    // White space only, also from CDATA, is no text: the name is missing.
    const Case cases[] = {
        {"<location id='a'/>", "_a", ""},
        {"<location id='a'><name/></location>", "_a", ""},
        {"<location id='a'><name>  \n </name></location>", "_a", ""},
        {"<location id='a'><name> s1\t</name></location>", "s1", ""},
        {"<location id='a'><name>x#1$_</name></location>", "x#1$_", ""},
        {"<location id='a'><name><![CDATA[ ]]></name></location>", "_a", ""},
        {"<location id='a'><name>1x</name></location>", "_a", "Invalid identifier"},
        {"<location id='a'><name>a b</name></location>", "_a", "Invalid identifier"},
        {"<location id='a'><name>caf&#233;</name></location>", "_a", "Invalid identifier"},
        {"<location id='a'><name>$a</name></location>", "_a", "Invalid identifier"},
        // Words of the old syntax and of properties are refused; words of the
        // new syntax alone are good names.
        {"<location id='a'><name>process</name></location>", "_a",
         "$Keywords_are_not_allowed_here"},
        {"<location id='a'><name>deadlock</name></location>", "_a",
         "$Keywords_are_not_allowed_here"},
        {"<location id='a'><name>control</name></location>", "_a",
         "$Keywords_are_not_allowed_here"},
        {"<location id='a'><name>select</name></location>", "select", ""},
        {"<location id='a'><name>while</name></location>", "while", ""},
        // Comments and instructions are no part of the text; around white
        // space alone they leave no text.
        {"<location id='a'><name><!-- c -->s<?pi?>1<!-- c --></name></location>", "s1", ""},
        {"<location id='a'><name> <!-- c -->\n<?pi?></name></location>", "_a", ""},
        {"<location id='a'><name>s<!-- c --> 1</name></location>", "_a", "Invalid identifier"},
    };
    for (const Case& c : cases) {
        RecordingBuilder builder;
        Read r = read(withTemplate(std::string(c.location) + "<init ref='a'/>"), builder);
        EXPECT_EQ(r.thrown, "") << c.location;
        std::string state = "procState(" + std::string(c.name) + ",0)";
        EXPECT_NE(r.log.find(state), std::string::npos) << c.location << ": " << r.log;
        std::vector<std::string> errors;
        if (*c.error) errors.push_back("error(" + std::string(c.error) + ")");
        EXPECT_EQ(builder.errors(), errors) << c.location;
    }
}

TEST(XmlReaderTest, NameErrorsCoverTheNameText) {
    RecordingBuilder builder;
    builder.withPositions = true;
    Read r = read("<nta><template><name> 1x </name></template></nta>", builder);
    EXPECT_EQ(r.thrown, "Unexpected end of XML document");
    ASSERT_FALSE(builder.calls.empty());
    EXPECT_EQ(builder.calls.front(), "error(Invalid identifier)@0-4");
    EXPECT_EQ(r.paths.front(), "/nta/template[1]/name");
}

TEST(XmlReaderTest, InvariantsAndMarks) {
    struct Case {
        const char* content;  // of the location s, after its name
        const char* calls;    // from procState on
    };
    const Case cases[] = {
        {"<urgent/><committed/>", "procState(s,0) procStateCommit(s) procStateUrgent(s)"},
        {"<committed/>", "procState(s,0) procStateCommit(s)"},
        {"<urgent></urgent>", "procState(s,0) procStateUrgent(s)"},
        // Either of two invariants is enough; both stay parsed.
        {"<label kind='invariant'>1</label><label kind='invariant'>2</label>",
         "exprNar(1) exprNar(2) procState(s,1)"},
        {"<label kind='invariant'>(</label><label kind='invariant'>2</label>",
         "error(syntax error, unexpected $end) exprNar(2) procState(s,1)"},
        {"<label kind='invariant'>2</label><label kind='invariant'>)</label>",
         "exprNar(2) error(syntax error, unexpected ')') procState(s,1)"},
        {"<label kind='invariant'>(</label><label kind='invariant'>)</label>",
         "error(syntax error, unexpected $end) error(syntax error, unexpected ')') "
         "procState(s,0)"},
        // Other kinds, and labels without a kind, are not parsed.
        {"<label kind='guard'>1</label><label kind='Invariant'>1</label><label>1</label>",
         "procState(s,0)"},
        {"<label kind='invariant'/><label kind='invariant'><!-- c --></label>", "procState(s,0)"},
        {"<label kind='invariant'><!-- c -->1</label>", "exprNar(1) procState(s,1)"},
    };
    for (const Case& c : cases) {
        Read r = read(withTemplate("<location id='a'><name>s</name>" + std::string(c.content) +
                                   "</location><init ref='a'/>"));
        EXPECT_EQ(r.thrown, "") << c.content;
        std::string tail = std::string(c.calls) + " procStateInit(s) procEnd() process(T) done()";
        EXPECT_EQ(r.log.substr(r.log.find("procBegin(T) ") + 13), tail) << c.content;
    }
}

TEST(XmlReaderTest, ElementsOutOfOrderEndTheirSequences) {
    // Committed before urgent: the urgent element ends the template and the
    // document, which then lacks its initial location and system element.
    Read r = read(withTemplate(
        "<location id='a'><name>s</name><committed/><urgent/></location><init ref='a'/>"));
    EXPECT_EQ(r.thrown, "");
    EXPECT_EQ(r.log,
              "procBegin(T) procState(s,0) procStateCommit(s) error($Missing_initial_location) "
              "procEnd() error($Missing_system_tag) done()");
    EXPECT_EQ(r.paths.back(), "/nta");

    RecordingBuilder builder;
    builder.withPositions = true;
    r = read("<nta><declaration>int x;</declaration><imports/><system>system P;</system></nta>",
             builder);
    EXPECT_EQ(r.log,
              "typeInt(0)@0-3 typeDuplicate()@4-5 declVar(x,0)@4-5 typePop()@0-6 "
              "error($Missing_system_tag)@7-8 done()@7-8");
    EXPECT_EQ(r.paths, (std::vector<std::string>{"/nta/declaration", "/nta"}));
}

TEST(XmlReaderTest, Controllability) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "1"},
        {" controllable='true'", "1"},
        {" controllable='false'", "0"},
        {" controllable='TRUE'", "0"},
        {" controllable='1'", "0"},
        {" controllable=''", "0"},
    };
    for (const auto& [attribute, flag] : cases) {
        Read r = read(withTemplate(std::string("<location id='a'/><init ref='a'/><transition") +
                                   attribute + "><source ref='a'/><target ref='a'/></transition>"));
        EXPECT_NE(r.log.find(std::string("procEdgeBegin(_a,_a,") + flag + ")"), std::string::npos)
            << attribute << ": " << r.log;
    }
}

TEST(XmlReaderTest, DocumentForms) {
    struct Case {
        const char* xml;
        const char* calls;
    };
    const Case cases[] = {
        // Prolog, comments and processing instructions are stepped over.
        {"<?xml version='1.0' encoding='utf-8'?><!-- c --><?pi x?><!DOCTYPE nta>"
         "<nta><!-- c --><system>system P;</system></nta>",
         "process(P) done()"},
        // The document type may give an attribute's default.
        {"<!DOCTYPE nta [<!ATTLIST init ref CDATA 'a'>]><nta><template><name>T</name>"
         "<location id='a'/><init/></template><system>system T;</system></nta>",
         "procBegin(T) procState(_a,0) procStateInit(_a) procEnd() process(T) done()"},
        // A namespace prefix is ignored.
        {"<x:nta xmlns:x='urn:t'><x:system>system P;</x:system></x:nta>", "process(P) done()"},
        // CDATA arrives as text.
        {"<nta><system><![CDATA[system P < Q;]]></system></nta>",
         "process(P) incProcPriority() process(Q) done()"},
        // An element's text is all of its text and CDATA, joined in document
        // order even within a word; comments and instructions are no part of
        // it.
        {"<nta><declaration><!-- c -->int x;</declaration><system>system P;</system></nta>",
         "typeInt(0) typeDuplicate() declVar(x,0) typePop() process(P) done()"},
        {"<nta><system>sys<!-- c -->tem P<?pi x?> &lt;<![CDATA[ Q]]><!-- c -->;</system></nta>",
         "process(P) incProcPriority() process(Q) done()"},
        // Text behind a self-closing element is none of its text.
        {"<nta><system/>system P;</nta>", "error(syntax error, unexpected $end) done()"},
        // Predefined entities and character references are text.
        {"<nta><system>system P &lt; &#81;;</system></nta>",
         "process(P) incProcPriority() process(Q) done()"},
        // What follows the system element is no part of the model.
        {"<nta><system>system P;</system><unknown/></nta>", "process(P) done()"},
    };
    for (const Case& c : cases) {
        Read r = read(c.xml);
        EXPECT_EQ(r.thrown, "") << c.xml;
        EXPECT_EQ(r.log, c.calls) << c.xml;
    }
}

// An entity reference (never expanded, wherever it stands) and a child
// element with text behind it are reported; the rest of the text is read and
// the walk goes on. Texts that are not read are not searched.
// A text holds text only, whatever kind of label holds it: the first entity
// reference (never expanded, wherever it stands) or element in it is
// reported, and an element in it is never taken for one of the model's. An
// entity reference between elements or in an attribute is reported too.
TEST(XmlReaderTest, WhatATextCannotHoldIsReported) {
    const std::string entity = "<!DOCTYPE nta [<!ENTITY e 'int y;'>]>";
    const std::string unexpanded = "error(Unexpanded entity reference in text)";
    const std::string unexpected = "error(Unexpected element in text)";
    const std::string edge =
        "procBegin(T) procState(_a,0) procStateInit(_a) procEdgeBegin(_a,_a,1) ";
    const std::string end = "procEdgeEnd(_a,_a) procEnd() process(T) done()";
    // A transition from a to a with the labels given.
    const auto withLabels = [](const std::string& labels) {
        return withTemplate(
            "<location id='a'/><init ref='a'/><transition><source ref='a'/>"
            "<target ref='a'/>" +
            labels + "</transition>");
    };
    const std::pair<std::string, std::string> cases[] = {
        {entity + "<nta><declaration>&e;</declaration><system>system P;</system></nta>",
         unexpanded + " process(P) done()"},
        {"<!DOCTYPE nta [<!ENTITY e SYSTEM 'file:///etc/hostname'>]>"
         "<nta><declaration>&e;</declaration><system>system P;</system></nta>",
         unexpanded + " process(P) done()"},
        // One report for a text, however many references it holds.
        {entity + "<nta><system>system &e;P&e;<!-- c -->;&e;</system></nta>",
         unexpanded + " process(P) done()"},
        {"<nta><system>system P<nail/><!-- c --><nail/>;</system></nta>",
         unexpected + " process(P) done()"},
        // An element is reported with no text behind it too.
        {"<nta><system>system P;<nail/> <nail>Q</nail>\n</system></nta>",
         unexpected + " process(P) done()"},
        // Labels that are not parsed hold text all the same.
        {entity + withTemplate("<location id='a'><label>&e;</label></location><init ref='a'/>"),
         "procBegin(T) " + unexpanded +
             " procState(_a,0) procStateInit(_a) procEnd() process(T) "
             "done()"},
        {withLabels("<label kind='comments'><nail/></label>"), edge + unexpected + " " + end},
        // A label inside a label is no label of the edge or the location.
        {withLabels("<label kind='comments'><label kind='guard'>false</label></label>"),
         edge + unexpected + " " + end},
        {withLabels("<label kind='guard'>true<label kind='guard'>false</label></label>"),
         edge + unexpected + " exprTrue() procGuard() " + end},
        {withTemplate("<location id='a'><label kind='invariant'><label kind='guard'>false</label>"
                      "</label></location><init ref='a'/>"),
         "procBegin(T) " + unexpected +
             " procState(_a,0) procStateInit(_a) procEnd() process(T) "
             "done()"},
        {withTemplate("<location id='a'><name>s<label kind='invariant'>false</label></name>"
                      "</location><init ref='a'/>"),
         "procBegin(T) " + unexpected +
             " procState(s,0) procStateInit(s) procEnd() process(T) "
             "done()"},
        // Between elements, in an attribute, behind the system element.
        {entity + withLabels("<label kind='guard'>true</label>&e;"),
         edge + "error(Unexpanded entity reference) exprTrue() procGuard() " + end},
        {entity + withTemplate("<location id='a&e;'/><init ref='a'/>"),
         "procBegin(T) error(Unexpanded entity reference in attribute) procState(_a,0) "
         "procStateInit(_a) procEnd() process(T) done()"},
        {entity + "<nta><system>system P;</system>&e;</nta>",
         "process(P) error(Unexpanded entity reference) done()"},
        // A default of the DTD reads as the attribute written out would.
        {"<!DOCTYPE nta [<!ENTITY e 'guard'><!ATTLIST label kind CDATA '&e;'>]>" +
             withLabels("<label>false</label>"),
         edge + "error(Unexpanded entity reference in attribute) " + end},
        {"<!DOCTYPE nta [<!ATTLIST label kind CDATA 'g&#117;&#x61;rd'>]>" +
             withLabels("<label>false</label>"),
         edge + "exprFalse() procGuard() " + end},
        {"<!DOCTYPE nta [<!ATTLIST location id CDATA 'a&amp;&lt;&#38;&#x3e;&quot;&apos;'>]>" +
             withTemplate("<location/><init ref='a&amp;&lt;&amp;&gt;&quot;&apos;'/>"),
         "procBegin(T) procState(_a&<&>\"',0) procStateInit(_a&<&>\"') procEnd() process(T) "
         "done()"},
    };
    for (const auto& [xml, calls] : cases) {
        Read r = read(xml);
        EXPECT_EQ(r.thrown, "") << xml;
        EXPECT_EQ(r.log, calls) << xml;
    }
    // A reference to an entity that the document does not declare, which a
    // DTD it does not read could: the library drops it from the attribute
    // value or default, so the read ends there. The root element's
    // attributes are never taken.
    const std::string external = "<!DOCTYPE nta SYSTEM 'nta.dtd'>\n";
    const std::pair<std::string, std::string> dropped[] = {
        {external + withLabels("<label kind='guard&zz;'>false</label>"), "2, column 131"},
        {"<!DOCTYPE nta [<!ENTITY % x '<!ELEMENT q ANY>'> %x;]>\n" +
             withTemplate("<location id='a&zz;'/><init ref='a&zz;'/>"),
         "2, column 49"},
        {"<!DOCTYPE nta SYSTEM 'nta.dtd' [<!ATTLIST label kind CDATA 'guard&zz;'>]>\n" +
             withLabels("<label>false</label>"),
         "1, column 70"},
    };
    for (const auto& [xml, place] : dropped) {
        EXPECT_EQ(read(xml).thrown,
                  "XML error at line " + std::string(place) + ": Entity 'zz' not defined")
            << xml;
    }
    EXPECT_EQ(read(external + "<nta a='&zz;'><system>system P;</system></nta>").log,
              "process(P) done()");
}

// A default that the library drops from the DTD, whole (a value that the
// attribute's declared type does not allow) or in part (a reference to an
// entity that the document does not declare), ends the read with the
// library's report where the reader takes that attribute of an element that
// does not write it, and nowhere else; nor is it the fault of a read that
// fails elsewhere. The first declaration of an attribute is the one that
// holds.
TEST(XmlReaderTest, ADroppedDefaultEndsTheReadWhereItIsTaken) {
    const std::string entity = "<!DOCTYPE nta [<!ENTITY e 'guard'>\n";
    const std::string external = "<!DOCTYPE nta SYSTEM 'nta.dtd' [\n";
    const std::string edge = withTemplate(
        "<location id='a'/><init ref='a'/><transition><source ref='a'/><target ref='a'/>"
        "<label>false</label></transition>");
    const std::string guard =
        "procBegin(T) procState(_a,0) procStateInit(_a) "
        "procEdgeBegin(_a,_a,1) exprFalse() procGuard() "
        "procEdgeEnd(_a,_a) procEnd() process(T) done()";
    const std::string unread =
        "procBegin(T) procState(_a,0) procStateInit(_a) "
        "procEdgeBegin(_a,_a,1) procEdgeEnd(_a,_a) procEnd() "
        "process(T) done()";
    const std::string invalid = ": Attribute label of kind: invalid default value";
    struct Case {
        std::string xml;
        std::string thrown;  // empty: the read ends with the calls
        std::string calls;
    };
    const Case cases[] = {
        {entity + "<!ATTLIST label kind NMTOKEN '&e;'>]>" + edge,
         "XML error at line 2, column 35" + invalid, ""},
        {entity + "<!ATTLIST label kind (guard|assignment|invariant) '&e;'>]>" + edge,
         "XML error at line 2, column 56" + invalid, ""},
        {"<!DOCTYPE nta [<!ENTITY a 'gu'><!ENTITY e '&a;ard'>\n"
         "<!ATTLIST label kind NMTOKEN '&e;'>]>" +
             edge,
         "XML error at line 2, column 35" + invalid, ""},
        {entity + "<!ATTLIST label kind NMTOKEN '&e;'>\n<!ATTLIST label kind CDATA 'guard'>]>" +
             edge,
         "XML error at line 2, column 35" + invalid, ""},
        {entity + "<!ATTLIST location id NMTOKEN '&e;'>]>" +
             withTemplate("<location/><init ref='guard'/>"),
         "XML error at line 2, column 36: Attribute location of id: invalid default value", ""},
        {external + "<!ATTLIST init ref CDATA 'a&zz;'>]>" +
             withTemplate("<location id='a'/><init/>"),
         "XML error at line 2, column 32: Entity 'zz' not defined", ""},
        // Written out, or valid.
        {entity + "<!ATTLIST label kind NMTOKEN '&e;'>]>" +
             withTemplate("<location id='a'/><init ref='a'/><transition><source ref='a'/>"
                          "<target ref='a'/><label kind='guard'>false</label></transition>"),
         "", guard},
        {"<!DOCTYPE nta [<!ATTLIST label kind NMTOKEN 'guard'>]>" + edge, "", guard},
        {"<!DOCTYPE nta [<!ATTLIST label kind (guard|assignment|invariant) 'guard'>]>" + edge, "",
         guard},
        {"<!DOCTYPE nta [<!ATTLIST label kind NMTOKEN '&#103;uard'>]>" + edge, "", guard},
        {entity + "<!ATTLIST label kind CDATA 'guard'>\n<!ATTLIST label kind NMTOKEN '&e;'>]>" +
             edge,
         "", guard},
        {external + "<!ATTLIST label kind CDATA 'guard' kind CDATA '&zz;'>]>" + edge, "", guard},
        // Never taken: the root's, another element's, another attribute's.
        {external + "<!ATTLIST nta a CDATA '&zz;'>]>" + edge, "", unread},
        {external + "<!ATTLIST foo kind CDATA '&zz;'>]>" + edge, "", unread},
        {entity + "<!ATTLIST nta a NMTOKEN '&e;'><!ATTLIST label color NMTOKEN '&e;'>]>" + edge, "",
         unread},
        // A read that fails elsewhere fails with its own fault.
        {external + "<!ATTLIST foo a CDATA '&zz;' b NMTOKEN 'a b'>]>\n<nta>",
         "Unexpected end of XML document", ""},
        {external + "<!ATTLIST foo a CDATA '&zz;' b NMTOKEN 'a b'>]>\n<nta></x>",
         "XML error at line 3, column 10: Opening and ending tag mismatch: nta line 3 and x", ""},
    };
    for (const auto& [xml, thrown, calls] : cases) {
        Read r = read(xml);
        EXPECT_EQ(r.thrown, thrown) << xml;
        if (thrown.empty()) EXPECT_EQ(r.log, calls) << xml;
    }
}

TEST(XmlReaderTest, StructuralFaultsEndTheRead) {
    struct Case {
        const char* xml;
        const char* thrown;
        const char* calls;  // received before the exception
    };
    const std::string location = "<location id='a'/><init ref='a'/>";
    const std::string faults[][3] = {
        {"", "Unexpected end of XML document", ""},
        {"<nta/>", "Unexpected end of XML document", ""},
        {"<nta><declaration>int x;</declaration></nta>", "Unexpected end of XML document",
         "typeInt(0) typeDuplicate() declVar(x,0) typePop()"},
        {"<nta><instantiation/></nta>", "Unexpected end of XML document", ""},
        {"<nta><system>system P;</system>", "Unexpected end of XML document", ""},
        {"<system/>", "Missing nta element", ""},
        {"<model/>", "Unknown tag in XML file", ""},
        {"<nta><Declaration/></nta>", "Unknown tag in XML file", ""},
        {withTemplate("<location id='a'><label kind='guard'><b>1</b></label></location>"),
         "Unknown tag in XML file", "procBegin(T)"},
        {withTemplate(location + "<transition><source ref='a'/><target ref='a'/>"
                                 "<nail><x/></nail></transition>"),
         "Unknown tag in XML file",
         "procBegin(T) procState(_a,0) procStateInit(_a) "
         "procEdgeBegin(_a,_a,1)"},
        {withTemplate(location + "<transition><target ref='a'/></transition>"),
         "Missing source element", "procBegin(T) procState(_a,0) procStateInit(_a)"},
        {withTemplate(location + "<transition><source ref='a'/><nail/></transition>"),
         "Missing target element", "procBegin(T) procState(_a,0) procStateInit(_a)"},
        {withTemplate(location + "<transition><source/><target ref='a'/></transition>"),
         "Missing reference", "procBegin(T) procState(_a,0) procStateInit(_a)"},
        {withTemplate("<location id='a'/><init ref='a'/><transition><source ref='a'/>"
                      "<target ref='b'/></transition><location id='b'/>"),
         "Missing reference", "procBegin(T) procState(_a,0) procStateInit(_a)"},
        {withTemplate("<location id='a'/><init ref='A'/>"), "Missing reference",
         "procBegin(T) procState(_a,0)"},
    };
    for (const auto& [xml, thrown, calls] : faults) {
        Read r = read(xml);
        EXPECT_EQ(r.thrown, thrown) << xml;
        EXPECT_EQ(r.log, calls) << xml;
    }
    RecordingBuilder unused;
    EXPECT_EQ(readXMLFile("/nonexistent/model.xml", &unused, true), -1);
    EXPECT_EQ(readXMLFile(testing::TempDir().c_str(), &unused, true), -1);
    EXPECT_TRUE(unused.calls.empty());
}

// A read's message split into its place, "XML error at line L, column C", and
// the library's reason behind it; a message without that place comes back
// whole, with no reason.
std::pair<std::string, std::string> placeAndReason(const std::string& thrown) {
    const std::size_t colon = thrown.find(": ");
    if (!thrown.starts_with("XML error at line ") || colon == std::string::npos)
        return {thrown, ""};
    return {thrown.substr(0, colon), thrown.substr(colon + 2)};
}

// Where the XML library stops on a fault, its first error is the message, with
// its place; its words are pinned only where its versions agree on them.
// Nothing goes to standard error, and the library's handlers are back after.
TEST(XmlReaderTest, TheLibrarysFirstErrorEndsTheReadWithItsPlace) {
    struct Case {
        std::string xml;
        const char* place;
        const char* reason;  // null where the library's versions word it differently
        // The place in the text as the server has it, where it is the end.
        const char* serverPlace = nullptr;
    };
    const std::string system = "<nta><declaration>int x;</declaration><system>system P;";
    // The quote of the id runs on to the next one: the attribute then holds a '<'.
    const std::string unclosedQuote =
        "<nta><template><location id=\"a><name>s</name></location><init ref=\"a\"/></template>";
    const Case cases[] = {
        {"<nta><declaration>int x;</nta>", "XML error at line 1, column 31",
         "Opening and ending tag mismatch: declaration line 1 and nta"},
        {"<nta></x>", "XML error at line 1, column 10",
         "Opening and ending tag mismatch: nta line 1 and x"},
        // The library does not validate: its reports on the declarations of
        // the DTD are no fault of the read.
        {"<!DOCTYPE nta [<!ELEMENT nta ANY><!ELEMENT nta ANY>]>\n<nta></x>",
         "XML error at line 2, column 10", "Opening and ending tag mismatch: nta line 2 and x"},
        // A fault before the end is no document cut short, whether the text
        // then ends, is cut or runs on; nor is one in the construct that the
        // end cuts short.
        {"<nta>&bogus;<", "XML error at line 1, column 13", "Entity 'bogus' not defined"},
        {system + " // P & Q</system></nta>", "XML error at line 1, column 63",
         "xmlParseEntityRef: no name"},
        {system + " // P & Q</system></n", "XML error at line 1, column 63",
         "xmlParseEntityRef: no name"},
        {system + " // P & Q", "XML error at line 1, column 63", "xmlParseEntityRef: no name"},
        {system + " // P & Q;</system></nta>", "XML error at line 1, column 63",
         "xmlParseEntityRef: no name"},
        {unclosedQuote + "<system>system P;</system></nta>", "XML error at line 1, column 32",
         "Unescaped '<' not allowed in attributes values"},
        {unclosedQuote + "<system>system P;</system>", "XML error at line 1, column 32",
         "Unescaped '<' not allowed in attributes values"},
        {"<nta><declaration>int x;\xff", "XML error at line 1, column 25", nullptr},
        {"<nta><declaration>int x;\xc3 ", "XML error at line 1, column 25", nullptr},
        {std::string("<nta><declaration>int x;\0", 25), "XML error at line 1, column 25", nullptr},
        {"<nta><declaration>int x;&;", "XML error at line 1, column 26",
         "xmlParseEntityRef: no name"},
        {"<nta><declaration>int x; <<", "XML error at line 1, column 27",
         "StartTag: invalid element name"},
        // Behind the root element, the document has ended: what follows is
        // the library's error, cut short or not.
        {"<nta/>x", "XML error at line 1, column 7", "Extra content at the end of the document"},
        {std::string("<nta/>\0", 7), "XML error at line 1, column 7",
         "Extra content at the end of the document"},
        {"<nta/>\n<!-- c", "XML error at line 2, column 7", "Comment not terminated",
         "XML error at line 3, column 1"},
        {"<nta>\n<declaration>int x;\xff</declaration></nta>", "XML error at line 2, column 20",
         nullptr},
        {std::string("<nta><declaration>int x;\0</declaration></nta>", 46),
         "XML error at line 1, column 25", nullptr},
        {"not xml", "XML error at line 1, column 1", nullptr},
        // An internal DTD subset whose end a fault hides.
        {"<!DOCTYPE nta [<!ELEMENT nta ANY>]x>\n" + system + "</system></nta>",
         "XML error at line 1, column 35", "DOCTYPE improperly terminated"},
        {"<!DOCTYPE nta [<!ELEMENT nta AN\"Y>]>\n" + system + "</system></nta>",
         "XML error at line 1, column 30", "xmlParseElementDecl: 'EMPTY', 'ANY' or '(' expected"},
        // A text longer than the library reads at once: reading it ahead
        // runs into the fault.
        {"<nta><declaration>" + std::string(2000, ' ') + "int x;</nta>",
         "XML error at line 1, column 2031",
         "Opening and ending tag mismatch: declaration line 1 and nta"},
    };
    const xmlGenericErrorFunc generic = xmlGenericError;
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        // As the server has the text, with the line end of its last line, too.
        for (const std::string& xml : {c.xml, c.xml + "\n"}) {
            const auto [place, reason] = placeAndReason(read(xml).thrown);
            const bool served = xml.size() > c.xml.size();
            EXPECT_EQ(place, served && c.serverPlace ? c.serverPlace : c.place) << xml;
            EXPECT_FALSE(reason.empty()) << xml;
            EXPECT_EQ(reason.find_first_of("\r\n"), std::string::npos) << xml;
            if (c.reason != nullptr) {
                EXPECT_EQ(reason, c.reason) << xml;
            }
        }
    }
    // A byte that the declared encoding does not know ends what the library
    // decodes, not the text.
    const std::string ascii =
        "<?xml version='1.0' encoding='US-ASCII'?>\n" + system + " // \xe9</system></nta>\n";
    EXPECT_TRUE(read(ascii).thrown.starts_with("XML error at line ")) << ascii;
    // A read that stops at a limit of its own before the text runs out
    // (its place depends on the library's version).
    const std::string hugeText = "<nta><declaration>int x;" + std::string(10'100'000, ' ') + "x";
    EXPECT_TRUE(read(hugeText).thrown.starts_with("XML error at line 1, column ")) << "huge text";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(xmlStructuredError, nullptr);
    EXPECT_EQ(xmlGenericError, generic);
}

// A document whose text runs out before its root element is closed, or
// before it begins, ends early whatever the library's version says about it:
// its versions differ in the errors, words and places they give for it.
TEST(XmlReaderTest, ADocumentCutShortEndsEarly) {
    const std::string system = "<nta><declaration>int x;</declaration><system>system P;</system>";
    // Cut where blanks may follow in a well-formed document.
    const std::string openForms[] = {
        "",
        "<?xml version='1.0'?>",
        "<?xml version='1.0'",
        "<!-- c --><!DOCTYPE nta>",
        "<!DOCTYPE nta [",
        "<nta",
        "<nta a",
        "<nta a=",
        "<nta a='x'",
        "<nta a='1",
        "<nta>",
        "<nta><declaration>int x;",
        "<nta><declaration>int x;</declaration",
        "<nta><!-- c",
        "<nta><![CDATA[x <",
        "<nta><![CDATA[x]]",
        "<nta><?p x",
        // An undeclared entity that the DTD could declare is no fault of its
        // own here; a declared one is none either.
        "<!DOCTYPE nta SYSTEM 'nta.dtd'><nta>&e;",
        "<!DOCTYPE nta [<!ENTITY e 'x'>]><nta><declaration>&e;",
        // A parameter entity that the subset declares and refers to.
        "<!DOCTYPE nta [<!ENTITY % p '<!ENTITY e \"x\">'> %p;]><nta><declaration>&e;",
        "<?xml version='1.0' standalone='yes'?><!DOCTYPE nta [<!ENTITY % p ''> %p;]><nta>",
        system,
    };
    // Cut where a blank would be a fault of its own: in a reference, a
    // character, a name or a piece of markup.
    const std::string bareForms[] = {
        "<",
        "<nta>&",
        "<nta>&amp",
        "<nta>\xef\xbb",
        "<nta>\xf0\x9f\x98",
        system + "</nt",
        "<nta><!-",
        "<nta><![CD",
        "<!DOC",
        "<nta><x a='1'/",
        "<nta><!-- c --",
        "<nta><?p x?",
        "<?xml v",
        "<?xml version='1.0' standalone='ye",
        "<!DOCTYPE nta SYS",
    };
    std::vector<std::string> documents(std::begin(bareForms), std::end(bareForms));
    // As the server has them, with the line end of their last line.
    for (const std::string& form : bareForms) documents.push_back(form + "\n");
    for (const std::string& form : openForms) {
        for (const char* blanks : {"", " ", "\n", "\n\n", "\r\n", " \t\n"}) {
            documents.push_back(form + blanks);
        }
    }
    for (const std::string& xml : documents) {
        EXPECT_EQ(read(xml).thrown, "Unexpected end of XML document") << xml;
    }
    // Longer than the library looks ahead in one piece (10 MB): the end is
    // still told from a fault.
    const std::string blankLines(11'000'000, '\n');
    EXPECT_EQ(read(blankLines + system).thrown, "Unexpected end of XML document");
    EXPECT_EQ(placeAndReason(read(blankLines + system + "<<").thrown).first,
              "XML error at line 11000001, column 66");
}

// A model document that uses every kind of markup: a declaration, a comment,
// an internal DTD subset with every kind of declaration, references, CDATA,
// instructions, both quotes and characters of every UTF-8 length.
const std::string everyMarkup =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone='no'?>\n"
    "<!-- \xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 -->\n"
    "<!DOCTYPE nta PUBLIC \"-//T//DTD//EN\" 'nta.dtd' [\n"
    "  <!ELEMENT nta ANY>\n"
    "  <!ELEMENT name (#PCDATA)>\n"
    "  <!ELEMENT template (name, (location | init)*)>\n"
    "  <!ELEMENT urgent EMPTY>\n"
    "  <!ATTLIST label kind CDATA #IMPLIED x CDATA #FIXED \"1\" y (a|b) 'a' z NMTOKENS #REQUIRED>\n"
    "  <!ATTLIST location id ID #IMPLIED r IDREF #IMPLIED s IDREFS #IMPLIED e ENTITY #IMPLIED>\n"
    "  <!ATTLIST init ref IDREF #IMPLIED n NOTATION (m) #IMPLIED t ENTITIES #IMPLIED u NMTOKEN "
    "#IMPLIED>\n"
    "  <!ENTITY e \"x &#38;amp; y\">\n"
    "  <!ENTITY % p 'q'>\n"
    "  <!ENTITY f SYSTEM \"f.xml\">\n"
    "  <!ENTITY g PUBLIC \"-//G\" \"g.bin\" NDATA m>\n"
    "  <!NOTATION m SYSTEM \"m\">\n"
    "  <!NOTATION o PUBLIC \"-//O\">\n"
    "  <?t d?>\n"
    "  <!-- d -->\n"
    "]>\n"
    "<nta>\n"
    "<declaration>clock x; int v; // \xc3\xa9 &amp; &#233; &#x20AC; \xe2\x82\xac "
    "\xf0\x9f\x98\x80</declaration>\n"
    "<template><name>P</name>\n"
    "<location id=\"a\"><name>s</name><label kind=\"invariant\">x &lt;= 2</label></location>\n"
    "<location id='b'><name>t</name><!-- c --><?p x?></location>\n"
    "<init ref=\"a\"/>\n"
    "<transition><source ref=\"a\"/><target ref = 'b' />"
    "<label kind=\"guard\"><![CDATA[x >= 1]]></label><label kind=\"assignment\">v = 1</label>"
    "</transition>\n"
    "</template><system>system P;</system></nta >\n";

// A text that ends inside a document ends early, wherever it ends, as the
// server has the text (with the line end of its last line) and as it is.
TEST(XmlReaderTest, EveryPrefixOfADocumentEndsEarly) {
    ASSERT_EQ(read(everyMarkup).thrown, "");
    const std::size_t rootEnd = everyMarkup.rfind("</nta >") + 6;
    for (std::size_t size = 0; size < rootEnd; ++size) {
        const std::string prefix = everyMarkup.substr(0, size);
        EXPECT_EQ(read(prefix).thrown, "Unexpected end of XML document") << prefix;
        EXPECT_EQ(read(prefix + "\n").thrown, "Unexpected end of XML document") << prefix;
    }
}

// A fault anywhere keeps its place, with the rest of the document behind it
// or with the text ending right after it.
TEST(XmlReaderTest, AFaultAnywhereKeepsItsPlace) {
    // Version 2.14 of the library reads the characters of an entity value
    // only once it finds its end: in one that the text cuts short, it
    // reports no fault.
    const auto inEntityValue = [](std::size_t at) {
        for (const char* opening : {"<!ENTITY e \"", "<!ENTITY % p '"}) {
            const std::size_t start = everyMarkup.find(opening) + std::strlen(opening);
            const std::size_t end = everyMarkup.find(opening[std::strlen(opening) - 1], start);
            if (at >= start && at <= end) return LIBXML_VERSION >= 21400;
        }
        return false;
    };
    const std::size_t rootEnd = everyMarkup.rfind("</nta >") + 6;
    for (std::size_t at = 0; at < rootEnd; ++at) {
        const std::string before = everyMarkup.substr(0, at) + '\x01';
        std::vector<std::string> texts = {before + everyMarkup.substr(at)};
        if (!inEntityValue(at)) texts.insert(texts.end(), {before, before + "\n"});
        for (const std::string& text : texts) {
            const std::string thrown = read(text).thrown;
            EXPECT_TRUE(thrown.starts_with("XML error at line ")) << text << "\n" << thrown;
        }
    }
    // Version 2.9 reads an unfinished CDATA section in blocks of 300 bytes
    // (and places the fault at the start of its block).
    for (std::size_t at : {0, 1, 299, 300, 301, 599, 600, 601, 899, 900}) {
        const std::string text =
            "<nta><declaration><![CDATA[" + std::string(at, 'x') + '\x01' + std::string(1000, 'x');
        EXPECT_TRUE(read(text).thrown.starts_with("XML error at line 1, column ")) << at;
    }
}

// The document is read to its end, whichever of the library's input blocks
// its end falls in: a fault behind the system element is refused like any
// other, and a document cut inside its last end tag ends early.
TEST(XmlReaderTest, WhatFollowsTheSystemElementIsRead) {
    const std::string model = "<nta>\n<declaration>" + std::string(600, ' ') +
                              "int x;</declaration>\n<system>system P;</system>\n";
    for (std::size_t pad = 0; pad < 1100; ++pad) {
        const std::string prologue = "<!--" + std::string(pad, ' ') + "-->\n";
        const auto [place, reason] =
            placeAndReason(read(prologue + model + "</nta>\ngarbage <<< &").thrown);
        EXPECT_EQ(place, "XML error at line 6, column 1") << pad;
        EXPECT_EQ(reason, "Extra content at the end of the document") << pad;
        EXPECT_EQ(read(prologue + model + "</nt").thrown, "Unexpected end of XML document") << pad;
    }
}

// Throws a TypeException from the listed operations, with the name in the
// message, and refuses exprTrue outright.
class ThrowingBuilder : public RecordingBuilder {
public:
    std::set<std::string> throwing;

    void procBegin(const char* n) override {
        check("procBegin", n, [&] { RecordingBuilder::procBegin(n); });
    }
    void procState(const char* n, bool i) override {
        check("procState", n, [&] { RecordingBuilder::procState(n, i); });
    }
    void procStateInit(const char* n) override {
        check("procStateInit", n, [&] { RecordingBuilder::procStateInit(n); });
    }
    void procEdgeBegin(const char* s, const char* t, bool c) override {
        check("procEdgeBegin", s, [&] { RecordingBuilder::procEdgeBegin(s, t, c); });
    }
    void exprTrue() override { AbstractBuilder::exprTrue(); }

private:
    template <typename F>
    void check(const std::string& operation, const char* name, F record) {
        record();
        if (throwing.count(operation + " " + name))
            throw TypeException("refused " + std::string(name));
    }
};

TEST(XmlReaderTest, BuilderTypeExceptionsAreReportedAndTheWalkGoesOn) {
    const std::string model = withTemplate(
        "<location id='a'><name>s</name><committed/></location><location id='b'/>"
        "<init ref='a'/>"
        "<transition><source ref='a'/><target ref='b'/><label kind='guard'>1</label></transition>"
        "<transition><source ref='b'/><target ref='a'/></transition>");
    struct Case {
        const char* refused;
        const char* calls;
    };
    const Case cases[] = {
        // The location's marks are skipped, the next location is read.
        {"procState s",
         "procBegin(T) procState(s,0) error(refused s) procState(_b,0) procStateInit(s) "
         "procEdgeBegin(s,_b,1) exprNar(1) procGuard() procEdgeEnd(s,_b) "
         "procEdgeBegin(_b,s,1) procEdgeEnd(_b,s) procEnd() process(T) done()"},
        {"procStateInit s",
         "procBegin(T) procState(s,0) procStateCommit(s) procState(_b,0) procStateInit(s) "
         "error(refused s) procEdgeBegin(s,_b,1) exprNar(1) procGuard() procEdgeEnd(s,_b) "
         "procEdgeBegin(_b,s,1) procEdgeEnd(_b,s) procEnd() process(T) done()"},
        // The rest of the transition is not read and it gets no procEdgeEnd;
        // its label then stands where the next transition is expected and
        // ends the template's transitions and the document's sequence.
        {"procEdgeBegin s",
         "procBegin(T) procState(s,0) procStateCommit(s) procState(_b,0) procStateInit(s) "
         "procEdgeBegin(s,_b,1) error(refused s) procEnd() error($Missing_system_tag) done()"},
        // The rest of the template is not read: the next reader finds a
        // location where it expects an instantiation, and then no system.
        {"procBegin T", "procBegin(T) error(refused T) error($Missing_system_tag) done()"},
    };
    for (const Case& c : cases) {
        ThrowingBuilder builder;
        builder.throwing.insert(c.refused);
        Read r = read(model, builder);
        EXPECT_EQ(r.thrown, "") << c.refused;
        EXPECT_EQ(r.log, c.calls) << c.refused;
    }

    // Any other exception ends the read.
    ThrowingBuilder builder;
    Read r = read("<nta><declaration>bool b = true;</declaration><system/></nta>", builder);
    EXPECT_EQ(r.thrown, "exprTrue is not supported");
    EXPECT_EQ(r.log, "typeBool(0) typeDuplicate()");
}

TEST(XmlReaderTest, OddDocumentsDoNotBreakTheReader) {
    // Locations without an id keep their names but cannot be referred to;
    // labels without a kind are passed over.
    Read r = read(withTemplate(
        "<location><name>s</name></location><location/><location id='a'><label>x</label></location>"
        "<init ref='a'/><transition><source ref='a'/><target ref='a'/><label>(</label>"
        "<label kind='guard'>1</label></transition>"));
    EXPECT_EQ(r.thrown, "");
    EXPECT_EQ(r.log,
              "procBegin(T) procState(s,0) procState(_,0) procState(_a,0) procStateInit(_a) "
              "procEdgeBegin(_a,_a,1) exprNar(1) procGuard() procEdgeEnd(_a,_a) procEnd() "
              "process(T) done()");

    // Ids are global: a reference finds a location of an earlier template.
    r = read(
        "<nta><template><name>A</name><location id='a'><name>s</name></location>"
        "<init ref='a'/></template><template><name>B</name><init ref='a'/></template>"
        "<system>system A;</system></nta>");
    EXPECT_EQ(r.log,
              "procBegin(A) procState(s,0) procStateInit(s) procEnd() procBegin(B) "
              "procStateInit(s) procEnd() process(A) done()");

    // Text from the document reaches the builder unchanged, never as a format.
    ThrowingBuilder builder;
    builder.throwing.insert("procState _%n%s%99999999d");
    r = read(withTemplate("<location id='%n%s%99999999d'/><init ref='%n%s%99999999d'/>"), builder);
    EXPECT_EQ(builder.errors(), (std::vector<std::string>{"error(refused _%n%s%99999999d)"}));
}

TEST(XmlReaderTest, FilesReadLikeBuffers) {
    for (const char* model : {"fischer.xml", "train_gate.xml", "dispatch.xml"}) {
        std::string name = std::string(TEMPRA_TEST_MODELS "/") + model;
        RecordingBuilder fromFile;
        EXPECT_EQ(readXMLFile(name.c_str(), &fromFile, true), 0) << model;
        FILE* file = std::fopen(name.c_str(), "rb");
        ASSERT_NE(file, nullptr) << model;
        std::string text;
        for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
        std::fclose(file);
        RecordingBuilder fromBuffer;
        Read r = read(text, fromBuffer);
        EXPECT_EQ(r.thrown, "") << model;
        EXPECT_EQ(fromFile.log(), r.log) << model;
        EXPECT_TRUE(fromFile.errors().empty()) << model;
    }
    // A file cut short and a malformed one end their reads as buffers do.
    const std::string name = testing::TempDir() + "xml_reader_test_model.xml";
    for (const char* text : {"<nta><declaration>int x;\n", "<nta><declaration>int x;</nta>\n"}) {
        FILE* file = std::fopen(name.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs(text, file);
        std::fclose(file);
        RecordingBuilder unused;
        std::string thrown;
        try {
            readXMLFile(name.c_str(), &unused, true);
        } catch (const std::runtime_error& e) {
            thrown = e.what();
        }
        EXPECT_EQ(thrown, read(text).thrown) << text;
    }
    std::remove(name.c_str());
}

}  // namespace
