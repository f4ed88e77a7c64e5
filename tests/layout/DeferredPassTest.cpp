// The layout pass an adding or editing call asks for, put off until the scene is next read: a run
// of such calls makes one pass, and every other call, typed or late-bound, finds the scene as the
// passes made at once would have left it, whatever it reads or changes.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/DEREdededUriderav.h"
#include "host/InMemoryContainer.h"
#include "host/InMemoryForm.h"
#include "host/InMemoryImageList.h"
#include "host/SceneDump.h"
#include "host/TextMetrics.h"

namespace corvane::core {
namespace {

// Whether the controls made while it lives put their passes off.
class Deferring {
public:
    explicit Deferring(bool on) : previous_(host::Surface::deferringByDefault()) {
        host::Surface::setDeferringByDefault(on);
    }
    ~Deferring() { host::Surface::setDeferringByDefault(previous_); }

private:
    bool previous_;
};

// A main control placed on a form, with two pictures in its image list, and the calls a host
// makes, typed.
struct Hosted {
    explicit Hosted(bool deferring)
        : scope(deferring),
          form(std::make_shared<host::InMemoryForm>(12000, 9000)),
          container(form),
          images(std::make_shared<host::InMemoryImageList>()),
          c(&container, host::fixedTextMetrics()) {
        c.Initialize();
        c.InitProperties();
        c.Show();
        images->add("a", 32, 32);
        images->add("b", 16, 16);
        c.ImageList(host::Variant(images));
    }

    void tab(std::string id) {
        std::string caption = id;
        host::Flag visible = host::True;
        c.AddTab(id, caption, visible);
    }
    void category(std::string id, std::string tab, bool launcher = false) {
        std::string caption = id + " group";
        host::Flag dlg = launcher ? host::True : host::False;
        c.AddCat(id, tab, caption, dlg, "tip " + id);
    }
    void button(std::string id, std::string cat, int picture = 1, bool more = false) {
        std::string caption = id + " caption", toolTip;
        host::Variant pic{int16_t(picture)};
        host::Flag arrow = more ? host::True : host::False, split = host::False;
        c.AddButton(id, cat, caption, pic, arrow, toolTip, split);
    }
    void textBox(std::string id, std::string cat, std::string name) {
        std::string caption = id, toolTip;
        c.AddTextBox(id, cat, caption, toolTip, name, 900);
    }
    void comboBox(std::string id, std::string cat, std::string name) {
        std::string caption = id, toolTip;
        c.AddComboBox(id, cat, caption, toolTip, name, 900);
    }
    bool pending() const { return c.surface().updatePending(); }
    std::string dump() { return host::sceneDump(c.surface()); }

