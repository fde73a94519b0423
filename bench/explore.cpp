// Explores a hand-built model to the end through a passed/waiting list
// under every representation and search order, and times membership tests
// in state sets of growing size.
//
// The model is the search tests' workers(5, limit) (tests/verifier/search): five
// workers over five clocks and five integers, bounded by invariants. For
// each run it prints the states explored and stored, the time, and the
// resident memory the stored states take (the growth of the process's
// resident set while the list holds them, per stored state).
//
// Membership: a compact StorageStateSet of n states of distinct integer
// values and one of a few zones each, for n up to a million; the time of
// contains for any stored state, for one of the first thousand stored
// (whose memory stays in the caches) and for an absent one (same zone,
// integers never stored).
//
// Usage: bench_explore [limit [representation order]]: the workers' job
// limit (1 by default); with a representation (0-3) and a search order
// (0-2), that one exploration alone, run twice (the first warms the pools
// up), for timing whole runs.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include "dbm/bound.h"
#include "verifier/model/edge_array.h"
#include "verifier/model/model_fixture.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/pipeline/keys.h"
#include "verifier/search/bounded_models.h"
#include "verifier/search/exploration_loop.h"
#include "verifier/search/storage_state_set.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

uint64_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    uint64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

const char* const representationNames[] = {"full", "compact", "bit-state", "convex hull"};
const char* const orderNames[] = {"breadth first", "depth first", "random depth first"};

void printHeader() {
    std::printf("%-12s %-19s %10s %10s %8s %12s %12s\n", "represent.", "order", "explored",
                "stored", "seconds", "states/s", "bytes/state");
}

// One exploration to the end, and its row.
void exploreOnce(System* system, const fixture::ExplorationOptions& options) {
    const uint64_t before = residentBytes();
    const Clock::time_point start = Clock::now();
    fixture::Exploration run(system, options);
    run.recordsReached = false;
    run.run(fixture::Exploration::noLimit);
    const double seconds = secondsSince(start);
    const double bytes = static_cast<double>(residentBytes() - before);
    const int32_t stored = run.list->stateCount();
    std::printf("%-12s %-19s %10llu %10d %8.2f %12.0f", representationNames[options.representation],
                orderNames[options.searchOrder], static_cast<unsigned long long>(run.explored),
                stored, seconds, static_cast<double>(run.explored) / seconds);
    if (stored > 0) {
        std::printf(" %12.1f\n", bytes / stored);
    } else {
        std::printf(" %12s\n", "-");
    }
}

void warmUp(System* system, const fixture::ExplorationOptions& options) {
    fixture::Exploration run(system, options);
    run.recordsReached = false;
    run.run(fixture::Exploration::noLimit);
}

void explorations(System* system) {
    fixture::ExplorationOptions options;
    options.hashBits = 27;
    // Warms the zone and edge-array pools up, so that no run pays for them.
    warmUp(system, options);
    printHeader();
    for (int32_t representation = 0; representation <= 3; ++representation) {
        for (int32_t order = 0; order <= 2; ++order) {
            options.representation = representation;
            options.searchOrder = order;
            exploreOnce(system, options);
        }
    }
}

// A zone of the five clocks where every clock lies in [0, 4] and xk - x1 is
// at most (k + variant) % 3.
dbm::fed_t zoneOf(int32_t variant) {
    dbm::fed_t zone(6);
    zone.setInit();
    for (uint32_t k = 1; k <= 5; ++k) zone.constrain(k, 0, dbm::lessEqual(4));
    for (uint32_t k = 2; k <= 5; ++k) {
        zone.constrain(k, 1, dbm::lessEqual(static_cast<int32_t>((k + variant) % 3)));
    }
    return zone;
}

void membership(System* system) {
    std::printf("\n%10s %14s %14s %14s\n", "states", "present ns", "first 1000 ns", "absent ns");
    constexpr int32_t lookups = 1000000;
    for (int32_t n : {1000, 10000, 100000, 1000000}) {
        std::unique_ptr<StorageStateSet> set(newStorageStateSet());
        set->setProperty(pipeline::keys::system, system);
        set->start();
        SymbolicState* state = SymbolicState::create(system);
        const dbm::fed_t zones[] = {zoneOf(0), zoneOf(1), zoneOf(2)};
        // Integer vectors by the digits of k in base 64.
        auto fill = [&](int32_t k) {
            for (uint32_t c = 0; c < 5; ++c) state->integers[c] = (k >> (6 * c)) & 63;
            state->zone = zones[k % 3];
        };
        StateKey key = nullptr;
        for (int32_t k = 0; k < n; ++k) {
            fill(k);
            set->add(state, false, key, false);
        }
        int64_t found = 0;
        Clock::time_point start = Clock::now();
        for (int32_t k = 0; k < lookups; ++k) {
            fill(static_cast<int32_t>((k * 7919LL) % n));
            found += set->contains(state);
        }
        const double present = secondsSince(start) * 1e9 / lookups;
        start = Clock::now();
        for (int32_t k = 0; k < lookups; ++k) {
            fill(static_cast<int32_t>((k * 7919LL) % 1000));
            found += set->contains(state);
        }
        const double hot = secondsSince(start) * 1e9 / lookups;
        start = Clock::now();
        for (int32_t k = 0; k < lookups; ++k) {
            fill(n + k % 1000);
            found -= set->contains(state);
        }
        const double absent = secondsSince(start) * 1e9 / lookups;
        std::printf("%10d %14.0f %14.0f %14.0f   (%lld)\n", n, present, hot, absent,
                    static_cast<long long>(found));
        state->release();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int32_t limit = argc > 1 ? std::atoi(argv[1]) : 1;
    // The state sets' 16 MiB pools then always come from, and go back to,
    // the system, so that the resident set follows what the lists hold.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    fixture::resetModelTables();
    {
        base::Ref<System> system = fixture::workers(5, limit);
        std::printf("workers(5, %d): 5 clocks, 5 integers\n", limit);
        if (argc > 3) {
            fixture::ExplorationOptions options;
            options.hashBits = 27;
            options.representation = std::clamp(std::atoi(argv[2]), 0, 3);
            options.searchOrder = std::clamp(std::atoi(argv[3]), 0, 2);
            warmUp(system.get(), options);
            printHeader();
            exploreOnce(system.get(), options);
        } else {
            explorations(system.get());
            membership(system.get());
        }
    }
    ConstEdgeArray::clearInternTable();
    fixture::resetModelTables();
    return 0;
}
