// instance_t: an instance of a template (also the instance part of a template
// and of a process of the system line).
//
// `parameters` holds the free parameters first, then those of the template or
// instance it was made from; `mapping` binds parameters of the underlying
// template (or of intermediate instances) to their arguments; `templ` always
// names the underlying template. A template is the instance of itself with
// every parameter free.
#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "modellang/expression.h"

namespace KESTO {

struct template_t;

struct instance_t {
    symbol_t uid;  // its global symbol; user data: this record
    frame_t parameters;
    std::map<symbol_t, expression_t> mapping;
    int32_t arguments = 0;  // arguments given when made (0 for a template)
    int32_t unbound = 0;    // number of free parameters
    template_t* templ = nullptr;
    std::set<symbol_t> restricted;  // symbols array sizes and select ranges depend on
};

}  // namespace KESTO
