/*
 * Stores an edge's compiled guard, sync and update expressions with their source texts, and
 * evaluates the guards against a state. Exceptions are filtered through
 * lettingOnlyEvaluationErrorsOut.
 */
#include "verifier/model/edge.h"

#include <ostream>

#include "verifier/model/exceptions.h"
#include "verifier/model/location.h"
#include "verifier/model/process.h"

void Edge::setGuard(ExpressionRef guard, ExpressionRef clockGuard, std::string text) {
    this->guard = std::move(guard);
    this->clockGuard = std::move(clockGuard);
    guardText = std::move(text);
}

void Edge::setSync(ExpressionRef sync, std::set<int32_t> values, std::string text) {
    this->sync = std::move(sync);
    syncValues = std::move(values);
    syncText = std::move(text);
}

void Edge::setUpdate(ExpressionRef update, std::string text) {
    this->update = std::move(update);
    updateText = std::move(text);
}

// Only the written set is stored; the read set is ignored.
void Edge::setResetClocks(const std::set<int32_t>&, std::set<int32_t> written) {
    resetClocks = std::move(written);
}

void Edge::setWrittenVariables(const std::set<int32_t>&, std::set<int32_t> written) {
    writtenVariables = std::move(written);
}

bool Edge::evaluateGuard(PublicState* state) const {
    // Any non-zero result counts as the guard holding.
    return lettingOnlyEvaluationErrorsOut([&] { return guard->evaluate(state) != 0; });
}

bool Edge::evaluateClockGuard(PublicState* state) const {
    return lettingOnlyEvaluationErrorsOut([&] { return clockGuard->evaluate(state) != 0; });
}

void Edge::accept(ModelVisitor* visitor) {
    visitor->visitEdge(this);
}

void Edge::write(std::ostream& out) const {
    // number is 0-based inside the model; the +1 makes it 1-based for the client.
    out << process->index << ' ' << number + 1 << '\n';
}

void Edge::dump(std::ostream& out, int32_t tabs) const {
    // A negative tab count is treated as no indentation.
    const std::string indent(tabs > 0 ? tabs : 0, '\t');
    const std::string& processName = process->getName();
    out << indent << processName << "." << source->name << "->" << processName << "."
        << target->name << " { " << indent << guardText << ", " << syncText << ", " << updateText
        << " }";
}

void Edge::print() const {
    throw Bug("Edge::print() should NOT be used !!");
}
