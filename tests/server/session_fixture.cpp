#include "session_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "server_process.h"

namespace session {

std::string load(std::string_view xml) {
    std::string text = "newXMLSystem2\n";
    text += xml;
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

std::string error(std::string_view text) {
    return "error\n" + std::string(text) + "\n.\n";
}

std::string unknown(std::string_view line) {
    return error(std::string(line) + ": Unknown command");
}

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
    text << edges.size() << "\n";
    for (const Edge& e : edges) text << e.process << " " << e.number << "\n";
    text << ".\n";
    return text.str();
}

std::string accepted(std::string_view variables, std::string_view clocks,
                     std::string_view processes) {
    return "ok\n.\n1\n" + std::string(variables) + "\n" + std::string(clocks) + "\n" +
           std::string(processes) + ".\n";
}

void expectSession(const std::string& input, const std::string& answers, int status,
                   const std::vector<std::string>& environment) {
    int exitStatus = -1;
    EXPECT_EQ(runSession(input, exitStatus, environment), banner + answers);
    EXPECT_EQ(exitStatus, status);
}

}  // namespace session
