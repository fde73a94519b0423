/*
 * Defines the text of each component name declared in the header. The registry matches these
 * strings by text, so editing one renames that component for every lookup, and each text must stay
 * distinct from the others.
 */
#include "verifier/pipeline/component_names.h"

namespace pipeline::names {

const char* const symmetryFilter = "symmetry-filter";
const char* const queryFilter = "query-filter";
const char* const expansionFilter = "expansion-filter";
const char* const priorityFilter = "priority-filter";
const char* const copyFilter = "copy-filter";
const char* const sortingFilter = "sorting-filter";
const char* const progressFilter = "progress-filter";
const char* const traceStoreFilter = "tracestore-filter";
const char* const transitionFilter = "transition-filter";
const char* const successorFilter = "successor-filter";
const char* const delayFilter = "delay-filter";
const char* const luLocalExtrapolationFilter = "lu-local-extrapolation-filter";
const char* const localExtrapolationFilter = "local-extrapolation-filter";
const char* const differenceExtrapolationFilter = "difference-extrapolation-filter";
const char* const extrapolationFilter = "extrapolation-filter";

}  // namespace pipeline::names
