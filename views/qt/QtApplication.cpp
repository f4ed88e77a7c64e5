// On-demand creation of the Qt application for offscreen rendering.
#include "views/qt/QtApplication.h"

#include <QGuiApplication>

#include <memory>
#include <stdexcept>

#include "views/qt/QtFonts.h"

namespace corvane::views {

void ensureGuiApplication() {
    QCoreApplication* existing = QCoreApplication::instance();
    if (existing) {
        if (!qobject_cast<QGuiApplication*>(existing)) {
            throw std::logic_error("painting needs a QGuiApplication, not a QCoreApplication");
        }
        return;
    }
    QtFonts::addHostFontFiles();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps references to argc and argv for the application's whole life.
    static int argc = 1;
    static char name[] = "corvane";
    static char* argv[] = {name, nullptr};
    // Destroyed when the process exits, after every static made later (fonts, images): the
    // font machinery below Qt only lets go of the faces it loaded when the application goes.
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace corvane::views
