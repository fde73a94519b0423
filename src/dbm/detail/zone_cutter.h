#pragma once
// dbm::ZoneCutter: cuts one zone Z by the constraints of a subtracted closed
// matrix B, one piece at a time, so that the pieces are the zone minus B as
// disjoint convex zones. It is the engine of dbm::splitSubtract, which keeps
// the pieces in federation nodes.
//
// Only B's minimal constraint graph matters, without the lower bounds <= 0
// that every zone has. Each step cuts along the constraint of B that cuts Z
// deepest; a constraint that a cut through a third clock would make
// redundant comes last. The piece taken off is Z with the complement of that
// constraint, and Z keeps the constraint. So every piece is Z, restricted by
// the constraints applied so far and by the complement of one more: the
// pieces are non-empty and pairwise disjoint, and their order is part of the
// federation order that callers see.
//
// Z is made private at most once per cut (copied when shared); every piece
// is one new zone record. Scratch lives in the cutter, on the stack for
// small dimensions.

#include <cstdint>

#include "base/scratch_array.h"
#include "dbm/bound.h"
#include "dbm/dbm.h"

namespace dbm {

class ZoneCutter {
public:
    enum Step {
        Piece,   // a piece was cut off; Z goes on being cut
        Last,    // Z itself, as cut so far, lies outside B: the last piece
        Inside,  // what is left of Z lies inside B; no piece
    };

    // z: the non-empty zone to cut, changed in place. b: a closed matrix of
    // z's dimension, kept alive while cutting. graph: b's minimal graph
    // (dbm/minimal_graph.h) with the implied lower bounds unmarked, and its
    // count of marks.
    ZoneCutter(dbm_t& z, const raw_bound_t* b, const uint32_t* graph, uint32_t count);
    ZoneCutter(const ZoneCutter&) = delete;
    ZoneCutter& operator=(const ZoneCutter&) = delete;

    // The next step; after Piece the piece is in `piece`. Call again until
    // Last or Inside.
    Step next(dbm_t& piece);

private:
    dbm_t& zone_;
    const raw_bound_t* b_;
    uint32_t n_;
    // Entries of B that cut Z, as i + (j << 16), in row-major order at first.
    base::ScratchWords<128> candidates_;
    uint32_t size_ = 0;
};

}  // namespace dbm
