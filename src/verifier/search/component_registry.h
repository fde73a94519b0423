// ComponentRegistry: creates pipeline components by their registered names
// (pipeline/component_names.h). create answers a new component that the
// caller owns, or null when the name has no factory. The model checker's
// registry implements it; compound filters that build their stages by name
// take it.
#pragma once

#include "verifier/pipeline/connectable.h"

class ComponentRegistry {
public:
    virtual ~ComponentRegistry() = default;
    virtual pipeline::Connectable* create(const char* name) = 0;
};
