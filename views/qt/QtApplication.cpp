// On-demand creation of the Qt application for offscreen rendering.
#include "views/qt/QtApplication.h"

#include <QGuiApplication>

#include <stdexcept>

namespace corvane::views {

void ensureGuiApplication() {
    QCoreApplication* existing = QCoreApplication::instance();
    if (existing) {
        if (!qobject_cast<QGuiApplication*>(existing)) {
            throw std::logic_error("painting needs a QGuiApplication, not a QCoreApplication");
        }
        return;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps references to argc and argv for the application's whole life.
    static int argc = 1;
    static char name[] = "corvane";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the application must outlive every static that may still hold fonts or
    // images when the process exits.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

}  // namespace corvane::views
