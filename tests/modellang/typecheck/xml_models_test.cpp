// XML model documents: errors placed by element path, the failures of the
// reader reaching the caller.
#include <gtest/gtest.h>

#include <cstdint>

#include "document_items.h"
#include "modellang/parser/position_tracker.h"
#include "modellang/parser/system_builder.h"
#include "modellang/typecheck/parse_entry_points.h"

using namespace KESTO;

namespace {

// The model has two templates and at least one fault or warning in each kind of element. The
// second instance spreads its arguments over three lines of the instantiation text.
const char* const FAULTY = R"(<nta>
<declaration>clock x; int i; urgent chan u; chan c;</declaration>
<template>
<name>T</name>
<parameter>int v, int &amp;r</parameter>
<location id="a"><name>A</name><label kind="invariant">x &gt; 3</label></location>
<location id="b"><name>B</name><label kind="invariant">x &lt;= 3</label></location>
<init ref="a"/>
<transition><source ref="a"/><target ref="b"/>
<label kind="guard">x &gt; 1</label><label kind="synchronisation">u!</label></transition>
<transition><source ref="b"/><target ref="a"/>
<label kind="select">j : int[0,2]</label><label kind="guard">i &gt; j</label>
<label kind="assignment">i + 1</label></transition>
</template>
<template>
<name>Q</name>
<parameter>bool p</parameter>
<location id="q"><name>Q0</name></location>
<init ref="q"/>
</template>
<instantiation>T1 = T(i++, i);
T2 = T(1,
  i + 1);</instantiation>
<system>system T1, T2, Q;</system>
</nta>)";

TEST(XmlModels, ErrorsAndWarningsArePlacedByElementPath) {
    TimedAutomataSystem document;
    EXPECT_EQ(loadXmlModelText(FAULTY, &document, true), 0);
    const std::vector<std::string> expected = {
        "error /nta/template[1]/location[1]/label[1] 1:1-1:6 "
        "$Expression_of_type (guard) $cannot_be_used_as_an_invariant",
        "error /nta/template[1]/transition[1]/label[2] 1:1-1:3 "
        "$Clock_guards_are_not_allowed_on_urgent_edges",
        "error /nta/instantiation 1:8-1:11 $Argument_ must_be_side-effect_free",
        "error /nta/instantiation 3:3-3:8 $Incompatible_argument",
        "error /nta/template[2]/parameter 1:1-1:5 "
        "$Free_process_parameters_must_be_a_bounded_integer_or_a_scalar",
        "warning /nta/template[1]/transition[2]/label[3] 1:1-1:6 "
        "$Expression_does_not_have_any_effect",
    };
    EXPECT_EQ(documentItems(document), expected);
}

// However much text a session has read before, a model's positions start
// afresh, and its errors are placed as ever.
TEST(XmlModels, EachModelStartsItsPositionsAfresh) {
    TimedAutomataSystem first;
    EXPECT_EQ(loadXmlModelText(FAULTY, &first, true), 0);
    {
        // 4 GiB of text read in between.
        TimedAutomataSystem read;
        SystemBuilder builder(&read);
        beginText(&builder, "");
        advancePosition(&builder, UINT32_MAX - 4 - advancePosition(&builder, 0));
    }
    TimedAutomataSystem late;
    EXPECT_EQ(loadXmlModelText(FAULTY, &late, true), 0);
    // Had positions carried over, the late model's offsets would lie beyond the 32-bit limit.
    // Identical items show that each model is placed independently.
    EXPECT_EQ(documentItems(late), documentItems(first));
}

// The declaration's syntax error must keep the type check from running. So the non-constant,
// self-referencing initialiser in the system element yields no Must_be_computable_at_compile_time.
TEST(XmlModels, ASyntaxErrorLeavesTheModelUnchecked) {
    TimedAutomataSystem document;
    EXPECT_EQ(loadXmlModelText("<nta><declaration>int q = ;</declaration>"
                               "<system>int r = r; system;</system></nta>",
                               &document, true),
              0);
    for (const KESTO::error_t& e : document.getErrors()) {
        EXPECT_NE(e.message, "$Must_be_computable_at_compile_time");
    }
    EXPECT_FALSE(document.getErrors().empty());
}

// A file that cannot be opened makes the reader return -1. It also leaves exactly one error,
// placed on the root element at 1:1-1:2.
TEST(XmlModels, ATextNoReaderAcceptsIsAFailureOfTheDocument) {
    TimedAutomataSystem document;
    EXPECT_EQ(loadXmlModelFile("/nonexistent/model.xml", &document, true), -1);
    EXPECT_EQ(documentItems(document),
              std::vector<std::string>({"error /nta 1:1-1:2 The XML document cannot be read"}));
}

}  // namespace
