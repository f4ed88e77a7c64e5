// Theme loading on the main control: the Theme property, LoadTheme (text colours, then the 40
// slot pictures into their design elements) and LoadResourcePicture.
#include <string>

#include "core/DEREdededUriderav.h"
#include "core/StepGuard.h"
#include "theme/ResourcePictureLoader.h"
#include "theme/ThemeCatalogue.h"

namespace corvane::core {

namespace {

// A slot or colour names a single element or, for an array, its design member.
host::Element& designElement(host::Surface& s, std::string_view name) {
    const std::string key(name);
    return s.hasSingle(key) ? s.single(key) : s.array(key)[0];
}

}  // namespace

void DEREdededUriderav::Theme(int32_t value) {
    step([&] { state_.Theme = value; });
    notice("Theme");
    int32_t stored = state_.Theme;
    LoadTheme(stored);
}

// Loaded run-time members keep the pictures and colours they were made with; they follow
// member 0 when the layout makes them again.
void DEREdededUriderav::LoadTheme(int32_t& iTema) {
    // 1. The colours of a known theme, in table order; another value changes none.
    const theme::ThemeInfo* info = theme::findTheme(iTema);
    if (info) {
        for (const theme::ThemeColour& c : theme::themeColours()) {
            const int32_t colour = int32_t(c.in(info->theme));
            step([&] {
                switch (c.target) {
                    case theme::ColourTarget::TabCaptionColor:
                        state_.tabCaptionColor = colour;
                        break;
                    case theme::ColourTarget::ActiveTabCaptionColor:
                        state_.activeTabCaptionColor = colour;
                        break;
                    default:
                        designElement(*surface_, c.name).setForeColor(colour);
                        break;
                }
            });
        }
    }
    // 2. Each slot on its own: one that fails leaves its element's picture as it was.
    const host::Variant type{std::string(theme::resourceTypeFor(iTema))};
    for (const theme::ThemeSlot& slot : theme::themeSlots()) {
        step([&] {
            host::PictureRef picture = LoadResourcePicture(host::Variant(slot.slot), type);
            designElement(*surface_, slot.element).setPicture(std::move(picture));
        });
    }
}

// The loader's failure reaches the caller; LoadTheme guards each of its own calls.
host::PictureRef DEREdededUriderav::LoadResourcePicture(const host::Variant& Id,
                                                        const host::Variant& Format) {
    return theme::loadResourcePicture(Id, Format);
}

}  // namespace corvane::core
