// Every test model compiles, from its XML and from its textual form, into
// the processes, locations, edges and priorities the model says.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "compiler_fixture.h"
#include "modellang/typecheck/parse_entry_points.h"
#include "verifier/model/channel_table.h"
#include "verifier/model/location.h"
#include "verifier/model/symbolic_state.h"

using namespace fixture;

namespace {

// One line per process: name, template, priority, parameter bindings,
// initial location; its locations with flags and invariant texts; its
// edges as number, source, target, synchronisation and its values.
std::vector<std::string> describe(const System& system) {
    // Builds one line per process, in the order the system holds them.
    std::vector<std::string> lines;
    for (const base::Ref<Process>& process : system.getProcesses()) {
        std::string line = process->getName() + " of " + process->templateName + " prio " +
                           std::to_string(process->priority) + " (";
        // Each binding prints as parameter=argument, and a comma follows every one but the last.
        // The last is found by comparing the argument's address with the last binding's. With no
        // bindings the loop never runs and back() is never called, giving ().
        for (const auto& [parameter, argument] : process->parameterBindings) {
            line += parameter + "=" + argument +
                    (&argument == &process->parameterBindings.back().second ? "" : ",");
        }
        line += ") init " + process->initialLocation->name + ":";
        // Locations are read by index from 0 to getLocationCount() - 1, so the line follows their
        // numbering.
        for (int32_t k = 0; k < process->getLocationCount(); ++k) {
            const Location* location = process->getLocation(k);
            // Urgent and committed flags follow the name. An invariant is printed in braces only
            // when its text is non-empty.
            line += " " + location->name + (location->urgent ? "(urgent)" : "") +
                    (location->committed ? "(committed)" : "");
            if (!location->getInvariantText().empty()) {
                line += "{" + location->getInvariantText() + "}";
            }
        }
        line += ";";
        // An edge prints its number, source, target and synchronisation text, then its sync
        // values. An edge expanded per channel keeps its number: Gate's edge 1 appears once for
        // each of appr[0] to appr[3].
        for (const base::Ref<Edge>& edge : process->getEdges()) {
            line += " " + std::to_string(edge->number) + ":" + edge->source->name + "->" +
                    edge->target->name + ":" + edge->getSyncText();
            // A send and a receive on one channel give values of equal size and opposite sign.
            // Train(0) sends appr[id]! with 1, and Gate takes appr[0]? with -1. A sender whose
            // channel index is an expression lists every value it can reach, as go[front()]! lists
            // 13 to 16 for the trains' go[id]? -13 to -16.
            for (int32_t value : edge->getSyncValues()) line += " " + std::to_string(value);
        }
        lines.push_back(line);
    }
    return lines;
}

TEST_F(CompilerTest, ModelsCompileIntoTheirProcesses) {
    // Keyed by model name, each entry lists the line describe must give for each process.
    // Arguments stay as written in the model, so handover_old binds lo=TMIN rather than its value.
    // Tau edges carry no sync values.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"fischer",
         {
             "P(1) of P prio 0 (pid=1) init idle: idle req{x <= k} wait cs; 0:idle->req:tau"
             " 1:req->wait:tau 2:wait->req:tau 3:wait->cs:tau 4:cs->idle:tau",
             "P(2) of P prio 0 (pid=2) init idle: idle req{x <= k} wait cs; 0:idle->req:tau"
             " 1:req->wait:tau 2:wait->req:tau 3:wait->cs:tau 4:cs->idle:tau",
             "P(3) of P prio 0 (pid=3) init idle: idle req{x <= k} wait cs; 0:idle->req:tau"
             " 1:req->wait:tau 2:wait->req:tau 3:wait->cs:tau 4:cs->idle:tau",
             "P(4) of P prio 0 (pid=4) init idle: idle req{x <= k} wait cs; 0:idle->req:tau"
             " 1:req->wait:tau 2:wait->req:tau 3:wait->cs:tau 4:cs->idle:tau",
         }},
        {"train_gate",
         {
             "Train(0) of Train prio 0 (id=0) init Safe: Safe Appr{x <= 20} Stop Start{x <= 15} "
             "Cross{x <= 5};"
             " 0:Safe->Appr:appr[id]! 1 1:Appr->Stop:stop[id]? -5 2:Appr->Cross:tau"
             " 3:Stop->Start:go[id]? -13 4:Start->Cross:tau 5:Cross->Safe:leave[id]! 9",
             "Train(1) of Train prio 0 (id=1) init Safe: Safe Appr{x <= 20} Stop Start{x <= 15} "
             "Cross{x <= 5};"
             " 0:Safe->Appr:appr[id]! 2 1:Appr->Stop:stop[id]? -6 2:Appr->Cross:tau"
             " 3:Stop->Start:go[id]? -14 4:Start->Cross:tau 5:Cross->Safe:leave[id]! 10",
             "Train(2) of Train prio 0 (id=2) init Safe: Safe Appr{x <= 20} Stop Start{x <= 15} "
             "Cross{x <= 5};"
             " 0:Safe->Appr:appr[id]! 3 1:Appr->Stop:stop[id]? -7 2:Appr->Cross:tau"
             " 3:Stop->Start:go[id]? -15 4:Start->Cross:tau 5:Cross->Safe:leave[id]! 11",
             "Train(3) of Train prio 0 (id=3) init Safe: Safe Appr{x <= 20} Stop Start{x <= 15} "
             "Cross{x <= 5};"
             " 0:Safe->Appr:appr[id]! 4 1:Appr->Stop:stop[id]? -8 2:Appr->Cross:tau"
             " 3:Stop->Start:go[id]? -16 4:Start->Cross:tau 5:Cross->Safe:leave[id]! 12",
             "Gate of Gate prio 0 () init Free: Free Occ Stopping(committed) Opening(urgent);"
             " 0:Free->Occ:go[front()]! 13 14 15 16 1:Free->Occ:appr[0]? -1"
             " 1:Free->Occ:appr[1]? -2 1:Free->Occ:appr[2]? -3 1:Free->Occ:appr[3]? -4"
             " 2:Occ->Stopping:appr[0]? -1 2:Occ->Stopping:appr[1]? -2"
             " 2:Occ->Stopping:appr[2]? -3 2:Occ->Stopping:appr[3]? -4"
             " 3:Stopping->Occ:stop[tail()]! 5 6 7 8 4:Occ->Opening:leave[0]? -9"
             " 4:Occ->Opening:leave[1]? -10 4:Occ->Opening:leave[2]? -11"
             " 4:Occ->Opening:leave[3]? -12 5:Opening->Free:opened! 17",
             "Lamp of Lamp prio 0 () init dark: dark lit{y <= 2}; 0:dark->lit:opened? -17"
             " 1:lit->dark:tau",
         }},
        {"dispatch",
         {
             "Dispatcher of Dispatcher prio 0 () init ready: ready; 0:ready->ready:take[0]! 1"
             " 0:ready->ready:take[1]! 2 0:ready->ready:take[2]! 3 0:ready->ready:take[0]! 1"
             " 0:ready->ready:take[1]! 2 0:ready->ready:take[2]! 3 0:ready->ready:take[0]! 1"
             " 0:ready->ready:take[1]! 2 0:ready->ready:take[2]! 3"
             " 1:ready->ready:finish[0]? -4 1:ready->ready:finish[1]? -5"
             " 1:ready->ready:finish[2]? -6",
             "Worker(0) of Worker prio 1 (w=0) init idle: idle busy{x <= ws[w].load};"
             " 0:idle->busy:take[w]? -1 1:busy->idle:finish[w]! 4",
             "Worker(1) of Worker prio 1 (w=1) init idle: idle busy{x <= ws[w].load};"
             " 0:idle->busy:take[w]? -2 1:busy->idle:finish[w]! 5",
             "Worker(2) of Worker prio 1 (w=2) init idle: idle busy{x <= ws[w].load};"
             " 0:idle->busy:take[w]? -3 1:busy->idle:finish[w]! 6",
         }},
        {"fischer_symmetric",
         {
             "P(0) of P prio 0 (pid=0) init idle: idle req{x <= k} wait cs; 0:idle->req:tau"
             " 1:req->wait:tau 2:wait->req:tau 3:wait->cs:tau 4:cs->idle:tau",
             "P(1) of P prio 0 (pid=1) init idle: idle req{x <= k} wait cs; 0:idle->req:tau"
             " 1:req->wait:tau 2:wait->req:tau 3:wait->cs:tau 4:cs->idle:tau",
             "P(2) of P prio 0 (pid=2) init idle: idle req{x <= k} wait cs; 0:idle->req:tau"
             " 1:req->wait:tau 2:wait->req:tau 3:wait->cs:tau 4:cs->idle:tau",
         }},
        {"assembly",
         {
             "Feeder of Feeder prio 0 () init feeding: feeding; 0:feeding->feeding:tau"
             " 1:feeding->feeding:tau",
             "S1 of Station prio 0 () init free: free busy{s <= 3}; 0:free->busy:tau"
             " 1:busy->free:tau",
             "S2 of Station prio 0 () init free: free busy{s <= 3}; 0:free->busy:tau"
             " 1:busy->free:tau",
         }},
        {"handover_old",
         {
             "S of Sender prio 0 (b=buf,lo=TMIN,hi=TMAX) init idle: idle{c <= hi} sent(committed);"
             " 0:idle->sent:tau 1:sent->idle:ready! 1",
             "R of Receiver prio 0 (b=buf) init wait: wait got{d <= 2}; 0:wait->got:ready? -1"
             " 1:got->wait:tau",
         }},
    };
    for (const auto& [name, processes] : expected) {
        // Each model exists as XML and as text, and both forms must describe the same processes.
        for (const char* suffix : {".xml", ".tm"}) {
            const std::string file = name + suffix;
            SCOPED_TRACE(file);
            CompiledFile model(file);
            EXPECT_EQ(describe(*model.system), processes);
            // Exactly the locations of the processes.
            uint32_t locations = 0;
            for (const base::Ref<Process>& process : model.system->getProcesses()) {
                locations += static_cast<uint32_t>(process->getLocationCount());
            }
            EXPECT_EQ(model.system->getLocations().size(), locations);
            EXPECT_EQ(model.system->getLocations().capacity(), locations);
        }
    }
}

