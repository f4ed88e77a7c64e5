// The chrome of the main control: Resize places the background, the application button, the
// quick-access bar, the title and the window buttons; the Caption write shows the title whole;
// ResizeLogo sizes the logo; FreezeWindow takes and releases the window-update lock.
//
// Sections: the title area; the steps of Resize; Resize; Caption; ResizeLogo; FreezeWindow.
#include <cstdint>
#include <memory>
#include <string>

#include "chrome/TitleBar.h"
#include "core/DEREdededUriderav.h"
#include "core/StepGuard.h"
#include "host/HostError.h"
#include "host/WindowServices.h"

namespace corvane::chrome {

namespace {

using core::step;

// ---- The title area ------------------------------------------------------------------------

// Width of one top-button slot of the quick-access bar.
constexpr int32_t TopButtonSlotWidth = 330;
// The window buttons reserved at the right end of the title bar, each as wide as Endoff.
constexpr int WindowButtonCount = 3;

// Rounds to the nearest 32-bit integer, halves to even; error 6 outside the range.
int32_t rounded(double v) {
    return host::Variant(v).toLong();
}

// Where the title area starts: after the custom-menu button when it is shown, else after the
// bar's right end cap. Only the value true counts as shown.
int32_t titleBarLeft(host::Surface& s, host::Flag showCustomMenu) {
    if (showCustomMenu == host::True) {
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

// The title area from the current places of the quick-access pieces, in whole twips. A step
// that fails leaves its value 0.
TitleArea titleArea(host::Surface& s, host::Flag showCustomMenu) {
    int32_t barLeft = 0;
    int32_t titleWidth = 0;
    step([&] { barLeft = titleBarLeft(s, showCustomMenu); });
    step([&] { titleWidth = titleAreaWidth(s, barLeft); });
    return {float(barLeft), float(titleWidth)};
}

// ---- The steps of Resize -------------------------------------------------------------------

// The background spans the control; its right edge piece follows.
void spanBackground(host::Surface& s) {
    step([&] {
        host::Element& barra2 = s.single("Barra2");
        host::Element& barraRight = s.single("BarraRight");
        barra2.setWidth(s.width());
        barraRight.setLeft(barra2.width() - barraRight.width());
    });
}

// The application button and its pictures at the top left corner, with the logo centred in the
// square button.
void placeApplicationButton(host::Surface& s) {
    for (const char* name :
         {"ButtonRibbon", "ButtonRibbonoff", "ButtonRibbonover", "ButtonRibbonon"}) {
        step([&] {
            host::Element& e = s.single(name);
            e.setTop(0);
            e.setLeft(0);
        });
    }
    step([&] {
        host::Element& logo = s.single("Logo");
        logo.setTop((s.single("ButtonRibbonoff").height() - logo.height()) / 2);
        logo.setLeft(logo.top());
    });
}

// The bar right of the application button, one slot per top button with the last top-button
// picture centred in its height, then the end cap, the custom-menu button and its highlight.
// The slots' width is a 16-bit product, so 100 or more buttons leave the width as it was.
void placeQuickAccessBar(host::Surface& s, int16_t topButtonCount) {
    host::Element& ribbonTop = s.single("RibbonTop");
    host::Element& ribbonTopRight = s.single("RibbonTopRight");
    host::Element& custom = s.single("RibbonTopCustom");
    host::Element& customOver = s.single("RibbonTopCustom_over");
    step([&] {
        ribbonTop.setTop(0);
        ribbonTop.setLeft(s.single("ButtonRibbonoff").width());
    });
    step([&] {
        if (topButtonCount <= 0) return;
        host::Element& image = s.array("RibbonTopImage")[topButtonCount - 1];
        image.setTop((ribbonTop.height() - image.height()) / 2);
    });
    step([&] {
        const int32_t width = int32_t(topButtonCount) * TopButtonSlotWidth;
        if (width > INT16_MAX || width < INT16_MIN) throw host::HostError(host::err::Overflow);
        ribbonTop.setWidth(float(width));
    });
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
}

// The custom-menu button shows when asked for; the title area starts after what shows and
// reaches the window buttons. The drag area covers it; a negative width keeps the old one.
TitleArea placeDragArea(host::Surface& s, host::Flag showCustomMenu) {
    step([&] { s.single("RibbonTopCustom").setVisible(showCustomMenu == host::True); });
    const TitleArea area = titleArea(s, showCustomMenu);
    host::Element& barra = s.single("Barra");
    step([&] { barra.setLeft(area.barLeft); });
    step([&] {
        if (area.barWidth >= 0) barra.setWidth(area.barWidth);
    });
    return area;
}

}  // namespace

}  // namespace corvane::chrome

namespace corvane::core {

// The control's own members: they read its state, its site and its surface.

// ---- Resize --------------------------------------------------------------------------------

void DEREdededUriderav::Resize() {
    host::Surface& s = *surface_;
    // The control is as high as its background and as wide as its container.
    step([&] { s.setHeight(s.single("Barra2").height()); });
    step([&] {
        if (!site_) throw host::HostError(host::err::ObjectNotSet);
        host::ObjectRef form = site_->hostForm();
        if (!form) throw host::HostError(host::err::ObjectNotSet);
        s.setWidth(form->get("ScaleWidth").toSingle());
    });
    chrome::spanBackground(s);
    chrome::placeApplicationButton(s);
    chrome::placeQuickAccessBar(s, state_.topButtonCount);
    const chrome::TitleArea area = chrome::placeDragArea(s, state_.ShowCustomMenu);
    chrome::placeTitle(s, std::string(state_.Caption), area, true);
    chrome::placeWindowButtons(s);
}

// ---- Caption -------------------------------------------------------------------------------

// The title is shown whole in the first colour; the next Resize splits it.
void DEREdededUriderav::Caption(const std::string& value) {
    host::Variant self = ownObject();
    host::Flag lock = host::True;
    FreezeWindow(self, lock);

    step([&] { state_.Caption = value; });
    notice("Caption");

    host::Surface& s = *surface_;
    const chrome::TitleArea area = chrome::titleArea(s, state_.ShowCustomMenu);
    chrome::placeTitle(s, state_.Caption, area, false);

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
