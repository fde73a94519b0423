/*
 * Tests for System. They check how it builds the initial state and runs the initial update, and
 * that the state goes back to the pool when building fails. They also check the order in which
 * applyUpdates runs the before-update, the edge updates, the after-updates and the depth counter,
 * and the order in which accept visits the model. The last test shows that interned edge arrays
 * are dropped together with the system whose edges they hold.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dbm/fed.h"
#include "model_fixture.h"
#include "verifier/model/edge_array.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/pooled_state_guard.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/model/system.h"
#include "verifier/model/trivial_expressions.h"
#include "verifier/model/variable_info.h"

namespace {

using fixture::diagonal;
using fixture::effect;
using fixture::SmallModel;

using Systems = fixture::ModelTablesTest;

// The initial state holds the first location of each process and a single zone with x = y = 0. The
// integers and metas hold the values the fixture declares, {1, 0} and {7, 3}.
TEST_F(Systems, InitialState) {
    SmallModel model;
    PooledStateGuard initial(model.system->getInitialState());
    SymbolicState* state = initial.get();
    EXPECT_EQ(state->getLocation(0), model.p0);
    EXPECT_EQ(state->getLocation(1), model.q0);
    EXPECT_EQ(state->zone.relation(diagonal(0, 0)), dbm::Equal);
    EXPECT_EQ(state->zone.size(), 1u);
    EXPECT_EQ(std::vector<int32_t>(state->getIntegers(), state->getIntegers() + 2),
              (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(std::vector<int32_t>(state->getMetas(), state->getMetas() + 2),
              (std::vector<int32_t>{7, 3}));

    // The initial update runs on the initial values.
    model.system->setInitialUpdate(effect([](PublicState* s) {
        s->getIntegers()[SmallModel::j] = -4;
        return 0;
    }));
    PooledStateGuard updated(model.system->getInitialState());
    EXPECT_EQ(updated.get()->getIntegers()[SmallModel::j], -4);
}

// Whatever makes the initial state fail, the state goes back to the pool.
TEST_F(Systems, UndefinedInitialStateGoesBackToThePool) {
    struct Case {
        const char* name;
        std::function<void(SmallModel&)> spoil;
        bool evaluationError;
    };
    // Two cases leave the initial state empty and expect InitialStateUndefinedException. The other
    // two throw while evaluating, and that exception must come out of getInitialState unchanged.
    const Case cases[] = {
        {"integer invariant false",
         [](SmallModel& model) {
             // integers[0] is i, which starts at 1, so this invariant on q0 is false in the
             // initial state.
             model.q0->setInvariant(effect([](PublicState* s) { return s->getIntegers()[0] > 1; }),
                                    "i > 1");
         },
         false},
        {"clock invariant empties the zone",
         [](SmallModel& model) {
             model.system->setInitialUpdate(effect([](PublicState* s) {
                 // x = 7 breaks the x <= 5 invariant at p0, which empties the zone.
                 s->resetClock(SmallModel::x, 7);
                 return 0;
             }));
         },
         false},
        {"error in the initial update",
         [](SmallModel& model) {
             model.system->setInitialUpdate(effect([](PublicState*) -> int32_t {
                 throw CannotEvaluateExpression("Division by zero", 4, 9);
             }));
         },
         true},
        {"error in an invariant",
         [](SmallModel& model) {
             model.p0->setInvariant(effect([](PublicState*) -> int32_t {
                                        throw CannotEvaluateExpression("Index out of range", 1, 2);
                                    }),
                                    "a[9]");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::resetModelTables();
        SmallModel model;
        c.spoil(model);
        if (c.evaluationError) {
            EXPECT_THROW(model.system->getInitialState(), CannotEvaluateExpression);
        } else {
            try {
                model.system->getInitialState();
                ADD_FAILURE() << "no exception";
            } catch (const InitialStateUndefinedException& undefined) {
                EXPECT_STREQ(undefined.what(), "The initial state is undefined");
            }
        }
        // The one state taken for the initial state is back in the pool in every case, including
        // when the exception came from the update or the invariant.
        EXPECT_EQ(model.system->pooledStateCount(), 1u);
    }
}

// applyUpdates: the before-update, the edges' updates in array order (an
// edge without one is skipped), the after-updates in the order added, and
// the depth counter last, once however often it is added.
TEST_F(Systems, UpdatesRunInChainOrder) {
    std::vector<std::string> log;
    // Each logging effect records its name together with meta slot 2, which holds the depth
    // counter, so the log shows both the order of the steps and when the depth changes.
    auto logging = [&log](const char* name) {
        return effect([&log, name](PublicState* s) {
            log.push_back(std::string(name) + " at depth " + std::to_string(s->getMetas()[2]));
            return 0;
        });
    };
    // The callback configures the system inside the SmallModel constructor; adding the depth
    // counter twice still gives a single #depth meta.
    SmallModel model([&logging](System& system) {
        system.addBeforeUpdate(logging("before"));
        system.addAfterUpdate(logging("a"));
        system.addAfterUpdate(logging("b"));
        system.addDepthCounter();
        system.addDepthCounter();
    });
    System& system = *model.system;
    ASSERT_EQ(metaInfoTable().find("#depth"), 2);
    // Wraps an existing update in a CommaExpression, so the logging effect runs before that
    // update.
    auto before = [](ExpressionRef first, const ExpressionRef& then) {
        return ExpressionRef(new CommaExpression(std::move(first), then));
    };
    model.send->setUpdate(before(logging("send"), model.send->getUpdate()), "");
    model.receive->setUpdate(before(logging("receive"), model.receive->getUpdate()), "");

    PooledStateGuard state(system.getInitialState());
    state.get()->delay();
    Edge* const transition[] = {model.send, model.tau, model.receive, nullptr};
    system.applyUpdates(state.get(), transition);
    EXPECT_EQ(
        log, (std::vector<std::string>{"before at depth 0", "send at depth 0", "receive at depth 0",
                                       "a at depth 0", "b at depth 0"}));
    // The depth counter runs after every other step, since each log entry shows depth 0 while the
    // state ends at 1.
    EXPECT_EQ(state.get()->getMetas()[2], 1);
    EXPECT_EQ(state.get()->getIntegers()[SmallModel::i], 2);
    EXPECT_EQ(state.get()->zone.relation(diagonal(0, 0)), dbm::Equal) << "x and y reset";

    // An empty edge array still runs the before-update and both after-updates, which adds 3
    // entries to the 5 already logged, and the depth goes up to 2.
    system.applyUpdates(state.get(), ConstEdgeArray::empty.get());
    EXPECT_EQ(log.size(), 8u);
    EXPECT_EQ(state.get()->getMetas()[2], 2);

    model.tau->setUpdate(effect([](PublicState*) -> int32_t {
                             throw CannotEvaluateExpression("Division by zero", 1, 2);
                         }),
                         "");
    // An evaluation error in an edge update is not caught; it comes out of applyUpdates.
    EXPECT_THROW(system.applyUpdates(state.get(), transition), CannotEvaluateExpression);
}

// One process P with the locations l0 and l1 and an edge each way.
base::Ref<System> twoLocationLoop() {
    fixture::SystemBuilder builder(2);
    fixture::ProcessBuilder& process = builder.process("P");
    process.location("l0");
    process.location("l1");
    process.edge(0, 1);
    process.edge(1, 0);
    return builder.build();
}

TEST_F(Systems, AcceptVisitsLocationsEdgesProcessThenSystem) {
    class Log : public ModelVisitor {
    public:
        void visitSystem(System*) override { text += "S "; }
        void visitProcess(Process* p) override { text += p->getName() + " "; }
        void visitLocation(Location* l) override { text += l->name + " "; }
        void visitEdge(Edge* e) override { text += "e" + std::to_string(e->number) + " "; }
        std::string text;
    };
    base::Ref<System> system = twoLocationLoop();
    Log log;
    system->accept(&log);
    // The visitor sees the locations first, then the edges, then the owning process, and the
    // system last.
    EXPECT_EQ(log.text, "l0 l1 e0 e1 P S ");
    EXPECT_EQ(system->getProcesses()[0]->index, 0);
    // A System constructed with 65536 is refused with RuntimeError.
    EXPECT_THROW(System(65536), RuntimeError);
}

// A session loads model after model: the transitions interned over one
// model's edges go with it, those of a model still in use stay.
TEST_F(Systems, InternedTransitionsGoWithTheirSystem) {
    const auto edge = [](const base::Ref<System>& system, int k) {
        return system->getProcesses()[0]->getEdges()[k].get();
    };
    // Other interned arrays may already exist, so the counts below are taken relative to this
    // baseline.
    const uint32_t before = ConstEdgeArray::internedCount();
    base::Ref<System> dropped = twoLocationLoop();
    base::Ref<System> kept = twoLocationLoop();
    Edge* const droppedPair[] = {edge(dropped, 0), edge(dropped, 1), nullptr};
    Edge* const droppedOne[] = {edge(dropped, 1), nullptr};
    Edge* const keptOne[] = {edge(kept, 0), nullptr};
    ConstEdgeArray::intern(droppedPair);
    ConstEdgeArray::intern(droppedOne);
    const ConstEdgeArray keptArray = ConstEdgeArray::intern(keptOne);
    // Each of the three distinct arrays is interned once.
    EXPECT_EQ(ConstEdgeArray::internedCount(), before + 3);

    dropped = nullptr;
    // Dropping the last reference to a system removes the arrays built over its edges, here two of
    // them.
    EXPECT_EQ(ConstEdgeArray::internedCount(), before + 1);
    // Interning equal contents again returns the array that is already stored, not a new one.
    EXPECT_EQ(ConstEdgeArray::intern(keptOne).get(), keptArray.get());
    kept = nullptr;
    // The kept array also leaves the intern table once its system goes, even though keptArray is
    // still in scope.
    EXPECT_EQ(ConstEdgeArray::internedCount(), before);
}

}  // namespace
