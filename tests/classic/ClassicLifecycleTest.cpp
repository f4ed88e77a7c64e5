// The classic control's lifecycle: what initialisation and the defaults leave, a saved theme that
// comes up without pictures, a save and reload through the property bag's file, how the theme
// is stored, Refresh, and the members reached late-bound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClassicFixture.h"
#include "ClassicMouseRibbon.h"
#include "host/HostError.h"
#include "host/PropertyBag.h"
#include "tests/host/ScratchFolder.h"
#include "theme/ThemeCatalogue.h"

namespace corvane::classic {
namespace {

using host::Variant;
using test::ClassicMouseRibbon;
using test::hostErrorOf;

// Whether any design element shows a theme picture.
bool showsThemePictures(VERIrazarUravuduz& c) {
    for (const theme::ThemeSlot& slot : theme::themeSlots()) {
        const std::string name(slot.element);
        host::Element& e = slot.array ? c.surface().array(name)[0] : c.surface().single(name);
        if (e.picture()) return true;
    }
    return false;
}

TEST(ClassicLifecycle, ANewControlIsPlacedEmptyAndUnthemed) {
    host::InMemoryContainer container;
    VERIrazarUravuduz c(&container);
    c.Initialize();
    c.InitProperties();
    c.Show();

    EXPECT_EQ(c.Caption(), "");
    EXPECT_EQ(c.ShowCustomMenu(), host::False);
    EXPECT_EQ(c.Theme(), Variant(int16_t(0)));
    EXPECT_FALSE(showsThemePictures(c));
    EXPECT_TRUE(container.notices().empty());
    // The chrome spans the form, and the layouts hid the design members.
    host::Surface& s = c.surface();
    EXPECT_EQ(s.width(), 12000);
    EXPECT_EQ(s.height(), 2130);
    EXPECT_EQ(s.single("Endoff").left(), 11400);
    for (const char* name : {"Tab_left", "Cat_Left_off", "Cat_Caption", "ButMouse", "CatMouse"}) {
        EXPECT_FALSE(s.array(name)[0].visible()) << name;
    }
    EXPECT_EQ(container.yieldCount(), 1);
    // The hit areas draw nothing.
    for (host::Element* e :
         {&s.single("Barra"), &s.single("ButtonRibbon"), &s.array("TabMouse")[0],
          &s.array("CatMouse")[0], &s.array("TBMouse")[0], &s.array("ButMouse")[0]}) {
        EXPECT_EQ(e->backStyle(), 0) << e->name();
    }
}

// The members the layouts make copy the see-through design members.
TEST(ClassicLifecycle, RefreshDrawsTheFirstTabActiveAndTheActiveTabsCategories) {
    ClassicMouseRibbon r;
    r.build();
    EXPECT_TRUE(r.visible("Tab_center", 0));
    EXPECT_FALSE(r.visible("Tab_center", 1));
    EXPECT_EQ(r.at("Cat_Caption", 0).tag(), "grpFile");
    EXPECT_EQ(r.at("Cat_Caption", 1).tag(), "grpEdit");
    EXPECT_FALSE(r.surface().array("Cat_Caption").exists(2));
    EXPECT_EQ(r.at("ButMouse", 1).tag(), "file_new");
    EXPECT_EQ(r.at("TabMouse", 2).backStyle(), 0);
    EXPECT_EQ(r.at("ButMouse", 3).backStyle(), 0);
}

// The saved theme is only stored: the pictures come when the host sets the theme again.
TEST(ClassicLifecycle, ASavedThemeComesUpWithoutPictures) {
    host::PropertyBag bag;
    bag.write("Theme", Variant(int16_t(2)));
    host::InMemoryContainer container;
    VERIrazarUravuduz c(&container);
    c.Initialize();
    c.ReadProperties(bag);

    EXPECT_EQ(c.Theme(), Variant(int16_t(2)));
    EXPECT_FALSE(showsThemePictures(c));
    EXPECT_TRUE(container.notices().empty());

    c.Theme(c.Theme());
    EXPECT_EQ(c.surface().single("Barra2").picture()->source(), "SILVER:101");
}

// Saved to a file, read back into a new control: every key comes back with its type, and the
// title appears only at the next chrome placement.
TEST(ClassicLifecycle, PropertiesSurviveASaveAndReloadThroughTheBagFile) {
    corvane::test::ScratchFolder scratch;
    const std::string path = scratch.file("classic.json");
    {
        ClassicMouseRibbon saved;
        saved.control.Caption("Inbox - Mail");
        saved.control.ShowCustomMenu(host::True);
        saved.control.Theme(Variant("2"));
        saved.surface().setBackgroundPicture(host::makeSolidPicture(2, 3, 0xFF102030, "bg"));
        host::PropertyBag bag;
        saved.control.WriteProperties(bag);
        bag.saveToFile(path);
    }
    host::PropertyBag bag = host::PropertyBag::loadFromFile(path);
    EXPECT_EQ(bag.read("Theme"), Variant(int16_t(2)));

    host::InMemoryContainer container;
    VERIrazarUravuduz loaded(&container);
    loaded.Initialize();
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.Caption(), "Inbox - Mail");
    EXPECT_EQ(loaded.ShowCustomMenu(), host::True);
    EXPECT_EQ(loaded.Theme(), Variant(int16_t(2)));
    const host::PictureRef& background = loaded.surface().backgroundPicture();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->width(), 2);
    EXPECT_EQ(background->height(), 3);

