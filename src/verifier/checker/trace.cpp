/*
 * Implements trace concatenation: a ConcatTrace reads first's steps and then second's through the
 * part pointer `at`. concatTraces skips the wrapper when either side has no step.
 */
#include "verifier/checker/trace.h"

#include <utility>

ConcatTrace::ConcatTrace(TraceRef first, TraceRef second)
    : first(std::move(first)), second(std::move(second)), at(this->first.get()) {}

void ConcatTrace::reset() {
    first->reset();
    second->reset();
    at = first.get();
}

void ConcatTrace::next() {
    if (at == nullptr) return;
    at->next();
    // When the current part runs out, reading moves from first to second, or past the end once
    // second is done.
    if (at->atEnd()) at = at == first.get() ? second.get() : nullptr;
}

TraceRef concatTraces(const TraceRef& first, const TraceRef& second) {
    if (first->length() == 0) return second;
    if (second->length() == 0) return first;
    return TraceRef(new ConcatTrace(first, second));
}
