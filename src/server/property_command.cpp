#include "server/property_command.h"

#include <cstdint>
#include <string>

#include "base/ref.h"
#include "server/client_input.h"
#include "server/input_error.h"
#include "server/job.h"
#include "server/protocol_text.h"
#include "verifier/checker/path.h"
#include "verifier/checker/property_builder.h"
#include "verifier/checker/trace.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/protocol_error.h"
#include "verifier/model/symbolic_state.h"

namespace {

// After every property, answered or not, the document holds no errors and
// no warnings of it: they would stop the next property.
class ClearedMessages {
public:
    explicit ClearedMessages(KESTO::TimedAutomataSystem& document) : document(document) {}
    ~ClearedMessages() {
        document.clearErrors();
        document.clearWarnings();
    }

private:
    KESTO::TimedAutomataSystem& document;
};

const char* verdict(int32_t status) {
    switch (status) {
        case JobStatus::satisfied:
            return "T";
        case JobStatus::notSatisfied:
            return "F";
        case JobStatus::inconclusive:
            return "M";
        case JobStatus::error:
            return "E";
        default:
            throw Bug("Internal error");
    }
}

// The lengths of the trace and of its second part, then the states along the
// concrete path the check replayed it to, with the transition into each.
void writeTrace(std::ostream& out, const Job& job) {
    const TraceRef second = job.getSecondTrace();
    const int32_t secondLength = second ? second->length() : 0;
    out << job.getFirstTrace()->length() + secondLength << " " << secondLength << "\n";
    const PathRef last = job.getLastStep();
    if (!last) throw ProtocolError("$Cannot_generate_trace");
    for (Path* step = Path::linkForward(last.get());; step = step->getNext()) {
        step->getState()->writeTo(out, true);
        if (step == last.get()) break;
        writeTransition(out, step->getNext()->getEdges());
    }
    out << ".\n";
}

}  // namespace

void modelCheck(Session& session) {
    ModelChecker& checker = session.ensureModelChecker();
    std::string text;
    if (!readBlock(session.in, text))
        throw ProtocolError("Protocol violation when receiving property");
    KESTO::TimedAutomataSystem& document = *session.getDocument();
    const ClearedMessages cleared(document);

    // The parser takes the text up to its first NUL byte: a NUL would cut the
    // property short.
    if (text.find('\0') != std::string::npos) throw InputError("NUL byte in property");
    const base::Ref<PropertyBuilder> builder = checker.createPropertyBuilder();
    servingClientInput([&] { builder->parse(text.c_str()); });
    if (document.hasErrors()) throw InputError(document.getErrors().front().message);
    if (builder->getProperties().size() != 1)
        throw ProtocolError("Can only handle one property at a time");

    const base::Ref<Job> job(new Job(builder->getProperties().front()));
    servingClientInput([&] { checker.check(job.get()); });
    session.out << "ok\n" << verdict(job->getStatus()) << "\n";
    if (job->getFirstTrace()) {
        writeTrace(session.out, *job);
    } else {
        session.out << "-1 0 \n";
    }
}
