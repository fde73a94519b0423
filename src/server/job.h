// Job: the server's verification job for one property. The model checker
// reads the property's type and formula from it and writes the status, the
// traces and their concrete path into it; a fatal complaint (error) throws
// ProtocolError with the message. There is no statistics collector and no
// progress report. A job lives for one command; what it holds would stay
// valid past it (abstract_job.h).
#pragma once

#include <cstdint>

#include "modellang/expression.h"
#include "verifier/checker/abstract_job.h"
#include "verifier/checker/path.h"
#include "verifier/checker/property_builder.h"
#include "verifier/checker/trace.h"

class Job final : public AbstractJob {
public:
    explicit Job(const PropertyRecord& property);

    void setTrace(TraceRef first, TraceRef second, PathRef last) override;
    void setStatus(int32_t status) override { this->status = status; }
    int32_t getPropertyType() override { return type; }
    KESTO::expression_t getFormula() override { return formula; }
    StatisticsCollector* getStatisticsCollector() override { return nullptr; }
    void progress() override {}
    [[noreturn]] void error(const char* message) override;

    int32_t getStatus() const { return status; }
    TraceRef getFirstTrace() const { return firstTrace; }
    TraceRef getSecondTrace() const { return secondTrace; }
    PathRef getLastStep() const { return lastStep; }

private:
    int32_t type;
    KESTO::expression_t formula;
    TraceRef firstTrace;
    TraceRef secondTrace;
    PathRef lastStep;
    int32_t status = 0;
};
