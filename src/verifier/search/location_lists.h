// LocationLists<T>: one list of T per global location id, kept in a single
// array so that a state's lists are read without chasing pointers.
// assign copies a sequence of containers, the one of location g at position
// g; at(g) is that location's list.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

template <typename T>
class LocationLists {
public:
    template <typename Containers>
    void assign(const Containers& perLocation) {
        items.clear();
        starts.assign(1, 0);
        for (const auto& list : perLocation) {
            items.insert(items.end(), list.begin(), list.end());
            starts.push_back(static_cast<uint32_t>(items.size()));
        }
    }

    std::span<const T> at(uint32_t location) const {
        return {items.data() + starts[location], items.data() + starts[location + 1]};
    }

private:
    std::vector<T> items;
    std::vector<uint32_t> starts;
};
