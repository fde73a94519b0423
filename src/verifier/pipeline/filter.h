// pipeline::Filter<I, O>: the interface of a component that accepts I items
// and emits O items. Pipeline code that creates components by name converts
// them to the filter type it needs with a dynamic cast, at wiring time only.
#pragma once

#include "verifier/pipeline/generator.h"
#include "verifier/pipeline/sink.h"

namespace pipeline {

template <typename I, typename O>
class Filter : public Sink<I>, public Generator<O> {};

}  // namespace pipeline
