// The chrome of the classic control across the width of its host form: the background, the
// application button and logo, the quick-access bar, the title bar with the title split in two
// colours, and the window buttons. Every step runs on its own, so a missing form or top button
// skips only what needs it.
#include <cstdint>
#include <string>
#include <string_view>

#include "classic/VERIrazarUravuduz.h"
#include "core/StepGuard.h"
#include "host/Element.h"
#include "host/HostError.h"
#include "host/Variant.h"

namespace corvane::classic {

namespace {

// Each top button owns a slot this wide in the quick-access bar.
constexpr int32_t TopButtonSlot = 330;
// The three window buttons at the right end, each as wide as Endoff.
constexpr float WindowButtonCount = 3;
// The title is split into two colours at the first occurrence of this.
constexpr std::string_view TitleSeparator = " - ";

}  // namespace

host::ObjectRef VERIrazarUravuduz::classicHostForm() const {
    host::ObjectRef form = site_ ? site_->hostForm() : nullptr;
    if (!form) throw host::HostError(host::err::ObjectNotSet, {}, errorSource());
    return form;
}

// Positions are single-precision twips and are never rounded here: the title bar may start at a
// fraction when the pictures are odd sizes.
void VERIrazarUravuduz::ClassicPlaceChrome() {
    using core::step;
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
    host::Element& endOff = s.single("Endoff");
    host::Element& maxOff = s.single("Maxoff");
    host::Element& minOff = s.single("Minoff");

    // 1.-2. As high as the background's design height, as wide as the form's inside; without a
    // form the background still spans the control as it is.
    step([&] { s.setHeight(barra2.height()); });
    step([&] { s.setWidth(classicHostForm()->get("ScaleWidth").toSingle()); });
    step([&] { barra2.setWidth(s.width()); });
    // 3.
    step([&] { barraRight.setLeft(barra2.width() - barraRight.width()); });
    // 4. The application button's hit area and its three pictures in the top left corner.
    for (const char* name :
         {"ButtonRibbon", "ButtonRibbonoff", "ButtonRibbonover", "ButtonRibbonon"}) {
        host::Element& e = s.single(name);
        step([&] { e.setTop(0); });
        step([&] { e.setLeft(0); });
    }
    // 5. The logo centred vertically on the button, with the same margin on its left.
    step([&] { logo.setTop((appButton.height() - logo.height()) / 2); });
    step([&] { logo.setLeft(logo.top()); });
    // 6.
    step([&] { ribbonTop.setTop(0); });
    step([&] { ribbonTop.setLeft(appButton.width()); });
    // 7. The last top button's picture centred in the bar's height; without top buttons there is
    // no member -1 and the step is skipped.
    step([&] {
        host::Element& image = s.array("RibbonTopImage")[state_.classicTopButtonCount - 1];
        image.setTop((ribbonTop.height() - image.height()) / 2);
    });
    // 8. One slot per top button, the product taken in 16 bits.
    step([&] {
        const int16_t width =
            host::Variant(int32_t(state_.classicTopButtonCount) * TopButtonSlot).toInteger();
        ribbonTop.setWidth(float(width));
    });
    // 9.-10. The end cap after the bar, the custom-menu button and its highlight after the cap.
    step([&] { ribbonTopRight.setTop(0); });
    step([&] { ribbonTopRight.setLeft(ribbonTop.left() + ribbonTop.width()); });
    step([&] { custom.setTop(0); });
    step([&] { custom.setLeft(ribbonTopRight.left() + ribbonTopRight.width()); });
    step([&] { customOver.setTop(0); });
    step([&] { customOver.setLeft(custom.left()); });
    // 11. The title bar starts after whatever ends the quick-access bar; only true shows the
    // custom-menu button.
    float barLeft = 0;
    if (state_.ShowCustomMenu == host::True) {
        step([&] { custom.setVisible(true); });
        step([&] { barLeft = custom.left() + custom.width(); });
    } else {
        step([&] { custom.setVisible(false); });
        step([&] { barLeft = ribbonTopRight.left() + ribbonTopRight.width(); });
    }
    // 12.-13. The title bar fills the space up to the window buttons. A control narrower than
    // its chrome gives a negative width, which the element refuses, so Barra keeps its width.
    float barWidth = 0;
    step([&] { barWidth = s.width() - (barLeft + endOff.width() * WindowButtonCount); });
    step([&] { barra.setLeft(barLeft); });
    step([&] { barra.setWidth(barWidth); });
    // 14. The title, centred in the title bar even when that is negative. The separator is plain
    // ASCII, so a byte offset splits the UTF-8 text between characters.
    const std::string caption = state_.Caption;
    const size_t split = caption.find(TitleSeparator);
    if (split != std::string::npos) {
        const size_t cut = split + TitleSeparator.size();
        step([&] { titulo.setCaption(caption.substr(0, cut)); });
        step([&] { titulo2.setCaption(caption.substr(cut)); });
        step(
            [&] { titulo.setLeft(barLeft + (barWidth - (titulo.width() + titulo2.width())) / 2); });
        step([&] { titulo2.setLeft(titulo.left() + titulo.width()); });
        step([&] { titulo2.setVisible(true); });
    } else {
        step([&] { titulo.setCaption(caption); });
        step([&] { titulo.setLeft(barLeft + (barWidth - titulo.width()) / 2); });
        step([&] { titulo2.setVisible(false); });
    }
    // 15. The window buttons from the background's right edge leftwards, each highlight over
    // its normal picture; their tops stay at the design's 0.
    step([&] { endOff.setLeft(barra2.width() - endOff.width()); });
    step([&] { s.single("Endon").setLeft(endOff.left()); });
    step([&] { maxOff.setLeft(endOff.left() - maxOff.width()); });
    step([&] { s.single("Maxon").setLeft(maxOff.left()); });
    step([&] { minOff.setLeft(maxOff.left() - minOff.width()); });
    step([&] { s.single("Minon").setLeft(minOff.left()); });
}

}  // namespace corvane::classic
