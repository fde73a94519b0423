// AbstractJob: one verification request, as the model checker sees it. It
// reads the property (its type code, property_builder.h, and the type-checked
// formula: sub-expression 0 is the quantified state formula, for -->
// sub-expressions 0 and 1 are the two sides) and writes back the status,
// the traces of the verdict and fatal complaints.
//
//   setTrace    at most once per run, before the final status: first runs
//               from the initial state to the first reported step, second
//               from there to the second one (empty when there is none);
//               last ends the concrete path the two replay to from the
//               initial state (trace_generation.h), null when none meets
//               the property. The traces and the path hold the compiled
//               System they belong to: they stay valid and readable for as
//               long as the job holds them, through later runs and
//               configurations and after the model checker went
//   setStatus   the JobStatus codes below: running at the start of a run,
//               then exactly one of the others
//   getStatisticsCollector  null, or the collector the query pipeline
//               registers its figures with; asked as the query starts
//   progress    once for every state the progress stage sees
//   error       a fatal complaint; the model checker calls nothing on the
//               job after it
//
// Any of these may throw: the run ends with the exception (model_checker.h)
// and loses no state. From getStatisticsCollector or progress, the job may
// stop the query (ModelChecker::stop).
#pragma once

#include <cstdint>

#include "base/object.h"
#include "modellang/expression.h"
#include "verifier/checker/path.h"
#include "verifier/checker/trace.h"

class StatisticsCollector;

struct JobStatus {
    static constexpr int32_t running = 1;
    static constexpr int32_t satisfied = 2;
    static constexpr int32_t notSatisfied = 3;
    // The representation or the extrapolation approximates, or a stop ended
    // the search before it found anything.
    static constexpr int32_t inconclusive = 4;
    // Evaluating or compiling the property or the model failed.
    static constexpr int32_t error = 5;
};

class AbstractJob : public base::Object {
public:
    virtual void setTrace(TraceRef first, TraceRef second, PathRef last) = 0;
    virtual void setStatus(int32_t status) = 0;
    virtual int32_t getPropertyType() = 0;
    virtual KESTO::expression_t getFormula() = 0;
    virtual StatisticsCollector* getStatisticsCollector() = 0;
    virtual void progress() = 0;
    virtual void error(const char* message) = 0;
};
