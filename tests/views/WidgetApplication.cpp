// The widget tests need a QApplication, and it must come before anything paints or measures
// text (which would make a plain GUI application), so it is made before the first test runs.
#include <gtest/gtest.h>

#include <QByteArray>

#include "views/qt/DesktopHost.h"

namespace {

class WidgetApplication : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        ASSERT_TRUE(corvane::views::ensureWidgetApplication());
    }
};

// Google Test owns the environment.
[[maybe_unused]] ::testing::Environment* const widgetApplication =
    ::testing::AddGlobalTestEnvironment(new WidgetApplication);

}  // namespace
