// A template of the system document with its locations and edges.
//
// Its declarations' frame is the template's scope (parent: the global frame):
// the parameters first, then the local declarations and location symbols in
// the order added. Locations and edges are numbered 0, 1, 2 ... in the order
// added. Records live in lists, so the pointers between them stay valid.
#pragma once

#include <list>
#include <string>

#include "modellang/declarations.h"
#include "modellang/instance.h"

namespace KESTO {

struct location_t {
    symbol_t uid;            // type location (606); user data: this record
    expression_t invariant;  // empty for none
    expression_t costRate;   // set by the type checker when it splits a rate off
    int32_t nr = 0;          // index in the template's location list
};

struct edge_t {
    int32_t nr = 0;
    bool control = false;  // controllable
    location_t* src = nullptr;
    location_t* dst = nullptr;
    frame_t select;  // select variables; null until given
    expression_t guard;
    expression_t assign;
    expression_t sync;
};

struct template_t : instance_t, declarations_t {
    symbol_t init;  // the initial location; empty until set
    std::list<location_t> locations;
    std::list<edge_t> edges;

    // Throws TypeException "$Duplicate_definition_of %1%" when the name is
    // already declared in the template's frame; the location stays added.
    location_t& addLocation(const std::string& name, expression_t invariant);
    // src and dst are location symbols of this template.
    edge_t& addEdge(symbol_t src, symbol_t dst, bool control);
};

}  // namespace KESTO
