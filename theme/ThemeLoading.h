// A theme load as both controls do it: the theme's text colours in table order, then the 40
// slot pictures into their design elements in ascending slot order. Loaded run-time members keep
// the pictures and colours they were made with; they follow member 0 when a layout makes them
// again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/Picture.h"
#include "host/Surface.h"
#include "host/Variant.h"
#include "theme/ThemeCatalogue.h"

namespace corvane::theme {

// A slot or colour names a single element or, for an array, its design member.
host::Element& designElement(host::Surface& s, std::string_view name);

// Loads theme `info` (null for a value that names none: no colour changes and the Black
// pictures load). Each colour and each slot is one step of the caller's policy `step`
// (core/StepPolicy.h): guarded, a slot that fails leaves its element's picture as it was;
// unguarded, the first failure ends the load and the slots after it keep their old pictures.
// setStateColour(target, colour) stores the two tab caption colours, which are control state;
// loadPicture(id, type) is the control's own resource picture loader.
template <class SetStateColour, class LoadPicture, class Step>
void loadTheme(host::Surface& s, const ThemeInfo* info, SetStateColour setStateColour,
               LoadPicture loadPicture, Step step) {
    if (info) {
        for (const ThemeColour& c : themeColours()) {
            const int32_t colour = int32_t(c.in(info->theme));
            step([&] {
                switch (c.target) {
                    case ColourTarget::TabCaptionColor:
                    case ColourTarget::ActiveTabCaptionColor:
                        setStateColour(c.target, colour);
                        break;
                    default:
                        designElement(s, c.name).setForeColor(colour);
                        break;
                }
            });
        }
    }
    const ThemeInfo& pictures = info ? *info : themeInfo(ThemeEnum::Black);
    const host::Variant type{std::string(pictures.resourceType)};
    for (const ThemeSlot& slot : themeSlots()) {
        step([&] {
            host::PictureRef picture = loadPicture(host::Variant(slot.slot), type);
            designElement(s, slot.element).setPicture(std::move(picture));
        });
    }
}

}  // namespace corvane::theme
