// pipeline::Sink<T>: a component that accepts items by pointer. put answers
// the verdict of everything downstream: true when the item was accepted,
// false when it was rejected; false is a verdict, never an error. Items are
// never copied by the framework.
#pragma once

#include "verifier/pipeline/connectable.h"

namespace pipeline {

template <typename T>
class Sink : public virtual Connectable {
public:
    virtual bool put(T* item) = 0;
};

}  // namespace pipeline
