// Extrapolation by maximal constants that keeps every zone on its side of
// the model's difference constraints.

#include "dbm/detail/split_extrapolation.h"

#include <cassert>

#include "base/scratch_array.h"
#include "dbm/detail/clock_checks.h"
#include "dbm/extrapolation.h"
#include "dbm/fed.h"
#include "dbm/detail/fed_reduce.h"

namespace dbm {

// Returns whichever of the constraint and its complement (x_j - x_i with the complemented bound)
// the zone lies on. An empty zone gets the complement, which reapplyConstraint then skips.
clock_constraint_t sideOfConstraint(const fed_node_t* node, const clock_constraint_t& constraint) {
    const dbm_t& z = node->zone;
    const clock_constraint_t complementary{constraint.j, constraint.i,
                                           complement(constraint.bound)};
    if (z.isEmpty()) return complementary;
    const bool satisfiable = constraint.bound >= z(constraint.i, constraint.j) ||
                             complementary.bound < z(constraint.j, constraint.i);
    return satisfiable ? constraint : complementary;
}

void reapplyConstraint(fed_node_t* node, const clock_constraint_t& constraint) {
    if (!node->zone.isEmpty()) node->zone.constrain(constraint.i, constraint.j, constraint.bound);
}

void fed_t::splitExtrapolate(const clock_constraint_t* from, const clock_constraint_t* to,
                             const int32_t* max) {
    fed_record_t* r = recordToChange();
    if (r == nullptr) return;
    const uint32_t d = r->dimension;
    assert(constraintsWithin(d, from, static_cast<uint32_t>(to - from)));
    emptiedOnOutOfRange(r, [&] {
        for (const clock_constraint_t* c = from; c != to; ++c) {
            for (fed_node_t* node = r->head; node != nullptr; node = node->next) {
                const dbm_t& z = node->zone;
                // Example: x1 - x0 <= 5 on a zone with x1 in [3,8] has values on both sides. The
                // copy keeps x1 in [3,5] and this node keeps x1 in (5,8].
                if (complement(c->bound) < z(c->j, c->i) && c->bound < z(c->i, c->j)) {
                    // Both sides hold valuations: the zone splits in two.
                    fed_node_t* split = newFedNode(node->next);
                    // The copy is taken before this node is constrained, because z refers to this
                    // node's zone.
                    split->zone = z;
                    node->next = split;
                    // Keeps the record's zone count in step with the list.
                    ++r->size;
                    split->zone.constrain(c->i, c->j, c->bound);
                    node->zone.constrain(c->j, c->i, complement(c->bound));
                    // Steps past the copy, which already lies on one side of this constraint.
                    node = split;
                }
            }
        }
        // Runs once per explored state: the sides of a model's few constraints
        // stay on the stack.
        const size_t count = static_cast<size_t>(to - from);
        base::ScratchArray<clock_constraint_t, 32> sides(count);
        for (fed_node_t* node = r->head; node != nullptr; node = node->next) {
            // Sides are read before extrapolation can widen the zone across a constraint;
            // constraining again afterwards pulls each zone back to its side.
            for (size_t k = 0; k < count; ++k) sides[k] = sideOfConstraint(node, from[k]);
            matrix::abstractByMaxima(node->zone.makePrivate(), d, max);
            for (size_t k = 0; k < count; ++k) reapplyConstraint(node, sides[k]);
        }
    });
    mergeReduce(r);
}

}  // namespace dbm
