// Chrome placement on a form of known width: background, quick-access bar, title area, caption
// split, window buttons; the Caption write, ResizeLogo and the window-update lock.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/DEREdededUriderav.h"
#include "host/InMemoryContainer.h"
#include "host/InMemoryForm.h"
#include "host/WindowServices.h"

namespace corvane::core {
namespace {

using host::Variant;

// A control initialised in a container around a form of the given width, with the design's
// pictures, so every length below follows from the element sizes (FixedTextMetrics: 60 twips a
// character).
class Chrome : public ::testing::Test {
protected:
    void SetUp() override { host::WindowServices::shared().lockWindowUpdate(0); }
    void TearDown() override { host::WindowServices::shared().lockWindowUpdate(0); }

    void make(float formWidth = 12000) {
        control.reset();
        container = std::make_unique<host::InMemoryContainer>(
            std::make_shared<host::InMemoryForm>(formWidth, 9000));
        control = std::make_unique<DEREdededUriderav>(container.get());
        control->Initialize();
    }
    host::Element& single(const char* name) { return control->surface().single(name); }
    void addTopButtons(int n) {
        for (int i = 0; i < n; ++i) {
            control->state().appendTopButton({"tb" + std::to_string(i), ""});
            if (i > 0) control->surface().array("RibbonTopImage").load(i);
        }
    }

