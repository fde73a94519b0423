/*
 * Canonicalises each state by scalarset symmetry. For every scalarset the working permutation, the
 * identity on entry, is sorted with compare and then applied to the state by pairwise exchanges
 * that also bring it back to the identity. The location tables built from the system let exchange
 * swap two processes' locations by local index. The anonymous-namespace helpers each compare or
 * exchange one facet of two elements: locations, cell values or clocks.
 */
#include "verifier/search/symmetry_filter.h"

#include <algorithm>
#include <cassert>
#include <numeric>
#include <utility>

#include "dbm/bound.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/location.h"
#include "verifier/model/pooled_state_guard.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/model/system.h"
#include "verifier/pipeline/keys.h"

namespace {

// Walks the elements' processes pair by pair, up to the shorter list; the lower local location
// index puts its element first, e.g. 2 against 5 gives 1.
int32_t byLocations(const ElementRecord& a, const ElementRecord& b, const SymbolicState& state) {
    const size_t n = std::min(a.locations.size(), b.locations.size());
    for (size_t k = 0; k < n; ++k) {
        const int32_t la = state.location(a.locations[k])->localIndex;
        const int32_t lb = state.location(b.locations[k])->localIndex;
        if (la != lb) return la < lb ? 1 : -1;
    }
    return 0;
}

// The values of the cells of a and b, pair by pair, merged in index order
// with the cells that hold elements (data): a cell holding a's value puts a
// first, one holding b's value puts b first. A cell of a that holds an
// element is compared with b's cell as it reads once a and b are exchanged.
int32_t byValues(const int32_t* values, const std::vector<int32_t>& data,
                 const std::vector<int32_t>& a, const std::vector<int32_t>& b, int32_t aValue,
                 int32_t bValue) {
    // Gives 1 when the cell holds a's element value, -1 for b's value and 0 otherwise.
    const auto holder = [&](int32_t cell) {
        const int32_t v = values[cell];
        return v == aValue ? 1 : v == bValue ? -1 : 0;
    };
    const size_t n = std::min(a.size(), b.size());
    size_t d = 0;
    for (size_t k = 0; k < n;) {
        // A data cell below a's next cell is decided by whose value it holds; the merge runs in
        // index order only when data and a ascend.
        if (d < data.size() && data[d] < a[k]) {
            if (const int32_t r = holder(data[d++])) return r;
            continue;
        }
        const int32_t x = values[a[k]];
        int32_t y = values[b[k]];
        if (d < data.size() && data[d] == a[k]) {
            // When a's cell holds element values, b's value is read with aValue and bValue
            // exchanged. For example, with aValue 0 and bValue 1, a b cell holding 1 is compared
            // as 0.
            y = y == aValue ? bValue : y == bValue ? aValue : y;
            ++d;
        }
        if (x != y) return x < y ? 1 : -1;
        ++k;
    }
    // Data cells left after the compared cells of a are still decided by whose value they hold.
    for (; d < data.size(); ++d) {
        if (const int32_t r = holder(data[d])) return r;
    }
    return 0;
}

// The first clock of a pair that the zone keeps at or below the other
// throughout, without the two being equal throughout, puts its element
// first.
int32_t byClocks(const ElementRecord& a, const ElementRecord& b, const dbm::fed_t& zone) {
    // An empty federation has no first zone, so clocks decide nothing.
    if (zone.isEmpty()) return 0;
    const dbm::dbm_t& first = zone.firstZone();
    const size_t n = std::min(a.clocks.size(), b.clocks.size());
    for (size_t k = 0; k < n; ++k) {
        const auto x = static_cast<uint32_t>(a.clocks[k]);
        const auto y = static_cast<uint32_t>(b.clocks[k]);
        const dbm::raw_bound_t xy = first(x, y);
        const dbm::raw_bound_t yx = first(y, x);
        // The raw bound first(x, y) bounds x minus y. Both at rawLeZero means x equals y
        // throughout, so the next pair decides; x - y <= 0 alone puts a first.
        if (xy == dbm::rawLeZero && yx == dbm::rawLeZero) continue;
        if (xy <= dbm::rawLeZero) return 1;
        if (yx <= dbm::rawLeZero) return -1;
    }
    return 0;
}

// Cells holding a's value get b's and the other way round.
void exchangeValues(int32_t* values, const std::vector<int32_t>& data, int32_t aValue,
                    int32_t bValue) {
    for (const int32_t cell : data) {
        if (values[cell] == aValue) {
            values[cell] = bValue;
        } else if (values[cell] == bValue) {
            values[cell] = aValue;
        }
    }
}

void exchangeCells(int32_t* values, const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
    const size_t n = std::min(a.size(), b.size());
    // Cells are swapped by position, k-th with k-th, over the shorter list.
    for (size_t k = 0; k < n; ++k) std::swap(values[a[k]], values[b[k]]);
}

}  // namespace

void SymmetryFilter::setProperty(const char* key, void* value) {
    // The records are copied, so the info need not outlive the filter.
    if (key == pipeline::keys::scalarsetInfo) {
        const std::list<ScalarsetRecord>& records =
            static_cast<const ScalarsetInfo*>(value)->getScalarsets();
        scalarsets.assign(records.begin(), records.end());
    } else if (key == pipeline::keys::system) {
        System* system = static_cast<System*>(value);
        locationTables.assign(system->getProcessCount(), {});
        const LocationTable& locations = system->getLocations();
        for (uint32_t id = 0; id < locations.size(); ++id) {
            const Location* location = locations.at(static_cast<int32_t>(id));
            // at throws std::out_of_range for a process index beyond the process count.
            std::vector<const Location*>& table = locationTables.at(location->processIndex);
            // Each location is appended at its local index, so a process's locations must arrive
            // in ascending local order without gaps.
            if (table.size() != static_cast<size_t>(location->localIndex)) {
                throw Bug("Location index mismatch in SymmetryFilter");
            }
            table.push_back(location);
        }
    }
}

