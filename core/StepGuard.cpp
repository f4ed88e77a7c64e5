// Record of the steps the guard skipped, and what an observer hears of each.
#include "core/StepGuard.h"

#include <atomic>
#include <string>

namespace corvane::core {

namespace {

// Read on every skipped step: with none installed, the one test of this pointer is all a skipped
// step costs beyond its count.
std::atomic<StepObserver*> installedObserver{nullptr};

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '~';
}

// The name whose last character is at end - 1, with the template arguments that may follow it
// skipped back over.
std::string_view nameEndingAt(std::string_view text, size_t end) {
    if (end > 0 && text[end - 1] == '>') {
        int depth = 0;
        while (end > 0) {
            const char c = text[--end];
            if (c == '>') ++depth;
            if (c == '<' && --depth == 0) break;
        }
    }
    size_t begin = end;
    while (begin > 0 && isNameChar(text[begin - 1])) --begin;
    return text.substr(begin, end - begin);
}

std::string_view baseName(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void count(int number) {
    SkippedStep& s = skippedSteps();
    s.number = number;
    ++s.count;
}

std::string stepName(const StepLocation& loc) {
    return std::string(baseName(loc.file_name())) + ":" + std::to_string(loc.line());
}

}  // namespace

SkippedStep& skippedSteps() {
    static SkippedStep s;
    return s;
}

StepObserver* setStepObserver(StepObserver* observer) {
    return installedObserver.exchange(observer, std::memory_order_acq_rel);
}

StepObserver* stepObserver() {
    return installedObserver.load(std::memory_order_acquire);
}

// The parameter list of the routine is the first parenthesis outside template arguments that
// follows a name; a parenthesis after a space or "::" opens a group such as "(anonymous
// namespace)". What follows the list (a lambda's "::<lambda()>", "[with T = …]", "const") is
// not part of the name.
std::string_view routineName(std::string_view functionName) {
    int angles = 0;
    int groups = 0;
    for (size_t i = 0; i < functionName.size(); ++i) {
        const char c = functionName[i];
        if (c == '<') {
            ++angles;
        } else if (c == '>') {
            if (angles > 0) --angles;
        } else if (angles > 0) {
            continue;
        } else if (c == '(') {
            const bool afterName =
                i > 0 && (isNameChar(functionName[i - 1]) || functionName[i - 1] == '>');
            if (groups == 0 && afterName) {
                const std::string_view name = nameEndingAt(functionName, i);
                // A call operator's own parentheses come before its parameter list.
                if (name == "operator" && functionName.substr(i).starts_with("()")) {
                    return functionName.substr(i - name.size(), name.size() + 2);
                }
                return name;
            }
            ++groups;
        } else if (c == ')') {
            if (groups > 0) --groups;
        }
    }
    const size_t scope = functionName.rfind("::");
    return scope == std::string_view::npos ? functionName : functionName.substr(scope + 2);
}

namespace detail {

void stepSkipped(const host::HostError& error, StepLocation loc) {
    count(error.number());
    if (StepObserver* observer = installedObserver.load(std::memory_order_acquire)) [[unlikely]] {
        const std::string step = stepName(loc);
        observer->stepSkipped({routineName(loc.function_name()), step, error.number(),
                               error.description(), error.source()});
    }
}

void stepSkipped(int number, StepLocation loc) {
    count(number);
    if (StepObserver* observer = installedObserver.load(std::memory_order_acquire)) [[unlikely]] {
        const std::string step = stepName(loc);
        const std::string description = host::standardDescription(number);
        observer->stepSkipped({routineName(loc.function_name()), step, number, description, {}});
    }
}

bool installStepObserverIfNone(StepObserver* observer) {
    StepObserver* none = nullptr;
    return installedObserver.compare_exchange_strong(none, observer, std::memory_order_acq_rel);
}

}  // namespace detail

}  // namespace corvane::core
