/*
 * Keeps one set of dump buffers for the whole process and writes the two listings from them and
 * from the compiled model. Compiling elsewhere appends lines and initial-location cells to the
 * buffers. writeCompileOnlyDump then prints, in a fixed order, the layout and the instructions
 * through the stream operators of the variable table and the program, the processes from the
 * system, and the buffered sections. resetCompileOnlyBuffers empties the streams and the cell
 * list, so a later dump starts blank.
 */
#include "verifier/compiler/compile_only_dump.h"

#include <ostream>

#include "verifier/compiler/symbol.h"
#include "verifier/model/program.h"
#include "verifier/model/system.h"
#include "verifier/model/variable_table.h"

CompileOnlyBuffers& compileOnlyBuffers() {
    // A function-local static is built on its first call and shared by every compiler in the
    // process.
    static CompileOnlyBuffers buffers;
    return buffers;
}

void resetCompileOnlyBuffers() {
    CompileOnlyBuffers& buffers = compileOnlyBuffers();
    // str("") empties the stream's text; its flags and state are not changed.
    buffers.expressions.str("");
    buffers.edges.str("");
    buffers.locations.str("");
    buffers.initialLocations.clear();
}

void writeCells(std::ostream& out, const std::set<int32_t>& cells) {
    const char* separator = "";
    // A std::set iterates in ascending order, so {3, 1, 7} prints as "1,3,7" and an empty set
    // prints nothing. The separator is empty only before the first cell.
    for (int32_t cell : cells) {
        out << separator << cell;
        separator = ",";
    }
}

void writeCompileOnlyDump(std::ostream& out, const VariableTable& variables, const Program& program,
                          const System& system) {
    const CompileOnlyBuffers& buffers = compileOnlyBuffers();
    out << "layout\n"
        << "#index:const:value\n"
        << "#index:clock:nr:name\n"
        << "#index:var:min:max:init:nr:name\n"
        << "#index:meta:min:max:init:nr:name\n"
        << "#index:cost\n"
        << "#index:location:flags:name\n"
        << "#index:static:min:max:name\n"
        << variables << "\n";
    out << "instructions\n"
        << "#address: opcode\n"
        << program << "\n";
    out << "processes\n"
        << "#index:initial:name\n";
    for (const base::Ref<Process>& process : system.getProcesses()) {
        const auto index = static_cast<size_t>(process->index);
        out << process->index << ":";
        // A process whose index has no recorded initial cell gets an empty field: process 4 named
        // P then prints "4::P".
        if (index < buffers.initialLocations.size()) out << buffers.initialLocations[index];
        out << ":" << process->getName() << "\n";
    }
    out << "\n";
    out << "locations\n"
        << "#index:process:invariant\n"
        << buffers.locations.str() << "\n";
    out << "edges\n"
        << "#process:source:target:guard:sync:update\n"
        << buffers.edges.str() << "\n";
    out << "expressions\n"
        << "#address:reads:writes:text\n"
        << buffers.expressions.str();
}

void writeDebugListing(std::ostream& out, const Symbol& root, const VariableTable& variables,
                       const Program& program) {
    root.print(out, "");
    out << variables << std::endl;
    out << program << std::endl;
}
