// Showing and hiding tabs: which tab becomes active, which hit areas show, the TabClick event,
// and the per-user setting TabShow writes (XDG_CONFIG_HOME pointed at a fresh folder), which no
// identifier can add a line or a section to.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/DEREdededUriderav.h"
#include "host/InMemoryContainer.h"
#include "host/LibraryIdentity.h"
#include "host/SettingsStore.h"
#include "tests/host/ScratchFolder.h"

namespace corvane::core {
namespace {

using host::Variant;

[[maybe_unused]] std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

[[maybe_unused]] std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Tabs "home", "insert" (hidden) and "view", one category on each, in an initialised control;
// the settings go to a scratch folder.
class TabVisibility : public ::testing::Test {
protected:
    TabVisibility() : control(&container) {
        scratch.setEnv("XDG_CONFIG_HOME", scratch.path());
#ifdef _WIN32
        // The registry is one for the whole run: each test's settings go under a title of its
        // own, removed afterwards.
        host::LibraryIdentity::setTitle(
            "CorvaneTest" + std::to_string(GetCurrentProcessId()) +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
#endif
        control.Initialize();
        addTab("home", host::True);
        addTab("insert", host::False);
        addTab("view", host::True);
        for (const char* tab : {"home", "insert", "view"}) {
            std::string id = std::string("cat_") + tab, owner = tab, caption = tab;
            host::Flag dlg = host::False;
            control.AddCat(id, owner, caption, dlg, "");
        }
        container.clearLog();
    }

    void addTab(std::string id, host::Flag visible) {
        std::string caption = id;
        control.AddTab(id, caption, visible);
    }
    host::Element& at(const char* name, int k) {
        return control.surface().array(name)[k];
    }
    // The identifiers of the categories on screen.
    std::vector<std::string> shownCategories() {
        std::vector<std::string> ids;
        control.surface().array("Cat_Caption").forEach([&](const host::Element& e) {
            if (e.visible()) ids.push_back(e.tag());
        });
        return ids;
    }
    // The TabClick events raised, as "id/caption".
    std::vector<std::string> tabClicks() {
        std::vector<std::string> out;
        for (const host::SiteRecord& r : container.events()) {
            EXPECT_EQ(r.name, "TabClick");
            if (r.args.size() == 2)
                out.push_back(r.args[0].toString() + "/" + r.args[1].toString());
        }
        return out;
    }
#ifdef _WIN32
    ~TabVisibility() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, settingsFile().c_str());
        host::LibraryIdentity::setTitle("");
    }
    // The whole of the library's stored settings, as one text to compare.
    std::string storedSettings() {
        return storedTab();
    }
#else
    std::string storedSettings() {
        return readFile(settingsFile());
    }
#endif
    std::string settingsFile() {
        return host::SettingsStore().filePath(host::LibraryIdentity::title());
    }
    std::string storedTab() {
        return host::SettingsStore().GetSetting(host::LibraryIdentity::title(), "click", "tab",
                                                "<none>");
    }

