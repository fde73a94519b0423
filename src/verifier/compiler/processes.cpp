// Compiler: processes (a process set member by member), their edges, the
// progress measures and the priorities of channels.
#include <string>

#include "modellang/template.h"
#include "verifier/compiler/compile_only_dump.h"
#include "verifier/compiler/compiler.h"
#include "verifier/compiler/compiler_switches.h"
#include "verifier/compiler/rewriting.h"
#include "verifier/model/channel_table.h"
#include "verifier/model/exceptions.h"

using namespace KESTO;

namespace {

// A default position, used for constants and code that have no source text of their own.
const position_t noPosition;

// A member of a process set is named by its free parameters' values: P(1,2).
std::string memberName(const std::string& name, const std::vector<int32_t>& values) {
    // A set without free parameters keeps the bare name; name "P" with values {1, 2} becomes
    // "P(1,2)".
    if (values.empty()) return name;
    std::string member = name + "(";
    for (size_t k = 0; k < values.size(); ++k) {
        if (k > 0) member += ",";
        member += std::to_string(values[k]);
    }
    return member + ")";
}

}  // namespace

// Enumerates the members of a process set by recursion. Each level binds the next free parameter
// to every value from node->lower to node->upper and descends into the node's first child. Once
// all `unbound` parameters have values, the member is compiled. The scalarset index stack and
// `values` are pushed and popped together, so both always have the same depth.
void Compiler::declareProcess(const std::string& name, Symbol* node, std::vector<int32_t>& values) {
    // The offset is taken before any member declares variables, so the size set at the end covers
    // the variables of every member below this node.
    node->setAbsoluteOffset(static_cast<int32_t>(variables->size()));
    const auto* instance = static_cast<const instance_t*>(node->data);
    // values.size() is the current depth, so it is also the position of the next free parameter to
    // bind.
    if (values.size() < static_cast<size_t>(instance->unbound)) {
        scalarsets.beginIndex(instance->parameters.getSymbol(int32_t(values.size())).getType());
        // Bounds are inclusive, and an empty range declares no member. For example, one free
        // parameter over [0, 2] gives P(0), P(1) and P(2).
        for (int64_t v = node->lower; v <= node->upper; ++v) {
            values.push_back(static_cast<int32_t>(v));
            scalarsets.pushIndexValue(static_cast<int32_t>(v));
            declareProcess(name, node->firstChild.get(), values);
            // The pops run in reverse order of the pushes, so the next value starts from the same
            // state.
            scalarsets.popIndexValue();
            values.pop_back();
        }
        scalarsets.endIndex();
    } else {
        compileProcess(name, node, values);
    }
    node->size = variables->size() - static_cast<uint32_t>(node->getAbsoluteOffset());
}

void Compiler::compileProcess(const std::string& name, Symbol* node,
                              const std::vector<int32_t>& values) {
    const auto* instance = static_cast<const instance_t*>(node->data);
    const template_t& templ = *instance->templ;
    // The scope is saved here because setScope moves it to this member's node while the member's
    // variables and edges are compiled.
    Symbol* const enclosing = scope;
    setScope(node);
    const std::string member = memberName(name, values);
    // The process gets one slot per template location, so the location numbers stored in the
    // template index it directly.
    base::Ref<Process> process(new Process(static_cast<int32_t>(templ.locations.size()), member));
    process->templateName = templ.uid.getName();
    // Priorities belong to the name on the system line, shared by the members.
    process->priority = document->getProcessPriority(name);
    system->addProcess(process);

    std::vector<Symbol*> free;
    // Each bound value is attached as a constant to the node's parameter symbol, so layout,
    // initial values and edges see a fixed value. Parameters the node cannot find are skipped and
    // are therefore not reset later.
    for (size_t k = 0; k < values.size(); ++k) {
        Symbol* parameter = node->find(instance->parameters.getSymbol(static_cast<int32_t>(k)));
        if (!parameter) continue;
        parameter->value = expression_t::makeConstant(values[k], noPosition);
        free.push_back(parameter);
    }
    // For each child, the layout comes before the initial values and the declaration. The
    // declaration prefixes the child's name with the member name, for example "P(1,2).x".
    for (Symbol* child = node->firstChild.get(); child; child = child->nextSibling.get()) {
        computeLayout(child);
        if (child->parameter) {
            process->parameterBindings.emplace_back(child->name, child->value.toString(false));
        }
        prepareInitialValues(child);
        declareVariable(member + ".", child);
    }
    compileEdges(*process, templ);

    // The template's init must point at a location; if it does not, the member cannot be started
    // and a Bug is thrown.
    const auto* initial = static_cast<const location_t*>(templ.init.getData());
    if (!initial) throw Bug("No initial location in " + templ.uid.getName());
    process->initialLocation = process->getLocation(initial->nr);
    if (compileOnlyMode()) {
        compileOnlyBuffers().initialLocations.push_back(
            node->find(templ.init)->getAbsoluteOffset());
    }
    // The node serves every member: afterwards its free parameters range
    // over their whole type again.
    for (Symbol* parameter : free) parameter->value = expression_t();
    // The scope the process set was entered from, above all its levels.
    setScope(enclosing);
    // This runs after the scope is restored, using the index the process received from the system.
    scalarsets.addLocation(process->index);
}

