// A window that shows one surface live: it repaints only what the scene changed, through a back
// buffer so that nothing flickers, stops painting while the window-update lock holds its window,
// feeds the window's mouse and key messages into the surface, shows the tooltips of the elements
// under the pointer through a tooltip control and carries the field controls.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/ColumnIndex.h"
#include "host/Surface.h"
#include "host/WindowServices.h"
#include "views/win/DamageRegion.h"
#include "views/win/FieldControls.h"
#include "views/win/GdiRenderer.h"
#include "views/win/PictureCache.h"

namespace corvane::views::win {

// Geometry stays in twips in the scene, 15 to a pixel; the window paints at the 96 dpi the
// scene's fonts are measured at.
//
// Damage: every element's area is remembered as it was last shown; a change to an element damages
// its old and its new area, a load or unload the area it covers, and a change to the surface or to
// the stacking order the whole window. Only damaged areas are painted into the back buffer, with
// the elements that lie over them, back to front, and only they are copied to the window. The
// window is as high as the surface.
//
// Mouse: moves, presses, releases and double clicks of the left, right and middle buttons go to
// the surface in twips with the buttons held and the shift state (shift 1, ctrl 2, alt 4); a
// press captures the mouse until the last button is released, so the element that got the press
// gets the release outside the window too. The surface tells clicks and double clicks itself,
// from the elements and the times of the presses, with the system's double-click time.
//
// Keys: the window's key messages go to the surface (deliverKey, views/win/WinKeys.h); the
// characters of a key the surface used go nowhere, and while key tips or the focus frame show
// the window asks a dialog for every key. The window losing the keyboard or, as a popup, its
// activation ends keyboard access. The surface maps its points to the screen through the window
// (a menu the keyboard opens goes below its item), and a field the keyboard goes into gets the
// keyboard focus on its control.
class SurfaceWindow : public host::SurfaceObserver {
public:
    // A child window of parent at the rectangle (pixels of the parent's client area), or with no
    // parent a popup window at that place on the screen; shown. Fails with std::runtime_error
    // when the system makes no window.
    SurfaceWindow(HWND parent, const RECT& rect);
    SurfaceWindow(const SurfaceWindow&) = delete;
    SurfaceWindow& operator=(const SurfaceWindow&) = delete;
    ~SurfaceWindow() override;

    HWND hwnd() const { return hwnd_; }
    HWND toolTipWindow() const { return toolTips_; }

    // Shows the surface, or nothing; the window lets go of the surface it showed before. The
    // surface must outlive the window or be taken away first.
    void setSurface(host::Surface* surface);
    host::Surface* surface() const { return surface_; }

    // The window whose window-update lock stops painting, and the services that hold the lock
    // and are told the cursor position; window 0 for none. A lock the services hold on a
    // platform window stops painting too when it is this window or one it sits inside.
    void setLockWindow(host::WindowServices* services, host::WindowHandle window);
    bool paintingLocked() const;

    // What is damaged and not yet painted, in pixels.
    const DamageRegion& damage() const { return damage_; }
    // Paints the damage into the back buffer and the window now instead of when the window's
    // messages are next handled; nothing while the lock holds.
    void repaintDamage();
    // Paints the whole window afresh from the scene.
    void repaintAll();

    FieldControls* fields() const { return fields_.get(); }
    // Lets go of the picture bitmaps (they are made again as they are needed).
    void clearCaches() { pictures_.clear(); }

    // The back buffer: what the window shows, 0x00RRGGBB pixels in rows from the top.
    const uint32_t* pixels() const { return bits_; }
    int bufferWidth() const { return bufferSize_.cx; }
    int bufferHeight() const { return bufferSize_.cy; }

    // What the window shows: the back buffer with the field controls printed over it.
    RenderedSurface grab() const;

    // The pixel size of the surface.
    SIZE surfaceSize() const;

    // The text the tooltip control shows for the surface's tool: the tooltip of the element last
    // under the pointer.
    const std::wstring& toolTipText() const { return tipText_; }

    // Scene notices.
    void elementChanged(const host::Element& e) override;
    void elementLoaded(const host::Element& e) override;
    void elementUnloaded(const host::Element& e) override;
    void orderChanged() override;
    void surfaceChanged() override;
    // The window paints the scene as it stands when it paints, so a layout the control puts off
    // is made when the paint it schedules comes (or when the pointer reads the scene first).
    bool followsEveryChange() const override { return false; }
    void updateDeferred() override;
    void fieldFocusRequested(const host::Element& e) override;

    // The window class of every surface window.
    static const wchar_t* className() { return L"CorvaneSurface"; }

private:
    // An element, the area it showed when last told of and its pixels whether shown or not, in
    // the back-to-front order of the surface unless orderStale_.
    struct Entry {
        const host::Element* element;
        RECT area;
        RECT box;
    };

    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    // The area an element paints: its pixels when it is visible and draws something, else
    // nothing. Field controls paint themselves.
    static RECT shownArea(const host::Element& e);
    // Whether the entry, painted, covers all of the rectangle with opaque pixels.
    static bool hides(const Entry& entry, const RECT& r);
    // The rectangles a paint of the damage paints.
    static std::vector<RECT> paintedRects(const DamageRegion& damage);
    void addDamage(const RECT& area);
    void damageAll();
    void scheduleUpdate();
    void flushDamage();
    // Paints the damage inside area into the buffer.
    void renderDamage(const DamageRegion& area);
    void copyToWindow(HDC dc, const DamageRegion& area);
    void ensureBuffer();
    void releaseBuffer();
    void followSurfaceHeight();
    void rememberAll();
    void mouse(UINT message, WPARAM wParam, LPARAM lParam);
    // A key message: true when the surface used it.
    bool key(UINT message, WPARAM wParam, LPARAM lParam);
    void followPointer(float x, float y);
    void createToolTips();
    bool toolTipRequest(NMHDR& header);

    HWND hwnd_ = nullptr;
    HWND toolTips_ = nullptr;
    host::Surface* surface_ = nullptr;
    std::unique_ptr<FieldControls> fields_;
    std::vector<Entry> entries_;
    std::unordered_map<const host::Element*, size_t> slot_;
    bool orderStale_ = false;
    // The entries by column of their boxes, holding positions in entries_, so that painting a
    // small damage looks at the elements near it only.
    host::ColumnIndex paintIndex_;
    bool paintIndexStale_ = true;
    std::vector<uint32_t> nearDamage_;
    PictureCache pictures_;
    DamageRegion damage_;
    bool updateScheduled_ = false;
    bool lockTimer_ = false;
    host::WindowServices* services_ = nullptr;
    host::WindowHandle lockWindow_ = 0;
    // The back buffer, selected into its own device context.
    HDC bufferDC_ = nullptr;
    HBITMAP buffer_ = nullptr;
    HGDIOBJ bufferOld_ = nullptr;
    uint32_t* bits_ = nullptr;
    SIZE bufferSize_{0, 0};
    // The element whose tooltip the surface's tool shows (compared, never read), and its text.
    const host::Element* tipElement_ = nullptr;
    std::wstring tipText_;
    std::wstring tipAnswer_;  // kept while the tooltip control reads it
    // The surface used the last key pressed: the characters made of it are not typed.
    bool keyTaken_ = false;
};

}  // namespace corvane::views::win
