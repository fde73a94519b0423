// ExtrapolationInfo: per clock, the largest constant the clock is compared
// with from below (maxLower) and from above (maxUpper), as plain values, and
// the difference constraints {i, j, raw bound} between two real clocks that
// clock constraints hold, ordered by i, then j, then the bound.
//
// A fresh info has one entry per clock of the clock table when it is made
// (at least one), each dbm::noBound (no bound) except 0 for the reference
// clock, and no difference constraints. It fills by visiting: a System,
// Process, Location or Edge accepts it as a ModelVisitor (an invariant, an
// edge's clock guard and update; the integer guard is not visited), and an
// Expression as an ExpressionVisitor (only clock conjunctions contribute).
// Infos made at different times may differ in length (the model checker adds
// its clock "#tau" late): merge stops at the shorter length, and infos of
// different lengths are never equal.
//
// A clock constraint whose bound ranges over [lo, hi] adds one difference
// constraint per value of the range, so wide bound ranges make large sets:
// the set's size is the product of the clock choices and the range width.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <set>
#include <vector>

#include "dbm/bound.h"
#include "dbm/extrapolation.h"
#include "verifier/model/expression_visitor.h"
#include "verifier/model/model_element.h"

class ExtrapolationInfo : public ModelVisitor, public ExpressionVisitor {
public:
    struct ConstraintOrder {
        bool operator()(const dbm::clock_constraint_t& a, const dbm::clock_constraint_t& b) const;
    };
    using Constraints = std::set<dbm::clock_constraint_t, ConstraintOrder>;

    ExtrapolationInfo();

    // Raises every bound from clock 1 on to the other's, up to the shorter
    // length, and adds the other's difference constraints.
    void merge(const ExtrapolationInfo& other);
    // Same lengths, bounds and constraints.
    bool equals(const ExtrapolationInfo& other) const;

    const std::vector<int32_t>& getMaxLower() const { return maxLower; }
    const std::vector<int32_t>& getMaxUpper() const { return maxUpper; }
    void setMaxUpper(uint32_t clock, int32_t value) { maxUpper[clock] = value; }
    const Constraints& getDifferenceConstraints() const { return differenceConstraints; }
    uint32_t differenceConstraintCount() const {
        return static_cast<uint32_t>(differenceConstraints.size());
    }

    void visitLocation(Location* location) override;
    void visitEdge(Edge* edge) override;
    void visitClockExpr(ClockExpr* expression) override;

private:
    std::vector<int32_t> maxLower;
    std::vector<int32_t> maxUpper;
    Constraints differenceConstraints;
};

// "Maximum lower bounds: " and each entry with a blank, a line end, the same
// for "Maximum upper bounds: ", then "Difference constraints: " and each
// constraint with a blank, and a line end; a debugging aid.
std::ostream& operator<<(std::ostream& out, const ExtrapolationInfo& info);
