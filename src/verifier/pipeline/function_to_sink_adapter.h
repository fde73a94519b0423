// pipeline::FunctionToSinkAdapter<F, T>: a sink whose put calls a copy of a
// function object (a lambda calling a member, an appending functor) with the
// item and answers its bool. Generators make and own these when a function
// object is connected to them (generator.h).
#pragma once

#include <functional>
#include <utility>

#include "verifier/pipeline/sink.h"

namespace pipeline {

template <typename F, typename T>
class FunctionToSinkAdapter : public Sink<T> {
public:
    explicit FunctionToSinkAdapter(F function) : function(std::move(function)) {}

    bool put(T* item) override { return std::invoke(function, item); }

private:
    F function;
};

}  // namespace pipeline
