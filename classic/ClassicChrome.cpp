// The chrome of the classic control across the width of its host form: the background, the
// application button and logo, the quick-access bar, the title bar with the title split in two
// colours, and the window buttons. Every step runs on its own, so a missing form or top button
// skips only what needs it.
#include <cstdint>
#include <string>

#include "chrome/TitleBar.h"
#include "classic/VERIrazarUravuduz.h"
#include "core/StepGuard.h"
#include "host/Element.h"
#include "host/HostError.h"
#include "host/Variant.h"

namespace corvane::classic {

namespace {

using core::step;

// Each top button owns a slot this wide in the quick-access bar.
constexpr int32_t TopButtonSlot = 330;
// The three window buttons at the right end, each as wide as Endoff.
constexpr float WindowButtonCount = 3;

// The background spans the control; its right edge piece follows.
void spanBackground(host::Surface& s) {
    host::Element& barra2 = s.single("Barra2");
    host::Element& barraRight = s.single("BarraRight");
    step([&] { barra2.setWidth(s.width()); });
    step([&] { barraRight.setLeft(barra2.width() - barraRight.width()); });
}

// The application button's hit area and its three pictures in the top left corner; the logo
// centred vertically on the button, with the same margin on its left.
void placeApplicationButton(host::Surface& s) {
    for (const char* name :
         {"ButtonRibbon", "ButtonRibbonoff", "ButtonRibbonover", "ButtonRibbonon"}) {
        host::Element& e = s.single(name);
        step([&] { e.setTop(0); });
        step([&] { e.setLeft(0); });
    }
    host::Element& logo = s.single("Logo");
    step([&] { logo.setTop((s.single("ButtonRibbonoff").height() - logo.height()) / 2); });
    step([&] { logo.setLeft(logo.top()); });
}

// The bar right of the application button, one slot per top button (the product taken in 16
// bits) with the last top button's picture centred in its height, then the end cap, the
// custom-menu button and its highlight. Without top buttons there is no member -1 and that
// step is skipped.
void placeQuickAccessBar(host::Surface& s, int16_t topButtonCount) {
    host::Element& ribbonTop = s.single("RibbonTop");
    host::Element& ribbonTopRight = s.single("RibbonTopRight");
    host::Element& custom = s.single("RibbonTopCustom");
    host::Element& customOver = s.single("RibbonTopCustom_over");
    step([&] { ribbonTop.setTop(0); });
    step([&] { ribbonTop.setLeft(s.single("ButtonRibbonoff").width()); });
    step([&] {
        host::Element& image = s.array("RibbonTopImage")[topButtonCount - 1];
        image.setTop((ribbonTop.height() - image.height()) / 2);
    });
    step([&] {
        const int16_t width = host::Variant(int32_t(topButtonCount) * TopButtonSlot).toInteger();
        ribbonTop.setWidth(float(width));
    });
    step([&] { ribbonTopRight.setTop(0); });
    step([&] { ribbonTopRight.setLeft(ribbonTop.left() + ribbonTop.width()); });
    step([&] { custom.setTop(0); });
    step([&] { custom.setLeft(ribbonTopRight.left() + ribbonTopRight.width()); });
    step([&] { customOver.setTop(0); });
    step([&] { customOver.setLeft(custom.left()); });
}

// The title bar starts after whatever ends the quick-access bar (only true shows the
// custom-menu button) and fills the space up to the window buttons. A control narrower than its
// chrome gives a negative width, which the element refuses, so Barra keeps its width.
chrome::TitleArea placeDragArea(host::Surface& s, host::Flag showCustomMenu) {
    host::Element& custom = s.single("RibbonTopCustom");
    host::Element& ribbonTopRight = s.single("RibbonTopRight");
    host::Element& barra = s.single("Barra");
    chrome::TitleArea area;
    if (showCustomMenu == host::True) {
        step([&] { custom.setVisible(true); });
        step([&] { area.barLeft = custom.left() + custom.width(); });
    } else {
        step([&] { custom.setVisible(false); });
        step([&] { area.barLeft = ribbonTopRight.left() + ribbonTopRight.width(); });
    }
    step([&] {
        area.barWidth = s.width() - (area.barLeft + s.single("Endoff").width() * WindowButtonCount);
    });
    step([&] { barra.setLeft(area.barLeft); });
    step([&] { barra.setWidth(area.barWidth); });
    return area;
}

}  // namespace

host::ObjectRef VERIrazarUravuduz::classicHostForm() const {
    host::ObjectRef form = site_ ? site_->hostForm() : nullptr;
    if (!form) throw host::HostError(host::err::ObjectNotSet, {}, errorSource());
    return form;
}

// Kept apart from the main control's Resize, which places each element in one step, rounds the
// title area to whole twips and keeps Barra's width itself: here every coordinate is a step of
// its own and positions are single-precision twips, never rounded, so the title bar may start at
// a fraction when the pictures are odd sizes. The title and the window buttons are placed alike.
void VERIrazarUravuduz::ClassicPlaceChrome() {
    host::Surface& s = *surface_;
    // As high as the background's design height, as wide as the form's inside; without a form
    // the background still spans the control as it is.
    step([&] { s.setHeight(s.single("Barra2").height()); });
    step([&] { s.setWidth(classicHostForm()->get("ScaleWidth").toSingle()); });
    spanBackground(s);
    placeApplicationButton(s);
    placeQuickAccessBar(s, state_.classicTopButtonCount);
    const chrome::TitleArea area = placeDragArea(s, state_.ShowCustomMenu);
    chrome::placeTitle(s, std::string(state_.Caption), area, true);
    chrome::placeWindowButtons(s);
}

}  // namespace corvane::classic
