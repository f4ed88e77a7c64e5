// The live surface window. Sections: the window class and setup; damage from the scene's
// notices; painting through the back buffer; mouse input and tooltips; keys; messages.
#include "views/win/SurfaceWindow.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "host/win/Dib.h"
#include "host/win/Utf16.h"
#include "views/win/GdiFonts.h"
#include "views/win/GdiPainter.h"
#include "views/win/WinColor.h"
#include "views/win/WinKeys.h"

namespace corvane::views::win {

using host::Element;
using host::ElementKind;

namespace {

constexpr float TwipsPerPixel = 15;
constexpr UINT FlushMessage = WM_APP + 0x121;
constexpr UINT_PTR LockTimer = 1;
constexpr UINT LockPollMs = 25;
// The surface's own tool of the tooltip control; the field controls' tools are their windows.
constexpr UINT_PTR SurfaceTool = 1;
// Rectangles are painted as the one around them while that is at most this much larger.
constexpr double MergedRectOverhead = 1.25;
// The width of a column of the index of what to paint.
constexpr int PaintColumnPixels = 32;

// A caption of spaces, tabs and line breaks only puts no ink on a transparent label: the fonts
// have no underline or strike-out that would draw under a space.
bool blank(const std::string& caption) {
    return caption.find_first_not_of(" \t\r\n") == std::string::npos;
}

bool emptyRect(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

bool intersects(const RECT& a, const RECT& b) {
    return !emptyRect(a) && !emptyRect(b) && a.left < b.right && b.left < a.right &&
           a.top < b.bottom && b.top < a.bottom;
}

bool containsRect(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

HINSTANCE moduleInstance() {
    HMODULE module = nullptr;
    ::GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&moduleInstance), &module);
    return module;
}

int16_t heldButtons(WPARAM keys) {
    int16_t out = 0;
    if (keys & MK_LBUTTON) out |= 1;
    if (keys & MK_RBUTTON) out |= 2;
    if (keys & MK_MBUTTON) out |= 4;
    return out;
}

int16_t shiftState(WPARAM keys) {
    int16_t out = 0;
    if (keys & MK_SHIFT) out |= 1;
    if (keys & MK_CONTROL) out |= 2;
    if (::GetKeyState(VK_MENU) < 0) out |= 4;
    return out;
}

}  // namespace

// ---- The window class and setup --------------------------------------------------------------

SurfaceWindow::SurfaceWindow(HWND parent, const RECT& rect) {
    // Before the tooltip and field controls make fonts of their own: a face added later would
    // not be drawn for a description GDI has already resolved.
    GdiFonts::addHostFontFiles();
    HINSTANCE instance = moduleInstance();
    static const ATOM atom = [instance] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        // Every pixel comes from the back buffer: no background brush, and no repaint of the
        // whole window when it is resized.
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = windowProc;
        wc.hInstance = instance;
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = className();
        return ::RegisterClassExW(&wc);
    }();
    if (!atom) throw std::runtime_error("the surface window class cannot be registered");
    const DWORD style = (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE | WS_CLIPCHILDREN;
    hwnd_ =
        ::CreateWindowExW(0, className(), L"", style, rect.left, rect.top, rect.right - rect.left,
                          rect.bottom - rect.top, parent, nullptr, instance, this);
    if (!hwnd_) throw std::runtime_error("the system made no surface window");
    services_ = &host::WindowServices::shared();
    createToolTips();
    ensureBuffer();
}

SurfaceWindow::~SurfaceWindow() {
    setSurface(nullptr);
    if (hwnd_) {
        ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        ::DestroyWindow(hwnd_);
    }
    releaseBuffer();
}

void SurfaceWindow::createToolTips() {
    toolTips_ =
        ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                          WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, moduleInstance(), nullptr);
    if (!toolTips_) return;
    TTTOOLINFOW ti{};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    ti.uFlags = TTF_SUBCLASS;
    ti.hwnd = hwnd_;
    ti.uId = SurfaceTool;
    ti.lpszText = LPSTR_TEXTCALLBACKW;
    ::SendMessageW(toolTips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

void SurfaceWindow::setSurface(host::Surface* surface) {
    if (surface_) {
        surface_->removeObserver(this);
        surface_->setScreenMapper({});
        fields_.reset();
        entries_.clear();
        slot_.clear();
        paintIndexStale_ = true;
        tipElement_ = nullptr;
        tipText_.clear();
        clearCaches();
    }
    surface_ = surface;
    if (surface_) {
        surface_->setDoubleClickMs(::GetDoubleClickTime());
        surface_->addObserver(this);
        // A menu the keyboard opens goes just below its item, on the screen.
        surface_->setScreenMapper([this](float x, float y) {
            POINT p{LONG(std::lround(x / TwipsPerPixel)), LONG(std::lround(y / TwipsPerPixel))};
            ::ClientToScreen(hwnd_, &p);
            return host::ScreenPoint{int32_t(p.x), int32_t(p.y)};
        });
        fields_ = std::make_unique<FieldControls>(*surface_, hwnd_, toolTips_);
        rememberAll();
        followSurfaceHeight();
    }
    damageAll();
}

void SurfaceWindow::setLockWindow(host::WindowServices* services, host::WindowHandle window) {
    services_ = services ? services : &host::WindowServices::shared();
    lockWindow_ = window;
}

bool SurfaceWindow::paintingLocked() const {
    if (!services_) return false;
    const host::WindowHandle locked = services_->lockedWindow();
    if (locked == 0) return false;
    if (locked == lockWindow_) return true;
    // The platform's lock of this window or of one it sits inside stops its painting too.
    if (!services_->isPlatformWindow(locked)) return false;
    HWND window = HWND(LongToHandle(locked));
    return window == hwnd_ || ::IsChild(window, hwnd_) != FALSE;
}

SIZE SurfaceWindow::surfaceSize() const {
    if (!surface_) return SIZE{0, 0};
    const RECT r = GdiPainter::pixelRect(0, 0, surface_->width(), surface_->height());
    return SIZE{r.right - r.left, r.bottom - r.top};
}

void SurfaceWindow::followSurfaceHeight() {
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    const int h = surfaceSize().cy;
    if (client.bottom == h) return;
    RECT outer{};
    ::GetWindowRect(hwnd_, &outer);
    ::SetWindowPos(hwnd_, nullptr, 0, 0, outer.right - outer.left, h,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- Damage from the scene's notices ---------------------------------------------------------

RECT SurfaceWindow::shownArea(const Element& e) {
    if (!e.visible()) return {};
    switch (e.kind()) {
        case ElementKind::Image:
            if (!e.picture() || e.picture()->width() <= 0 || e.picture()->height() <= 0) return {};
            break;
        case ElementKind::Label:
            // The hit areas over every tab and item are such labels, and so are the label texts
            // of buttons, which hold only a line break: they show nothing.
            if (e.backStyle() == 0 && blank(e.caption())) return {};
            break;
        case ElementKind::TextBox:
        case ElementKind::ComboBox:
        case ElementKind::ProgressBar:
        case ElementKind::DatePicker:
        case ElementKind::List:
            return {};
    }
    const RECT area = GdiPainter::pixelRect(e);
    return emptyRect(area) ? RECT{} : area;
}

// The areas of every element again, in the surface's order.
void SurfaceWindow::rememberAll() {
    entries_.clear();
    paintIndexStale_ = true;
    slot_.clear();
    orderStale_ = false;
    if (!surface_) return;
    const auto& order = surface_->order();
    entries_.reserve(order.size());
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        slot_[*it] = entries_.size();
        entries_.push_back({*it, shownArea(**it), GdiPainter::pixelRect(**it)});
    }
}

void SurfaceWindow::addDamage(const RECT& area) {
    if (emptyRect(area)) return;
    damage_.add(area);
    scheduleUpdate();
}

void SurfaceWindow::damageAll() {
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    const SIZE s = surfaceSize();
    client.right = std::max<LONG>(client.right, s.cx);
    client.bottom = std::max<LONG>(client.bottom, s.cy);
    damage_.set(client);
    scheduleUpdate();
}

void SurfaceWindow::elementChanged(const Element& e) {
    auto it = slot_.find(&e);
    if (it == slot_.end()) {
        elementLoaded(e);
        return;
    }
    Entry& entry = entries_[it->second];
    const RECT now = shownArea(e);
    addDamage(entry.area);
    if (!::EqualRect(&now, &entry.area)) addDamage(now);
    entry.area = now;
    const RECT box = GdiPainter::pixelRect(e);
    if (!::EqualRect(&box, &entry.box)) {
        entry.box = box;
        paintIndexStale_ = true;
    }
}

// A loaded member enters at the front; its entry goes at the end for now and the order is put
// right before the next paint.
void SurfaceWindow::elementLoaded(const Element& e) {
    if (slot_.count(&e)) return;
    const RECT now = shownArea(e);
    slot_[&e] = entries_.size();
    entries_.push_back({&e, now, GdiPainter::pixelRect(e)});
    paintIndexStale_ = true;
    orderStale_ = true;
    addDamage(now);
}

void SurfaceWindow::elementUnloaded(const Element& e) {
    if (tipElement_ == &e) tipElement_ = nullptr;
    auto it = slot_.find(&e);
    if (it == slot_.end()) return;
    const size_t at = it->second;
    addDamage(entries_[at].area);
    slot_.erase(it);
    paintIndexStale_ = true;
    if (at + 1 != entries_.size()) {
        entries_[at] = entries_.back();
        slot_[entries_[at].element] = at;
        orderStale_ = true;
    }
    entries_.pop_back();
}

void SurfaceWindow::orderChanged() {
    orderStale_ = true;
    damageAll();
}

void SurfaceWindow::surfaceChanged() {
    followSurfaceHeight();
    damageAll();
}

void SurfaceWindow::updateDeferred() {
    scheduleUpdate();
}

// Many notices in a row (a layout pass) post one message.
void SurfaceWindow::scheduleUpdate() {
    if (updateScheduled_ || !hwnd_) return;
    updateScheduled_ = true;
    ::PostMessageW(hwnd_, FlushMessage, 0, 0);
}

// A layout put off is made first: its notices bring the damage it causes.
void SurfaceWindow::flushDamage() {
    updateScheduled_ = false;
    if (surface_) surface_->settle();
    if (damage_.empty()) return;
    if (paintingLocked()) {
        if (!lockTimer_) lockTimer_ = ::SetTimer(hwnd_, LockTimer, LockPollMs, nullptr) != 0;
        return;
    }
    ::InvalidateRgn(hwnd_, damage_.handle(), FALSE);
}

void SurfaceWindow::repaintDamage() {
    if (surface_) surface_->settle();
    if (damage_.empty() || paintingLocked()) return;
    ensureBuffer();
    const DamageRegion todo = damage_;
    renderDamage(todo);
    HDC dc = ::GetDC(hwnd_);
    copyToWindow(dc, todo);
    ::ReleaseDC(hwnd_, dc);
    ::ValidateRgn(hwnd_, todo.handle());
}

void SurfaceWindow::repaintAll() {
    damageAll();
    repaintDamage();
}

// ---- Painting through the back buffer --------------------------------------------------------

void SurfaceWindow::releaseBuffer() {
    if (bufferDC_) {
        ::SelectObject(bufferDC_, bufferOld_);
        ::DeleteDC(bufferDC_);
    }
    if (buffer_) ::DeleteObject(buffer_);
    bufferDC_ = nullptr;
    buffer_ = nullptr;
    bits_ = nullptr;
    bufferSize_ = SIZE{0, 0};
}

void SurfaceWindow::ensureBuffer() {
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    const SIZE size{std::max<LONG>(1, client.right), std::max<LONG>(1, client.bottom)};
    if (buffer_ && size.cx == bufferSize_.cx && size.cy == bufferSize_.cy) return;
    releaseBuffer();
    uint32_t* bits = nullptr;
    buffer_ = host::win::createDib(size.cx, size.cy, &bits);
    if (!buffer_) return;
    bufferDC_ = ::CreateCompatibleDC(nullptr);
    bufferOld_ = ::SelectObject(bufferDC_, buffer_);
    bits_ = bits;
    bufferSize_ = size;
    damageAll();
}

// Rectangles that lie close together, as the two buttons a hover moves between do, are painted as
// the one rectangle around them: each painted rectangle costs a pass over the elements, which is
// more than the few pixels between them.
std::vector<RECT> SurfaceWindow::paintedRects(const DamageRegion& damage) {
    const RECT around = damage.bounds();
    std::vector<RECT> rects = damage.rects();
    double pixels = 0;
    for (const RECT& r : rects) pixels += double(r.right - r.left) * (r.bottom - r.top);
    if (double(around.right - around.left) * (around.bottom - around.top) <=
        pixels * MergedRectOverhead) {
        return {around};
    }
    return rects;
}

bool SurfaceWindow::hides(const Entry& entry, const RECT& r) {
    if (!containsRect(entry.area, r)) return false;
    const Element& e = *entry.element;
    if (e.kind() == ElementKind::Label) return e.backStyle() != 0;
    if (e.kind() != ElementKind::Image) return false;
    const host::PictureRef& picture = e.picture();
    if (!picture || picture->hasTransparency()) return false;
    if (e.stretch()) return true;
    // A picture that does not stretch is drawn at its own size from the element's corner.
    const RECT drawn{entry.area.left, entry.area.top, entry.area.left + picture->width(),
                     entry.area.top + picture->height()};
    return containsRect(drawn, r);
}

// Each damaged rectangle is painted with the buffer clipped to it and to the damage, so nothing
// an element draws can reach outside them.
void SurfaceWindow::renderDamage(const DamageRegion& area) {
    if (!bufferDC_) return;
    DamageRegion todo = damage_;
    todo.intersect(area);
    if (todo.empty()) return;
    damage_.subtract(todo);
    pictures_.beginPaint();
    if (orderStale_) rememberAll();
    const COLORREF back = surface_ ? colorRef(surface_->backColor()) : RGB(255, 255, 255);

    // The elements over the damage, back to front.
    if (paintIndexStale_) {
        paintIndex_.clear();
        for (size_t i = 0; i < entries_.size(); ++i) {
            const RECT& box = entries_[i].box;
            paintIndex_.add(uint32_t(i), box.left, double(box.right));
        }
        // Damage comes in pieces about as wide as an item, so columns about as wide are few
        // enough that the wide elements (the background, the frames) are listed in only a few of
        // those one piece reaches.
        paintIndex_.build(PaintColumnPixels);
        paintIndexStale_ = false;
    }
    std::vector<const Entry*> over;
    const RECT bounds = todo.bounds();
    paintIndex_.overlapping(bounds.left, double(bounds.right), nearDamage_);
    for (uint32_t i : nearDamage_) {
        const Entry& entry = entries_[i];
        if (intersects(entry.area, bounds)) over.push_back(&entry);
    }

    const RECT whole{0, 0, bufferSize_.cx, bufferSize_.cy};
    for (RECT r : paintedRects(todo)) {
        if (!::IntersectRect(&r, &r, &whole)) continue;
        // Clipped to the damage itself too: a rectangle painted for several nearby ones leaves
        // the pixels between them as they are.
        ::SelectClipRgn(bufferDC_, todo.handle());
        ::IntersectClipRect(bufferDC_, r.left, r.top, r.right, r.bottom);
        // Painting starts with the frontmost element that hides the whole rectangle: nothing
        // behind it would show.
        size_t first = 0;
        bool hidden = false;
        for (size_t k = over.size(); k-- > 0 && !hidden;) {
            if (hides(*over[k], r)) {
                first = k;
                hidden = true;
            }
        }
        if (!hidden) {
            ::SetDCBrushColor(bufferDC_, back);
            HGDIOBJ old = ::SelectObject(bufferDC_, ::GetStockObject(DC_BRUSH));
            ::PatBlt(bufferDC_, r.left, r.top, r.right - r.left, r.bottom - r.top, PATCOPY);
            ::SelectObject(bufferDC_, old);
        }
        if (!surface_) continue;
        GdiPainter painter(*surface_, pictures_);
        painter.setDrawFields(false);
        if (!hidden) painter.paintBackground(bufferDC_);
        for (size_t k = first; k < over.size(); ++k) {
            if (intersects(over[k]->area, r)) painter.paintElement(bufferDC_, *over[k]->element);
        }
    }
    ::SelectClipRgn(bufferDC_, nullptr);
    ::GdiFlush();
    pictures_.trim();
}

void SurfaceWindow::copyToWindow(HDC dc, const DamageRegion& area) {
    if (!bufferDC_) return;
    for (const RECT& r : area.rects()) {
        ::BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, bufferDC_, r.left, r.top,
                 SRCCOPY);
    }
}

RenderedSurface SurfaceWindow::grab() const {
    RenderedSurface out;
    if (!bufferDC_) return out;
    uint32_t* bits = nullptr;
    HBITMAP dib = host::win::createDib(bufferSize_.cx, bufferSize_.cy, &bits);
    if (!dib) return out;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, dib);
    ::BitBlt(dc, 0, 0, bufferSize_.cx, bufferSize_.cy, bufferDC_, 0, 0, SRCCOPY);
    // The controls, back to front, each printed at its place.
    std::vector<HWND> children;
    for (HWND c = ::GetWindow(hwnd_, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        children.push_back(c);
    }
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        HWND child = *it;
        if (!::IsWindowVisible(child)) continue;
        RECT r{};
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&r), 2);
        const int saved = ::SaveDC(dc);
        ::SetViewportOrgEx(dc, r.left, r.top, nullptr);
        ::IntersectClipRect(dc, 0, 0, r.right - r.left, r.bottom - r.top);
        ::SendMessageW(child, WM_PRINT, reinterpret_cast<WPARAM>(dc),
                       PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
        ::RestoreDC(dc, saved);
    }
    ::GdiFlush();
    out.width = bufferSize_.cx;
    out.height = bufferSize_.cy;
    const uint32_t* p = bits;
    out.pixels.assign(p, p + size_t(out.width) * size_t(out.height));
    for (uint32_t& px : out.pixels) px &= 0x00FFFFFF;
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(dib);
    return out;
}