    test::ScratchFolder scratch;
    host::InMemoryContainer container;
    DEREdededUriderav control;
};

// Tab 0 becomes active whatever was hidden or active before, even when tab 0 is the tab hidden;
// the hidden tab keeps its place and caption but loses its hit area.
TEST_F(TabVisibility, TabHideMakesTheFirstTabActive) {
    struct Case {
        const char* what;
        const char* activeBefore;  // selected by a TabShow first, or nullptr
        const char* hide;
        int hidden;  // the tab whose hit area goes
    };
    const Case cases[] = {
        {"the active tab", "view", "view", 2},
        {"an inactive tab", "insert", "VIEW", 2},
        {"tab 0 itself", nullptr, "home", 0},
        {"tab 0 while another is active", "view", "Home", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        control.state().tabs[0].Visible = host::True;
        if (c.activeBefore) control.TabShow(c.activeBefore);
        ASSERT_EQ(control.state().activeTabId, c.activeBefore ? c.activeBefore : "home");
        container.clearLog();

        control.TabHide(c.hide);
        EXPECT_EQ(control.state().activeTabId, "home");
        EXPECT_EQ(control.state().tabs[size_t(c.hidden)].Visible, host::False);
        EXPECT_FALSE(at("TabMouse", c.hidden).visible());
        EXPECT_TRUE(at("Tab_caption", c.hidden).visible());
        EXPECT_EQ(tabClicks(), std::vector<std::string>{"home/Home"});
        EXPECT_EQ(shownCategories(), std::vector<std::string>{"cat_home"});
        EXPECT_TRUE(at("Tab_center", 0).visible());
        EXPECT_FALSE(at("Tab_center", 2).visible());
        EXPECT_EQ(at("Tab_caption", 0).props().foreColor, control.state().activeTabCaptionColor);
        EXPECT_EQ(at("Tab_caption", 2).props().foreColor, control.state().tabCaptionColor);
    }
}

// The only visible tab hidden: nothing can be clicked, and tab 0 is still made active.
TEST_F(TabVisibility, TabHideOfTheLastVisibleTab) {
    control.TabHide("home");
    control.TabHide("view");
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(at("TabMouse", k).visible()) << k;
    EXPECT_EQ(control.state().activeTabId, "home");
    EXPECT_EQ(tabClicks(), (std::vector<std::string>{"home/Home", "home/Home"}));
}

// TabShow makes the tab clickable and active and raises TabClick for it; a tab already shown
// goes through the same steps again. The setting keeps the identifier as the host wrote it.
TEST_F(TabVisibility, TabShowMakesTheTabClickableAndActive) {
    struct Case {
        const char* what;
        const char* show;
        int index;
        const char* clicked;
    };
    const Case cases[] = {
        {"a hidden tab, in another case", "INSERT", 1, "insert/Insert"},
        {"the same tab again", "insert", 1, "insert/Insert"},
        {"a tab already visible", "View", 2, "view/View"},
    };
    // What the host sees from its handler: the body is laid out for the tab before the event.
    std::vector<std::string> shownAtEvent;
    container.setEventHandler(
        [&](std::string_view, const host::Args&) { shownAtEvent = shownCategories(); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        container.clearLog();
        shownAtEvent.clear();
        control.TabShow(c.show);
        const TabRecord& tab = control.state().tabs[size_t(c.index)];
        EXPECT_EQ(tab.Visible, host::True);
        EXPECT_TRUE(at("TabMouse", c.index).visible());
        EXPECT_EQ(control.state().activeTabId, tab.ID);
        EXPECT_EQ(tabClicks(), std::vector<std::string>{c.clicked});
        EXPECT_EQ(shownCategories(), std::vector<std::string>{"cat_" + tab.ID});
        EXPECT_EQ(shownAtEvent, std::vector<std::string>{"cat_" + tab.ID});
        EXPECT_TRUE(at("Tab_center", c.index).visible());
        EXPECT_FALSE(at("Tab_center", 0).visible());
        EXPECT_EQ(at("Tab_caption", c.index).props().foreColor,
                  control.state().activeTabCaptionColor);
        EXPECT_EQ(storedTab(), c.show);
    }
}

// An identifier no tab has changes nothing: no event, no layout, no setting.
TEST_F(TabVisibility, UnknownIdentifierDoesNothing) {
    control.TabShow("view");
    container.clearLog();
    const std::string before = storedSettings();
    for (const char* id : {"nothing", " view", ""}) {
        control.TabShow(id);
        control.TabHide(id);
    }
    EXPECT_TRUE(container.log().empty());
    EXPECT_EQ(control.state().activeTabId, "view");
    EXPECT_EQ(control.state().tabs[2].Visible, host::True);
    EXPECT_EQ(storedSettings(), before);
}

// The stored value is escaped: an identifier with line breaks, "=", brackets or blanks at its
// ends reads back whole, and the file keeps exactly its sections and one line per setting, so
// another setting of the library stays as it was.
TEST_F(TabVisibility, SettingValueCannotAddOrBreakALine) {
    const std::string app = host::LibraryIdentity::title();
    host::SettingsStore().SaveSetting(app, "other", "key", "kept");

    const char* values[] = {
        "a=b",      "line1\r\nline2", "x\n[click]\ntab=forged", "\n[other]\nkey=lost",
        " padded ", "back\\slash;#",
    };
    for (const char* value : values) {
        SCOPED_TRACE(value);
        addTab(value, host::True);
        container.clearLog();
        control.TabShow(value);
        ASSERT_EQ(tabClicks().size(), 1u);
        EXPECT_EQ(storedTab(), value);
        EXPECT_EQ(host::SettingsStore().GetSetting(app, "other", "key"), "kept");
#ifndef _WIN32
        // The INI file keeps exactly its sections and one line per setting.
        const std::vector<std::string> lines = linesOf(readFile(settingsFile()));
        std::vector<std::string> sections;
        int settingLines = 0;
        for (const std::string& line : lines) {
            if (line.empty()) continue;
            if (line[0] == '[')
                sections.push_back(line);
            else
                ++settingLines;
        }
        EXPECT_EQ(sections, (std::vector<std::string>{"[other]", "[click]"}));
        EXPECT_EQ(settingLines, 2);
#endif
    }
}

// From a host's TabClick handler the control may be cleared: the click's last step then finds
// no tab piece to bring forward and is skipped.
TEST_F(TabVisibility, HostMayClearFromTabClick) {
    container.setEventHandler([&](std::string_view name, const host::Args&) {
        if (name == "TabClick") control.Clear();
    });
    control.TabShow("view");
    EXPECT_EQ(container.eventNames(), std::vector<std::string>{"TabClick"});
    EXPECT_EQ(control.state().tabCount, 0);
    EXPECT_EQ(control.surface().array("Tab_right").ubound(), 0);
}

// Late-bound calls reach the same operations.
TEST_F(TabVisibility, DispatchTableCallsThem) {
    host::Args args{Variant("insert")};
    control.call("TabShow", args);
    EXPECT_EQ(control.state().tabs[1].Visible, host::True);
    control.call("TabHide", args);
    EXPECT_EQ(control.state().tabs[1].Visible, host::False);
    EXPECT_EQ(tabClicks(), (std::vector<std::string>{"insert/Insert", "home/Home"}));
}

}  // namespace
}  // namespace corvane::core
