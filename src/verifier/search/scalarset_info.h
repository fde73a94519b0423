// ScalarsetInfo: what belongs to each element of each scalarset of a compiled
// model, recorded while the compiler lays out declarations and processes.
//
// The compiler opens a dimension for every array index and every free
// parameter of a process set (beginIndex), walks its values (pushIndexValue,
// popIndexValue) and closes it (endIndex). Every clock, integer, meta
// variable and process it creates meanwhile is filed under the current value
// of every open dimension; when a dimension whose index type is a scalarset
// closes, what it gathered goes to that scalarset's elements. Variables
// whose own type is a scalarset are also listed as holding element values.
//
// Scalarsets are told apart by their type name; an unnamed one is new each
// time. Their sizes come from the owner's constant evaluation, given at
// construction. Index values outside a scalarset's elements and empty
// ranges record nothing.
//
// The stream printer lists every record under "*** Compiled Scalarset Info
// ***"; a debugging aid.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <list>
#include <map>
#include <vector>

#include "modellang/expression.h"

struct ElementRecord {
    int32_t value = 0;
    std::vector<int32_t> locations;
    std::vector<int32_t> variables;
    std::vector<int32_t> metaVariables;
    std::vector<int32_t> clocks;
};

struct ScalarsetRecord {
    int32_t size = 0;
    KESTO::type_t type;
    std::vector<int32_t> data;
    std::vector<int32_t> metadata;
    std::vector<ElementRecord> elements;
};

class ScalarsetInfo {
public:
    using Evaluator = std::function<int32_t(const KESTO::expression_t&)>;

    explicit ScalarsetInfo(Evaluator evaluate);

    bool isEmpty() const { return scalarsets.empty(); }
    void beginIndex(const KESTO::type_t& type);
    void pushIndexValue(int32_t value);
    void popIndexValue();
    void endIndex();

    void addLocation(int32_t process);
    void addClock(int32_t clock);
    void addVariable(const KESTO::type_t& type, int32_t variable);
    void addMetaVariable(const KESTO::type_t& type, int32_t variable);

    ScalarsetRecord& findOrAddScalarset(const KESTO::type_t& type);
    const std::list<ScalarsetRecord>& getScalarsets() const { return scalarsets; }

private:
    void record(std::vector<int32_t> ElementRecord::*field, int32_t value);

    std::vector<int32_t> indexValues;
    std::vector<ScalarsetRecord*> levelScalarsets;
    std::vector<std::map<int32_t, ElementRecord>> levelElements;
    std::list<ScalarsetRecord> scalarsets;
    Evaluator evaluate;
};

std::ostream& operator<<(std::ostream& out, const ScalarsetInfo& info);
