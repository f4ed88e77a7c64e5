// The design elements of the main control: the table, the surface built from it and its design
// stacking order.
#include "core/ElementCatalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace corvane::core {
namespace {

using host::ElementKind;

// Reaches the design element whichever way the surface holds it: member 0 for an array, the
// element itself for a single. The reference is good only while the surface exists.
host::Element& member0(host::Surface& s, const std::string& name) {
    return s.hasArray(name) ? s.array(name)[0] : s.single(name);
}

TEST(ElementCatalogue, SurfaceHoldsEveryDesignElementOnce) {
    auto s = buildDesignSurface();
    EXPECT_EQ(s->name(), "DEREdededUriderav");
    EXPECT_EQ(s->width(), 7095);
    EXPECT_EQ(s->height(), 3705);
    EXPECT_EQ(s->backColor(), 0x00404040);
    ASSERT_TRUE(s->font());
    EXPECT_EQ(s->font()->desc(), host::FontDesc{});  // Tahoma 8.25, charset 0, plain

    ASSERT_EQ(elementCatalogue().size(), 62u);
    // The table has 62 rows and the set drops duplicates, so 62 different names mean that no name
    // is used twice.
    std::set<std::string> names;
    for (const DesignElement& e : elementCatalogue()) names.insert(std::string(e.name));
    EXPECT_EQ(names.size(), 62u);

    // Arrays start with their design member only.
    EXPECT_EQ(s->order().size(), 62u);
    // Each name must be known in exactly one form, as an array or as a single element, and the
    // form must agree with the flag in the table.
    for (const DesignElement& e : elementCatalogue()) {
        const std::string name(e.name);
        ASSERT_EQ(s->hasArray(name), e.array) << name;
        ASSERT_EQ(s->hasSingle(name), !e.array) << name;
        if (e.array) {
            EXPECT_EQ(s->array(name).count(), 1) << name;
        }
        EXPECT_EQ(member0(*s, name).kind(), e.kind) << name;
    }
}

// The geometry is compared exactly although it is held as float. That works because the rows use
// whole numbers small enough for a float to represent without rounding.
struct Row {
    const char* name;
    ElementKind kind;
    bool array;
    float left, top, width, height;
    bool visible;
};

TEST(ElementCatalogue, RepresentativeRowsHaveTheirDesignGeometry) {
    const Row rows[] = {
        {"Barra2", ElementKind::Image, false, 0, 0, 405, 2130, true},
        {"Barra", ElementKind::Label, false, 1440, 120, 495, 390, true},
        {"Titulo2", ElementKind::Label, false, 840, 75, 465, 195, false},
        {"Endon", ElementKind::Image, false, 6240, 0, 600, 345, false},
        {"ButtonRibbon", ElementKind::Label, false, 2760, 960, 690, 675, true},
        {"RibbonTopImage", ElementKind::Image, true, 3360, 480, 270, 390, true},
        {"Tab_caption", ElementKind::Label, true, 120, 2820, 510, 195, false},
        {"Cat_Center_on", ElementKind::Image, true, 6600, 750, 60, 1335, false},
        {"Button_Caption", ElementKind::Label, true, 3735, 3240, 480, 195, false},
        {"Button_Text", ElementKind::Label, true, 120, 2160, 615, 495, true},
        {"cboBox", ElementKind::ComboBox, true, 6240, 3360, 735, 315, true},
        {"datePick", ElementKind::DatePicker, true, 5640, 2400, 1335, 315, true},
        {"progBar", ElementKind::ProgressBar, true, 1440, 2280, 855, 315, false},
        {"cboMenus1", ElementKind::ComboBox, false, 3480, 2280, 735, 315, false},
    };
    auto s = buildDesignSurface();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // This has to come before member0, which picks array or single by itself and would hide an
        // element held in the wrong form. As an assertion it also ends the test before a missing
        // element is looked up.
        ASSERT_EQ(r.array ? s->hasArray(r.name) : s->hasSingle(r.name), true);
        const host::Element& e = member0(*s, r.name);
        EXPECT_EQ(e.kind(), r.kind);
        EXPECT_EQ(e.left(), r.left);
        EXPECT_EQ(e.top(), r.top);
        EXPECT_EQ(e.width(), r.width);
        EXPECT_EQ(e.height(), r.height);
        EXPECT_EQ(e.visible(), r.visible);
    }
}

