/*
 * Defines the one object behind each property key. Receivers compare the pointer they get with
 * these variables and never read the text, which is grouped under two prefixes, verifier and base.
 * Each text must stay distinct from every other: identical string literals may be merged into one
 * address, and two keys would then compare equal.
 */
#include "verifier/pipeline/keys.h"

namespace pipeline::keys {

const char* const spaceOpt = "verifier:SPACEOPT";
const char* const scalarsetInfo = "verifier:SCALARSET_INFO";
const char* const reuseKeys = "verifier:REUSE_KEYS";
const char* const extrapolateLU = "verifier:EXTRAPOLATE_LU";
const char* const edgeSelector = "verifier:EDGESELECTOR";
const char* const statistics = "verifier:STATISTICS";
const char* const priorityFunction = "verifier:PRIORITYFUNCTION";
const char* const randomise = "verifier:RANDOMISE";
const char* const passedSize = "verifier:PASSEDSIZE";
const char* const reduce = "verifier:REDUCE";
const char* const pruneSatisfyingStates = "verifier:PRUNE_SATISFYING_STATES";
const char* const remaining = "verifier:REMAINING";
const char* const pruning = "verifier:PRUNING";
const char* const supCost = "verifier:SUPCOST";
const char* const infCost = "verifier:INFCOST";
const char* const job = "verifier:JOB";
const char* const minCost = "verifier:MINCOST";
const char* const expression = "verifier:EXPRESSION";
const char* const reuse = "verifier:REUSE";
const char* const silent = "verifier:SILENT";
const char* const stop = "verifier:STOP";
const char* const traceStore = "verifier:TRACESTORE";
const char* const expressionInfo = "verifier:EXPRESSION_INFO";
const char* const pwList = "verifier:PWLIST";
const char* const pwListFactory = "verifier:PWLISTFACTORY";
const char* const passedList = "verifier:PASSEDLIST";
const char* const passedListFactory = "verifier:PASSEDLISTFACTORY";
const char* const system = "verifier:SYSTEM";

// The base keys follow the same rule: a key's identity is the address held by its variable.
const char* const baseSize = "base:SIZE";
const char* const baseFlag = "base:FLAG";
const char* const exactRelation = "base:EXACT_RELATION";

}  // namespace pipeline::keys
