// JobProgressFilter: tells the job of "verifier:JOB" (not owned; the last
// one received) of every state that passes, then hands the state on and
// answers the sink's answer. Without a job it only passes states on. Other
// keys are ignored. Registered by the model checker as "progress-filter".
// An exception from the job's progress leaves after the state went back to
// its pool.
#pragma once

#include "verifier/pipeline/abstract_filter.h"

class AbstractJob;
class SymbolicState;

class JobProgressFilter : public pipeline::AbstractFilter<SymbolicState, SymbolicState> {
public:
    void setProperty(const char* key, void* value) override;
    bool put(SymbolicState* state) override;

private:
    AbstractJob* job = nullptr;
};

pipeline::Connectable* createJobProgressFilter();
