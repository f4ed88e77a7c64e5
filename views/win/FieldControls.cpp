// Field controls: creation by kind, copying the scene into them, and the user's input back.
//
// Sections: conversions; creation; the user's input; keeping in step; observer notices.
#include "views/win/FieldControls.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>

#include "host/Dates.h"
#include "host/HostError.h"
#include "host/win/Utf16.h"
#include "views/win/GdiFonts.h"
#include "views/win/GdiPainter.h"

namespace corvane::views::win {

using host::Element;
using host::ElementKind;

namespace {

// ---- Conversions -----------------------------------------------------------------------------

// How far a combo box's list drops below its field.
constexpr int DropListPixels = 200;

// The length leaves out the terminator, so the buffer is one longer: for "abc" n is 3 and the
// buffer holds 4. The text is then cut to what was really copied, since the reported length may be
// larger.
std::wstring windowText(HWND w) {
    const int n = ::GetWindowTextLengthW(w);
    std::wstring text(size_t(std::max(0, n)) + 1, L'\0');
    const int got = ::GetWindowTextW(w, text.data(), n + 1);
    text.resize(size_t(std::max(0, got)));
    return text;
}

SYSTEMTIME toSystemTime(host::DateValue d) {
    int year = 0, month = 0, day = 0;
    host::splitDate(d, year, month, day);
    SYSTEMTIME st{};
    // SYSTEMTIME covers the years 1601 to 30827, so a year of 100 is shown as 1601. The time
    // fields stay zero.
    st.wYear = WORD(std::clamp(year, 1601, 30827));
    st.wMonth = WORD(month);
    st.wDay = WORD(day);
    return st;
}

host::DateValue fromSystemTime(const SYSTEMTIME& st) {
    return host::makeDate(st.wYear, st.wMonth, st.wDay);
}

int rounded(float v) {
    // The clamp comes before the cast because converting a double outside the range of int is
    // undefined.
    return int(std::clamp(host::roundHalfEven(double(v)), -2147483647.0, 2147483647.0));
}

// Restores the flag however the block is left.
class SyncScope {
public:
    // Keeping the earlier value lets scopes nest: an inner one ending leaves the flag set until
    // the outer one ends.
    explicit SyncScope(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~SyncScope() { flag_ = previous_; }
    SyncScope(const SyncScope&) = delete;
    SyncScope& operator=(const SyncScope&) = delete;

private:
    bool& flag_;
    bool previous_;
};

// Finds the module by the address of this very function, so the answer holds in a DLL as well as
// in the executable. The reference count is left alone, so the caller has nothing to release.
HINSTANCE moduleInstance() {
    HMODULE module = nullptr;
    ::GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&moduleInstance), &module);
    return module;
}

}  // namespace

// The element's date pattern in the date picker's format codes: d and dd the day, m and mm the
// month (either case), yy and yyyy the year, matched longest first as the scene writes its text;
// everything else is quoted as literal text.
std::wstring FieldControls::displayFormat(const Element& e) {
    if (e.format() != 3) return L"yyyy'-'MM'-'dd";
    const std::wstring pattern = host::win::widen(e.customFormat());
    std::wstring out, literal;
    // Writes the collected text as one quoted run, with a quote inside it doubled. It has to run
    // before each code is written and once after the loop, or literal text would land out of order
    // or be lost. With all of it, "dd/mm/yyyy" becomes dd'/'MM'/'yyyy.
    auto flushLiteral = [&] {
        if (literal.empty()) return;
        out += L'\'';
        for (wchar_t c : literal) out += c == L'\'' ? std::wstring(L"''") : std::wstring(1, c);
        out += L'\'';
        literal.clear();
    };
    auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? wchar_t(c | 0x20) : c; };
    auto runOf = [&](size_t at, wchar_t l) {
        size_t n = 0;
        while (at + n < pattern.size() && lower(pattern[at + n]) == l) ++n;
        return n;
    };
    size_t i = 0;
    while (i < pattern.size()) {
        const wchar_t c = lower(pattern[i]);
        // A lone y is no code and falls through to the literal text. Three of them give yy and
        // then a quoted y.
        if (c == L'y' && runOf(i, L'y') >= 2) {
            flushLiteral();
            const size_t n = runOf(i, L'y') >= 4 ? 4 : 2;
            out += n == 4 ? L"yyyy" : L"yy";
            i += n;
        } else if (c == L'm' || c == L'd') {
            flushLiteral();
            const size_t n = runOf(i, c) >= 2 ? 2 : 1;
            // The month must be a capital M, since the picker reads a small m as minutes.
            out += std::wstring(n, c == L'm' ? L'M' : L'd');
            i += n;
        } else {
            literal += pattern[i];
            ++i;
        }
    }
    flushLiteral();
    return out;
}

