// The model checker's way with properties, for tests: each property the parser
// completes goes to checkProperty, whatever the parse reported.
#pragma once

#include "modellang/parser/expression_builder.h"
#include "modellang/typecheck/type_checker.h"

class CheckingPropertyBuilder : public KESTO::ExpressionBuilder {
public:
    explicit CheckingPropertyBuilder(KESTO::TimedAutomataSystem* document)
        : ExpressionBuilder(document), checker(document) {}
    void property() override {
        KESTO::expression_t formula = getExpressions().back();
        getExpressions().pop(1);
        checker.checkProperty(formula);
    }
    bool isPropertyBuilder() override { return true; }

private:
    KESTO::TypeChecker checker;
};
