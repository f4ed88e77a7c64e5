// The desktop host window, the widget application it needs and the call that runs a control in
// it.
#include "views/qt/DesktopHost.h"

#include <QApplication>
#include <QFontDatabase>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <stdexcept>

#include "host/WindowServices.h"
#include "views/qt/QtFonts.h"

namespace corvane::views {

namespace {

// Room for a few lines of log under a ribbon, for a host that does not size the window.
constexpr QSize DefaultSize(900, 360);
constexpr int LogLines = 2000;

}  // namespace

DesktopHost::DesktopHost(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      surfaceWidget_(new SurfaceWidget(this)),
      log_(new QPlainTextEdit(this)),
      grip_(new QSizeGrip(this)),
      form_(std::make_shared<QtForm>(*this)),
      container_(form_),
      menus_(std::make_shared<QtMenuPresenter>(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(surfaceWidget_);
    layout->addWidget(log_, 1);

    log_->setReadOnly(true);
    log_->setMaximumBlockCount(LogLines);
    log_->setFrameShape(QFrame::NoFrame);
    log_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    log_->setPlaceholderText(QStringLiteral("Events raised by the control appear here."));
    // The window has no frame to pull at; the grip in the corner sizes it.
    grip_->raise();

    surfaceWidget_->setLockWindow(&host::WindowServices::shared(), form_->hwnd());
    host::WindowServices::shared().setWindowMenuPresenter(form_->hwnd(), menus_);
    container_.setLogSink([this](const std::string& line) { appendLog(line); });
    container_.setEventHandler([this](std::string_view name, const host::Args&) {
        QtContainer::applyWindowRequest(*form_, name);
    });
    resize(DefaultSize);
    form_->windowGeometryChanged();
}

// The form may outlive the window (the control holds it); it then stops acting on a window.
DesktopHost::~DesktopHost() = default;

void DesktopHost::setSurface(host::Surface* surface) {
    surfaceWidget_->setSurface(surface);
}

void DesktopHost::appendLog(const std::string& line) {
    log_->appendPlainText(QString::fromStdString(line));
}

void DesktopHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize grip = grip_->sizeHint();
    grip_->setGeometry(width() - grip.width(), height() - grip.height(), grip.width(),
                       grip.height());
    form_->windowGeometryChanged();
    if (std::function<void()> handler = resizeHandler_) handler();
}

void DesktopHost::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    form_->windowGeometryChanged();
}

void DesktopHost::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) form_->windowGeometryChanged();
}

// ---- The widget application and the window's run ---------------------------------------------

namespace {

// The application ensureWidgetApplication made, if it made one. It is not destroyed when the
// process exits: by then the toolkit's own statics, which its destructor still uses, may be gone.
QApplication*& madeApplication() {
    static QApplication* app = nullptr;
    return app;
}

}  // namespace

bool ensureWidgetApplication() {
    if (QCoreApplication* existing = QCoreApplication::instance()) {
        if (!qobject_cast<QApplication*>(existing)) {
            throw std::logic_error(
                "windows need a QApplication, and a plain GUI application exists already: "
                "make the widget application before anything paints or measures text");
        }
        return true;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return false;
    }
    QtFonts::addHostFontFiles();
    // Qt keeps references to argc and argv for the application's whole life.
    static int argc = 1;
    static char name[] = "corvane";
    static char* argv[] = {name, nullptr};
    madeApplication() = new QApplication(argc, argv);
    return true;
}

int runDesktopWindow(host::Surface& surface, const std::function<void(DesktopHost&)>& setup) {
    if (!ensureWidgetApplication()) {
        throw std::runtime_error(
            "there is no display to open the window on (DISPLAY, WAYLAND_DISPLAY and "
            "QT_QPA_PLATFORM are all unset)");
    }
    int code = 0;
    {
        DesktopHost window;
        window.setSurface(&surface);
        // The window lets go of the surface however the run ends.
        struct Restore {
            DesktopHost& window;
            ~Restore() { window.setSurface(nullptr); }
        } restore{window};
        if (setup) setup(window);
        if (!window.form()->unloaded()) {
            window.show();
            code = QApplication::exec();
        }
    }
    // The application made for the window goes while the toolkit is whole; painting and
    // measuring afterwards make a new one as they need it.
    delete madeApplication();
    madeApplication() = nullptr;
    return code;
}

}  // namespace corvane::views
