// QueryFilter: checks the property, the state Expression of
// "verifier:EXPRESSION" (counted), on each state it owns: the evaluation
// restricts the state's zone to where the property holds, and when it holds
// the state is lent to the sink once per zone of that part, with that zone
// as its only zone, in the federation's order. The state then goes back to
// its pool, also when an exception leaves; put answers true. The sink copies
// what it keeps. An expression must be set before the first state.
#pragma once

#include "verifier/model/expression.h"
#include "verifier/pipeline/abstract_filter.h"

class SymbolicState;

class QueryFilter : public pipeline::AbstractFilter<SymbolicState, SymbolicState> {
public:
    void setProperty(const char* key, void* value) override;
    bool put(SymbolicState* state) override;

private:
    ExpressionRef expression;
};

pipeline::Connectable* createQueryFilter();
