// A window with a ribbon for an assistive tool to read and drive: it says "ready" once the window
// shows, prints each ButtonClick as the runner prints events, and quits after the first one, or
// with status 3 when none comes in time.
#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

#include "corvane/qt/Ribbon.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("corvane-atspi-ribbon");

    QWidget window;
    window.setWindowTitle("Corvane accessibility check");
    window.resize(900, 260);
    auto* layout = new QVBoxLayout(&window);
    auto* ribbon = new corvane::qt::Ribbon(&window);
    layout->addWidget(ribbon);
    layout->addStretch();
    ribbon->addTab("home", "Home");
    ribbon->addTab("insert", "Insert");
    ribbon->addCat("grpClip", "home", "Clipboard", true);
    ribbon->addButton("paste", "grpClip", "Paste", {}, false, "Paste from the clipboard");
    ribbon->addButton("copy", "grpClip", "Copy", {}, false, "Copy the selection");
    ribbon->addButton("cut", "grpClip", "Cut", {});
    ribbon->addCat("grpTable", "insert", "Tables");
    ribbon->addButton("table", "grpTable", "Table", {});
    ribbon->refresh();

    QObject::connect(
        ribbon, &corvane::qt::Ribbon::buttonClicked, [](const QString& id, const QString& caption) {
            std::printf("event ButtonClick \"%s\" \"%s\"\n", qPrintable(id), qPrintable(caption));
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, [] { QApplication::exit(0); });
        });
    QTimer::singleShot(60000, qApp, [] { QApplication::exit(3); });

    window.show();
    // The keys the assistive tool types go to the active window.
    window.activateWindow();
    QTimer::singleShot(0, qApp, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    return QApplication::exec();
}
