// The step guard: a step whose host call fails is skipped and the next one runs; any other
// exception is a programming fault and goes through.
#include "core/StepGuard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "host/HostError.h"

namespace corvane::core {
namespace {

TEST(StepGuard, FailingStepIsSkippedAndTheNextRuns) {
    const int before = skippedSteps().count;
    std::vector<int> ran;
    EXPECT_TRUE(step([&] { ran.push_back(1); }));
    EXPECT_FALSE(step([&] {
        throw host::HostError(host::err::ElementNotLoaded);
        ran.push_back(2);
    }));
    EXPECT_TRUE(step([&] { ran.push_back(3); }));
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_EQ(skippedSteps().count, before + 1);
    EXPECT_EQ(skippedSteps().number, host::err::ElementNotLoaded);
}

TEST(StepGuard, NonHostErrorPropagates) {
    const int before = skippedSteps().count;
    bool after = false;
    EXPECT_THROW(
        {
            step([] { throw std::logic_error("unknown element"); });
            after = true;
        },
        std::logic_error);
    EXPECT_FALSE(after);
    EXPECT_EQ(skippedSteps().count, before);
}

}  // namespace
}  // namespace corvane::core
