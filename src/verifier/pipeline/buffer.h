// pipeline::Buffer<I, O>: a component that stores the items put into it and
// hands items out through get; what comes out may be of another type than
// what goes in (a passed/waiting list takes transitions and hands out
// references to stored states). size is the number of items held.
#pragma once

#include <cstdint>

#include "verifier/pipeline/sink.h"
#include "verifier/pipeline/source.h"

namespace pipeline {

template <typename I, typename O>
class Buffer : public Sink<I>, public Source<O> {
public:
    virtual int32_t size() = 0;
};

}  // namespace pipeline
