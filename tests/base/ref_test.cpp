/*
 * Checks intrusive reference counting. Copies and conversions to Ref<Object> share one count,
 * moves transfer it, and the last holder destroys the object. Assignment holds up when the new
 * object is kept alive only by the old one, and copying an Object does not copy its count.
 */
#include "base/ref.h"

#include <gtest/gtest.h>

namespace {

// Counts its own destructions so that tests see when destroy() ran.
struct Node : base::Object {
    explicit Node(int* destroyed) : destroyed(destroyed) {}
    ~Node() override { ++*destroyed; }
    int* destroyed;
    base::Ref<Node> child;
};

TEST(Ref, CopiesCountAndTheLastHolderDestroys) {
    int destroyed = 0;
    {
        base::Ref<Node> a(new Node(&destroyed));
        EXPECT_EQ(a->referenceCount(), 1u);
        {
            base::Ref<Node> b = a;
            base::Ref<base::Object> c = b;
            EXPECT_EQ(a->referenceCount(), 3u);
            EXPECT_TRUE(c == a);
        }
        EXPECT_EQ(a->referenceCount(), 1u);
        base::Ref<Node> moved = std::move(a);
        EXPECT_FALSE(a);
        EXPECT_EQ(moved->referenceCount(), 1u);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(Ref, AssignmentTakesTheNewReferenceFirst) {
    int destroyed = 0;
    base::Ref<Node> parent(new Node(&destroyed));
    parent->child.reset(new Node(&destroyed));
    Node* child = parent->child.get();

    // The only reference to the child lives inside the object being dropped.
    parent = parent->child;
    EXPECT_EQ(parent.get(), child);
    EXPECT_EQ(child->referenceCount(), 1u);
    EXPECT_EQ(destroyed, 1);

    const base::Ref<Node>& self = parent;
    parent = self;
    EXPECT_EQ(child->referenceCount(), 1u);

    base::Ref<Node> other = parent;
    // The count falls from 2 to 1 because the move ends parent's reference.
    other = std::move(parent);  // both held the same object
    EXPECT_EQ(child->referenceCount(), 1u);
    other = nullptr;
    EXPECT_EQ(destroyed, 2);
}

TEST(Ref, ACopiedObjectStartsUnheld) {
    int destroyed = 0;
    base::Ref<Node> a(new Node(&destroyed));
    Node copy(*a);
    EXPECT_EQ(copy.referenceCount(), 0u);
}

}  // namespace