    host::Surface& s = loaded.surface();
    EXPECT_EQ(s.single("Titulo").caption(), "");
    EXPECT_FALSE(s.single("RibbonTopCustom").visible());
    loaded.Resize();
    EXPECT_EQ(s.single("Titulo").caption(), "Inbox - ");
    EXPECT_EQ(s.single("Titulo2").caption(), "Mail");
    EXPECT_TRUE(s.single("RibbonTopCustom").visible());
}

// A value equal to its default is not stored, and a missing key reads as its default.
TEST(ClassicLifecycle, DefaultsAreNeitherStoredNorNeeded) {
    host::InMemoryContainer container;
    VERIrazarUravuduz c(&container);
    c.Initialize();
    c.InitProperties();
    host::PropertyBag bag;
    c.WriteProperties(bag);
    EXPECT_TRUE(bag.empty());

    c.Caption("x");
    c.ShowCustomMenu(host::True);
    c.Theme(Variant(int16_t(1)));
    host::PropertyBag empty;
    c.ReadProperties(empty);
    EXPECT_EQ(c.Caption(), "");
    EXPECT_EQ(c.ShowCustomMenu(), host::False);
    EXPECT_EQ(c.Theme(), Variant(int16_t(0)));
}

// The theme is stored as a 16-bit integer whatever the host gave it; one that is no such number
// fails the write at that key, after the keys before it.
TEST(ClassicLifecycle, TheThemeIsStoredAsA16BitInteger) {
    const struct {
        const char* name;
        Variant given;
        bool stored;
        int16_t value;
        int error;
    } cases[] = {
        {"Integer", Variant(int16_t(1)), true, 1, 0},
        {"Long", Variant(int32_t(2)), true, 2, 0},
        {"text", Variant("2"), true, 2, 0},
        {"a half rounds to even", Variant(2.5), true, 2, 0},
        {"outside the theme values", Variant(int16_t(7)), true, 7, 0},
        {"Empty is the default", Variant(), false, 0, 0},
        {"beyond 16 bits", Variant(int32_t(70000)), false, 0, host::err::Overflow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClassicMouseRibbon r;
        r.control.Caption("kept");
        r.control.Theme(c.given);
        host::PropertyBag bag;
        if (c.error) {
            EXPECT_EQ(hostErrorOf([&] { r.control.WriteProperties(bag); }).number(), c.error);
            EXPECT_EQ(bag.read("Caption"), Variant("kept"));
        } else {
            r.control.WriteProperties(bag);
        }
        EXPECT_EQ(bag.contains("Theme"), c.stored);
        if (c.stored) {
            EXPECT_EQ(bag.read("Theme"), Variant(c.value));
        }
    }
}

// The new members are reachable through the dispatch table by name.
TEST(ClassicLifecycle, TheMembersAreReachableLateBound) {
    ClassicMouseRibbon r;
    r.build();
    VERIrazarUravuduz& c = r.control;
    c.put("Caption", Variant("a - b"));
    EXPECT_EQ(c.get("Caption"), Variant("a - b"));
    EXPECT_EQ(r.single("Titulo2").caption(), "b");

    c.put("Theme", Variant(int16_t(2)));
    EXPECT_EQ(c.get("Theme"), Variant(int16_t(2)));
    host::Args black{Variant(int16_t(0))};
    EXPECT_TRUE(c.call("LoadTheme", black).isEmpty());
    EXPECT_EQ(r.single("Barra2").picture()->source(), "BLACK:101");
    EXPECT_EQ(c.get("Theme"), Variant(int16_t(2)));

    r.form->move(0, 0, 15000, 9000);
    c.call("Resize");
    EXPECT_EQ(r.single("Endoff").left(), 14400);
    c.call("Refresh");
    EXPECT_EQ(r.at("Tab_left", 1).picture()->source(), "BLACK:127");
}

}  // namespace
}  // namespace corvane::classic
