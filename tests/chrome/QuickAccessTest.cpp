// The quick-access bar: top-button slots and picture sizes, pictures from the image list, the
// tooltip and its write-back, EditTopButton, the custom-menu button with Resize, and the
// MenuClick and CustomClick events driven by mouse input on the surface.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/DEREdededUriderav.h"
#include "host/InMemoryContainer.h"
#include "host/InMemoryForm.h"
#include "host/InMemoryImageList.h"

namespace corvane::core {
namespace {

using host::Variant;

// A control initialised in a 12000-twip container with the built-in pictures and its chrome
// placed, so the bar starts right of the 735-twip application button; an image list with the
// keys "open", "save" and "print".
class QuickAccess : public ::testing::Test {
protected:
    QuickAccess()
        : container(std::make_shared<host::InMemoryForm>(12000, 9000)),
          images(std::make_shared<host::InMemoryImageList>()),
          control(&container) {
        images->add("open", 16, 16);
        images->add("save", 20, 18);
        images->add("print", 24, 24);
        control.Initialize();
        control.Resize();
        control.ImageList(Variant(images));
        container.clearLog();
    }

    void add(std::string id, std::string caption = "", Variant picture = Variant(),
             std::string toolTip = "") {
        control.AddTopButton(id, caption, picture, toolTip);
    }
    host::Element& at(const char* name, int k) { return control.surface().array(name)[k]; }
    host::Element& single(const char* name) { return control.surface().single(name); }
    std::string pictureSource(const host::Element& e) {
        return e.props().picture ? e.props().picture->source() : "";
    }
    // A press and release at the middle of an element.
    void clickOn(const host::Element& e) {
        const float x = e.left() + e.width() / 2, y = e.top() + e.height() / 2;
        control.surface().mouseDown(x, y, 1);
        control.surface().mouseUp(x, y, 1);
    }

