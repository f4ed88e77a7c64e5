// The host form of a control in a container's window: the late-bound members a control reads
// and calls on its form (position, size, window state, Move, Unload, hwnd, Caption), acting on
// the real top-level window the control sits in.
#pragma once

#include <windows.h>

#include <memory>

#include "host/Object.h"
#include "host/WindowServices.h"

namespace corvane::com {

// Geometry in twips, 15 to a pixel: Left, Top, Width and Height are the window's outer rectangle
// on the screen, ScaleWidth and ScaleHeight its client area. The window is registered with the
// window services for as long as the form lives, under its own handle, which "hwnd" gives, with
// its screen rectangle kept in step, so that the window-update lock of that handle locks the
// window itself; the menus it owns are shown as native popup menus of the window.
// Once the window has gone the form answers from what it last saw and acts on nothing.
class WindowForm : public host::Object {
public:
    explicit WindowForm(HWND window,
                        host::WindowServices& services = host::WindowServices::shared());
    WindowForm(const WindowForm&) = delete;
    WindowForm& operator=(const WindowForm&) = delete;
    ~WindowForm() override;

    HWND window() const { return window_; }
    host::WindowHandle handle() const { return handle_; }

    // Late-bound: "Left", "Top", "Width", "Height", "ScaleWidth", "ScaleHeight" (Single),
    // "WindowState" (Integer: 0 normal, 1 minimised, 2 maximised; a put of another value is
    // error 380), "Caption", "hwnd" (Long); methods "Move" (left[, top, width, height]) and
    // "Unload", which asks the window to close once the caller's handler has returned.
    host::Variant get(std::string_view name, const host::Args& args = {}) override;
    void put(std::string_view name, const host::Variant& value) override;
    host::Variant call(std::string_view name, host::Args& args) override;
    using host::Object::call;
    std::string typeName() const override { return "Form"; }

private:
    bool alive() const { return ::IsWindow(window_) != FALSE; }
    void syncHandle();

    HWND window_;
    host::WindowServices& services_;
    host::WindowHandle handle_ = 0;
    RECT outer_{0, 0, 0, 0};
    RECT client_{0, 0, 0, 0};
};

}  // namespace corvane::com
