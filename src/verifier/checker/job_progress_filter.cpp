#include "verifier/checker/job_progress_filter.h"

#include "verifier/checker/abstract_job.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/pipeline/keys.h"

void JobProgressFilter::setProperty(const char* key, void* value) {
    if (key == pipeline::keys::job) job = static_cast<AbstractJob*>(value);
}

bool JobProgressFilter::put(SymbolicState* state) {
    if (job != nullptr) {
        // The state is this stage's until the sink has it: whatever the job
        // throws, it goes back to its pool first.
        try {
            job->progress();
        } catch (...) {
            state->release();
            throw;
        }
    }
    return sink->put(state);
}

pipeline::Connectable* createJobProgressFilter() {
    return new JobProgressFilter();
}
