// The host form over a container's top-level window.
#include "com/shell/WindowForm.h"

#include <cmath>
#include <string>

#include "host/HostError.h"
#include "host/win/Utf16.h"
#include "views/win/NativeMenuPresenter.h"

namespace corvane::com {

namespace {

// A twip is 1/1440 inch, so 15 to a pixel corresponds to 96 pixels per inch; the factor is fixed
// and does not follow the screen's setting.
constexpr float TwipsPerPixel = 15.0f;

host::ScreenRect screenRect(const RECT& r) {
    return {int32_t(r.left), int32_t(r.top), int32_t(r.right), int32_t(r.bottom)};
}

int pixels(const host::Variant& twips) {
    const float v = twips.toSingle();
    // lround has no defined result for an infinity or NaN, so those are turned away first.
    if (!std::isfinite(v)) throw host::HostError(host::err::Overflow);
    // Rounds to the nearest pixel, halves away from zero: 1500 twips give 100 pixels, and 1508
    // give 100.53 and so 101.
    return int(std::lround(v / TwipsPerPixel));
}

}  // namespace

WindowForm::WindowForm(HWND window, host::WindowServices& services)
    : window_(window), services_(services) {
    ::GetWindowRect(window_, &outer_);
    // The window is known by its own handle, so that a lock the control takes through "hwnd" is
    // the platform's lock of this window. A handle the services gave already to a window of their
    // own (or no window at all) leaves the form one of theirs.
    const host::WindowHandle own = host::WindowHandle(HandleToLong(window_));
    handle_ = ::IsWindow(window_) && services_.attachWindow(own, screenRect(outer_))
                  ? own
                  : services_.createWindow(screenRect(outer_));
    // The presenter is bound to the real window even when handle_ is one the services made up.
    services_.setWindowMenuPresenter(handle_,
                                     std::make_shared<views::win::NativeMenuPresenter>(window_));
    syncHandle();
}

WindowForm::~WindowForm() {
    services_.destroyWindow(handle_);
}

void WindowForm::syncHandle() {
    // Returning early keeps both rectangles as last read, which is what lets get answer after the
    // window has gone.
    if (!alive()) return;
    ::GetWindowRect(window_, &outer_);
    ::GetClientRect(window_, &client_);
    services_.setWindowRect(handle_, screenRect(outer_));
}

host::Variant WindowForm::get(std::string_view name, const host::Args& args) {
    if (!args.empty()) unsupported(name);
    // The window can be moved or sized without the form being told, so each read fetches the
    // rectangles again first.
    syncHandle();
    using host::sameName;
    auto twips = [](LONG px) { return host::Variant(float(px) * TwipsPerPixel); };
    if (sameName(name, "Left")) return twips(outer_.left);
    if (sameName(name, "Top")) return twips(outer_.top);
    if (sameName(name, "Width")) return twips(outer_.right - outer_.left);
    if (sameName(name, "Height")) return twips(outer_.bottom - outer_.top);
    if (sameName(name, "ScaleWidth")) return twips(client_.right - client_.left);
    if (sameName(name, "ScaleHeight")) return twips(client_.bottom - client_.top);
    if (sameName(name, "hwnd")) return host::Variant(int32_t(handle_));
    if (sameName(name, "WindowState")) {
        int16_t state = 0;
        if (alive() && ::IsIconic(window_))
            state = 1;
        else if (alive() && ::IsZoomed(window_))
            state = 2;
        return host::Variant(state);
    }
    if (sameName(name, "Caption")) {
        if (!alive()) return host::Variant(std::string());
        // The extra character is room for the terminator. The buffer is then cut to the count
        // really copied, since the length reported beforehand may be larger than the text.
        std::wstring text(size_t(::GetWindowTextLengthW(window_)) + 1, L'\0');
        text.resize(size_t(::GetWindowTextW(window_, text.data(), int(text.size()))));
        return host::Variant(host::win::narrow(text));
    }
    unsupported(name);
}

void WindowForm::put(std::string_view name, const host::Variant& value) {
    using host::sameName;
    if (sameName(name, "WindowState")) {
        const int16_t state = value.toInteger();
        if (state < 0 || state > 2) throw host::HostError(host::err::InvalidPropertyValue);
        // Indexed by state, so the order must stay normal, minimised, maximised; the range check
        // above keeps the index inside the array.
        static constexpr int shows[] = {SW_RESTORE, SW_MINIMIZE, SW_MAXIMIZE};
        if (alive()) ::ShowWindow(window_, shows[state]);
        syncHandle();
        return;
    }
    if (sameName(name, "Caption")) {
        if (alive()) ::SetWindowTextW(window_, host::win::widen(value.toString()).c_str());
        return;
    }
    if (sameName(name, "Left") || sameName(name, "Top")) {
        // Move needs a left even when only the top changes, so both are read and one is replaced.
        // With the top at 40 pixels, putting 1500 to Left passes 1500 and 600, which Move turns
        // into 100 and 40; leaving out width and height keeps the size.
        host::Args to{get("Left"), get("Top")};
        to[sameName(name, "Left") ? 0 : 1] = value;
        call("Move", to);
        return;
    }
    unsupported(name);
}

host::Variant WindowForm::call(std::string_view name, host::Args& args) {
    using host::sameName;
    if (sameName(name, "Move")) {
        if (args.empty() || args.size() > 4) throw host::HostError(host::err::InvalidProcedureCall);
        // The values left out below are filled from outer_, so it must be current. They are taken
        // in pixels as they stand, with no trip through twips and back.
        syncHandle();
        auto given = [&](size_t i) { return i < args.size() && !args[i].isEmpty(); };
        const int left = pixels(args[0]);
        const int top = given(1) ? pixels(args[1]) : int(outer_.top);
        const int width = given(2) ? pixels(args[2]) : int(outer_.right - outer_.left);
        const int height = given(3) ? pixels(args[3]) : int(outer_.bottom - outer_.top);
        if (width < 0 || height < 0) throw host::HostError(host::err::InvalidPropertyValue);
        if (alive()) {
            ::SetWindowPos(window_, nullptr, left, top, width, height,
                           SWP_NOZORDER | SWP_NOACTIVATE);
        }
        // Windows or the window itself may have adjusted the requested rectangle, so the result is
        // read back and passed to the services before the caller goes on.
        syncHandle();
        return {};
    }
    if (sameName(name, "Unload")) {
        // The control that asks is inside the window: it closes once the call has returned.
        if (alive()) ::PostMessageW(window_, WM_CLOSE, 0, 0);
        return {};
    }
    unsupported(name);
}

}  // namespace corvane::com
