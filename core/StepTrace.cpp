// The step trace lines and the writer standard error gets.
#include "core/StepTrace.h"

#include <cstdlib>
#include <iostream>
#include <string_view>

#include "host/QuotedString.h"

namespace corvane::core {

namespace {

StepTraceWriter& standardErrorWriter() {
    static StepTraceWriter writer(std::cerr, &std::cout);
    return writer;
}

}  // namespace

std::string stepTraceLine(const SkippedStepReport& report) {
    std::string line = "step ";
    line.append(report.routine)
        .append(" ")
        .append(host::quoteString(report.step))
        .append(" ")
        .append(std::to_string(report.number))
        .append(" ")
        .append(host::quoteString(report.description))
        .append(" ")
        .append(host::quoteString(report.source));
    return line;
}

void StepTraceWriter::stepSkipped(const SkippedStepReport& report) {
    if (flushFirst_) flushFirst_->flush();
    // One write a line keeps lines whole when other threads write to the stream too.
    out_ << stepTraceLine(report) + '\n';
    out_.flush();
}

void traceStepsFromEnvironment() {
    static const bool read = [] {
        const char* value = std::getenv("CORVANE_TRACE_STEPS");
        if (value && std::string_view(value) == "1") {
            detail::installStepObserverIfNone(&standardErrorWriter());
        }
        return true;
    }();
    (void)read;
}

}  // namespace corvane::core
