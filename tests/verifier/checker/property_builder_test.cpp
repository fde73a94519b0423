// The property builder: records, type codes and the verifier's
// restrictions.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "checker_fixture.h"
#include "modellang/parser/position_tracker.h"
#include "verifier/checker/property_builder.h"

namespace {

// Two processes that synchronise on channel c, with clock x and bounded int n. Each test appends
// its own system line: "system P, Q;" gives a model without priorities, and "system P < Q;" gives
// the model that the cases flagged as having priorities are parsed against.
const char* const MODEL =
    "clock x; int[0,3] n; chan c;\n"
    "process P() { state a, b; init a; trans a -> b { sync c!; }; }\n"
    "process Q() { state a; init a; trans a -> a { sync c?; }; }\n";

// One table row: the property text, which of the two loaded documents parses it, the record type
// expected, and the document's first error expected.
struct Case {
    const char* property;
    bool priorities;
    int32_t type;         // -1: no record
    const char* message;  // the document's first error, "" for none
};

const char* const DEADLOCK_IN_LIVENESS =
    "$Cannot_handle_deadlock_predicate_in_E[],_A<>,_and_-->_formula";
const char* const LIVENESS_WITH_PRIORITIES =
    "$Cannot_handle_A<>,_E[],_and_-->_formula_for_models_with_priorities";
const char* const DEADLOCK_WITH_PRIORITIES =
    "$Cannot_handle_deadlock_predicate_for_models_with_priorities";

// Without priorities, deadlock is accepted only under E<> and A[]. U and W give an invalid type,
// and a bare expression is not a formula. With priorities, E[], A<> and --> are refused, and so is
// deadlock under E<> and A[]. The last row has both faults and expects the deadlock-in-liveness
// message as the first error.
const Case CASES[] = {
    {"E<> deadlock", false, PropertyType::reachable, ""},
    {"A[] not deadlock", false, PropertyType::always, ""},
    {"A[] x < 3", false, PropertyType::always, ""},
    {"E[] n == 0", false, PropertyType::potentially, ""},
    {"A<> n == 1", false, PropertyType::inevitable, ""},
    {"n == 0 --> n == 1", false, PropertyType::leadsTo, ""},
    {"A<> deadlock", false, -1, DEADLOCK_IN_LIVENESS},
    {"E[] (n == 0 || deadlock)", false, -1, DEADLOCK_IN_LIVENESS},
    {"n == 0 --> deadlock", false, -1, DEADLOCK_IN_LIVENESS},
    {"A[ n == 0 U n == 1 ]", false, -1, "$Invalid_property_type"},
    {"A[ n == 0 W n == 1 ]", false, -1, "$Invalid_property_type"},
    {"n == 1", false, -1, "$Property_must_be_a_valid_formula"},
    {"E<> n == 0", true, PropertyType::reachable, ""},
    {"A[] n < 4", true, PropertyType::always, ""},
    {"E[] n == 0", true, -1, LIVENESS_WITH_PRIORITIES},
    {"A<> n == 0", true, -1, LIVENESS_WITH_PRIORITIES},
    {"n == 0 --> n == 1", true, -1, LIVENESS_WITH_PRIORITIES},
    {"E<> deadlock", true, -1, DEADLOCK_WITH_PRIORITIES},
    {"A[] not deadlock", true, -1, DEADLOCK_WITH_PRIORITIES},
    {"E<> (x > 1 && deadlock)", true, -1, DEADLOCK_WITH_PRIORITIES},
    {"E[] deadlock", true, -1, DEADLOCK_IN_LIVENESS},
};

TEST(PropertyBuilder, RecordsTypesAndRejectsWhatTheVerifierCannotCheck) {
    fixture::Loaded plain(std::string(MODEL) + "system P, Q;");
    fixture::Loaded prioritised(std::string(MODEL) + "system P < Q;");
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.property);
        KESTO::TimedAutomataSystem& document = c.priorities ? prioritised.document : plain.document;
        // The two documents are shared by every row, so an earlier row's error would otherwise be
        // getErrors()[0]. As the next test shows, a leftover error would also stop every later
        // property from getting a record.
        document.clearErrors();
        base::Ref<PropertyBuilder> builder(new PropertyBuilder(&document));
        // A property the verifier cannot check still parses with 0; the refusal shows only in the
        // document's errors and the missing record.
        EXPECT_EQ(builder->parse(c.property), 0);
        EXPECT_EQ(document.hasErrors() ? document.getErrors()[0].message : "", c.message);
        if (c.type == -1) {
            EXPECT_TRUE(builder->getProperties().empty());
        } else {
            ASSERT_EQ(builder->getProperties().size(), 1u);
            EXPECT_EQ(builder->getProperties()[0].type, c.type);
            // Each parse numbers its properties from 0, so a single property always has ordinal 0.
            EXPECT_EQ(builder->getProperties()[0].ordinal, 0);
            EXPECT_FALSE(builder->getProperties()[0].formula.empty());
        }
    }
}

