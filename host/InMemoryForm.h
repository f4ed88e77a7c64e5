// A borderless host form kept in memory, for tests and the script runner: position, size and
// window state in twips, Move, Unload, Caption and a window handle, all reachable late-bound.
#pragma once

#include <optional>
#include <string>

#include "host/Object.h"
#include "host/WindowServices.h"

namespace corvane::host {

class InMemoryForm : public Object {
public:
    static constexpr int16_t Normal = 0;
    static constexpr int16_t Minimized = 1;
    static constexpr int16_t Maximized = 2;

    // A form at Left 0, Top 0 of the given size (twips), with a window registered with
    // services, in front of the windows made before it.
    explicit InMemoryForm(float width = 12000, float height = 9000,
                          WindowServices& services = WindowServices::shared());
    InMemoryForm(const InMemoryForm&) = delete;
    InMemoryForm& operator=(const InMemoryForm&) = delete;
    ~InMemoryForm() override;

    float left() const;
    float top() const;
    float width() const;
    float height() const;
    // The inner size; the form has no border, so it is the outer size.
    float scaleWidth() const { return width(); }
    float scaleHeight() const { return height(); }
    int16_t windowState() const { return windowState_; }
    const std::string& caption() const { return caption_; }
    bool unloaded() const { return unloaded_; }
    WindowHandle hwnd() const { return hwnd_; }
    // The number of times the form was moved or sized (Move or a position or size put).
    int moveCount() const { return moveCount_; }

    // Moves and sizes the normal form; what is not given stays. A form that is minimised or
    // maximised cannot be moved or sized (error 384); a value that is infinite or not a number
    // is error 6, a negative size error 380.
    void move(float left, float top, std::optional<float> width = {},
              std::optional<float> height = {});
    // 0 normal, 1 minimised, 2 maximised (filling the screen); other values are error 380.
    void setWindowState(int16_t state);
    void setCaption(std::string caption) { caption_ = std::move(caption); }
    // Closes the form: its window goes away, and unloaded() tells the host it was closed.
    void unload();
    // The screen a maximised form fills (twips); 28800 x 16200 unless set. Sizes are checked as
    // move checks them.
    void setScreenSize(float width, float height);

    // Late-bound: "Left", "Top", "Width", "Height", "ScaleWidth", "ScaleHeight" (Single),
    // "WindowState" (Integer), "Caption", "hwnd" (Long), "Unloaded" (Boolean); methods "Move"
    // (left, top[, width, height]; arguments left Empty keep their value) and "Unload".
    Variant get(std::string_view name, const Args& args = {}) override;
    void put(std::string_view name, const Variant& value) override;
    Variant call(std::string_view name, Args& args) override;
    using Object::call;
    std::string typeName() const override { return "Form"; }

private:
    struct Rect {
        float left, top, width, height;
    };
    const Rect& current() const;
    void requireNormal() const;
    void syncWindow();

    WindowServices& services_;
    WindowHandle hwnd_;
    Rect normal_;
    Rect screen_;
    int16_t windowState_ = Normal;
    std::string caption_;
    bool unloaded_ = false;
    int moveCount_ = 0;
};

}  // namespace corvane::host