    std::unique_ptr<host::InMemoryContainer> container;
    std::unique_ptr<DEREdededUriderav> control;
};

TEST_F(Chrome, ResizeFillsTheFormWidth) {
    make();
    host::Args none;
    EXPECT_TRUE(control->call("Resize", none).isEmpty());
    host::Surface& s = control->surface();
    EXPECT_EQ(s.width(), 12000);
    EXPECT_EQ(s.height(), 2130);
    EXPECT_EQ(single("Barra2").width(), 12000);
    EXPECT_EQ(single("BarraRight").left(), 12000 - 105);
    EXPECT_EQ(single("BarraLeft").left(), 0);
    for (const char* name :
         {"ButtonRibbon", "ButtonRibbonoff", "ButtonRibbonover", "ButtonRibbonon"}) {
        EXPECT_EQ(single(name).left(), 0) << name;
        EXPECT_EQ(single(name).top(), 0) << name;
    }
    // The 360-twip logo centred in the 675-twip application button.
    EXPECT_EQ(single("Logo").top(), 157.5);
    EXPECT_EQ(single("Logo").left(), 157.5);
    // Window buttons from the right edge leftwards, each 600 wide; highlights on their normals.
    const struct {
        const char* normal;
        const char* over;
        float left;
    } buttons[] = {
        {"Endoff", "Endon", 11400}, {"Maxoff", "Maxon", 10800}, {"Minoff", "Minon", 10200}};
    for (const auto& b : buttons) {
        EXPECT_EQ(single(b.normal).left(), b.left) << b.normal;
        EXPECT_EQ(single(b.over).left(), b.left) << b.over;
        EXPECT_EQ(single(b.normal).top(), 0) << b.normal;
    }
}

// The title area is what lies between the quick-access bar and the three window buttons.
TEST_F(Chrome, QuickAccessBarDecidesWhereTheTitleAreaStarts) {
    struct Case {
        const char* what;
        int topButtons;
        host::Flag showCustomMenu;
        float barWidth, capLeft;
        bool customShown;
        float barraLeft;
    };
    const Case cases[] = {
        {"nothing on the bar", 0, host::False, 0, 735, false, 930},
        {"custom-menu button", 0, host::True, 0, 735, true, 1155},
        {"only -1 counts as shown", 0, 1, 0, 735, false, 930},
        {"four top buttons", 4, host::False, 1320, 2055, false, 2250},
        {"four and the custom-menu button", 4, host::True, 1320, 2055, true, 2475},
    };
    for (const Case& k : cases) {
        make();
        addTopButtons(k.topButtons);
        control->state().ShowCustomMenu = k.showCustomMenu;
        control->Resize();
        EXPECT_EQ(single("RibbonTop").left(), 735) << k.what;
        EXPECT_EQ(single("RibbonTop").width(), k.barWidth) << k.what;
        EXPECT_EQ(single("RibbonTopRight").left(), k.capLeft) << k.what;
        EXPECT_EQ(single("RibbonTopCustom").left(), k.capLeft + 195) << k.what;
        EXPECT_EQ(single("RibbonTopCustom_over").left(), k.capLeft + 195) << k.what;
        EXPECT_EQ(single("RibbonTopCustom").visible(), k.customShown) << k.what;
        EXPECT_EQ(single("Barra").left(), k.barraLeft) << k.what;
        EXPECT_EQ(single("Barra").width(), 12000 - 1800 - k.barraLeft) << k.what;
        EXPECT_EQ(single("Barra").top(), 120) << k.what;
        EXPECT_EQ(single("Barra").height(), 390) << k.what;
    }
}

TEST_F(Chrome, LastTopButtonPictureIsCentredInTheBar) {
    make();
    addTopButtons(3);
    control->surface().array("RibbonTopImage")[2].setHeight(240);
    control->Resize();
    EXPECT_EQ(control->surface().array("RibbonTopImage")[2].top(), 75);
}

// The width is a 16-bit product: 100 buttons overflow it and the bar keeps its width, while
// the pieces after it still follow.
TEST_F(Chrome, TooManyTopButtonsLeaveTheBarWidth) {
    make();
    control->state().topButtonCount = 100;
    single("RibbonTop").setWidth(500);
    control->Resize();
    EXPECT_EQ(single("RibbonTop").width(), 500);
    EXPECT_EQ(single("RibbonTopRight").left(), 735 + 500);
    EXPECT_EQ(single("Endoff").left(), 11400);
}

// With no top buttons the title area is 930 to 10200, 9270 wide; the caption is centred in it
// (or the pair of halves is, split at the first " - ").
TEST_F(Chrome, CaptionIsSplitAtTheFirstSeparator) {
    struct Case {
        const char* caption;
        const char* first;
        const char* second;  // null: Titulo2 hidden
        float left;
    };
    const Case cases[] = {
        {"Ribbon Control", "Ribbon Control", nullptr, 930 + (9270 - 840) / 2.0f},
        {"Doc - App", "Doc - ", "App", 930 + (9270 - 540) / 2.0f},
        {"a - b - c", "a - ", "b - c", 930 + (9270 - 540) / 2.0f},
        {" - x", " - ", "x", 930 + (9270 - 240) / 2.0f},
        {"Half-Life", "Half-Life", nullptr, 930 + (9270 - 540) / 2.0f},
        {"App -", "App -", nullptr, 930 + (9270 - 300) / 2.0f},
        {"x -- y", "x -- y", nullptr, 930 + (9270 - 360) / 2.0f},
        {"", "", nullptr, 930 + 9270 / 2.0f},
    };
    for (const Case& k : cases) {
        make();
        control->state().Caption = k.caption;
        control->Resize();
        host::Element& titulo = single("Titulo");
        host::Element& titulo2 = single("Titulo2");
        EXPECT_EQ(titulo.caption(), k.first) << k.caption;
        EXPECT_EQ(titulo.left(), k.left) << k.caption;
        EXPECT_EQ(titulo2.visible(), k.second != nullptr) << k.caption;
        if (k.second) {
            EXPECT_EQ(titulo2.caption(), k.second) << k.caption;
            EXPECT_EQ(titulo2.left(), titulo.left() + titulo.width()) << k.caption;
        }
    }
}

// A form narrower than the chrome gives a negative title width: Barra keeps its width, the
// window buttons still go to the right edge.
TEST_F(Chrome, NarrowFormKeepsBarraWidthButMovesTheButtons) {
    make();
    control->Resize();
    ASSERT_EQ(single("Barra").width(), 9270);
    container->form().move(0, 0, 2000);
    control->Resize();
    EXPECT_EQ(single("Barra").width(), 9270);
    EXPECT_EQ(single("Barra").left(), 930);
    EXPECT_EQ(single("Endoff").left(), 1400);
    EXPECT_EQ(single("Maxoff").left(), 800);
    EXPECT_EQ(single("Minoff").left(), 200);
    EXPECT_EQ(single("Titulo").left(), 930 + (-730 - 840) / 2.0f);
}

// Without a form the width step fails alone; the rest is placed on the width at hand.
TEST_F(Chrome, MissingFormSkipsOnlyTheWidth) {
    make();
    container->setHostForm(nullptr);
    control->Resize();
    EXPECT_EQ(control->surface().width(), 7095);
    EXPECT_EQ(control->surface().height(), 2130);
    EXPECT_EQ(single("Endoff").left(), 7095 - 600);

    DEREdededUriderav alone;  // no container at all
    alone.Resize();
    EXPECT_EQ(alone.surface().single("Endoff").left(), 7095 - 600);
}

TEST_F(Chrome, CaptionWriteShowsTheWholeTextUntilResize) {
    make();
    control->state().Caption = "Old - Split";
    control->Resize();
    ASSERT_TRUE(single("Titulo2").visible());
    container->clearLog();

    control->Caption("Doc - App");
    EXPECT_EQ(control->Caption(), "Doc - App");
    EXPECT_EQ(container->notices(), std::vector<std::string>{"Caption"});
    EXPECT_EQ(single("Titulo").caption(), "Doc - App");
    EXPECT_EQ(single("Titulo").left(), 930 + (9270 - 540) / 2.0f);
    EXPECT_FALSE(single("Titulo2").visible());

    control->Resize();
    EXPECT_EQ(single("Titulo").caption(), "Doc - ");
    EXPECT_EQ(single("Titulo2").caption(), "App");
    EXPECT_TRUE(single("Titulo2").visible());

    // Late-bound put reaches the same write.
    control->put("Caption", Variant("Plain"));
    EXPECT_EQ(single("Titulo").caption(), "Plain");
}

TEST_F(Chrome, ResizeLogoStretchesAndWaitsForResizeToPlace) {
    make();
    control->Resize();
    host::Args args{Variant(int16_t(600))};
    control->call("ResizeLogo", args);
    EXPECT_EQ(args[0], Variant(int16_t(600))) << "an argument it does not change keeps its type";
    host::Element& logo = single("Logo");
    EXPECT_TRUE(logo.stretch());
    EXPECT_EQ(logo.width(), 600);
    EXPECT_EQ(logo.height(), 600);
    EXPECT_EQ(logo.top(), 157.5);
    control->Resize();
    EXPECT_EQ(logo.top(), 37.5);
    EXPECT_EQ(logo.left(), 37.5);
}

// Exactly true locks the source's window; any other value releases whatever lock there is.
// The control's own object has no "hwnd", so it can only release.
TEST_F(Chrome, FreezeWindowLocksTheFormAndReleasesAnyLock) {
    make();
    host::WindowServices& windows = host::WindowServices::shared();
    const host::WindowHandle hwnd = container->form().hwnd();
    Variant form(container->formRef());
    Variant self(std::shared_ptr<host::Object>(std::shared_ptr<host::Object>(), control.get()));

    struct Case {
        const char* what;
        Variant* source;
        host::Flag action;
        host::WindowHandle lockedBefore, lockedAfter;
    };
    Case cases[] = {
        {"form, true", &form, host::True, 0, hwnd},
        {"form, false", &form, host::False, hwnd, 0},
        {"form, 1 is not true", &form, 1, hwnd, 0},
        {"own object, true", &self, host::True, 0, 0},
        {"own object, false", &self, host::False, hwnd, 0},
        {"nothing, true", nullptr, host::True, 0, 0},
    };
    for (Case& k : cases) {
        windows.lockWindowUpdate(0);
        windows.lockWindowUpdate(k.lockedBefore);
        Variant none = Variant::nothing();
        host::Flag action = k.action;
        control->FreezeWindow(k.source ? *k.source : none, action);
        EXPECT_EQ(windows.lockedWindow(), k.lockedAfter) << k.what;
        EXPECT_EQ(action, k.action) << k.what;
    }

    // The Caption write locks through the control itself, so it only ends up releasing.
    windows.lockWindowUpdate(hwnd);
    control->Caption("x");
    EXPECT_EQ(windows.lockedWindow(), 0);

    // Late-bound, the flag defaults to true.
    host::Args args{form};
    control->call("FreezeWindow", args);
    EXPECT_EQ(windows.lockedWindow(), hwnd);
}

}  // namespace
}  // namespace corvane::core
