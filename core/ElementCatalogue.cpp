// The design table of the main control and the surface built from it.
#include "core/ElementCatalogue.h"

#include <array>

#include "core/DesignPictures.h"

namespace corvane::core {

namespace {

using K = host::ElementKind;
// Values for the array field of a row, written as words because a bare true or false among the
// coordinates would be hard to read. The choice must agree with the code that looks the element
// up: txtBox is reached as array("txtBox")[k], Logo as single("Logo").
constexpr bool Array = true;
constexpr bool Single = false;
// Equal to the foreColor default of DesignProps, so a row that names it gets the same colour as
// one that leaves it out.
constexpr int32_t WindowText = host::ColorWindowText;
// Differs from the backColor default, which is ColorButtonFace, so a row that wants the window
// colour has to name it.
constexpr int32_t Window = host::ColorWindow;
// Used by the hit-area labels ButMouse, TBMouse, TabMouse, CatMouse and ButtonRibbon. fontDesc
// changes only the font name for it and keeps the default size.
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
    pictureElement("Glip_on"),
    pictureElement("Glip_off"),
    pictureElement("Button_left_over"),
    pictureElement("Button_center_over"),
    pictureElement("Button_right_over"),
    pictureElement("Cat_Dlg_over"),
    pictureElement("Cat_Dlg_on"),
    pictureElement("Cat_Dlg"),
    pictureElement("Button_Icon"),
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
    pictureElement("RibbonTopCustom_over"),
    pictureElement("RibbonTopCustom"),
    pictureElement("Button_right"),
    pictureElement("Button_center"),
    pictureElement("Button_left"),
    // Quick-access bar.
    {"TBMouse", K::Label, Array, 4080, 480, 330, 390, {.hidden = true, .font = MsSans}},
    pictureElement("RibbonTopImage"),
    pictureElement("RibbonTop_over"),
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
    pictureElement("Tab_right"),
    pictureElement("Tab_center"),
    pictureElement("Tab_left"),
    pictureElement("Tab_left_over"),
    pictureElement("Tab_center_over"),
    pictureElement("Tab_right_over"),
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
    pictureElement("Cat_Right_on"),
    pictureElement("Cat_Center_on"),
    pictureElement("Cat_Left_on"),
    pictureElement("Cat_Right_off"),
    pictureElement("Cat_Left_off"),
    pictureElement("Cat_Center_off"),
    // Application button hit area, window buttons, title bar.
    {"ButtonRibbon", K::Label, Single, 2760, 960, 690, 675, {.font = MsSans}},
    pictureElement("Endon"),
    pictureElement("Maxon"),
    pictureElement("Minon"),
    pictureElement("Endoff"),
    pictureElement("Maxoff"),
    pictureElement("Minoff"),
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
    pictureElement("RibbonTopRight"),
    pictureElement("RibbonTop"),
    pictureElement("Logo"),
    pictureElement("ButtonRibbonon"),
    pictureElement("ButtonRibbonover"),
    pictureElement("ButtonRibbonoff"),
    pictureElement("BarraLeft"),
    pictureElement("BarraRight"),
    pictureElement("Barra2"),
}};

}  // namespace

// The span refers to the constexpr table itself, which lives as long as the program, so callers
// may keep it and must not expect a copy. The names and captions inside are views of string
// literals and last equally long.
std::span<const DesignElement> elementCatalogue() {
    // The length comes from the array's declared size, 62, not from the rows written. A 63rd row
    // without raising that number does not compile, while removing a row without lowering it
    // leaves an empty, nameless element at the end, which buildSurface would still create.
    return Catalogue;
}

// Each call builds a new, independent surface, so controls share the table but no elements. The
// rows give design-time state only: the mouse labels, for instance, are not marked transparent and
// come out with back style 1, and Initialize later sets member 0 of each to 0. Further array
// members have to be created after this call.
std::unique_ptr<host::Surface> buildDesignSurface(const host::TextMetrics& metrics) {
    // The braces fill DesignSurface by position: name, width, height, back colour. Width and
    // height are both floats, so swapping them would still compile. The rows' coordinates share
    // the surface's units: cboBox, at left 6240 and 735 wide, ends at 6975, inside the width of
    // 7095, and txtBox, at top 3360 and 315 high, ends at 3675, inside the height of 3705.
    return buildSurface({"DEREdededUriderav", DesignWidth, DesignHeight, DesignBackColor},
                        Catalogue, metrics);
}

}  // namespace corvane::core
