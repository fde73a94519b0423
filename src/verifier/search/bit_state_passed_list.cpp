/*
 * Filters successors against a bit table. A state whose index is already set is released and
 * dropped, and put answers false; any other state goes on, and put answers true whatever the sink
 * says. put only tests bits. add sets a bit and answers 1 when it was clear.
 */
#include "verifier/search/bit_state_passed_list.h"

#include "verifier/model/symbolic_state.h"

bool BitStatePassedList::put(TransitionPair* pair) {
    if (table.test(table.indexOf(pair->first))) {
        pair->first->release();
        return false;
    }
    sink->put(pair);
    return true;
}

int32_t BitStatePassedList::add(SymbolicState* state) {
    return table.set(table.indexOf(state)) ? 1 : 0;
}

PassedList* newBitStatePassedList() {
    return new BitStatePassedList;
}
