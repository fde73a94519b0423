// The declaration records of one scope: variables, functions and progress
// measures, and the scope's frame.
//
// Records live in lists, so their addresses stay valid while the scope lives:
// each record's symbol carries the record's address as user data. A function
// record owns its body block and is never copied.
#pragma once

#include <list>
#include <memory>
#include <set>
#include <string>

#include "modellang/expression.h"

namespace KESTO {

class BlockStatement;

struct variable_t {
    symbol_t uid;       // user data: this record
    expression_t expr;  // initialiser; empty for none
};

// The variable record a symbol declares, or null. Variables are the symbols
// with a record whose type, arrays stripped, is an int, bool, clock, channel or
// scalar (through prefixes, ranges, labels and references) or a record type;
// parameters and select bindings have no record, and functions, locations,
// templates, instances and processes have records of other kinds.
variable_t* variableOf(symbol_t symbol);

struct function_t {
    symbol_t uid;                // function type (663); user data: this record
    std::set<symbol_t> changes;  // filled by the type checker
    std::set<symbol_t> depends;  // filled by the type checker
    std::list<variable_t> variables;
    std::unique_ptr<BlockStatement> body;  // null until the body is read

    function_t();
    function_t(const function_t&) = delete;
    function_t& operator=(const function_t&) = delete;
    ~function_t();
};

struct progress_t {
    expression_t guard;  // empty for none
    expression_t measure;
};

struct declarations_t {
    frame_t frame;
    std::list<variable_t> variables;
    std::list<function_t> functions;
    std::list<progress_t> progress;

    // Appends a function and its symbol; answers false when the name was
    // already declared in this frame (the function is added all the same).
    bool addFunction(type_t type, const std::string& name, function_t*& out);
};

}  // namespace KESTO
