/*
 * Builds and rebuilds the verification setup for one model. configure compiles the document into a
 * System, picks cost functions, extrapolation and filters from the options, publishes the
 * process-wide values and makes a fresh ReachabilityFilter; setProperties sends that filter its
 * properties. configure keeps the previous setup when it may reuse it. release and clear share the
 * teardown: clear also claims the process-wide configuration for this checker, while release
 * resets it only for its owner. The constructor configures with no property bounds.
 */
#include "verifier/checker/model_checker.h"

#include "dbm/bound.h"
#include "verifier/checker/checker_switches.h"
#include "verifier/checker/configured_list_factories.h"
#include "verifier/checker/cost_functions.h"
#include "verifier/checker/job_progress_filter.h"
#include "verifier/checker/process_configuration.h"
#include "verifier/checker/reachability_filter.h"
#include "verifier/checker/system_exception.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/variable_info.h"
#include "verifier/pipeline/component_names.h"
#include "verifier/pipeline/keys.h"
#include "verifier/search/cost_sorting_filter.h"
#include "verifier/search/random_sorting_filter.h"
#include "verifier/search/symmetry_filter.h"

namespace {

using Options = VerifierOptions;

}  // namespace

ModelChecker::ModelChecker(KESTO::TimedAutomataSystem* document, const VerifierOptions& options)
    : document(document), options(options) {
    // Compile and evaluation errors stay as document errors and leave a checker without a System.
    // Any other exception releases what configure built before it leaves, since the destructor
    // does not run for an object whose constructor threw.
    try {
        configure(ExtrapolationInfo(), true);
    } catch (const CannotEvaluateExpression& error) {
        addError(error);
    } catch (const CompileError& error) {
        addError(error);
    } catch (...) {
        release();
        throw;
    }
}

ModelChecker::~ModelChecker() {
    release();
}

// Unlike clear, leaves interrupted as it is and resets the process-wide values only when this
// checker owns them, so another checker's configuration survives.
void ModelChecker::release() noexcept {
    mainPipeline.reset();
    traceStore = nullptr;
    compiler = nullptr;
    system = nullptr;
    if (processConfiguration().owner == this) resetProcessConfiguration();
}

void ModelChecker::clear() {
    mainPipeline.reset();
    traceStore = nullptr;
    interrupted = false;
    compiler = nullptr;
    system = nullptr;
    // Reset, then claim ownership: release later uses owner to decide whether to reset.
    resetProcessConfiguration();
    processConfiguration().owner = this;
}

