// The container's lifecycle calls on the main control and its persisted properties: what a new,
// a saved and a reloaded control hold, bags with missing or wrongly typed keys, the bag file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/DEREdededUriderav.h"
#include "host/HostError.h"
#include "host/InMemoryContainer.h"
#include "host/PropertyBag.h"
#include "tests/host/ScratchFolder.h"

namespace corvane::core {
namespace {

using host::PropertyBag;
using host::Variant;

// The persisted properties as the control holds them.
struct Persisted {
    int16_t imageSize;
    std::string fontName;
    double fontSize;
    std::string caption;
    std::string picture;  // source of the background picture, "" for none
    host::Flag showCustomMenu;
    int32_t theme;
    host::Flag usePermissions;
    bool operator==(const Persisted&) const = default;
};

Persisted persisted(const DEREdededUriderav& c) {
    const host::PictureRef& p = c.surface().backgroundPicture();
    return {c.state().ImageSize, c.Font()->desc().name,   c.Font()->desc().size,
            c.state().Caption,   p ? p->source() : "",    c.state().ShowCustomMenu,
            c.state().Theme,     c.state().UsePermissions};
}

std::ostream& operator<<(std::ostream& os, const Persisted& p) {
    return os << "{ImageSize " << p.imageSize << ", Font " << p.fontName << " " << p.fontSize
              << ", Caption \"" << p.caption << "\", Picture \"" << p.picture
              << "\", ShowCustomMenu " << p.showCustomMenu << ", Theme " << p.theme
              << ", UsePermissions " << p.usePermissions << "}";
}

// What a control read from an empty bag holds.
const Persisted Defaults{0, "Tahoma", 8, "", "", host::False, 1, host::True};

// A control created in the container and then given its properties: new or from a bag.
struct Placed {
    host::InMemoryContainer container;
    DEREdededUriderav control{&container};

