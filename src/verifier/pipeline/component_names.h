// The names under which the model checker's component registry creates
// pipeline components. Unlike property keys (keys.h) they are looked up by
// text. "expansion-filter" names no factory: the expansion filter is built
// directly.
#pragma once

namespace pipeline::names {

extern const char* const symmetryFilter;
extern const char* const queryFilter;
extern const char* const expansionFilter;
extern const char* const priorityFilter;
extern const char* const copyFilter;
extern const char* const sortingFilter;
extern const char* const progressFilter;
extern const char* const traceStoreFilter;
extern const char* const transitionFilter;
extern const char* const successorFilter;
extern const char* const delayFilter;
extern const char* const luLocalExtrapolationFilter;
extern const char* const localExtrapolationFilter;
extern const char* const differenceExtrapolationFilter;
extern const char* const extrapolationFilter;

}  // namespace pipeline::names
