// TimedAutomataSystem: the system document, the in-memory form of one model.
//
// It holds the globals (frame without parent, first symbol the clock "t(0)"),
// templates, instances, the processes of the system line, priorities, the two
// update expressions, errors, warnings and the position table. Records are
// only appended and never move; symbols carry their record's address as user
// data (for templates, instances and processes: the instance_t part). Only
// variables and locations are checked for duplicate names within their frame
// (TypeException "$Duplicate_definition_of %1%", thrown after adding).
// Errors and warnings need a position entry first. Offsets are unsigned 32-bit.
#pragma once

#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "modellang/declarations.h"
#include "modellang/error.h"
#include "modellang/instance.h"
#include "modellang/position.h"
#include "modellang/system_visitor.h"
#include "modellang/template.h"

namespace KESTO {

struct chan_priority_t {
    expression_t chan;
    int32_t level;
};

class TimedAutomataSystem {
public:
    TimedAutomataSystem();
    TimedAutomataSystem(const TimedAutomataSystem&) = delete;
    TimedAutomataSystem& operator=(const TimedAutomataSystem&) = delete;
    virtual ~TimedAutomataSystem();

    // A variable or constant of a scope (the globals, a template).
    variable_t& addVariable(declarations_t* decl, type_t type, const std::string& name,
                            expression_t init);
    // A local of a function: symbol in `frame` (the block being read), record in
    // the function's variables.
    variable_t& addVariableToFunction(function_t& fun, frame_t frame, type_t type,
                                      const std::string& name, expression_t init);
    void addProgress(declarations_t* decl, expression_t guard, expression_t measure);
    template_t& addTemplate(const std::string& name, frame_t parameters);
    // `parameters` (the new free parameters) gets templ's parameters appended;
    // the arguments bind, in order, the first parameters of templ.
    instance_t& addInstance(const std::string& name, instance_t& templ, frame_t parameters,
                            const std::vector<expression_t>& arguments);
    // The process symbol takes the instance's name over in the global frame.
    void addProcess(instance_t& instance);

    void setProcessPriority(const std::string& name, int32_t level);
    // 0 for a name without a level.
    int32_t getProcessPriority(const std::string& name) const;
    void addChannelPriority(expression_t chan, int32_t level);
    std::list<chan_priority_t>& getChannelPriorities();
    const std::list<chan_priority_t>& getChannelPriorities() const;
    void setDefaultChannelPriority(int32_t level);
    int32_t getDefaultChannelPriority() const;
    // Whether any non-zero priority was ever set.
    bool hasPriorities() const;

    void setBeforeUpdate(expression_t update);
    expression_t getBeforeUpdate() const;
    void setAfterUpdate(expression_t update);
    expression_t getAfterUpdate() const;

    // Throw std::logic_error "No positions have been added" before the first
    // position entry.
    void addError(uint32_t start, uint32_t end, const std::string& message);
    void addWarning(uint32_t start, uint32_t end, const std::string& message);
    std::vector<error_t>& getErrors();
    std::vector<error_t>& getWarnings();
    bool hasErrors() const;
    bool hasWarnings() const;
    void clearErrors();
    void clearWarnings();

    void addPosition(uint32_t position, uint32_t offset, uint32_t line, const std::string& path);
    Positions::line_t findPosition(uint32_t offset) const;
    // Loading marks the end of the model's text; each property is read after
    // it again (position.h: mark, rewind).
    void markPositions(uint32_t end);
    std::optional<uint32_t> rewindPositions();

    std::list<template_t>& getTemplates();
    std::list<instance_t>& getProcesses();
    declarations_t& getGlobals();

    void accept(SystemVisitor& visitor);

private:
    variable_t& addVariable(std::list<variable_t>& list, frame_t frame, type_t type,
                            const std::string& name);

    bool priorityFlag = false;
    int32_t defaultChannelPriority = 0;
    std::list<chan_priority_t> channelPriorities;
    std::map<std::string, int32_t> processPriorities;
    std::list<template_t> templates;
    std::list<instance_t> instances;
    std::list<instance_t> processes;
    declarations_t globals;
    expression_t beforeUpdate;
    expression_t afterUpdate;
    std::vector<error_t> errors;
    std::vector<error_t> warnings;
    Positions positions;
};

}  // namespace KESTO
