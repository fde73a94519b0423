// pipeline::Connectable: the root of every pipeline component. A pipeline's
// owner broadcasts start before the first item, finish after the last, and
// configures its components through setProperty, all three doing nothing
// unless a component overrides them.
//
// Keys are the interned strings of keys.h and are compared by address, never
// by text; a component ignores every key it does not handle. A number or flag
// value points to data that lives only during the call: copy the pointee. A
// counted object value is retained by a receiver that keeps it. Properties
// may arrive at any time before start and again between runs, and start must
// rebuild what an earlier start built, since pipelines are reused.
//
// Sinks and sources derive from Connectable virtually, so a component that
// is both has one Connectable and can be held as a pointer to it.
#pragma once

namespace pipeline {

class Connectable {
public:
    Connectable() = default;
    Connectable(const Connectable&) = delete;
    Connectable& operator=(const Connectable&) = delete;
    virtual ~Connectable() = default;

    virtual void start() {}
    virtual void finish() {}
    virtual void setProperty(const char* /*key*/, void* /*value*/) {}
};

}  // namespace pipeline
