// The classic control's Add operations and simple properties: full lists fail with error 9 and
// record nothing, captions and tooltips lose their line breaks where they should (and go back to
// the caller), the first tab becomes active, top buttons get their slots at once, and image-list
// failures reach the caller before anything is recorded.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ClassicFixture.h"

namespace corvane::classic {
namespace {

using test::ClassicRibbon;
using test::hostErrorOf;

// One row per list, so a single loop can fill and overfill all four. The caption travels by
// reference because the test checks that a refused call leaves the caller's variable alone.
struct CapacityCase {
    const char* list;
    int capacity;
    // Adds entry i with the given caption variable.
    std::function<void(ClassicRibbon&, int, std::string&)> add;
    // Reads the recorded count from the live state; the fill loop stops on this number rather than
    // on how many calls it made.
    std::function<int16_t(const ClassicState&)> count;
};

TEST(ClassicAdd, FullListFailsWithError9AndRecordsNothing) {
    // Capacities are numbers of records: with 31, the entries run from 0 to 30 and the 32nd call
    // is the first one refused.
    const CapacityCase cases[] = {
        {"tabs", 31,
         [](ClassicRibbon& r, int i, std::string& caption) {
             std::string id = "t" + std::to_string(i);
             r.control().AddTab(id, caption);
         },
         [](const ClassicState& s) { return s.classicTabCount; }},
        {"categories", 31,
         [](ClassicRibbon& r, int i, std::string& caption) {
             // The fill gives "t0" as owner although only the tab "home" exists, and the count
             // must still rise: a category is recorded without its tab being known. The buttons
             // below name an absent category "c0" in the same way.
             std::string id = "c" + std::to_string(i), tab = "t0";
             host::Flag dlg = host::False;
             r.control().AddCat(id, tab, caption, dlg);
         },
         [](const ClassicState& s) { return s.classicCategoryCount; }},
        {"top buttons", 31,
         [](ClassicRibbon& r, int i, std::string& caption) {
             std::string id = "q" + std::to_string(i);
             // An entry the fixture's image list holds. A missing picture would fail with 35601
             // and hide the capacity error this row is after.
             int16_t picture = 2;
             r.control().AddTopButton(id, caption, picture);
         },
         [](const ClassicState& s) { return s.classicTopButtonCount; }},
        {"buttons", 91,
         [](ClassicRibbon& r, int i, std::string& caption) {
             std::string id = "b" + std::to_string(i), category = "c0", toolTip;
             int16_t picture = 1;
             host::Flag more = host::False;
             r.control().AddButton(id, category, caption, picture, more, toolTip);
         },
         [](const ClassicState& s) { return s.classicButtonCount; }},
    };
    for (const CapacityCase& c : cases) {
        SCOPED_TRACE(c.list);
        // One entry in every list, then this one filled up.
        ClassicRibbon r;
        r.tab("home");
        r.category("grp", "home", "Group");
        r.button("cut", "grp", "Cut");
        std::string id = "save", topCaption = "Save";
        int16_t picture = 2;
        r.control().AddTopButton(id, topCaption, picture);
        // Starts at 1 because the entry added above already takes the first place: 30 more calls
        // fill a list of 31, and 90 more fill the buttons.
        for (int i = 1; c.count(r.state()) < c.capacity; ++i) {
            std::string caption = "entry";
            c.add(r, i, caption);
        }
        // A copy, since state() hands out a reference to the live state; a reference here would
        // compare the state with itself after the failed call.
        const ClassicState before = r.state();
        ASSERT_EQ(c.count(before), c.capacity);

        // The line break makes an early write-back visible: a caption cleaned before the capacity
        // check would come back as "one too many".
        std::string caption = "one\r\ntoo many";
        // The index equals the capacity, so the identifier, such as "t31", has not been used
        // before.
        const host::HostError e = hostErrorOf([&] { c.add(r, c.capacity, caption); });
        EXPECT_EQ(e.number(), 9);
        EXPECT_EQ(e.description(), "Subscript out of range");
        EXPECT_FALSE(e.source().empty());
        // Nothing recorded or written back, and the other lists are untouched.
        EXPECT_EQ(caption, "one\r\ntoo many");
        const ClassicState& after = r.state();
        EXPECT_EQ(after.classicTabCount, before.classicTabCount);
        EXPECT_EQ(after.classicCategoryCount, before.classicCategoryCount);
        EXPECT_EQ(after.classicTopButtonCount, before.classicTopButtonCount);
        EXPECT_EQ(after.classicButtonCount, before.classicButtonCount);
    }
}

TEST(ClassicAdd, FullTabListStillShowsAllItsTabs) {
    ClassicRibbon r;
    // Rounds 0 to 30 fill the list and round 31 is refused; the layout then runs on the state that
    // the failed call left behind.
    for (int i = 0; i < 32; ++i) {
        std::string id = "t" + std::to_string(i), caption = id;
        if (i < 31) {
            r.control().AddTab(id, caption);
        } else {
            EXPECT_EQ(hostErrorOf([&] { r.control().AddTab(id, caption); }).number(), 9);
        }
    }
    r.layoutTabs();
    // One hit area for each recorded tab, members 0 to 30. A 32nd member would mean the refused
    // tab had left something for the layout to show.
    EXPECT_EQ(r.members("TabMouse"), test::upTo(31));
    EXPECT_EQ(r.at("Tab_caption", 30).caption(), "t30");
}

TEST(ClassicAdd, LineBreaksInCaptionsAndTooltips) {
    struct Case {
        const char* name;
        const char* kind;  // "tab", "cat", "button", "top"
        const char* caption;
        const char* toolTip;
        // The record's caption and tooltip, and the caller's variables afterwards.
        const char* storedCaption;
        // Stays empty for tabs and categories, which have no tooltip. For a top button it is read
        // from the element that shows it.
        const char* storedToolTip;
        const char* callerCaption;
        const char* callerToolTip;
    };
    // Each CR LF pair becomes one space, so two pairs in a row leave two spaces. With no tooltip
    // given, "New\r\nFile" is stored with its break, while "New File" becomes the tooltip and also
    // replaces the caller's caption; the caller's tooltip variable stays empty.
    const Case cases[] = {
        {"tab caption on one line", "tab", "Page\r\nLayout", "", "Page Layout", "", "Page Layout",
         ""},
        {"lone CR and LF stay", "tab", "a\rb\nc", "", "a\rb\nc", "", "a\rb\nc", ""},
        {"every pair replaced", "cat", "a\r\nb\r\n\r\nc", "", "a b  c", "", "a b  c", ""},
        {"button keeps its break, tooltip is the caption on one line", "button", "New\r\nFile", "",
         "New\r\nFile", "New File", "New File", ""},
        {"empty tooltip takes the caption", "button", "Open", "", "Open", "Open", "Open", ""},
        {"given tooltip on one line, caption untouched", "button", "New\r\nFile",
         "Make a\r\nnew file", "New\r\nFile", "Make a new file", "New\r\nFile", "Make a new file"},
        {"top button keeps its caption, tooltip on one line", "top", "Save\r\nAll", "",
         "Save\r\nAll", "Save All", "Save All", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClassicRibbon r;
        std::string id = "x", owner = "owner", caption = c.caption, toolTip = c.toolTip;
        // Held as a std::string so that the comparisons below test the text and not the pointers.
        const std::string kind = c.kind;
        std::string storedCaption, storedToolTip;
        if (kind == "tab") {
            r.control().AddTab(id, caption);
            storedCaption = r.state().classicTabs[0].Caption;
        } else if (kind == "cat") {
            host::Flag dlg = host::True;
            r.control().AddCat(id, owner, caption, dlg);
            storedCaption = r.state().classicCategories[0].Caption;
        } else if (kind == "button") {
            int16_t picture = 1;
            host::Flag more = host::False;
            r.control().AddButton(id, owner, caption, picture, more, toolTip);
            storedCaption = r.state().classicButtons[0].Caption;
            storedToolTip = r.state().classicButtons[0].ToolTip;
        } else {
            int16_t picture = 2;
            r.control().AddTopButton(id, caption, picture);
            storedCaption = r.state().classicTopButtons[0].Caption;
            // Read from the hit area of the first slot, which already carries the tooltip when
            // AddTopButton returns, with no layout run in between.
            storedToolTip = r.at("TBMouse", 0).toolTip();
        }
        EXPECT_EQ(storedCaption, c.storedCaption);
        EXPECT_EQ(storedToolTip, c.storedToolTip);
        EXPECT_EQ(caption, c.callerCaption);
        EXPECT_EQ(toolTip, c.callerToolTip);
    }
}

TEST(ClassicAdd, RecordsKeepWhatWasGiven) {
    ClassicRibbon r;
    std::string id = "grp", tab = "home", caption = "Clipboard";
    host::Flag dlg = host::True;
    r.control().AddCat(id, tab, caption, dlg);
    const ClassicCategoryRecord& c = r.state().classicCategories[0];
    EXPECT_EQ(c.ID, "grp");
    EXPECT_EQ(c.Tab, "home");
    EXPECT_EQ(c.DlgButton, host::True);

    std::string bid = "paste", sub = "grp", bcaption = "Paste", toolTip;
    int16_t picture = 1;
    host::Flag more = host::True;
    r.control().AddButton(bid, sub, bcaption, picture, more, toolTip);
    const ClassicButtonRecord& b = r.state().classicButtons[0];
    EXPECT_EQ(b.ID, "paste");
    EXPECT_EQ(b.SubCat, "grp");
    EXPECT_EQ(b.More, host::True);
    // The control holds the image list's picture object itself.
    EXPECT_EQ(b.Picture, r.images().picture(1));
}

TEST(ClassicAdd, FirstTabWithAnIdentifierBecomesActive) {
    struct Case {
        const char* name;
        // Added in this order; a later identifier must not displace the one that became active.
        std::vector<std::string> ids;
        const char* active;
    };
    const Case cases[] = {
        {"first of several", {"home", "insert", "view"}, "home"},
        {"empty first identifier passes to the next", {"", "insert", "view"}, "insert"},
        {"only empty identifiers", {"", ""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClassicRibbon r;
        // The caption is given outright because the fixture falls back to the identifier, which
        // would leave the tabs with empty identifiers without a caption too.
        for (const std::string& id : c.ids) r.tab(id, "caption");
        EXPECT_EQ(r.state().classicActiveTabId, c.active);
    }
}

// False is the result of a successful add, not a sign of failure; failures arrive as host errors
// instead.
TEST(ClassicAdd, EveryAddReturnsFalse) {
    ClassicRibbon r;
    std::string id = "a", owner = "b", caption = "c", toolTip;
    host::Flag dlg = host::True, more = host::True;
    int16_t picture = 1;
    EXPECT_EQ(r.control().AddTab(id, caption), host::False);
    EXPECT_EQ(r.control().AddCat(id, owner, caption, dlg), host::False);
    EXPECT_EQ(r.control().AddButton(id, owner, caption, picture, more, toolTip), host::False);
    EXPECT_EQ(r.control().AddTopButton(id, caption, picture), host::False);
}

TEST(ClassicAdd, TopButtonsTakeTheirSlotsAtOnce) {
    ClassicRibbon r;
    // Taken before the adds: the left edge is the origin of the slots, and the width is compared
    // again at the end.
    const float barLeft = r.single("RibbonTop").left();
    const float barWidth = r.single("RibbonTop").width();
    for (const char* id : {"save", "undo", "redo"}) {
        std::string i = id, caption = id;
        int16_t picture = 2;  // 16 x 16 pixels: 240 twips square
        r.control().AddTopButton(i, caption, picture);
    }
    // The design supplies member 0 of each array, so three buttons reuse it and load members 1 and
    // 2.
    EXPECT_EQ(r.members("TBMouse"), test::upTo(3));
    EXPECT_EQ(r.members("RibbonTopImage"), test::upTo(3));
    EXPECT_EQ(r.members("RibbonTop_over"), test::upTo(3));
    for (int m = 0; m < 3; ++m) {
        SCOPED_TRACE(m);
        // Slots are 330 twips apart, so the three buttons start 0, 330 and 660 twips right of the
        // bar's left edge.
        const float slot = barLeft + 330.0f * float(m);
        EXPECT_EQ(r.at("TBMouse", m).left(), slot);
        EXPECT_EQ(r.at("TBMouse", m).top(), 0);
        EXPECT_EQ(r.at("RibbonTop_over", m).left(), slot);
        EXPECT_EQ(r.at("RibbonTop_over", m).top(), 0);
        // The picture centred in its 330 x 390 slot.
        const host::Element& image = r.at("RibbonTopImage", m);
        EXPECT_EQ(image.picture(), r.images().picture(2));
        EXPECT_EQ(image.width(), 240);
        // (330 - 240) / 2 = 45 across and (390 - 240) / 2 = 75 down.
        EXPECT_EQ(image.left(), slot + 45);
        EXPECT_EQ(image.top(), 75);
        EXPECT_TRUE(image.visible());
        EXPECT_TRUE(r.at("TBMouse", m).visible());
        EXPECT_FALSE(r.at("RibbonTop_over", m).visible());
        // The hit area in front of the picture, the picture in front of the hover face.
        EXPECT_LT(r.z("TBMouse", m), r.z("RibbonTopImage", m));
        EXPECT_LT(r.z("RibbonTopImage", m), r.z("RibbonTop_over", m));
    }
    EXPECT_EQ(r.at("TBMouse", 1).toolTip(), "undo");
    // The bar itself waits for the next chrome placement.
    EXPECT_EQ(r.single("RibbonTop").width(), barWidth);
}

TEST(ClassicAdd, ImageListFailuresReachTheCallerBeforeAnythingIsRecorded) {
    struct Case {
        const char* name;
        bool withList;
        int16_t picture;
        int number;
    };
    // The fixture's list holds entries 1 and 2, so 0 and 7 fall on either side of the valid range.
    // Without a list the picture number does not matter.
    const Case cases[] = {
        {"no image list", false, 1, 91},
        {"no such entry", true, 7, 35601},
        {"entry zero", true, 0, 35601},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClassicRibbon r;
        // The fixture has already installed a list; a null one takes it away again.
        if (!c.withList) r.control().ImageList(nullptr);
        const host::PictureRef logo = r.single("Logo").picture();

        // A successful AddButton would put this caption on one line, so finding it unchanged shows
        // that the failure came before the write-back.
        std::string id = "b", owner = "grp", caption = "New\r\nFile", toolTip;
        int16_t picture = c.picture;
        host::Flag more = host::False;
        EXPECT_EQ(hostErrorOf([&] {
                      r.control().AddButton(id, owner, caption, picture, more, toolTip);
                  }).number(),
                  c.number);
        EXPECT_EQ(r.state().classicButtonCount, 0);
        EXPECT_EQ(caption, "New\r\nFile");
        EXPECT_EQ(toolTip, "");

        // Uses the same caption variable again, still with its break from the failed AddButton.
        EXPECT_EQ(hostErrorOf([&] { r.control().AddTopButton(id, caption, picture); }).number(),
                  c.number);
        EXPECT_EQ(r.state().classicTopButtonCount, 0);
        // Member 0 exists from the design but is hidden, and a failed add must not show it.
        EXPECT_FALSE(r.at("TBMouse", 0).visible());
        EXPECT_EQ(caption, "New\r\nFile");

        // Icon reports the same error numbers as the adds, and the logo keeps the picture it had.
        EXPECT_EQ(hostErrorOf([&] { r.control().Icon(c.picture); }).number(), c.number);
        EXPECT_EQ(r.single("Logo").picture(), logo);
    }
}

TEST(ClassicAdd, IconPutsTheImageListPictureIntoLogo) {
    ClassicRibbon r;
    // The third entry, after the fixture's two, hence Icon(3). At 15 twips a pixel, 20 pixels give
    // the 300 twips expected of Logo, which takes the picture's size.
    r.images().add("logo", 20, 20);
    r.control().Icon(3);
    EXPECT_EQ(r.single("Logo").picture(), r.images().picture(3));
    EXPECT_EQ(r.single("Logo").width(), 300);
    EXPECT_EQ(r.single("Logo").height(), 300);
}

TEST(ClassicAdd, ShowCustomMenuIsStoredAndNoticed) {
    ClassicRibbon r;
    EXPECT_EQ(r.control().ShowCustomMenu(), host::False);
    r.control().ShowCustomMenu(host::True);
    EXPECT_EQ(r.control().ShowCustomMenu(), host::True);
    // Exactly one notice: the write raises it, and the reads before and after add none.
    EXPECT_EQ(r.container().notices(), std::vector<std::string>{"ShowCustomMenu"});
}

}  // namespace
}  // namespace corvane::classic
