// The classic chrome across the host form: the worked numbers of a 12000-twip form, the quick-
// access bar without top buttons or custom-menu button, the title split at its first " - ", a
// form narrower than the chrome, no form at all, and the redraws that place it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ClassicMouseRibbon.h"

namespace corvane::classic {
namespace {

using test::ClassicMouseRibbon;

struct Placed {
    const char* element;
    float left, top, width;
};

void expectPlaced(ClassicMouseRibbon& r, const std::vector<Placed>& rows) {
    for (const Placed& p : rows) {
        SCOPED_TRACE(p.element);
        const host::Element& e = r.single(p.element);
        EXPECT_EQ(e.left(), p.left);
        EXPECT_EQ(e.top(), p.top);
        EXPECT_EQ(e.width(), p.width);
    }
}

// Two top buttons and the custom-menu button in a 12000-twip form, with the theme's pictures:
// application button 735 wide, end cap 195, custom button 225, window buttons 600.
TEST(ClassicChrome, WorkedNumbersOfA12000TwipForm) {
    ClassicMouseRibbon r;
    r.build();
    EXPECT_EQ(r.surface().width(), 12000);
    EXPECT_EQ(r.surface().height(), 2130);
    expectPlaced(r, {
                        {"Barra2", 0, 0, 12000},
                        {"BarraRight", 12000 - 105, 0, 105},
                        {"ButtonRibbon", 0, 0, 690},
                        {"ButtonRibbonoff", 0, 0, 735},
                        {"ButtonRibbonover", 0, 0, 735},
                        {"ButtonRibbonon", 0, 0, 735},
                        // The logo keeps its design size until Icon gives it a picture.
                        {"Logo", 157.5, 157.5, 360},
                        {"RibbonTop", 735, 0, 660},
                        {"RibbonTopRight", 1395, 0, 195},
                        {"RibbonTopCustom", 1590, 0, 225},
                        {"RibbonTopCustom_over", 1590, 0, 225},
                        {"Barra", 1815, 0, 8385},
                        {"Endoff", 11400, 0, 600},
                        {"Endon", 11400, 0, 600},
                        {"Maxoff", 10800, 0, 600},
                        {"Maxon", 10800, 0, 600},
                        {"Minoff", 10200, 0, 600},
                        {"Minon", 10200, 0, 600},
                    });
    EXPECT_TRUE(r.visible("RibbonTopCustom"));
    // The last top button's 16-pixel picture is centred in the bar's 390 twips.
    EXPECT_EQ(r.at("RibbonTopImage", 1).top(), (390 - 240) / 2);
}

// Without top buttons there is no last picture to centre and the bar is empty; without the
// custom-menu button the title bar starts right after the end cap.
TEST(ClassicChrome, AnEmptyQuickAccessBarWithoutTheCustomButton) {
    ClassicMouseRibbon r;
    r.control.Resize();
    EXPECT_FALSE(r.visible("RibbonTopCustom"));
    expectPlaced(r, {
                        {"RibbonTop", 735, 0, 0},
                        {"RibbonTopRight", 735, 0, 195},
                        {"RibbonTopCustom", 930, 0, 225},
                        {"Barra", 930, 0, 12000 - (930 + 1800)},
                    });
    // The design picture of the first slot stays where the design put it.
    EXPECT_EQ(r.at("RibbonTopImage", 0).top(), 480);
}

// Fixed metrics: 60 twips a character. The title bar runs from 1815 for 8385 twips, so a title w
// wide starts at 1815 + (8385 - w) / 2.
TEST(ClassicChrome, TheTitleSplitsAtItsFirstSeparatorAndIsCentredInTheTitleBar) {
    const struct {
        const char* caption;
        const char* first;
        std::optional<const char*> second;  // nullopt: Titulo2 hidden
        float left;
    } cases[] = {
        {"Inbox - Mail", "Inbox - ", "Mail", 1815 + (8385 - 720) / 2.0f},
        {"a - b - c", "a - ", "b - c", 1815 + (8385 - 540) / 2.0f},
        {"Ends - ", "Ends - ", "", 1815 + (8385 - 420) / 2.0f},
        {" - x", " - ", "x", 1815 + (8385 - 240) / 2.0f},
        {"No separator", "No separator", std::nullopt, 1815 + (8385 - 720) / 2.0f},
        {"a-b -c", "a-b -c", std::nullopt, 1815 + (8385 - 360) / 2.0f},
        {"", "", std::nullopt, 1815 + 8385 / 2.0f},
    };
    ClassicMouseRibbon r;
    r.build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        r.control.Caption(c.caption);
        const host::Element& titulo = r.single("Titulo");
        const host::Element& titulo2 = r.single("Titulo2");
        EXPECT_EQ(titulo.caption(), c.first);
        EXPECT_EQ(titulo.left(), c.left);
        EXPECT_EQ(titulo.top(), 75);
        EXPECT_EQ(titulo2.visible(), c.second.has_value());
        if (c.second) {
            EXPECT_EQ(titulo2.caption(), *c.second);
            EXPECT_EQ(titulo2.left(), titulo.left() + titulo.width());
            EXPECT_EQ(titulo2.top(), 75);
        }
    }
    EXPECT_EQ(r.control.Caption(), "");
    EXPECT_EQ(r.container.notices(), std::vector<std::string>(std::size(cases), "Caption"));
}

// Narrower than its chrome, the control gives the title bar a negative width: Barra keeps the
// width it had, the title is centred on the negative width all the same, and the window buttons
// still end at the right edge.
TEST(ClassicChrome, AFormNarrowerThanTheChromeKeepsTheTitleBarsWidth) {
    ClassicMouseRibbon r;
    r.build();
    r.control.Caption("Mail");
    r.form->move(0, 0, 3000, 9000);
    r.control.Resize();
    const float barWidth = 3000 - (1815 + 1800);  // -615
    expectPlaced(r, {
                        {"Barra2", 0, 0, 3000},
                        {"Barra", 1815, 0, 8385},
                        {"Endoff", 2400, 0, 600},
                        {"Minoff", 1200, 0, 600},
                    });
    EXPECT_EQ(r.single("Titulo").left(), 1815 + (barWidth - 240) / 2);
}

// Every step stands alone: without a container, or with one that has no form, the control
// keeps its width and everything else is placed against it.
TEST(ClassicChrome, WithoutAFormTheRestIsPlacedAcrossTheControlAsItIs) {
    VERIrazarUravuduz bare;
    bare.Initialize();
    host::Surface& s = bare.surface();
    EXPECT_EQ(s.width(), 7095);
    EXPECT_EQ(s.height(), 2130);
    EXPECT_EQ(s.single("Barra2").width(), 7095);
    EXPECT_EQ(s.single("Endoff").left(), 7095 - 600);

    ClassicMouseRibbon r;
    r.container.setHostForm(nullptr);
    r.surface().setWidth(5000);
    r.control.Resize();
    EXPECT_EQ(r.single("Barra2").width(), 5000);
    EXPECT_EQ(r.single("Endoff").left(), 4400);
}

// Resize follows the form; Refresh places the chrome before the layouts.
TEST(ClassicChrome, ResizeAndRefreshPlaceTheChromeAcrossTheFormAsItIsNow) {
    ClassicMouseRibbon r;
    r.build();
    r.form->move(0, 0, 15000, 9000);
    EXPECT_EQ(r.single("Endoff").left(), 11400);
    r.control.Resize();
    EXPECT_EQ(r.single("Endoff").left(), 14400);
    EXPECT_EQ(r.single("Barra").width(), 15000 - 1815 - 1800);

    r.form->move(0, 0, 13000, 9000);
    r.control.Refresh();
    EXPECT_EQ(r.single("Endoff").left(), 12400);
}

}  // namespace
}  // namespace corvane::classic
