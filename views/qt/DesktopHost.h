// The desktop host: a frameless top-level window whose top is a control's surface and whose body
// is an event log, with the form, container and menu presenter a control needs to live in it;
// and the one call that runs a control in such a window until the user closes it.
#pragma once

#include <QPlainTextEdit>
#include <QSizeGrip>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "host/Surface.h"
#include "views/qt/QtContainer.h"
#include "views/qt/QtForm.h"
#include "views/qt/QtMenuPresenter.h"
#include "views/qt/SurfaceWidget.h"

namespace corvane::views {

// The window is its control's form: form() is the host form object backed by it (moving,
// sizing, minimising, maximising and closing this window), registered with the shared window
// services, and the surface stops painting while their update lock holds the form's handle.
// container() is the control site to create a control in: it writes events and notices to the
// log and, unless the host sets its own handler, minimises, maximises and restores the window on
// the main control's MinForm and MaxForm. A change of the window's size runs the resize handler
// (the control's Resize, which reads the form's ScaleWidth).
class DesktopHost : public QWidget {
    Q_OBJECT

public:
    explicit DesktopHost(QWidget* parent = nullptr);
    ~DesktopHost() override;

    // The surface shown at the top, or none; see SurfaceWidget::setSurface.
    void setSurface(host::Surface* surface);
    void setResizeHandler(std::function<void()> handler) { resizeHandler_ = std::move(handler); }

    const std::shared_ptr<QtForm>& form() const { return form_; }
    QtContainer& container() { return container_; }
    // Shows the menus the window owns, for as long as the form's handle lasts.
    QtMenuPresenter& menuPresenter() { return *menus_; }
    SurfaceWidget& surfaceWidget() { return *surfaceWidget_; }
    QPlainTextEdit& eventLog() { return *log_; }

    void appendLog(const std::string& line);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    SurfaceWidget* surfaceWidget_;
    QPlainTextEdit* log_;
    QSizeGrip* grip_;
    std::shared_ptr<QtForm> form_;
    QtContainer container_;
    std::shared_ptr<QtMenuPresenter> menus_;
    std::function<void()> resizeHandler_;
};

// Makes sure a QApplication exists, which windows need: true when one exists or was made (on the
// platform Qt picks), false when there is no display to open windows on (neither
// QT_QPA_PLATFORM, DISPLAY nor WAYLAND_DISPLAY is set). Call it before anything renders or
// measures text: that makes a plain GUI application, which cannot show windows, and once it
// exists this throws std::logic_error. The application made here lives until a
// runDesktopWindow ends; a program that wants it gone at its end holds its own QApplication
// instead, made first and destroyed before the program returns from main.
bool ensureWidgetApplication();

// Runs a control in a desktop host window until the window is closed, by the user or by the
// control unloading its form, and returns the event loop's exit code. setup runs once the
// window exists and before it shows: the caller points the control at window.form() (as host
// form and ParentForm), routes the control's events into window.container() and sets the resize
// handler. The menus the window owns are shown with QMenu while it runs. The application
// ensureWidgetApplication made goes when the run ends.
// Throws std::runtime_error when there is no display.
int runDesktopWindow(host::Surface& surface, const std::function<void(DesktopHost&)>& setup);

}  // namespace corvane::views
