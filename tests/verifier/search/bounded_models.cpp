/*
 * Builds the workers model declared in the header. It fills the global clock, integer and channel
 * tables, then uses a SystemBuilder to describe each worker's three locations and three edges,
 * followed by the dispatcher's single location and self-loop.
 */
#include "bounded_models.h"

#include <string>

#include "model_fixture.h"
#include "verifier/model/channel_table.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/public_state.h"
#include "verifier/model/variable_info.h"

namespace fixture {

base::Ref<System> workers(int32_t n, int32_t limit) {
    // t(0) is added first, so clock index k is xk.
    addClock("t(0)");
    for (int32_t k = 1; k <= n; ++k) {
        addClock("x" + std::to_string(k));
        integerInfoTable().add("c" + std::to_string(k), 0, limit, 0);
    }
    const int32_t go = addChannel(false, false, "go", 0);

    // Three locations per worker plus the dispatcher's single one, e.g. 7 for n = 2.
    SystemBuilder builder(static_cast<uint32_t>(3 * n + 1));
    for (int32_t k = 1; k <= n; ++k) {
        const int32_t x = k;
        // Integers count from 0, so ck has index k - 1, while xk has index k.
        const int32_t c = k - 1;
        ProcessBuilder& worker = builder.process("W" + std::to_string(k));
        worker.location("idle")->setInvariant(clockExpr(x, 0, 4, false), "x <= 4");
        worker.location("busy")->setInvariant(clockExpr(x, 0, 2, false), "x <= 2");
        worker.location("done", true);
        Edge* start = worker.edge(0, 1);
        // The guard is split into an integer part and a clock part; clockExpr(0, x, -1, false)
        // states 0 - x <= -1, that is x >= 1.
        start->setGuard(effect([c, limit](PublicState* s) { return s->getIntegers()[c] < limit; }),
                        clockExpr(0, x, -1, false), "x >= 1 && c < limit");
        // The negated channel is the receiving side, go?, matched by the dispatcher's go!.
        synchronise(start, -go);
        start->setUpdate(effect([x, c](PublicState* s) {
                             s->resetClock(x, 0);
                             // The guard keeps ck below limit, so ck + 1 never leaves [0, limit].
                             ++s->getIntegers()[c];
                             return 0;
                         }),
                         "x := 0, c := c + 1");
        // Busy to done; done was made committed above.
        worker.edge(1, 2)->setGuard(constant(1), clockExpr(0, x, -1, false), "x >= 1");
        worker.edge(2, 0)->setUpdate(effect([x](PublicState* s) {
                                         s->resetClock(x, 0);
                                         return 0;
                                     }),
                                     "x := 0");
    }
    ProcessBuilder& dispatcher = builder.process("D");
    dispatcher.location("ready");
    // The dispatcher's self-loop offers go! at any time.
    synchronise(dispatcher.edge(0, 0), go);
    return builder.build();
}

}  // namespace fixture
