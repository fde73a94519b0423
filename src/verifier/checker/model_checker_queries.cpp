#include <memory>
#include <vector>

#include "dbm/bound_out_of_range.h"
#include "verifier/checker/deadlock_expr.h"
#include "verifier/checker/leads_to_checker.h"
#include "verifier/checker/liveness_checker.h"
#include "verifier/checker/model_checker.h"
#include "verifier/checker/reachability_filter.h"
#include "verifier/checker/result_sinks.h"
#include "verifier/checker/trace_generation.h"
#include "verifier/model/edge.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/logic_expressions.h"
#include "verifier/model/pooled_state_guard.h"
#include "verifier/model/process.h"
#include "verifier/pipeline/keys.h"

namespace {

// Clears a field when the scope ends, also by an exception.
template <typename T>
class Resetting {
public:
    Resetting(T& field, T value) : field(field) { field = value; }
    Resetting(const Resetting&) = delete;
    Resetting& operator=(const Resetting&) = delete;
    ~Resetting() { field = T(); }

private:
    T& field;
};

bool universal(int32_t type) {
    return type == PropertyType::always || type == PropertyType::inevitable ||
           type == PropertyType::leadsTo;
}

}  // namespace

template <typename Work>
bool ModelChecker::guarded(AbstractJob* job, Work work) {
    const auto failed = [&](const auto& error) {
        addError(error);
        job->setStatus(JobStatus::error);
        return false;
    };
    try {
        work();
        return true;
    } catch (const CannotEvaluateExpression& error) {
        return failed(error);
    } catch (const CompileError& error) {
        return failed(error);
    } catch (...) {
        job->setStatus(JobStatus::error);
        throw;
    }
}

base::Ref<PropertyBuilder> ModelChecker::createPropertyBuilder() {
    return base::Ref<PropertyBuilder>(new PropertyBuilder(document));
}

ModelChecker::PropertyCode::PropertyCode(ModelChecker& checker) {
    if (!checker.compiler) return;
    program = checker.compiler->getProgram();
    mark = program->size();
}

ModelChecker::PropertyCode::~PropertyCode() {
    if (program) program->truncate(mark);
}

ExpressionRef ModelChecker::compileProperty(AbstractJob* job) {
    const int32_t type = job->getPropertyType();
    if (type < PropertyType::always || type > PropertyType::leadsTo) {
        throw Bug("Invalid property type");
    }
    const KESTO::expression_t formula = job->getFormula();
    // The predicate's pipeline is built only for a formula that uses it.
    ExpressionRef deadlock;
    if (containsDeadlock(formula)) deadlock.reset(new DeadlockExpr(&configuration, system.get()));
    ExpressionRef expression = compiler->makeExpression(formula[0], deadlock);
    switch (type) {
        case PropertyType::always:
        case PropertyType::inevitable:
            return expression->negate();
        case PropertyType::leadsTo:
            return ExpressionRef(
                new OrExpr(expression, compiler->makeExpression(formula[1], deadlock)));
        default:
            return expression;
    }
}

QueryResult ModelChecker::createQuery(const ExpressionRef& expression, int32_t type) {
    switch (type) {
        case PropertyType::always:
        case PropertyType::reachable:
            return queryReachability(expression);
        case PropertyType::potentially:
        case PropertyType::inevitable:
            return queryLiveness(expression);
        case PropertyType::leadsTo:
            return queryLeadsTo(expression);
        default:
            throw Bug("Unsupported property type.");
    }
}

template <typename Output>
void ModelChecker::explore(pipeline::Filter<SymbolicState, Output>* query,
                           pipeline::Sink<Output>* sink, const ExpressionRef& expression) {
    namespace keys = pipeline::keys;
    // Every exception ends the query here, wherever the pipeline threw it:
    // what it stored is then no state space to reuse, and a zone that needs a
    // bound beyond the range is the evaluation error any such bound is.
    try {
        cutShort = false;
        const Resetting<pipeline::Connectable*> exploring(running, query);
        const PooledStateGuard initial(system->getInitialState());
        initial.get()->traceIndex = traceStore ? traceStore->add(ConstEdgeArray::empty, -1) : -1;
        if (job != nullptr && job->getStatisticsCollector() != nullptr) {
            query->setProperty(keys::statistics, job->getStatisticsCollector());
        }
        // The main pipeline has the configuration's properties since it was made.
        if (query != static_cast<pipeline::Connectable*>(mainPipeline.get())) setProperties(query);
        query->connect(sink);
        query->setProperty(keys::job, job);
        query->setProperty(keys::expression, expression.get());
        try {
            query->start();
            // The pipelines forget a stop that comes before their search: the
            // job asked for it while answering for its collector.
            if (!cutShort) query->put(initial.get());
        } catch (...) {
            query->finish();
            throw;
        }
        query->finish();
    } catch (const dbm::BoundOutOfRange&) {
        interrupted = true;
        failClockBoundOutOfRange();
    } catch (...) {
        interrupted = true;
        throw;
    }
}

QueryResult ModelChecker::queryReachability(const ExpressionRef& expression) {
    std::unique_ptr<StopSink> sink;
    switch (options.traceKind) {
        case 0:
        case 1:
            sink = std::make_unique<StopSink>(mainPipeline.get(), infCost);
            break;
        case 2:
            sink = std::make_unique<MinCostSink>(mainPipeline.get(), infCost);
            break;
        default:
            throw Bug("Cannot handle the requested trace type.");
    }
    explore<SymbolicState>(mainPipeline.get(), sink.get(), expression);
    const SymbolicState* kept = sink->getKept();
    if (kept == nullptr) return {false, -1, -1};
    return {true, kept->traceIndex, -1};
}

