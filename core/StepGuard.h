// The main control runs each step of an operation on its own: a step whose host call fails is
// skipped and the next one runs. Only host errors are swallowed; programming faults propagate.
// An observer a developer installs hears of every skipped step; with none installed, a skipped
// step costs one more test of a pointer and a step that runs costs nothing more.
#pragma once

#include <string_view>
#include <utility>
#include <version>
#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

#include "host/HostError.h"

namespace corvane::core {

// Where a step is written, taken at the call site through a defaulted argument, so no step
// names itself.
#if defined(__cpp_lib_source_location)
using StepLocation = std::source_location;
#else
// A standard library without source locations: the compiler's own builtins give the file, the
// line and the bare function name (a lambda's is operator(), not its enclosing routine).
class StepLocation {
public:
    static constexpr StepLocation current(const char* file = __builtin_FILE(),
                                          unsigned line = __builtin_LINE(),
                                          const char* function = __builtin_FUNCTION()) noexcept {
        StepLocation loc;
        loc.file_ = file;
        loc.line_ = line;
        loc.function_ = function;
        return loc;
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr unsigned line() const noexcept { return line_; }
    constexpr const char* function_name() const noexcept { return function_; }

private:
    const char* file_ = "";
    unsigned line_ = 0;
    const char* function_ = "";
};
#endif

// The host error the last skipped step raised; kept for tests and diagnostics.
struct SkippedStep {
    int number = 0;
    int count = 0;
};

SkippedStep& skippedSteps();

// One skipped step as an observer hears of it; the texts live for the call only.
struct SkippedStepReport {
    std::string_view routine;  // the control's routine: "Resize", "LayoutCategories"
    std::string_view step;     // where the step is written: "Tabs.cpp:57"
    int number = 0;
    std::string_view description;
    std::string_view source;
};

// Hears of each skipped step, on the thread that skipped it, after the step was counted.
class StepObserver {
public:
    virtual void stepSkipped(const SkippedStepReport& report) = 0;

protected:
    ~StepObserver() = default;
};

// Installs the observer of skipped steps for the whole process, nullptr for none (the default);
// returns the one it replaces. The observer must outlive its installation.
StepObserver* setStepObserver(StepObserver* observer);
StepObserver* stepObserver();

// Installs an observer for the life of the scope, then puts back the one it replaced.
class ScopedStepObserver {
public:
    explicit ScopedStepObserver(StepObserver* observer) : previous_(setStepObserver(observer)) {}
    ~ScopedStepObserver() { setStepObserver(previous_); }
    ScopedStepObserver(const ScopedStepObserver&) = delete;
    ScopedStepObserver& operator=(const ScopedStepObserver&) = delete;

private:
    StepObserver* previous_;
};

// The routine a compiler's function name names: its unqualified name without return type,
// parameters or template arguments; a lambda's is the routine it is written in.
std::string_view routineName(std::string_view functionName);

namespace detail {

// Counts a skipped step and reports it when an observer is installed. Out of line, so that the
// failure path every step leaves in its caller is a single call.
void stepSkipped(const host::HostError& error, StepLocation loc);
void stepSkipped(int number, StepLocation loc);

// Installs the observer only when none is; returns whether it did.
bool installStepObserverIfNone(StepObserver* observer);

}  // namespace detail

// Records a step skipped with a host error without raising it: for steps whose failure is
// common and known beforehand, where raising and catching would cost more than the step. An
// observer hears the number with its standard description and no source.
inline void skipStep(int number, StepLocation loc = StepLocation::current()) {
    detail::stepSkipped(number, loc);
}

// Runs one step; returns false when it failed and was skipped.
template <class F>
bool step(F&& f, StepLocation loc = StepLocation::current()) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (const host::HostError& e) {
        detail::stepSkipped(e, loc);
        return false;
    }
}

}  // namespace corvane::core
