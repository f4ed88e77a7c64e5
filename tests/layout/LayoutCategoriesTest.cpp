// The layout pass: frames of the active tab's categories side by side, their widths, captions
// and launchers, the empty body, the stacking order, and that every pass starts from scratch so
// that no member of an earlier pass is left behind.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/DEREdededUriderav.h"
#include "host/InMemoryImageList.h"
#include "host/TextMetrics.h"

namespace corvane::core {
namespace {

// Widths the test picks for particular texts; every other text measures as the fixed metrics
// do (60 twips a character, 195 a line).
class ChosenWidths : public host::TextMetrics {
public:
    explicit ChosenWidths(std::map<std::string, float> widths) : widths_(std::move(widths)) {}
    host::TextSize measure(std::string_view text, const host::FontDesc& font) const override {
        host::TextSize size = host::fixedTextMetrics().measure(text, font);
        if (auto it = widths_.find(std::string(text)); it != widths_.end()) size.width = it->second;
        return size;
    }

private:
    std::map<std::string, float> widths_;
};

const char* const CategoryArrays[] = {"Cat_Left_off", "Cat_Left_on",    "Cat_Right_off",
                                      "Cat_Right_on", "Cat_Center_off", "Cat_Center_on",
                                      "Cat_Caption",  "CatMouse",       "Cat_Dlg",
                                      "Cat_Dlg_on",   "Cat_Dlg_over"};
const char* const ItemArrays[] = {"Button_left",
                                  "Button_center",
                                  "Button_right",
                                  "Button_left_over",
                                  "Button_center_over",
                                  "Button_right_over",
                                  "Button_Caption",
                                  "Button_Icon",
                                  "Button_Text",
                                  "Glip_on",
                                  "Glip_off",
                                  "ButMouse",
                                  "txtBox",
                                  "cboBox",
                                  "datePick",
                                  "progBar"};

// An initialised control with the standard theme, an image list of one 32 x 32 picture and
// metrics that give "Clipboard" the 465 twips of the worked examples.
class Ribbon {
public:
    explicit Ribbon(std::map<std::string, float> widths = {})
        : metrics_([&] {
              widths.emplace("Clipboard", 465);
              return widths;
          }()),
          images_(std::make_shared<host::InMemoryImageList>()),
          c_(nullptr, metrics_) {
        c_.Initialize();
        images_->add("icon", 32, 32);
        c_.ImageList(host::Variant(images_));
    }

    DEREdededUriderav& control() { return c_; }
    host::Element& at(const char* array, int index) { return c_.surface().array(array)[index]; }
    int z(const char* array, int index) { return c_.surface().zOrder(at(array, index)); }

    void tab(std::string id) {
        std::string caption = id;
        host::Flag visible = host::True;
        c_.AddTab(id, caption, visible);
    }
    void category(std::string id, std::string tab, std::string caption, bool launcher = false,
                  std::string toolTip = "") {
        host::Flag dlg = host::toFlag(launcher);
        c_.AddCat(id, tab, caption, dlg, toolTip);
    }
    void button(std::string id, std::string category, std::string caption) {
        host::Variant picture(int16_t(1));
        host::Flag more = host::False, split = host::False;
        std::string toolTip;
        c_.AddButton(id, category, caption, picture, more, toolTip, split);
    }

    // The loaded member indexes of an array.
    std::vector<int> members(const char* array) {
        std::vector<int> out;
        c_.surface().array(array).forEach(
            [&](const host::Element& e) { out.push_back(e.index()); });
        return out;
    }
    // Every array of a group has exactly these members.
    void expectGroup(const char* const (&group)[11], int count) { expectArrays(group, 11, count); }
    void expectGroup(const char* const (&group)[16], int count) { expectArrays(group, 16, count); }

private:
    void expectArrays(const char* const* group, int n, int count) {
        std::vector<int> want;
        for (int i = 0; i < count; ++i) want.push_back(i);
        for (int a = 0; a < n; ++a) {
            SCOPED_TRACE(group[a]);
            EXPECT_EQ(members(group[a]), want);
        }
    }