FieldControls::FieldControls(host::Surface& surface, HWND parent, HWND toolTips)
    : surface_(surface), parent_(parent), toolTips_(toolTips) {
    // The window classes of the date picker and progress bar must be registered before create can
    // use them, so this precedes the walk over the loaded elements.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_DATE_CLASSES | ICC_PROGRESS_CLASS |
                                             ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    surface_.addObserver(this);
    // Elements loaded before the observer was added sent it no notice, so they are passed through
    // the same path here.
    for (const Element* e : surface_.order()) elementLoaded(*e);
}

FieldControls::~FieldControls() {
    // Notices stop first, so none can reach the maps while the windows are being destroyed.
    // Controls still waiting in the retired list go last, as their message may never be handled.
    surface_.removeObserver(this);
    for (auto& [element, control] : windows_) ::DestroyWindow(control.hwnd);
    destroyRetired();
}

bool FieldControls::isFieldKind(ElementKind kind) {
    switch (kind) {
        case ElementKind::TextBox:
        case ElementKind::ComboBox:
        case ElementKind::ProgressBar:
        case ElementKind::DatePicker:
            return true;
        case ElementKind::Image:
        case ElementKind::Label:
        case ElementKind::List:
            return false;
    }
    return false;
}

HWND FieldControls::windowFor(const Element& element) const {
    auto it = windows_.find(&element);
    return it == windows_.end() ? nullptr : it->second.hwnd;
}

Element* FieldControls::find(const std::string& name, int16_t index) const {
    // A negative index means a single element rather than an array member. Existence is tested
    // before each access, so a missing element gives null.
    if (index < 0) return surface_.hasSingle(name) ? &surface_.single(name) : nullptr;
    if (!surface_.hasArray(name)) return nullptr;
    host::ElementArray& a = surface_.array(name);
    return a.exists(index) ? &a[index] : nullptr;
}

// ---- Creation --------------------------------------------------------------------------------

HWND FieldControls::create(const Element& e) {
    // WS_VISIBLE is left out on purpose: the window starts hidden, and sync shows it once its
    // contents are in place. No control id is given either, so notifications are matched by window
    // handle.
    const DWORD child = WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP;
    const wchar_t* cls = nullptr;
    DWORD style = child, exStyle = 0;
    switch (e.kind()) {
        case ElementKind::TextBox:
            cls = L"EDIT";
            style |= ES_AUTOHSCROLL | ES_LEFT;
            exStyle = WS_EX_CLIENTEDGE;
            break;
        case ElementKind::ComboBox:
            cls = L"COMBOBOX";
            style |= CBS_DROPDOWNLIST | WS_VSCROLL;
            break;
        case ElementKind::DatePicker:
            cls = DATETIMEPICK_CLASSW;
            style |= DTS_SHORTDATEFORMAT;
            break;
        case ElementKind::ProgressBar:
            cls = PROGRESS_CLASSW;
            break;
        case ElementKind::Image:
        case ElementKind::Label:
        case ElementKind::List:
            return nullptr;
    }
    const RECT r = GdiPainter::pixelRect(e);
    return ::CreateWindowExW(exStyle, cls, L"", style, r.left, r.top, r.right - r.left,
                             r.bottom - r.top, parent_, nullptr, moduleInstance(), nullptr);
}

// ---- The user's input ------------------------------------------------------------------------

