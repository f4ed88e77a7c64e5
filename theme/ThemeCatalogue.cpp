// The theme tables: themes, slots and colours.
#include "theme/ThemeCatalogue.h"

#include <cassert>

namespace corvane::theme {
namespace {

// Keeps the constant tables of themes, picture slots and colours, and hands them out whole as
// spans or one row at a time. Single rows are found by position, not by search: a theme's row is
// its enum value and a slot's row is its number less FirstSlot, so rows cannot be reordered
// freely. Raw theme integers go through findTheme, which can refuse them, while themeInfo and
// themeSlot rely on the caller having a valid key. The tables are built at compile time, so they
// can be read during static initialisation too.
constexpr ThemeSet BlackOnly = themeBit(ThemeEnum::Black);
constexpr ThemeSet BlackAndSilver = themeBit(ThemeEnum::Black) | themeBit(ThemeEnum::Silver);

constexpr ThemeInfo ThemeTable[ThemeCount] = {
    {ThemeEnum::Black, "Black", "BLACK"},
    {ThemeEnum::Blue, "Blue", "BLUE"},
    {ThemeEnum::Silver, "Silver", "SILVER"},
};

// Words for the two neighbouring bool columns of SlotTable, kind first and then stretch. Both
// pairs are plain bools, so the compiler accepts a row with the two swapped.
constexpr bool Single = false;
constexpr bool Array = true;
constexpr bool Fixed = false;
constexpr bool Stretched = true;

// clang-format off
constexpr ThemeSlot SlotTable[SlotCount] = {
    // slot, w, h, element, kind, stretch, transparent in, shared by
    {101, 11, 142, "Barra2",               Single, Stretched, NoTheme,   NoTheme},
    {102,  7, 142, "BarraLeft",            Single, Fixed,     NoTheme,   NoTheme},
    {103,  7, 142, "BarraRight",           Single, Fixed,     NoTheme,   NoTheme},
    {104, 40,  23, "Minoff",               Single, Fixed,     NoTheme,   NoTheme},
    {105, 40,  23, "Minon",                Single, Fixed,     NoTheme,   NoTheme},
    {106, 40,  23, "Maxoff",               Single, Fixed,     NoTheme,   NoTheme},
    {107, 40,  23, "Maxon",                Single, Fixed,     NoTheme,   NoTheme},
    {108, 40,  23, "Endoff",               Single, Fixed,     NoTheme,   NoTheme},
    {109, 40,  23, "Endon",                Single, Fixed,     NoTheme,   NoTheme},
    {110, 49,  45, "ButtonRibbonoff",      Single, Fixed,     BlackOnly, NoTheme},
    {111, 49,  45, "ButtonRibbonover",     Single, Fixed,     BlackOnly, NoTheme},
    {112, 49,  45, "ButtonRibbonon",       Single, Fixed,     NoTheme,   NoTheme},
    {113, 18,  26, "RibbonTop",            Single, Stretched, NoTheme,   NoTheme},
    {114, 13,  26, "RibbonTopRight",       Single, Fixed,     NoTheme,   NoTheme},
    {115, 15,  26, "RibbonTopCustom",      Single, Fixed,     NoTheme,   NoTheme},
    {116, 15,  26, "RibbonTopCustom_over", Single, Fixed,     NoTheme,   NoTheme},
    {117, 22,  26, "RibbonTop_over",       Array,  Fixed,     NoTheme,   NoTheme},
    {118, 15,  14, "Cat_Dlg",              Array,  Fixed,     NoTheme,   NoTheme},
    {119, 15,  14, "Cat_Dlg_on",           Array,  Fixed,     NoTheme,   NoTheme},
    {120, 15,  14, "Cat_Dlg_over",         Array,  Fixed,     NoTheme,   NoTheme},
    {121,  4,  89, "Cat_Left_off",         Array,  Fixed,     NoTheme,   NoTheme},
    {122,  5,  89, "Cat_Center_off",       Array,  Stretched, NoTheme,   NoTheme},
    {123,  5,  89, "Cat_Right_off",        Array,  Fixed,     NoTheme,   NoTheme},
    {124,  4,  89, "Cat_Left_on",          Array,  Fixed,     NoTheme,   NoTheme},
    {125,  4,  89, "Cat_Center_on",        Array,  Stretched, NoTheme,   NoTheme},
    {126,  5,  89, "Cat_Right_on",         Array,  Fixed,     NoTheme,   NoTheme},
    {127, 10,  24, "Tab_left",             Array,  Fixed,     NoTheme,   NoTheme},
    {128, 18,  24, "Tab_center",           Array,  Stretched, NoTheme,   NoTheme},
    {129, 10,  24, "Tab_right",            Array,  Fixed,     NoTheme,   NoTheme},
    {130, 10,  24, "Tab_left_over",        Array,  Fixed,     NoTheme,   NoTheme},
    {131, 37,  24, "Tab_center_over",      Array,  Stretched, NoTheme,   NoTheme},
    {132, 10,  24, "Tab_right_over",       Array,  Fixed,     NoTheme,   NoTheme},
    {133,  5,   4, "Glip_off",             Array,  Fixed,     AllThemes, BlackAndSilver},
    {134,  5,   4, "Glip_on",              Array,  Fixed,     AllThemes, BlackAndSilver},
    {135,  3,  66, "Button_left_over",     Array,  Fixed,     AllThemes, AllThemes},
    {136, 49,  66, "Button_center_over",   Array,  Stretched, NoTheme,   AllThemes},
    {137,  3,  66, "Button_right_over",    Array,  Fixed,     AllThemes, AllThemes},
    {138,  3,  66, "Button_left",          Array,  Fixed,     AllThemes, AllThemes},
    {139, 49,  66, "Button_center",        Array,  Stretched, NoTheme,   AllThemes},
    {140,  3,  66, "Button_right",         Array,  Fixed,     AllThemes, AllThemes},
};

// The high bit marks a system colour index instead of a BGR value, here index 8, so it must be
// resolved before its bytes are used as a colour.
constexpr uint32_t WindowTextSystemColour = 0x80000008;

// The three values follow the theme numbers, so index 1 is Blue. Blue is the high byte: 0xFFD18A
// is red 8A, green D1, blue FF. Black's Button_Caption is the one entry that is a system colour.
constexpr ThemeColour ColourTable[] = {
    // target, name, element?, {Black, Blue, Silver} as 0xBBGGRR
    {ColourTarget::TituloText,            "Titulo",                true,  {0xFFFFFF, 0x797069, 0x6A625C}},
    {ColourTarget::Titulo2Text,           "Titulo2",               true,  {0xFFD18A, 0xB86A3E, 0xB86A3E}},
    {ColourTarget::CatCaptionText,        "Cat_Caption",           true,  {0xFFFFFF, 0xB86A3E, 0x6A625C}},
    {ColourTarget::TabCaptionColor,       "tabCaptionColor",       false, {0xFFFFFF, 0x8B4215, 0x6A625C}},
    {ColourTarget::ActiveTabCaptionColor, "activeTabCaptionColor", false, {0x000000, 0x8B4215, 0x6A625C}},
    {ColourTarget::ButtonCaptionText,     "Button_Caption",        true,  {WindowTextSystemColour, 0x8B4215, 0x6A625C}},
};
// clang-format on

// The tables are indexed by value, so their order is checked where they are written.
constexpr bool slotsInOrder() {
    for (int i = 0; i < SlotCount; ++i) {
        // Row 0 must be FirstSlot and each later row one more, so a swapped, repeated or skipped
        // number stops the build.
        if (SlotTable[i].slot != FirstSlot + i) return false;
    }
    return true;
}
static_assert(slotsInOrder());
// Ties Silver's row to its enum value; the rows before it are kept in enum order by hand.
static_assert(int(ThemeTable[2].theme) == 2);

}  // namespace

std::span<const ThemeInfo> themes() {
    return ThemeTable;
}

// The range check is an assert and disappears under NDEBUG, so an integer from outside belongs in
// findTheme first.
const ThemeInfo& themeInfo(ThemeEnum theme) {
    assert(int(theme) >= 0 && int(theme) < ThemeCount);
    return ThemeTable[int(theme)];
}

// Takes any integer: -1 gives null, 2 gives Silver's row. The pointer refers to the static table
// and is not to be freed.
const ThemeInfo* findTheme(int32_t value) {
    return value >= 0 && value < ThemeCount ? &ThemeTable[value] : nullptr;
}

// A value without a theme falls back to Black, so -1 gives "BLACK" and 1 gives "BLUE"; callers
// needing to tell the two cases apart use findTheme.
std::string_view resourceTypeFor(int32_t value) {
    const ThemeInfo* info = findTheme(value);
    return (info ? *info : themeInfo(ThemeEnum::Black)).resourceType;
}

std::span<const ThemeSlot> themeSlots() {
    return SlotTable;
}

// Slot 127 is row 26, "Tab_left". The number must already lie between FirstSlot and LastSlot, as
// there is no fallback row.
const ThemeSlot& themeSlot(int slot) {
    assert(slot >= FirstSlot && slot <= LastSlot);
    return SlotTable[slot - FirstSlot];
}

// Each row carries the values of all themes, so the caller picks the theme's column itself.
std::span<const ThemeColour> themeColours() {
    return ColourTable;
}

}  // namespace corvane::theme
