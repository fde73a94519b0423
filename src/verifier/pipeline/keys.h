// The property keys of pipeline components (connectable.h): each text exists
// once in the program, behind one of these variables, and receivers compare
// the key they get with the variable, never the text. The value that goes
// with each key, who sends it and who acts on it:
//
//   system             System* (counted)
//   pwListFactory      function without arguments making a PassedWaitingList
//   pwList             the PassedWaitingList just made; nobody acts on it
//   passedListFactory  function without arguments making a PassedList
//   passedList         the PassedList (not counted)
//   traceStore         the TraceStore (counted) or null when no trace is wanted
//   expression         the property's state Expression (counted)
//   expressionInfo     the model checker's ExtrapolationInfo
//   scalarsetInfo      the compiler's ScalarsetInfo
//   spaceOpt           int32_t*: state-space reduction level 0, 1 or 2
//   reduce             bool*: state sets store compressed
//   reuseKeys          bool*: state sets may reuse keys (breadth first)
//   passedSize         int32_t*: bits of the bit-state tables
//   extrapolateLU      bool*: lower/upper-bound extrapolation
//   pruning            the cost function int32_t(*)(SymbolicState*), or null
//   priorityFunction   the same cost function, for the priority order
//   randomise          any pointer: only whether it is null counts
//   minCost            int32_t* best cost so far (1073741823: none), which
//                      stays valid as long as its sender
//   infCost, supCost   further cost hooks; nobody acts on them
//   reuse              bool*: the reuse option; nobody acts on it
//   silent             bool*: leave the progress stage out
//   stop               bool* true: the verdict is known
//   job                the query's job
//   statistics         a StatisticsCollector
//   edgeSelector, pruneSatisfyingStates, remaining, baseSize, baseFlag:
//                      neither sent nor read
//   exactRelation      bool*: zone storages compare exactly
//
// Numbers and flags point to data that lives only during the call.
#pragma once

namespace pipeline::keys {

extern const char* const spaceOpt;
extern const char* const scalarsetInfo;
extern const char* const reuseKeys;
extern const char* const extrapolateLU;
extern const char* const edgeSelector;
extern const char* const statistics;
extern const char* const priorityFunction;
extern const char* const randomise;
extern const char* const passedSize;
extern const char* const reduce;
extern const char* const pruneSatisfyingStates;
extern const char* const remaining;
extern const char* const pruning;
extern const char* const supCost;
extern const char* const infCost;
extern const char* const job;
extern const char* const minCost;
extern const char* const expression;
extern const char* const reuse;
extern const char* const silent;
extern const char* const stop;
extern const char* const traceStore;
extern const char* const expressionInfo;
extern const char* const pwList;
extern const char* const pwListFactory;
extern const char* const passedList;
extern const char* const passedListFactory;
extern const char* const system;

extern const char* const baseSize;
extern const char* const baseFlag;
extern const char* const exactRelation;

}  // namespace pipeline::keys
