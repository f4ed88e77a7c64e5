// The chrome of the main control: Resize places the background, the application button, the
// quick-access bar, the title and the window buttons; the Caption write shows the title whole;
// ResizeLogo sizes the logo; FreezeWindow takes and releases the window-update lock.
//
// Sections: helpers shared by Resize and the Caption write; Resize; Caption; ResizeLogo;
// FreezeWindow.
#include <cstdint>
#include <memory>
#include <string>

#include "core/DEREdededUriderav.h"
#include "core/StepGuard.h"
#include "host/HostError.h"
#include "host/WindowServices.h"

namespace corvane::core {

namespace {

// Width of one top-button slot of the quick-access bar.
constexpr int32_t TopButtonSlotWidth = 330;
// The window buttons reserved at the right end of the title bar, each as wide as Endoff.
constexpr int WindowButtonCount = 3;
// The caption is shown in two colours, split at the first occurrence of this.
constexpr std::string_view CaptionSeparator = " - ";

// Rounds to the nearest 32-bit integer, halves to even; error 6 outside the range.
int32_t rounded(double v) {
    return host::Variant(v).toLong();
}

// Where the title area starts: after the custom-menu button when it is shown, else after the
// bar's right end cap. Only the value true counts as shown.
int32_t titleBarLeft(host::Surface& s, const ControlState& st) {
    if (st.ShowCustomMenu == host::True) {
        const host::Element& custom = s.single("RibbonTopCustom");
        return rounded(custom.left() + custom.width());
    }
    const host::Element& cap = s.single("RibbonTopRight");
    return rounded(cap.left() + cap.width());
}

// The width left for the title between the quick-access bar and the window buttons; negative
// when the control is narrower than its chrome.
int32_t titleAreaWidth(host::Surface& s, int32_t barLeft) {
    const double buttons = double(s.single("Endoff").width()) * WindowButtonCount;
    return rounded(double(s.width()) - (buttons + barLeft));
}

// The control's own object as a late-bound reference. A control that no shared pointer owns
// gets a reference that does not own it, which is all a call needs.
host::Variant ownObject(DEREdededUriderav& control) {
    host::ObjectRef self = control.weak_from_this().lock();
    if (!self) self = host::ObjectRef(host::ObjectRef(), static_cast<host::Object*>(&control));
    return host::Variant(self);
}

}  // namespace

// ---- Resize --------------------------------------------------------------------------------

void DEREdededUriderav::Resize() {
    host::Surface& s = *surface_;
    host::Element& barra2 = s.single("Barra2");
    host::Element& barraRight = s.single("BarraRight");
    host::Element& appButton = s.single("ButtonRibbonoff");
    host::Element& logo = s.single("Logo");
    host::Element& ribbonTop = s.single("RibbonTop");
    host::Element& ribbonTopRight = s.single("RibbonTopRight");
    host::Element& custom = s.single("RibbonTopCustom");
    host::Element& customOver = s.single("RibbonTopCustom_over");
    host::Element& barra = s.single("Barra");
    host::Element& titulo = s.single("Titulo");
    host::Element& titulo2 = s.single("Titulo2");

    // 1.-2. The control is as high as its background and as wide as its container.
    step([&] { s.setHeight(barra2.height()); });
    step([&] {
        if (!site_) throw host::HostError(host::err::ObjectNotSet);
        host::ObjectRef form = site_->hostForm();
        if (!form) throw host::HostError(host::err::ObjectNotSet);
        s.setWidth(form->get("ScaleWidth").toSingle());
    });
    // 3. The background spans the control; its right edge piece follows.
    step([&] {
        barra2.setWidth(s.width());
        barraRight.setLeft(barra2.width() - barraRight.width());
    });
    // 4. The application button and its pictures at the top left corner.
    for (const char* name :
         {"ButtonRibbon", "ButtonRibbonoff", "ButtonRibbonover", "ButtonRibbonon"}) {
        step([&] {
            host::Element& e = s.single(name);
            e.setTop(0);
            e.setLeft(0);
        });
    }
    // 5. The logo centred in the square application button.
    step([&] {
        logo.setTop((appButton.height() - logo.height()) / 2);
        logo.setLeft(logo.top());
    });
    // 6. The quick-access bar starts right of the application button.
    step([&] {
        ribbonTop.setTop(0);
        ribbonTop.setLeft(appButton.width());
    });
    // 7. The last top-button picture centred vertically in the bar.
    step([&] {
        if (state_.topButtonCount <= 0) return;
        host::Element& image = s.array("RibbonTopImage")[state_.topButtonCount - 1];
        image.setTop((ribbonTop.height() - image.height()) / 2);
    });
    // 8. One slot per top button; the product is 16-bit, so 100 or more buttons leave the width.
    step([&] {
        const int32_t width = int32_t(state_.topButtonCount) * TopButtonSlotWidth;
        if (width > INT16_MAX || width < INT16_MIN) throw host::HostError(host::err::Overflow);
        ribbonTop.setWidth(float(width));
    });
    // 9.-10. The end cap, then the custom-menu button and its highlight after it.
    step([&] {
        ribbonTopRight.setTop(0);
        ribbonTopRight.setLeft(ribbonTop.left() + ribbonTop.width());
    });
    step([&] {
        custom.setTop(0);
        custom.setLeft(ribbonTopRight.left() + ribbonTopRight.width());
        customOver.setTop(custom.top());
        customOver.setLeft(custom.left());
    });
    // 11. The custom-menu button shows when asked for; the title area starts after what shows.
    int32_t barLeft = 0;
    step([&] { custom.setVisible(state_.ShowCustomMenu == host::True); });
    step([&] { barLeft = titleBarLeft(s, state_); });
    // 12. What is left between the bar and the window buttons.
    int32_t titleWidth = 0;
    step([&] { titleWidth = titleAreaWidth(s, barLeft); });
    // 13. The drag area covers the title area; a negative width keeps the old one.
    step([&] { barra.setLeft(float(barLeft)); });
    step([&] {
        if (titleWidth >= 0) barra.setWidth(float(titleWidth));
    });
    // 14. The caption, split in two colours at the first separator, centred in the title area.
    // The separator is plain ASCII, so a byte offset splits UTF-8 text between characters.
    const std::string caption = state_.Caption;
    const size_t split = caption.find(CaptionSeparator);
    if (split == std::string::npos) {
        step([&] { titulo.setCaption(caption); });
        step([&] { titulo.setLeft((float(titleWidth) - titulo.width()) / 2 + float(barLeft)); });
        step([&] { titulo2.setVisible(false); });
    } else {
        const size_t cut = split + CaptionSeparator.size();
        step([&] { titulo.setCaption(caption.substr(0, cut)); });
        step([&] { titulo2.setCaption(caption.substr(cut)); });
        step([&] {
            const float pair = titulo.width() + titulo2.width();
            titulo.setLeft((float(titleWidth) - pair) / 2 + float(barLeft));
        });
        step([&] { titulo2.setLeft(titulo.left() + titulo.width()); });
        step([&] { titulo2.setVisible(true); });
    }
    // 15. The window buttons from the right edge of the background leftwards; tops stay.
    host::Element& endOff = s.single("Endoff");
    host::Element& maxOff = s.single("Maxoff");
    host::Element& minOff = s.single("Minoff");
    step([&] { endOff.setLeft(barra2.width() - endOff.width()); });
    step([&] { s.single("Endon").setLeft(endOff.left()); });
    step([&] { maxOff.setLeft(endOff.left() - maxOff.width()); });
    step([&] { s.single("Maxon").setLeft(maxOff.left()); });
    step([&] { minOff.setLeft(maxOff.left() - minOff.width()); });
    step([&] { s.single("Minon").setLeft(minOff.left()); });
}

// ---- Caption -------------------------------------------------------------------------------

// The title is shown whole in the first colour; the next Resize splits it.
void DEREdededUriderav::Caption(const std::string& value) {
    host::Variant self = ownObject(*this);
    host::Flag lock = host::True;
    FreezeWindow(self, lock);

    step([&] { state_.Caption = value; });
    notice("Caption");

    host::Surface& s = *surface_;
    host::Element& titulo = s.single("Titulo");
    int32_t barLeft = 0;
    int32_t titleWidth = 0;
    step([&] { barLeft = titleBarLeft(s, state_); });
    step([&] { titleWidth = titleAreaWidth(s, barLeft); });
    step([&] { titulo.setCaption(state_.Caption); });
    step([&] { titulo.setLeft((float(titleWidth) - titulo.width()) / 2 + float(barLeft)); });
    step([&] { s.single("Titulo2").setVisible(false); });

    host::Flag unlock = host::False;
    FreezeWindow(self, unlock);
}

// ---- ResizeLogo ----------------------------------------------------------------------------

// The logo stretches its picture to the new size; it is placed again by the next Resize. The
// element's own change notice is what makes a view repaint it.
void DEREdededUriderav::ResizeLogo(int32_t& lngSize) {
    host::Element& logo = surface_->single("Logo");
    step([&] { logo.setStretch(true); });
    step([&] { logo.setHeight(float(lngSize)); });
    step([&] { logo.setWidth(float(lngSize)); });
}

// ---- FreezeWindow --------------------------------------------------------------------------

// Only exactly true locks: the window comes from the source's late-bound "hwnd". Any other
// value releases the lock, whichever window holds it, since the platform locks one at a time.
void DEREdededUriderav::FreezeWindow(host::Variant& ObjSource, host::Flag& boolAction) {
    host::WindowServices& windows = host::WindowServices::shared();
    if (boolAction == host::True) {
        step([&] {
            const int32_t hwnd = ObjSource.requireObject()->get("hwnd").toLong();
            windows.lockWindowUpdate(host::WindowHandle(hwnd));
        });
    } else {
        step([&] { windows.lockWindowUpdate(0); });
    }
}

}  // namespace corvane::core
