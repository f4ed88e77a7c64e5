// The embedding guide's classic ribbon: the lines the guide shows, in a program that builds.
#include <QApplication>
#include <QMainWindow>

#include <corvane/qt/ClassicRibbon.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* classic = new corvane::qt::ClassicRibbon(&window);
    window.setMenuWidget(classic);
    classic->attachToWindow();
    QImage open(24, 24, QImage::Format_ARGB32);
    open.fill(Qt::darkYellow);
    const int picture = classic->imageList().add("open", open);  // the classic picks by position
    classic->setTheme(corvane::qt::ClassicRibbon::Theme::Blue);
    classic->setCaption("Report - Viewer");
    classic->addTab("file", "File");
    classic->addCat("doc", "file", "Document");
    classic->addButton("open", "doc", "Open", picture);  // throws corvane::qt::Error on a failure
    classic->refresh();
    QObject::connect(classic, &corvane::qt::ClassicRibbon::buttonClicked,
                     [](const QString& id, const QString&) { qInfo("%s", qPrintable(id)); });
    window.resize(700, 400);
    window.show();
    return app.exec();
}