// The job dispatch's workers outrank the dispatcher, and finishing a job
// outranks taking one; the workers form a scalarset.
TEST_F(CompilerTest, PrioritiesAndScalarsetsOfTheDispatchModel) {
    CompiledFile model("dispatch.tm");
    EXPECT_TRUE(model.system->hasPriorities);
    std::vector<std::pair<std::string, int32_t>> levels;
    // channelTable() lists each channel with its priority level in channel order. take gets 0 and
    // finish 1, so finishing a job outranks taking one.
    for (const ChannelInfo& channel : channelTable())
        levels.emplace_back(channel.name, channel.priority);
    EXPECT_EQ(levels, (std::vector<std::pair<std::string, int32_t>>{{"take[0]", 0},
                                                                    {"take[1]", 0},
                                                                    {"take[2]", 0},
                                                                    {"finish[0]", 1},
                                                                    {"finish[1]", 1},
                                                                    {"finish[2]", 1}}));
    EXPECT_TRUE(model.compiler->hasScalarsets());
    // fischer declares neither priorities nor scalarsets, so both flags stay false there.
    CompiledFile fischer("fischer.tm");
    EXPECT_FALSE(fischer.system->hasPriorities);
    EXPECT_FALSE(fischer.compiler->hasScalarsets());
}

}  // namespace