TEST(PropertyBuilder, NumbersThePropertiesOfATextAndStartsAfreshOnEachParse) {
    fixture::Loaded model(std::string(MODEL) + "system P, Q;");
    base::Ref<PropertyBuilder> builder(new PropertyBuilder(&model.document));
    EXPECT_EQ(builder->parse("E<> n == 1\nA[] n < 3\n"), 0);
    ASSERT_EQ(builder->getProperties().size(), 2u);
    EXPECT_EQ(builder->getProperties()[0].ordinal, 0);
    EXPECT_EQ(builder->getProperties()[0].line, 1);
    EXPECT_EQ(builder->getProperties()[1].ordinal, 1);
    EXPECT_EQ(builder->getProperties()[1].line, 2);
    EXPECT_EQ(builder->getProperties()[1].type, PropertyType::always);

    // A new parse replaces the two earlier records instead of adding to them.
    EXPECT_EQ(builder->parse("E<> P.b"), 0);
    ASSERT_EQ(builder->getProperties().size(), 1u);
    EXPECT_EQ(builder->getProperties()[0].type, PropertyType::reachable);

    // A syntax error makes parse return -1, keeps no record, and leaves an error in the document.
    EXPECT_EQ(builder->parse("E<> (n =="), -1);
    EXPECT_TRUE(builder->getProperties().empty());
    EXPECT_TRUE(model.document.hasErrors());
    // Once the document has an error, no property gets a record.
    EXPECT_EQ(builder->parse("E<> P.b"), 0);
    EXPECT_TRUE(builder->getProperties().empty());
}

// Each property takes the positions right after its model's text again:
// however many a session checks, they never run out, and a model loaded in
// between leaves those of the one before alone.
TEST(PropertyBuilder, EachPropertyIsReadAfterItsModelAgain) {
    fixture::Loaded model(std::string(MODEL) + "system P, Q;");
    base::Ref<PropertyBuilder> builder(new PropertyBuilder(&model.document));
    ASSERT_EQ(builder->parse("E<> n == 1"), 0);
    // This is the position where the first model's property text begins; later parses are expected
    // to reuse it.
    const uint32_t first = builder->getProperties()[0].formula.getPosition().start;
    fixture::Loaded other(std::string(MODEL) + "system Q, P;");
    {
        // 4 GiB of property text read in between.
        base::Ref<PropertyBuilder> reader(new PropertyBuilder(&other.document));
        KESTO::beginText(reader.get(), "");
        // The step is UINT32_MAX - 4 minus what advancing by zero returns. This moves the other
        // document's reader to just below the end of the 32-bit position range.
        KESTO::advancePosition(reader.get(),
                               UINT32_MAX - 4 - KESTO::advancePosition(reader.get(), 0));
    }
    for (const char* text : {"E<> n == 1", "\nA[] n < 3"}) {
        ASSERT_EQ(builder->parse(text), 0) << text;
        ASSERT_EQ(builder->getProperties().size(), 1u) << text;
        EXPECT_EQ(builder->getProperties()[0].formula.getPosition().start,
                  first + (text[0] == '\n' ? 1 : 0))
            << text;
    }
    EXPECT_EQ(builder->getProperties()[0].line, 2);
    // Neither the reader moved near the limit nor the repeated parses leave an error in the first
    // model's document.
    EXPECT_FALSE(model.document.hasErrors());
}

TEST(PropertyBuilder, FindsTheDeadlockPredicateAtAnyDepth) {
    fixture::Loaded model(std::string(MODEL) + "system P, Q;");
    base::Ref<PropertyBuilder> builder(new PropertyBuilder(&model.document));
    // The return value is ignored here. Both properties are E<> on a model without priorities, so
    // each gets a record.
    builder->parse("E<> n == 0\nE<> (n == 0 && (P.a || !deadlock))\n");
    ASSERT_EQ(builder->getProperties().size(), 2u);
    // containsDeadlock must look through the conjunction, the disjunction and the negation to find
    // deadlock in the second formula.
    EXPECT_FALSE(containsDeadlock(builder->getProperties()[0].formula));
    EXPECT_TRUE(containsDeadlock(builder->getProperties()[1].formula));
}

}  // namespace
