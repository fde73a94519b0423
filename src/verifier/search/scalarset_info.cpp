/*
 * Files clocks, variables, meta variables and processes under scalarset elements while the
 * compiler walks index dimensions. Each open dimension has a map from index value to a gathered
 * ElementRecord, which record fills under the current value of every dimension that has one.
 * endIndex moves the innermost map into the scalarset's elements when that dimension's type is a
 * scalarset, and drops it otherwise. Scalarset records live in a std::list, so the pointers in
 * levelScalarsets and the references findOrAddScalarset returns stay valid as more are added.
 */
#include "verifier/search/scalarset_info.h"

#include <algorithm>
#include <ostream>
#include <utility>

using namespace KESTO;

namespace {

// The type under reference, const and meta wrappers.
type_t stripQualifiers(type_t type) {
    // Peels wrappers until a type of another kind is left, so const or reference uses of a
    // scalarset compare equal.
    while (type.getKind() == REF || type.getKind() == CONST || type.getKind() == META) {
        type = type[0];
    }
    return type;
}

bool sameScalarset(const type_t& a, const type_t& b) {
    type_t x = stripQualifiers(a);
    type_t y = stripQualifiers(b);
    // Only two LABEL types with the same first label match; any other type matches nothing, so
    // findOrAddScalarset makes a new record for it each time.
    return x.getKind() == LABEL && y.getKind() == LABEL && x.getLabel(0) == y.getLabel(0);
}

void append(std::vector<int32_t>& to, const std::vector<int32_t>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// "{" the values joined by "," "}" and a line end.
void printList(std::ostream& out, const std::vector<int32_t>& values) {
    out << '{';
    for (size_t k = 0; k < values.size(); ++k) out << (k == 0 ? "" : ",") << values[k];
    out << "}\n";
}

}  // namespace

ScalarsetInfo::ScalarsetInfo(Evaluator evaluate) : evaluate(std::move(evaluate)) {}

void ScalarsetInfo::beginIndex(const type_t& type) {
    // A non-scalarset index gets a null entry, so endIndex discards what that dimension gathered.
    levelScalarsets.push_back(type.is(SCALAR) ? &findOrAddScalarset(type) : nullptr);
    levelElements.emplace_back();
}

void ScalarsetInfo::pushIndexValue(int32_t value) {
    indexValues.push_back(value);
}

void ScalarsetInfo::popIndexValue() {
    indexValues.pop_back();
}

void ScalarsetInfo::endIndex() {
    if (ScalarsetRecord* scalarset = levelScalarsets.back()) {
        for (const auto& [value, gathered] : levelElements.back()) {
            // Values outside 0 .. size - 1 are skipped; with size 0 nothing is moved.
            if (value < 0 || value >= scalarset->size) continue;
            ElementRecord& element = scalarset->elements[value];
            append(element.locations, gathered.locations);
            append(element.variables, gathered.variables);
            append(element.metaVariables, gathered.metaVariables);
            append(element.clocks, gathered.clocks);
        }
    }
    levelScalarsets.pop_back();
    levelElements.pop_back();
}

void ScalarsetInfo::record(std::vector<int32_t> ElementRecord::*field, int32_t value) {
    // Only dimensions with a current value record: a dimension is open
    // between its beginIndex and its first pushIndexValue too.
    size_t depth = std::min(indexValues.size(), levelElements.size());
    for (size_t d = 0; d < depth; ++d) {
        // The record for a value is made the first time that value is seen, and later items append
        // to it. Example: with dimensions at values 2 and 0, clock 5 is filed under 2 in the outer
        // map and under 0 in the inner one.
        auto [entry, added] = levelElements[d].try_emplace(indexValues[d]);
        if (added) entry->second.value = indexValues[d];
        (entry->second.*field).push_back(value);
    }
}

void ScalarsetInfo::addLocation(int32_t process) {
    record(&ElementRecord::locations, process);
}

void ScalarsetInfo::addClock(int32_t clock) {
    record(&ElementRecord::clocks, clock);
}

void ScalarsetInfo::addVariable(const type_t& type, int32_t variable) {
    record(&ElementRecord::variables, variable);
    if (type.is(SCALAR)) findOrAddScalarset(type).data.push_back(variable);
}

void ScalarsetInfo::addMetaVariable(const type_t& type, int32_t variable) {
    record(&ElementRecord::metaVariables, variable);
    if (type.is(SCALAR)) findOrAddScalarset(type).metadata.push_back(variable);
}

ScalarsetRecord& ScalarsetInfo::findOrAddScalarset(const type_t& type) {
    for (ScalarsetRecord& scalarset : scalarsets) {
        if (sameScalarset(scalarset.type, type)) return scalarset;
    }
    auto [lower, upper] = type.getRange();
    // Widened to 64 bits so the difference cannot overflow; bounds 0 .. 4 give 5, and an upper
    // bound below the lower one gives 0 elements.
    int64_t size = int64_t(evaluate(upper)) - int64_t(evaluate(lower)) + 1;
    ScalarsetRecord& scalarset = scalarsets.emplace_back();
    scalarset.type = type;
    scalarset.size = size > 0 ? static_cast<int32_t>(size) : 0;
    scalarset.elements.resize(static_cast<size_t>(scalarset.size));
    // Elements are numbered 0 .. size - 1, the index values endIndex accepts.
    for (int32_t e = 0; e < scalarset.size; ++e) scalarset.elements[e].value = e;
    return scalarset;
}

std::ostream& operator<<(std::ostream& out, const ScalarsetInfo& info) {
    out << "*** Compiled Scalarset Info ***\n";
    out << "Number of scalarsets = " << info.getScalarsets().size() << '\n';
    int32_t number = 0;
    for (const ScalarsetRecord& scalarset : info.getScalarsets()) {
        // Scalarsets are numbered in the order they were added.
        out << number++ << ":\tsize =     " << scalarset.size << '\n';
        out << "  \ttype =     " << scalarset.type << '\n';
        printList(out << "  \tdata =     ", scalarset.data);
        printList(out << "  \tmetadata = ", scalarset.metadata);
        out << "  \telement data:\n";
        for (const ElementRecord& element : scalarset.elements) {
            out << "  \t\t" << element.value << ":";
            printList(out << "  \tlocations: ", element.locations);
            printList(out << "  \t\t\tvariables: ", element.variables);
            printList(out << "  \t\t\tmeta vars: ", element.metaVariables);
            printList(out << "  \t\t\tclocks:    ", element.clocks);
        }
    }
    return out;
}