    Deferring scope;
    std::shared_ptr<host::InMemoryForm> form;
    host::InMemoryContainer container;
    std::shared_ptr<host::InMemoryImageList> images;
    DEREdededUriderav c;
};

TEST(DeferredPass, ARunOfAddingCallsMakesOnePassAtTheFirstRead) {
    Hosted deferred(true), eager(false);
    for (Hosted* h : {&deferred, &eager}) {
        h->tab("home");
        h->category("clip", "home", true);
        for (int i = 0; i < 60; ++i)
            h->button("b" + std::to_string(i), "clip", 1 + i % 2, i % 3 == 0);
        h->category("font", "home");
        h->comboBox("size", "font", "sizes");
    }
    const long before = deferred.c.surface().settledUpdates();
    EXPECT_TRUE(deferred.pending());
    EXPECT_FALSE(eager.pending());
    EXPECT_EQ(deferred.dump(), eager.dump());
    EXPECT_EQ(deferred.c.surface().settledUpdates(), before + 1);
    EXPECT_FALSE(deferred.pending());
}

// One call between a run of adding calls and the read: it must leave the scene, and everything
// read after it, as it would have been with each pass made when asked for. Each changes or reads
// something the pass reads or writes, or hands control to the host.
struct Between {
    const char* name;
    std::function<void(Hosted&)> call;
    friend void PrintTo(const Between& b, std::ostream* os) { *os << b.name; }
};

const Between Calls[] = {
    {"a text box, which waits for the next pass",
     [](Hosted& h) { h.textBox("t", "clip", "name"); }},
    {"a progress bar",
     [](Hosted& h) {
         std::string id = "p", cat = "clip", caption = "p", tip;
         int32_t width = 700;
         h.c.AddProgressBar(id, cat, caption, tip, "bar", width, 0, 10);
     }},
    {"a date picker",
     [](Hosted& h) {
         std::string id = "d", cat = "clip", caption = "d", tip;
         h.c.AddDatePicker(id, cat, caption, tip, "when");
     }},
    {"a label",
     [](Hosted& h) {
         std::string id = "l", cat = "clip", caption = "l", tip;
         host::Flag no = host::False;
         h.c.AddLabel(id, cat, caption, no, tip, no, "text");
     }},
    {"the picture size", [](Hosted& h) { h.c.ImageSize(2); }},
    {"selecting a tab without categories",
     [](Hosted& h) {
         int16_t second = 1;
         h.c.TabSelect(second);
     }},
    {"selecting a tab without categories, then a pass",
     [](Hosted& h) {
         int16_t second = 1;
         h.c.TabSelect(second);
         h.category("late", "home");
     }},
    {"the first tab after categories",
     [](Hosted& h) {
         h.c.Clear();
         h.category("orphan", "later");
         h.tab("later");
     }},
    {"clearing", [](Hosted& h) { h.c.Clear(); }},
    {"clearing, then a pass",
     [](Hosted& h) {
         h.c.Clear();
         h.c.Refresh();
     }},
    {"another theme",
     [](Hosted& h) {
         int32_t black = 0;
         h.c.LoadTheme(black);
     }},
    {"the caption", [](Hosted& h) { h.c.Caption("Title - Part"); }},
    {"hiding the tab", [](Hosted& h) { h.c.TabHide("home"); }},
    {"a combo box entry", [](Hosted& h) { h.c.AddComboBoxItem("sizes", "12"); }},
    {"a text box text",
     [](Hosted& h) {
         std::string name = "sizes", text = "x";
         h.c.TextBoxSetText(name, text);
     }},
    {"the state changed from outside", [](Hosted& h) { h.c.state().activeTabId = "other"; }},
    {"an element changed from outside",
     [](Hosted& h) { h.c.surface().array("ButMouse")[0].setVisible(true); }},
    {"a resize", [](Hosted& h) { h.c.Resize(); }},
    {"a late-bound read", [](Hosted& h) { h.c.get("Caption"); }},
    {"a late-bound adding call, which waits too",
     [](Hosted& h) {
         host::Args args{host::Variant("late"),         host::Variant("clip"),
                         host::Variant("late"),         host::Variant(int16_t(2)),
                         host::Variant::boolean(false), host::Variant(""),
                         host::Variant::boolean(false)};
         h.c.call("AddButton", args);
     }},
};

class CallBetweenAddingAndReading : public ::testing::TestWithParam<Between> {};

TEST_P(CallBetweenAddingAndReading, LeavesTheSceneAsPassesMadeAtOnceDo) {
    Hosted deferred(true), eager(false);
    for (Hosted* h : {&deferred, &eager}) {
        h->tab("home");
        h->tab("view");
        h->comboBox("size", "clip", "sizes");
        h->category("clip", "home", true);
        h->textBox("t0", "clip", "sizes");
        for (int i = 0; i < 5; ++i) h->button("b" + std::to_string(i), "clip");
    }
    ASSERT_TRUE(deferred.pending());
    GetParam().call(deferred);
    GetParam().call(eager);
    EXPECT_EQ(deferred.container.log().size(), eager.container.log().size());
    EXPECT_EQ(deferred.dump(), eager.dump());
    // And the call after it, an adding one that waits again.
    deferred.button("after", "clip");
    eager.button("after", "clip");
    EXPECT_EQ(deferred.dump(), eager.dump());
}

INSTANTIATE_TEST_SUITE_P(DeferredPass, CallBetweenAddingAndReading, ::testing::ValuesIn(Calls),
                         [](const ::testing::TestParamInfo<Between>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c) {
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             }
                             return name;
                         });

// The tab click asks for a pass and raises TabClick; the host's handler, which adds a button and
// reads the scene, must find the pass made, and what it adds is made before the click goes on.
TEST(DeferredPass, TheHostsHandlerNeverFindsAPassWaiting) {
    Hosted deferred(true), eager(false);
    std::vector<bool> waitingAtEvent;
    for (Hosted* h : {&deferred, &eager}) {
        h->tab("home");
        h->tab("view");
        h->category("clip", "home");
        h->category("zoom", "view");
        h->button("b", "clip");
        h->container.setEventHandler(
            [h, &waitingAtEvent](std::string_view name, const host::Args&) {
                waitingAtEvent.push_back(h->pending());
                if (name == "TabClick") h->button("fromHandler", "zoom");
            });
    }
    for (Hosted* h : {&deferred, &eager}) {
        const host::Element& viewTab = h->c.surface().array("TabMouse")[1];
        h->c.surface().mouseDown(viewTab.left() + 30, viewTab.top() + 30, 1, 0, 0);
        h->c.surface().mouseUp(viewTab.left() + 30, viewTab.top() + 30, 1);
    }
    ASSERT_EQ(waitingAtEvent.size(), 2u);
    EXPECT_FALSE(waitingAtEvent[0]);
    EXPECT_EQ(deferred.container.eventNames(), eager.container.eventNames());
    EXPECT_EQ(deferred.dump(), eager.dump());
}

// A caller that unloads a body member itself leaves the groups uneven; a pass over them could keep
// a member from before, so it is made at once.
TEST(DeferredPass, OverUnevenGroupsThePassIsMadeAtOnce) {
    Hosted h(true);
    h.tab("home");
    h.category("clip", "home");
    h.button("a", "clip");
    h.button("b", "clip");
    h.c.surface().array("Glip_on").unload(2);
    h.button("c", "clip");
    EXPECT_FALSE(h.pending());
    h.button("d", "clip");
    EXPECT_TRUE(h.pending()) << "the pass before made the groups even again";
}

// Refresh is the host asking for the layout now.
TEST(DeferredPass, RefreshLaysOutAtOnce) {
    Hosted h(true);
    h.tab("home");
    h.category("clip", "home");
    ASSERT_TRUE(h.pending());
    const long before = h.c.surface().settledUpdates();
    h.c.Refresh();
    EXPECT_FALSE(h.pending());
    EXPECT_EQ(h.c.surface().settledUpdates(), before + 1) << "the waiting pass, then Refresh's own";
}

}  // namespace
}  // namespace corvane::core
