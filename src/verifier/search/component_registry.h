// ComponentRegistry: creates pipeline components by their registered names
// (pipeline/component_names.h). create answers a new component that the
// caller owns, or null when the name has no factory. The model checker's
// registry implements it; compound filters that build their stages by name
// take it.
//
// createStage asks the registry for a name and answers the component as the
// stage type the caller needs, added to the caller's components (which own it
// from then on), or null when the name yields no component or one of another
// type (that one is deleted).
#pragma once

#include "verifier/pipeline/connectable.h"
#include "verifier/pipeline/connectable_collection.h"

class ComponentRegistry {
public:
    virtual ~ComponentRegistry() = default;
    virtual pipeline::Connectable* create(const char* name) = 0;
};

template <typename Stage>
Stage* createStage(ComponentRegistry& registry, const char* name,
                   pipeline::ConnectableCollection& components) {
    pipeline::Connectable* created = registry.create(name);
    auto* stage = dynamic_cast<Stage*>(created);
    if (stage == nullptr) {
        delete created;
        return nullptr;
    }
    components.add(stage);
    return stage;
}
