#include "verifier/checker/job_progress_filter.h"

#include "verifier/checker/abstract_job.h"
#include "verifier/pipeline/keys.h"

void JobProgressFilter::setProperty(const char* key, void* value) {
    if (key == pipeline::keys::job) job = static_cast<AbstractJob*>(value);
}

bool JobProgressFilter::put(SymbolicState* state) {
    if (job != nullptr) job->progress();
    return sink->put(state);
}

pipeline::Connectable* createJobProgressFilter() {
    return new JobProgressFilter();
}
