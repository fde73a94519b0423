#include "verifier/pipeline/connectable_collection.h"

namespace pipeline {

// The broadcasts walk by index, so that a member added while one runs (a
// compound creating a component on a key) neither disturbs it nor hears it.

ConnectableCollection::~ConnectableCollection() {
    while (!members.empty()) members.pop_back();
}

void ConnectableCollection::add(Connectable* component) {
    std::unique_ptr<Connectable> owned(component);
    if (owned) members.push_back(std::move(owned));
}

void ConnectableCollection::start() {
    for (size_t k = members.size(); k-- > 0;) members[k]->start();
}

void ConnectableCollection::finish() {
    for (size_t k = members.size(); k-- > 0;) members[k]->finish();
}

void ConnectableCollection::setProperty(const char* key, void* value) {
    for (size_t k = members.size(); k-- > 0;) members[k]->setProperty(key, value);
}

}  // namespace pipeline
