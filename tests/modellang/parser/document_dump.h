// Text forms of what a builder put into a system document, for tests.
//
// dumpDocument writes one line per global declaration (variables with their
// type and initialiser, type names, functions with their bodies in one line),
// then per template its parameters, local declarations, locations (number,
// name, marks, invariant, initial) and edges (number, ends, controllability,
// select bindings, guard, sync, update), then instances, processes and
// priorities. Types print as type_t::toString; the global clock "t(0)" is
// left out. dumpErrors and dumpWarnings print one item per line through
// error_t's printed form.
#pragma once

#include <string>

#include "modellang/statement.h"
#include "modellang/system.h"

std::string dumpDocument(KESTO::TimedAutomataSystem& document);
std::string dumpStatement(KESTO::Statement* statement);
std::string dumpErrors(KESTO::TimedAutomataSystem& document);
std::string dumpWarnings(KESTO::TimedAutomataSystem& document);
