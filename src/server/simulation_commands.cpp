/*
 * Answers the two simulation commands by running a state through the registry's transition stages
 * and then through the deadlock predicate. getTransitions builds a new pipeline on each call: the
 * transition stage, then the copy stage, SourceFilter, and the successor and delay stages, then
 * PrintTransitionSink. SourceFilter keeps the guarded state as the source and passes a clone on.
 * The sink reads that source through the filter, so it prints the source next to the target.
 * Deadlock items are written only after the pipeline has finished.
 */
#include "server/simulation_commands.h"

#include <vector>

#include "server/client_input.h"
#include "server/protocol_text.h"
#include "verifier/checker/deadlock_expr.h"
#include "verifier/checker/filter_configuration.h"
#include "verifier/model/edge.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/pooled_state_guard.h"
#include "verifier/model/protocol_error.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/model/system.h"
#include "verifier/model/wire_format.h"
#include "verifier/pipeline/abstract_filter.h"
#include "verifier/pipeline/component_names.h"
#include "verifier/pipeline/connectable_collection.h"
#include "verifier/pipeline/keys.h"
#include "verifier/pipeline/transition_pair.h"
#include "verifier/search/component_registry.h"

namespace {

// Keeps the source of the transition passing, the state under the
// transition's clock guards, and writes the transitions whose successor the
// stages behind it discard.
class SourceFilter : public pipeline::AbstractFilter<TransitionPair, TransitionPair> {
public:
    explicit SourceFilter(Session& session) : session(session) {}

    // The pair's state is owned.
    bool put(TransitionPair* pair) override {
        // The guard owns the incoming state and releases it on every return, early ones included.
        PooledStateGuard held(pair->first);
        // The edge array ends with a null. If one clock guard fails, the transition is not enabled
        // here and is dropped without any item.
        for (Edge* const* edge = pair->second.get(); *edge != nullptr; ++edge) {
            if (!(*edge)->evaluateClockGuard(held.get())) return false;
        }
        // The guarded state becomes the source that both item kinds print. The pair goes on with a
        // clone, which the later stages consume.
        source = held.get();
        pair->first = source->clone();
        // PrintTransitionSink always accepts, so a refusal comes from a later stage. It means no
        // target survived, and the transition is written as item "2".
        if (sink->put(pair)) return true;
        session.out << "2\n";
        session.writeState(*source);
        writeTransition(session.out, pair->second);
        return false;
    }

    const SymbolicState& getSource() const { return *source; }

private:
    Session& session;
    const SymbolicState* source = nullptr;
};

// Writes every transition that reaches it with its source and its target.
class PrintTransitionSink : public pipeline::Sink<TransitionPair> {
public:
    PrintTransitionSink(Session& session, const SourceFilter& sourceFilter)
        : session(session), sourceFilter(sourceFilter) {}

    bool put(TransitionPair* pair) override {
        // The target is owned by the guard and released once the item is written.
        PooledStateGuard target(pair->first);
        session.out << "0\n";
        session.writeState(sourceFilter.getSource());
        writeTransition(session.out, pair->second);
        session.writeState(*target.get());
        return true;
    }

private:
    Session& session;
    const SourceFilter& sourceFilter;
};

// The transition items of the state: it runs through the transition, copy,
// source, successor and delay stages into a printing sink, each stage the
// registry does not give left out.
void writeTransitions(Session& session, FilterConfiguration& registry, System& system,
                      const SymbolicState& state) {
    using PairFilter = pipeline::Filter<TransitionPair, TransitionPair>;
    pipeline::ConnectableCollection collection;
    auto* transitions = createStage<pipeline::Filter<SymbolicState, TransitionPair>>(
        registry, pipeline::names::transitionFilter, collection);
    std::vector<PairFilter*> chain;
    auto append = [&](PairFilter* stage) {
        // Stages the registry does not provide come back null and are skipped, so the chain has no
        // gaps.
        if (stage != nullptr) chain.push_back(stage);
    };
    append(createStage<PairFilter>(registry, pipeline::names::copyFilter, collection));
    auto* source = new SourceFilter(session);
    collection.add(source);
    append(source);
    append(createStage<PairFilter>(registry, pipeline::names::successorFilter, collection));
    append(createStage<PairFilter>(registry, pipeline::names::delayFilter, collection));
    auto* printer = new PrintTransitionSink(session, *source);
    collection.add(printer);

    // The chain always holds the source filter, so front and back exist even when no optional
    // stage is configured.
    transitions->connect(chain.front());
    for (std::size_t k = 1; k < chain.size(); ++k) chain[k - 1]->connect(chain[k]);
    chain.back()->connect(printer);

    // The system is set before start so that every stage has it when it starts.
    collection.setProperty(pipeline::keys::system, &system);
    collection.start();
    // The pipeline consumes what it is given, so it gets a clone. The caller's state stays intact
    // for writeDeadlocks.
    transitions->put(state.clone());
    collection.finish();
}

// An item "1" per zone of the state's deadlocked part.
void writeDeadlocks(Session& session, FilterConfiguration& registry, System& system,
                    SymbolicState& state) {
    const ExpressionRef deadlock(new DeadlockExpr(&registry, &system));
    // Evaluating cuts state.zone down to its deadlocked part. A result of 0 means nothing is left,
    // and no item is written.
    if (deadlock->evaluate(&state) == 0) return;
    // The federation is copied because each step below overwrites state.zone with a single zone.
    // For example, a deadlocked part made of two zones gives two "1" items, each state holding one
    // zone.
    const dbm::fed_t deadlocked = state.zone;
    for (const dbm::dbm_t& zone : deadlocked) {
        state.zone.assignZone(zone);
        session.out << "1\n";
        session.writeState(state);
    }
}

}  // namespace

void getInitialState(Session& session) {
    // This throws ProtocolError before anything is written when no document exists.
    System& system = *session.ensureModelChecker().getSystem();
    PooledStateGuard state(servingClientInput([&] { return system.getInitialState(); }));
    SymbolicState& initial = *state.get();
    servingClientInput([&] {
        // Time passes only where the state allows it: it is not urgent and has no urgent
        // synchronisation.
        if (!initial.isUrgent() && !initial.hasUrgentSync()) initial.delay();
        // This throws before "ok" is written, so a failure leaves no partial answer.
        if (!initial.applyInvariants()) throw ProtocolError("Initial state is not defined");
    });
    session.out << "ok\n";
    session.writeState(initial);
}

void getTransitions(Session& session) {
    ModelChecker& checker = session.ensureModelChecker();
    System& system = *checker.getSystem();
    // A malformed state throws here, also before "ok".
    PooledStateGuard state(readSymbolicState(session.in, system));
    session.out << "ok\n";
    if (!state.get()->zone.isEmpty()) {
        FilterConfiguration& registry = checker.getFilterConfiguration();
        servingClientInput([&] {
            try {
                // The order matters: writeDeadlocks overwrites the state's zone, while
                // writeTransitions only works on a clone.
                writeTransitions(session, registry, system, *state.get());
                writeDeadlocks(session, registry, system, *state.get());
            } catch (const CannotEvaluateExpression&) {
                // Items already written stay. The "3" replaces the rest, and the answer still ends
                // with ".".
                session.out << "3\n";
            }
        });
    }
    session.out << ".\n";
}
