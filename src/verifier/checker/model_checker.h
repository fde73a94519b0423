// ModelChecker: the verification driver for one loaded model and one copy of
// the search options. It owns the Compiler and the compiled System, the
// component registry, the main exploration pipeline (a ReachabilityFilter
// with its passed/waiting list), the clock bounds of the last property and
// the trace store.
//
// configure compiles the model and turns the options into components and
// pipeline properties, unless it may reuse what it has: the reuse option is
// on, neither the model nor a property compares clock differences, no cost
// function is set, the list keeps every state it explored (neither bit-state
// hashing nor the sweep line of a model with progress measures), no query
// since the last configuration ended by an exception, from its pipeline's
// start, put or finish or before them (the state being expanded then never
// had all its successors stored, or the pipeline never began or ended), and
// the property bounds and the lower/upper flag are those of the last
// configuration. Construction configures for no property; compile errors
// then become errors of the document, other exceptions leave.
// SystemException comes for search orders 3 and 4 without a criterion and
// for fastest traces with clock differences; the list factories throw Bug
// for an unknown representation or order.
//
// check runs one job: it compiles the property (with the previous
// configuration) for its clock bounds, then run configures with them,
// compiles the property again, queries it and sets the job's status and,
// when a trace is wanted and found and the settings do not over-approximate,
// its traces and the concrete path they replay to, with the compiled
// property as its goal (none for -->). E<> and A[] are reachability queries
// on the main pipeline; E[] and A<> run a new LivenessChecker from the
// initial state, p --> q a new LeadsToChecker behind the main pipeline; a
// larger type makes createQuery throw Bug "Unsupported property type.".
// Verdicts: found means satisfied for E<> and E[], violated for A[], A<>
// and -->; when the search over-approximates (convex hulls, approximating
// extrapolation) a found result is inconclusive, when it under-approximates
// (bit-state hashing) a result not found is; both at once are refused
// through the job's error. A result not found is inconclusive too when stop
// came while the query ran: a stop during the job's getStatisticsCollector
// ends the query before it explores, one during its progress report once
// the state reported is expanded; a stop while no query runs (from
// setStatus, say) cuts nothing short.
// The traces and the path the job gets hold the System they were made for
// (trace.h, path.h): they outlive any later configuration and the model
// checker, and releasing them touches no process-wide value. What the path
// offers then, and what it refuses, is in path.h.
// Evaluation and compile errors, in either compilation or the run, become an
// error of the document and status 5; other exceptions set status 5 and
// leave. A zone that needs a clock bound beyond the zone range, wherever a
// query's pipeline or the replay of its trace meets it, is the evaluation
// error "Clock bound is out of range" (at the condition that met it, if
// any): the job then has no trace.
//
// The process-wide values of process_configuration.h belong to the model
// checker configured last; releasing it resets them. Only one model checker
// may be in use at a time. Not reentrant.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/object.h"
#include "base/ref.h"
#include "modellang/system.h"
#include "verifier/checker/abstract_job.h"
#include "verifier/checker/filter_configuration.h"
#include "verifier/checker/path.h"
#include "verifier/checker/property_builder.h"
#include "verifier/checker/trace_store.h"
#include "verifier/checker/verifier_options.h"
#include "verifier/checker/witness_pair.h"
#include "verifier/compiler/compiler.h"
#include "verifier/model/expression.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/model/system.h"
#include "verifier/pipeline/filter.h"
#include "verifier/search/extrapolation_info.h"

class ReachabilityFilter;

// What a query found: a reachability query gives the trace index of the
// state it kept (-1 without a trace store) and -1; a liveness or leads-to
// query the witness pair (-1, -1 when none).
struct QueryResult {
    bool found;
    int32_t first;
    int32_t second;
};

class ModelChecker : public base::Object {
public:
    ModelChecker(KESTO::TimedAutomataSystem* document, const VerifierOptions& options);
    ModelChecker(const ModelChecker&) = delete;
    ModelChecker& operator=(const ModelChecker&) = delete;
    ~ModelChecker() override;

    void configure(const ExtrapolationInfo& bounds, bool lowerUpperAllowed);
    // Sends target the pipeline properties of the configuration.
    void setProperties(pipeline::Connectable* target);
    // Deletes the main pipeline and the trace store, releases the compiled
    // model and resets the process-wide values.
    void clear();

