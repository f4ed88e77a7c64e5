// The main control runs each step of an operation on its own: a step whose host call fails is
// skipped and the next one runs. Only host errors are swallowed; programming faults propagate.
#pragma once

#include <utility>

#include "host/HostError.h"

namespace corvane::core {

// The host error the last skipped step raised; kept for tests and diagnostics.
struct SkippedStep {
    int number = 0;
    int count = 0;
};

SkippedStep& skippedSteps();

// Records a step skipped with a host error without raising it: for steps whose failure is
// common and known beforehand, where raising and catching would cost more than the step.
inline void skipStep(int number) {
    auto& s = skippedSteps();
    s.number = number;
    ++s.count;
}

// Runs one step; returns false when it failed and was skipped.
template <class F>
bool step(F&& f) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (const host::HostError& e) {
        skipStep(e.number());
        return false;
    }
}

}  // namespace corvane::core
