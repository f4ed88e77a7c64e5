// Item placement on its own: items go straight into the control state, the Blue theme gives the
// element sizes and fixed metrics the caption sizes (60 twips a character, 195 a line).
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/DEREdededUriderav.h"
#include "host/Picture.h"
#include "host/TextMetrics.h"

namespace corvane::core {

// The placement is private to the control; the tests reach it through this friend.
struct PlaceItemsAccess {
    static int16_t place(DEREdededUriderav& c, const std::string& category, int16_t left) {
        return c.PlaceItems(category, left);
    }
};

namespace {

using host::Element;

constexpr const char* ItemArrays[] = {"Button_left",
                                      "Button_center",
                                      "Button_right",
                                      "Button_left_over",
                                      "Button_center_over",
                                      "Button_right_over",
                                      "Button_Caption",
                                      "Button_Icon",
                                      "Glip_on",
                                      "Glip_off",
                                      "ButMouse",
                                      "Button_Text",
                                      "txtBox",
                                      "cboBox",
                                      "datePick",
                                      "progBar"};
constexpr const char* FieldArrays[] = {"txtBox", "cboBox", "datePick", "progBar"};

// A 32 x 32 pixel picture: 480 x 480 twips.
host::PictureRef picture32() {
    return host::makeSolidPicture(32, 32, 0xFF3366CC, "test:32");
}

ItemRecord button(std::string id, std::string caption, host::PictureRef picture = picture32(),
                  host::Flag more = host::False) {
    ItemRecord r;
    r.ID = std::move(id);
    r.SubCat = "grp";
    r.Caption = std::move(caption);
    r.ToolTip = r.Caption;
    r.Picture = std::move(picture);
    r.More = more;
    return r;
}

ItemRecord field(std::string kind, std::string name, int32_t width, std::string caption = "Field") {
    ItemRecord r = button("id_" + name, std::move(caption), nullptr);
    r.Kind = std::move(kind);
    r.Name = std::move(name);
    r.Width = width;
    r.ToolTip = "tip of " + r.Name;
    return r;
}

class PlaceItemsTest : public ::testing::Test {
protected:
    PlaceItemsTest() : control_(nullptr, metrics_) {
        int32_t blue = 1;
        control_.LoadTheme(blue);
    }

    void add(ItemRecord r) { ASSERT_TRUE(control_.state().appendItem(std::move(r))); }
    int16_t place(const std::string& category = "grp", int16_t left = 180) {
        return PlaceItemsAccess::place(control_, category, left);
    }
    Element& el(const char* array, int k) { return control_.surface().array(array)[k]; }
    int z(const char* array, int k) { return control_.surface().zOrder(el(array, k)); }