// Unfolds each template edge into one compiled edge per combination of its select values. In each
// copy, the select identifiers in guard, sync and assign are replaced by constants. All copies
// share the template edge's number, which is its position in templ.edges. An empty select range
// yields no copies, but the number still advances. For example, selects i:[0,1] and j:[0,2] give
// six edges in the order (0,0), (1,0), (0,1), (1,1), (0,2), (1,2).
void Compiler::compileEdges(Process& process, const template_t& templ) {
    std::vector<base::Ref<Edge>> edges;
    int32_t number = 0;
    for (const edge_t& edge : templ.edges) {
        const auto selections = static_cast<size_t>(edge.select.getSize());
        std::vector<symbol_t> symbols;
        std::vector<std::pair<int32_t, int32_t>> ranges;
        bool empty = false;
        for (size_t k = 0; k < selections; ++k) {
            symbols.push_back(edge.select.getSymbol(static_cast<int32_t>(k)));
            ranges.push_back(evaluateRange(symbols.back().getType()));
            empty = empty || ranges.back().second < ranges.back().first;
        }
        std::vector<int64_t> current;
        for (const auto& range : ranges) current.push_back(range.first);
        // Every combination of selected values, the first selection fastest.
        while (!empty) {
            edge_t copy = edge;
            for (size_t k = 0; k < selections; ++k) {
                const auto v = static_cast<int32_t>(current[k]);
                copy.guard = substituteConstant(copy.guard, symbols[k], v);
                copy.sync = substituteConstant(copy.sync, symbols[k], v);
                copy.assign = substituteConstant(copy.assign, symbols[k], v);
            }
            base::Ref<Edge> compiled = compileEdge(&process, copy);
            compiled->number = number;
            edges.push_back(std::move(compiled));
            // The selections advance like an odometer: each selection that is at its maximum is
            // reset and carries into the next. When all of them carry, every combination has been
            // produced.
            size_t k = 0;
            while (k < selections && current[k] == ranges[k].second) {
                current[k] = ranges[k].first;
                ++k;
            }
            if (k == selections) break;
            ++current[k];
        }
        ++number;
    }
    process.setEdges(edges);
}

// Measures are appended in list order; an empty guard is stored as a null reference.
void Compiler::addProgressMeasures(const std::list<progress_t>& measures) {
    for (const progress_t& progress : measures) {
        ExpressionRef guard = progress.guard.empty() ? nullptr : compileValue(progress.guard);
        system->progressMeasures.push_back({std::move(guard), compileValue(progress.measure)});
    }
}

// Assigns one priority to every channel id that the type occupies and returns the next unused id.
// Arrays recurse once per value of their index range, so consecutive ids cover the elements in
// order. For example, chan c[2][3] starting at id 5 sets ids 5 to 10 and returns 11.
int32_t Compiler::setChannelPriority(int32_t channel, const type_t& type, int32_t level) {
    if (!type.is(ARRAY)) {
        channelOf(channel).priority = level;
        return channel + 1;
    }
    auto [lower, upper] = evaluateRange(type.arrayLength());
    for (int64_t i = lower; i <= upper; ++i)
        channel = setChannelPriority(channel, type.child(), level);
    return channel;
}
