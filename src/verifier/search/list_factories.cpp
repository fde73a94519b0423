/*
 * Maps the numeric representation and search order options onto list constructors. The search
 * order folds into a three-valued code, representation 2 gets the bit-state list, and every other
 * list built here receives the reduce property.
 */
#include "verifier/search/list_factories.h"

#include "verifier/model/exceptions.h"
#include "verifier/pipeline/keys.h"
#include "verifier/search/bit_state_hashing_passed_waiting_list.h"
#include "verifier/search/bit_state_passed_list.h"
#include "verifier/search/shared_sweep_line_passed_waiting_list.h"
#include "verifier/search/simple_passed_list.h"
#include "verifier/search/simple_passed_waiting_list.h"

namespace {

constexpr int32_t bitStateRepresentation = 2;
constexpr int32_t convexHullRepresentation = 3;

template <typename List>
List* reduced(List* list, int32_t representation) {
    // Only the compact representation 1 asks for reduction; every other representation sends
    // false.
    bool reduce = representation == 1;
    list->setProperty(pipeline::keys::reduce, &reduce);
    return list;
}

}  // namespace

PassedWaitingList* newPassedWaitingListFor(
    int32_t representation, int32_t searchOrder,
    const std::vector<System::ProgressMeasure>& progressMeasures) {
    // The upper limit is checked before the order, and the lower limit only after the bit-state
    // case, which decides which error a call with two bad values gets.
    if (representation > convexHullRepresentation) throw Bug("Representation not supported");
    if (searchOrder < 0 || searchOrder > 4) throw Bug("Order not supported");
    // Example: order 0 gives code 0, order 3 gives 2, and orders 1, 2 and 4 all give 1.
    const int32_t orderCode = searchOrder == 0 ? 0 : searchOrder == 3 ? 2 : 1;
    if (representation == bitStateRepresentation) {
        return newBitStateHashingPassedWaitingList(orderCode);
    }
    if (representation < 0) throw Bug("Representation not supported");
    // Representation 3 picks set kind 1, while 0 and 1 share kind 0 and differ only in the reduce
    // flag.
    const int32_t setKind = representation == convexHullRepresentation ? 1 : 0;
    // Without progress measures a simple list is made; otherwise a shared sweep-line list over the
    // measures.
    if (progressMeasures.empty()) {
        return reduced(newSimplePassedWaitingList(orderCode, setKind), representation);
    }
    return reduced(newSharedSweepLinePassedWaitingList(orderCode, setKind, progressMeasures),
                   representation);
}

PassedList* newPassedListFor(int32_t representation) {
    switch (representation) {
        case 0:
        case 1:
            return reduced(newStoragePassedList(), representation);
        case bitStateRepresentation:
            return reduced(newBitStatePassedList(), representation);
        case convexHullRepresentation:
            return reduced(newConvexHullPassedList(), representation);
        default:
            throw Bug("Representation not supported");
    }
}
