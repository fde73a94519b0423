// Process: one compiled automaton instance, counted.
//
// The compiler makes it with its location count and name, stores each
// location (the Location objects live in the system's LocationTable), hands
// it the edges in number order, and sets the initial location, template
// name, parameter bindings and priority directly; the system sets its index.
//
// analyse runs exactly once, after the channel table is complete and every
// edge has its source, target and sync values (it appends without
// clearing). It makes each edge's process this one, lists each location's
// outgoing edges in edge order, fills each location's urgent mask and urgent
// edge lists from the edges' channels, and marks loop entries: a
// depth-first search from the initial location, over the outgoing edges in
// order, flags the target of every edge that closes a cycle. Unreachable
// locations are never flagged. The search keeps its own stack, so long
// chains of locations cannot exhaust the call stack.
//
// accept visits the locations in local order, then the edges, then the
// process. The printer lists the locations ("+name+" for loop entries) with
// their invariants, then the edges; a debugging aid.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "base/object.h"
#include "base/ref.h"
#include "verifier/model/edge.h"
#include "verifier/model/model_element.h"

class Process : public base::Object, public ModelElement {
public:
    Process(int32_t locationCount, std::string name);

    // The local index is below the location count.
    void setLocation(int32_t localIndex, Location* location);
    Location* getLocation(int32_t localIndex) const { return locations[localIndex]; }
    int32_t getLocationCount() const { return static_cast<int32_t>(locations.size()); }

    void setEdges(const std::vector<base::Ref<Edge>>& edges);
    const std::vector<base::Ref<Edge>>& getEdges() const { return edges; }
    // The edges leaving the location, in edge order.
    const std::vector<base::Ref<Edge>>& getOutgoing(int32_t localIndex) const {
        return outgoing[localIndex];
    }

    const std::string& getName() const { return name; }

    void analyse();
    // colours holds one entry per location: 0 unvisited, 1 on the search
    // path, 2 done.
    void markLoopEntries(int32_t localIndex, std::vector<uint8_t>& colours);

    void accept(ModelVisitor* visitor) override;

    Location* initialLocation = nullptr;
    int32_t index = -1;  // position in the system
    std::string templateName;
    // {parameter name, argument text} in parameter order.
    std::vector<std::pair<std::string, std::string>> parameterBindings;
    int32_t priority = 0;

private:
    std::vector<Location*> locations;
    std::vector<std::vector<base::Ref<Edge>>> outgoing;
    std::vector<base::Ref<Edge>> edges;
    const std::string name;
};

std::ostream& operator<<(std::ostream& out, const Process& process);
