// SymmetryFilter: brings the state of every owned transition pair into the
// canonical form of its symmetry class before it is stored, so that states
// that differ only by a permutation of a scalarset's elements are stored and
// explored once.
//
// For each scalarset in turn, in the order of the ScalarsetInfo
// ("verifier:SCALARSET_INFO", whose records the filter copies), the elements
// are sorted by a bidirectional bubble sort that keeps the order of ties,
// comparing two elements by, in this order: the local indices of their
// processes' locations; their integer variables, merged in index order with
// the variables that hold elements of the scalarset; the same for the meta
// variables; the order of their clocks in the first zone. The state is then
// permuted into that order by exchanges of two elements at a time: values of
// the scalarset's variables, locations of the elements' processes, their
// variables, meta variables and clocks (in every zone). Later scalarsets are
// compared on the state as permuted for earlier ones. put then answers the
// sink's answer.
//
// "verifier:SYSTEM" gives each process's locations by local index (the
// System is not kept); a location table whose locations of a process are not
// in ascending local order without gaps throws Bug "Location index mismatch
// in SymmetryFilter". start sizes the permutations; put allocates nothing.
//
// Registered as "symmetry-filter" by the model checker for models with
// scalarsets, when no trace is asked for.
#pragma once

#include <cstdint>
#include <vector>

#include "verifier/pipeline/abstract_filter.h"
#include "verifier/pipeline/transition_pair.h"
#include "verifier/search/scalarset_info.h"

class Location;

class SymmetryFilter : public pipeline::AbstractFilter<TransitionPair, TransitionPair> {
public:
    void setProperty(const char* key, void* value) override;
    void start() override;
    bool put(TransitionPair* pair) override;

private:
    // 1 when a comes first, -1 when b does, 0 when nothing decides.
    int32_t compare(const ScalarsetRecord& scalarset, const ElementRecord& a,
                    const ElementRecord& b, const SymbolicState& state) const;
    void sort(const ScalarsetRecord& scalarset, std::vector<int32_t>& permutation,
              const SymbolicState& state) const;
    void exchange(const ScalarsetRecord& scalarset, const ElementRecord& a, const ElementRecord& b,
                  SymbolicState& state) const;

    std::vector<ScalarsetRecord> scalarsets;
    // Per process, its locations by local index.
    std::vector<std::vector<const Location*>> locationTables;
    // Per scalarset, the working order of its elements: the identity
    // between two states.
    std::vector<std::vector<int32_t>> permutations;
};

pipeline::Connectable* createSymmetryFilter();
