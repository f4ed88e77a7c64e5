// The widget tests need a QApplication, and it must come before anything paints or measures
// text (which would make a plain GUI application): it is made before the first test runs and
// destroyed after the last, while the toolkit's own statics still exist.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>

#include <memory>

#include "views/qt/DesktopHost.h"
#include "views/qt/QtFonts.h"

namespace {

class WidgetApplication : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        corvane::views::QtFonts::addHostFontFiles();
        app_ = std::make_unique<QApplication>(argc_, argv_);
        ASSERT_TRUE(corvane::views::ensureWidgetApplication());
    }
    void TearDown() override { app_.reset(); }

private:
    // Qt keeps references to these for the application's life.
    int argc_ = 1;
    char name_[16] = "tests_views";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

// Google Test owns the environment.
[[maybe_unused]] ::testing::Environment* const widgetApplication =
    ::testing::AddGlobalTestEnvironment(new WidgetApplication);

}  // namespace
