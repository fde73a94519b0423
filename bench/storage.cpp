// Memory and time of the zone and discrete storages: bytes per stored
// 5-clock zone for every zone storage kind, bytes per stored 5-integer
// vector for both discrete kinds and three value ranges, the time of storing
// and relating zones, and the time of a lookup of a present and of an absent
// vector in storages of growing size, up to a million vectors.

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/data_allocator.h"
#include "base/hash.h"
#include "verifier/storage/random_zones.h"
#include "verifier/storage/abstract_zone_storage.h"
#include "verifier/storage/copy_int_storage.h"
#include "verifier/storage/discrete_storage.h"
#include "verifier/storage/zone_storage.h"

namespace {

using Clock = std::chrono::steady_clock;
using Vector = std::array<int32_t, 5>;
using storagetest::Matrix;

constexpr uint32_t kDimension = 6;  // five clocks and the reference clock
constexpr uint32_t kZones = 200000;

double nanosecondsSince(Clock::time_point start, uint64_t operations) {
    const std::chrono::duration<double, std::nano> elapsed = Clock::now() - start;
    return elapsed.count() / static_cast<double>(operations);
}

// The allocator's used bytes, as its statistics give them.
uint64_t allocatedBytes(const base::DataAllocator& allocator) {
    std::ostringstream text;
    allocator.printStats(text);
    const std::string s = text.str();
    const std::string label = "Memory allocated";
    const size_t at = s.find(':', s.find(label));
    return std::stoull(s.substr(at + 1));
}

uint32_t hashOf(const Matrix& m) {
    return base::hashWords(m.data(), static_cast<uint32_t>(m.size()), 0);
}

uint32_t hashOf(const Vector& v) {
    return base::hashWords(v.data(), static_cast<uint32_t>(v.size()), 0);
}

void zones() {
    storagetest::RandomZones random(1);
    std::vector<Matrix> zones(kZones);
    for (Matrix& m : zones) m = random.zone(kDimension, 10);
    std::printf("zones of %u clocks, constants up to 10 (%u random zones)\n", kDimension - 1,
                kZones);
    std::printf("%-38s %8s %8s %10s %10s %10s\n", "kind", "zones", "bytes", "new ns", "shared ns",
                "relation ns");
    for (int32_t kind = 0; kind <= 4; ++kind) {
        base::Ref<base::DataAllocator> allocator(new base::DataAllocator);
        base::Ref<storage::ZoneStorage> s = storage::createZoneStorage(allocator, false, kind);
        const uint64_t before = allocatedBytes(*allocator);
        std::vector<const uint32_t*> handles(kZones);
        Clock::time_point start = Clock::now();
        for (uint32_t k = 0; k < kZones; ++k) {
            handles[k] = s->store(zones[k].data(), kDimension, hashOf(zones[k]));
        }
        const double storeTime = nanosecondsSince(start, kZones);
        const uint32_t stored = static_cast<storage::AbstractZoneStorage&>(*s).size();
        const double bytes =
            static_cast<double>(allocatedBytes(*allocator) - before) / static_cast<double>(stored);

        start = Clock::now();
        uintptr_t check = 0;
        for (uint32_t k = 0; k < kZones; ++k) {
            check += reinterpret_cast<uintptr_t>(
                s->store(zones[k].data(), kDimension, hashOf(zones[k])));
        }
        const double sharedTime = nanosecondsSince(start, kZones);

        start = Clock::now();
        for (uint32_t k = 0; k < kZones; ++k) {
            check += s->relation(zones[k].data(), kDimension, handles[(k * 7919) % kZones]);
        }
        const double relationTime = nanosecondsSince(start, kZones);
        std::printf("%u %-36s %8u %8.1f %10.0f %10.0f %10.0f   (%zu)\n", kind,
                    storage::zoneStorageName(kind), stored, bytes, storeTime, sharedTime,
                    relationTime, static_cast<size_t>(check % 10));
    }
}

std::vector<Vector> vectors(storagetest::RandomZones& random, uint32_t count, int32_t low,
                            int32_t high) {
    std::vector<Vector> v(count);
    for (Vector& x : v) {
        for (int32_t& value : x) value = random.uniform(low, high);
    }
    return v;
}

void vectorMemory() {
    storagetest::RandomZones random(2);
    struct Range {
        const char* name;
        int32_t low, high;
    };
    const Range ranges[] = {
        {"0..3", 0, 3}, {"0..100", 0, 100}, {"any int32", INT32_MIN, INT32_MAX}};
    std::printf("\nvectors of 5 integers (%u random vectors per range)\n", kZones);
    std::printf("%-20s %-12s %8s %8s %8s\n", "kind", "values", "distinct", "blocks", "bytes");
    for (const Range& range : ranges) {
        const std::vector<Vector> v = vectors(random, kZones, range.low, range.high);
        const size_t distinct = std::set<Vector>(v.begin(), v.end()).size();
        for (int32_t kind = 0; kind <= 1; ++kind) {
            base::Ref<base::DataAllocator> allocator(new base::DataAllocator);
            base::Ref<storage::DiscreteStorage> s =
                storage::createDiscreteStorage(allocator, false, kind);
            const uint64_t before = allocatedBytes(*allocator);
            for (const Vector& x : v) s->store(x.data(), 5, hashOf(x));
            const uint32_t blocks = static_cast<storage::CopyIntStorage&>(*s).size();
            const double bytes = static_cast<double>(allocatedBytes(*allocator) - before) /
                                 static_cast<double>(distinct);
            std::printf("%-20s %-12s %8zu %8u %8.1f\n", storage::discreteStorageName(kind),
                        range.name, distinct, blocks, bytes);
        }
    }
}

// Lookups of vectors that are stored and of vectors that are not (a miss,
// then the insertion) at several storage sizes, hashing included; wide
// values, so that every vector is a stored block in both kinds. The queries
// lie in order in memory, so that only the table and the blocks are reached
// at random.
void vectorLookups() {
    constexpr uint32_t kSizes[] = {1000, 10000, 100000, 1000000};
    constexpr uint32_t kLookups = 200000, kAbsent = 10000;
    storagetest::RandomZones random(3);
    const std::vector<Vector> v = vectors(random, kSizes[3] + 4 * kAbsent, INT32_MIN, INT32_MAX);
    std::printf("\nlookups of 5-integer vectors (ns per lookup)\n");
    std::printf("%-20s %10s %10s %10s %10s\n", "kind", "stored", "buckets", "present", "absent");
    for (int32_t kind = 0; kind <= 1; ++kind) {
        base::Ref<base::DataAllocator> allocator(new base::DataAllocator);
        base::Ref<storage::DiscreteStorage> s =
            storage::createDiscreteStorage(allocator, false, kind);
        const auto& table = static_cast<storage::CopyIntStorage&>(*s);
        uint32_t stored = 0;
        uintptr_t check = 0;
        for (size_t step = 0; step < std::size(kSizes); ++step) {
            for (; stored < kSizes[step]; ++stored)
                s->store(v[stored].data(), 5, hashOf(v[stored]));
            std::vector<Vector> queries(kLookups);
            for (uint32_t k = 0; k < kLookups; ++k) {
                queries[k] = v[(uint64_t{k} * 2654435761u) % stored];
            }
            const uint32_t size = table.size();
            const uint64_t buckets = table.bucketCount();
            Clock::time_point start = Clock::now();
            for (const Vector& x : queries) check += s->store(x.data(), 5, hashOf(x));
            const double present = nanosecondsSince(start, kLookups);
            // Absent vectors come from beyond the million and stay stored.
            start = Clock::now();
            for (uint32_t k = 0; k < kAbsent; ++k) {
                const Vector& x = v[kSizes[3] + step * kAbsent + k];
                check += s->store(x.data(), 5, hashOf(x));
            }
            const double absent = nanosecondsSince(start, kAbsent);
            std::printf("%-20s %10u %10llu %10.1f %10.1f   (%zu)\n",
                        storage::discreteStorageName(kind), size,
                        static_cast<unsigned long long>(buckets), present, absent,
                        static_cast<size_t>(check % 10));
        }
    }
}

}  // namespace

int main() {
    zones();
    vectorMemory();
    vectorLookups();
}