// ---- Mouse input and tooltips ----------------------------------------------------------------

void SurfaceWindow::mouse(UINT message, WPARAM wParam, LPARAM lParam) {
    POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::ClientToScreen(hwnd_, &screen);
    services_->setCursorPos({int32_t(screen.x), int32_t(screen.y)});
    if (!surface_) return;
    const float x = float(GET_X_LPARAM(lParam)) * TwipsPerPixel;
    const float y = float(GET_Y_LPARAM(lParam)) * TwipsPerPixel;
    const int16_t shift = shiftState(wParam);
    int16_t button = 0;
    bool press = false;
    switch (message) {
        case WM_MOUSEMOVE:
            surface_->mouseMove(x, y, heldButtons(wParam), shift);
            followPointer(x, y);
            return;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            button = 1;
            press = true;
            break;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
            button = 2;
            press = true;
            break;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
            button = 4;
            press = true;
            break;
        case WM_LBUTTONUP:
            button = 1;
            break;
        case WM_RBUTTONUP:
            button = 2;
            break;
        case WM_MBUTTONUP:
            button = 4;
            break;
        default:
            return;
    }
    if (press) {
        // The system reports the second press of a double click as a double click instead of a
        // press; the surface tells double clicks from the times itself, so both are presses.
        ::SetCapture(hwnd_);
        surface_->mouseDown(x, y, button, shift, int64_t(DWORD(::GetMessageTime())));
    } else {
        if (heldButtons(wParam) == 0 && ::GetCapture() == hwnd_) ::ReleaseCapture();
        surface_->mouseUp(x, y, button, shift);
    }
}

