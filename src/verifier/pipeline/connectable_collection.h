// pipeline::ConnectableCollection: owns the components of one pipeline and
// broadcasts start, finish and properties to them. Members are visited from
// the one added last to the one added first, and deleted in that same order.
// A property reaches every member, whether or not it handles it.
#pragma once

#include <memory>
#include <vector>

#include "verifier/pipeline/connectable.h"

namespace pipeline {

class ConnectableCollection {
public:
    ConnectableCollection() = default;
    ConnectableCollection(const ConnectableCollection&) = delete;
    ConnectableCollection& operator=(const ConnectableCollection&) = delete;
    ~ConnectableCollection();

    // Takes ownership; a null component is not added.
    void add(Connectable* component);

    void start();
    void finish();
    void setProperty(const char* key, void* value);

private:
    // In the order added: the broadcast runs from the back.
    std::vector<std::unique_ptr<Connectable>> members;
};

}  // namespace pipeline
