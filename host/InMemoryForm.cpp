// The in-memory form's geometry, window state and late-bound members.
#include "host/InMemoryForm.h"

#include <algorithm>
#include <cmath>

#include "host/FormArguments.h"
#include "host/HostError.h"

namespace corvane::host {
namespace {

// Models a form as two rectangles in twips, the normal one and the screen, with the window state
// choosing which one is reported. Changes to position, size, state or screen pass through
// syncWindow, which converts the current rectangle to pixels for the window services. The
// late-bound entry points translate names and values and then use the same typed methods, so both
// routes meet the same checks.
constexpr int kCannotMoveMinMax = 384;

void requireSize(float twips) {
    if (requireFinite(twips) < 0) throw HostError(err::InvalidPropertyValue);
}

// Clamped far outside any screen, so that a form as wide as a Single allows still has a window
// rectangle whose edges are whole numbers.
int32_t toPixels(double twips) {
    // At 15 twips to a pixel, 12000 x 9000 twips gives 800 x 600. The limit of 1e9 also fits
    // int32_t, so the cast cannot overflow.
    return int32_t(std::clamp(std::round(twips / 15.0), -1e9, 1e9));
}

}  // namespace

InMemoryForm::InMemoryForm(float width, float height, WindowServices& services)
    : services_(services), hwnd_(0), normal_{0, 0, width, height}, screen_{0, 0, 28800, 16200} {
    hwnd_ = services_.createWindow();
    syncWindow();
}

InMemoryForm::~InMemoryForm() {
    // unload() has already destroyed the window when unloaded_ is set, so it is released once.
    if (!unloaded_) services_.destroyWindow(hwnd_);
}

const InMemoryForm::Rect& InMemoryForm::current() const {
    // A minimized form still reports its normal rectangle.
    return windowState_ == Maximized ? screen_ : normal_;
}

float InMemoryForm::left() const {
    return current().left;
}
float InMemoryForm::top() const {
    return current().top;
}
float InMemoryForm::width() const {
    return current().width;
}
float InMemoryForm::height() const {
    return current().height;
}

void InMemoryForm::requireNormal() const {
    if (windowState_ != Normal) {
        throw HostError(kCannotMoveMinMax,
                        "A form can't be moved or sized while minimized or maximized", "Form");
    }
}

void InMemoryForm::syncWindow() {
    const Rect& r = current();
    // Right and bottom are rounded from the summed edges, not from a rounded size: left 100 and
    // width 100 give pixels 7 to 13. Adding as double keeps two large Singles from overflowing.
    services_.setWindowRect(
        hwnd_, {toPixels(r.left), toPixels(r.top), toPixels(double(r.left) + double(r.width)),
                toPixels(double(r.top) + double(r.height))});
}

void InMemoryForm::move(float left, float top, std::optional<float> width,
                        std::optional<float> height) {
    // All checks come before the first assignment, so a rejected move leaves the form and its
    // count unchanged. The state is tested first, so error 384 wins over a bad value.
    requireNormal();
    requireFinite(left);
    requireFinite(top);
    if (width) requireSize(*width);
    if (height) requireSize(*height);
    normal_.left = left;
    normal_.top = top;
    if (width) normal_.width = *width;
    if (height) normal_.height = *height;
    ++moveCount_;
    syncWindow();
}

void InMemoryForm::setWindowState(int16_t state) {
    if (state < Normal || state > Maximized) throw HostError(err::InvalidPropertyValue);
    // normal_ is left alone, so going back to Normal restores the earlier position and size.
    windowState_ = state;
    syncWindow();
}

void InMemoryForm::unload() {
    if (unloaded_) return;
    unloaded_ = true;
    services_.destroyWindow(hwnd_);
}

void InMemoryForm::setScreenSize(float width, float height) {
    requireSize(width);
    requireSize(height);
    screen_.width = width;
    screen_.height = height;
    syncWindow();
}

Variant InMemoryForm::get(std::string_view name, const Args& args) {
    if (sameName(name, "Left")) return Variant(left());
    if (sameName(name, "Top")) return Variant(top());
    if (sameName(name, "Width")) return Variant(width());
    if (sameName(name, "Height")) return Variant(height());
    if (sameName(name, "ScaleWidth")) return Variant(scaleWidth());
    if (sameName(name, "ScaleHeight")) return Variant(scaleHeight());
    if (sameName(name, "WindowState")) return Variant(windowState_);
    if (sameName(name, "Caption")) return Variant(caption_);
    if (sameName(name, "hwnd")) return Variant(int32_t(hwnd_));
    if (sameName(name, "Unloaded")) return Variant::boolean(unloaded_);
    return Object::get(name, args);
}

void InMemoryForm::put(std::string_view name, const Variant& value) {
    if (sameName(name, "Left")) {
        // The other coordinate is passed back unchanged, because move always takes both. Each such
        // put therefore counts as a move and fails with 384 unless the form is normal.
        move(value.toFiniteSingle(), normal_.top);
    } else if (sameName(name, "Top")) {
        move(normal_.left, value.toFiniteSingle());
    } else if (sameName(name, "Width") || sameName(name, "ScaleWidth")) {
        move(normal_.left, normal_.top, formSizeArgument(value));
    } else if (sameName(name, "Height") || sameName(name, "ScaleHeight")) {
        move(normal_.left, normal_.top, std::nullopt, formSizeArgument(value));
    } else if (sameName(name, "WindowState")) {
        setWindowState(value.toInteger());
    } else if (sameName(name, "Caption")) {
        caption_ = value.toString();
    } else {
        Object::put(name, value);
    }
}

Variant InMemoryForm::call(std::string_view name, Args& args) {
    if (sameName(name, "Move")) {
        const FormMove m = readFormMove(args, normal_.top);
        move(m.left, m.top, m.width, m.height);
        return {};
    }
    if (sameName(name, "Unload")) {
        unload();
        return {};
    }
    return Object::call(name, args);
}

}  // namespace corvane::host
