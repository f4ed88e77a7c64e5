// Corvane Writer: opens the editor window. With --screenshot FILE it saves a picture of the
// window once it is shown and quits, which is how the build checks that it runs.
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include "WriterWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Corvane Writer");

    QCommandLineParser options;
    options.addHelpOption();
    const QCommandLineOption screenshot("screenshot", "Save a picture of the window and quit.",
                                        "file");
    options.addOption(screenshot);
    options.process(app);

    WriterWindow window;
    window.show();
    if (options.isSet(screenshot)) {
        const QString file = options.value(screenshot);
        QTimer::singleShot(300, &window, [&window, file] {
            const bool saved = window.grab().save(file, "PNG");
            QApplication::exit(saved ? 0 : 1);
        });
    }
    return QApplication::exec();
}
