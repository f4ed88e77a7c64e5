// The window-update lock, top-level windows, popup menus with their handle checks, tracking
// through a presenter, and the scripted presenter's choices.
#include <gtest/gtest.h>

#include <memory>

#include "host/ScriptedMenuPresenter.h"
#include "host/WindowServices.h"

using namespace corvane::host;

// There is one lock for the whole service. Passing a window takes it if it is free, and passing 0
// releases it. A second request fails even for the window that already holds the lock, so locks do
// not nest.
TEST(WindowServices, OneWindowLockedAtATime) {
    WindowServices ws;
    const WindowHandle a = ws.createWindow(), b = ws.createWindow();
    EXPECT_FALSE(ws.lockWindowUpdate(0x7777)) << "not a window";
    EXPECT_TRUE(ws.lockWindowUpdate(a));
    EXPECT_TRUE(ws.isLocked(a));
    EXPECT_FALSE(ws.isLocked(b));
    EXPECT_FALSE(ws.isLocked(0));
    EXPECT_FALSE(ws.lockWindowUpdate(b)) << "another window is locked";
    EXPECT_FALSE(ws.lockWindowUpdate(a)) << "already locked";
    EXPECT_TRUE(ws.lockWindowUpdate(0));
    EXPECT_EQ(ws.lockedWindow(), 0);
    EXPECT_TRUE(ws.lockWindowUpdate(0)) << "releasing with nothing locked";
    EXPECT_TRUE(ws.lockWindowUpdate(b));
    // A window that goes away takes its lock with it.
    EXPECT_TRUE(ws.destroyWindow(b));
    EXPECT_EQ(ws.lockedWindow(), 0);
    // This succeeds only if destroying b really freed the lock; otherwise a would be refused as it
    // was for b earlier.
    EXPECT_TRUE(ws.lockWindowUpdate(a));
}

TEST(WindowServices, PlatformWindowsKeepTheirHandles) {
    WindowServices ws;
    const WindowHandle made = ws.createWindow();
    // A platform window holding the next handle of the made range.
    const WindowHandle platform = made + 2;
    // Attaching refuses 0 and the handle of a window that createWindow made, so one handle cannot
    // stand for both a made window and a platform window.
    EXPECT_FALSE(ws.attachWindow(0));
    EXPECT_FALSE(ws.attachWindow(made)) << "a made window's handle";
    EXPECT_FALSE(ws.isPlatformWindow(made));
    ASSERT_TRUE(ws.attachWindow(platform, {1, 2, 3, 4}));
    EXPECT_TRUE(ws.isWindow(platform));
    EXPECT_TRUE(ws.isPlatformWindow(platform));
    EXPECT_EQ(ws.firstTopLevelWindow(), platform);
    const WindowHandle next = ws.createWindow();
    EXPECT_NE(next, platform) << "made windows skip a platform window's handle";
    // Two forms over one window: the window stays until both have let go of it.
    ASSERT_TRUE(ws.attachWindow(platform, {5, 6, 7, 8}));
    ScreenRect r;
    // The second attach succeeds for a handle already attached and replaces its rectangle, so the
    // last caller's position is the one reported.
    ASSERT_TRUE(ws.windowRect(platform, r));
    EXPECT_EQ(r, (ScreenRect{5, 6, 7, 8}));
    // Each successful attach needs its own destroyWindow. Of the three calls here the first two
    // return true and the window goes with the second; the third finds no window and returns
    // false.
    EXPECT_TRUE(ws.destroyWindow(platform));
    EXPECT_TRUE(ws.isWindow(platform));
    EXPECT_TRUE(ws.destroyWindow(platform));
    EXPECT_FALSE(ws.isWindow(platform));
    EXPECT_FALSE(ws.isPlatformWindow(platform));
    EXPECT_FALSE(ws.destroyWindow(platform));
}