TEST(ElementCatalogue, DesignPropertiesOfImagesLabelsAndFields) {
    auto s = buildDesignSurface();
    EXPECT_TRUE(s->single("Barra2").stretch());
    EXPECT_TRUE(s->array("Tab_center")[0].stretch());
    EXPECT_FALSE(s->array("Tab_left")[0].stretch());
    EXPECT_FALSE(s->single("Logo").stretch());

    // A row holds the label properties that vary between the design labels; fonts are left to the
    // next test, which goes through every label.
    struct LabelRow {
        const char* name;
        std::string caption;
        int32_t fore, back;
        int16_t backStyle;
        bool autoSize;
        host::Alignment alignment;
    };
    const LabelRow labels[] = {
        {"Barra", "", host::ColorWindowText, 0x00C0FFFF, 1, false, host::Alignment::Left},
        {"Titulo", "Label1", 0x00FFFFFF, host::ColorButtonFace, 0, true, host::Alignment::Left},
        {"Titulo2", "Label1", 0x00FFD18A, host::ColorButtonFace, 0, true, host::Alignment::Left},
        {"Tab_caption", "Aba 01", 0x00000000, host::ColorButtonFace, 0, true,
         host::Alignment::Left},
        {"Cat_Caption", "Label1", 0x00FFFFFF, host::ColorButtonFace, 0, true,
         host::Alignment::Left},
        {"Button_Caption", "Label1", host::ColorWindowText, host::ColorWindow, 0, true,
         host::Alignment::Center},
        {"Button_Text", "", host::ColorWindowText, host::ColorButtonFace, 1, false,
         host::Alignment::Center},
        {"ButMouse", "", host::ColorWindowText, host::ColorWindow, 1, false, host::Alignment::Left},
    };
    for (const LabelRow& r : labels) {
        SCOPED_TRACE(r.name);
        const host::Element& e = member0(*s, r.name);
        EXPECT_EQ(e.caption(), r.caption);
        EXPECT_EQ(e.foreColor(), r.fore);
        EXPECT_EQ(e.backColor(), r.back);
        EXPECT_EQ(e.backStyle(), r.backStyle);
        EXPECT_EQ(e.autoSize(), r.autoSize);
        EXPECT_EQ(e.alignment(), r.alignment);
    }

    EXPECT_EQ(s->array("cboBox")[0].text(), "Combo1");
    EXPECT_EQ(s->single("cboMaster").text(), "Combo1");
    // The text and the list of a combo box are separate: this store shows a design text while its
    // list holds no entry.
    EXPECT_EQ(s->single("cboMaster").listCount(), 0);
    EXPECT_EQ(s->array("txtBox")[0].text(), "");
    const host::Element& date = s->array("datePick")[0];
    EXPECT_EQ(date.customFormat(), "dd/mm/yyyy");
    EXPECT_EQ(date.format(), 3);
    const host::Element& prog = s->array("progBar")[0];
    EXPECT_EQ(prog.min(), 0);
    EXPECT_EQ(prog.max(), 100);
    EXPECT_EQ(prog.value(), 0);
}

TEST(ElementCatalogue, LabelsWithoutANamedFontHaveTahoma825) {
    // A default description is Tahoma 8.25, character set 0, plain. Each variant below changes
    // only what it names, so bold is still Tahoma 8.25 and msSans keeps the size 8.25.
    host::FontDesc tahoma;
    host::FontDesc bold;
    bold.bold = true;
    host::FontDesc msSans;
    msSans.name = "MS Sans Serif";
    host::FontDesc verdana;
    verdana.name = "Verdana";
    verdana.size = 9.75;
    // Only the exceptions are listed. A label missing from this map is expected to have the
    // default font, so a new label with another font needs an entry here.
    const std::map<std::string, host::FontDesc> named = {
        {"Barra", verdana},   {"ButtonRibbon", msSans}, {"TBMouse", msSans},   {"TabMouse", msSans},
        {"CatMouse", msSans}, {"ButMouse", msSans},     {"Button_Text", bold},
    };
    auto s = buildDesignSurface();
    int labels = 0;
    for (const DesignElement& d : elementCatalogue()) {
        if (d.kind != ElementKind::Label) continue;
        ++labels;
        const std::string name(d.name);
        auto it = named.find(name);
        EXPECT_EQ(member0(*s, name).font(), it == named.end() ? tahoma : it->second) << name;
    }
    // Seven of the 12 labels are in the map and five take the default. The count also keeps the
    // loop from passing without having compared anything.
    EXPECT_EQ(labels, 12);
}

TEST(ElementCatalogue, DesignStackingOrder) {
    auto s = buildDesignSurface();
    // Positions are counted from the front: 0 is the frontmost element and 61 the rearmost of the
    // 62. A smaller number therefore covers a larger one.
    auto z = [&](const std::string& name) { return s->zOrder(member0(*s, name)); };

    // Highlights and the application button's hit area in front of what they cover.
    const std::pair<const char*, const char*> inFront[] = {
        {"Barra", "Titulo"},
        {"Glip_on", "Glip_off"},
        {"Button_left_over", "Button_left"},
        {"Button_center_over", "Button_center"},
        {"Button_right_over", "Button_right"},
        {"Cat_Dlg_on", "Cat_Dlg"},
        {"Cat_Dlg_over", "Cat_Dlg"},
        {"Cat_Left_on", "Cat_Left_off"},
        {"Cat_Center_on", "Cat_Center_off"},
        {"Cat_Right_on", "Cat_Right_off"},
        {"RibbonTopCustom_over", "RibbonTopCustom"},
        {"Minon", "Minoff"},
        {"Maxon", "Maxoff"},
        {"Endon", "Endoff"},
        {"ButtonRibbonover", "ButtonRibbonoff"},
        {"ButtonRibbonon", "ButtonRibbonoff"},
        {"ButtonRibbon", "Logo"},
        {"ButtonRibbon", "ButtonRibbonoff"},
        {"ButtonRibbon", "ButtonRibbonover"},
        {"ButtonRibbon", "ButtonRibbonon"},
    };
    // Only the order within each pair matters here, so other elements may lie between the two.
    for (auto [front, back] : inFront) EXPECT_LT(z(front), z(back)) << front << " / " << back;

    // One more means directly behind, with no other element between the caption and the text
    // label.
    EXPECT_EQ(z("Button_Text"), z("Button_Caption") + 1);

    // The fields and the stores are the seven frontmost elements.
    for (const char* name :
         {"txtBox", "cboBox", "datePick", "progBar", "cboMaster", "cboMenus", "cboMenus1"}) {
        // No two elements share a position, so seven names that all lie below 7 must fill the
        // places 0 to 6, in whatever order.
        EXPECT_LT(z(name), 7) << name;
    }
    // The background is rearmost.
    EXPECT_EQ(z("Barra2"), 61);
}

}  // namespace
}  // namespace corvane::core
