// The models of tests/models read into documents, from XML and from text.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "document_dump.h"
#include "modellang/parser/parser.h"
#include "modellang/parser/system_builder.h"
#include "modellang/parser/xml_reader.h"

namespace {

using namespace KESTO;

// One model as read: the document's dump, and its errors followed by its warnings as text. An
// empty problems string means nothing was reported.
struct Loaded {
    std::string document;  // the dump
    std::string problems;  // errors and warnings
};

// Reads a model of tests/models, XML or text by its extension; the models in
// the old syntax have "old" in their names.
Loaded load(const std::string& file) {
    TimedAutomataSystem document;
    SystemBuilder builder(&document);
    // TEMPRA_TEST_MODELS is joined with "/" as adjacent string literals. For example,
    // "fischer.xml" becomes the models directory followed by "/fischer.xml".
    std::string path = std::string(TEMPRA_TEST_MODELS "/") + file;
    // The text "old" anywhere in the name selects the old syntax. So handover_old reads with
    // newSyntax false, and fischer reads with true.
    bool newSyntax = file.find("old") == std::string::npos;
    // Only the .xml ending picks the XML reader; every other name, such as the .tm files, goes to
    // the text parser.
    if (file.ends_with(".xml")) {
        EXPECT_EQ(readXMLFile(path.c_str(), &builder, newSyntax), 0) << file;
    } else {
        // If the file cannot be opened, the function returns early with an empty dump and a
        // message naming the path in problems. The caller's empty-problems check then fails and
        // shows that path.
        FILE* stream = std::fopen(path.c_str(), "r");
        if (stream == nullptr) return {"", "cannot open " + path};
        EXPECT_EQ(parseModelStream(stream, &builder, newSyntax), 0) << file;
        std::fclose(stream);
    }
    // Once a whole model is read, the builder must hold no leftover expressions.
    EXPECT_TRUE(builder.getExpressions().empty()) << file;
    // Errors come first and warnings after, each item on its own line.
    return {dumpDocument(document), dumpErrors(document) + dumpWarnings(document)};
}

// The automata of a dump: templates with their locations and edges,
// instances, processes and priorities; declarations are left out.
std::string automata(const std::string& dump) {
    // Keeps, in the dump's order, only the lines that start with one of the listed prefixes.
    // Global var and typedef lines match none of them, and neither do the indented var lines under
    // a template, so they are dropped.
    std::istringstream in(dump);
    std::string result;
    for (std::string line; std::getline(in, line);) {
        // No line can start with two of these prefixes, so each kept line is added once. For
        // example, "default chan priority 0" matches only the last prefix, and "chan priority take
        // 0" matches only "chan priority ".
        for (const char* start : {"template ", "  location ", "  edge ", "instance ", "process ",
                                  "priority ", "chan priority ", "default chan priority "}) {
            if (line.starts_with(start)) result += line + "\n";
        }
    }
    return result;
}

struct Model {
    const char* name;
    const char* automata;
};

// Select types print in full; these are the ones of the models.
#define ID_T R"((const (label id_t:(range (int) "0" "N - 1"))))"
// A select binding prints its whole type, so the expected edges of train_gate and dispatch would
// repeat these long strings. The macros hold them once and are spliced into the literals by
// adjacent string concatenation.
#define WORKER_T R"((const (label worker_t:(label #scalarset0:(range (scalar) "0" "NW - 1")))))"

// The expected automata of each model in dump form. A template line gives its restricted set and
// initial location. A location line gives its number, name, invariant in braces and committed or
// urgent mark. An edge line gives its number, ends, selects, guard, sync and assignments. Instance
// lines, as in handover_old and assembly, give the argument and unbound counts and their
// name=value bindings.
const Model MODELS[] = {
    {"fischer",
     "template P restricted {} init idle\n"
     "  location 0 idle\n"
     "  location 1 req {x <= k}\n"
     "  location 2 wait\n"
     "  location 3 cs\n"
     "  edge 0 idle->req guard id == 0 assign x = 0\n"
     "  edge 1 req->wait guard x <= k assign x = 0, id = pid\n"
     "  edge 2 wait->req guard id == 0 assign x = 0\n"
     "  edge 3 wait->cs guard x > k && id == pid assign 1\n"
     "  edge 4 cs->idle guard 1 assign id = 0\n"
     "process P set\n"
     "priority P 0\n"
     "default chan priority 0\n"},
    {"train_gate",
     "template Train restricted {} init Safe\n"
     "  location 0 Safe\n"
     "  location 1 Appr {x <= 20}\n"
     "  location 2 Stop\n"
     "  location 3 Start {x <= 15}\n"
     "  location 4 Cross {x <= 5}\n"
     "  edge 0 Safe->Appr guard 1 sync appr[id]! assign x = 0\n"
     "  edge 1 Appr->Stop guard x <= 10 sync stop[id]? assign 1\n"
     "  edge 2 Appr->Cross guard x >= 10 assign x = 0\n"
     "  edge 3 Stop->Start guard 1 sync go[id]? assign x = 0\n"
     "  edge 4 Start->Cross guard x >= 7 assign x = 0\n"
     "  edge 5 Cross->Safe guard x >= 3 sync leave[id]! assign 1\n"
     "template Gate restricted {N} init Free\n"
     "  location 0 Free\n"
     "  location 1 Occ\n"
     "  location 2 Stopping committed\n"
     "  location 3 Opening urgent\n"
     "  edge 0 Free->Occ guard len > 0 sync go[front()]! assign 1\n"
     "  edge 1 Free->Occ select e:" ID_T " guard len == 0 sync appr[e]? assign enqueue(e)\n"
     "  edge 2 Occ->Stopping select e:" ID_T " guard 1 sync appr[e]? assign enqueue(e)\n"
     "  edge 3 Stopping->Occ guard 1 sync stop[tail()]! assign 1\n"
     "  edge 4 Occ->Opening select e:" ID_T " guard e == front() sync leave[e]? assign dequeue()\n"
     "  edge 5 Opening->Free guard 1 sync opened! assign 1\n"
     "template Lamp restricted {} init dark\n"
     "  location 0 dark\n"
     "  location 1 lit {y <= 2}\n"
     "  edge 0 dark->lit guard 1 sync opened? assign y = 0\n"
     "  edge 1 lit->dark guard y >= 2 assign 1\n"
     "process Train set\n"
     "process Gate\n"
     "process Lamp\n"
     "priority Train 0\n"
     "priority Gate 0\n"
     "priority Lamp 0\n"
     "default chan priority 0\n"},
    {"dispatch",
     "template Worker restricted {} init idle\n"
     "  location 0 idle\n"
     "  location 1 busy {x <= ws[w].load}\n"
     "  edge 0 idle->busy guard 1 sync take[w]? assign x = 0\n"
     "  edge 1 busy->idle guard x == ws[w].load sync finish[w]! assign ws[w].earned = "
     "(ws[w].earned + ws[w].credit) % 8, ws[w].load = 0, ws[w].credit = 0\n"
     "template Dispatcher restricted {NW} init ready\n"
     "  location 0 ready\n"
     "  edge 0 ready->ready select w:" WORKER_T R"( select j:(const (range (int) "0" "2")))"
     " guard ws[w].load == 0 sync take[w]! assign ws[w].load = jobs[j].length, ws[w].credit = "
     "jobs[j].credit\n"
     "  edge 1 ready->ready select w:" WORKER_T " guard 1 sync finish[w]? assign 1\n"
     "process Dispatcher\n"
     "process Worker set\n"
     "priority Dispatcher 0\n"
     "priority Worker 1\n"
     "chan priority take 0\n"
     "chan priority finish 1\n"
     "default chan priority 0 (priorities)\n"},
    {"handover_old",
     "template Sender restricted {} init idle\n"
     "  location 0 idle {c <= hi}\n"
     "  location 1 sent committed\n"
     "  edge 0 idle->sent guard c >= lo && b == 0 assign b = 1, c = 0\n"
     "  edge 1 sent->idle guard 1 sync ready! assign 1\n"
     "template Receiver restricted {} init wait\n"
     "  location 0 wait\n"
     "  location 1 got {d <= 2}\n"
     "  edge 0 wait->got guard 1 sync ready? assign d = 0\n"
     "  edge 1 got->wait guard d >= 1 && b == 1 assign b = 0\n"
     "instance S of Sender arguments 3 unbound 0 b=buf hi=TMAX lo=TMIN restricted {}\n"
     "instance R of Receiver arguments 1 unbound 0 b=buf restricted {}\n"
     "process S\n"
     "process R\n"
     "priority S 0\n"
     "priority R 0\n"
     "default chan priority 0\n"},
    {"fischer_symmetric",
     "template P restricted {} init idle\n"
     "  location 0 idle\n"
     "  location 1 req {x <= k}\n"
     "  location 2 wait\n"
     "  location 3 cs\n"
     "  edge 0 idle->req guard !claimed assign x = 0\n"
     "  edge 1 req->wait guard x <= k assign x = 0, id = pid, claimed = 1\n"
     "  edge 2 wait->req guard !claimed assign x = 0\n"
     "  edge 3 wait->cs guard x > k && claimed && id == pid assign 1\n"
     "  edge 4 cs->idle guard 1 assign claimed = 0\n"
     "process P set\n"
     "priority P 0\n"
     "default chan priority 0\n"},
    {"assembly",
     "template Feeder restricted {} init feeding\n"
     "  location 0 feeding\n"
     "  edge 0 feeding->feeding guard f >= 1 && fed < NP && belt < 2 assign fed++, belt++, f = 0\n"
     "  edge 1 feeding->feeding guard done == NP assign fed = 0, done = 0, f = 0\n"
     "template Station restricted {} init free\n"
     "  location 0 free\n"
     "  location 1 busy {s <= 3}\n"
     "  edge 0 free->busy guard belt > 0 assign belt--, s = 0\n"
     "  edge 1 busy->free guard s >= 2 assign done++\n"
     "instance S1 of Station arguments 0 unbound 0  restricted {}\n"
     "instance S2 of Station arguments 0 unbound 0  restricted {}\n"
     "process Feeder\n"
     "process S1\n"
     "process S2\n"
     "priority Feeder 0\n"
     "priority S1 0\n"
     "priority S2 0\n"
     "default chan priority 0\n"},
    {"ticker",
     "template Ticker restricted {} init run\n"
     "  location 0 run {x <= 4}\n"
     "  edge 0 run->run guard x >= 1 && x < 2 assign x = 0, n = (n + 1) % 4\n"
     "  edge 1 run->run guard x > 2 assign x = 0, n = (n + 1) % 4\n"
     "process Ticker\n"
     "priority Ticker 0\n"
     "default chan priority 0\n"},
    {"stuck",
     "template P restricted {} init a\n"
     "  location 0 a\n"
     "  location 1 b {x <= 3}\n"
     "  edge 0 a->b guard x >= 1 assign x = 0\n"
     "  edge 1 b->a guard x < 1 assign 1\n"
     "  edge 2 b->a guard x > 1 && x < 2 assign 1\n"
     "process P\n"
     "priority P 0\n"
     "default chan priority 0\n"},
};

// Both forms of a model give the same document, without errors or warnings,
// holding the automata it should.
TEST(ModelsTest, LoadFromXmlAndTextAlike) {
    // Every listed model must exist as both name.xml and name.tm in the models directory.
    for (const Model& model : MODELS) {
        Loaded xml = load(std::string(model.name) + ".xml");
        Loaded text = load(std::string(model.name) + ".tm");
        EXPECT_EQ(xml.problems, "") << model.name;
        EXPECT_EQ(text.problems, "") << model.name;
        // Only the XML dump is checked against the expected automata.
        EXPECT_EQ(automata(xml.document), model.automata) << model.name;
        // The text form must give a dump identical to the XML one. This means its declarations
        // agree too, even though the expected strings never spell them out.
        EXPECT_EQ(text.document, xml.document) << model.name;
    }
}

}  // namespace