TEST(WindowServices, WindowsStackNewestFirst) {
    WindowServices ws;
    // Zero means that there is no window, which is why a made handle must not be 0.
    EXPECT_EQ(ws.firstTopLevelWindow(), 0);
    const WindowHandle a = ws.createWindow({1, 2, 3, 4});
    const WindowHandle b = ws.createWindow();
    EXPECT_NE(a, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(ws.firstTopLevelWindow(), b);
    ScreenRect r;
    ASSERT_TRUE(ws.windowRect(a, r));
    EXPECT_EQ(r, (ScreenRect{1, 2, 3, 4}));
    EXPECT_TRUE(ws.destroyWindow(b));
    EXPECT_FALSE(ws.destroyWindow(b));
    // A destroyed handle is refused by the calls that read or set its rectangle, and the window
    // below it becomes the first again.
    EXPECT_FALSE(ws.windowRect(b, r));
    EXPECT_FALSE(ws.setWindowRect(b, {}));
    EXPECT_EQ(ws.firstTopLevelWindow(), a);
    // Menu handles are never window handles.
    EXPECT_FALSE(ws.isWindow(ws.createPopupMenu()));
    ws.setCursorPos({640, 480});
    EXPECT_EQ(ws.cursorPos(), (ScreenPoint{640, 480}));
}

namespace {

// A menu with every kind of entry: New (default), a separator, Recent > {a.txt, b&c}, Print
// (grayed), Bold (checked), Wide (new column).
struct SampleMenu {
    // The service is kept by reference and must outlive this object. There is no destructor, so
    // the menus stay in the service until a test destroys them or the service goes away.
    explicit SampleMenu(WindowServices& ws) : ws(ws) {
        top = ws.createPopupMenu();
        sub = ws.createPopupMenu();
        EXPECT_TRUE(ws.appendMenu(top, MenuFlag::Text, 1, "&New"));
        // The separator is given an id and a text on purpose: later checks show that the text is
        // not displayed and that id 2 cannot be chosen.
        EXPECT_TRUE(ws.appendMenu(top, MenuFlag::Separator, 2, "ignored"));
        EXPECT_TRUE(ws.appendMenu(sub, MenuFlag::Text, 3, "a.txt"));
        EXPECT_TRUE(ws.appendMenu(sub, MenuFlag::Text, 4, "b&&c"));
        // For a popup entry the id argument carries the submenu's handle. From here on sub belongs
        // to top, so it cannot be attached elsewhere and is destroyed along with top.
        EXPECT_TRUE(ws.appendMenu(top, MenuFlag::Popup, sub, "Recent"));
        EXPECT_TRUE(ws.appendMenu(top, MenuFlag::Text | MenuFlag::Grayed, 5, "Print"));
        EXPECT_TRUE(ws.appendMenu(top, MenuFlag::Text | MenuFlag::Checked, 6, "Bold"));
        EXPECT_TRUE(ws.appendMenu(top, MenuFlag::Text | MenuFlag::NewColumn, 7, "Wide"));
        EXPECT_TRUE(ws.setMenuDefaultItem(top, 1));
    }
    WindowServices& ws;
    MenuHandle top, sub;
};

}  // namespace

TEST(WindowServices, MenuTreeAsShown) {
    WindowServices ws;
    SampleMenu m(ws);
    auto view = ws.describeMenu(m.top);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->describe(),
              "\"New\" [default], -, \"Recent\" {\"a.txt\", \"b&c\"}, \"Print\" [grayed], "
              "\"Bold\" [checked], \"Wide\" [new column]");
    // Entries are indexed from 0 in the order they were appended, with the separator taking a
    // place. Index 2 is therefore the submenu "Recent", whose second child has id 4.
    EXPECT_EQ(view->entries[0].id, 1);
    EXPECT_EQ(view->entries[2].kind, MenuEntryView::Kind::Submenu);
    EXPECT_EQ(view->entries[2].children[1].id, 4);
    // The count covers the menu's own entries, so the separator and the submenu count as one each
    // and the submenu's two entries are left out. An unknown handle gives -1, which tells it from
    // an empty menu's 0.
    EXPECT_EQ(ws.menuItemCount(m.top), 6);
    EXPECT_EQ(ws.menuItemCount(m.sub), 2);
    EXPECT_EQ(ws.menuItemCount(0x4242), -1);
    EXPECT_FALSE(ws.describeMenu(0x4242));

    // The default entry moves, and -1 clears it.
    EXPECT_TRUE(ws.setMenuDefaultItem(m.top, 5, true));
    EXPECT_TRUE(ws.describeMenu(m.top)->entries[5].isDefault);
    EXPECT_FALSE(ws.describeMenu(m.top)->entries[0].isDefault);
    EXPECT_TRUE(ws.setMenuDefaultItem(m.top, -1));
    EXPECT_EQ(ws.describeMenu(m.top)->describe().find("[default]"), std::string::npos);
    EXPECT_FALSE(ws.setMenuDefaultItem(m.top, 99));
    EXPECT_FALSE(ws.setMenuDefaultItem(m.top, 3)) << "id 3 is in the submenu, not this menu";
}

