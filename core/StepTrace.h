// The step trace: one line for each step the controls skip, so that a developer sees the host
// errors the steps swallow. Off unless a host asks for it or CORVANE_TRACE_STEPS is 1.
#pragma once

#include <ostream>
#include <string>

#include "core/StepGuard.h"

namespace corvane::core {

// step Routine "step" N "description" "source", the texts quoted as script literals.
std::string stepTraceLine(const SkippedStepReport& report);

// Writes the line of each skipped step to a stream. flushFirst, when given, is flushed before
// each line, so that lines of another stream written before the step come out before it.
class StepTraceWriter final : public StepObserver {
public:
    explicit StepTraceWriter(std::ostream& out, std::ostream* flushFirst = nullptr)
        : out_(out), flushFirst_(flushFirst) {}
    void stepSkipped(const SkippedStepReport& report) override;

private:
    std::ostream& out_;
    std::ostream* flushFirst_;
};

// Installs the trace to standard error, flushing standard output before each line, for the rest
// of the process, when CORVANE_TRACE_STEPS is 1 and no other observer is installed. The variable is
// read once a process; every control calls this when it is made, so any host of a control gets the
// trace.
void traceStepsFromEnvironment();

}  // namespace corvane::core
