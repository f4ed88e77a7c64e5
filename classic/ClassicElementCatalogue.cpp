// The design table of the classic control and the surface built from it.
#include "classic/ClassicElementCatalogue.h"

#include <array>

#include "core/DesignPictures.h"

namespace corvane::classic {

namespace {

using K = host::ElementKind;
constexpr bool Array = true;
constexpr bool Single = false;
constexpr core::DesignFont Small = core::DesignFont::Verdana675;
constexpr core::DesignFont Large = core::DesignFont::Verdana975;

// The classic design is a table of its own: it has no field elements, and its text labels are in
// Verdana at other sizes than the main control's.
//
// The hit areas (ButMouse, TBMouse, TabMouse, CatMouse, ButtonRibbon, Barra) are plain opaque
// labels at design time; initialisation makes them see-through. The labels sized to their text
// carry the captions they were designed with, which their design sizes are the measure of.
constexpr std::array<core::DesignElement, 54> Catalogue{{
    // Buttons: hit area, drop-down mark, pressed face, launcher, icon and caption.
    {"ButMouse", K::Label, Array, 4320, 2520, 375, 990, {.hidden = true}},
    core::pictureElement("Glip_on"),
    core::pictureElement("Glip_off"),
    core::pictureElement("Button_left_over"),
    core::pictureElement("Button_center_over"),
    core::pictureElement("Button_right_over"),
    core::pictureElement("Cat_Dlg_over"),
    core::pictureElement("Cat_Dlg_on"),
    core::pictureElement("Cat_Dlg"),
    core::pictureElement("Button_Icon"),
    {"Button_Caption",
     K::Label,
     Array,
     3720,
     3240,
     510,
     180,
     {.hidden = true,
      .autoSize = true,
      .transparent = true,
      .centred = true,
      .caption = "Label1",
      .foreColor = host::ColorWindowText,
      .font = Small}},
    // Custom-menu button and the hover face of the buttons.
    core::pictureElement("RibbonTopCustom_over"),
    core::pictureElement("RibbonTopCustom"),
    core::pictureElement("Button_right"),
    core::pictureElement("Button_center"),
    core::pictureElement("Button_left"),
    // Quick-access bar.
    {"TBMouse", K::Label, Array, 4080, 480, 330, 390, {.hidden = true}},
    core::pictureElement("RibbonTopImage"),
    core::pictureElement("RibbonTop_over"),
    // Tab strip.
    {"TabMouse", K::Label, Array, 1800, 2760, 735, 360, {.hidden = true}},
    {"Tab_caption",
     K::Label,
     Array,
     120,
     2820,
     690,
     240,
     {.hidden = true,
      .autoSize = true,
      .transparent = true,
      .caption = "Aba 01",
      .foreColor = 0x00000000,
      .font = Large}},
    core::pictureElement("Tab_right"),
    core::pictureElement("Tab_center"),
    core::pictureElement("Tab_left"),
    core::pictureElement("Tab_left_over"),
    core::pictureElement("Tab_center_over"),
    core::pictureElement("Tab_right_over"),
    // Category frames.
    {"CatMouse", K::Label, Array, 5280, 750, 375, 1350, {.hidden = true}},
    {"Cat_Caption",
     K::Label,
     Array,
     5760,
     1800,
     630,
     240,
     {.hidden = true,
      .autoSize = true,
      .transparent = true,
      .caption = "Label1",
      .foreColor = 0x00FFFFFF,
      .font = Large}},
    core::pictureElement("Cat_Right_on"),
    core::pictureElement("Cat_Center_on"),
    core::pictureElement("Cat_Left_on"),
    core::pictureElement("Cat_Right_off"),
    core::pictureElement("Cat_Left_off"),
    core::pictureElement("Cat_Center_off"),
    // Application button hit area, window buttons, title bar and title.
    {"ButtonRibbon", K::Label, Single, 2760, 960, 690, 675, {}},
    core::pictureElement("Endon"),
    core::pictureElement("Maxon"),
    core::pictureElement("Minon"),
    core::pictureElement("Endoff"),
    core::pictureElement("Maxoff"),
    core::pictureElement("Minoff"),
    {"Barra", K::Label, Single, 1080, 0, 495, 390, {.font = Large}},
    {"Titulo",
     K::Label,
     Single,
     120,
     75,
     630,
     240,
     {.autoSize = true,
      .transparent = true,
      .caption = "Label1",
      .foreColor = 0x00FFFFFF,
      .font = Large}},
    {"Titulo2",
     K::Label,
     Single,
     840,
     75,
     630,
     240,
     {.hidden = true,
      .autoSize = true,
      .transparent = true,
      .caption = "Label1",
      .foreColor = 0x00FFD18A,
      .font = Large}},
    // Quick-access bar background, logo, application button pictures, background.
    core::pictureElement("RibbonTopRight"),
    core::pictureElement("RibbonTop"),
    core::pictureElement("Logo"),
    core::pictureElement("ButtonRibbonon"),
    core::pictureElement("ButtonRibbonover"),
    core::pictureElement("ButtonRibbonoff"),
    core::pictureElement("BarraLeft"),
    core::pictureElement("BarraRight"),
    core::pictureElement("Barra2"),
}};

}  // namespace

std::span<const core::DesignElement> classicElementCatalogue() {
    return Catalogue;
}

std::unique_ptr<host::Surface> buildClassicSurface(const host::TextMetrics& metrics) {
    return core::buildSurface(
        {"VERIrazarUravuduz", ClassicDesignWidth, ClassicDesignHeight, ClassicDesignBackColor},
        Catalogue, metrics);
}

}  // namespace corvane::classic
