// SystemBuilder: the class, templates, locations and edges.
#include "modellang/parser/dependencies.h"
#include "modellang/parser/system_builder.h"
#include "modellang/system.h"

namespace KESTO {

SystemBuilder::SystemBuilder(TimedAutomataSystem* system)
    : ExpressionBuilder(system), params(frame_t::makeFrame()) {}

SystemBuilder::~SystemBuilder() {
    // closeFunction deletes any nested blocks still open.
    closeFunction();  // a parse that gave up may have left blocks open
}

declarations_t* SystemBuilder::getCurrentDeclarations() {
    // An open template takes the declarations. Otherwise they go to the system's globals.
    if (currentTemplate != nullptr) return currentTemplate;
    return &system->getGlobals();
}

void SystemBuilder::reportDuplicate(const std::string& name) {
    error(formatMessage("$Duplicate_definition_of %1%", name));
}

void SystemBuilder::closeScopes(size_t depth) {
    while (frames.size() > depth) popFrame();
}

void SystemBuilder::procBegin(const char* name) {
    // A function or edge left open by a syntax error is closed first.
    closeFunction();
    closeEdge();
    if (frames.back().indexOf(name) != -1) reportDuplicate(name);
    // Templates do not nest. One declared inside another (in a template's own
    // declarations) is built on its own; the outer one resumes after it.
    if (currentTemplate != nullptr) error("$Templates_cannot_be_nested");
    // The outer template and frame count are saved so that procEnd can restore both.
    openTemplates.push_back({currentTemplate, frames.size()});
    // The collected parameters become the template's, and params is reset.
    currentTemplate = &system->addTemplate(name, params);
    pushFrame(currentTemplate->frame);
    params = frame_t::makeFrame();
}

void SystemBuilder::procEnd() {
    if (openTemplates.empty()) return;
    closeFunction();
    // The edge's select frame lies above the saved depth, so closeScopes pops it too.
    currentEdge = nullptr;
    closeScopes(openTemplates.back().depth);
    currentTemplate = openTemplates.back().outer;
    openTemplates.pop_back();
}

void SystemBuilder::procState(const char* name, bool hasInvariant) {
    // The invariant is popped even outside a template, which keeps the stack balanced.
    expression_t invariant = hasInvariant ? popExpression() : expression_t();
    if (currentTemplate == nullptr) {
        error("$Not_inside_a_template");
        return;
    }
    currentTemplate->addLocation(name, invariant);
}

bool SystemBuilder::resolveLocation(const std::string& name, symbol_t& out) {
    return resolve(name, out) && out.getType().is(LOCATION);
}

void SystemBuilder::markLocation(const char* name, kind_t mark, kind_t other) {
    symbol_t symbol;
    if (!resolveLocation(name, symbol)) {
        error("$Location_expected");
    } else if (symbol.getType().is(other)) {
        error("$States_cannot_be_committed_and_urgent_at_the_same_time");
    } else {
        symbol.setType(symbol.getType().makePrefix(mark, position));
    }
}

void SystemBuilder::procStateCommit(const char* name) {
    markLocation(name, COMMITTED, URGENT);
}

void SystemBuilder::procStateUrgent(const char* name) {
    markLocation(name, URGENT, COMMITTED);
}

void SystemBuilder::procStateInit(const char* name) {
    symbol_t symbol;
    if (currentTemplate == nullptr) {
        error("$Not_inside_a_template");
    } else if (!resolveLocation(name, symbol)) {
        error("$Location_expected");
    } else {
        currentTemplate->init = symbol;
    }
}

void SystemBuilder::procEdgeBegin(const char* source, const char* target, bool controllable) {
    closeEdge();  // one that a failed read left open
    symbol_t from, to;
    if (currentTemplate == nullptr) {
        error("$Not_inside_a_template");
        return;
    }
    if (!resolveLocation(source, from)) {
        error("$No_such_location_(source)");
        return;
    }
    if (!resolveLocation(target, to)) {
        error("$No_such_location_(destination)");
        return;
    }
    currentEdge = &currentTemplate->addEdge(from, to, controllable);
    // The guard and update are the constant 1 until procGuard or procUpdate replace them.
    currentEdge->guard = makeConstant(1);
    currentEdge->assign = makeConstant(1);
    currentEdge->select = frame_t::makeFrame(frames.back());
    // The select frame is pushed so that its names are visible to the guard, sync and update, and
    // edgeDepth lets closeEdge pop back to it.
    edgeDepth = frames.size();
    pushFrame(currentEdge->select);
}

void SystemBuilder::closeEdge() {
    if (currentEdge == nullptr) return;
    closeScopes(edgeDepth);
    currentEdge = nullptr;
}

void SystemBuilder::procEdgeEnd(const char*, const char*) {
    closeEdge();
}

void SystemBuilder::procSelect(const char* name) {
    // The type is popped before the edge check, so the stack stays balanced when no edge was made.
    type_t type = readOnly(popType());
    if (currentEdge == nullptr) return;  // the edge was not made
    collectRangeDependencies(currentTemplate->restricted, type);
    if (!type.is(SCALAR) && !type.is(INT)) {
        error("$Scalar_set_or_integer_expected");
        return;
    }
    if (!type.is(RANGE)) {
        error("$Range_expected");
        return;
    }
    symbol_t shadowed;
    // The name is still added, hiding the outer one inside the edge.
    if (resolve(name, shadowed)) warning(formatMessage("%1% $shadows_a_variable", name));
    currentEdge->select.addSymbol(name, type);
}

void SystemBuilder::procGuard() {
    expression_t guard = popExpression();
    // The guard is popped even without an edge. The same holds for procSync and procUpdate.
    if (currentEdge != nullptr) currentEdge->guard = guard;
}

void SystemBuilder::procSync(int32_t direction) {
    expression_t channel = popExpression();
    if (currentEdge != nullptr) {
        currentEdge->sync = expression_t::makeSync(channel, direction, position);
    }
}

void SystemBuilder::procUpdate() {
    expression_t update = popExpression();
    if (currentEdge != nullptr) currentEdge->assign = update;
}

}  // namespace KESTO
