// Helpers for sessions with tempra-server: the texts a client sends and the
// answers it expects, built from their parts so that a reader can check them.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace session {

inline constexpr const char* banner = "ok\n.\n";

// The text escaped for XML.
std::string escaped(std::string_view text);

// A model of one template P and "system P;", written as XML. A location's
// name is its id; the first location is the initial one. Label texts are
// escaped for XML.
struct Location {
    std::string name;
    std::string invariant = "";
    bool committed = false;
};
struct Transition {
    std::string source;
    std::string target;
    std::string guard = "";
    std::string assignment = "";
};
std::string model(const std::string& globals, const std::vector<Location>& locations,
                  const std::vector<Transition>& transitions, const std::string& locals = "",
                  const std::string& parameter = "");

// The command that loads the model text.
std::string load(std::string_view xml);
// The command that checks the property text.
std::string check(std::string_view property);
// setOptions with the given lines, ended by ".".
std::string options(std::initializer_list<const char*> lines);
// A model of tests/models (its XML file).
std::string testModel(const char* name);

// The answer of a property check without trace: the verdict's letter.
std::string verdict(const char* letter);

// The error answer with the text.
std::string error(std::string_view text);
std::string unknown(std::string_view line);

struct Group {
    int i;
    int j;
    int bound;  // on the wire: 2c for "<= c", 2c + 1 for "< c"
};
// A state in the wire format.
std::string state(std::initializer_list<int> locations, std::initializer_list<Group> groups,
                  std::initializer_list<int> values);
struct Edge {
    int process;
    int number;  // 1-based
};
// A transition in the wire format.
std::string transition(std::initializer_list<Edge> edges);

// The answer of a loaded model: no warnings, "1", the names.
std::string accepted(std::string_view variables, std::string_view clocks,
                     std::string_view processes);

// The answer of loading fischer, train_gate or dispatch of tests/models.
std::string testModelAccepted(std::string_view name);

// Runs the input and expects the banner, then the answers, and the status.
void expectSession(const std::string& input, const std::string& answers, int status = 0,
                   const std::vector<std::string>& environment = {});

}  // namespace session