// Each action is delivered to the element that owns the control when the user acts, found by
// control, so an element unloaded meanwhile (and perhaps loaded again under the same name)
// never receives a stale action. A layout the control put off is made before the controls are
// looked through: it may take this one away.
template <class Act>
void FieldControls::deliver(HWND control, Act&& act) {
    // Copying the scene into a control makes it notify as if the user had acted; those
    // notifications stop here.
    if (syncing_) return;
    surface_.settle();
    for (const auto& [element, c] : windows_) {
        if (c.hwnd != control) continue;
        // Name and index are copied because act may run a handler that unloads the element, which
        // would leave the map's pointer dangling.
        const std::string name = element->name();
        const int16_t index = element->index();
        Element* target = find(name, index);
        if (!target) return;
        try {
            act(*target);
        } catch (const host::HostError&) {
            // The control still shows the refused input. The element is looked up afresh, since
            // act may have unloaded it before failing, and sync then writes the scene's value back
            // over the input.
            Element* again = find(name, index);
            auto it = again ? windows_.find(again) : windows_.end();
            if (it != windows_.end()) sync(*again, it->second);
        }
        // The loop must not go on after act, which may have added or erased entries of the map
        // being walked.
        return;
    }
}

bool FieldControls::command(WPARAM wParam, LPARAM lParam) {
    HWND from = reinterpret_cast<HWND>(lParam);
    // Menus and accelerators send WM_COMMAND with no control handle, and are left to the caller.
    if (!from) return false;
    const UINT code = HIWORD(wParam);
    bool ours = false;
    for (const auto& [element, c] : windows_) ours = ours || c.hwnd == from;
    if (!ours) return false;
    // EN_CHANGE (0x0300) and CBN_SELCHANGE (1) differ, so the code alone tells a text box from a
    // combo box.
    if (code == EN_CHANGE) {
        deliver(from,
                [&](Element& t) { surface_.userType(t, host::win::narrow(windowText(from))); });
    } else if (code == CBN_SELCHANGE) {
        // The choice is read before deliver settles the layout, which may refill the list. Without
        // a chosen entry the result is negative and nothing is delivered.
        const int entry = int(::SendMessageW(from, CB_GETCURSEL, 0, 0));
        if (entry >= 0) deliver(from, [&](Element& t) { surface_.userPick(t, entry); });
    }
    // Other codes from our controls also count as handled, though nothing is done for them.
    return true;
}

bool FieldControls::notify(const NMHDR& header) {
    bool ours = false;
    for (const auto& [element, c] : windows_) ours = ours || c.hwnd == header.hwndFrom;
    if (!ours) return false;
    if (header.code == DTN_DATETIMECHANGE) {
        const auto& change = reinterpret_cast<const NMDATETIMECHANGE&>(header);
        // Only a change that carries a date is passed on; the picker can also report that it has
        // none.
        if (change.dwFlags == GDT_VALID) {
            const host::DateValue date = fromSystemTime(change.st);
            deliver(header.hwndFrom, [&](Element& t) { t.setDate(date); });
        }
    } else if (header.code == DTN_CLOSEUP) {
        // The close-up notice carries no date, so the picker is asked for the one it now holds.
        SYSTEMTIME st{};
        if (::SendMessageW(header.hwndFrom, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) ==
            GDT_VALID) {
            const host::DateValue date = fromSystemTime(st);
            deliver(header.hwndFrom, [&](Element& t) { surface_.userCloseUp(t, date); });
        }
    }
    return true;
}

// The pointer leads into the control's entry, so it holds only until that element unloads or its
// tooltip changes. A control without a tooltip gives an empty string, not null.
const std::wstring* FieldControls::toolTipFor(HWND control) const {
    for (const auto& [element, c] : windows_) {
        if (c.hwnd == control) return &c.toolTip;
    }
    return nullptr;
}

// ---- Keeping in step -------------------------------------------------------------------------