QueryResult ModelChecker::queryWitness(pipeline::Filter<SymbolicState, WitnessPair>* checker,
                                       const ExpressionRef& expression) {
    const std::unique_ptr<pipeline::Filter<SymbolicState, WitnessPair>> owned(checker);
    TraceStopSink sink(checker);
    explore<WitnessPair>(checker, &sink, expression);
    return {sink.isFound(), sink.getFirst(), sink.getSecond()};
}

QueryResult ModelChecker::queryLiveness(const ExpressionRef& expression) {
    return queryWitness(createLivenessChecker(configuration), expression);
}

QueryResult ModelChecker::queryLeadsTo(const ExpressionRef& expression) {
    return queryWitness(createLeadsToChecker(mainPipeline.get(), configuration), expression);
}

bool ModelChecker::collectBounds(AbstractJob* job, ExtrapolationInfo& bounds) {
    // Before the first successful configuration there is nothing to compile
    // with: the run's configuration finds the bounds out.
    if (!system) return true;
    return guarded(job, [&] {
        const PropertyCode code(*this);
        compileProperty(job)->accept(&bounds);
    });
}

void ModelChecker::check(AbstractJob* job) {
    stopped = false;
    ExtrapolationInfo bounds;
    if (collectBounds(job, bounds)) run(bounds, job);
}

void ModelChecker::run(const ExtrapolationInfo& bounds, AbstractJob* job) {
    const Resetting<AbstractJob*> current(this->job, job);
    job->setStatus(JobStatus::running);
    const int32_t type = job->getPropertyType();
    const char* complaint = nullptr;
    guarded(job, [&] {
        const bool reachability = type == PropertyType::always || type == PropertyType::reachable;
        configure(bounds, reachability && !containsDeadlock(job->getFormula()));
        const PropertyCode code(*this);
        const ExpressionRef expression = compileProperty(job);

        using Options = VerifierOptions;
        const bool under = options.representation == Options::bitStateHashing;
        const bool approximating =
            (differenceConstraints && nonZeroClockAssignments) ||
            (options.extrapolation == Options::lowerUpper &&
             (!lowerUpperAllowed || differenceConstraints)) ||
            (options.extrapolation == Options::local && differenceConstraints);
        const bool over = options.representation == Options::convexHull || approximating;
        if (under && approximating) {
            complaint =
                "$Cannot_use_under-approximation_for_system_with_expressions_over_clock_"
                "differences_and_non-zero_assignments_to_clocks";
            return;
        }

        const QueryResult result = createQuery(expression, type);
        // 0 holds, 1 inconclusive, 2 does not hold, for the search's finding.
        // A search cut short has not looked everywhere, as one that
        // under-approximates has not.
        int32_t verdict = result.found ? (over ? 1 : 0) : (under || cutShort ? 1 : 2);
        if (universal(type)) verdict = 2 - verdict;
        if (result.first != -1 && !over && traceStore) {
            // The trace is replayed before the verdict is given: the replay
            // has none of the search's abstractions, and where it needs a
            // clock bound beyond the range the check fails as the search
            // would, rather than with a verdict whose trace cannot be shown.
            const TraceRef first = traceStore->getTrace(result.first);
            const TraceRef second = traceStore->createTrace(result.first, result.second);
            const PooledStateGuard initial(system->getInitialState());
            const ExpressionRef goal = type == PropertyType::leadsTo ? ExpressionRef() : expression;
            const PathRef last = reportingBoundsOutOfRange(
                [&] { return generateTrace(initial.get(), concatTraces(first, second), goal); });
            job->setTrace(first, second, last);
        }
        job->setStatus(verdict == 0   ? JobStatus::satisfied
                       : verdict == 1 ? JobStatus::inconclusive
                                      : JobStatus::notSatisfied);
    });
    if (complaint != nullptr) job->error(complaint);
}

void ModelChecker::checkAll(const std::vector<AbstractJob*>& jobs) {
    stopped = false;
    if (!options.reuse) {
        for (AbstractJob* next : jobs) {
            if (stopped) return;
            check(next);
        }
        return;
    }
    // A job whose property does not compile has its status already.
    ExtrapolationInfo bounds;
    std::vector<AbstractJob*> compiled;
    for (AbstractJob* next : jobs) {
        if (collectBounds(next, bounds)) compiled.push_back(next);
    }
    for (AbstractJob* next : compiled) {
        if (stopped) return;
        run(bounds, next);
    }
}

void ModelChecker::stop() {
    stopped = true;
    if (running != nullptr) {
        cutShort = true;
        bool stop = true;
        running->setProperty(pipeline::keys::stop, &stop);
    }
}

PathRef ModelChecker::generateTrace(SymbolicState* start, const TraceRef& trace,
                                    const ExpressionRef& goal) {
    // A trace of an earlier configuration holds that configuration's System,
    // so its edges can be read and compared, but never replayed on this one.
    const auto ours = [this](const Edge* edge) {
        const Process* process = edge->getProcess();
        const std::vector<base::Ref<Process>>& processes = system->getProcesses();
        return process->index >= 0 && static_cast<size_t>(process->index) < processes.size() &&
               processes[static_cast<size_t>(process->index)].get() == process;
    };
    bool foreign = !system || start->getSystem() != system.get();
    for (trace->reset(); !foreign && !trace->atEnd(); trace->next()) {
        const ConstEdgeArray edges = trace->current();
        for (uint32_t k = 0; !foreign && edges[k] != nullptr; ++k) foreign = !ours(edges[k]);
    }
    if (foreign) throw Bug("Cannot replay a trace of another configuration of the model");
    return buildPath(configuration, start, trace, goal);
}
