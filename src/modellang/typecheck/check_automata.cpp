// Locations, edges, instances, processes, progress measures and channel
// priorities.
#include "modellang/typecheck/invariant_parts.h"
#include "modellang/typecheck/type_checker.h"
#include "modellang/typecheck/type_predicates.h"

namespace KESTO {

// Splits a typed, side-effect-free invariant into its clock part and its rate equations. A subtree
// whose whole type passes hasInvariantType goes to the clock part in one piece. An AND that does
// not pass is split into its halves, and anything else is taken as a rate equation. For example, x
// <= 5 && c' == 3 gives clock x <= 5 and rates [(c, 3)].
void splitInvariant(InvariantParts& parts, const expression_t& invariant) {
    if (hasInvariantType(invariant)) {
        // The first clock piece is kept as it is. Later pieces are chained into left-nested AND
        // nodes that have no position and an unknown type.
        parts.clock = parts.clock.empty() ? invariant
                                          : expression_t::makeBinary(AND, parts.clock, invariant,
                                                                     position_t(), type_t());
    } else if (invariant.getKind() == AND) {
        splitInvariant(parts, invariant[0]);
        splitInvariant(parts, invariant[1]);
    } else if (invariant[0].getType().getKind() == RATE) {
        parts.rates.emplace_back(invariant[0][0], invariant[1]);
    } else {
        parts.rates.emplace_back(invariant[1][0], invariant[0]);
    }
}

// Types the invariant first, because splitInvariant reads the types that checkExpression sets. An
// invariant made only of rate equations leaves the location invariant empty.
void TypeChecker::visitLocation(location_t& location) {
    expression_t invariant = location.invariant;
    // A typing failure stops here, so a mistyped invariant gets no further messages.
    if (invariant.empty() || !checkExpression(invariant)) return;
    if (!hasInvariantOrRateType(invariant)) {
        errorAt(invariant, "$Expression_of_type " + invariant.getType().toString() +
                               " $cannot_be_used_as_an_invariant");
    } else if (!isFreeOfSideEffects(invariant)) {
        errorAt(invariant, "$Invariant_must_be_side-effect_free");
    } else {
        InvariantParts parts;
        splitInvariant(parts, invariant);
        location.invariant = parts.clock;
        // Only the expression of the first rate equation becomes the cost rate.
        if (!parts.rates.empty()) location.costRate = parts.rates.front().second;
    }
}

// Checks the select types, guard, synchronisation and update each on its own, so an error in one
// part does not keep the others from being checked.
void TypeChecker::visitEdge(edge_t& edge) {
    // The select loop only runs when the edge's select frame differs from the default frame.
    const bool hasSelect = !(edge.select == frame_t());
    for (uint32_t i = 0; hasSelect && i < edge.select.getSize(); ++i) {
        checkDeclaredType(edge.select.getSymbol(static_cast<int32_t>(i)).getType(), false);
    }

    const expression_t& guard = edge.guard;
    if (!guard.empty() && checkExpression(guard)) {
        if (!hasGuardType(guard)) {
            errorAt(guard, "$Expression_of_type " + guard.getType().toString() +
                               " $cannot_be_used_as_a_guard");
        } else if (!isFreeOfSideEffects(guard)) {
            errorAt(guard, "$Guard_must_be_side-effect_free");
        }
    }

    const expression_t& sync = edge.sync;
    if (!sync.empty() && checkExpression(sync)) {
        const expression_t& channel = sync[0];
        type_t type = channel.getType();
        // Any non-empty guard that is not integral counts as a clock guard, whether or not the
        // guard's own checks passed.
        const bool clockGuard = !guard.empty() && !hasIntegralType(guard);
        // The conditions are tried in order and only the first one that fails is reported. For
        // example, a synchronisation with side effects on an urgent channel is reported only as
        // having side effects.
        if (!type.is(CHANNEL)) {
            errorAt(channel, "$Channel_expected");
        } else if (!isFreeOfSideEffects(sync)) {
            errorAt(sync, "$Synchronisation_must_be_side-effect_free");
        } else if (type.is(URGENT) && clockGuard) {
            errorAt(sync, "$Clock_guards_are_not_allowed_on_urgent_edges");
        } else if (type.is(BROADCAST) && sync.getSync() == SYNC_RECEIVE && clockGuard) {
            errorAt(sync, "$Clock_guards_are_not_allowed_on_broadcast_receivers");
        }
    }

    const expression_t& update = edge.assign;
    if (!update.empty() && checkExpression(update)) {
        // This error and the warning below can both be reported for the same update.
        if (!isValueType(update.getType()) && !hasVoidType(update)) {
            errorAt(update, "$Invalid_assignment_expression");
        }
        // The front end's default update is the constant 1.
        const bool isDefault = update.getKind() == CONSTANT && update.getValue() == 1;
        if (!isDefault && isFreeOfSideEffects(update)) {
            warningAt(update, "$Expression_does_not_have_any_effect");
        }
    }
}

// Checks the declared types of the instance's children, then the arguments bound to the parameters
// from index unbound onward. Parameters before unbound are free and are handled by visitProcess.
void TypeChecker::visitInstance(instance_t& instance) {
    type_t type = instance.uid.getType();
    for (uint32_t i = 0; i < type.size(); ++i) checkDeclaredType(type[i], false);

    const int32_t first = instance.unbound;
    for (int32_t k = first; k < first + instance.arguments; ++k) {
        symbol_t parameter = instance.parameters.getSymbol(k);
        auto bound = instance.mapping.find(parameter);
        // A parameter with no entry in the mapping is skipped without a message.
        if (bound == instance.mapping.end()) continue;
        const expression_t& argument = bound->second;
        if (!checkExpression(argument)) continue;
        type_t parameterType = parameter.getType();
        // A reference to a constant type is treated like a value parameter. Its argument must be
        // computable at compile time, while other reference parameters need a fixed reference.
        const bool byReference = parameterType.is(REF) && !isConstantType(parameterType);
        if (!isFreeOfSideEffects(argument)) {
            errorAt(argument, "$Argument_ must_be_side-effect_free");
        } else if (byReference ? !isFixedReference(argument)
                               : !isComputableAtCompileTime(argument)) {
            errorAt(argument, "$Incompatible_argument");
        } else {
            checkArgument(parameterType, argument);
        }
    }
}

// Free parameters are the first unbound ones. Both errors can be reported for the same parameter.
void TypeChecker::visitProcess(instance_t& process) {
    for (int32_t k = 0; k < process.unbound; ++k) {
        symbol_t parameter = process.parameters.getSymbol(k);
        type_t type = parameter.getType();
        // A process set holds one process per value: the parameter needs a
        // finite range.
        const bool bounded = type.is(SCALAR) || (type.is(INT) && type.is(RANGE));
        if (!bounded || type.is(REF)) {
            errorAtType(type, "$Free_process_parameters_must_be_a_bounded_integer_or_a_scalar");
        }
        if (process.restricted.count(parameter) > 0) {
            errorAtType(type,
                        "$Free_process_parameters_must_not_be_used_directly_or_indirectly_in_an_"
                        "array_declaration_or_select_expression");
        }
    }
}

// Checks the channel expression of each channel priority entry.
void TypeChecker::visitSystemEnd(TimedAutomataSystem* system) {
    for (chan_priority_t& priority : system->getChannelPriorities()) {
        const expression_t& channel = priority.chan;
        if (!checkExpression(channel)) continue;
        // A whole array of channels takes the level too.
        if (!channel.getType().stripArray().is(CHANNEL)) errorAt(channel, "$Channel_expected");
        // Walks the subscripts from the outermost inward. For c[i][2] it checks 2 first, then i.
        for (expression_t e = channel; e.getKind() == ARRAY; e = e[0]) {
            if (!isComputableAtCompileTime(e[1])) {
                errorAt(e[1], "$Must_be_computable_at_compile_time");
            } else if (!isFreeOfSideEffects(channel)) {
                errorAt(e[1], "$Index_must_not_have_side_effects");
            }
        }
    }
}

void TypeChecker::visitProgressMeasure(progress_t& progress) {
    // Both expressions are typed before either result is tested, so a failure in the guard still
    // gets the measure checked.
    const bool guardTyped = checkExpression(progress.guard);
    const bool measureTyped = checkExpression(progress.measure);
    // checkExpression returns true for an empty expression, so the empty tests keep an absent
    // guard or measure out of the integral check.
    if (guardTyped && !progress.guard.empty() && !hasIntegralType(progress.guard)) {
        errorAt(progress.guard, "$Progress_guard_must_evaluate_to_a_boolean");
    }
    if (measureTyped && !progress.measure.empty() && !hasIntegralType(progress.measure)) {
        errorAt(progress.measure, "$Progress_measure_must_evaluate_to_a_value");
    }
}

}  // namespace KESTO
