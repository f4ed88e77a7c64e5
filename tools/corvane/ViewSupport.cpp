// The Qt view's metrics, renderer and desktop window, when the tool is built with them.
#include "tools/corvane/ViewSupport.h"

#include <cstdlib>
#include <string_view>

#include "host/HostError.h"
#include "tools/corvane/ScriptRunner.h"

#if CORVANE_WITH_QT
#include <QPixmap>
#include <QTimer>

#include "chrome/Accessibility.h"
#include "classic/VERIrazarUravuduz.h"
#include "core/DEREdededUriderav.h"
#include "views/qt/AccessibleRibbon.h"
#include "views/qt/DesktopHost.h"
#include "views/qt/PngRenderer.h"
#include "views/qt/QtTextMetrics.h"
#endif

namespace corvane::cli {

#if CORVANE_WITH_QT

namespace {

// An unset variable and one set to nothing both give an empty view, so callers need only one test.
// The view points into the process environment; copy it if it must outlast a change there.
std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

}  // namespace

bool haveView() {
    return true;
}

std::unique_ptr<host::TextMetrics> makeFontMetrics() {
    return std::make_unique<views::QtTextMetrics>();
}

void renderPng(const host::Surface& surface, const std::string& path) {
    views::savePng(surface, path);
}

std::string prepareWindow() {
    // The offscreen and minimal platforms (the tests choose the first) would run a window
    // nobody sees, which nobody would close.
    const std::string_view platform = environment("QT_QPA_PLATFORM");
    // A prefix test, because Qt lets options follow the platform name: "minimal:enable_fonts"
    // counts as hidden too. An unset variable matches neither, which leaves the choice to the
    // display variables.
    const bool hidden = platform.starts_with("offscreen") || platform.starts_with("minimal");
    if (hidden || (environment("DISPLAY").empty() && environment("WAYLAND_DISPLAY").empty())) {
        return "no display: the window was not opened";
    }
    if (!views::ensureWidgetApplication()) return "no display: the window was not opened";
    return {};
}

bool runWindow(ScriptRunner& runner) {
    // Asked for first because this makes and shows the control if no statement has done so yet;
    // the form is tested only after that.
    HostedControl& control = runner.control();
    const host::InMemoryForm& form = runner.form();
    // Returning here, before the guard below exists, means leaveWindow is not called for a window
    // that was never entered.
    if (form.unloaded()) return false;
    // Unset or non-numeric text converts to 0, and the test for a positive value further down then
    // starts no timer; "1500" closes the window after 1.5 seconds.
    const int autoCloseMs =
        std::atoi(std::string(environment("CORVANE_WINDOW_AUTOCLOSE_MS")).c_str());
    const std::string grabPath(environment("CORVANE_WINDOW_GRAB"));
    // The control goes back to the in-memory form when the run ends, however it ends.
    struct Leave {
        ScriptRunner& runner;
        ~Leave() { runner.leaveWindow(); }
    } leave{runner};
    views::runDesktopWindow(control.surface(), [&](views::DesktopHost& window) {
        const std::shared_ptr<views::QtForm>& windowForm = window.form();
        // Place, size and state are set before the resize handler is installed, so this move does
        // not run the control's Resize through it.
        windowForm->move(form.left(), form.top(), form.width(), form.height());
        if (form.windowState() != host::InMemoryForm::Normal) {
            windowForm->setWindowState(form.windowState());
        }
        windowForm->setCaption(form.caption());
        runner.enterWindow(windowForm, window.container());
        window.setResizeHandler([&runner] { runner.resizeControl(); });
        // Assistive tools read the ribbon from the window as they read the embedded widgets.
        if (auto* main = dynamic_cast<core::DEREdededUriderav*>(&control.object())) {
            // The tree is built anew at each call, so it reflects the control at that moment. The
            // captured pointer is not owned: the runner must keep the control alive while the
            // model can be called.
            views::setAccessibleModel(window.surfaceWidget(),
                                      [main] { return chrome::accessibleTree(*main); });
        } else if (auto* other = dynamic_cast<classic::VERIrazarUravuduz*>(&control.object())) {
            views::setAccessibleModel(window.surfaceWidget(),
                                      [other] { return chrome::accessibleTree(*other); });
        }
        if (autoCloseMs > 0) {
            // The window is the timer's context object, so Qt drops the call if the window is
            // destroyed first and the captured reference cannot dangle. The grab comes before
            // unload, while there is still a window to paint.
            QTimer::singleShot(autoCloseMs, &window, [&window, grabPath] {
                if (!grabPath.empty()) window.grab().save(QString::fromStdString(grabPath), "PNG");
                window.form()->unload();
            });
        }
    });
    return true;
}

#else

bool haveView() {
    return false;
}

std::unique_ptr<host::TextMetrics> makeFontMetrics() {
    return std::make_unique<host::FixedTextMetrics>();
}

void renderPng(const host::Surface&, const std::string& path) {
    throw host::HostError(host::err::InvalidProcedureCall,
                          "Cannot render " + path + ": this build has no Qt view to paint with");
}

std::string prepareWindow() {
    // Never empty in this build, so a caller that heeds the result does not go on to runWindow.
    return "this build has no Qt view: the window was not opened";
}

bool runWindow(ScriptRunner&) {
    return false;
}

#endif

}  // namespace corvane::cli
