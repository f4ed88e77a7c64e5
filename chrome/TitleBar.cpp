// The title and the window buttons of both controls' title bars.
#include "chrome/TitleBar.h"

#include <string_view>

#include "core/StepGuard.h"

namespace corvane::chrome {

namespace {

using core::step;

// The caption is shown in two colours, split at the first occurrence of this.
constexpr std::string_view CaptionSeparator = " - ";

}  // namespace

// The separator is plain ASCII, so a byte offset splits UTF-8 text between characters.
void placeTitle(host::Surface& s, const std::string& caption, TitleArea area, bool split) {
    host::Element& titulo = s.single("Titulo");
    host::Element& titulo2 = s.single("Titulo2");
    const size_t at = split ? caption.find(CaptionSeparator) : std::string::npos;
    if (at == std::string::npos) {
        step([&] { titulo.setCaption(caption); });
        step([&] { titulo.setLeft((area.barWidth - titulo.width()) / 2 + area.barLeft); });
        step([&] { titulo2.setVisible(false); });
        return;
    }
    const size_t cut = at + CaptionSeparator.size();
    step([&] { titulo.setCaption(caption.substr(0, cut)); });
    step([&] { titulo2.setCaption(caption.substr(cut)); });
    step([&] {
        const float pair = titulo.width() + titulo2.width();
        titulo.setLeft((area.barWidth - pair) / 2 + area.barLeft);
    });
    step([&] { titulo2.setLeft(titulo.left() + titulo.width()); });
    step([&] { titulo2.setVisible(true); });
}

void placeWindowButtons(host::Surface& s) {
    host::Element& endOff = s.single("Endoff");
    host::Element& maxOff = s.single("Maxoff");
    host::Element& minOff = s.single("Minoff");
    step([&] { endOff.setLeft(s.single("Barra2").width() - endOff.width()); });
    step([&] { s.single("Endon").setLeft(endOff.left()); });
    step([&] { maxOff.setLeft(endOff.left() - maxOff.width()); });
    step([&] { s.single("Maxon").setLeft(maxOff.left()); });
    step([&] { minOff.setLeft(maxOff.left() - minOff.width()); });
    step([&] { s.single("Minon").setLeft(minOff.left()); });
}

}  // namespace corvane::chrome
