/*
 * Tests the StateOrder kinds (queue, stack and priority) over two kinds of key: plain pointers and
 * pairs of a number and a pointer. The typed test checks, for each combination, that popping from
 * an empty order leaves the key alone and that newEmpty makes an empty order of the same type. The
 * remaining tests trace pop sequences, a priority function set as a property, and the randomise
 * property.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "verifier/pipeline/keys.h"
#include "verifier/search/priority_order.h"
#include "verifier/search/queue_order.h"
#include "verifier/search/stack_order.h"

namespace {

// Orders rank states only through the priority function, which reads the
// state pointer as a priority here.
SymbolicState* ranked(intptr_t priority) {
    // No state exists behind these pointers; only the priority function reads them.
    return reinterpret_cast<SymbolicState*>(priority);
}
int32_t rankOf(SymbolicState* state) {
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(state));
}

template <typename Key>
std::vector<Key> drain(StateOrder<Key>& order) {
    std::vector<Key> popped;
    Key key{};
    while (order.pop(&key)) popped.push_back(key);
    return popped;
}

using BitKey = std::pair<unsigned int, void const*>;

// a, b and c are used only for their addresses, as distinct keys.
int a, b, c;

// keyOf is only declared: it is used inside decltype to take the key type from newEmpty's return
// type, which needs no definition.
template <typename Key>
Key keyOf(StateOrder<Key>*);

template <typename Key>
Key sampleKey() {
    if constexpr (std::is_pointer_v<Key>) {
        return &a;
    } else {
        return Key{1u, &a};
    }
}

template <typename Order>
class AllOrders : public ::testing::Test {};
using OrderTypes =
    ::testing::Types<QueueOrder<void const*>, StackOrder<void const*>, PriorityOrder<void const*>,
                     QueueOrder<BitKey>, StackOrder<BitKey>, PriorityOrder<BitKey>>;
TYPED_TEST_SUITE(AllOrders, OrderTypes);

TYPED_TEST(AllOrders, EmptyPopLeavesTheKeyAndNewEmptyIsEmpty) {
    TypeParam order;
    using Key = decltype(keyOf(order.newEmpty()));
    Key key = sampleKey<Key>();
    EXPECT_FALSE(order.pop(&key));
    EXPECT_EQ(key, sampleKey<Key>());
    EXPECT_EQ(order.size(), 0);

    // The order is not empty at this point, so the test also shows that newEmpty does not copy the
    // original's contents.
    order.push(nullptr, &key);
    std::unique_ptr<StateOrder<Key>> fresh(order.newEmpty());
    EXPECT_NE(dynamic_cast<TypeParam*>(fresh.get()), nullptr);
    EXPECT_EQ(fresh->size(), 0);
    EXPECT_EQ(order.size(), 1);
}

TEST(Orders, PopSequences) {
    const void* keys[] = {&a, &b, &c};
    QueueOrder<void const*> queue;
    StackOrder<void const*> stack;
    PriorityOrder<void const*> uniform;
    for (const void*& key : keys) {
        queue.push(nullptr, &key);
        stack.push(nullptr, &key);
        uniform.push(nullptr, &key);
    }
    EXPECT_EQ(queue.size(), 3);
    EXPECT_EQ(drain<const void*>(queue), (std::vector<const void*>{&a, &b, &c}));
    EXPECT_EQ(drain<const void*>(stack), (std::vector<const void*>{&c, &b, &a}));
    // A PriorityOrder with no priority function pops in the same order as the stack.
    EXPECT_EQ(drain<const void*>(uniform), (std::vector<const void*>{&c, &b, &a}));

    // Priorities 5, 1, 5 for a, b, c; interleaved pops keep the order.
    PriorityOrder<BitKey> ranking;
    // The priority function reaches the order as a void pointer through the property.
    ranking.setProperty(pipeline::keys::priorityFunction, reinterpret_cast<void*>(&rankOf));
    const BitKey ka{1, &a}, kb{2, &b}, kc{3, &c};
    ranking.push(ranked(5), &ka);
    ranking.push(ranked(1), &kb);
    BitKey popped;
    ASSERT_TRUE(ranking.pop(&popped));
    EXPECT_EQ(popped, kb);
    // The lowest priority pops first: b(1) comes out before a(5); after b(1) and c(5) are pushed,
    // the drain gives b, then c ahead of a, so among equal priorities the later push comes first.
    ranking.push(ranked(1), &kb);
    ranking.push(ranked(5), &kc);
    EXPECT_EQ(ranking.size(), 3);
    EXPECT_EQ(drain<BitKey>(ranking), (std::vector<BitKey>{kb, kc, ka}));

    std::unique_ptr<StateOrder<BitKey>> fresh(ranking.newEmpty());
    fresh->push(ranked(9), &ka);
    fresh->push(ranked(1), &kb);
    // With no priority function, the fresh order pops the later push first, whatever the ranks 9
    // and 1.
    EXPECT_EQ(drain<BitKey>(*fresh), (std::vector<BitKey>{kb, ka}))
        << "a new order has no priority function";
}

TEST(Orders, AnyRandomiseValueButNullRandomises) {
    // With randomising, each push goes to the front or back as rand() says:
    // replaying the draws predicts the pops.
    bool off = false;
    PriorityOrder<void const*> order;
    order.setProperty(pipeline::keys::randomise, &off);
    // Reseeding with 7 before replaying makes the draws below the same ones that the pushes used.
    std::srand(7);
    std::vector<int> values(40);
    std::deque<const void*> expected;
    for (int& value : values) {
        const void* key = &value;
        order.push(nullptr, &key);
    }
    std::srand(7);
    for (int& value : values) {
        // An odd draw puts the key at the back and an even draw at the front; pops come from the
        // front.
        if (std::rand() % 2 != 0) {
            expected.push_back(&value);
        } else {
            expected.push_front(&value);
        }
    }
    EXPECT_EQ(drain<const void*>(order),
              std::vector<const void*>(expected.begin(), expected.end()));

    // A null value turns randomising off; the order is empty after the drain, and the last push
    // pops first.
    order.setProperty(pipeline::keys::randomise, nullptr);
    for (int& value : values) {
        const void* key = &value;
        order.push(nullptr, &key);
    }
    EXPECT_EQ(drain<const void*>(order).front(), &values.back());
}

}  // namespace