    ChosenWidths metrics_;
    std::shared_ptr<host::InMemoryImageList> images_;
    DEREdededUriderav c_;
};

struct Geometry {
    const char* array;
    int index;
    float left;
    float width;
};

void expectGeometry(Ribbon& r, std::initializer_list<Geometry> rows) {
    for (const Geometry& g : rows) {
        SCOPED_TRACE(std::string(g.array) + "(" + std::to_string(g.index) + ")");
        EXPECT_EQ(r.at(g.array, g.index).left(), g.left);
        if (g.width >= 0) {
            EXPECT_EQ(r.at(g.array, g.index).width(), g.width);
        }
    }
}

TEST(LayoutCategories, FrameAroundAWiderRowCentresTheCaptionAndTheNextFrameTouchesIt) {
    Ribbon r;
    r.tab("home");
    r.category("clip", "home", "clipboard");
    r.button("paste", "clip", "paste");  // 480 icon, 300 caption: a 570 row
    r.category("font", "home", "font");

    expectGeometry(r, {
                          {"Cat_Left_off", 0, 120, 60},
                          {"Cat_Center_off", 0, 180, 570},
                          {"Cat_Caption", 0, 232.5f, 465},
                          {"Cat_Right_off", 0, 750, 75},
                          {"CatMouse", 0, 120, 705},
                          {"Cat_Left_on", 0, 120, -1},
                          {"Cat_Center_on", 0, 180, 570},
                          {"Cat_Right_on", 0, 750, -1},
                          {"ButMouse", 1, 180, 570},
                          // The second frame starts where the first one's right piece ends.
                          {"Cat_Left_off", 1, 825, 60},
                          {"Cat_Center_off", 1, 885, 240},
                          {"Cat_Caption", 1, 885, 240},
                      });
    EXPECT_EQ(r.at("Cat_Caption", 0).caption(), "Clipboard");
    EXPECT_EQ(r.at("Cat_Caption", 0).tag(), "clip");
    EXPECT_EQ(r.at("Cat_Caption", 1).tag(), "font");
    EXPECT_EQ(r.at("Cat_Left_off", 0).top(), 750);
    EXPECT_EQ(r.at("Cat_Caption", 0).top(), 1800);
    for (const char* shown :
         {"Cat_Caption", "Cat_Center_off", "Cat_Left_off", "Cat_Right_off", "CatMouse"}) {
        EXPECT_TRUE(r.at(shown, 0).visible()) << shown;
        EXPECT_TRUE(r.at(shown, 1).visible()) << shown;
    }
    for (const char* hidden : {"Cat_Left_on", "Cat_Center_on", "Cat_Right_on", "Cat_Dlg",
                               "Cat_Dlg_on", "Cat_Dlg_over"}) {
        EXPECT_FALSE(r.at(hidden, 0).visible()) << hidden;
    }
}

TEST(LayoutCategories, FrameTakesTheWiderOfCaptionLauncherAndRow) {
    struct Case {
        const char* name;
        const char* caption;
        bool launcher;
        bool withItem;
        float centreWidth;
        float captionLeft;
        float launcherLeft;
    };
    // Frame from 120, centre from 180; the launcher sits 210 left of the right edge piece.
    const Case cases[] = {
        {"row wider, no launcher", "clipboard", false, true, 570, 232.5f, 750 - 210},
        {"caption wider than the row", "wide", false, true, 700, 180, 880 - 210},
        {"caption and launcher wider", "clipboard", true, true, 690, 180, 870 - 210},
        // As wide as the row is not wider: the caption stays at the left.
        {"caption and launcher as wide as the row", "even", true, true, 570, 180, 750 - 210},
        {"no items: the row is -30", "clipboard", false, false, 465, 180, 645 - 210},
        {"no items, launcher", "clipboard", true, false, 690, 180, 870 - 210},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Ribbon r({{"Wide", 700}, {"Even", 345}});
        r.tab("home");
        if (k.withItem) r.button("paste", "clip", "paste");
        r.category("clip", "home", k.caption, k.launcher, "More options");

        EXPECT_EQ(r.at("Cat_Center_off", 0).width(), k.centreWidth);
        EXPECT_EQ(r.at("Cat_Caption", 0).left(), k.captionLeft);
        EXPECT_EQ(r.at("Cat_Right_off", 0).left(), 180 + k.centreWidth);
        EXPECT_EQ(r.at("CatMouse", 0).width(), 60 + 75 + k.centreWidth);
        // The items stay left-aligned from the centre piece.
        if (k.withItem) {
            EXPECT_EQ(r.at("ButMouse", 1).left(), 180);
        }
        // The launcher is placed and given its tooltip whether or not it shows.
        for (const char* face : {"Cat_Dlg", "Cat_Dlg_on", "Cat_Dlg_over"}) {
            SCOPED_TRACE(face);
            EXPECT_EQ(r.at(face, 0).left(), k.launcherLeft);
            EXPECT_EQ(r.at(face, 0).top(), 1815);  // 750 + 1335 - (210 + 60)
            EXPECT_EQ(r.at(face, 0).toolTip(), "More options");
        }
        EXPECT_EQ(r.at("Cat_Dlg", 0).visible(), k.launcher);
        EXPECT_FALSE(r.at("Cat_Dlg_on", 0).visible());
        EXPECT_FALSE(r.at("Cat_Dlg_over", 0).visible());
        // The frame and its hit area get no tooltip.
        EXPECT_EQ(r.at("CatMouse", 0).toolTip(), "");
    }
}

// After a pass nothing of the body shows, design members included.
void expectEmptyBody(Ribbon& r) {
    r.expectGroup(CategoryArrays, 1);
    r.expectGroup(ItemArrays, 1);
    for (const char* a : CategoryArrays) EXPECT_FALSE(r.at(a, 0).visible()) << a;
    for (const char* a : ItemArrays) EXPECT_FALSE(r.at(a, 0).visible()) << a;
}

// Every pass sets each caption again; a ribbon of more captions than the measuring cache holds by
// default keeps them all measured, so a pass after the first measures nothing.
TEST(LayoutCategories, APassAfterTheFirstMeasuresNothingAgainHoweverManyCaptions) {
    struct Counting : host::TextMetrics {
        host::TextSize measure(std::string_view text, const host::FontDesc& font) const override {
            ++calls;
            return host::fixedTextMetrics().measure(text, font);
        }
        mutable int calls = 0;
    } counting;
    DEREdededUriderav c(nullptr, counting);
    std::string tab = "home", tabCaption = "Home", cat = "grp", catCaption = "Group";
    host::Flag yes = host::True, no = host::False;
    c.AddTab(tab, tabCaption, yes);
    c.AddCat(cat, tab, catCaption, no, "");
    for (int i = 0; i < 5000; ++i) {
        std::string id = "b" + std::to_string(i), parent = cat, caption = "B" + std::to_string(i);
        std::string toolTip;
        host::Variant picture;
        c.AddButton(id, parent, caption, picture, no, toolTip, no);
    }
    c.Refresh();
    const int first = counting.calls;
    c.Refresh();
    EXPECT_EQ(counting.calls, first);
}

TEST(LayoutCategories, BodyIsEmptyWithoutCategoriesOfTheActiveTab) {
    {
        SCOPED_TRACE("no tab ever added: a category without a tab does not show either");
        Ribbon r;
        r.category("loose", "", "loose");
        r.button("b", "loose", "button");
        EXPECT_EQ(r.control().state().activeTabId, "");
        expectEmptyBody(r);
    }
    {
        SCOPED_TRACE("a body that showed empties when the selected tab has no categories");
        Ribbon r;
        r.tab("home");
        r.tab("view");
        r.category("clip", "home", "clipboard");
        r.button("paste", "clip", "paste");
        r.category("font", "home", "font");
        ASSERT_TRUE(r.at("Cat_Caption", 0).visible());
        ASSERT_TRUE(r.at("ButMouse", 1).visible());
        int16_t view = 1;
        r.control().TabSelect(view);
        r.control().Refresh();
        expectEmptyBody(r);
    }
}

TEST(LayoutCategories, ShowsOnlyTheActiveTabAndFollowsTabSelectAtTheNextPass) {
    Ribbon r;
    r.tab("home");
    r.tab("insert");
    r.category("clip", "home", "clipboard");
    r.button("paste", "clip", "paste");
    r.button("cut", "clip", "cut");
    r.category("font", "home", "font");
    r.button("bold", "font", "bold");
    r.category("tables", "insert", "tables");
    r.button("table", "tables", "table");
    // The link to the tab is exact: a category of "Home" belongs to no tab shown here.
    r.category("other", "Home", "other");

    r.expectGroup(CategoryArrays, 2);
    r.expectGroup(ItemArrays, 4);
    EXPECT_EQ(r.at("Cat_Caption", 0).tag(), "clip");
    EXPECT_EQ(r.at("Cat_Caption", 1).tag(), "font");
    EXPECT_EQ(r.at("ButMouse", 3).tag(), "bold");

    // Selecting a tab changes nothing in the body by itself.
    int16_t insert = 1;
    r.control().TabSelect(insert);
    EXPECT_EQ(r.at("Cat_Caption", 1).tag(), "font");

    // The next pass shows the new tab's categories, and nothing of the old ones stays loaded.
    r.control().Refresh();
    r.expectGroup(CategoryArrays, 1);
    r.expectGroup(ItemArrays, 2);
    EXPECT_EQ(r.at("Cat_Caption", 0).tag(), "tables");
    EXPECT_EQ(r.at("Cat_Caption", 0).caption(), "Tables");
    EXPECT_EQ(r.at("ButMouse", 1).tag(), "table");
    EXPECT_TRUE(r.at("CatMouse", 0).visible());
}

TEST(LayoutCategories, EveryPassRebuildsAndLeavesTheGroupsInStep) {
    Ribbon r;
    r.tab("home");
    r.tab("view");
    for (int cat = 0; cat < 3; ++cat) {
        const std::string id = "c" + std::to_string(cat);
        r.category(id, "home", id);
        for (int b = 0; b < 3; ++b) r.button(id + "b" + std::to_string(b), id, "button");
        r.expectGroup(CategoryArrays, cat + 1);
        r.expectGroup(ItemArrays, 1 + 3 * (cat + 1));
    }

    // A category of another tab changes nothing on screen, but the body is built again.
    struct Counter : host::SurfaceObserver {
        void elementUnloaded(const host::Element&) override { ++unloaded; }
        int unloaded = 0;
    } counter;
    r.control().surface().addObserver(&counter);
    const float before = r.at("Cat_Left_off", 2).left();
    r.category("hidden", "view", "hidden");
    r.control().surface().removeObserver(&counter);
    EXPECT_EQ(counter.unloaded, 2 * 11 + 9 * 16);
    EXPECT_EQ(r.at("Cat_Left_off", 2).left(), before);

    // A pass with fewer members leaves none of the old ones behind, in any array or in the
    // surface's order.
    int16_t view = 1;
    r.control().TabSelect(view);
    r.control().Refresh();
    r.expectGroup(CategoryArrays, 1);
    r.expectGroup(ItemArrays, 1);
    std::set<const host::Element*> loaded;
    for (const host::Element* e : r.control().surface().order()) loaded.insert(e);
    EXPECT_EQ(loaded.size(), r.control().surface().order().size());
    EXPECT_EQ(loaded.size(), 62u + 8);  // the design plus the second tab's strip members
}

TEST(LayoutCategories, ItemsLieAboveFramesAndEachHitAreaAboveItsItem) {
    Ribbon r;
    r.tab("home");
    r.category("clip", "home", "clipboard", true);
    r.button("paste", "clip", "paste");
    r.category("font", "home", "font", true);
    r.button("bold", "font", "bold");
    r.button("italic", "font", "italic");

    int backmostItem = -1;
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const int hit = r.z("ButMouse", k);
        for (const char* a : ItemArrays) {
            if (std::string(a) == "ButMouse") continue;
            EXPECT_LT(hit, r.z(a, k)) << a;
            backmostItem = std::max(backmostItem, r.z(a, k));
        }
    }
    int frontmostFrame = 1 << 30;
    for (int n = 0; n < 2; ++n) {
        for (const char* a : CategoryArrays) frontmostFrame = std::min(frontmostFrame, r.z(a, n));
        // The edge pieces lie over the stretched centre piece, and every highlight piece over
        // every normal one, so a hovered frame shows whole.
        EXPECT_LT(r.z("Cat_Left_off", n), r.z("Cat_Center_off", n));
        EXPECT_LT(r.z("Cat_Right_off", n), r.z("Cat_Center_off", n));
        for (const char* on : {"Cat_Left_on", "Cat_Center_on", "Cat_Right_on"}) {
            for (const char* off : {"Cat_Left_off", "Cat_Center_off", "Cat_Right_off"}) {
                EXPECT_LT(r.z(on, n), r.z(off, n)) << on << " " << off;
            }
        }
        // The launcher lies above the frame's hit area, so it can be hovered and clicked.
        EXPECT_LT(r.z("Cat_Dlg", n), r.z("CatMouse", n));
        EXPECT_LT(r.z("CatMouse", n), r.z("Cat_Caption", n));
        EXPECT_LT(r.z("Cat_Caption", n), r.z("Cat_Center_off", n));
    }
    EXPECT_LT(backmostItem, frontmostFrame);
}

TEST(LayoutCategories, APassTurnsEveryHighlightOff) {
    Ribbon r;
    r.tab("home");
    r.category("clip", "home", "clipboard", true);
    r.button("paste", "clip", "paste");
    for (const char* lit :
         {"Cat_Left_on", "Cat_Center_on", "Cat_Right_on", "Cat_Dlg_on", "Cat_Dlg_over"}) {
        r.at(lit, 0).setVisible(true);
    }
    for (const char* lit : {"Button_left_over", "Button_center_over", "Button_right_over",
                            "Button_left", "Button_center", "Button_right"}) {
        r.at(lit, 1).setVisible(true);
        r.at(lit, 0).setVisible(true);
    }
    r.control().Refresh();
    for (const char* lit :
         {"Cat_Left_on", "Cat_Center_on", "Cat_Right_on", "Cat_Dlg_on", "Cat_Dlg_over"}) {
        EXPECT_FALSE(r.at(lit, 0).visible()) << lit;
    }
    for (const char* lit : {"Button_left_over", "Button_center_over", "Button_right_over",
                            "Button_left", "Button_center", "Button_right", "Glip_on"}) {
        EXPECT_FALSE(r.at(lit, 1).visible()) << lit;
        EXPECT_FALSE(r.at(lit, 0).visible()) << lit;
    }
    EXPECT_TRUE(r.at("Cat_Dlg", 0).visible());
}

// A frame whose centre piece starts beyond 16 bits cannot have its items placed: they get no
// members, and the frame is sized with the row width of the category before it.
TEST(LayoutCategories, CentreBeyond16BitsSkipsTheItemsAndKeepsThePreviousRowWidth) {
    Ribbon r({{"Huge", 33000}});
    r.tab("home");
    r.category("big", "home", "huge");
    r.button("paste", "big", "paste");  // row 570
    r.category("far", "home", "x");     // caption 60, centre at 33315
    r.button("cut", "far", "cut");

    EXPECT_EQ(r.at("Cat_Center_off", 1).left(), 33315);
    EXPECT_EQ(r.members("ButMouse"), (std::vector<int>{0, 1}));
    EXPECT_EQ(r.at("ButMouse", 1).tag(), "paste");
    EXPECT_EQ(r.at("Cat_Center_off", 1).width(), 570);
    EXPECT_EQ(r.at("Cat_Caption", 1).left(), 33315 + (570 - 60) / 2);
    EXPECT_TRUE(r.at("CatMouse", 1).visible());
}

}  // namespace
}  // namespace corvane::core
