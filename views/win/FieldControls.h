// The field elements of a surface as real Windows controls, children of the window that shows
// it: an EDIT per text box, a drop-down list COMBOBOX per combo box, a SysDateTimePick32 per date
// picker and an msctls_progress32 per progress bar, created when the element is loaded and shown
// (a loaded member that never shows needs none), destroyed when it unloads and kept in step with
// the scene; what the user does to them goes back into the surface as the user's input.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/Surface.h"

namespace corvane::views::win {

// Kept in step: the rectangle (one pixel per 15 twips; a combo box's closed field), visibility,
// tooltip, font, and by kind the text, the entries and the chosen entry, the range and
// position, the date and its display format (the custom format when the format is 3, else
// yyyy-mm-dd).
//
// Typing in a text box calls Surface::userType; picking an entry of a combo box
// Surface::userPick; closing a date picker's calendar Surface::userCloseUp with its date, while
// a date changed in the field only sets the element's date. Changes made to a control to follow
// the scene are never reported back as the user's. The handlers that run may unload the very
// element being served, so its control is hidden at once and destroyed only once the parent
// window is back in its message loop (retireMessage). Hidden lists are stores and get no control.
class FieldControls : public host::SurfaceObserver {
public:
    // The message the parent gets when controls wait to be destroyed; it calls destroyRetired.
    static constexpr UINT RetireMessage = WM_APP + 0x120;

    // Makes controls for the field elements already loaded and shown, as children of parent;
    // their tooltips go to the tooltip control, when there is one.
    FieldControls(host::Surface& surface, HWND parent, HWND toolTips);
    FieldControls(const FieldControls&) = delete;
    FieldControls& operator=(const FieldControls&) = delete;
    ~FieldControls() override;

    // The control of a field element, or null when it has none (yet).
    HWND windowFor(const host::Element& element) const;
    // The controls made so far.
    size_t count() const { return windows_.size(); }

    // The parent's WM_COMMAND and WM_NOTIFY: true when they came from one of the controls.
    bool command(WPARAM wParam, LPARAM lParam);
    bool notify(const NMHDR& header);
    // The tooltip text of a control, for the tooltip control's request; null for a window that
    // is none of them.
    const std::wstring* toolTipFor(HWND control) const;
    void destroyRetired();

    void elementChanged(const host::Element& e) override;
    void elementLoaded(const host::Element& e) override;
    void elementUnloaded(const host::Element& e) override;
    void surfaceChanged() override;
    // The controls follow the scene as it stands: a layout put off reaches them when it is made.
    bool followsEveryChange() const override { return false; }

    static bool isFieldKind(host::ElementKind kind);
    // The date picker display format for an element's date pattern.
    static std::wstring displayFormat(const host::Element& e);

private:
    struct Control {
        HWND hwnd = nullptr;
        host::ElementKind kind = host::ElementKind::TextBox;
        std::wstring toolTip;
        int fieldHeight = -1;  // a combo box's closed height last set
        std::wstring format;   // a date picker's display format last set
    };
    HWND create(const host::Element& e);
    void sync(const host::Element& e, Control& c);
    void syncToolTip(Control& c, const std::string& tip);
    // The element a control's user action goes to, looked up again since it may be gone.
    host::Element* find(const std::string& name, int16_t index) const;
    // Runs act on the element that owns the control now, if any; a refused input puts the
    // control back in step.
    template <class Act>
    void deliver(HWND control, Act&& act);

    host::Surface& surface_;
    HWND parent_;
    HWND toolTips_;
    std::unordered_map<const host::Element*, Control> windows_;
    std::vector<HWND> retired_;
    // Set while the scene is copied into a control, whose notifications then are not the user's.
    bool syncing_ = false;
};

}  // namespace corvane::views::win
