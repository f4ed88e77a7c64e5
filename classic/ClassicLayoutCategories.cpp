// The classic body: the categories of the active tab side by side from the left edge, each
// framed by three pieces with its caption, an optional dialog launcher and its buttons, whose
// row widens the frame. Rebuilt from scratch on every run. Nothing is trapped: a failure ends
// the run where it happened and reaches the caller.
//
// Sections: the member groups; the steps; ClassicLayoutCategories.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "classic/VERIrazarUravuduz.h"
#include "host/ControlSite.h"
#include "host/Element.h"
#include "host/ElementArray.h"
#include "host/Variant.h"

namespace corvane::classic {

namespace {

// The first frame's left edge, in twips.
constexpr float FirstFrameLeft = 120;
// The launcher overlaps the frame's right edge by this much and sits this far above the
// frame's bottom plus its own height.
constexpr float LauncherOverlap = 15;
constexpr float LauncherRaise = 60;

// ---- The member groups ----

// The category arrays, in the order their members are unloaded and loaded at one index.
enum CategoryArray : size_t {
    CatLeftOff,
    CatLeftOn,
    CatRightOff,
    CatRightOn,
    CatCenterOff,
    CatCenterOn,
    CatCaption,
    CatMouse,
    CatDlg,
    CatDlgOn,
    CatDlgOver,
    CategoryArrayCount
};

constexpr std::array<const char*, CategoryArrayCount> CategoryArrayNames{
    "Cat_Left_off",   "Cat_Left_on",   "Cat_Right_off", "Cat_Right_on",
    "Cat_Center_off", "Cat_Center_on", "Cat_Caption",   "CatMouse",
    "Cat_Dlg",        "Cat_Dlg_on",    "Cat_Dlg_over"};

// The button arrays in the order their members are unloaded.
constexpr std::array<const char*, 11> ButtonArrayNames{
    "Button_left",       "Button_center",  "Button_right", "Button_left_over", "Button_center_over",
    "Button_right_over", "Button_Caption", "Button_Icon",  "Glip_on",          "Glip_off",
    "ButMouse"};

// The design members hidden before a run: the button faces, icons, captions and hit areas and
// every category piece.
constexpr std::array<const char*, 17> HiddenDesignMembers{
    "Button_left",    "Button_center", "Button_right", "Button_Caption", "Button_Icon",
    "ButMouse",       "Cat_Left_off",  "Cat_Left_on",  "Cat_Right_off",  "Cat_Right_on",
    "Cat_Center_off", "Cat_Center_on", "Cat_Caption",  "CatMouse",       "Cat_Dlg",
    "Cat_Dlg_on",     "Cat_Dlg_over"};

// The button pieces brought to the front after the yield, hidden first where marked, so that
// every button's hit area ends up in front of the category hit areas.
struct FrontPiece {
    const char* array;
    bool hide;
};
constexpr std::array<FrontPiece, 11> ButtonFrontOrder{{{"Button_left", true},
                                                       {"Button_right", true},
                                                       {"Button_center", true},
                                                       {"Button_left_over", true},
                                                       {"Button_right_over", true},
                                                       {"Button_center_over", true},
                                                       {"Button_Icon", false},
                                                       {"Button_Caption", false},
                                                       {"Glip_off", false},
                                                       {"Glip_on", false},
                                                       {"ButMouse", false}}};

using CategoryArrays = std::array<host::ElementArray*, CategoryArrayCount>;
using CategoryMembers = std::array<host::Element*, CategoryArrayCount>;

// ---- The steps ----

// The categories of the active tab, copied: the host may add entries while the run yields. A
// category without a tab is never shown, even when a tab with an empty identifier exists.
std::vector<ClassicCategoryRecord> visibleCategories(const ClassicState& st) {
    std::vector<ClassicCategoryRecord> visible;
    const std::string& active = st.classicActiveTabId;
    for (int i = 0; i < st.classicCategoryCount; ++i) {
        const ClassicCategoryRecord& c = st.classicCategories[size_t(i)];
        if (!active.empty() && !c.Tab.empty() && c.Tab == active) visible.push_back(c);
    }
    return visible;
}

// The category and button members of the previous run; the design members are reused or stay
// hidden.
void clearPreviousRun(host::Surface& s, const CategoryArrays& arrays) {
    const int categoryTop = arrays[CatMouse]->ubound();
    for (int i = 1; i <= categoryTop; ++i) {
        for (host::ElementArray* a : arrays) a->unload(i);
    }
    const int buttonTop = s.array("Button_center").ubound();
    for (int i = 1; i <= buttonTop; ++i) {
        for (const char* name : ButtonArrayNames) s.array(name).unload(i);
    }
    for (const char* name : HiddenDesignMembers) s.array(name)[0].setVisible(false);
}

// The members of frame v, made for every frame but the first, which reuses the design members;
// each frame starts where the one before it ends.
CategoryMembers startFrame(const CategoryArrays& arrays, int v) {
    CategoryMembers m{};
    if (v > 0) {
        for (size_t a = 0; a < CategoryArrayCount; ++a) m[a] = &arrays[a]->load(v);
        m[CatLeftOff]->setLeft((*arrays[CatRightOff])[v - 1].left() + m[CatRightOff]->width());
    } else {
        for (size_t a = 0; a < CategoryArrayCount; ++a) m[a] = &(*arrays[a])[0];
        m[CatLeftOff]->setLeft(FirstFrameLeft);
    }
    return m;
}

// The hit area at the frame's left, the caption naming the category, the body after the left
// edge.
void captionFrame(const CategoryMembers& m, const ClassicCategoryRecord& c) {
    m[CatMouse]->setLeft(m[CatLeftOff]->left());
    m[CatCaption]->setCaption(c.Caption);
    m[CatCaption]->setTag(c.ID);
    m[CatCenterOff]->setLeft(m[CatLeftOff]->left() + m[CatLeftOff]->width());
}

// The body as wide as its caption (and launcher), or as its row of buttons when that is wider,
// with the caption then centred over the buttons.
void fitFrameToRow(const CategoryMembers& m, const ClassicCategoryRecord& c, int16_t rowWidth) {
    host::Element& centerOff = *m[CatCenterOff];
    host::Element& caption = *m[CatCaption];
    if (c.DlgButton == host::True) {
        centerOff.setWidth(m[CatDlg]->width() + caption.width());
    } else {
        centerOff.setWidth(caption.width());
    }
    if (centerOff.width() < float(rowWidth)) {
        centerOff.setWidth(float(rowWidth));
        caption.setLeft(centerOff.left() + (centerOff.width() - caption.width()) / 2);
    } else {
        caption.setLeft(centerOff.left());
    }
}

// The right edge, the highlighted frame over the normal one, the hit area over the whole frame;
// then the frame shows and is stacked.
void closeFrame(const CategoryMembers& m) {
    host::Element& leftOff = *m[CatLeftOff];
    host::Element& rightOff = *m[CatRightOff];
    host::Element& centerOff = *m[CatCenterOff];
    rightOff.setLeft(centerOff.left() + centerOff.width());
    m[CatCenterOn]->setWidth(centerOff.width());
    m[CatCenterOn]->setLeft(centerOff.left());
    m[CatLeftOn]->setLeft(leftOff.left());
    m[CatRightOn]->setLeft(rightOff.left());
    m[CatMouse]->setWidth(rightOff.width() + leftOff.width() + centerOff.width());
    for (CategoryArray a : {CatCaption, CatCenterOff, CatLeftOff, CatRightOff, CatMouse}) {
        m[a]->setVisible(true);
    }
    for (CategoryArray a : {CatCenterOff, CatLeftOff, CatRightOff, CatCenterOn, CatLeftOn,
                            CatRightOn, CatCaption, CatMouse}) {
        m[a]->bringToFront();
    }
}

// The launcher in the frame's bottom right corner, its two highlighted faces over it and
// hidden; it shows only for a category that has one.
void placeLauncher(const CategoryMembers& m, const ClassicCategoryRecord& c) {
    host::Element& rightOff = *m[CatRightOff];
    host::Element& dlg = *m[CatDlg];
    dlg.setLeft(rightOff.left() - dlg.width() + LauncherOverlap);
    dlg.setTop(rightOff.top() + rightOff.height() - (dlg.height() + LauncherRaise));
    for (CategoryArray a : {CatDlgOn, CatDlgOver}) {
        m[a]->setLeft(dlg.left());
        m[a]->setTop(dlg.top());
        m[a]->setVisible(false);
    }
    if (c.DlgButton == host::True) dlg.setVisible(true);
    for (CategoryArray a : {CatDlg, CatDlgOn, CatDlgOver}) m[a]->bringToFront();
}

// Every button's hover and pressed pieces hidden and its hit area brought in front of the
// category hit areas. The highest button member is read only now, after the host had its turn.
void bringButtonsToFront(host::Surface& s) {
    const int lastButton = s.array("ButMouse").ubound();
    for (int k = 0; k <= lastButton; ++k) {
        for (const FrontPiece& p : ButtonFrontOrder) {
            host::Element& e = s.array(p.array)[k];
            if (p.hide) e.setVisible(false);
            e.bringToFront();
        }
    }
}

}  // namespace

// ---- ClassicLayoutCategories ----------------------------------------------------------------

void VERIrazarUravuduz::ClassicLayoutCategories() {
    host::Surface& s = *surface_;
    CategoryArrays arrays{};
    for (size_t a = 0; a < CategoryArrayCount; ++a) arrays[a] = &s.array(CategoryArrayNames[a]);

    const std::vector<ClassicCategoryRecord> visible = visibleCategories(state_);
    clearPreviousRun(s, arrays);
    for (size_t v = 0; v < visible.size(); ++v) {
        const ClassicCategoryRecord& c = visible[v];
        const CategoryMembers m = startFrame(arrays, int(v));
        captionFrame(m, c);
        // The buttons start at the body's left.
        const int16_t w =
            ClassicLayoutButtons(c.ID, host::Variant(m[CatCenterOff]->left()).toInteger());
        fitFrameToRow(m, c, w);
        closeFrame(m);
        placeLauncher(m, c);
    }
    // The host paints the new elements and may handle its pending events, even a tab click
    // that runs this layout again; no element reference is held across it.
    if (site_) host::yieldEvents(*site_, *surface_);
    bringButtonsToFront(s);
}

}  // namespace corvane::classic
