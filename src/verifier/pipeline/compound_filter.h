// pipeline::CompoundFilter<I, O>: a filter that hides an inner pipeline. It
// owns its inner components in components, and start, finish and properties
// reach them through the collection's broadcast. A derived compound adds its
// components, wires them in start (in pipeline order, the last one connected
// to sink) and hands each item to the first of them in put; one that handles
// or withholds keys overrides setProperty and forwards the rest. The inner
// components go before the filter's own sink and adapter.
#pragma once

#include "verifier/pipeline/abstract_filter.h"
#include "verifier/pipeline/connectable_collection.h"

namespace pipeline {

template <typename I, typename O>
class CompoundFilter : public AbstractFilter<I, O> {
public:
    void start() override { components.start(); }
    void finish() override { components.finish(); }
    void setProperty(const char* key, void* value) override { components.setProperty(key, value); }

protected:
    ConnectableCollection components;
};

}  // namespace pipeline
