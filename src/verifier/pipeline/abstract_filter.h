// pipeline::AbstractFilter<I, O>: a filter that keeps its one sink (not
// owned, null until connected). The base of nearly every filter; put is left
// to the derived class.
#pragma once

#include "verifier/pipeline/filter.h"

namespace pipeline {

template <typename I, typename O>
class AbstractFilter : public Filter<I, O> {
public:
    using Generator<O>::connect;
    void connect(Sink<O>* next) override { sink = next; }

protected:
    Sink<O>* sink = nullptr;
};

}  // namespace pipeline
