// The picture elements both designs hold, alike in kind, place, size and what the design sets:
// the pieces the theme dresses. Each control's design table takes them from here by name, in
// its own stacking order, and adds its own labels, hit areas and fields.
#pragma once

#include <array>
#include <string_view>

#include "core/DesignTable.h"

namespace corvane::core {

// Design rows of image elements.
constexpr DesignElement arrayImage(std::string_view name, float left, float top, float width,
                                   float height, DesignProps props) {
    // The true marks the name as an element array, the kind Clear reaches through Surface::array
    // and unloads from index 1 up, so the design row stands for the member at index 0. Row values
    // are matched by position: Glip_on becomes left 4560, top 2280, width 75, height 60.
    return {name, host::ElementKind::Image, true, left, top, width, height, props};
}
// Takes its arguments in the same order as arrayImage. The four measures are all float, so two of
// them swapped would still compile and only show as a misplaced or misshapen element.
constexpr DesignElement singleImage(std::string_view name, float left, float top, float width,
                                    float height, DesignProps props) {
    // The false is the sole difference from an arrayImage row: the name stands for one element
    // without an index.
    return {name, host::ElementKind::Image, false, left, top, width, height, props};
}

// The count must follow the rows: one row too many does not compile, but one too few leaves a last
// element initialised from an empty list. Positions are those of the design, not of the assembled
// pieces: Tab_left ends at 960 + 150 = 1110 while Tab_center starts at 1200. In the left, center
// and right sets only the center piece stretches, so the ends keep their shape at any width.
inline constexpr std::array<DesignElement, 43> DesignPictures{{
    arrayImage("Glip_on", 4560, 2280, 75, 60, {.hidden = true}),
    arrayImage("Glip_off", 4440, 2280, 75, 60, {.hidden = true}),
    arrayImage("Button_left_over", 4800, 2520, 45, 990, {.hidden = true}),
    arrayImage("Button_center_over", 4920, 2520, 735, 990, {.hidden = true, .stretch = true}),
    arrayImage("Button_right_over", 5760, 2520, 45, 990, {.hidden = true}),
    arrayImage("Cat_Dlg_over", 4800, 1920, 225, 210, {.hidden = true}),
    arrayImage("Cat_Dlg_on", 4560, 1920, 225, 210, {.hidden = true}),
    arrayImage("Cat_Dlg", 4320, 1920, 225, 210, {.hidden = true}),
    arrayImage("Button_Icon", 3600, 2640, 615, 495, {.hidden = true}),
    singleImage("RibbonTopCustom_over", 4680, 480, 225, 390, {.hidden = true}),
    singleImage("RibbonTopCustom", 4440, 480, 225, 390, {}),
    arrayImage("Button_right", 4200, 2520, 45, 990, {.hidden = true}),
    arrayImage("Button_center", 3360, 2520, 735, 990, {.hidden = true, .stretch = true}),
    arrayImage("Button_left", 3240, 2520, 45, 990, {.hidden = true}),
    arrayImage("RibbonTopImage", 3360, 480, 270, 390, {}),
    arrayImage("RibbonTop_over", 3720, 480, 330, 390, {.hidden = true}),
    arrayImage("Tab_right", 1560, 2760, 150, 360, {.hidden = true}),
    arrayImage("Tab_center", 1200, 2760, 270, 360, {.hidden = true, .stretch = true}),
    arrayImage("Tab_left", 960, 2760, 150, 360, {.hidden = true}),
    arrayImage("Tab_left_over", 960, 3240, 150, 360, {.hidden = true}),
    arrayImage("Tab_center_over", 1200, 3240, 270, 360, {.hidden = true, .stretch = true}),
    arrayImage("Tab_right_over", 1560, 3240, 150, 360, {.hidden = true}),
    arrayImage("Cat_Right_on", 6840, 750, 75, 1335, {.hidden = true}),
    arrayImage("Cat_Center_on", 6600, 750, 60, 1335, {.hidden = true, .stretch = true}),
    arrayImage("Cat_Left_on", 6480, 750, 60, 1335, {.hidden = true}),
    arrayImage("Cat_Right_off", 6120, 750, 75, 1335, {.hidden = true}),
    arrayImage("Cat_Left_off", 5760, 750, 60, 1335, {.hidden = true}),
    arrayImage("Cat_Center_off", 5880, 750, 75, 1335, {.hidden = true, .stretch = true}),
    singleImage("Endon", 6240, 0, 600, 345, {.hidden = true}),
    singleImage("Maxon", 5520, 0, 600, 345, {.hidden = true}),
    singleImage("Minon", 4800, 0, 600, 345, {.hidden = true}),
    singleImage("Endoff", 3960, 0, 600, 345, {}),
    singleImage("Maxoff", 3240, 0, 600, 345, {}),
    singleImage("Minoff", 2520, 0, 600, 345, {}),
    singleImage("RibbonTopRight", 3120, 480, 195, 390, {}),
    singleImage("RibbonTop", 2760, 480, 270, 390, {.stretch = true}),
    singleImage("Logo", 2760, 1680, 360, 360, {}),
    singleImage("ButtonRibbonon", 1800, 1440, 735, 675, {.hidden = true}),
    singleImage("ButtonRibbonover", 1800, 960, 735, 675, {.hidden = true}),
    singleImage("ButtonRibbonoff", 1800, 480, 735, 675, {}),
    singleImage("BarraLeft", 0, 0, 105, 2130, {}),
    singleImage("BarraRight", 960, 0, 105, 2130, {}),
    singleImage("Barra2", 0, 0, 405, 2130, {.stretch = true}),
}};

// The row of a picture element of both designs; a name that is none does not compile.
consteval DesignElement pictureElement(std::string_view name) {
    // Runs only while compiling, so the linear search costs nothing at run time. Names must be
    // unique, as the first match hides a later row of the same name.
    for (const DesignElement& e : DesignPictures) {
        // The comparison is exact, case included: "Logo" finds its row, "logo" runs on to the
        // throw. The row is returned as a copy.
        if (e.name == name) return e;
    }
    // Never thrown at run time: reaching a throw ends constant evaluation, which makes the call
    // itself a compile error.
    throw "not a picture element of both designs";
}

}  // namespace corvane::core
