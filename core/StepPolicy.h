// The two failure policies a routine both controls share takes as its Guard: the main control
// runs each step on its own and skips one that fails with a host error; the classic control runs
// its steps directly, so the first failure ends the routine and reaches its caller.
#pragma once

#include <utility>

#include "core/StepGuard.h"

namespace corvane::core {

// Each step through core::step; returns whether it ran. The step's place is the caller's.
struct Guarded {
    template <class F>
    bool operator()(F&& f, StepLocation loc = StepLocation::current()) const {
        return step(std::forward<F>(f), loc);
    }
};

// Each step called as it is; a failure propagates.
struct Unguarded {
    template <class F>
    bool operator()(F&& f) const {
        std::forward<F>(f)();
        return true;
    }
};

}  // namespace corvane::core
