/*
 * Copies the property's type and formula into the job, keeps what the model checker hands to
 * setTrace, and turns its fatal complaint into a ProtocolError.
 */
#include "server/job.h"

#include <utility>

#include "verifier/model/protocol_error.h"

Job::Job(const PropertyRecord& property) : type(property.type), formula(property.formula) {}

void Job::setTrace(TraceRef first, TraceRef second, PathRef last) {
    firstTrace = std::move(first);
    secondTrace = std::move(second);
    lastStep = std::move(last);
}

void Job::error(const char* message) {
    throw ProtocolError(message);
}