// The surface's tool covers the element under the pointer, so that the tooltip control shows
// its text after the pointer rests on it and takes it away when the pointer leaves it.
void SurfaceWindow::followPointer(float x, float y) {
    if (!toolTips_ || !surface_) return;
    const Element* e = surface_->hitTest(x, y);
    if (e == tipElement_) return;
    tipElement_ = e;
    tipText_ = e ? host::win::widen(e->toolTip()) : std::wstring();
    TTTOOLINFOW ti{};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    ti.hwnd = hwnd_;
    ti.uId = SurfaceTool;
    if (e && !tipText_.empty()) ti.rect = GdiPainter::pixelRect(*e);
    ::SendMessageW(toolTips_, TTM_POP, 0, 0);
    ::SendMessageW(toolTips_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
}

bool SurfaceWindow::toolTipRequest(NMHDR& header) {
    if (header.hwndFrom != toolTips_ || header.code != TTN_GETDISPINFOW) return false;
    auto& info = reinterpret_cast<NMTTDISPINFOW&>(header);
    if ((info.uFlags & TTF_IDISHWND) != 0) {
        const std::wstring* tip =
            fields_ ? fields_->toolTipFor(reinterpret_cast<HWND>(header.idFrom)) : nullptr;
        tipAnswer_ = tip ? *tip : std::wstring();
    } else {
        tipAnswer_ = tipText_;
    }
    info.lpszText = tipAnswer_.data();
    info.szText[0] = L'\0';
    info.hinst = nullptr;
    return true;
}

// ---- Keys ------------------------------------------------------------------------------------

bool SurfaceWindow::key(UINT message, WPARAM wParam, LPARAM lParam) {
    const bool taken = surface_ && deliverKey(*surface_, hwnd_, message, wParam, lParam);
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) keyTaken_ = taken;
    return taken;
}

