// pipeline::Generator<T>: the output side of a component. connect with a
// sink sets the sink that receives the output (not owned; a later call
// replaces it, unless the generator says otherwise); it must happen before
// the first item reaches the generator, which never checks for a missing
// sink.
//
// connect with a function object wraps a copy of it in a
// FunctionToSinkAdapter that the generator owns (dropping the one made by an
// earlier such call) and connects to that. Derived classes that override the
// sink overload bring this one back with a using-declaration.
#pragma once

#include <concepts>
#include <memory>
#include <utility>

#include "verifier/pipeline/function_to_sink_adapter.h"
#include "verifier/pipeline/sink.h"

namespace pipeline {

template <typename T>
class Generator {
public:
    Generator() = default;
    Generator(const Generator&) = delete;
    Generator& operator=(const Generator&) = delete;
    virtual ~Generator() = default;

    virtual void connect(Sink<T>* sink) = 0;

    template <typename F>
    requires(!std::convertible_to<F, Sink<T>*>) void connect(F function) {
        adapter = std::make_unique<FunctionToSinkAdapter<F, T>>(std::move(function));
        connect(adapter.get());
    }

private:
    std::unique_ptr<Sink<T>> adapter;
};

}  // namespace pipeline
