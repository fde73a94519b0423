/*
 * Checks the pipeline's property keys and component names. Each constant must spell its expected
 * text, and no two may share an address or a text. A receiver recognises a key by pointer, so a
 * string equal in text to a key is not the key.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "verifier/pipeline/component_names.h"
#include "verifier/pipeline/connectable.h"
#include "verifier/pipeline/keys.h"

namespace {

namespace keys = pipeline::keys;
namespace names = pipeline::names;

TEST(Keys, EachTextOnceBehindItsVariable) {
    // Pairs each key or name constant with the text it must hold.
    const std::vector<std::pair<const char*, std::string>> table = {
        {keys::spaceOpt, "verifier:SPACEOPT"},
        {keys::scalarsetInfo, "verifier:SCALARSET_INFO"},
        {keys::reuseKeys, "verifier:REUSE_KEYS"},
        {keys::extrapolateLU, "verifier:EXTRAPOLATE_LU"},
        {keys::edgeSelector, "verifier:EDGESELECTOR"},
        {keys::statistics, "verifier:STATISTICS"},
        {keys::priorityFunction, "verifier:PRIORITYFUNCTION"},
        {keys::randomise, "verifier:RANDOMISE"},
        {keys::passedSize, "verifier:PASSEDSIZE"},
        {keys::reduce, "verifier:REDUCE"},
        {keys::pruneSatisfyingStates, "verifier:PRUNE_SATISFYING_STATES"},
        {keys::remaining, "verifier:REMAINING"},
        {keys::pruning, "verifier:PRUNING"},
        {keys::supCost, "verifier:SUPCOST"},
        {keys::infCost, "verifier:INFCOST"},
        {keys::job, "verifier:JOB"},
        {keys::minCost, "verifier:MINCOST"},
        {keys::expression, "verifier:EXPRESSION"},
        {keys::reuse, "verifier:REUSE"},
        {keys::silent, "verifier:SILENT"},
        {keys::stop, "verifier:STOP"},
        {keys::traceStore, "verifier:TRACESTORE"},
        {keys::expressionInfo, "verifier:EXPRESSION_INFO"},
        {keys::pwList, "verifier:PWLIST"},
        {keys::pwListFactory, "verifier:PWLISTFACTORY"},
        {keys::passedList, "verifier:PASSEDLIST"},
        {keys::passedListFactory, "verifier:PASSEDLISTFACTORY"},
        {keys::system, "verifier:SYSTEM"},
        {keys::baseSize, "base:SIZE"},
        {keys::baseFlag, "base:FLAG"},
        {keys::exactRelation, "base:EXACT_RELATION"},
        {names::symmetryFilter, "symmetry-filter"},
        {names::queryFilter, "query-filter"},
        {names::expansionFilter, "expansion-filter"},
        {names::priorityFilter, "priority-filter"},
        {names::copyFilter, "copy-filter"},
        {names::sortingFilter, "sorting-filter"},
        {names::progressFilter, "progress-filter"},
        {names::traceStoreFilter, "tracestore-filter"},
        {names::transitionFilter, "transition-filter"},
        {names::successorFilter, "successor-filter"},
        {names::delayFilter, "delay-filter"},
        {names::luLocalExtrapolationFilter, "lu-local-extrapolation-filter"},
        {names::localExtrapolationFilter, "local-extrapolation-filter"},
        {names::differenceExtrapolationFilter, "difference-extrapolation-filter"},
        {names::extrapolationFilter, "extrapolation-filter"},
    };
    std::set<const void*> addresses;
    std::set<std::string> texts;
    for (const auto& [key, text] : table) {
        // Comparing against a std::string compares characters, not addresses.
        EXPECT_EQ(key, text);
        // Equal sizes below show that no two constants share storage and that no two spell the
        // same text.
        addresses.insert(key);
        texts.insert(key);
    }
    EXPECT_EQ(addresses.size(), table.size());
    EXPECT_EQ(texts.size(), table.size());
}

// Counts the puts of "verifier:SYSTEM" it recognises, as every receiver does:
// by the key's address.
class SystemReceiver : public pipeline::Connectable {
public:
    void setProperty(const char* key, void*) override {
        // A pointer comparison: only the constant itself counts, never another string with the
        // same characters.
        if (key == keys::system) ++received;
    }
    int received = 0;
};

TEST(Keys, ACopyOfTheTextIsNotTheKey) {
    // The copy has the same characters at a different address.
    const std::string copy = keys::system;
    SystemReceiver receiver;
    // Not counted, because its address differs from the key's.
    receiver.setProperty(copy.c_str(), nullptr);
    EXPECT_EQ(receiver.received, 0);
    receiver.setProperty(keys::system, nullptr);
    EXPECT_EQ(receiver.received, 1);
}

}  // namespace
