// The embedding guide's Qt program, word for word from the line after this comment: a window
// whose top is the ribbon, built, connected and saved as the guide tells.
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QStatusBar>
#include <QTextEdit>

#include <corvane/qt/Ribbon.h>

using corvane::qt::Ribbon;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* ribbon = new Ribbon(&window);
    window.setMenuWidget(ribbon);
    window.setCentralWidget(new QTextEdit);
    window.resize(900, 500);
    ribbon->attachToWindow();  // frameless: the ribbon's title bar moves, sizes and closes it

    // The saved properties of the last run: caption, theme, font, ...
    QFile saved("ribbon.json");
    if (saved.open(QIODevice::ReadOnly)) {
        try {
            ribbon->load(saved);
        } catch (const corvane::qt::Error& e) {  // e.number(), e.description(), e.source()
            qWarning("ribbon.json: %s", qPrintable(e.description()));
        }
    }

    QImage paste(24, 24, QImage::Format_ARGB32);
    paste.fill(Qt::darkCyan);
    ribbon->imageList().add("paste", paste);  // or addFile("paste", "icons/paste.png")
    ribbon->setCaption("Report - Editor");
    ribbon->setTheme(Ribbon::Theme::Silver);
    const corvane::qt::TabAdded home = ribbon->addTab("home", "home");  // home.caption "Home"
    ribbon->addCat("clip", "home", "Clipboard");
    ribbon->addButton("paste", "clip", "Paste", "paste", true, "Paste (Ctrl+V)");
    ribbon->addButtonMenu("paste", "plain", "Keep Text Only");
    ribbon->addCat("work", "home", "Progress");
    ribbon->addProgressBar("done", "work", "Done", "Work done", "pbDone", 1500, 0, 100);
    ribbon->tabSelect(home.index);
    ribbon->refresh();
    ribbon->progressBarUpdate("pbDone", 40);
    QFont font = ribbon->controlFont();
    font.setPointSizeF(9);
    ribbon->setControlFont(font);

    // A click on a button, or the key of the entry chosen from its menu ("plain").
    QObject::connect(ribbon, &Ribbon::buttonClicked, [&](const QString& id, const QString&) {
        if (id.isEmpty()) return;  // the menu was dismissed
        window.statusBar()->showMessage("Clicked " + id);
    });
    // The control closes the window after this signal.
    QObject::connect(ribbon, &Ribbon::closeFormClicked, [ribbon] {
        QFile file("ribbon.json");
        try {
            if (file.open(QIODevice::WriteOnly)) ribbon->save(file);
        } catch (const corvane::qt::Error& e) {
            qWarning("ribbon.json: %s", qPrintable(e.description()));
        }
    });

    window.show();
    return app.exec();
}
