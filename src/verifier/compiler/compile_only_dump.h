// The two listings of a compiled model on an output stream: the compile-only
// dump (sections "layout", "instructions", "processes", "locations", "edges"
// and "expressions", each with its header lines and an empty line after all
// but the last) and the debug listing (symbol tree, variable table, program).
//
// The locations, edges and expressions sections come from process-wide
// buffers that compiling fills line by line under the compile-only switch
// (compiler_switches.h), as does the list of each process's initial-location
// cell. They are never cleared between compilations (under the switch the
// first compile ends the program); resetCompileOnlyBuffers is the reset for
// tests.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <set>
#include <sstream>
#include <vector>

class Program;
class Symbol;
class System;
class VariableTable;

struct CompileOnlyBuffers {
    std::ostringstream expressions;
    std::ostringstream edges;
    std::ostringstream locations;
    std::vector<int32_t> initialLocations;
};

CompileOnlyBuffers& compileOnlyBuffers();
void resetCompileOnlyBuffers();

// The cells ascending, joined by ",".
void writeCells(std::ostream& out, const std::set<int32_t>& cells);

void writeCompileOnlyDump(std::ostream& out, const VariableTable& variables, const Program& program,
                          const System& system);
void writeDebugListing(std::ostream& out, const Symbol& root, const VariableTable& variables,
                       const Program& program);
