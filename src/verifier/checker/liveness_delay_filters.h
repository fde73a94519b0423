// The delay stages of the liveness search: they let time pass in the state
// of an owned transition pair only as far as the property phi (the
// "verifier:EXPRESSION", counted) keeps holding, so that the search sees
// only valuations and delays on which phi is true.
//
//   ConvexDelayFilter      for a convex phi: restricts the state to phi,
//                          lets time pass and restricts it to phi again
//                          (the delay line between two points of a convex
//                          set stays in it)
//   RestrictedDelayFilter  for any phi: restricts the state to phi, lets
//                          time pass and keeps, zone by zone of the delayed
//                          federation, the valuations of phi that no delay
//                          from a valuation outside phi reaches
//
// Time passes only where it may (no urgent or committed location, no
// enabled urgent synchronisation); the invariants are applied in every
// case. A state that misses phi, or that the invariants empty, goes back to
// its pool and put answers false; otherwise put answers the sink's answer.
// An exception before the pair is passed on releases the state, then
// propagates.
#pragma once

#include "verifier/model/expression.h"
#include "verifier/pipeline/abstract_filter.h"
#include "verifier/pipeline/transition_pair.h"

class ConvexDelayFilter final : public pipeline::AbstractFilter<TransitionPair, TransitionPair> {
public:
    void setProperty(const char* key, void* value) override;
    bool put(TransitionPair* pair) override;

private:
    ExpressionRef phi;
};

class RestrictedDelayFilter final
    : public pipeline::AbstractFilter<TransitionPair, TransitionPair> {
public:
    void setProperty(const char* key, void* value) override;
    bool put(TransitionPair* pair) override;

private:
    ExpressionRef phi;
    ExpressionRef notPhi;
};
