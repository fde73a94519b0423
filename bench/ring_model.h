// The large model of the loading drivers, an XML document: one template
// whose locations form a ring. Location L<i> has an invariant on a clock and
// a comment, every seventh is committed and another urgent; the edge to the
// next location has a nail and, in turn, guards and updates of clocks and of
// local and global variables, a selection indexing an array with a send, an
// urgent receive calling a local function, or a broadcast send. The
// template's scope holds a name per location, and the edges name globals,
// which are found behind it: every lookup that scans a scope meets as many
// names as the model has locations.
#pragma once

#include <ostream>
#include <string>

namespace ring_model {

// The label element of the kind, its text escaped for XML by the caller.
inline std::string label(const char* kind, const std::string& text) {
    return "      <label kind=\"" + std::string(kind) + "\" x=\"0\" y=\"0\">" + text + "</label>\n";
}

// Writes the model with the given number of locations.
inline void writeRing(std::ostream& xml, long locations) {
    xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<nta>\n"
           "  <declaration>const int K = 5;\nint[0,1000] g;\nint arr[10];\n"
           "chan a;\nurgent chan u;\nbroadcast chan b;</declaration>\n"
           "  <template>\n    <name>P</name>\n"
           "    <declaration>clock x, y;\nint[0,1000] v;\n"
           "int[0,1000] f(int[0,1000] w) { return (w * 7 + K) % 1000; }</declaration>\n";
    for (long i = 0; i < locations; ++i) {
        xml << "    <location id=\"id" << i << "\" x=\"" << i % 1000 << "\" y=\"" << i / 1000
            << "\">\n      <name x=\"0\" y=\"0\">L" << i << "</name>\n"
            << label("invariant", "x &lt;= " + std::to_string(i % 9 + 2))
            << label("comments", "location " + std::to_string(i));
        if (i % 7 == 3) xml << "      <committed/>\n";
        if (i % 7 == 5) xml << "      <urgent/>\n";
        xml << "    </location>\n";
    }
    xml << "    <init ref=\"id0\"/>\n";
    for (long i = 0; i < locations; ++i) {
        const std::string n = std::to_string(i % 9 + 1);
        xml << "    <transition>\n      <source ref=\"id" << i << "\"/>\n      <target ref=\"id"
            << (i + 1) % locations << "\"/>\n";
        switch (i % 4) {
            case 0:
                xml << label("guard",
                             "x &gt;= 1 &amp;&amp; v &lt; 1000 - " + n + " &amp;&amp; g != " + n)
                    << label("assignment", "x = 0, v = v + " + n + ", g = (g + v) % 1000");
                break;
            case 1:
                xml << label("select", "s : int[0,9]") << label("guard", "v != s")
                    << label("synchronisation", "a!")
                    << label("assignment", "arr[s] = v % 100, y = 0");
                break;
            case 2:
                xml << label("synchronisation", "u?") << label("assignment", "v = f(v)");
                break;
            default:
                xml << label("guard", "g &lt; K * 100") << label("synchronisation", "b!")
                    << label("assignment", "g = 0");
                break;
        }
        xml << "      <nail x=\"" << i % 1000 << "\" y=\"0\"/>\n    </transition>\n";
    }
    xml << "  </template>\n  <system>system P;</system>\n</nta>\n";
}

}  // namespace ring_model
