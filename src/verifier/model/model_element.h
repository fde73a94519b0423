// ModelElement and ModelVisitor: the walk over the compiled model graph.
// System, Process, Location and Edge are model elements; accept calls the
// visitor's operation for the element (a process visits its locations and
// edges first). Every visitor operation does nothing by default.
#pragma once

class Edge;
class Location;
class Process;
class System;

class ModelVisitor {
public:
    virtual ~ModelVisitor() = default;

    virtual void visitSystem(System*) {}
    virtual void visitProcess(Process*) {}
    virtual void visitLocation(Location*) {}
    virtual void visitEdge(Edge*) {}
};

class ModelElement {
public:
    virtual ~ModelElement() = default;
    virtual void accept(ModelVisitor* visitor) = 0;
};
