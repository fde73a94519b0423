// A builder for tests that records every call the parser makes.
//
// Calls are kept in order as "name(arg,arg)"; errors as "error(message)". With
// withPositions, each call carries its range relative to the start of the
// first text piece, "name(args)@start-end", or "@-" for the default position.
// Names listed in `types` scan as type names; declTypeDef adds to them.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "modellang/parser/abstract_builder.h"

struct LineEntry {
    uint32_t position;
    uint32_t offset;
    uint32_t line;
    std::string path;
};

// Overrides each builder callback shown here to append one formatted call, taking the range from
// the inherited position member.
class RecordingBuilder : public KESTO::AbstractBuilder {
public:
    using AbstractBuilder::handleError;

    // Off by default, so logs compare without ranges. run and the position tests switch it on.
    bool withPositions = false;
    std::vector<std::string> calls;
    // Filled only by addPosition. The first entry's position is the base for all recorded ranges.
    std::vector<LineEntry> lines;
    // Starts empty. Names added by declTypeDef stay for the builder's whole life, across every
    // piece it parses.
    std::set<std::string> types;

    // The calls joined by blanks.
    std::string log() const;
    // The recorded errors only.
    std::vector<std::string> errors() const;
    // 0 before any addPosition, so ranges recorded before the first piece starts are absolute.
    uint32_t base() const { return lines.empty() ? 0 : lines.front().position; }
    // Returns the range the builder currently holds for the operation being reported.
    KESTO::position_t current() const { return position; }

    void addPosition(uint32_t position, uint32_t offset, uint32_t line,
                     const std::string& path) override;
    // The message becomes one argument as it stands, with commas and all. The using-declaration
    // above keeps AbstractBuilder's other handleError overloads visible despite this override.
    void handleError(const std::string& message) override { record("error", {message}); }
    void handleWarning(const std::string& message) override { record("warning", {message}); }
    // A name counts as a type only if it is in types.
    bool isType(const char* name) override { return types.count(name) != 0; }

