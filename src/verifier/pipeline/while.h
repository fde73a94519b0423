// pipeline::While<T>: a fan-out. put hands the item to each connected sink in
// the order they were connected and stops at the first that rejects it; it
// answers true when every sink accepted the item (also when there are none).
// connect appends a sink (not owned), never replaces; clear forgets them all.
#pragma once

#include <vector>

#include "verifier/pipeline/filter.h"

namespace pipeline {

template <typename T>
class While : public Filter<T, T> {
public:
    using Generator<T>::connect;
    void connect(Sink<T>* sink) override { sinks.push_back(sink); }
    void clear() { sinks.clear(); }

    bool put(T* item) override {
        for (Sink<T>* sink : sinks) {
            if (!sink->put(item)) return false;
        }
        return true;
    }

private:
    std::vector<Sink<T>*> sinks;
};

}  // namespace pipeline
