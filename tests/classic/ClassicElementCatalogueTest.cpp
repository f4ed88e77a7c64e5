// The classic control's design elements: the surface built from the table, its stacking order,
// the elements shown at start, the text labels' fonts and colours, and that every theme slot
// finds its element in the classic design.
#include "classic/ClassicElementCatalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "theme/ThemeCatalogue.h"

namespace corvane::classic {
namespace {

host::Element& member0(host::Surface& s, const std::string& name) {
    return s.hasArray(name) ? s.array(name)[0] : s.single(name);
}

TEST(ClassicElementCatalogue, SurfaceHoldsTheElementsInDesignStackingOrder) {
    auto s = buildClassicSurface();
    EXPECT_EQ(s->name(), "VERIrazarUravuduz");
    EXPECT_EQ(s->width(), 7095);
    EXPECT_EQ(s->height(), 3705);
    EXPECT_EQ(s->backColor(), 0x00404040);

    const auto table = classicElementCatalogue();
    ASSERT_EQ(table.size(), 54u);
    std::set<std::string> names;
    for (const core::DesignElement& e : table) names.insert(std::string(e.name));
    EXPECT_EQ(names.size(), 54u);

    // Element 1 is frontmost; arrays start with their design member only.
    ASSERT_EQ(s->order().size(), 54u);
    for (size_t i = 0; i < table.size(); ++i) {
        const std::string name(table[i].name);
        SCOPED_TRACE(name);
        EXPECT_EQ(s->order()[i]->name(), name);
        EXPECT_EQ(s->hasArray(name), table[i].array);
        if (table[i].array) {
            EXPECT_EQ(s->array(name).count(), 1);
        }
    }
    EXPECT_EQ(s->order().front()->name(), "ButMouse");
    EXPECT_EQ(s->order().back()->name(), "Barra2");
}

TEST(ClassicElementCatalogue, OnlyTheChromeIsShownAtStart) {
    auto s = buildClassicSurface();
    const std::set<std::string> shown{"RibbonTopCustom", "RibbonTopImage", "ButtonRibbon",
                                      "Endoff",          "Maxoff",         "Minoff",
                                      "Barra",           "Titulo",         "RibbonTopRight",
                                      "RibbonTop",       "Logo",           "ButtonRibbonoff",
                                      "BarraLeft",       "BarraRight",     "Barra2"};
    std::set<std::string> visible;
    for (const host::Element* e : s->order()) {
        if (e->visible()) visible.insert(e->name());
    }
    EXPECT_EQ(visible, shown);
}

TEST(ClassicElementCatalogue, LabelsCarryTheirFontsColoursAndSizing) {
    struct Row {
        const char* name;
        const char* font;
        double size;
        int32_t colour;
        bool autoSize;
        bool transparent;
        bool centred;
    };
    const int32_t windowText = host::ColorWindowText;
    const Row rows[] = {
        {"Button_Caption", "Verdana", 6.75, windowText, true, true, true},
        {"Tab_caption", "Verdana", 9.75, 0x000000, true, true, false},
        {"Cat_Caption", "Verdana", 9.75, 0xFFFFFF, true, true, false},
        {"Titulo", "Verdana", 9.75, 0xFFFFFF, true, true, false},
        {"Titulo2", "Verdana", 9.75, 0xFFD18A, true, true, false},
        // The hit areas are opaque until initialisation makes them see-through.
        {"Barra", "Verdana", 9.75, windowText, false, false, false},
        {"ButMouse", "Tahoma", 8.25, windowText, false, false, false},
        {"TabMouse", "Tahoma", 8.25, windowText, false, false, false},
    };
    auto s = buildClassicSurface();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const host::Element& e = member0(*s, r.name);
        ASSERT_EQ(e.kind(), host::ElementKind::Label);
        EXPECT_EQ(e.font().name, r.font);
        EXPECT_EQ(e.font().size, r.size);
        EXPECT_EQ(e.foreColor(), r.colour);
        EXPECT_EQ(e.autoSize(), r.autoSize);
        EXPECT_EQ(e.backStyle(), r.transparent ? 0 : 1);
        EXPECT_EQ(e.alignment(), r.centred ? host::Alignment::Center : host::Alignment::Left);
    }
}

// A theme load dresses the classic design through the shared slot table, so every slot must
// name a picture element of the same shape that stretches exactly when the slot does.
TEST(ClassicElementCatalogue, EveryThemeSlotFindsItsElement) {
    auto s = buildClassicSurface();
    for (const theme::ThemeSlot& slot : theme::themeSlots()) {
        const std::string name(slot.element);
        SCOPED_TRACE(name);
        ASSERT_EQ(s->hasArray(name), slot.array);
        ASSERT_EQ(s->hasSingle(name), !slot.array);
        const host::Element& e = member0(*s, name);
        EXPECT_EQ(e.kind(), host::ElementKind::Image);
        EXPECT_EQ(e.stretch(), slot.stretched);
    }
}

}  // namespace
}  // namespace corvane::classic
