// The design table of the main control and the surface built from it.
#include "core/ElementCatalogue.h"

#include <array>

namespace corvane::core {

namespace {

using K = host::ElementKind;
constexpr bool Array = true;
constexpr bool Single = false;
constexpr int32_t WindowText = host::ColorWindowText;
constexpr int32_t Window = host::ColorWindow;
constexpr DesignFont MsSans = DesignFont::MsSansSerif825;

// Frontmost first. The fields and hidden lists lie in front of everything so that the mouse
// reaches them; the rest follows the classic control's design order, which the two controls
// share element for element, with Button_Text just behind Button_Caption.
constexpr std::array<DesignElement, 62> Catalogue{{
    // Fields and stores.
    {"txtBox", K::TextBox, Array, 2400, 3360, 375, 315, {.hidden = true}},
    {"cboBox", K::ComboBox, Array, 6240, 3360, 735, 315, {.text = "Combo1"}},
    {"datePick", K::DatePicker, Array, 5640, 2400, 1335, 315, {.customFormat = "dd/mm/yyyy"}},
    {"progBar",
     K::ProgressBar,
     Array,
     1440,
     2280,
     855,
     315,
     {.hidden = true, .min = 0, .max = 100}},
    {"cboMaster", K::ComboBox, Single, 2760, 2640, 735, 315, {.hidden = true, .text = "Combo1"}},
    {"cboMenus", K::ComboBox, Single, 2760, 2280, 735, 315, {.hidden = true, .text = "Combo1"}},
    {"cboMenus1", K::ComboBox, Single, 3480, 2280, 735, 315, {.hidden = true, .text = "Combo1"}},
    // Items, dialog-launcher marks and the custom-menu button.
    {"ButMouse",
     K::Label,
     Array,
     4320,
     2520,
     375,
     990,
     {.hidden = true, .foreColor = WindowText, .backColor = Window, .font = MsSans}},
    {"Glip_on", K::Image, Array, 4560, 2280, 75, 60, {.hidden = true}},
    {"Glip_off", K::Image, Array, 4440, 2280, 75, 60, {.hidden = true}},
    {"Button_left_over", K::Image, Array, 4800, 2520, 45, 990, {.hidden = true}},
    {"Button_center_over",
     K::Image,
     Array,
     4920,
     2520,
     735,
     990,
     {.hidden = true, .stretch = true}},
    {"Button_right_over", K::Image, Array, 5760, 2520, 45, 990, {.hidden = true}},
    {"Cat_Dlg_over", K::Image, Array, 4800, 1920, 225, 210, {.hidden = true}},
    {"Cat_Dlg_on", K::Image, Array, 4560, 1920, 225, 210, {.hidden = true}},
    {"Cat_Dlg", K::Image, Array, 4320, 1920, 225, 210, {.hidden = true}},
    {"Button_Icon", K::Image, Array, 3600, 2640, 615, 495, {.hidden = true}},
    {"Button_Caption",
     K::Label,
     Array,
     3735,
     3240,
     480,
     195,
     {.hidden = true,
      .autoSize = true,
      .transparent = true,
      .centred = true,
      .caption = "Label1",
      .foreColor = WindowText,
      .backColor = Window}},
    {"Button_Text",
     K::Label,
     Array,
     120,
     2160,
     615,
     495,
     {.centred = true, .font = DesignFont::Tahoma825Bold}},
    {"RibbonTopCustom_over", K::Image, Single, 4680, 480, 225, 390, {.hidden = true}},
    {"RibbonTopCustom", K::Image, Single, 4440, 480, 225, 390, {}},
    {"Button_right", K::Image, Array, 4200, 2520, 45, 990, {.hidden = true}},
    {"Button_center", K::Image, Array, 3360, 2520, 735, 990, {.hidden = true, .stretch = true}},
    {"Button_left", K::Image, Array, 3240, 2520, 45, 990, {.hidden = true}},
    // Quick-access bar.
    {"TBMouse", K::Label, Array, 4080, 480, 330, 390, {.hidden = true, .font = MsSans}},
    {"RibbonTopImage", K::Image, Array, 3360, 480, 270, 390, {}},
    {"RibbonTop_over", K::Image, Array, 3720, 480, 330, 390, {.hidden = true}},
    // Tab strip.
    {"TabMouse", K::Label, Array, 1800, 2760, 735, 360, {.hidden = true, .font = MsSans}},
    {"Tab_caption",
     K::Label,
     Array,
     120,
     2820,
     510,
     195,
     {.hidden = true,
      .autoSize = true,
      .transparent = true,
      .caption = "Aba 01",
      .foreColor = 0x00000000}},
    {"Tab_right", K::Image, Array, 1560, 2760, 150, 360, {.hidden = true}},
    {"Tab_center", K::Image, Array, 1200, 2760, 270, 360, {.hidden = true, .stretch = true}},
    {"Tab_left", K::Image, Array, 960, 2760, 150, 360, {.hidden = true}},
    {"Tab_left_over", K::Image, Array, 960, 3240, 150, 360, {.hidden = true}},
    {"Tab_center_over", K::Image, Array, 1200, 3240, 270, 360, {.hidden = true, .stretch = true}},
    {"Tab_right_over", K::Image, Array, 1560, 3240, 150, 360, {.hidden = true}},
    // Category frames.
    {"CatMouse", K::Label, Array, 5280, 750, 375, 1350, {.hidden = true, .font = MsSans}},
    {"Cat_Caption",
     K::Label,
     Array,
     5760,
     1800,
     465,
     195,
     {.hidden = true,
      .autoSize = true,
      .transparent = true,
      .caption = "Label1",
      .foreColor = 0x00FFFFFF}},
    {"Cat_Right_on", K::Image, Array, 6840, 750, 75, 1335, {.hidden = true}},
    {"Cat_Center_on", K::Image, Array, 6600, 750, 60, 1335, {.hidden = true, .stretch = true}},
    {"Cat_Left_on", K::Image, Array, 6480, 750, 60, 1335, {.hidden = true}},
    {"Cat_Right_off", K::Image, Array, 6120, 750, 75, 1335, {.hidden = true}},
    {"Cat_Left_off", K::Image, Array, 5760, 750, 60, 1335, {.hidden = true}},
    {"Cat_Center_off", K::Image, Array, 5880, 750, 75, 1335, {.hidden = true, .stretch = true}},
    // Application button hit area, window buttons, title bar.
    {"ButtonRibbon", K::Label, Single, 2760, 960, 690, 675, {.font = MsSans}},
    {"Endon", K::Image, Single, 6240, 0, 600, 345, {.hidden = true}},
    {"Maxon", K::Image, Single, 5520, 0, 600, 345, {.hidden = true}},
    {"Minon", K::Image, Single, 4800, 0, 600, 345, {.hidden = true}},
    {"Endoff", K::Image, Single, 3960, 0, 600, 345, {}},
    {"Maxoff", K::Image, Single, 3240, 0, 600, 345, {}},
    {"Minoff", K::Image, Single, 2520, 0, 600, 345, {}},
    {"Barra",
     K::Label,
     Single,
     1440,
     120,
     495,
     390,
     {.foreColor = WindowText, .backColor = 0x00C0FFFF, .font = DesignFont::Verdana975}},
    {"Titulo",
     K::Label,
     Single,
     120,
     75,
     465,
     195,
     {.autoSize = true, .transparent = true, .caption = "Label1", .foreColor = 0x00FFFFFF}},
    {"Titulo2",
     K::Label,
     Single,
     840,
     75,
     465,
     195,
     {.hidden = true,
      .autoSize = true,
      .transparent = true,
      .caption = "Label1",
      .foreColor = 0x00FFD18A}},
    // Quick-access bar background, logo, application button pictures, background.
    {"RibbonTopRight", K::Image, Single, 3120, 480, 195, 390, {}},
    {"RibbonTop", K::Image, Single, 2760, 480, 270, 390, {.stretch = true}},
    {"Logo", K::Image, Single, 2760, 1680, 360, 360, {}},
    {"ButtonRibbonon", K::Image, Single, 1800, 1440, 735, 675, {.hidden = true}},
    {"ButtonRibbonover", K::Image, Single, 1800, 960, 735, 675, {.hidden = true}},
    {"ButtonRibbonoff", K::Image, Single, 1800, 480, 735, 675, {}},
    {"BarraLeft", K::Image, Single, 0, 0, 105, 2130, {}},
    {"BarraRight", K::Image, Single, 960, 0, 105, 2130, {}},
    {"Barra2", K::Image, Single, 0, 0, 405, 2130, {.stretch = true}},
}};

}  // namespace

std::span<const DesignElement> elementCatalogue() {
    return Catalogue;
}

std::unique_ptr<host::Surface> buildDesignSurface(const host::TextMetrics& metrics) {
    return buildSurface({"DEREdededUriderav", DesignWidth, DesignHeight, DesignBackColor},
                        Catalogue, metrics);
}

}  // namespace corvane::core
