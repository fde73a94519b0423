// pipeline::Source<T>: a component that hands out items: get stores the next
// one and answers true, or answers false, leaving item as it was, when it has
// none.
#pragma once

#include "verifier/pipeline/connectable.h"

namespace pipeline {

template <typename T>
class Source : public virtual Connectable {
public:
    virtual bool get(T& item) = 0;
};

}  // namespace pipeline