    void placeNew() {
        control.Initialize();
        control.InitProperties();
        control.Show();
    }
    void load(PropertyBag& bag) {
        control.Initialize();
        control.ReadProperties(bag);
        control.Show();
    }
};

TEST(Lifecycle, InitializeLoadsBlueAndShowsTheDefaultCaption) {
    Placed p;
    p.control.state().ImageSize = 2;
    p.control.Initialize();
    DEREdededUriderav& c = p.control;
    EXPECT_EQ(c.state().Theme, 1);
    EXPECT_EQ(c.surface().single("Barra2").picture()->source(), "BLUE:101");
    EXPECT_EQ(c.Caption(), "Ribbon Control");
    EXPECT_EQ(c.surface().single("Titulo").caption(), "Ribbon Control");
    EXPECT_EQ(c.state().ImageSize, 0);
    EXPECT_TRUE(c.state().imageList.isNothing());
    EXPECT_EQ((std::vector<std::string>{"Theme", "Caption"}), p.container.notices());
    // The hit areas are transparent.
    host::Surface& s = p.control.surface();
    for (host::Element* e :
         {&s.single("Barra"), &s.single("ButtonRibbon"), &s.array("TabMouse")[0],
          &s.array("CatMouse")[0], &s.array("TBMouse")[0], &s.array("ButMouse")[0]}) {
        EXPECT_EQ(e->backStyle(), 0) << e->name();
    }
}

// The caption field empties while the title keeps showing the caption of initialisation;
// Show places the chrome on the form, Terminate empties the lists.
TEST(Lifecycle, NewControlIsPlacedShownAndTerminated) {
    Placed p;
    p.control.Initialize();
    p.container.clearLog();
    p.control.InitProperties();
    EXPECT_EQ(p.container.notices(), std::vector<std::string>{"Theme"});
    EXPECT_EQ(p.control.Caption(), "");
    EXPECT_EQ(p.control.surface().single("Titulo").caption(), "Ribbon Control");
    EXPECT_EQ(p.control.UsePermissions(), host::False) << "nothing sets it for a new control";

    p.control.Show();
    EXPECT_EQ(p.control.surface().width(), 12000);
    EXPECT_EQ(p.control.surface().single("Endoff").left(), 11400);

    p.control.state().appendTab({"t", "T", host::True});
    p.control.surface().array("TabMouse").load(1);
    p.control.Terminate();
    EXPECT_EQ(p.control.state().tabCount, 0);
    EXPECT_FALSE(p.control.surface().array("TabMouse").exists(1));
}

TEST(Lifecycle, ControlSavedRightAfterPlacingReloadsAsPlaced) {
    Placed first;
    first.placeNew();
    first.control.Permissions("a;b");
    PropertyBag bag;
    first.control.WriteProperties(bag);
    // Only what differs from its default is stored; ImageSize always is, as a 16-bit value.
    EXPECT_EQ(bag.read("ImageSize"), Variant(int16_t(0)));
    EXPECT_EQ(bag.read("UsePermissions"), Variant::boolean(false));
    for (const char* key : {"Caption", "Picture", "ShowCustomMenu", "Theme"}) {
        EXPECT_FALSE(bag.contains(key)) << key;
    }

    Placed second;
    second.load(bag);
    const Persisted expected{0, "Tahoma", 8.25, "", "", host::False, 1, host::False};
    EXPECT_EQ(persisted(second.control), expected);
    EXPECT_EQ(second.control.Permissions(), "");
}

TEST(Lifecycle, MissingKeysGiveTheirDefaults) {
    Placed p;
    PropertyBag empty;
    p.load(empty);
    EXPECT_EQ(persisted(p.control), Defaults);
    EXPECT_EQ(p.control.surface().single("Titulo").caption(), "");
}

// Initialisation loads Blue first; the saved theme is loaded last and wins.
TEST(Lifecycle, SavedBlackComesUpBlack) {
    Placed p;
    PropertyBag bag;
    bag.write("Theme", Variant(int32_t(0)));
    p.load(bag);
    EXPECT_EQ(p.control.state().Theme, 0);
    EXPECT_EQ(p.control.surface().single("Barra2").picture()->source(), "BLACK:101");
    EXPECT_EQ(p.control.surface().single("Titulo").foreColor(), 0xFFFFFF);
    const std::vector<std::string> notices = p.container.notices();
    EXPECT_EQ(std::count(notices.begin(), notices.end(), "Theme"), 2);
}

// A bag whose every key holds a usable value but one; that one takes its default and the
// rest loads. The theme is stored as a 16-bit value, which reads like any integer.
TEST(Lifecycle, WrongTypeForOneKeyGivesItsDefaultAndLoadsTheRest) {
    const auto good = [] {
        PropertyBag bag;
        bag.write("ImageSize", Variant(int16_t(2)));
        bag.write("Font", Variant(host::makeFont("Arial", 11)));
        bag.write("Caption", Variant("Saved"));
        bag.write("Picture", Variant(host::makeSolidPicture(3, 2, 0xFF112233u, "saved")));
        bag.write("ShowCustomMenu", Variant::boolean(true));
        bag.write("Theme", Variant(int16_t(2)));
        bag.write("UsePermissions", Variant::boolean(false));
        return bag;
    };
    const Persisted saved{2, "Arial", 11, "Saved", "saved", host::True, 2, host::False};

    struct Case {
        const char* key;
        Variant bad;
        void (*takeDefault)(Persisted&);
    };
    const Case cases[] = {
        {"ImageSize", Variant("big"), [](Persisted& p) { p.imageSize = Defaults.imageSize; }},
        {"ImageSize", Variant(int32_t(70000)),
         [](Persisted& p) { p.imageSize = Defaults.imageSize; }},
        {"Font", Variant("Arial"),
         [](Persisted& p) {
             p.fontName = Defaults.fontName;
             p.fontSize = Defaults.fontSize;
         }},
        {"Font", Variant(host::makeSolidPicture(1, 1, 0, "p")),
         [](Persisted& p) {
             p.fontName = Defaults.fontName;
             p.fontSize = Defaults.fontSize;
         }},
        {"Caption", Variant(host::makeFont("Arial", 9)),
         [](Persisted& p) { p.caption = Defaults.caption; }},
        {"Picture", Variant(int16_t(5)), [](Persisted& p) { p.picture = Defaults.picture; }},
        {"Picture", Variant(host::makeFont("Arial", 9)),
         [](Persisted& p) { p.picture = Defaults.picture; }},
        {"ShowCustomMenu", Variant("maybe"),
         [](Persisted& p) { p.showCustomMenu = Defaults.showCustomMenu; }},
        {"Theme", Variant("dark"), [](Persisted& p) { p.theme = Defaults.theme; }},
        {"UsePermissions", Variant(host::makeSolidPicture(1, 1, 0, "p")),
         [](Persisted& p) { p.usePermissions = Defaults.usePermissions; }},
    };
    for (const Case& k : cases) {
        PropertyBag bag = good();
        bag.write(k.key, k.bad);
        Placed p;
        p.load(bag);
        Persisted expected = saved;
        k.takeDefault(expected);
        EXPECT_EQ(persisted(p.control), expected) << k.key << " = " << k.bad.typeName();
    }
}

TEST(Lifecycle, PropertiesRoundTripThroughTheBagFile) {
    test::ScratchFolder scratch;
    Placed first;
    first.placeNew();
    first.control.ImageSize(3);
    first.control.Font(host::makeFont("Verdana", 12));
    first.control.Caption("Doc - App");
    first.control.surface().setBackgroundPicture(
        host::makeSolidPicture(3, 2, 0xFF336699u, "backdrop"));
    first.control.ShowCustomMenu(host::True);
    first.control.Theme(2);
    first.control.UsePermissions(host::True);
    PropertyBag bag;
    first.control.WriteProperties(bag);
    const std::string path = scratch.file("control.json");
    bag.saveToFile(path);

    PropertyBag reread = PropertyBag::loadFromFile(path);
    Placed second;
    second.load(reread);
    Persisted expected = persisted(first.control);
    // The picture comes back with the same pixels; its label says where it came from.
    const host::PictureRef& back = second.control.surface().backgroundPicture();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels(), first.control.surface().backgroundPicture()->pixels());
    expected.picture = back->source();
    EXPECT_EQ(persisted(second.control), expected);
    EXPECT_EQ(second.control.surface().single("Titulo2").caption(), "App");

    // A truncated file is refused as a whole, with an error that names it.
    std::stringstream whole;
    whole << std::ifstream(path).rdbuf();
    const std::string text = whole.str();
    const std::string truncatedPath = scratch.file("truncated.json");
    std::ofstream(truncatedPath) << text.substr(0, text.size() / 2);
    try {
        PropertyBag::loadFromFile(truncatedPath);
        ADD_FAILURE() << "a truncated bag loaded";
    } catch (const host::HostError& e) {
        EXPECT_EQ(e.number(), host::err::BadFileFormat);
        EXPECT_NE(e.description().find("truncated.json"), std::string::npos) << e.description();
    }
}

}  // namespace
}  // namespace corvane::core
