/*
 * Builds a location with no invariant, rate or urgent edges; the setters and the process analysis
 * fill those in later. accept reaches only the visitor's location operation.
 */
#include "verifier/model/location.h"

#include <ostream>

#include "verifier/model/edge.h"

Location::Location(int32_t id, int32_t processIndex, int32_t localIndex, std::string name,
                   bool committed, bool urgent)
    : id(id),
      localIndex(localIndex),
      committed(committed),
      urgent(urgent),
      name(std::move(name)),
      processIndex(processIndex) {}

// Out of line, like the destructor, because only here is Edge complete.
Location::Location(const Location& other) = default;
Location::~Location() = default;

// The expression and its text are stored together so that printInvariant shows the text of the
// invariant in force.
void Location::setInvariant(ExpressionRef invariant, std::string text) {
    this->invariant = std::move(invariant);
    invariantText = std::move(text);
}

void Location::setCostRate(ExpressionRef rate) {
    this->rate = std::move(rate);
}

void Location::accept(ModelVisitor* visitor) {
    visitor->visitLocation(this);
}

void Location::printInvariant(std::ostream& out) const {
    out << "{ " << invariantText << "}\n";
}
