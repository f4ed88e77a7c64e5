// The state of the classic control: four lists of fixed capacity, each a fixed array of records
// with its 16-bit counter, and the other fields the control keeps. Entries occupy positions 0 to
// count - 1 in the order they were added; nothing is ever removed.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "host/Object.h"
#include "host/Picture.h"
#include "host/Variant.h"

namespace corvane::classic {

inline constexpr int16_t ClassicTabCapacity = 31;
inline constexpr int16_t ClassicCategoryCapacity = 31;
inline constexpr int16_t ClassicTopButtonCapacity = 31;
inline constexpr int16_t ClassicButtonCapacity = 91;

struct ClassicTabRecord {
    std::string ID;
    std::string Caption;  // line breaks replaced by blanks
};

struct ClassicCategoryRecord {
    std::string ID;
    std::string Tab;      // ID of the owning tab, compared exactly
    std::string Caption;  // line breaks replaced by blanks
    host::Flag DlgButton = host::False;
};

struct ClassicTopButtonRecord {
    std::string ID;
    std::string Caption;  // as given, line breaks included
};

struct ClassicButtonRecord {
    std::string ID;
    std::string SubCat;   // ID of the owning category, compared exactly
    std::string Caption;  // as given: a line break makes a two-line caption
    // The control's own reference: later changes to the image list do not reach the button.
    host::PictureRef Picture;
    std::string ToolTip;  // line breaks replaced by blanks
    host::Flag More = host::False;
};

// Every field starts zero, empty or nothing.
struct ClassicState {
    std::array<ClassicTabRecord, ClassicTabCapacity> classicTabs{};
    int16_t classicTabCount = 0;
    std::array<ClassicCategoryRecord, ClassicCategoryCapacity> classicCategories{};
    int16_t classicCategoryCount = 0;
    std::array<ClassicTopButtonRecord, ClassicTopButtonCapacity> classicTopButtons{};
    int16_t classicTopButtonCount = 0;
    std::array<ClassicButtonRecord, ClassicButtonCapacity> classicButtons{};
    int16_t classicButtonCount = 0;

    // ID of the tab whose categories are shown; empty until a tab with a non-empty ID is added.
    std::string classicActiveTabId;
    // The title text (property Caption), persisted.
    std::string Caption;
    // Whether the custom-menu button is shown (property ShowCustomMenu), persisted.
    host::Flag ShowCustomMenu = host::False;
    // The value last given to Theme, persisted.
    host::Variant classicTheme;
    // The image list given through ImageList, or nothing.
    host::ObjectRef classicImageList;
    // OLE colours of the inactive and the active tab captions; the theme sets them.
    host::Variant classicTabCaptionColor;
    host::Variant classicActiveTabCaptionColor;
    // A press on the title bar is in progress, and where it was.
    host::Flag classicDragging = host::False;
    host::Variant classicDragStartX;
    int16_t classicDragStartY = 0;
};

}  // namespace corvane::classic
