// Linked into the guide's Qt programs for the test run alone: once the event loop runs, checks
// that the program put its ribbon on a window and closes every window, so the program ends
// through its own code after app.exec().
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

void quitSoon() {
    QTimer::singleShot(200, qApp, [] {
        int ribbons = 0;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible()) continue;
            for (QWidget* child : window->findChildren<QWidget*>()) {
                const char* name = child->metaObject()->className();
                if (qstrcmp(name, "corvane::qt::Ribbon") == 0 ||
                    qstrcmp(name, "corvane::qt::ClassicRibbon") == 0) {
                    ++ribbons;
                }
            }
        }
        if (ribbons != 1) {
            std::fprintf(stderr, "guide program: %d ribbons on its shown windows\n", ribbons);
            std::exit(1);
        }
        QApplication::closeAllWindows();
    });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(quitSoon)
