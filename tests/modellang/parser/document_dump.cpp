/*
 * Turns a parsed TimedAutomataSystem into plain text that tests can compare as strings.
 * StatementPrinter writes a statement tree on one line through the visitor interface. dumpFrame
 * writes one line per symbol, choosing the form from the symbol's type and the record behind
 * getData, and reaches templates through dumpTemplate, which calls dumpFrame in turn for their
 * symbols. dumpDocument prints the global frame, then progress measures, priorities and the update
 * expressions. dumpErrors and dumpWarnings list the collected messages one per line. Symbol sets
 * and parameter bindings are sorted by name, so the text does not depend on container order.
 */
#include "document_dump.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "modellang/statement.h"
#include "modellang/statement_visitor.h"

using namespace KESTO;

namespace {

// Each visit appends to out and returns 0; the return value carries nothing.
class StatementPrinter : public StatementVisitor {
public:
    std::ostringstream out;

    void print(Statement* s) {
        if (s == nullptr) {
            out << "<none>";
        } else {
            s->accept(this);
        }
    }
    int32_t visitEmptyStatement(EmptyStatement*) override { return put(";"); }
    int32_t visitExprStatement(ExprStatement* s) override { return put(s->expr.toString() + ";"); }
    int32_t visitForStatement(ForStatement* s) override {
        out << "for (" << s->init << "; " << s->condition << "; " << s->step << ") ";
        print(s->body.get());
        return 0;
    }
    int32_t visitIterationStatement(IterationStatement* s) override {
        out << "for (" << s->symbol.getName() << " : " << s->symbol.getType() << ") ";
        print(s->body.get());
        return 0;
    }
    int32_t visitWhileStatement(WhileStatement* s) override {
        out << "while (" << s->condition << ") ";
        print(s->body.get());
        return 0;
    }
    int32_t visitDoWhileStatement(DoWhileStatement* s) override {
        out << "do ";
        print(s->body.get());
        out << " while (" << s->condition << ");";
        return 0;
    }
    int32_t visitBlockStatement(BlockStatement* s) override {
        out << "{";
        // Locals: the scope's symbols with a variable record.
        for (uint32_t i = 0; i < s->scope.getSize(); ++i) {
            symbol_t local = s->scope.getSymbol(static_cast<int32_t>(i));
            // Symbols without a data record are skipped. Every other symbol is read as a
            // variable_t for its initialiser.
            if (local.getData() == nullptr) continue;
            out << " " << local.getType() << " " << local.getName();
            expression_t init = static_cast<variable_t*>(local.getData())->expr;
            if (!init.empty()) out << " = " << init;
            out << ";";
        }
        // Statements follow the locals, each after a space, and the block closes with " }", giving
        // "{ <type> x = 1; x = 2; }".
        for (const statement_ptr& statement : *s) {
            out << " ";
            print(statement.get());
        }
        return put(" }");
    }
    // switch, case and default print only their keyword, not their contents.
    int32_t visitSwitchStatement(SwitchStatement*) override { return put("switch"); }
    int32_t visitCaseStatement(CaseStatement*) override { return put("case"); }
    int32_t visitDefaultStatement(DefaultStatement*) override { return put("default"); }
    int32_t visitIfStatement(IfStatement* s) override {
        out << "if (" << s->condition << ") ";
        print(s->thenStatement.get());
        // The else branch appears only when present, so a single if ends right after its
        // then-statement.
        if (s->elseStatement) {
            out << " else ";
            print(s->elseStatement.get());
        }
        return 0;
    }
    int32_t visitBreakStatement(BreakStatement*) override { return put("break;"); }
    int32_t visitContinueStatement(ContinueStatement*) override { return put("continue;"); }
    int32_t visitReturnStatement(ReturnStatement* s) override {
        return put(s->value.empty() ? "return;" : "return " + s->value.toString() + ";");
    }

private:
    int32_t put(const std::string& text) {
        out << text;
        return 0;
    }
};

// Takes the list by value, sorts it and joins the items with separator, with none before the
// first. An empty list gives an empty string.
std::string sorted(std::vector<std::string> list, const char* separator) {
    std::sort(list.begin(), list.end());
    std::string text;
    for (const std::string& item : list) text += (text.empty() ? "" : separator) + item;
    return text;
}

// Sorts by name rather than by the set's own order, so the output is stable.
std::string names(const std::set<symbol_t>& symbols) {
    std::vector<std::string> list;
    for (const symbol_t& s : symbols) list.push_back(s.getName());
    return "{" + sorted(list, ",") + "}";
}

// Declared ahead because dumpFrame and dumpTemplate call each other.
void dumpTemplate(std::ostringstream& out, template_t& templ);

// One line per symbol of the frame, in order.
void dumpFrame(std::ostringstream& out, const frame_t& frame, const std::string& indent) {
    for (uint32_t i = 0; i < frame.getSize(); ++i) {
        symbol_t s = frame.getSymbol(static_cast<int32_t>(i));
        type_t type = s.getType();
        void* data = s.getData();
        // A symbol named t(0) is left out of the dump.
        if (s.getName() == "t(0)") continue;
        out << indent;
        // The order of checks matters. A typedef is caught before the null-data test, and any
        // other symbol without data prints as a parameter before the type-specific forms are
        // tried.
        if (type.getKind() == TYPEDEF) {
            out << "typedef " << s.getName() << " " << type[0] << "\n";
        } else if (data == nullptr) {
            out << "param " << s.getName() << " " << type << "\n";
        } else if (type.is(FUNCTION)) {
            out << "function " << s.getName() << " " << type << " "
                << dumpStatement(static_cast<function_t*>(data)->body.get()) << "\n";
        } else if (type.is(LOCATION)) {
            auto* location = static_cast<location_t*>(data);
            out << "location " << location->nr << " " << s.getName();
            if (type.is(COMMITTED)) out << " committed";
            if (type.is(URGENT)) out << " urgent";
            if (!location->invariant.empty()) out << " {" << location->invariant << "}";
            out << "\n";
        } else if (type.getKind() == INSTANCE) {
            auto* instance = static_cast<instance_t*>(data);
            // An instance whose templ points to itself is a template. It is dumped as an indented
            // block instead of an instance line.
            if (instance->templ == instance) {
                dumpTemplate(out, *instance->templ);
                continue;
            }
            out << "instance " << s.getName() << " of " << instance->templ->uid.getName()
                << " arguments " << instance->arguments << " unbound " << instance->unbound;
            // Bindings print as parameter=argument, sorted as text.
            std::vector<std::string> bindings;
            for (const auto& [parameter, argument] : instance->mapping) {
                bindings.push_back(parameter.getName() + "=" + argument.toString());
            }
            out << " " << sorted(bindings, " ");
            out << " restricted " << names(instance->restricted) << "\n";
        } else if (type.getKind() == PROCESS || type.getKind() == PROCESSSET) {
            out << "process " << s.getName() << (type.getKind() == PROCESSSET ? " set" : "")
                << "\n";
        } else {
            // Any remaining symbol is read as a variable_t with an optional initialiser.
            out << "var " << s.getName() << " " << type;
            expression_t init = static_cast<variable_t*>(data)->expr;
            if (!init.empty()) out << " = " << init;
            out << "\n";
        }
    }
}

void dumpTemplate(std::ostringstream& out, template_t& templ) {
    out << "template " << templ.uid.getName() << " restricted " << names(templ.restricted);
    // The initial location is printed only when set.
    if (!(templ.init == symbol_t())) out << " init " << templ.init.getName();
    out << "\n";
    dumpFrame(out, templ.frame, "  ");
    // Edges follow the template's symbols, one line each: number, source and target, then selects,
    // guard, an optional sync and the assignment.
    for (edge_t& edge : templ.edges) {
        out << "  edge " << edge.nr << " " << edge.src->uid.getName() << "->"
            << edge.dst->uid.getName() << (edge.control ? "" : " uncontrollable");
        for (uint32_t i = 0; i < edge.select.getSize(); ++i) {
            symbol_t s = edge.select.getSymbol(static_cast<int32_t>(i));
            out << " select " << s.getName() << ":" << s.getType();
        }
        out << " guard " << edge.guard;
        if (!edge.sync.empty()) out << " sync " << edge.sync;
        out << " assign " << edge.assign << "\n";
    }
}

}  // namespace