void SymmetryFilter::start() {
    // Each permutation starts as the identity; put restores it after every state, so sort always
    // begins from it.
    permutations.resize(scalarsets.size());
    for (size_t r = 0; r < scalarsets.size(); ++r) {
        permutations[r].resize(scalarsets[r].elements.size());
        std::iota(permutations[r].begin(), permutations[r].end(), 0);
    }
}

bool SymmetryFilter::put(TransitionPair* pair) {
    PooledStateGuard owned(pair->first);
    SymbolicState& state = *owned.get();
    for (size_t r = 0; r < permutations.size(); ++r) {
        const ScalarsetRecord& scalarset = scalarsets[r];
        std::vector<int32_t>& permutation = permutations[r];
        sort(scalarset, permutation, state);
        // Element permutation[i] goes to position i; what stood at i moves
        // to where the order wanted it.
        const int32_t n = static_cast<int32_t>(permutation.size());
        // Example: for permutation 2,0,1, i 0 exchanges elements 2 and 0 and leaves 0,2,1. Then i
        // 1 exchanges 2 and 1 and leaves the identity, so positions 0,1,2 hold the old elements
        // 2,0,1.
        for (int32_t i = 0; i < n; ++i) {
            const int32_t e = permutation[i];
            if (e == i) continue;
            // Positions before i are already the identity and i itself holds e, so the value i
            // lies after i.
            const auto j = std::find(permutation.begin() + i + 1, permutation.end(), i);
            assert(j != permutation.end());
            exchange(scalarset, scalarset.elements[e], scalarset.elements[i], state);
            *j = e;
            permutation[i] = i;
        }
    }
    owned.keep();
    return sink->put(pair);
}

int32_t SymmetryFilter::compare(const ScalarsetRecord& scalarset, const ElementRecord& a,
                                const ElementRecord& b, const SymbolicState& state) const {
    // Each criterion decides only with a nonzero answer; zero falls through to the next.
    if (const int32_t r = byLocations(a, b, state)) return r;
    if (const int32_t r = byValues(state.integers.data(), scalarset.data, a.variables, b.variables,
                                   a.value, b.value)) {
        return r;
    }
    if (const int32_t r = byValues(state.metas.data(), scalarset.metadata, a.metaVariables,
                                   b.metaVariables, a.value, b.value)) {
        return r;
    }
    return byClocks(a, b, state.zone);
}

void SymmetryFilter::sort(const ScalarsetRecord& scalarset, std::vector<int32_t>& permutation,
                          const SymbolicState& state) const {
    // Exchanges the entries m - 1 and m when the first must come after the
    // second; ties keep their order.
    const auto exchanged = [&](int32_t m) {
        const ElementRecord& a = scalarset.elements[permutation[m - 1]];
        const ElementRecord& b = scalarset.elements[permutation[m]];
        // Only a strict -1 exchanges, so equal or undecided pairs keep their order.
        if (compare(scalarset, a, b, state) != -1) return false;
        std::swap(permutation[m - 1], permutation[m]);
        return true;
    };
    int32_t low = 1;
    int32_t high = static_cast<int32_t>(permutation.size());
    // A forward pass with no exchange ends the sort. With zero or one element the passes do
    // nothing and the sort ends at once. Each round narrows the range by one at both ends.
    for (;;) {
        bool any = false;
        for (int32_t m = low; m < high; ++m) any |= exchanged(m);
        if (!any) return;
        for (int32_t m = high - 2; m >= low; --m) exchanged(m);
        ++low;
        --high;
    }
}

void SymmetryFilter::exchange(const ScalarsetRecord& scalarset, const ElementRecord& a,
                              const ElementRecord& b, SymbolicState& state) const {
    int32_t* integers = state.integers.data();
    int32_t* metas = state.metas.data();
    exchangeValues(integers, scalarset.data, a.value, b.value);
    exchangeValues(metas, scalarset.metadata, a.value, b.value);
    const size_t n = std::min(a.locations.size(), b.locations.size());
    for (size_t k = 0; k < n; ++k) {
        const int32_t pa = a.locations[k];
        const int32_t pb = b.locations[k];
        // Each process takes the other's local index within its own table, so lb must be a valid
        // local index of pa's process, and la of pb's.
        const int32_t la = state.location(pa)->localIndex;
        const int32_t lb = state.location(pb)->localIndex;
        state.setLocation(pa, locationTables[pa][lb]);
        state.setLocation(pb, locationTables[pb][la]);
    }
    exchangeCells(integers, a.variables, b.variables);
    exchangeCells(metas, a.metaVariables, b.metaVariables);
    const size_t clocks = std::min(a.clocks.size(), b.clocks.size());
    for (size_t k = 0; k < clocks; ++k) {
        state.zone.swapClocks(static_cast<uint32_t>(a.clocks[k]),
                              static_cast<uint32_t>(b.clocks[k]));
    }
}

pipeline::Connectable* createSymmetryFilter() {
    return new SymmetryFilter();
}
