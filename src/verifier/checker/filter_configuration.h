// FilterConfiguration: the model checker's registry of pipeline components,
// by name (pipeline/component_names.h). Every pipeline the checker wires asks
// it for its stages, so that the search options decide which components a
// name yields: create answers a new component the caller owns, or null when
// the name is missing or holds a null factory, and the caller leaves that
// stage out.
//
// Names are compared by their text and held by pointer, never copied: they
// must outlive the registry (the names in use are static strings). A fresh
// registry holds the eleven defaults, each name with its component's factory
// ("difference-extrapolation-filter" with the one of "extrapolation-filter").
// The registry is a value: assigning a fresh one restores the defaults.
#pragma once

#include <cstring>
#include <map>

#include "base/object.h"
#include "verifier/pipeline/connectable.h"
#include "verifier/search/component_registry.h"

// A function that makes a new, unconnected component owned by its caller.
using FilterFactory = pipeline::Connectable* (*)();

class FilterConfiguration : public base::Object, public ComponentRegistry {
public:
    FilterConfiguration();

    pipeline::Connectable* create(const char* name) override;
    // Registers the factory under the name, replacing any there.
    void set(const char* name, FilterFactory factory);
    // Afterwards the name yields null; a missing name is no error.
    void erase(const char* name);
    // Gives name the factory registered under other now (a copy, not a
    // link); an unregistered other gets a null factory, and so does name.
    void alias(const char* name, const char* other);

private:
    struct TextOrder {
        bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
    };

    std::map<const char*, FilterFactory, TextOrder> factories;
};
