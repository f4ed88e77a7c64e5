// The classic item layout: the worked button of the design, how icon, caption and drop-down
// mark sit in the face for wide, narrow, equal and two-line captions, the row width, and how
// members are numbered on across categories in the order buttons were added.
#include <gtest/gtest.h>

#include <string>

#include "ClassicFixture.h"

namespace corvane::classic {
namespace {

using test::ClassicRibbon;

// Captions the cases measure; the icon is entry 1 of the image list, 480 twips square.
ClassicRibbon ribbon() {
    return ClassicRibbon({{"Paste", {600, 165}}, {"Cut", {300, 165}}, {"Copy", {480, 165}}});
}

TEST(ClassicLayoutButtons, PlacesIconCaptionAndMarkInTheFace) {
    struct Case {
        const char* name;
        const char* caption;
        bool more;
        float iconLeft, iconTop, captionLeft, captionTop, captionHeight;
        float glipLeft, glipTop;
        float hitWidth;
    };
    // Start 180: the face body begins at 225 after the 45-twip edge; the row's top is 810.
    const Case cases[] = {
        // free = 990 - (165 + 480) = 345: the icon 172.5 below the top.
        {"caption wider than the icon", "Paste", false, 285, 982.5, 225, 1462.5, 165, 487.5, 1680,
         690},
        // Lifted by a quarter caption height; the mark centred in a caption-high band below.
        {"with a drop-down mark", "Paste", true, 285, 941.25, 225, 1421.25, 165, 487.5, 1638.75,
         690},
        {"caption narrower than the icon", "Cut", false, 225, 982.5, 315, 1462.5, 165, 427.5, 1680,
         570},
        {"equal widths take the icon's side", "Copy", false, 225, 982.5, 225, 1462.5, 165, 427.5,
         1680, 570},
        // Fixed metrics: two lines of 195, 240 wide. The icon sits half a line higher than
        // with one line (967.5).
        {"two-line caption", "New\r\nFile", false, 225, 870, 345, 1350, 390, 427.5, 1905, 570},
        {"two-line caption with a mark", "New\r\nFile", true, 225, 772.5, 345, 1252.5, 390, 427.5,
         1807.5, 570},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClassicRibbon r = ribbon();
        r.button("b", "grp", c.caption, c.more);
        EXPECT_EQ(r.layoutButtons("grp", 180), int16_t(c.hitWidth));

        EXPECT_EQ(r.at("Button_Icon", 1).left(), c.iconLeft);
        EXPECT_EQ(r.at("Button_Icon", 1).top(), c.iconTop);
        EXPECT_EQ(r.at("Button_Caption", 1).left(), c.captionLeft);
        EXPECT_EQ(r.at("Button_Caption", 1).top(), c.captionTop);
        EXPECT_EQ(r.at("Button_Caption", 1).height(), c.captionHeight);
        EXPECT_EQ(r.at("Button_Caption", 1).caption(), c.caption);
        EXPECT_EQ(r.at("Glip_off", 1).left(), c.glipLeft);
        EXPECT_EQ(r.at("Glip_off", 1).top(), c.glipTop);
        EXPECT_EQ(r.at("Glip_on", 1).left(), c.glipLeft);
        EXPECT_EQ(r.at("Glip_on", 1).top(), c.glipTop);
        EXPECT_EQ(r.at("ButMouse", 1).left(), 180);
        EXPECT_EQ(r.at("ButMouse", 1).top(), 810);
        EXPECT_EQ(r.at("ButMouse", 1).width(), c.hitWidth);
        // The face pieces frame the wider of icon and caption.
        const float face = c.hitWidth - 90;
        for (const char* piece : {"Button_center", "Button_center_over"}) {
            EXPECT_EQ(r.at(piece, 1).left(), 225) << piece;
            EXPECT_EQ(r.at(piece, 1).width(), face) << piece;
        }
        for (const char* piece : {"Button_right", "Button_right_over"}) {
            EXPECT_EQ(r.at(piece, 1).left(), 225 + face) << piece;
        }
        // Only icon, caption, hit area and an unlit mark show; the faces are hover and press.
        EXPECT_TRUE(r.at("Button_Icon", 1).visible());
        EXPECT_TRUE(r.at("Button_Caption", 1).visible());
        EXPECT_TRUE(r.at("ButMouse", 1).visible());
        EXPECT_EQ(r.at("Glip_off", 1).visible(), c.more);
        EXPECT_FALSE(r.at("Glip_on", 1).visible());
        for (const char* piece : {"Button_left", "Button_center", "Button_right",
                                  "Button_left_over", "Button_center_over", "Button_right_over"}) {
            EXPECT_FALSE(r.at(piece, 1).visible()) << piece;
            EXPECT_EQ(r.at(piece, 1).top(), 810) << piece;
        }
        if (c.more) {
            EXPECT_LT(r.z("Glip_on", 1), r.z("Glip_off", 1));
            EXPECT_LT(r.z("Glip_off", 1), r.z("ButMouse", 1));
        }
    }
}

TEST(ClassicLayoutButtons, RowOfButtonsThirtyApart) {
    ClassicRibbon r = ribbon();
    r.button("paste", "grp", "Paste");
    r.button("other", "elsewhere", "Cut");
    r.button("paste2", "grp", "Paste");
    EXPECT_EQ(r.layoutButtons("grp", 180), 1410);
    EXPECT_EQ(r.at("ButMouse", 2).left(), 900);
    EXPECT_EQ(r.at("ButMouse", 1).tag(), "paste");
    EXPECT_EQ(r.at("ButMouse", 2).tag(), "paste2");
    EXPECT_EQ(r.members("ButMouse"), test::upTo(3));
}

TEST(ClassicLayoutButtons, HitAreaCarriesTheIdentifierAndTooltip) {
    ClassicRibbon r = ribbon();
    std::string id = "open", category = "grp", caption = "Open\r\nFile", toolTip = "Open a file";
    int16_t picture = 1;
    host::Flag more = host::False;
    r.control().AddButton(id, category, caption, picture, more, toolTip);
    r.layoutButtons("grp", 180);
    EXPECT_EQ(r.at("ButMouse", 1).tag(), "open");
    EXPECT_EQ(r.at("ButMouse", 1).toolTip(), "Open a file");
    EXPECT_EQ(r.at("Button_Icon", 1).picture(), r.images().picture(1));
}

TEST(ClassicLayoutButtons, CategoryWithoutButtonsCreatesNothing) {
    ClassicRibbon r = ribbon();
    r.button("paste", "Grp", "Paste");  // the link is compared exactly
    EXPECT_EQ(r.layoutButtons("grp", 180), -30);
    for (const char* array : {"ButMouse", "Button_left", "Button_Caption", "Glip_on"}) {
        EXPECT_EQ(r.members(array), test::upTo(1)) << array;
    }
}

TEST(ClassicLayoutButtons, MembersAreNumberedOnAcrossCategoriesInAddingOrder) {
    ClassicRibbon r = ribbon();
    r.tab("home");
    r.category("a", "home", "Alpha");
    r.category("b", "home", "Beta");
    // Added interleaved: each category still shows its own in the order they came.
    r.button("a1", "a", "Paste");
    r.button("b1", "b", "Cut");
    r.button("a2", "a", "Cut");
    r.button("b2", "b", "Paste");
    r.button("a3", "a", "Copy");
    r.layoutCategories();

    const char* const tags[] = {"", "a1", "a2", "a3", "b1", "b2"};
    ASSERT_EQ(r.members("ButMouse"), test::upTo(6));
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(r.at("ButMouse", k).tag(), tags[k]) << k;
    // Each category's first button starts at its own body's left.
    EXPECT_EQ(r.at("ButMouse", 1).left(), r.at("Cat_Center_off", 0).left());
    EXPECT_EQ(r.at("ButMouse", 4).left(), r.at("Cat_Center_off", 1).left());
    EXPECT_EQ(r.at("ButMouse", 5).left(),
              r.at("ButMouse", 4).left() + r.at("ButMouse", 4).width() + 30);
}

}  // namespace
}  // namespace corvane::classic
