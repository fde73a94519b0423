// SystemVisitor: the visitor the system document's walk (accept) drives.
//
// The walk: visitSystemStart; the global frame; each template (when
// visitTemplateStart answers true: its frame, its edges, visitTemplateEnd);
// then the global symbols by index, instances and templates through
// visitInstance, processes and process sets through visitProcess, in
// declaration order; visitSystemEnd. A frame walk hands typedefs to
// visitTypeDef and the symbols with records to visitVariable (int, bool,
// clock, channel, scalar and records, arrays of them included), visitLocation
// or visitFunction. The records handed over are the document's own. No walk
// calls visitProgressMeasure. Every default does nothing.
#pragma once

#include "modellang/symbol.h"

namespace KESTO {

class TimedAutomataSystem;
struct variable_t;
struct template_t;
struct location_t;
struct edge_t;
struct instance_t;
struct function_t;
struct progress_t;

class SystemVisitor {
public:
    virtual ~SystemVisitor() = default;
    virtual void visitSystemStart(TimedAutomataSystem*) {}
    virtual void visitSystemEnd(TimedAutomataSystem*) {}
    virtual void visitVariable(variable_t&) {}
    // Answering false skips the template's contents, edges and end.
    virtual bool visitTemplateStart(template_t&) { return true; }
    virtual void visitTemplateEnd(template_t&) {}
    virtual void visitLocation(location_t&) {}
    virtual void visitEdge(edge_t&) {}
    virtual void visitInstance(instance_t&) {}
    virtual void visitProcess(instance_t&) {}
    virtual void visitFunction(function_t&) {}
    virtual void visitTypeDef(symbol_t) {}
    virtual void visitProgressMeasure(progress_t&) {}
};

}  // namespace KESTO
