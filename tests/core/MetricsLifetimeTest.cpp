// The controls, their surfaces and the measuring cache measure with the metrics they are given for
// as long as they live, so they take metrics that outlive them and refuse a temporary at compile
// time: a temporary would be gone by the first caption measured.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "classic/VERIrazarUravuduz.h"
#include "core/DEREdededUriderav.h"
#include "host/CachedTextMetrics.h"
#include "host/Surface.h"

namespace corvane {
namespace {

using host::ControlSite;
using host::FixedTextMetrics;

static_assert(!std::is_constructible_v<core::DEREdededUriderav, ControlSite*, FixedTextMetrics>);
static_assert(!std::is_constructible_v<classic::VERIrazarUravuduz, ControlSite*, FixedTextMetrics>);
static_assert(!std::is_constructible_v<host::Surface, std::string, float, float, FixedTextMetrics>);
static_assert(!std::is_constructible_v<host::CachedTextMetrics, FixedTextMetrics>);

static_assert(std::is_constructible_v<core::DEREdededUriderav, ControlSite*, FixedTextMetrics&>);
static_assert(
    std::is_constructible_v<classic::VERIrazarUravuduz, ControlSite*, const FixedTextMetrics&>);
static_assert(std::is_constructible_v<host::Surface, std::string, float, float, FixedTextMetrics&>);
static_assert(std::is_constructible_v<host::CachedTextMetrics, const FixedTextMetrics&>);

// Metrics that outlive the control are the ones it measures with, behind its cache.
TEST(MetricsLifetime, TheControlMeasuresWithTheMetricsItWasGiven) {
    const FixedTextMetrics metrics;
    core::DEREdededUriderav control(nullptr, metrics);
    const auto& cache = dynamic_cast<const host::CachedTextMetrics&>(control.surface().metrics());
    EXPECT_EQ(&cache.inner(), &metrics);
    classic::VERIrazarUravuduz classicControl(nullptr, metrics);
    const auto& classicCache =
        dynamic_cast<const host::CachedTextMetrics&>(classicControl.surface().metrics());
    EXPECT_EQ(&classicCache.inner(), &metrics);
}

}  // namespace
}  // namespace corvane