TEST(WindowServices, MenuCaptions) {
    const std::pair<const char*, const char*> cases[] = {
        {"&File", "File"}, {"Save && Exit", "Save & Exit"},
        {"&&&x", "&x"},    {"trailing&", "trailing"},
        {"", ""},          {"plain", "plain"},
    };
    // A doubled ampersand becomes one and a single one is dropped. In "&&&x" the first two give
    // "&" and the third only marks the x, which leaves "&x". A lone ampersand at the end is
    // dropped as well.
    for (auto [text, shown] : cases) EXPECT_EQ(menuCaption(text), shown) << text;
}

// A description is one line: quotes doubled and line breaks written as the script constants.
TEST(WindowServices, MenuDescriptionStaysOnOneLine) {
    WindowServices ws;
    const MenuHandle top = ws.createPopupMenu();
    EXPECT_TRUE(ws.appendMenu(top, MenuFlag::Text, 1, "one\r\ntwo"));
    EXPECT_TRUE(ws.appendMenu(top, MenuFlag::Text, 2, "\rcr"));
    EXPECT_TRUE(ws.appendMenu(top, MenuFlag::Text, 3, "lf\n"));
    EXPECT_TRUE(ws.appendMenu(top, MenuFlag::Text, 4, "say \"hi\""));
    // A line break closes the quoted piece and opens another, even if that piece is empty: "\rcr"
    // starts with "" and "lf\n" ends with one. CR followed by LF is taken as a pair and written as
    // vbCrLf, not as two constants.
    EXPECT_EQ(ws.describeMenu(top)->describe(),
              R"("one" & vbCrLf & "two", "" & vbCr & "cr", "lf" & vbLf & "", "say ""hi""")");
}

TEST(WindowServices, BadMenuCallsFailQuietly) {
    WindowServices ws;
    SampleMenu m(ws);
    const MenuHandle other = ws.createPopupMenu();
    EXPECT_FALSE(ws.appendMenu(0x4242, MenuFlag::Text, 1, "x")) << "no such menu";
    EXPECT_FALSE(ws.appendMenu(other, MenuFlag::Popup, 0x4242, "x")) << "no such submenu";
    // The sample menu already attached sub to top. A second owner would make it unclear which
    // menu's destruction takes the submenu along.
    EXPECT_FALSE(ws.appendMenu(other, MenuFlag::Popup, m.sub, "x")) << "owned by another";
    EXPECT_FALSE(ws.appendMenu(other, MenuFlag::Popup, other, "x")) << "itself";
    // Since top already contains sub, accepting this would close a cycle, and a walk through the
    // submenus would not end.
    EXPECT_FALSE(ws.appendMenu(m.sub, MenuFlag::Popup, m.top, "x")) << "its own owner";
    // The refused calls must leave no partly added entry behind.
    EXPECT_EQ(ws.menuItemCount(other), 0);
    EXPECT_EQ(ws.enableMenuItem(0x4242, 1, MenuFlag::Grayed), -1);
    EXPECT_EQ(ws.enableMenuItem(m.top, 99, MenuFlag::Grayed), -1);
    EXPECT_FALSE(ws.destroyMenu(0x4242));
    EXPECT_FALSE(ws.destroyMenu(0));
}

TEST(WindowServices, EnableReturnsThePreviousState) {
    WindowServices ws;
    SampleMenu m(ws);
    // The return value is the state before the call. "Print" starts grayed, so enabling it returns
    // Grayed, and the next call finds it enabled and returns 0. Because 0 is a valid state, a
    // missing entry is reported as -1.
    EXPECT_EQ(ws.enableMenuItem(m.top, 5, MenuFlag::Enabled), int32_t(MenuFlag::Grayed));
    EXPECT_EQ(ws.enableMenuItem(m.top, 5, MenuFlag::Grayed), 0);
    // A later disable replaces the gray.
    EXPECT_EQ(ws.enableMenuItem(m.top, 5, MenuFlag::Disabled), int32_t(MenuFlag::Grayed));
    auto e = ws.describeMenu(m.top)->entries[3];
    EXPECT_TRUE(e.disabled);
    EXPECT_FALSE(e.grayed);
    // By command the submenus are searched; by position only the menu itself.
    EXPECT_EQ(ws.enableMenuItem(m.top, 4, MenuFlag::Grayed), 0);
    EXPECT_TRUE(ws.describeMenu(m.sub)->entries[1].grayed);
    EXPECT_EQ(ws.enableMenuItem(m.top, 0, MenuFlag::ByPosition | MenuFlag::Grayed), 0);
    EXPECT_TRUE(ws.describeMenu(m.top)->entries[0].grayed);
    // Position 6 is one past the end, as the six entries have positions 0 to 5. Without ByPosition
    // the same 6 would be the id of "Bold" and would be found.
    EXPECT_EQ(ws.enableMenuItem(m.top, 6, MenuFlag::ByPosition | MenuFlag::Grayed), -1);
}

TEST(WindowServices, DestroyingAMenuDestroysItsSubmenusOnce) {
    WindowServices ws;
    {
        SampleMenu m(ws);
        const MenuHandle deeper = ws.createPopupMenu();
        ASSERT_TRUE(ws.appendMenu(m.sub, MenuFlag::Popup, deeper, "More"));
        // The three are top, sub and the menu nested two levels down, so the destruction of top
        // has to follow submenus of submenus to bring the count to 0.
        EXPECT_EQ(ws.menuCount(), 3u);
        EXPECT_TRUE(ws.destroyMenu(m.top));
        EXPECT_EQ(ws.menuCount(), 0u);
        EXPECT_FALSE(ws.isMenu(m.sub));
        EXPECT_FALSE(ws.destroyMenu(m.sub)) << "already gone with its owner";
    }
    {
        // A submenu destroyed on its own leaves its owner's menu, which stays whole otherwise.
        SampleMenu m(ws);
        // The owner drops its "Recent" entry when the submenu goes, so no entry is left with a
        // dead handle. Destroying top afterwards therefore finds no submenu to destroy a second
        // time.
        EXPECT_TRUE(ws.destroyMenu(m.sub));
        EXPECT_EQ(ws.describeMenu(m.top)->describe(),
                  "\"New\" [default], -, \"Print\" [grayed], \"Bold\" [checked], \"Wide\" [new "
                  "column]");
        EXPECT_TRUE(ws.destroyMenu(m.top));
        EXPECT_EQ(ws.menuCount(), 0u);
    }
}

namespace {

// Answers every menu with one fixed id and remembers what it saw.
struct FixedPresenter : MenuPresenter {
    int32_t answer = 0;
    std::vector<MenuView> seen;
    int32_t present(const MenuView& menu) override {
        // The view is copied because the reference is to the caller's object; the tests read the
        // copies after tracking has returned.
        seen.push_back(menu);
        return answer;
    }
};

}  // namespace

TEST(WindowServices, TrackReturnsOnlyOfferedEntries) {
    WindowServices ws;
    SampleMenu m(ws);
    const WindowHandle owner = ws.createWindow();
    EXPECT_EQ(ws.trackPopupMenu(m.top, TrackFlag::ReturnCmd, 10, 20, owner), 0)
        << "no presenter: dismissed";

    FixedPresenter p;
    // The service is given a plain pointer to a local object, so the presenter must stay alive for
    // as long as menus are tracked with it.
    ws.setMenuPresenter(&p);
    struct Case {
        int32_t answer;
        int32_t result;
        const char* why;
    };
    const Case cases[] = {
        {1, 1, "an enabled entry"}, {4, 4, "an entry of a submenu"}, {5, 0, "a grayed entry"},
        {2, 0, "a separator's id"}, {m.sub, 0, "a submenu handle"},  {99, 0, "no such entry"},
        {0, 0, "dismissed"},
    };
    for (const Case& c : cases) {
        p.answer = c.answer;
        // The presenter's answer is not taken as it is. It is returned if it is the id of an
        // enabled entry in the menu or its submenus, and otherwise becomes 0, the same result as a
        // dismissal.
        EXPECT_EQ(ws.trackPopupMenu(m.top, TrackFlag::ReturnCmd, 10, 20, owner), c.result) << c.why;
    }
    ASSERT_FALSE(p.seen.empty());
    EXPECT_EQ(p.seen.back().x, 10);
    EXPECT_EQ(p.seen.back().y, 20);
    EXPECT_EQ(p.seen.back().owner, owner);
    EXPECT_EQ(p.seen.back().flags, TrackFlag::ReturnCmd);

    // A bad menu or owner never reaches the presenter.
    const size_t shown = p.seen.size();
    // Answer 1 would be accepted for a valid call, so the zeros below come from the refused owner
    // or menu. The owners tried are 0 and a menu handle, neither of which is a window.
    p.answer = 1;
    EXPECT_EQ(ws.trackPopupMenu(m.top, 0, 0, 0, 0), 0);
    EXPECT_EQ(ws.trackPopupMenu(m.top, 0, 0, 0, m.sub), 0);
    EXPECT_EQ(ws.trackPopupMenu(0x4242, 0, 0, 0, owner), 0);
    EXPECT_EQ(p.seen.size(), shown);
}

TEST(WindowServices, PresenterMayDestroyTheMenuWhileItIsShown) {
    WindowServices ws;
    SampleMenu m(ws);
    struct Destroyer : MenuPresenter {
        WindowServices* ws;
        MenuHandle menu;
        int32_t present(const MenuView&) override {
            // The menu and its submenu are gone before the answer is returned. Id 3 lies in that
            // submenu, so the answer can be matched only against something that outlives the
            // menus, such as the view already built for the presenter.
            ws->destroyMenu(menu);
            return 3;
        }
    } p;
    p.ws = &ws;
    p.menu = m.top;
    ws.setMenuPresenter(&p);
    EXPECT_EQ(ws.trackPopupMenu(m.top, 0, 0, 0, ws.createWindow()), 3);
    EXPECT_EQ(ws.menuCount(), 0u);
}

// A window's own presenter shows the menus it owns; the process-wide one the others. The window
// holds its presenter until it is destroyed, even when that happens while the menu is shown.
TEST(WindowServices, WindowPresenterShowsTheMenusOfItsWindow) {
    WindowServices ws;
    SampleMenu m(ws);
    FixedPresenter shared;
    shared.answer = 1;
    ws.setMenuPresenter(&shared);
    const WindowHandle plain = ws.createWindow();
    const WindowHandle own = ws.createWindow();
    auto windowPresenter = std::make_shared<FixedPresenter>();
    windowPresenter->answer = 3;
    EXPECT_TRUE(ws.setWindowMenuPresenter(own, windowPresenter));
    EXPECT_FALSE(ws.setWindowMenuPresenter(0x7777, windowPresenter));
    // The weak pointer watches the presenter without keeping it alive. Once the test's own pointer
    // is reset, held expires exactly when the service lets go.
    const std::weak_ptr<FixedPresenter> held = windowPresenter;
    windowPresenter.reset();

    EXPECT_EQ(ws.trackPopupMenu(m.top, 0, 0, 0, own), 3);
    EXPECT_EQ(ws.trackPopupMenu(m.top, 0, 0, 0, plain), 1);
    ASSERT_FALSE(held.expired());
    // One menu each shows that the window's presenter replaces the shared one for its own window
    // and that the two are not both asked.
    EXPECT_EQ(held.lock()->seen.size(), 1u);
    EXPECT_EQ(shared.seen.size(), 1u);

    // Destroying the window lets go of its presenter; its menus then go nowhere.
    ws.destroyWindow(own);
    EXPECT_TRUE(held.expired());
    // The shared presenter would have answered 1, so 0 shows that a destroyed owner is refused and
    // does not fall back to it.
    EXPECT_EQ(ws.trackPopupMenu(m.top, 0, 0, 0, own), 0);

    // A presenter whose window is destroyed while it shows the menu lives to return.
    struct Closer : MenuPresenter {
        WindowServices* ws = nullptr;
        WindowHandle window = 0;
        int32_t present(const MenuView&) override {
            ws->destroyWindow(window);
            return 1;
        }
    };
    const WindowHandle closing = ws.createWindow();
    auto closer = std::make_shared<Closer>();
    closer->ws = &ws;
    closer->window = closing;
    // The move leaves the service with the last reference. Destroying the window inside present
    // drops that one, so the tracking call has to hold a reference of its own until present
    // returns.
    ws.setWindowMenuPresenter(closing, std::move(closer));
    EXPECT_EQ(ws.trackPopupMenu(m.top, 0, 0, 0, closing), 1);
    EXPECT_FALSE(ws.isWindow(closing));
}

TEST(ScriptedMenuPresenter, ChoosesByCaptionAndRecordsMenus) {
    WindowServices ws;
    ScriptedMenuPresenter script;
    ws.setMenuPresenter(&script);
    const WindowHandle owner = ws.createWindow();
    SampleMenu m(ws);
    // A second "a.txt" after the submenu, and a grayed submenu whose entries cannot be reached.
    const MenuHandle locked = ws.createPopupMenu();
    ASSERT_TRUE(ws.appendMenu(locked, MenuFlag::Text, 8, "Hidden"));
    ASSERT_TRUE(ws.appendMenu(m.top, MenuFlag::Popup | MenuFlag::Grayed, locked, "Locked"));
    ASSERT_TRUE(ws.appendMenu(m.top, MenuFlag::Text, 9, "a.txt"));
    // The sample's "Print" with id 5 is grayed. This second one with the same caption is enabled,
    // so a search that stopped at the first caption would give 0 and not 10.
    ASSERT_TRUE(ws.appendMenu(m.top, MenuFlag::Text, 10, "Print"));

    struct Case {
        std::optional<std::string> choice;  // nullopt: dismiss
        int32_t result;
        const char* why;
    };
    const Case cases[] = {
        {"New", 1, "the caption as shown, without the access-key mark"},
        {"a.txt", 3, "the first match, found in the submenu before the later entry"},
        {"b&c", 4, "a doubled ampersand shows as one"},
        {"Print", 10, "the grayed Print is passed over for the enabled one"},
        {"Hidden", 0, "inside a submenu that cannot be opened"},
        {"Recent", 0, "a submenu's own caption chooses nothing"},
        {"new", 0, "captions compare exactly"},
        {std::nullopt, 0, "dismissed"},
    };
    for (const Case& c : cases) {
        if (c.choice)
            script.choose(*c.choice);
        else
            script.dismiss();
        // Each pass queues one answer and tracks one menu, which keeps the queue and the cases in
        // step. A caption that matches no reachable entry gives 0.
        EXPECT_EQ(ws.trackPopupMenu(m.top, 0, 5, 6, owner), c.result) << c.why;
    }
    // Answers that chose nothing were used up too; an unmatched caption left in the queue would be
    // applied to the next menu.
    EXPECT_EQ(script.pending(), 0u);
    EXPECT_EQ(ws.trackPopupMenu(m.top, 0, 5, 6, owner), 0) << "nothing queued: dismissed";
    // A menu is recorded whether it was answered, dismissed or shown with nothing queued: eight
    // cases and the extra call make nine.
    ASSERT_EQ(script.shown().size(), std::size(cases) + 1);
    EXPECT_EQ(script.shown()[0].x, 5);
    // A grayed submenu is still described with its entries, although the choice "Hidden" could not
    // reach them.
    EXPECT_NE(script.shown()[0].describe().find("\"Locked\" [grayed] {\"Hidden\"}"),
              std::string::npos);

    // Answers are used one per menu, in order.
    script.clear();
    script.choose("Bold");
    script.choose("Wide");
    EXPECT_EQ(ws.trackPopupMenu(m.top, 0, 0, 0, owner), 6);
    EXPECT_EQ(ws.trackPopupMenu(m.top, 0, 0, 0, owner), 7);
    // Two records, and not eleven, show that clear dropped the earlier menus as well.
    EXPECT_EQ(script.shown().size(), 2u);
}