    host::InMemoryContainer container;
    std::shared_ptr<host::InMemoryImageList> images;
    DEREdededUriderav control;
};

// Slot k begins 330 k right of the bar; the picture sits 30 in from either side and 60 from the
// top, the first one 330 high and every later one 270.
TEST_F(QuickAccess, TopButtonsTakeOneSlotEachFromTheBar) {
    ASSERT_EQ(single("RibbonTop").left(), 735);
    for (const char* id : {"a", "b", "c", "d"}) add(id);
    ASSERT_EQ(control.state().topButtonCount, 4);

    struct Expected {
        float slotLeft, pictureHeight;
    };
    const Expected cases[] = {{735, 330}, {1065, 270}, {1395, 270}, {1725, 270}};
    host::Surface& s = control.surface();
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const Expected& e = cases[k];
        host::Element& over = at("RibbonTop_over", k);
        host::Element& image = at("RibbonTopImage", k);
        host::Element& mouse = at("TBMouse", k);
        EXPECT_EQ(over.left(), e.slotLeft);
        EXPECT_EQ(over.top(), 0);
        EXPECT_EQ(over.width(), 330);
        EXPECT_EQ(over.height(), 390);
        EXPECT_EQ(mouse.left(), e.slotLeft);
        EXPECT_EQ(mouse.top(), 0);
        EXPECT_EQ(image.left(), e.slotLeft + 30);
        EXPECT_EQ(image.top(), 60);
        EXPECT_EQ(image.width(), 270);
        EXPECT_EQ(image.height(), e.pictureHeight);
        EXPECT_TRUE(image.props().stretch);
        // Hit area in front of the picture, the picture in front of its hidden hover frame.
        EXPECT_FALSE(over.visible());
        EXPECT_TRUE(image.visible());
        EXPECT_TRUE(mouse.visible());
        EXPECT_LT(s.zOrder(mouse), s.zOrder(image));
        EXPECT_LT(s.zOrder(image), s.zOrder(over));
    }
    // The bar's body and what follows it catch up at the next Resize.
    EXPECT_EQ(single("RibbonTopRight").left(), 735);
    control.Resize();
    EXPECT_EQ(single("RibbonTop").width(), 4 * 330);
    EXPECT_EQ(single("RibbonTopRight").left(), 735 + 4 * 330);
}

// Slots are placed from where the bar is when the button is added: a button added before the
// chrome is placed keeps the design position, and Resize moves the bar but not the slots.
TEST_F(QuickAccess, SlotsStayWhereTheBarWasWhenAdded) {
    DEREdededUriderav fresh(&container);
    fresh.Initialize();
    const float designLeft = fresh.surface().single("RibbonTop").left();
    ASSERT_NE(designLeft, 735);
    std::string id = "a", caption, tip;
    Variant picture;
    fresh.AddTopButton(id, caption, picture, tip);
    fresh.Resize();
    EXPECT_EQ(fresh.surface().single("RibbonTop").left(), 735);
    EXPECT_EQ(fresh.surface().array("RibbonTop_over")[0].left(), designLeft);
    EXPECT_EQ(fresh.surface().array("TBMouse")[0].left(), designLeft);
}

// Only an Integer position or a String key selects; anything else, or a key or position the list
// does not hold, leaves a later button with the copy of the first button's picture.
TEST_F(QuickAccess, PictureArgumentSelectsFromTheImageList) {
    add("first", "", Variant("SAVE"));
    ASSERT_EQ(pictureSource(at("RibbonTopImage", 0)), "imagelist:save");

    struct Case {
        const char* what;
        Variant picture;
        const char* source;
    };
    const Case cases[] = {
        {"position", Variant(int16_t(3)), "imagelist:print"},
        {"key in another case", Variant("Open"), "imagelist:open"},
        {"32-bit position", Variant(int32_t(3)), "imagelist:save"},
        {"position past the end", Variant(int16_t(4)), "imagelist:save"},
        {"position 0", Variant(int16_t(0)), "imagelist:save"},
        {"unknown key", Variant("close"), "imagelist:save"},
        {"empty", Variant(), "imagelist:save"},
    };
    int k = 1;
    for (const Case& c : cases) {
        add(std::string("b") + std::to_string(k), "", c.picture);
        EXPECT_EQ(pictureSource(at("RibbonTopImage", k)), c.source) << c.what;
        // The slot decides the size, whatever the picture's own size.
        EXPECT_EQ(at("RibbonTopImage", k).width(), 270) << c.what;
        EXPECT_EQ(at("RibbonTopImage", k).height(), 270) << c.what;
        ++k;
    }
}

// The tooltip is the tooltip, else the caption, with each CR LF made one blank; the argument it
// came from gets the one-line text, the record keeps the caption as given. Also through the
// dispatch table, which writes the by-reference arguments back.
TEST_F(QuickAccess, ToolTipIsOneLineAndWrittenBack) {
    struct Case {
        const char* what;
        const char* caption;
        const char* toolTip;
        const char* shown;
        const char* captionAfter;
        const char* toolTipAfter;
    };
    const Case cases[] = {
        {"caption as tooltip", "Save\r\nAll", "", "Save All", "Save All", ""},
        {"own tooltip", "Save\r\nAll", "Save\r\nevery\r\nfile", "Save every file", "Save\r\nAll",
         "Save every file"},
        {"lone line feed stays", "a\nb", "", "a\nb", "a\nb", ""},
    };
    int k = 0;
    for (const Case& c : cases) {
        std::string id = "t" + std::to_string(k), caption = c.caption, toolTip = c.toolTip;
        Variant picture;
        control.AddTopButton(id, caption, picture, toolTip);
        EXPECT_EQ(at("TBMouse", k).toolTip(), c.shown) << c.what;
        EXPECT_EQ(caption, c.captionAfter) << c.what;
        EXPECT_EQ(toolTip, c.toolTipAfter) << c.what;
        EXPECT_EQ(control.state().topButtons[size_t(k)].Caption, c.caption) << c.what;
        ++k;
    }

    host::Args args{Variant("late"), Variant("Print\r\nNow"), Variant(int16_t(3)), Variant("")};
    control.call("AddTopButton", args);
    EXPECT_EQ(args[1].toString(), "Print Now");
    EXPECT_EQ(args[2].toInteger(), 3);
    EXPECT_EQ(args[3].toString(), "");
    EXPECT_EQ(at("TBMouse", k).toolTip(), "Print Now");
    EXPECT_EQ(pictureSource(at("RibbonTopImage", k)), "imagelist:print");
}

// A refused button and one that would not fit the 16-bit count add nothing and touch no
// existing record or member.
TEST_F(QuickAccess, RefusedTopButtonsChangeNothing) {
    control.UsePermissions(host::True);
    control.Permissions("save");
    add("open", "Open");
    EXPECT_EQ(control.state().topButtonCount, 0);
    EXPECT_FALSE(at("TBMouse", 0).visible());
    add("SAVE", "Save");
    EXPECT_EQ(control.state().topButtonCount, 1);
    EXPECT_TRUE(at("TBMouse", 0).visible());

    control.UsePermissions(host::False);
    ControlState& st = control.state();
    st.topButtons.resize(32767, TopButtonRecord{"filler", "Filler"});
    st.topButtonCount = 32767;
    add("one-too-many", "Extra");
    EXPECT_EQ(st.topButtonCount, 32767);
    EXPECT_EQ(st.topButtons.size(), 32767u);
    EXPECT_EQ(st.topButtons.back().ID, "filler");
    EXPECT_EQ(control.surface().array("TBMouse").ubound(), 0);
}

// The slot offset is a 16-bit product: from the hundredth button on it overflows, that step is
// skipped and the frame keeps the place it was copied with (member 0's); the hit area follows
// the frame as always.
TEST_F(QuickAccess, SlotOffsetOverflowKeepsTheCopiedPlace) {
    for (int k = 0; k <= 100; ++k) add("b" + std::to_string(k));
    EXPECT_EQ(at("RibbonTop_over", 99).left(), 735 + 99 * 330);
    EXPECT_EQ(at("RibbonTop_over", 100).left(), 735);
    EXPECT_EQ(at("TBMouse", 100).left(), 735);
    EXPECT_EQ(at("RibbonTopImage", 100).left(), 765);
    EXPECT_TRUE(at("TBMouse", 100).visible());
}

// After Clear the next button is the first again: member 0, slot 0, the taller picture. Clear
// forgets the image list too, so the host hands it over again.
TEST_F(QuickAccess, ClearStartsTheBarAgain) {
    add("a");
    add("b");
    control.Clear();
    control.ImageList(Variant(images));
    add("c", "", Variant("print"));
    EXPECT_EQ(control.state().topButtonCount, 1);
    EXPECT_EQ(control.surface().array("TBMouse").ubound(), 0);
    EXPECT_EQ(at("RibbonTop_over", 0).left(), 735);
    EXPECT_EQ(at("RibbonTopImage", 0).height(), 330);
    EXPECT_EQ(pictureSource(at("RibbonTopImage", 0)), "imagelist:print");
}

// EditTopButton finds the first button of the identifier ignoring case, normalises the caption
// and writes it back (also when nothing matches), replaces identifier, caption, tooltip and
// picture, and leaves the slot where it was.
TEST_F(QuickAccess, EditTopButtonChangesTheFirstMatch) {
    add("Save", "Save", Variant("save"), "Save it");
    add("save", "Second", Variant("open"));
    const float slotLeft = at("RibbonTop_over", 0).left();

    struct Case {
        const char* what;
        const char* id;
        const char* caption;
        const char* toolTip;
        Variant picture;
        // Expected afterwards.
        const char* captionArg;
        const char* recordId;
        const char* recordCaption;
        const char* shown;
        const char* source;
    };
    const Case cases[] = {
        {"caption as tooltip", "SAVE", "  save\r\nall  ", "", Variant("print"), "Save All",
         "renamed", "Save\r\nAll", "Save All", "imagelist:print"},
        {"own tooltip, picture selecting nothing", "renamed", "keep", "Keep\r\nthis",
         Variant(int32_t(1)), "Keep", "renamed", "Keep", "Keep this", "imagelist:print"},
        {"no match", "nobody", "odd case", "x", Variant("open"), "Odd Case", "renamed", "Keep",
         "Keep this", "imagelist:print"},
    };
    for (const Case& c : cases) {
        std::string id = c.id, newId = "renamed", caption = c.caption, toolTip = c.toolTip;
        Variant picture = c.picture;
        host::Flag split = host::True;
        control.EditTopButton(id, newId, caption, picture, toolTip, split);
        const TopButtonRecord& first = control.state().topButtons[0];
        EXPECT_EQ(caption, c.captionArg) << c.what;
        EXPECT_EQ(first.ID, c.recordId) << c.what;
        EXPECT_EQ(first.Caption, c.recordCaption) << c.what;
        EXPECT_EQ(at("TBMouse", 0).toolTip(), c.shown) << c.what;
        EXPECT_EQ(pictureSource(at("RibbonTopImage", 0)), c.source) << c.what;
        EXPECT_EQ(at("RibbonTop_over", 0).left(), slotLeft) << c.what;
        EXPECT_EQ(at("RibbonTopImage", 0).height(), 330) << c.what;
    }
    // The second button of the same identifier was never touched.
    EXPECT_EQ(control.state().topButtons[1].ID, "save");
    EXPECT_EQ(control.state().topButtons[1].Caption, "Second");
    EXPECT_EQ(pictureSource(at("RibbonTopImage", 1)), "imagelist:open");
    EXPECT_TRUE(container.events().empty());

    // Late-bound, with SplitCaption left out: the caption comes back normalised and on one line.
    host::Args args{Variant("RENAMED"), Variant("late"), Variant("late\r\nedit"),
                    Variant(int16_t(2)), Variant("")};
    control.call("EditTopButton", args);
    EXPECT_EQ(args[2].toString(), "Late Edit");
    EXPECT_EQ(control.state().topButtons[0].ID, "late");
    EXPECT_EQ(pictureSource(at("RibbonTopImage", 0)), "imagelist:save");
}

// A click on a top button's hit area raises MenuClick with its record as it is at the click, an
// edit included; other presses and moves raise nothing.
TEST_F(QuickAccess, ClickingATopButtonRaisesMenuClick) {
    add("new", "New");
    add("open", "Open\r\nFile");
    add("save", "Save");
    host::Surface& s = control.surface();
    const host::Element& third = at("TBMouse", 2);
    ASSERT_EQ(s.hitTest(third.left() + 165, 195), &third);

    s.mouseMove(third.left() + 10, 10);
    EXPECT_TRUE(container.events().empty());
    clickOn(at("TBMouse", 2));
    clickOn(at("TBMouse", 1));
    std::string id = "SAVE", newId = "store", caption = "keep safe", toolTip;
    Variant picture;
    host::Flag split = host::False;
    control.EditTopButton(id, newId, caption, picture, toolTip, split);
    clickOn(at("TBMouse", 2));

    const std::vector<host::SiteRecord> events = container.events();
    ASSERT_EQ(events.size(), 3u);
    const std::vector<std::vector<std::string>> expected = {
        {"save", "Save"}, {"open", "Open\r\nFile"}, {"store", "Keep Safe"}};
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].name, "MenuClick") << i;
        ASSERT_EQ(events[i].args.size(), 2u) << i;
        EXPECT_EQ(events[i].args[0].toString(), expected[i][0]) << i;
        EXPECT_EQ(events[i].args[1].toString(), expected[i][1]) << i;
    }
}

