/*
 * Builds and holds one timed-automata model. The constructor opens the global frame. The add
 * methods append records to lists and register a symbol for each record in a frame, with the
 * record's address as user data. accept then walks those frames to feed a SystemVisitor. Because
 * std::list never moves its elements, the addresses held by symbols, edges and template links stay
 * valid as more is added.
 */
#include "modellang/system.h"

#include <boost/format.hpp>

#include "modellang/type_exception.h"

namespace KESTO {

namespace {

TypeException duplicateDefinition(const std::string& name) {
    return TypeException(boost::format("$Duplicate_definition_of %1%") % name);
}

// Symbols of templates, instances and processes carry their instance part.
void* instanceData(instance_t& instance) {
    // For a template_t this converts to its instance_t base first, so the stored address is that
    // base's; accept casts such data back to instance_t*.
    return static_cast<void*>(&instance);
}

}  // namespace

TimedAutomataSystem::TimedAutomataSystem() {
    globals.frame = frame_t::makeFrame();
    // The global frame has no parent, so this clock becomes symbol 0 of the outermost scope, with
    // an empty initialiser.
    addVariable(&globals, type_t::makePrimitive(CLOCK), "t(0)", expression_t());
}

TimedAutomataSystem::~TimedAutomataSystem() = default;

variable_t& TimedAutomataSystem::addVariable(std::list<variable_t>& list, frame_t frame,
                                             type_t type, const std::string& name) {
    // The check must come before addSymbol, since afterwards the frame would always hold the name.
    // The list element and its symbol are added even when the throw follows.
    const bool duplicate = frame.indexOf(name) != -1;
    variable_t& var = list.emplace_back();
    // The symbol's user data is the address of the list element just made.
    var.uid = frame.addSymbol(name, std::move(type), &var);
    if (duplicate) throw duplicateDefinition(name);
    return var;
}

variable_t& TimedAutomataSystem::addVariable(declarations_t* decl, type_t type,
                                             const std::string& name, expression_t init) {
    variable_t& var = addVariable(decl->variables, decl->frame, std::move(type), name);
    var.expr = std::move(init);
    return var;
}

variable_t& TimedAutomataSystem::addVariableToFunction(function_t& fun, frame_t frame, type_t type,
                                                       const std::string& name, expression_t init) {
    // The symbol goes into the frame passed in, which need not belong to fun, while the record
    // joins fun.variables.
    variable_t& var = addVariable(fun.variables, std::move(frame), std::move(type), name);
    var.expr = std::move(init);
    return var;
}

void TimedAutomataSystem::addProgress(declarations_t* decl, expression_t guard,
                                      expression_t measure) {
    decl->progress.push_back({std::move(guard), std::move(measure)});
}

template_t& TimedAutomataSystem::addTemplate(const std::string& name, frame_t parameters) {
    // The template's symbol type is an INSTANCE record with one labelled child per parameter, in
    // parameter order.
    type_t type = type_t::makeInstance(parameters, position_t());
    template_t& templ = templates.emplace_back();
    templ.parameters = parameters;
    // The template scope is a child of the global frame and starts with the parameter symbols, so
    // locals and locations added later come after them.
    templ.frame = frame_t::makeFrame(globals.frame);
    templ.frame.add(parameters);
    // A template points to itself. addInstance copies this pointer, so every instance derived from
    // it, directly or through another instance, reaches the same template_t.
    templ.templ = &templ;
    templ.uid = globals.frame.addSymbol(name, type, instanceData(templ));
    templ.arguments = 0;
    templ.unbound = static_cast<int32_t>(parameters.getSize());
    return templ;
}

location_t& template_t::addLocation(const std::string& name, expression_t invariant) {
    const bool duplicate = frame.indexOf(name) != -1;
    location_t& loc = locations.emplace_back();
    loc.uid = frame.addSymbol(name, type_t::makePrimitive(LOCATION), &loc);
    loc.nr = static_cast<int32_t>(locations.size() - 1);
    loc.invariant = std::move(invariant);
    if (duplicate) throw duplicateDefinition(name);
    return loc;
}

edge_t& template_t::addEdge(symbol_t src, symbol_t dst, bool control) {
    // The new number is one past the last edge's, or 0 for an empty list; for example, edges
    // numbered 0 and 1 give the next edge 2.
    const int32_t nr = edges.empty() ? 0 : edges.back().nr + 1;
    edge_t& edge = edges.emplace_back();
    // This cast relies on src and dst being location symbols, whose user data addLocation set to
    // their location_t record.
    edge.src = static_cast<location_t*>(src.getData());
    edge.dst = static_cast<location_t*>(dst.getData());
    edge.control = control;
    edge.nr = nr;
    return edge;
}

instance_t& TimedAutomataSystem::addInstance(const std::string& name, instance_t& templ,
                                             frame_t parameters,
                                             const std::vector<expression_t>& arguments) {
    // Type and unbound count come from the new free parameters alone, before templ's parameters
    // are appended to the frame.
    type_t type = type_t::makeInstance(parameters, position_t());
    instance_t& instance = instances.emplace_back();
    instance.uid = globals.frame.addSymbol(name, type, instanceData(instance));
    instance.unbound = static_cast<int32_t>(parameters.getSize());
    instance.parameters = parameters;
    instance.parameters.add(templ.parameters);
    instance.mapping = templ.mapping;
    instance.arguments = static_cast<int32_t>(arguments.size());
    instance.templ = templ.templ;
    for (size_t k = 0; k < arguments.size(); ++k) {
        // Argument k binds parameter k of templ. For example, a templ with parameters (a, b, c)
        // and the single argument e adds the binding a → e on top of the copied mapping.
        instance.mapping[templ.parameters.getSymbol(static_cast<int32_t>(k))] = arguments[k];
    }
    return instance;
}

void TimedAutomataSystem::addProcess(instance_t& instance) {
    // The process is a new element of processes, so its user-data address differs from the
    // instance's.
    instance_t& process = processes.emplace_back(instance);
    // While parameters are unbound, the process stands for a set typed from the instance type's
    // parameter children. Otherwise it gets a PROCESS record over every symbol of the template
    // frame, parameters included.
    type_t type = process.unbound != 0 ? instance.uid.getType().makeProcessSet(position_t())
                                       : type_t::makeProcess(process.templ->frame, position_t());
    process.uid = globals.frame.addSymbol(instance.uid.getName(), type, instanceData(process));
}

void TimedAutomataSystem::setProcessPriority(const std::string& name, int32_t level) {
    // The flag only turns on; setting a level back to 0 later leaves hasPriorities true.
    if (level != 0) priorityFlag = true;
    processPriorities[name] = level;
}

int32_t TimedAutomataSystem::getProcessPriority(const std::string& name) const {
    auto it = processPriorities.find(name);
    return it == processPriorities.end() ? 0 : it->second;
}

void TimedAutomataSystem::addChannelPriority(expression_t chan, int32_t level) {
    if (level != 0) priorityFlag = true;
    channelPriorities.push_back({std::move(chan), level});
}

std::list<chan_priority_t>& TimedAutomataSystem::getChannelPriorities() {
    return channelPriorities;
}

const std::list<chan_priority_t>& TimedAutomataSystem::getChannelPriorities() const {
    return channelPriorities;
}

void TimedAutomataSystem::setDefaultChannelPriority(int32_t level) {
    if (level != 0) priorityFlag = true;
    defaultChannelPriority = level;
}

int32_t TimedAutomataSystem::getDefaultChannelPriority() const {
    return defaultChannelPriority;
}
bool TimedAutomataSystem::hasPriorities() const {
    return priorityFlag;
}

void TimedAutomataSystem::setBeforeUpdate(expression_t update) {
    beforeUpdate = update;
}
expression_t TimedAutomataSystem::getBeforeUpdate() const {
    return beforeUpdate;
}
void TimedAutomataSystem::setAfterUpdate(expression_t update) {
    afterUpdate = update;
}
expression_t TimedAutomataSystem::getAfterUpdate() const {
    return afterUpdate;
}

void TimedAutomataSystem::addError(uint32_t start, uint32_t end, const std::string& message) {
    // Both ends are resolved to their line entries in the position table, and the raw offsets are
    // kept beside them.
    errors.push_back({positions.find(start), positions.find(end), {start, end}, message});
}

void TimedAutomataSystem::addWarning(uint32_t start, uint32_t end, const std::string& message) {
    warnings.push_back({positions.find(start), positions.find(end), {start, end}, message});
}

std::vector<error_t>& TimedAutomataSystem::getErrors() {
    return errors;
}
std::vector<error_t>& TimedAutomataSystem::getWarnings() {
    return warnings;
}
bool TimedAutomataSystem::hasErrors() const {
    return !errors.empty();
}
bool TimedAutomataSystem::hasWarnings() const {
    return !warnings.empty();
}
void TimedAutomataSystem::clearErrors() {
    errors.clear();
}
void TimedAutomataSystem::clearWarnings() {
    warnings.clear();
}

void TimedAutomataSystem::addPosition(uint32_t position, uint32_t offset, uint32_t line,
                                      const std::string& path) {
    positions.add(position, offset, line, path);
}

Positions::line_t TimedAutomataSystem::findPosition(uint32_t offset) const {
    return positions.find(offset);
}

void TimedAutomataSystem::markPositions(uint32_t end) {
    positions.mark(end);
}

std::optional<uint32_t> TimedAutomataSystem::rewindPositions() {
    return positions.rewind();
}

std::list<template_t>& TimedAutomataSystem::getTemplates() {
    return templates;
}
std::list<instance_t>& TimedAutomataSystem::getProcesses() {
    return processes;
}
declarations_t& TimedAutomataSystem::getGlobals() {
    return globals;
}

namespace {

// The symbols of one frame, parents not included.
void visitFrame(SystemVisitor& visitor, const frame_t& frame) {
    for (uint32_t i = 0; i < frame.getSize(); ++i) {
        symbol_t symbol = frame.getSymbol(static_cast<int32_t>(i));
        type_t type = symbol.getType();
        // Typedefs are recognised on the unstripped type and are handed over as the symbol itself.
        if (type.getKind() == TYPEDEF) {
            visitor.visitTypeDef(symbol);
            continue;
        }
        void* record = symbol.getData();
        // Array layers are peeled, so an array of locations or functions is dispatched like a
        // single one.
        type_t base = type.stripArray();
        if (variable_t* variable = variableOf(symbol)) {
            visitor.visitVariable(*variable);
        } else if (base.is(LOCATION)) {
            visitor.visitLocation(*static_cast<location_t*>(record));
        } else if (base.is(FUNCTION)) {
            visitor.visitFunction(*static_cast<function_t*>(record));
        }
    }
}

}  // namespace

void TimedAutomataSystem::accept(SystemVisitor& visitor) {
    visitor.visitSystemStart(this);
    visitFrame(visitor, globals.frame);
    for (template_t& templ : templates) {
        if (!visitor.visitTemplateStart(templ)) continue;
        visitFrame(visitor, templ.frame);
        // Edges come after the template's frame walk, in the order they were added.
        for (edge_t& edge : templ.edges) visitor.visitEdge(edge);
        visitor.visitTemplateEnd(templ);
    }
    // This is a second pass over the global frame. Templates carry INSTANCE types too, so they
    // reach visitInstance through their instance_t part, while processes and process sets reach
    // visitProcess.
    for (uint32_t i = 0; i < globals.frame.getSize(); ++i) {
        symbol_t symbol = globals.frame.getSymbol(static_cast<int32_t>(i));
        type_t type = symbol.getType().stripArray();
        instance_t* record = static_cast<instance_t*>(symbol.getData());
        if (type.is(PROCESS) || type.is(PROCESSSET)) {
            visitor.visitProcess(*record);
        } else if (type.is(INSTANCE)) {
            visitor.visitInstance(*record);
        }
    }
    visitor.visitSystemEnd(this);
}

}  // namespace KESTO