    void typeDuplicate() override { record("typeDuplicate"); }
    void typePop() override { record("typePop"); }
    void typeBool(int32_t p) override { record("typeBool", {str(p)}); }
    void typeInt(int32_t p) override { record("typeInt", {str(p)}); }
    void typeBoundedInt(int32_t p) override { record("typeBoundedInt", {str(p)}); }
    void typeChannel(int32_t p) override { record("typeChannel", {str(p)}); }
    void typeClock() override { record("typeClock"); }
    void typeVoid() override { record("typeVoid"); }
    void typeArrayOfSize(int32_t d) override { record("typeArrayOfSize", {str(d)}); }
    void typeArrayOfType(int32_t d) override { record("typeArrayOfType", {str(d)}); }
    void typeScalar(int32_t p) override { record("typeScalar", {str(p)}); }
    void typeName(int32_t p, const char* n) override { record("typeName", {str(p), n}); }
    void typeStruct(int32_t p, int32_t f) override { record("typeStruct", {str(p), str(f)}); }
    void structField(const char* n) override { record("structField", {n}); }
    void declTypeDef(const char* n) override {
        // Inserted before recording, so the name scans as a type from the next token on.
        types.insert(n);
        record("declTypeDef", {n});
    }
    // Through str, the bool is logged as 1 or 0.
    void declVar(const char* n, bool i) override { record("declVar", {n, str(i)}); }
    void declInitialieserList(int32_t c) override { record("declInitialieserList", {str(c)}); }
    void declFieldInit(const char* n) override { record("declFieldInit", {n}); }
    void declProgress(bool g) override { record("declProgress", {str(g)}); }
    void declParameter(const char* n, bool r) override { record("declParameter", {n, str(r)}); }
    void declFuncBegin(const char* n) override { record("declFuncBegin", {n}); }
    void declFuncEnd() override { record("declFuncEnd"); }
    void procBegin(const char* n) override { record("procBegin", {n}); }
    void procEnd() override { record("procEnd"); }
    void procState(const char* n, bool i) override { record("procState", {n, str(i)}); }
    void procStateCommit(const char* n) override { record("procStateCommit", {n}); }
    void procStateUrgent(const char* n) override { record("procStateUrgent", {n}); }
    void procStateInit(const char* n) override { record("procStateInit", {n}); }
    void procEdgeBegin(const char* s, const char* t, bool c) override {
        record("procEdgeBegin", {s, t, str(c)});
    }
    void procEdgeEnd(const char* s, const char* t) override { record("procEdgeEnd", {s, t}); }
    void procSelect(const char* n) override { record("procSelect", {n}); }
    void procGuard() override { record("procGuard"); }
    void procSync(int32_t d) override { record("procSync", {str(d)}); }
    void procUpdate() override { record("procUpdate"); }
    void blockBegin() override { record("blockBegin"); }
    void blockEnd() override { record("blockEnd"); }
    void emptyStatement() override { record("emptyStatement"); }
    void forBegin() override { record("forBegin"); }
    void forEnd() override { record("forEnd"); }
    void iterationBegin(const char* n) override { record("iterationBegin", {n}); }
    void iterationEnd(const char* n) override { record("iterationEnd", {n}); }
    void whileBegin() override { record("whileBegin"); }
    void whileEnd() override { record("whileEnd"); }
    void doWhileBegin() override { record("doWhileBegin"); }
    void doWhileEnd() override { record("doWhileEnd"); }
    void ifBegin() override { record("ifBegin"); }
    void ifElse() override { record("ifElse"); }
    void ifEnd(bool e) override { record("ifEnd", {str(e)}); }
    void exprStatement() override { record("exprStatement"); }
    void returnStatement(bool v) override { record("returnStatement", {str(v)}); }
    void exprFalse() override { record("exprFalse"); }
    void exprTrue() override { record("exprTrue"); }
    void exprId(const char* n) override { record("exprId", {n}); }
    void exprNar(int32_t v) override { record("exprNar", {str(v)}); }
    void exprCallBegin() override { record("exprCallBegin"); }
    void exprCallEnd(int32_t c) override { record("exprCallEnd", {str(c)}); }
    void exprArray() override { record("exprArray"); }
    void exprPostIncrement() override { record("exprPostIncrement"); }
    void exprPreIncrement() override { record("exprPreIncrement"); }
    void exprPostDecrement() override { record("exprPostDecrement"); }
    void exprPreDecrement() override { record("exprPreDecrement"); }
    // The kind is logged as a plain number via str.
    void exprAssignment(KESTO::kind_t k) override { record("exprAssignment", {str(k)}); }
    void exprUnary(KESTO::kind_t k) override { record("exprUnary", {str(k)}); }
    void exprBinary(KESTO::kind_t k) override { record("exprBinary", {str(k)}); }
    void exprInlineIf() override { record("exprInlineIf"); }
    void exprComma() override { record("exprComma"); }
    void exprDot(const char* n) override { record("exprDot", {n}); }
    void exprDeadlock() override { record("exprDeadlock"); }
    void exprForAllBegin(const char* n) override { record("exprForAllBegin", {n}); }
    void exprForAllEnd(const char* n) override { record("exprForAllEnd", {n}); }
    void exprExistsBegin(const char* n) override { record("exprExistsBegin", {n}); }
    void exprExistsEnd(const char* n) override { record("exprExistsEnd", {n}); }
    void instantiationBegin(const char* n, int32_t p, const char* t) override {
        record("instantiationBegin", {n, str(p), t});
    }
    void instantiationEnd(const char* n, int32_t p, const char* t, int32_t a) override {
        record("instantiationEnd", {n, str(p), t, str(a)});
    }
    void process(const char* n) override { record("process", {n}); }
    void done() override { record("done"); }
    void property() override { record("property"); }
    void beforeUpdate() override { record("beforeUpdate"); }
    void afterUpdate() override { record("afterUpdate"); }
    void incProcPriority() override { record("incProcPriority"); }
    void incChanPriority() override { record("incChanPriority"); }
    void chanPriority() override { record("chanPriority"); }
    void procPriority(const char* n) override { record("procPriority", {n}); }
    void defaultChanPriority() override { record("defaultChanPriority"); }

private:
    // Takes int64_t so that int32_t, bool and kind_t arguments all print as decimals; true gives
    // "1".
    static std::string str(int64_t value) { return std::to_string(value); }
    // args defaults to empty for callbacks without parameters.
    void record(const char* operation, const std::vector<std::string>& args = {});
};
