// Record of the steps the guard skipped.
#include "core/StepGuard.h"

namespace corvane::core {

SkippedStep& skippedSteps() {
    static SkippedStep s;
    return s;
}

}  // namespace corvane::core
