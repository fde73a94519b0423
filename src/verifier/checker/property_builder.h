// PropertyBuilder: the builder the parser drives in property mode. At the end
// of each property it type-checks the formula over the document, applies the
// verifier's restrictions and appends a PropertyRecord. Every problem becomes
// an error of the document, at the property (the parser turns the
// TypeException of a restriction into one): no record is added for a
// property once the document has any error, for E[], A<> or --> with the
// deadlock predicate ("$Cannot_handle_deadlock_predicate_in_E[],_A<>,_and_-->_formula"),
// for those three in a model with priorities
// ("$Cannot_handle_A<>,_E[],_and_-->_formula_for_models_with_priorities"),
// for the deadlock predicate anywhere in a model with priorities
// ("$Cannot_handle_deadlock_predicate_for_models_with_priorities"), or for a
// path formula the verifier does not check (A[ p U q ], A[ p W q ]:
// "$Invalid_property_type"); the first applicable message is given.
//
// parse empties the list and parses the text (one property per line),
// answering 0, or -1 on a syntax error; the text takes the positions right
// after the model's again, those of the text parsed before it for the
// document. The document must outlive the builder.
#pragma once

#include <cstdint>
#include <vector>

#include "base/object.h"
#include "modellang/expression.h"
#include "modellang/parser/expression_builder.h"
#include "modellang/typecheck/type_checker.h"

// The property type codes, which a job and the queries use unchanged (not the
// order of the expression kinds).
struct PropertyType {
    static constexpr int32_t always = 0;       // A[]
    static constexpr int32_t reachable = 1;    // E<>
    static constexpr int32_t potentially = 2;  // E[]
    static constexpr int32_t inevitable = 3;   // A<>
    static constexpr int32_t leadsTo = 4;      // -->
};

struct PropertyRecord {
    // The line of the property's first character, in the parsed text.
    int32_t line;
    // Its index in the list.
    int32_t ordinal;
    int32_t type;
    // The whole formula; its kind is the path quantifier.
    KESTO::expression_t formula;
};

class PropertyBuilder : public KESTO::ExpressionBuilder, public base::Object {
public:
    explicit PropertyBuilder(KESTO::TimedAutomataSystem* document);

    int32_t parse(const char* text);
    const std::vector<PropertyRecord>& getProperties() const { return properties; }

    void property() override;
    bool isPropertyBuilder() override { return true; }

private:
    KESTO::TypeChecker checker;
    std::vector<PropertyRecord> properties;
};

// Whether the expression is the deadlock predicate or has it in a
// sub-expression at any depth.
bool containsDeadlock(const KESTO::expression_t& expression);
