// Theme loading on the main control: which colours and pictures each theme value sets, what a
// theme switch leaves alone, and how failures of the picture loader surface.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "core/DEREdededUriderav.h"
#include "host/HostError.h"
#include "host/InMemoryContainer.h"
#include "tests/host/ScratchFolder.h"
#include "theme/ThemeCatalogue.h"

namespace corvane::core {
namespace {

using host::Variant;

// The six colour targets in the order a theme sets them.
struct Colours {
    // The constants below fill these members by position, so reordering them silently gives each
    // constant's colours to other targets.
    int32_t titulo, titulo2, catCaption, tabCaption, activeTabCaption, buttonCaption;
    bool operator==(const Colours&) const = default;
};

// Four colours are read from elements on the surface and two from the control's state. For the
// element arrays member 0 is read, the one a theme load writes.
Colours coloursOf(DEREdededUriderav& c) {
    host::Surface& s = c.surface();
    return {s.single("Titulo").foreColor(),        s.single("Titulo2").foreColor(),
            s.array("Cat_Caption")[0].foreColor(), c.state().tabCaptionColor,
            c.state().activeTabCaptionColor,       s.array("Button_Caption")[0].foreColor()};
}

// Has to write the very places coloursOf reads; otherwise a sentinel would never show up in the
// comparison.
void setColours(DEREdededUriderav& c, const Colours& k) {
    host::Surface& s = c.surface();
    s.single("Titulo").setForeColor(k.titulo);
    s.single("Titulo2").setForeColor(k.titulo2);
    s.array("Cat_Caption")[0].setForeColor(k.catCaption);
    c.state().tabCaptionColor = k.tabCaption;
    c.state().activeTabCaptionColor = k.activeTabCaption;
    s.array("Button_Caption")[0].setForeColor(k.buttonCaption);
}

const host::PictureRef& pictureOf(DEREdededUriderav& c, const theme::ThemeSlot& slot) {
    const std::string name(slot.element);
    // Member 0 stands for a whole array here, since a theme load gives its pictures to that member
    // alone.
    return slot.array ? c.surface().array(name)[0].picture() : c.surface().single(name).picture();
}

// Six different values, none of them a colour of a theme below, so both a stray write and two
// swapped targets show up.
constexpr Colours Sentinel{0x010101, 0x020202, 0x030303, 0x040404, 0x050505, 0x060606};
// The hex digits run blue, green, red: 0xFFD18A is red 138, green 209, blue 255. The last value
// needs its cast because 0x80000008 does not fit a signed 32-bit integer, and braces reject a
// narrowing constant.
constexpr Colours BlackColours{0xFFFFFF, 0xFFD18A, 0xFFFFFF,
                               0xFFFFFF, 0x000000, int32_t(0x80000008)};
constexpr Colours BlueColours{0x797069, 0xB86A3E, 0xB86A3E, 0x8B4215, 0x8B4215, 0x8B4215};
constexpr Colours SilverColours{0x6A625C, 0xB86A3E, 0x6A625C, 0x6A625C, 0x6A625C, 0x6A625C};

TEST(ThemeLoading, EachValueSetsItsColoursAndPictures) {
    struct Case {
        int32_t value;
        Colours colours;  // Sentinel: no colour changes
        const char* type;
    };
    // The values 3 and -1 are the split case: they load Black's pictures but leave all six colours
    // at the sentinel.
    const Case cases[] = {
        {0, BlackColours, "BLACK"}, {1, BlueColours, "BLUE"}, {2, SilverColours, "SILVER"},
        {3, Sentinel, "BLACK"},     {-1, Sentinel, "BLACK"},
    };
    for (const Case& k : cases) {
        DEREdededUriderav c;
        setColours(c, Sentinel);
        // LoadTheme takes its argument by reference, so it needs a variable, and the check after
        // the call makes sure the variable keeps its value.
        int32_t value = k.value;
        c.LoadTheme(value);
        EXPECT_EQ(value, k.value) << "the argument is not changed";
        EXPECT_EQ(coloursOf(c), k.colours) << k.value;
        // Every slot's picture is in its element.
        for (const theme::ThemeSlot& slot : theme::themeSlots()) {
            const host::PictureRef& p = pictureOf(c, slot);
            // Stops the test on an empty picture, since the next checks dereference it.
            ASSERT_TRUE(p) << k.value << " " << slot.element;
            EXPECT_EQ(p->source(), std::string(k.type) + ":" + std::to_string(slot.slot))
                << slot.element;
            EXPECT_EQ(p->width(), slot.width) << slot.element;
        }
    }
}

TEST(ThemeLoading, SwitchingBlackBlueBlackSwitchesTheTabCaptionColours) {
    DEREdededUriderav c;
    const struct {
        int32_t theme;
        int32_t active, inactive;
    } steps[] = {{0, 0x000000, 0xFFFFFF}, {1, 0x8B4215, 0x8B4215}, {0, 0x000000, 0xFFFFFF}};
    // One control goes through all the steps. Blue gives both captions the same colour, so the
    // last step shows that going back to Black sets them apart again and leaves nothing of Blue
    // behind.
    for (const auto& k : steps) {
        int32_t t = k.theme;
        c.LoadTheme(t);
        EXPECT_EQ(c.state().activeTabCaptionColor, k.active) << k.theme;
        EXPECT_EQ(c.state().tabCaptionColor, k.inactive) << k.theme;
    }
}

// A picture given to an element that does not stretch sizes it, 15 twips a pixel; a stretched
// element keeps its size. The elements start out shrunk so the sizes are the pictures' doing.
TEST(ThemeLoading, SlotPicturesSizeTheirElements) {
    struct Case {
        const char* element;
        bool array;
        float width, height;
    };
    // Sizes are in twips: ButtonRibbonoff at 735 x 675 holds a picture of 49 x 45 pixels. Barra2
    // keeps its 15 x 15 as well, although its picture, slot 101, is 11 x 142 pixels in Blue and
    // would make it 165 x 2130.
    const Case cases[] = {
        {"ButtonRibbonoff", false, 735, 675},
        {"Endoff", false, 600, 345},
        {"RibbonTopRight", false, 195, 390},
        {"BarraLeft", false, 105, 2130},
        {"Cat_Left_off", true, 60, 1335},
        {"Glip_off", true, 75, 60},
        {"Button_left", true, 45, 990},
        {"RibbonTop_over", true, 330, 390},
        {"Barra2", false, 15, 15},
        {"Tab_center", true, 15, 15},  // stretched
    };
    DEREdededUriderav c;
    // The return type is spelled out because a plain auto would drop the reference, and the
    // setters below must act on the surface's own elements.
    auto element = [&](const Case& k) -> host::Element& {
        return k.array ? c.surface().array(k.element)[0] : c.surface().single(k.element);
    };
    for (const Case& k : cases) {
        element(k).setWidth(15);
        element(k).setHeight(15);
    }
    int32_t blue = 1;
    c.LoadTheme(blue);
    for (const Case& k : cases) {
        EXPECT_EQ(element(k).width(), k.width) << k.element;
        EXPECT_EQ(element(k).height(), k.height) << k.element;
    }
}

TEST(ThemeLoading, ASwitchReachesMemberZeroOnlyAndMovesNothing) {
    DEREdededUriderav c;
    int32_t blue = 1;
    c.LoadTheme(blue);
    host::ElementArray& tabLeft = c.surface().array("Tab_left");
    // Member 1 is loaded while Blue is shown and comes with that picture, so "BLUE:127" further
    // down means that the switch to Black passed it by.
    tabLeft.load(1);
    tabLeft[1].setVisible(true);
    tabLeft[1].setLeft(300);
    // Held by value, so it keeps the state before the switch even if the element changes.
    const host::ElementProps before = tabLeft[0].props();

    int32_t black = 0;
    c.LoadTheme(black);
    EXPECT_EQ(tabLeft[0].picture()->source(), "BLACK:127");
    EXPECT_EQ(tabLeft[1].picture()->source(), "BLUE:127");
    EXPECT_EQ(tabLeft[0].left(), before.left);
    EXPECT_EQ(tabLeft[0].top(), before.top);
    EXPECT_EQ(tabLeft[0].visible(), before.visible);
    EXPECT_TRUE(tabLeft[1].visible());
    EXPECT_EQ(tabLeft[1].left(), 300);
}

// With no temporary folder every slot fails: the elements keep their pictures, the colours
// still change, and nothing reaches the caller.
TEST(ThemeLoading, AFailingSlotLeavesItsElementsPicture) {
    test::ScratchFolder scratch;
    DEREdededUriderav c;
    int32_t blue = 1;
    c.LoadTheme(blue);
    // The folder is taken away only after Blue has loaded, so that each element already has a
    // picture to keep.
    scratch.setEnv("TMPDIR", scratch.file("missing"));

    int32_t black = 0;
    EXPECT_NO_THROW(c.LoadTheme(black));
    EXPECT_EQ(coloursOf(c), BlackColours);
    for (const theme::ThemeSlot& slot : theme::themeSlots()) {
        EXPECT_EQ(pictureOf(c, slot)->source(), "BLUE:" + std::to_string(slot.slot))
            << slot.element;
    }
}

TEST(ThemeLoading, ThemePropertyStoresNoticesAndLoads) {
    // Declared before the control, which is given its address, so that it is destroyed after it.
    host::InMemoryContainer container;
    DEREdededUriderav c(&container);
    c.Theme(2);
    EXPECT_EQ(c.state().Theme, 2);
    // Compares the whole list: one put of the property gives exactly one notice.
    EXPECT_EQ(container.notices(), std::vector<std::string>{"Theme"});
    EXPECT_EQ(coloursOf(c), SilverColours);
    EXPECT_EQ(c.surface().single("Barra2").picture()->source(), "SILVER:101");

    // Late-bound: the put loads, LoadTheme leaves its by-reference argument as it was.
    c.put("Theme", Variant(int32_t(0)));
    EXPECT_EQ(coloursOf(c), BlackColours);
    host::Args args{Variant(int16_t(1))};
    c.call("LoadTheme", args);
    EXPECT_EQ(args[0], Variant(int16_t(1)));
    EXPECT_EQ(coloursOf(c), BlueColours);
    // The stored value is still the 0 of the last put while Blue's colours are shown, so the Theme
    // property need not match what the control displays after a direct LoadTheme.
    EXPECT_EQ(c.state().Theme, 0) << "LoadTheme does not store";
}

TEST(ThemeLoading, LoadResourcePictureReportsItsFailure) {
    test::ScratchFolder scratch;
    // Temporary files go to the scratch folder, where the listing below would reveal one left
    // behind.
    scratch.setEnv("TMPDIR", scratch.path());
    DEREdededUriderav c;

    const host::PictureRef p = c.LoadResourcePicture(Variant(int16_t(140)), Variant("SILVER"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width(), 3);
    EXPECT_EQ(p->height(), 66);

    // Gives the source of the HostError that the call throws. Without an error it gives "no
    // error", which fails the check of the ending, so a load that wrongly succeeds is caught too.
    const auto sourceOf = [](auto&& f) -> std::string {
        try {
            f();
        } catch (const host::HostError& e) {
            return e.source();
        }
        return "no error";
    };
    const std::string typed =
        sourceOf([&] { c.LoadResourcePicture(Variant(int16_t(101)), Variant("NOSUCHTYPE")); });
    EXPECT_TRUE(typed.ends_with(".LoadResourcePicture")) << typed;
    const std::string lateBound = sourceOf([&] {
        host::Args args{Variant(int16_t(101)), Variant("NOSUCHTYPE")};
        c.call("LoadResourcePicture", args);
    });
    // The late-bound call must pass the error on under the same source as the direct one, without
    // putting a name of its own over it.
    EXPECT_EQ(lateBound, typed);
    EXPECT_TRUE(scratch.list().empty());

    host::Args args{Variant(int16_t(110)), Variant("BLACK")};
    // The late-bound result is a Variant, so the picture has to be taken out by type and tested
    // before its source is read.
    const auto late = c.call("LoadResourcePicture", args).as<host::Picture>();
    ASSERT_TRUE(late);
    EXPECT_EQ(late->source(), "BLACK:110");
}

}  // namespace
}  // namespace corvane::core
