// Puts the installed ribbon widget in a window, builds a tab with a button, clicks it through
// Qt's own mouse events and checks the typed signal; the widget then goes before its window.
// Exits non-zero on the first difference.
#include <corvane/qt/Ribbon.h>

#include <QApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <cstdio>
#include <cstdlib>

namespace {

void expect(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "qt_consumer: %s\n", what);
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* ribbon = new corvane::qt::Ribbon(&window);
    window.setMenuWidget(ribbon);
    window.resize(900, 500);

    const corvane::qt::TabAdded tab = ribbon->addTab("layout", "page layout");
    expect(tab.index == 0 && tab.caption == "Page Layout", "addTab's index and caption");
    ribbon->addCat("clip", "layout", "Clipboard");
    ribbon->addButton("paste", "clip", "paste", {});

    QString clicked;
    QObject::connect(
        ribbon, &corvane::qt::Ribbon::buttonClicked,
        [&](const QString& id, const QString& caption) { clicked = id + "/" + caption; });
    window.show();
    app.processEvents();

    // The button lies at (530, 1300) twips on the control: 15 twips a pixel.
    QWidget* target = ribbon->childAt(35, 86);
    if (!target) target = ribbon;
    const QPoint at = target->mapFrom(ribbon, QPoint(35, 86));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }
    expect(clicked == "paste/Paste", "the click's buttonClicked signal");

    delete ribbon;
    std::puts("qt_consumer: ok");
    return 0;
}