// The host may rebuild the bar from inside its handler: Clear there unloads the member that was
// clicked, and the click still ends cleanly with one event.
TEST_F(QuickAccess, HostMayClearTheBarFromMenuClick) {
    add("a", "A");
    add("b", "B");
    container.setEventHandler([&](std::string_view name, const host::Args&) {
        if (name == "MenuClick") control.Clear();
    });
    clickOn(at("TBMouse", 1));
    EXPECT_EQ(container.eventNames(), std::vector<std::string>{"MenuClick"});
    EXPECT_EQ(control.state().topButtonCount, 0);
    EXPECT_EQ(control.surface().array("TBMouse").ubound(), 0);
}

// The custom-menu button shows at the next Resize after ShowCustomMenu changes, right of the
// bar's end cap; its highlight, shown by moving onto it, takes the click and raises CustomClick.
TEST_F(QuickAccess, CustomMenuButtonFollowsResizeAndRaisesCustomClick) {
    add("a");
    add("b");
    control.ShowCustomMenu(host::True);
    EXPECT_FALSE(single("RibbonTopCustom").visible());
    control.Resize();
    host::Element& custom = single("RibbonTopCustom");
    host::Element& highlight = single("RibbonTopCustom_over");
    EXPECT_TRUE(custom.visible());
    EXPECT_EQ(custom.left(), 735 + 660 + 195);
    EXPECT_EQ(highlight.left(), custom.left());
    EXPECT_EQ(single("Barra").left(), custom.left() + custom.width());

    // The highlight lies over the button and takes the click once the pointer has moved onto
    // the button; moving off hides it again.
    host::Surface& s = control.surface();
    const float x = custom.left() + custom.width() / 2, y = custom.height() / 2;
    ASSERT_FALSE(highlight.visible());
    ASSERT_EQ(s.hitTest(x, y), &custom);
    s.mouseMove(x, y);
    ASSERT_TRUE(highlight.visible());
    ASSERT_EQ(s.hitTest(x, y), &highlight);
    s.mouseDown(x, y, 1);
    s.mouseUp(x, y, 1);
    ASSERT_EQ(container.eventNames(), std::vector<std::string>{"CustomClick"});
    EXPECT_TRUE(container.events()[0].args.empty());

    control.ShowCustomMenu(host::False);
    control.Resize();
    EXPECT_FALSE(custom.visible());
    EXPECT_EQ(single("Barra").left(), 735 + 660 + 195);
}

}  // namespace
}  // namespace corvane::core