    base::Ref<PropertyBuilder> createPropertyBuilder();
    // The state expression the job's property is checked as: the formula for
    // E<> and E[], its negation for A[] and A<>, p or q for p --> q. Its code
    // goes into the model's program: hold a PropertyCode around each use, so
    // that a session's properties do not pile up in the program.
    ExpressionRef compileProperty(AbstractJob* job);
    // Cuts the model's program back to where it stood when made, when it goes.
    // The expressions compiled meanwhile must not run afterwards.
    class PropertyCode {
    public:
        explicit PropertyCode(ModelChecker& checker);
        ~PropertyCode();
        PropertyCode(const PropertyCode&) = delete;
        PropertyCode& operator=(const PropertyCode&) = delete;

    private:
        base::Ref<Program> program;
        int32_t mark = 0;
    };
    QueryResult createQuery(const ExpressionRef& expression, int32_t type);

    void check(AbstractJob* job);
    void run(const ExtrapolationInfo& bounds, AbstractJob* job);
    // Runs the jobs in order until one stops the model checker; with reuse
    // on, all with the bounds of every property, so that later runs reuse.
    void checkAll(const std::vector<AbstractJob*>& jobs);
    // Stops the running query, if any, whose verdict is then inconclusive
    // unless it found what it looked for; checkAll skips the jobs after the
    // current.
    void stop();

    // The last step of the trace replayed from start that satisfies goal (or
    // of any trace end without a goal); null when none does. A start state or
    // a trace edge of another configuration's System is refused with Bug
    // "Cannot replay a trace of another configuration of the model".
    PathRef generateTrace(SymbolicState* start, const TraceRef& trace, const ExpressionRef& goal);

    const base::Ref<System>& getSystem() const { return system; }
    FilterConfiguration& getFilterConfiguration() { return configuration; }
    KESTO::TimedAutomataSystem* getTimedAutomataSystem() const { return document; }
    const base::Ref<Compiler>& getCompiler() const { return compiler; }
    AbstractJob* getJob() const { return job; }
    // Null between configurations that failed.
    ReachabilityFilter* getPipeline() const { return mainPipeline.get(); }
    const base::Ref<TraceStore>& getTraceStore() const { return traceStore; }

private:
    // An evaluation or compile error, as an error of the document at its
    // position.
    template <typename Error>
    void addError(const Error& error) {
        const KESTO::position_t position = error.getPosition();
        document->addError(position.start, position.end, error.what());
    }
    // Runs work; evaluation and compile errors become a document error and
    // status 5 (false), other exceptions status 5 and leave.
    template <typename Work>
    bool guarded(AbstractJob* job, Work work);
    // The clock bounds the job's property compares with (compiled now).
    bool collectBounds(AbstractJob* job, ExtrapolationInfo& bounds);
    // Runs a query pipeline from the initial state into the sink: the
    // statistics collector, the configuration's properties (the main
    // pipeline has them), the sink, the job and the expression, start, put
    // and finish (also when start or put throws). Every exception marks the
    // exploration interrupted; dbm::BoundOutOfRange leaves as the evaluation
    // error clockBoundOutOfRange.
    template <typename Output>
    void explore(pipeline::Filter<SymbolicState, Output>* query, pipeline::Sink<Output>* sink,
                 const ExpressionRef& expression);
    QueryResult queryReachability(const ExpressionRef& expression);
    // Runs the checker (taken, deleted at the end) into a TraceStopSink.
    QueryResult queryWitness(pipeline::Filter<SymbolicState, WitnessPair>* checker,
                             const ExpressionRef& expression);
    QueryResult queryLiveness(const ExpressionRef& expression);
    QueryResult queryLeadsTo(const ExpressionRef& expression);
    void release() noexcept;

    KESTO::TimedAutomataSystem* const document;
    base::Ref<Compiler> compiler;
    base::Ref<System> system;
    bool nonZeroClockAssignments = false;
    bool differenceConstraints = false;
    bool lowerUpperAllowed = false;
    SymbolicState::CostFunction infCost = nullptr;
    SymbolicState::CostFunction supCost = nullptr;
    SymbolicState::CostFunction pruneCost = nullptr;
    SymbolicState::CostFunction stateCost = nullptr;
    FilterConfiguration configuration;
    std::unique_ptr<ReachabilityFilter> mainPipeline;
    AbstractJob* job = nullptr;
    ExtrapolationInfo propertyBounds;
    bool stopped = false;
    // stop() came while the current query ran: not finding is no verdict.
    bool cutShort = false;
    // An exploration since the last configuration ended by an exception.
    bool interrupted = false;
    pipeline::Connectable* running = nullptr;
    VerifierOptions options;
    base::Ref<TraceStore> traceStore;
};