std::string dumpStatement(Statement* statement) {
    StatementPrinter printer;
    printer.print(statement);
    return printer.out.str();
}

std::string dumpDocument(TimedAutomataSystem& document) {
    std::ostringstream out;
    // Globals come first without indent; templates appear inside this dump through their own
    // symbols.
    dumpFrame(out, document.getGlobals().frame, "");
    for (const progress_t& p : document.getGlobals().progress) {
        out << "progress " << p.guard << " : " << p.measure << "\n";
    }
    // A priority line for each process in the system's process order, then the channel priorities
    // in their stored order.
    for (instance_t& process : document.getProcesses()) {
        out << "priority " << process.uid.getName() << " "
            << document.getProcessPriority(process.uid.getName()) << "\n";
    }
    for (const chan_priority_t& p : document.getChannelPriorities()) {
        out << "chan priority " << p.chan << " " << p.level << "\n";
    }
    out << "default chan priority " << document.getDefaultChannelPriority()
        << (document.hasPriorities() ? " (priorities)" : "") << "\n";
    // The before and after updates appear only when non-empty.
    if (!document.getBeforeUpdate().empty()) out << "before " << document.getBeforeUpdate() << "\n";
    if (!document.getAfterUpdate().empty()) out << "after " << document.getAfterUpdate() << "\n";
    return out.str();
}

namespace {

// One message per line through error_t's stream operator, a form errors and warnings share.
std::string dumpItems(const std::vector<KESTO::error_t>& items) {
    std::ostringstream out;
    for (const KESTO::error_t& item : items) out << item << "\n";
    return out.str();
}

}  // namespace

std::string dumpErrors(TimedAutomataSystem& document) {
    return dumpItems(document.getErrors());
}

std::string dumpWarnings(TimedAutomataSystem& document) {
    return dumpItems(document.getWarnings());
}
