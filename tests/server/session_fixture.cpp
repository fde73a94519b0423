/*
 * Builds the exact texts a test sends to tempra-server and the exact answers it expects back. Each
 * command is a keyword line, then its body, then a "." line; each answer starts with "ok" or
 * "error". model assembles XML from locations and transitions through element and label, which
 * drop empty parts and escape their text, and load wraps that XML in a newXMLSystem2 command.
 * state and transition write the simulation wire format, in which every section ends with ".".
 * expectSession runs the whole input through runSession and compares the output with banner
 * followed by the expected answers, then compares the exit status.
 */
#include "session_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "server_process.h"

namespace session {

namespace {

// An empty text yields nothing, so an absent declaration or parameter leaves no empty element in
// the model.
std::string element(const std::string& tag, const std::string& text) {
    return text.empty() ? "" : "<" + tag + ">" + escaped(text) + "</" + tag + ">";
}

// Empty texts are dropped here too; for example, label("guard", "x < 5") gives <label
// kind="guard">x &lt; 5</label>.
std::string label(const std::string& kind, const std::string& text) {
    return text.empty() ? "" : "<label kind=\"" + kind + "\">" + escaped(text) + "</label>";
}

}  // namespace

// Only <, > and & are replaced, one character at a time; for example, "x<=5 && y>1" becomes
// "x&lt;=5 &amp;&amp; y&gt;1".
std::string escaped(std::string_view text) {
    std::string xml;
    for (char c : text) {
        switch (c) {
            case '<':
                xml += "&lt;";
                break;
            case '>':
                xml += "&gt;";
                break;
            case '&':
                xml += "&amp;";
                break;
            default:
                xml += c;
        }
    }
    return xml;
}

std::string model(const std::string& globals, const std::vector<Location>& locations,
                  const std::vector<Transition>& transitions, const std::string& locals,
                  const std::string& parameter) {
    std::string xml = "<nta>" + element("declaration", globals) + "<template><name>P</name>" +
                      element("parameter", parameter) + element("declaration", locals);
    for (const Location& l : locations) {
        xml += "<location id=\"" + l.name + "\"><name>" + l.name + "</name>" +
               label("invariant", l.invariant) + (l.committed ? "<committed/>" : "") +
               "</location>";
    }
    // The first location becomes the initial one, so locations must hold at least one entry.
    xml += "<init ref=\"" + locations.front().name + "\"/>";
    for (const Transition& t : transitions) {
        xml += "<transition><source ref=\"" + t.source + "\"/><target ref=\"" + t.target + "\"/>" +
               label("guard", t.guard) + label("assignment", t.assignment) + "</transition>";
    }
    return xml + "</template><system>system P;</system></nta>";
}

std::string load(std::string_view xml) {
    std::string text = "newXMLSystem2\n";
    text += xml;
    // Puts the "." terminator on its own line even when the XML lacks a final newline; text is
    // never empty here because it starts with the keyword.
    if (text.back() != '\n') text += '\n';
    return text + ".\n";
}

std::string check(std::string_view property) {
    return "modelCheck\n" + std::string(property) + "\n.\n";
}

std::string options(std::initializer_list<const char*> lines) {
    std::string text = "setOptions\n";
    for (const char* line : lines) text += std::string(line) + "\n";
    return text + ".\n";
}

std::string testModel(const char* name) {
    std::ifstream file(std::string(TEMPRA_TEST_MODELS) + "/" + name + ".xml");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string verdict(const char* letter) {
    // The expected text includes the trailing space, since answers are compared byte for byte; for
    // example, verdict("T") gives "ok\nT\n-1 0 \n".
    return "ok\n" + std::string(letter) + "\n-1 0 \n";
}

std::string error(std::string_view text) {
    return "error\n" + std::string(text) + "\n.\n";
}

std::string unknown(std::string_view line) {
    // For example, unknown("0") gives "error\n0: Unknown command\n.\n".
    return error(std::string(line) + ": Unknown command");
}

// Three sections, each closed by ".": location indices, then constraint groups (i, j, bound, each
// group with its own "."), then variable values. For example, state({0}, {{0, 1, 0}}, {1}) gives
// "0\n.\n0\n1\n0\n.\n.\n1\n.\n".
std::string state(std::initializer_list<int> locations, std::initializer_list<Group> groups,
                  std::initializer_list<int> values) {
    std::ostringstream text;
    for (int location : locations) text << location << "\n";
    text << ".\n";
    for (const Group& g : groups) text << g.i << "\n" << g.j << "\n" << g.bound << "\n.\n";
    text << ".\n";
    for (int value : values) text << value << "\n";
    text << ".\n";
    return text.str();
}

std::string transition(std::initializer_list<Edge> edges) {
    std::ostringstream text;
    // The edge count comes first, then one "process number" line per edge; for example,
    // transition({{0, 2}}) gives "1\n0 2\n.\n".
    text << edges.size() << "\n";
    for (const Edge& e : edges) text << e.process << " " << e.number << "\n";
    text << ".\n";
    return text.str();
}

std::string accepted(std::string_view variables, std::string_view clocks,
                     std::string_view processes) {
    // After "ok" comes "." for no warnings, then "1", then the variable line, the clock line and
    // the process blocks. Callers write the closing " ." of each name list themselves.
    return "ok\n.\n1\n" + std::string(variables) + "\n" + std::string(clocks) + "\n" +
           std::string(processes) + ".\n";
}

std::string testModelAccepted(std::string_view name) {
    // The processes of a set, named by their parameter.
    auto members = [](const char* name, const char* parameter, int from, int to) {
        std::string text;
        for (int k = from; k <= to; ++k) {
            text += std::string(name) + "(" + std::to_string(k) + ")\n" + name + "\n" + parameter +
                    "\n" + std::to_string(k) + ".\n.\n";
        }
        return text;
    };
    if (name == "fischer") {
        return accepted("id .", "t(0) P(1).x P(2).x P(3).x P(4).x .", members("P", "pid", 1, 4));
    }
    if (name == "train_gate") {
        return accepted(
            "Gate.list[0] Gate.list[1] Gate.list[2] Gate.list[3] Gate.list[4] Gate.len .",
            "t(0) Train(0).x Train(1).x Train(2).x Train(3).x Lamp.y .",
            members("Train", "id", 0, 3) + "Gate\nGate\n.\nLamp\nLamp\n.\n");
    }
    // Any name other than fischer or train_gate gets the dispatch answer.
    return accepted(
        "ws[0].load ws[0].credit ws[0].earned ws[1].load ws[1].credit ws[1].earned "
        "ws[2].load ws[2].credit ws[2].earned .",
        "t(0) Worker(0).x Worker(1).x Worker(2).x .",
        "Dispatcher\nDispatcher\n.\n" + members("Worker", "w", 0, 2));
}

void expectSession(const std::string& input, const std::string& answers, int status,
                   const std::vector<std::string>& environment) {
    // Starts at -1, so it differs from the default expected status 0 unless runSession sets it.
    int exitStatus = -1;
    EXPECT_EQ(runSession(input, exitStatus, environment), banner + answers);
    EXPECT_EQ(exitStatus, status);
}

}  // namespace session