void FieldControls::syncToolTip(Control& c, const std::string& tip) {
    const std::wstring wide = host::win::widen(tip);
    // Without a tooltip control the stored text stays empty, and so elementUnloaded later finds no
    // tool to remove.
    if (!toolTips_ || wide == c.toolTip) return;
    // Whether there was a text before decides the message: from none to "Name" adds the tool, from
    // "Name" to none removes it, and from "Name" to "Date" only refreshes it.
    const bool had = !c.toolTip.empty();
    c.toolTip = wide;
    TTTOOLINFOW ti{};
    // The size without the structure's last field, which older versions of the common controls
    // also accept.
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = parent_;
    ti.uId = reinterpret_cast<UINT_PTR>(c.hwnd);
    // The tooltip control asks the parent for the text when it needs it, to be answered from
    // toolTipFor. That is why a changed text needs no new registration.
    ti.lpszText = LPSTR_TEXTCALLBACKW;
    if (!had) {
        ::SendMessageW(toolTips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    } else if (wide.empty()) {
        ::SendMessageW(toolTips_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    } else {
        ::SendMessageW(toolTips_, TTM_UPDATE, 0, 0);
    }
}

void FieldControls::sync(const Element& e, Control& c) {
    // The flag must cover the whole copy: setting an edit's text sends EN_CHANGE before the call
    // returns, and deliver would take it for typing.
    SyncScope scope(syncing_);
    HWND w = c.hwnd;
    const RECT r = GdiPainter::pixelRect(e);
    const int width = r.right - r.left, height = r.bottom - r.top;
    // Window rectangles come in screen coordinates, so this one is mapped to the parent's before
    // it is compared with the scene's.
    RECT now{};
    ::GetWindowRect(w, &now);
    ::MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&now), 2);
    if (e.kind() == ElementKind::ComboBox) {
        // A drop-down list's window is as high as its closed field, which follows the height of
        // its selection field; the height it is given is the one it drops to.
        if (now.left != r.left || now.top != r.top || now.right != r.right) {
            ::MoveWindow(w, r.left, r.top, width, height + DropListPixels, TRUE);
        }
        if (c.fieldHeight != height) {
            RECT field{};
            ::GetWindowRect(w, &field);
            const int item = int(::SendMessageW(w, CB_GETITEMHEIGHT, WPARAM(-1), 0));
            // The frame around the selection field is constant, so the item changes by the
            // difference in height. With an item of 16 in a closed field of 24, a height of 21
            // asks for 16 + 21 - 24 = 13. A result of zero or less is not sent.
            const int wanted = item + height - (field.bottom - field.top);
            if (wanted > 0 && wanted != item) {
                ::SendMessageW(w, CB_SETITEMHEIGHT, WPARAM(-1), wanted);
            }
            c.fieldHeight = height;
        }
    } else if (!::EqualRect(&now, &r)) {
        ::MoveWindow(w, r.left, r.top, width, height, TRUE);
    }
    syncToolTip(c, e.toolTip());
    // A progress bar shows no text here. For the others the font is sent only when it differs,
    // which spares needless work on every sync.
    if (e.kind() != ElementKind::ProgressBar) {
        HFONT font = GdiFonts::font(e.font());
        if (reinterpret_cast<HFONT>(::SendMessageW(w, WM_GETFONT, 0, 0)) != font) {
            ::SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        }
    }
    switch (e.kind()) {
        case ElementKind::TextBox: {
            const std::wstring text = host::win::widen(e.text());
            // Setting the text moves the caret to the start, so an edit that already holds the
            // right text, as after the user's own typing, is left alone.
            if (windowText(w) != text) ::SetWindowTextW(w, text.c_str());
            break;
        }
        case ElementKind::ComboBox: {
            const std::vector<std::string>& entries = e.entries();
            const int count = int(::SendMessageW(w, CB_GETCOUNT, 0, 0));
            // The list is refilled only when the count or some entry differs; the comparison ends
            // at the first mismatch.
            bool same = count == int(entries.size());
            for (int i = 0; same && i < count; ++i) {
                const int n = int(::SendMessageW(w, CB_GETLBTEXTLEN, WPARAM(i), 0));
                std::wstring item(size_t(std::max(0, n)) + 1, L'\0');
                ::SendMessageW(w, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(item.data()));
                item.resize(size_t(std::max(0, n)));
                same = item == host::win::widen(entries[size_t(i)]);
            }
            if (!same) {
                ::SendMessageW(w, CB_RESETCONTENT, 0, 0);
                for (const std::string& entry : entries) {
                    const std::wstring wide = host::win::widen(entry);
                    ::SendMessageW(w, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
                }
            }
            // The entry equal to the text, exactly (the control's own search ignores case); a
            // text that is no entry leaves no entry chosen.
            const auto at = std::find(entries.begin(), entries.end(), e.text());
            const int index = at == entries.end() ? -1 : int(at - entries.begin());
            // Compared after any refill, which clears the choice, so the chosen entry is set again
            // then. An index of -1 removes the choice.
            if (int(::SendMessageW(w, CB_GETCURSEL, 0, 0)) != index) {
                ::SendMessageW(w, CB_SETCURSEL, WPARAM(index), 0);
            }
            break;
        }
        case ElementKind::DatePicker: {
            // The format is compared with the one last sent, kept in the control's entry.
            if (std::wstring format = displayFormat(e); format != c.format) {
                ::SendMessageW(w, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(format.c_str()));
                c.format = std::move(format);
            }
            SYSTEMTIME now{};
            const SYSTEMTIME wanted = toSystemTime(e.date());
            // Only year, month and day count, as the picker may carry a time of day that the
            // wanted value lacks. A picker without a valid date is always set.
            if (::SendMessageW(w, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&now)) !=
                    GDT_VALID ||
                now.wYear != wanted.wYear || now.wMonth != wanted.wMonth ||
                now.wDay != wanted.wDay) {
                ::SendMessageW(w, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&wanted));
            }
            break;
        }
        case ElementKind::ProgressBar: {
            const int lo = rounded(e.min()), hi = rounded(e.max());
            PBRANGE range{};
            ::SendMessageW(w, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
            // The range goes in before the position, because the bar forces a position into the
            // range it has at that moment.
            if (range.iLow != lo || range.iHigh != hi) ::SendMessageW(w, PBM_SETRANGE32, lo, hi);
            const int value = rounded(e.value());
            if (int(::SendMessageW(w, PBM_GETPOS, 0, 0)) != value) {
                ::SendMessageW(w, PBM_SETPOS, WPARAM(value), 0);
            }
            break;
        }
        case ElementKind::Image:
        case ElementKind::Label:
        case ElementKind::List:
            break;
    }
    // The style bit tells the control's own state; IsWindowVisible would also say no while the
    // parent is hidden.
    const bool shown = (::GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE) != 0;
    // Coming last, this shows the control with its contents already in place. SW_SHOWNA does so
    // without activating it.
    if (shown != e.visible()) ::ShowWindow(w, e.visible() ? SW_SHOWNA : SW_HIDE);
}

