// pipeline::chain: connects the present stages of a chain one after the
// other, skipping the null ones, and answers the last present stage, or from
// when none is.
#pragma once

#include <initializer_list>

#include "verifier/pipeline/filter.h"

namespace pipeline {

template <typename T>
Generator<T>* chain(Generator<T>* from, std::initializer_list<Filter<T, T>*> stages) {
    for (Filter<T, T>* stage : stages) {
        if (stage == nullptr) continue;
        from->connect(stage);
        from = stage;
    }
    return from;
}

}  // namespace pipeline