void ModelChecker::configure(const ExtrapolationInfo& bounds, bool lowerUpperAllowed) {
    // A failed configuration leaves the system or the pipeline null, which forces a full rebuild
    // here.
    if (system && mainPipeline) {
        ExtrapolationInfo modelBounds;
        system->accept(&modelBounds);
        // Sticky until a rebuild recomputes it: once difference constraints were seen, no later
        // request can reuse.
        differenceConstraints = differenceConstraints ||
                                modelBounds.differenceConstraintCount() > 0 ||
                                bounds.differenceConstraintCount() > 0;
        const bool costs = infCost || supCost || pruneCost || stateCost;
        if (!differenceConstraints && bounds.equals(propertyBounds) && !costs &&
            keepsExploredStates(options, *system) && !interrupted && options.reuse &&
            lowerUpperAllowed == this->lowerUpperAllowed) {
            return;
        }
    }

    clear();
    compiler = base::Ref<Compiler>(new Compiler(document));
    system = compiler->compile();

    // Orders 0 to 2 drop the criterion unless traceKind is 2. Orders 3 and 4 sort or prioritise by
    // cost, so they need a criterion.
    if (options.order >= 0 && options.order <= 2) {
        if (options.traceKind != 2) options.criterion = Options::noCriterion;
    } else if ((options.order == 3 || options.order == 4) &&
               options.criterion == Options::noCriterion) {
        throw SystemException(
            "$Cannot_use_search_order_based_on_an_optimality_criterion_without_an_optimality_"
            "criterion");
    }
    // The fastest criterion adds a clock that measures time, and the shortest criterion adds a
    // depth counter. Both must exist before analyse runs.
    if (options.criterion == Options::fastest) {
        addTauClock();
    } else if (options.criterion == Options::shortest) {
        system->addDepthCounter();
    }
    system->analyse();
    this->lowerUpperAllowed = lowerUpperAllowed;
    nonZeroClockAssignments = compiler->hasNonZeroClockAssignments();

    // Cleared first, so a rebuild without a criterion keeps no cost function from the previous
    // one; a leftover cost would also block reuse.
    infCost = supCost = pruneCost = stateCost = nullptr;
    if (options.criterion == Options::fastest) {
        infCost = pruneCost = elapsedTimeCost;
    } else if (options.criterion == Options::shortest) {
        infCost = supCost = pruneCost = stateCost = depthCost;
    }
    // Static: the cost hook is shared by all symbolic states, not just this checker's.
    SymbolicState::setCostFunction(stateCost);

    propertyBounds = ExtrapolationInfo();
    propertyBounds.merge(bounds);
    if (options.criterion == Options::fastest) {
        propertyBounds.setMaxUpper(static_cast<uint32_t>(tauClock()), dbm::infinityValue);
    }
    // A copy, so propertyBounds keeps only the property's bounds for the next reuse comparison.
    // The difference check also counts the model's own bounds.
    ExtrapolationInfo allBounds = propertyBounds;
    system->accept(&allBounds);
    differenceConstraints = allBounds.differenceConstraintCount() > 0;
    if (differenceConstraints &&
        (options.criterion == Options::fastest || options.criterion == Options::slowest)) {
        throw SystemException(
            "$Cannot_find_slowest_or_fastest_trace_for_models_with_difference_constraints");
    }

    // For example, automatic picks difference when any bound compares clocks. Otherwise it picks
    // lowerUpper when the caller allowed it (run allows it only for E<> and A[] without deadlock),
    // and else local.
    int32_t extrapolation = options.extrapolation;
    if (extrapolation == Options::automatic) {
        extrapolation = differenceConstraints ? Options::difference
                        : lowerUpperAllowed   ? Options::lowerUpper
                                              : Options::local;
    }
    namespace names = pipeline::names;
    configuration = FilterConfiguration();
    configuration.set(names::progressFilter, createJobProgressFilter);
    if (options.order == 2) {
        configuration.set(names::sortingFilter, createRandomSortingFilter);
    } else if (options.order == 4) {
        configuration.set(names::sortingFilter, createCostSortingFilter);
    }
    // With priorities, the priority filter takes the copy filter's place.
    if (system->hasPriorities) configuration.alias(names::copyFilter, names::priorityFilter);
    // Canonical orders of symmetric states would break the concrete traces.
    if (compiler->hasScalarsets() && options.traceKind == 0 && !symmetryDisabled().isOn()) {
        configuration.set(names::symmetryFilter, createSymmetryFilter);
    }
    // Local extrapolation uses the lower/upper variant when a tau clock exists. Any other value
    // keeps the configuration's default extrapolation filter.
    switch (extrapolation) {
        case Options::noExtrapolation:
            configuration.erase(names::extrapolationFilter);
            break;
        case Options::difference:
            configuration.alias(names::extrapolationFilter, names::differenceExtrapolationFilter);
            break;
        case Options::local:
            configuration.alias(names::extrapolationFilter,
                                tauClock() == -1 ? names::localExtrapolationFilter
                                                 : names::luLocalExtrapolationFilter);
            break;
        case Options::lowerUpper:
            configuration.alias(names::extrapolationFilter, names::luLocalExtrapolationFilter);
            break;
        default:
            break;
    }

    // These process-wide values are what other components read; they now point at this
    // configuration's System.
    ProcessConfiguration& shared = processConfiguration();
    shared.depthVariable = metaInfoTable().find("#depth");
    shared.listOptions = options;
    shared.currentSystem = system;

    // Trace kind 0 stores no traces, so queries report -1 as the trace index.
    traceStore =
        options.traceKind != 0 ? base::Ref<TraceStore>(new MemoryTraceStore(system)) : nullptr;

    // mainPipeline is assigned only after setProperties succeeds, so a throw leaves it null and
    // the next configure rebuilds.
    auto pipeline = std::make_unique<ReachabilityFilter>(configuration);
    setProperties(pipeline.get());
    mainPipeline = std::move(pipeline);
}

void ModelChecker::setProperties(pipeline::Connectable* target) {
    namespace keys = pipeline::keys;
    // These locals are passed by address and stay valid only during this call.
    bool silent = !options.progress;
    bool reuseKeys = options.order == 0;
    int32_t passedSize = options.hashSize;
    // An explicit extrapolation option decides. automatic follows lowerUpperAllowed, even when
    // difference constraints made configure choose difference extrapolation.
    bool extrapolateLU = options.extrapolation != Options::automatic
                             ? options.extrapolation == Options::lowerUpper
                             : lowerUpperAllowed;

    target->setProperty(keys::reuse, &options.reuse);
    // The list factories and cost functions travel as function pointers cast to void*, since
    // properties carry untyped pointers.
    target->setProperty(keys::pwListFactory, reinterpret_cast<void*>(newPassedWaitingList));
    target->setProperty(keys::passedListFactory, reinterpret_cast<void*>(newPassedList));
    target->setProperty(keys::system, system.get());
    target->setProperty(keys::traceStore, traceStore.get());
    target->setProperty(keys::expressionInfo, &propertyBounds);
    target->setProperty(keys::silent, &silent);
    target->setProperty(keys::reuseKeys, &reuseKeys);
    target->setProperty(keys::pruning, reinterpret_cast<void*>(pruneCost));
    target->setProperty(keys::infCost, reinterpret_cast<void*>(infCost));
    target->setProperty(keys::supCost, reinterpret_cast<void*>(supCost));
    target->setProperty(keys::passedSize, &passedSize);
    target->setProperty(keys::spaceOpt, &options.reduction);
    target->setProperty(keys::scalarsetInfo, &compiler->getScalarsetInfo());
    target->setProperty(keys::extrapolateLU, &extrapolateLU);
    // Search order 3 orders the waiting list by the pruning cost.
    if (options.order == 3) {
        target->setProperty(keys::priorityFunction, reinterpret_cast<void*>(pruneCost));
    }
}
