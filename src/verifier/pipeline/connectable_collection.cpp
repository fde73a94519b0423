/*
 * Owns pipeline components through unique pointers and broadcasts start, finish and properties to
 * them, from the last added to the first.
 */
#include "verifier/pipeline/connectable_collection.h"

#include <ranges>

namespace pipeline {

ConnectableCollection::~ConnectableCollection() {
    while (!members.empty()) members.pop_back();
}

void ConnectableCollection::add(Connectable* component) {
    // Wrapping before the null test takes ownership in every case; a null pointer is just dropped.
    std::unique_ptr<Connectable> owned(component);
    if (owned) members.push_back(std::move(owned));
}

void ConnectableCollection::start() {
    for (const auto& member : std::views::reverse(members)) member->start();
}

void ConnectableCollection::finish() {
    for (const auto& member : std::views::reverse(members)) member->finish();
}

void ConnectableCollection::setProperty(const char* key, void* value) {
    for (const auto& member : std::views::reverse(members)) member->setProperty(key, value);
}

}  // namespace pipeline
