// The desktop window's form object: twips to pixels, window states and the late-bound members.
#include "views/qt/QtForm.h"

#include <algorithm>
#include <cmath>

#include "host/FormArguments.h"
#include "host/HostError.h"

namespace corvane::views {

namespace {

// Keeps a window's normal placement in twips in normal_, beside the whole pixels the widget sits
// on, and publishes a pixel rectangle for the form's handle. Late-bound names arrive through get,
// put and call and end in the typed methods; a placement written by a caller goes through move,
// which checks it, stores it and then applies it to the widget. Changes that start at the window
// travel the other way, through windowGeometryChanged into normal_. Both ways finish in
// syncHandle, which does nothing once the form is unloaded.
constexpr float TwipsPerPixel = 15;
constexpr int CannotMoveMinMax = 384;

// The clamp keeps the conversion to int defined for huge values. Rounding loses twips: 1000 is
// 66.67 pixels, becomes 67, and toTwips gives 1005 for it, which is why normal_ is kept and not
// recomputed from the widget.
int toPixels(float twips) {
    const double px = host::roundHalfEven(double(twips) / TwipsPerPixel);
    return int(std::clamp(px, -1e6, 1e6));
}

float toTwips(int pixels) {
    return float(pixels) * TwipsPerPixel;
}

}  // namespace

QtForm::QtForm(QWidget& window, host::WindowServices& services)
    : window_(&window),
      services_(services),
      normal_{toTwips(window.x()), toTwips(window.y()), toTwips(window.width()),
              toTwips(window.height())} {
    // The handle has to exist before syncHandle can publish a rectangle under it.
    hwnd_ = services_.createWindow();
    syncHandle();
}

QtForm::~QtForm() {
    // unload has already given the handle up, so it is destroyed here only if unload never ran.
    // The widget itself is not deleted; the form only points to it.
    if (!unloaded_) services_.destroyWindow(hwnd_);
}

// ---- Reads. A normal window answers from the form's own twips; a minimised or maximised one
// from where the window really is.

float QtForm::left() const {
    // window_ is a QPointer and turns null by itself when the widget is destroyed; the last normal
    // placement then goes on answering.
    if (windowState() == Normal || !window_) return normal_.left;
    return toTwips(window_->x());
}

float QtForm::top() const {
    if (windowState() == Normal || !window_) return normal_.top;
    return toTwips(window_->y());
}

float QtForm::width() const {
    if (windowState() == Normal || !window_) return normal_.width;
    return toTwips(window_->width());
}

float QtForm::height() const {
    if (windowState() == Normal || !window_) return normal_.height;
    return toTwips(window_->height());
}

int16_t QtForm::windowState() const {
    if (!window_) return Normal;
    const Qt::WindowStates s = window_->windowState();
    // Qt can report minimised and maximised together, for a maximised window that was then
    // minimised, so the minimised flag is tested first. Full screen counts as maximised.
    if (s & Qt::WindowMinimized) return Minimized;
    if (s & (Qt::WindowMaximized | Qt::WindowFullScreen)) return Maximized;
    return Normal;
}

std::string QtForm::caption() const {
    return window_ ? window_->windowTitle().toStdString() : std::string();
}

// ---- Acting on the window.

void QtForm::requireNormal() const {
    if (windowState() != Normal) {
        throw host::HostError(CannotMoveMinMax,
                              "A form can't be moved or sized while minimized or maximized",
                              "Form");
    }
}

void QtForm::applyNormal() {
    if (window_) {
        window_->setGeometry(toPixels(normal_.left), toPixels(normal_.top),
                             std::max(0, toPixels(normal_.width)),
                             std::max(0, toPixels(normal_.height)));
    }
    syncHandle();
}

void QtForm::move(float left, float top, std::optional<float> width, std::optional<float> height) {
    // Every check comes before the first assignment, so a call that throws leaves both normal_ and
    // the window as they were.
    requireNormal();
    host::requireFinite(left);
    host::requireFinite(top);
    if ((width && host::requireFinite(*width) < 0) ||
        (height && host::requireFinite(*height) < 0)) {
        throw host::HostError(host::err::InvalidPropertyValue);
    }
    normal_.left = left;
    normal_.top = top;
    if (width) normal_.width = *width;
    if (height) normal_.height = *height;
    applyNormal();
}

// The state is set rather than shown, so a form that is not shown yet takes it when it is.
void QtForm::setWindowState(int16_t state) {
    if (state < Normal || state > Maximized) {
        throw host::HostError(host::err::InvalidPropertyValue);
    }
    if (!window_) return;
    // Only the three placement flags are cleared; others, such as the active flag, pass through.
    // For Normal nothing is added afterwards, so the clearing is itself the restore. normal_ is
    // not touched, and still holds the placement to return to.
    Qt::WindowStates s = window_->windowState() &
                         ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    if (state == Minimized) s |= Qt::WindowMinimized;
    if (state == Maximized) s |= Qt::WindowMaximized;
    window_->setWindowState(s);
    syncHandle();
}

void QtForm::setCaption(const std::string& caption) {
    if (window_) window_->setWindowTitle(QString::fromStdString(caption));
}

void QtForm::unload() {
    if (unloaded_) return;
    // Set before the handle is destroyed and the window closed, so that an unload reached again
    // from the closing returns at once and a late geometry report no longer writes to the
    // destroyed handle.
    unloaded_ = true;
    services_.destroyWindow(hwnd_);
    if (window_) window_->close();
}

// Only the parts that really moved are taken over, so the twips a Move wrote survive the
// rounding to pixels.
void QtForm::windowGeometryChanged() {
    if (window_ && windowState() == Normal) {
        const QRect g = window_->geometry();
        // Compared in pixels, not twips: a stored left of 1000 stands at pixel 67, so a report of
        // 67 keeps 1000, while a report of 70 replaces it with 1050.
        if (g.x() != toPixels(normal_.left)) normal_.left = toTwips(g.x());
        if (g.y() != toPixels(normal_.top)) normal_.top = toTwips(g.y());
        if (g.width() != toPixels(normal_.width)) normal_.width = toTwips(g.width());
        if (g.height() != toPixels(normal_.height)) normal_.height = toTwips(g.height());
    }
    syncHandle();
}

void QtForm::syncHandle() {
    if (unloaded_) return;
    QRect g = window_ ? window_->geometry() : QRect();
    // A normal window publishes the stored twips, so the rectangle agrees with what left, top,
    // width and height answer. The widget's own geometry counts only while it is minimised or
    // maximised.
    if (!window_ || windowState() == Normal) {
        g = QRect(toPixels(normal_.left), toPixels(normal_.top), toPixels(normal_.width),
                  toPixels(normal_.height));
    }
    // The right and bottom edges are added up by hand because QRect::right() and bottom() lie one
    // pixel short of them: x 10 with width 100 gives 110 here, not 109.
    services_.setWindowRect(hwnd_, {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()});
}

// ---- Late-bound members.

host::Variant QtForm::get(std::string_view name, const host::Args& args) {
    using host::sameName;
    if (sameName(name, "Left")) return host::Variant(left());
    if (sameName(name, "Top")) return host::Variant(top());
    if (sameName(name, "Width")) return host::Variant(width());
    if (sameName(name, "Height")) return host::Variant(height());
    if (sameName(name, "ScaleWidth")) return host::Variant(scaleWidth());
    if (sameName(name, "ScaleHeight")) return host::Variant(scaleHeight());
    if (sameName(name, "WindowState")) return host::Variant(windowState());
    if (sameName(name, "Caption")) return host::Variant(caption());
    if (sameName(name, "hwnd")) return host::Variant(int32_t(hwnd_));
    if (sameName(name, "Unloaded")) return host::Variant::boolean(unloaded_);
    return Object::get(name, args);
}

void QtForm::put(std::string_view name, const host::Variant& value) {
    using host::sameName;
    if (sameName(name, "Left")) {
        // Single properties go through move too, so they meet the same checks and fail while the
        // window is minimised or maximised. The other coordinate is passed back from normal_
        // unrounded, and a size left out stays.
        move(value.toFiniteSingle(), normal_.top);
    } else if (sameName(name, "Top")) {
        move(normal_.left, value.toFiniteSingle());
    } else if (sameName(name, "Width") || sameName(name, "ScaleWidth")) {
        move(normal_.left, normal_.top, host::formSizeArgument(value));
    } else if (sameName(name, "Height") || sameName(name, "ScaleHeight")) {
        move(normal_.left, normal_.top, std::nullopt, host::formSizeArgument(value));
    } else if (sameName(name, "WindowState")) {
        setWindowState(value.toInteger());
    } else if (sameName(name, "Caption")) {
        setCaption(value.toString());
    } else {
        Object::put(name, value);
    }
}

host::Variant QtForm::call(std::string_view name, host::Args& args) {
    using host::sameName;
    if (sameName(name, "Move")) {
        // The current top goes in so that a Move giving only the left edge keeps it.
        const host::FormMove m = host::readFormMove(args, normal_.top);
        move(m.left, m.top, m.width, m.height);
        return {};
    }
    if (sameName(name, "Unload")) {
        unload();
        return {};
    }
    return Object::call(name, args);
}

}  // namespace corvane::views
