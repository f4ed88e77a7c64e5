// The host form object of a desktop window: the late-bound members a control reads and calls on
// its form (position, size, window state, Move, Unload, hwnd, Caption), acting on a real
// top-level QWidget.
#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>

#include "host/Object.h"
#include "host/WindowServices.h"

namespace corvane::views {

// Geometry is in twips, 15 to a logical pixel. The form keeps the twips of its normal
// placement itself, so reads after a Move give back exactly what was written even though the
// window sits on whole pixels; a window moved or sized by other means (the window manager, a
// size grip) is taken over when the host reports it through windowGeometryChanged.
//
// The window is registered with the window services under a handle ("hwnd") for as long as
// the form is loaded, with its screen rectangle kept in step. A form whose window has gone
// answers its reads and ignores what would act on the window.
class QtForm : public host::Object {
public:
    static constexpr int16_t Normal = 0;
    static constexpr int16_t Minimized = 1;
    static constexpr int16_t Maximized = 2;

    explicit QtForm(QWidget& window,
                    host::WindowServices& services = host::WindowServices::shared());
    QtForm(const QtForm&) = delete;
    QtForm& operator=(const QtForm&) = delete;
    ~QtForm() override;

    float left() const;
    float top() const;
    float width() const;
    float height() const;
    // The window has no frame, so the inner size is the outer size.
    float scaleWidth() const { return width(); }
    float scaleHeight() const { return height(); }
    int16_t windowState() const;
    std::string caption() const;
    bool unloaded() const { return unloaded_; }
    host::WindowHandle hwnd() const { return hwnd_; }

    // Moves and sizes the normal window; what is not given stays. Error 384 while minimised or
    // maximised, 6 for a value that is infinite or not a number, 380 for a negative size.
    void move(float left, float top, std::optional<float> width = {},
              std::optional<float> height = {});
    // 0 restores, 1 minimises, 2 maximises the window; other values are error 380.
    void setWindowState(int16_t state);
    void setCaption(const std::string& caption);
    // Closes the window and gives up its handle; the host's event loop ends with its last window.
    void unload();

    // The host calls this when the window was moved, sized or changed state, so the handle's
    // rectangle follows and a normal window's new place becomes the form's.
    void windowGeometryChanged();

    // Late-bound: "Left", "Top", "Width", "Height", "ScaleWidth", "ScaleHeight" (Single),
    // "WindowState" (Integer), "Caption", "hwnd" (Long), "Unloaded" (Boolean); methods "Move"
    // (left[, top, width, height]; arguments left Empty keep their value) and "Unload".
    host::Variant get(std::string_view name, const host::Args& args = {}) override;
    void put(std::string_view name, const host::Variant& value) override;
    host::Variant call(std::string_view name, host::Args& args) override;
    using host::Object::call;
    std::string typeName() const override { return "Form"; }

private:
    struct Rect {
        float left, top, width, height;
    };
    void requireNormal() const;
    void applyNormal();
    void syncHandle();

    QPointer<QWidget> window_;
    host::WindowServices& services_;
    host::WindowHandle hwnd_ = 0;
    Rect normal_;
    bool unloaded_ = false;
};

}  // namespace corvane::views