// Properties of the models, compiled after the model, on its initial state.
TEST_F(CompilerTest, PropertiesOfTheModelsOnTheInitialState) {
    struct Case {
        const char* file;
        const char* property;
        int32_t initially;
    };
    // Each property is evaluated only on the initial state, and initially is 1 where it holds and
    // 0 where it does not. With every P idle and its clock at 0, P(1).cs and exists P(i).x > k
    // give 0, while P(2).x <= k gives 1.
    const std::vector<Case> cases = {
        {"fischer.tm", "forall (i : id_t) forall (j : id_t) P(i).cs && P(j).cs imply i == j", 1},
        {"fischer.tm", "P(1).idle && id == 0", 1},
        {"fischer.tm", "P(1).cs", 0},
        {"fischer.tm", "P(2).idle && P(2).x <= k", 1},
        {"fischer.tm", "exists (i : id_t) P(i).x > k", 0},
        {"train_gate.tm", "Train(0).Appr || Train(0).Cross", 0},
        {"train_gate.tm", "Gate.Free && Gate.len == 0 && Lamp.y == 0", 1},
        {"dispatch.tm", "forall (w : worker_t) Worker(w).idle imply ws[w].load == 0", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        CompiledFile model(c.file);
        // The property is parsed against the compiled model's document, so names such as P(i),
        // id_t and ws resolve there.
        const KESTO::expression_t formula =
            KESTO::parseExpressionText(c.property, &model.document, true);
        // The streamed message is only built when the assertion fails, so getErrors()[0] is read
        // only when an error exists.
        ASSERT_FALSE(model.document.hasErrors()) << model.document.getErrors()[0].message;
        // The property is compiled only after the model, into an expression that can be evaluated
        // on symbolic states.
        ExpressionRef property = model.compiler->makeExpression(formula, nullptr);
        // The system is analysed before its initial state is requested.
        model.system->analyse();
        SymbolicState* initial = model.system->getInitialState();
        // A property that holds evaluates to 1 and one that fails to 0, matching the table.
        EXPECT_EQ(property->evaluate(initial), c.initially);
        // Each case releases its initial state once evaluated, taking a new one from a fresh model
        // next time.
        initial->release();
    }
}