    host::FixedTextMetrics metrics_;
    DEREdededUriderav control_;
};

TEST_F(PlaceItemsTest, CategoryWithoutItemsLoadsNothing) {
    add([] {
        ItemRecord r = button("other", "Other");
        r.SubCat = "elsewhere";
        return r;
    }());
    add([] {
        ItemRecord r = button("upper", "Upper");
        r.SubCat = "GRP";  // categories are matched exactly
        return r;
    }());
    EXPECT_EQ(place(), -30);
    for (const char* a : ItemArrays) EXPECT_EQ(control_.surface().array(a).ubound(), 0) << a;
}

// One button, a 480 x 480 picture and a five-character caption (300 x 195), from 180.
TEST_F(PlaceItemsTest, ButtonGeometryFollowsImageSizeAndMore) {
    struct Case {
        const char* name;
        int16_t imageSize;
        host::Flag more;
        float iconWidth, iconLeft, iconTop, captionLeft, captionTop, glipTop, hitWidth;
    };
    const Case cases[] = {
        {"normal", 0, host::False, 480, 225, 967.5f, 315, 1447.5f, 1710, 570},
        {"unlisted size", 7, host::False, 480, 225, 967.5f, 315, 1447.5f, 1710, 570},
        {"size 160", 1, host::False, 160, 295, 1127.5f, 225, 1287.5f, 1550, 390},
        {"size 240", 2, host::False, 240, 255, 1087.5f, 225, 1327.5f, 1590, 390},
        {"size 320", 3, host::False, 320, 225, 1047.5f, 235, 1367.5f, 1630, 410},
        {"more", 0, host::True, 480, 225, 918.75f, 315, 1398.75f, 1661.25f, 570},
        {"more, any true value", 0, 1, 480, 225, 918.75f, 315, 1398.75f, 1661.25f, 570},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control_.Clear();
        control_.state().ImageSize = c.imageSize;
        add(button("file_new", "Hello", picture32(), c.more));

        EXPECT_EQ(place(), int16_t(c.hitWidth));
        const float centreWidth = c.hitWidth - 90;
        EXPECT_EQ(el("ButMouse", 1).left(), 180);
        EXPECT_EQ(el("ButMouse", 1).top(), 810);
        EXPECT_EQ(el("ButMouse", 1).width(), c.hitWidth);
        for (const char* face : {"Button_left", "Button_center", "Button_right", "Button_left_over",
                                 "Button_center_over", "Button_right_over"}) {
            EXPECT_EQ(el(face, 1).top(), 810) << face;
            EXPECT_FALSE(el(face, 1).visible()) << face;
        }
        EXPECT_EQ(el("Button_left", 1).left(), 180);
        EXPECT_EQ(el("Button_center", 1).left(), 225);
        EXPECT_EQ(el("Button_center", 1).width(), centreWidth);
        EXPECT_EQ(el("Button_center_over", 1).width(), centreWidth);
        EXPECT_EQ(el("Button_right", 1).left(), 225 + centreWidth);
        EXPECT_EQ(el("Button_right_over", 1).left(), 225 + centreWidth);

        const Element& icon = el("Button_Icon", 1);
        EXPECT_EQ(icon.width(), c.iconWidth);
        EXPECT_EQ(icon.height(), c.iconWidth);
        EXPECT_EQ(icon.left(), c.iconLeft);
        EXPECT_EQ(icon.top(), c.iconTop);
        EXPECT_TRUE(icon.stretch());
        const Element& caption = el("Button_Caption", 1);
        EXPECT_EQ(caption.caption(), "Hello");
        EXPECT_EQ(caption.left(), c.captionLeft);
        EXPECT_EQ(caption.top(), c.captionTop);
        const Element& text = el("Button_Text", 1);
        EXPECT_EQ(text.top(), 810);
        EXPECT_EQ(text.left(), c.captionLeft);
        EXPECT_EQ(text.width(), 300);
        EXPECT_EQ(text.backStyle(), 0);

        // The arrow is placed whether or not it shows: centred under the caption.
        EXPECT_EQ(el("Glip_off", 1).top(), c.glipTop);
        EXPECT_EQ(el("Glip_on", 1).top(), c.glipTop);
        EXPECT_EQ(el("Glip_off", 1).left(), (300 - 75) / 2.0f + c.captionLeft);
        EXPECT_EQ(el("Glip_off", 1).visible(), c.more != 0);
        EXPECT_FALSE(el("Glip_on", 1).visible());
        for (const char* shown : {"Button_Icon", "Button_Caption", "ButMouse", "Button_Text"}) {
            EXPECT_TRUE(el(shown, 1).visible()) << shown;
        }
        for (const char* f : FieldArrays) EXPECT_FALSE(el(f, 1).visible()) << f;
        EXPECT_EQ(el("ButMouse", 1).tag(), "file_new");
        EXPECT_EQ(el("Button_Text", 1).tag(), "file_new");
        EXPECT_EQ(el("ButMouse", 1).toolTip(), "Hello");
    }
}

// The arrow marks of an item with more go to the front, the highlighted one frontmost; without
// more the last member loaded stays in front.
TEST_F(PlaceItemsTest, ArrowOfAnItemWithMoreComesToTheFront) {
    add(button("plain", "Plain"));
    add(button("menu", "Menu", picture32(), host::True));
    place();
    EXPECT_EQ(z("Glip_on", 2), 0);
    EXPECT_EQ(z("Glip_off", 2), 1);
    EXPECT_EQ(z("progBar", 2), 2);
    EXPECT_LT(z("progBar", 1), z("Glip_off", 1));
}

TEST_F(PlaceItemsTest, ItemsRunOnInOneRowAndNumbersRunOnAcrossCategories) {
    add(button("a", "Hello"));
    add(button("b", "World"));
    ItemRecord third = button("c", "Later");
    third.SubCat = "second";
    add(std::move(third));

    EXPECT_EQ(place(), 1170);
    EXPECT_EQ(el("ButMouse", 2).left(), 780);
    EXPECT_EQ(el("ButMouse", 2).tag(), "b");
    EXPECT_EQ(el("Button_center", 2).left(), 825);

    // The next category's items take the numbers after the highest hit area loaded.
    EXPECT_EQ(place("second", 2000), 570);
    EXPECT_EQ(el("ButMouse", 3).tag(), "c");
    EXPECT_EQ(el("ButMouse", 3).left(), 2000);
}

// Every kind of item loads one member in all sixteen arrays, so their upper bounds agree.
TEST_F(PlaceItemsTest, EveryKindLoadsAMemberInEachArray) {
    add(button("btn", "Open"));
    add(field("t", "txtName", 800));
    add(field("c", "cboName", 900));
    ItemRecord label = button("lbl", "Sum", nullptr);
    label.Label = "Total";
    add(std::move(label));
    ItemRecord other = field("dp", "dpName", 1355);
    other.SubCat = "second";
    add(std::move(other));
    add(field("prog", "pbName", 700));
    add(field("x", "oddName", 600));
    place();
    place("second", 5000);
    for (const char* a : ItemArrays) {
        const host::ElementArray& arr = control_.surface().array(a);
        EXPECT_EQ(arr.count(), 8) << a;
        EXPECT_EQ(arr.ubound(), 7) << a;
    }
    // The date picker of the second category follows the first category's six items.
    EXPECT_EQ(el("datePick", 7).tag(), "dpName");
    EXPECT_EQ(el("txtBox", 2).tag(), "txtName");
    EXPECT_EQ(el("cboBox", 3).tag(), "cboName");
}

// D rounds half to even in both directions: 67.5 -> 68, 62.5 -> 62, 27.5 -> 28, 22.5 -> 22.
TEST_F(PlaceItemsTest, CentringOffsetRoundsHalfToEven) {
    struct Case {
        const char* name;
        ItemRecord item;
        float iconLeft, captionLeft, centreWidth;
    };
    const Case cases[] = {
        // No picture: the icon keeps its 615 x 495.
        {"icon 615, caption 480", button("a", "Eightchr", nullptr), 225, 225 + 68, 615},
        {"icon 605, caption 480", field("x", "f605", 605, "Eightchr"), 225, 225 + 62, 605},
        {"caption 660, icon 605", field("x", "f605", 605, "Elevenchars"), 225 + 28, 225, 660},
        {"caption 660, icon 615", field("x", "f615", 615, "Elevenchars"), 225 + 22, 225, 660},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control_.Clear();
        add(c.item);
        place();
        EXPECT_EQ(el("Button_Icon", 1).left(), c.iconLeft);
        EXPECT_EQ(el("Button_Caption", 1).left(), c.captionLeft);
        EXPECT_EQ(el("Button_center", 1).width(), c.centreWidth);
    }
}

TEST_F(PlaceItemsTest, TextBoxItemStandsInItsPlaceholder) {
    // A run-time member starts as a copy of member 0, text included; the item's starts empty.
    el("txtBox", 0).setText("typed before");
    add(field("t", "txtName", 1000, "Seven c"));
    EXPECT_EQ(place(), 1090);

    const Element& icon = el("Button_Icon", 1);
    EXPECT_EQ(icon.width(), 1000);
    EXPECT_EQ(icon.height(), 315);
    EXPECT_EQ(icon.top(), 810 + 480 / 2);
    EXPECT_EQ(icon.picture(), nullptr);
    const Element& box = el("txtBox", 1);
    EXPECT_TRUE(box.visible());
    EXPECT_EQ(box.left(), 230);
    EXPECT_EQ(box.top(), 1050);
    EXPECT_EQ(box.width(), 1000);
    EXPECT_EQ(box.text(), "");
    EXPECT_EQ(box.tag(), "txtName");
    EXPECT_EQ(box.toolTip(), "tip of txtName");
    EXPECT_EQ(el("Button_Caption", 1).left(), 225 + (1000 - 420) / 2);
    EXPECT_EQ(el("Button_Caption", 1).top(), 1050 + 315);
    EXPECT_EQ(el("Button_center", 1).width(), 1000);
    // The other field elements stand at the same place but stay hidden.
    for (const char* f : {"cboBox", "datePick", "progBar"}) {
        EXPECT_FALSE(el(f, 1).visible()) << f;
        EXPECT_EQ(el(f, 1).left(), 230) << f;
        EXPECT_EQ(el(f, 1).top(), 1050) << f;
    }
}

// Which field element a kind shows; kinds compare exactly, and an item without a name has none.
TEST_F(PlaceItemsTest, KindSelectsTheFieldElement) {
    struct Case {
        const char* kind;
        const char* name;
        const char* shown;  // null: none
        bool placeholder;
    };
    const Case cases[] = {
        {"t", "n", "txtBox", true},     {"c", "n", "cboBox", true}, {"dp", "n", "datePick", true},
        {"prog", "n", "progBar", true}, {"T", "n", nullptr, true},  {"combo", "n", nullptr, true},
        {"", "n", nullptr, true},       {"t", "", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("kind '") + c.kind + "', name '" + c.name + "'");
        control_.Clear();
        add(field(c.kind, c.name, 700));
        place();
        for (const char* f : FieldArrays) {
            const bool expected = c.shown && std::string(c.shown) == f;
            EXPECT_EQ(el(f, 1).visible(), expected) << f;
            if (expected) {
                EXPECT_EQ(el(f, 1).width(), 700) << f;
            }
        }
        EXPECT_EQ(el("Button_Icon", 1).width(), c.placeholder ? 700 : 615);
        EXPECT_EQ(el("Button_Icon", 1).height(), c.placeholder ? 315 : 495);
    }
}

TEST_F(PlaceItemsTest, DatePickerShowsTheItemsFormat) {
    ItemRecord r = field("dp", "dpWhen", 1355);
    r.Format = "dd.mm.yyyy";
    add(std::move(r));
    place();
    Element& picker = el("datePick", 1);
    picker.setDate(host::DateValue{45000});  // 2023-03-15
    EXPECT_EQ(picker.width(), 1355);
    EXPECT_EQ(picker.format(), 3);
    EXPECT_EQ(picker.customFormat(), "dd.mm.yyyy");
    EXPECT_EQ(picker.dateText(), "15.03.2023");
}

// Maximum, minimum and value 0 go in as separate steps: one the bar refuses leaves the others.
TEST_F(PlaceItemsTest, ProgressBarBoundsAreSetOneByOne) {
    struct Case {
        const char* name;
        int32_t min, max;
        float gotMin, gotMax, gotValue;
    };
    const Case cases[] = {
        {"from zero", 0, 50, 0, 50, 0},
        {"minimum above zero refuses the value", 10, 50, 10, 50, 10},
        {"range above the default maximum", 200, 300, 200, 300, 200},
        {"maximum below the default minimum is refused", -10, -5, -10, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control_.Clear();
        ItemRecord r = field("prog", "pb", 700);
        r.MinValue = c.min;
        r.MaxValue = c.max;
        add(std::move(r));
        place();
        const Element& bar = el("progBar", 1);
        EXPECT_TRUE(bar.visible());
        EXPECT_EQ(bar.min(), c.gotMin);
        EXPECT_EQ(bar.max(), c.gotMax);
        EXPECT_EQ(bar.value(), c.gotValue);
        EXPECT_EQ(el("ButMouse", 1).width(), 790);  // the rest of the item is placed regardless
    }
}

// The caption and the label text share the width of whichever has more characters (the label
// text always ends in a line break, two characters).
TEST_F(PlaceItemsTest, CaptionAndLabelTextShareTheWiderWidth) {
    struct Case {
        const char* caption;
        const char* label;
        float captionWidth, textWidth;
    };
    const Case cases[] = {
        {"Open", "", 240, 240},      // more caption: the label text takes the caption's width
        {"X", "", 615, 615},         // fewer: the caption takes the label text's inherited 615
        {"Ab", "", 120, 615},        // as many: neither changes
        {"Sum", "Total", 615, 615},  // a label item
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        control_.Clear();
        ItemRecord r = button("id", c.caption, nullptr);
        r.Label = c.label;
        add(std::move(r));
        place();
        EXPECT_EQ(el("Button_Caption", 1).width(), c.captionWidth);
        EXPECT_EQ(el("Button_Text", 1).width(), c.textWidth);
        EXPECT_EQ(el("Button_Text", 1).caption(), std::string(c.label) + "\r\n");
    }
}

TEST_F(PlaceItemsTest, LabelItemKeepsTheEmptyIconAndTextAtTheRowTop) {
    ItemRecord r = button("lblCount", "Sum", nullptr);
    r.Label = "Total";
    add(std::move(r));
    EXPECT_EQ(place(), 705);
    const Element& icon = el("Button_Icon", 1);
    EXPECT_EQ(icon.picture(), nullptr);
    EXPECT_EQ(icon.width(), 615);
    EXPECT_EQ(icon.height(), 495);
    EXPECT_EQ(icon.left(), 225);
    EXPECT_EQ(icon.top(), 960);
    EXPECT_EQ(el("Button_Caption", 1).left(), 225);
    EXPECT_EQ(el("Button_Caption", 1).top(), 1455);
    const Element& text = el("Button_Text", 1);
    EXPECT_EQ(text.caption(), "Total\r\n");
    EXPECT_EQ(text.left(), 225);
    EXPECT_EQ(text.top(), 810);
    EXPECT_EQ(text.tag(), "lblCount");
    EXPECT_TRUE(text.visible());
}

// The row width is reported in 16 bits: a hit area of 90 plus the placeholder per item.
TEST_F(PlaceItemsTest, RowTooWideForSixteenBitsGivesZero) {
    struct Case {
        std::vector<int32_t> widths;
        int16_t result;
    };
    const Case cases[] = {
        {{32677}, 32767},
        {{32678}, 0},
        {{20000, 20000}, 0},
        {{16000, 16000}, 32210},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widths.size());
        control_.Clear();
        for (int32_t w : c.widths) add(field("t", "w" + std::to_string(w), w));
        EXPECT_EQ(place(), c.result);
        EXPECT_EQ(el("ButMouse", 1).width(), float(c.widths[0]) + 90);
    }
}

// A content width past the 32-bit range overflows: that step is skipped and the face keeps the
// width the call had so far, while the rest of the item is still placed.
TEST_F(PlaceItemsTest, ContentWidthPastThirtyTwoBitsIsSkipped) {
    add(field("t", "huge", std::numeric_limits<int32_t>::max()));
    EXPECT_EQ(place(), 90);
    EXPECT_EQ(el("Button_center", 1).width(), 0);
    EXPECT_EQ(el("Button_Icon", 1).height(), 315);
    EXPECT_TRUE(el("txtBox", 1).visible());
    EXPECT_TRUE(el("ButMouse", 1).visible());
}

// Element numbers are 16-bit: an item whose number does not fit gets no elements, and with no
// number left at all nothing is placed (member 0 and the members already there stay untouched).
TEST_F(PlaceItemsTest, ElementNumbersStopAtTheSixteenBitLimit) {
    struct Case {
        int highestLoaded;
        int16_t result;
        int hitAreas;  // members of ButMouse afterwards
    };
    const Case cases[] = {{32766, 570, 3}, {32767, -30, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highestLoaded);
        // A control of its own: emptying members up to 32767 one by one would cost more than
        // the placement under test.
        DEREdededUriderav control(nullptr, metrics_);
        int32_t blue = 1;
        control.LoadTheme(blue);
        host::ElementArray& mouse = control.surface().array("ButMouse");
        mouse.load(c.highestLoaded);
        ASSERT_TRUE(control.state().appendItem(button("a", "Hello")));
        ASSERT_TRUE(control.state().appendItem(button("b", "World")));
        EXPECT_EQ(PlaceItemsAccess::place(control, "grp", 180), c.result);
        EXPECT_EQ(mouse.count(), c.hitAreas);
        EXPECT_EQ(mouse[c.highestLoaded].tag(), "");
        EXPECT_EQ(mouse[0].tag(), "");
        if (c.result > 0) {
            EXPECT_EQ(mouse[32767].tag(), "a");
            for (const char* a : ItemArrays) {
                EXPECT_EQ(control.surface().array(a).ubound(), 32767) << a;
            }
        } else {
            EXPECT_EQ(control.surface().array("Button_left").ubound(), 0);
        }
    }
}

// A member left over at the item's number is taken as it is: the failed load skips only itself.
TEST_F(PlaceItemsTest, LeftOverMemberIsReused) {
    control_.surface().array("txtBox").load(1).setText("left over");
    add(field("t", "txtName", 1000, "Seven c"));
    EXPECT_EQ(place(), 1090);
    EXPECT_EQ(el("txtBox", 1).text(), "");
    EXPECT_EQ(el("txtBox", 1).tag(), "txtName");
    EXPECT_EQ(el("txtBox", 1).left(), 230);
    EXPECT_TRUE(el("txtBox", 1).visible());
}

}  // namespace
}  // namespace corvane::core