// ---- Observer notices ------------------------------------------------------------------------

void FieldControls::elementChanged(const Element& e) {
    auto it = windows_.find(&e);
    if (it != windows_.end()) {
        // An element that becomes hidden keeps its control, which sync hides.
        sync(e, it->second);
    } else {
        // An element hidden when it loaded gets its control here, on the first change that finds
        // it visible.
        elementLoaded(e);
    }
}

// Every item of the main control loads a member of each field array, almost all of them to stay
// hidden, so a control is made when its element first shows.
void FieldControls::elementLoaded(const Element& e) {
    if (!isFieldKind(e.kind()) || !e.visible() || windowFor(e)) return;
    HWND w = create(e);
    // After a failed creation no entry is kept, so the element's next change tries again.
    if (!w) return;
    Control& c = windows_[&e];
    c.hwnd = w;
    c.kind = e.kind();
    sync(e, c);
}

// The unload may come from a handler that one of the control's own notifications is running, so
// the control is only hidden and cut off here, and destroyed from the parent's message loop.
void FieldControls::elementUnloaded(const Element& e) {
    auto it = windows_.find(&e);
    if (it == windows_.end()) return;
    // A copy, because erasing the entry destroys the original. Once erased, the control is no
    // longer recognised by command, notify or deliver.
    Control c = it->second;
    windows_.erase(it);
    if (toolTips_ && !c.toolTip.empty()) {
        TTTOOLINFOW ti{};
        ti.cbSize = TTTOOLINFOW_V2_SIZE;
        ti.hwnd = parent_;
        ti.uId = reinterpret_cast<UINT_PTR>(c.hwnd);
        ::SendMessageW(toolTips_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    }
    ::ShowWindow(c.hwnd, SW_HIDE);
    // One message serves a whole batch: three unloads in a row post it once. The test must come
    // before the push, or the list would never be found empty.
    if (retired_.empty()) ::PostMessageW(parent_, RetireMessage, 0, 0);
    retired_.push_back(c.hwnd);
}

void FieldControls::destroyRetired() {
    std::vector<HWND> retired;
    // Taking the list out first means that an unload during the destruction starts a new list and
    // posts its own message, and the loop below is not disturbed.
    retired.swap(retired_);
    for (HWND w : retired) ::DestroyWindow(w);
}

// The surface's font and a repaint reach every field.
void FieldControls::surfaceChanged() {
    // Controls now hidden are included, so they are up to date when shown again.
    for (auto& [element, control] : windows_) sync(*element, control);
}

}  // namespace corvane::views::win
