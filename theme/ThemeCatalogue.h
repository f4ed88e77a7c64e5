// The theme catalogue shared by both controls and by the picture generator: the three themes
// with their resource types, the 40 theme slots with the element each one dresses, and the text
// colours each theme sets. Every theme value is declared here once.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace corvane::theme {

enum class ThemeEnum : int32_t { Black = 0, Blue = 1, Silver = 2 };
inline constexpr int ThemeCount = 3;

// A set of themes, one bit per theme value.
using ThemeSet = uint8_t;
constexpr ThemeSet themeBit(ThemeEnum theme) {
    return ThemeSet(1u << int(theme));
}
inline constexpr ThemeSet NoTheme = 0;
inline constexpr ThemeSet AllThemes = 0b111;
constexpr bool contains(ThemeSet set, ThemeEnum theme) {
    return (set & themeBit(theme)) != 0;
}

struct ThemeInfo {
    ThemeEnum theme;
    std::string_view name;          // "Black"
    std::string_view resourceType;  // "BLACK": the resource type that holds its 40 pictures
};

// The three themes in value order.
std::span<const ThemeInfo> themes();
const ThemeInfo& themeInfo(ThemeEnum theme);

// The theme a value selects, or null for a value that names none (such a value loads the
// "BLACK" pictures and changes no colour).
const ThemeInfo* findTheme(int32_t value);
// The resource type a value loads: its theme's type, "BLACK" for any other value.
std::string_view resourceTypeFor(int32_t value);

inline constexpr int16_t FirstSlot = 101;
inline constexpr int16_t LastSlot = 140;
inline constexpr int SlotCount = LastSlot - FirstSlot + 1;

struct ThemeSlot {
    int16_t slot;
    int width;  // pixels, the same in every theme
    int height;
    std::string_view element;  // the element whose picture it is (member 0 of an array)
    bool array;
    bool stretched;          // drawn stretched to the element's size
    ThemeSet transparentIn;  // themes whose picture carries a GIF transparent colour
    ThemeSet sharedIn;       // themes that carry one and the same picture for the slot

    bool transparentInTheme(ThemeEnum theme) const { return contains(transparentIn, theme); }
};

// The 40 slots in ascending order.
std::span<const ThemeSlot> themeSlots();
// The slot's entry; the slot must lie within FirstSlot..LastSlot.
const ThemeSlot& themeSlot(int slot);

// The text colours a theme sets, in the order they are set.
enum class ColourTarget {
    TituloText,             // element Titulo
    Titulo2Text,            // element Titulo2
    CatCaptionText,         // element Cat_Caption, member 0
    TabCaptionColor,        // state field tabCaptionColor
    ActiveTabCaptionColor,  // state field activeTabCaptionColor
    ButtonCaptionText,      // element Button_Caption, member 0
};

struct ThemeColour {
    ColourTarget target;
    std::string_view name;                    // the element or state field it colours
    bool isElement;                           // an element's text colour, else a state field
    std::array<uint32_t, ThemeCount> colour;  // OLE colours by theme value

    uint32_t in(ThemeEnum theme) const { return colour[size_t(theme)]; }
};

// The six colour targets in the order a theme load sets them.
std::span<const ThemeColour> themeColours();

}  // namespace corvane::theme