void SurfaceWindow::fieldFocusRequested(const Element& e) {
    if (HWND control = fields_ ? fields_->windowFor(e) : nullptr) ::SetFocus(control);
}

// ---- Messages --------------------------------------------------------------------------------

LRESULT CALLBACK SurfaceWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* self = static_cast<SurfaceWindow*>(create->lpCreateParams);
        self->hwnd_ = hwnd;
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<SurfaceWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

LRESULT SurfaceWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            // The scene is settled before the paint reads what it remembers of it, so that a
            // layout put off does not change the entries while they are painted.
            if (surface_) surface_->settle();
            ensureBuffer();
            DamageRegion update;
            ::GetUpdateRgn(hwnd_, update.handle(), FALSE);
            PAINTSTRUCT ps;
            HDC dc = ::BeginPaint(hwnd_, &ps);
            if (paintingLocked()) {
                // The window keeps showing what it showed before the lock.
                if (!damage_.empty() && !lockTimer_) {
                    lockTimer_ = ::SetTimer(hwnd_, LockTimer, LockPollMs, nullptr) != 0;
                }
            } else {
                renderDamage(update);
            }
            copyToWindow(dc, update);
            ::EndPaint(hwnd_, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_SIZE:
            ensureBuffer();
            return 0;
        case WM_TIMER:
            if (wParam != LockTimer) break;
            // Releasing the lock tells no one: it is looked at while damage waits for it.
            if (paintingLocked()) return 0;
            ::KillTimer(hwnd_, LockTimer);
            lockTimer_ = false;
            if (!damage_.empty()) ::InvalidateRgn(hwnd_, damage_.handle(), FALSE);
            return 0;
        case FlushMessage:
            flushDamage();
            return 0;
        case FieldControls::RetireMessage:
            if (fields_) fields_->destroyRetired();
            return 0;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MBUTTONDBLCLK:
            mouse(message, wParam, lParam);
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYUP:
            // An Alt the surface took goes no further: it would open the window menu.
            if (key(message, wParam, lParam)) return 0;
            break;
        case WM_CHAR:
        case WM_SYSCHAR:
        case WM_DEADCHAR:
        case WM_SYSDEADCHAR:
            if (keyTaken_) return 0;
            break;
        case WM_GETDLGCODE:
            if (surface_ && surface_->wantsKeys()) return DLGC_WANTALLKEYS | DLGC_WANTARROWS;
            break;
        case WM_KILLFOCUS:
            if (surface_) surface_->activationLost();
            break;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE && surface_) surface_->activationLost();
            break;
        case WM_COMMAND:
            if (fields_ && fields_->command(wParam, lParam)) return 0;
            break;
        case WM_NOTIFY: {
            auto& header = *reinterpret_cast<NMHDR*>(lParam);
            if (toolTipRequest(header)) return 0;
            if (fields_ && fields_->notify(header)) return 0;
            break;
        }
        case WM_DESTROY:
            if (lockTimer_) ::KillTimer(hwnd_, LockTimer);
            lockTimer_ = false;
            break;
        default:
            break;
    }
    return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace corvane::views::win
