// The popup-menu wrapper on its own window services: shared keys across submenus, entry kinds
// and states as the presenter sees them, where the menu opens, the owner lookup and lifetimes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chrome/clsMenu.h"
#include "core/StepGuard.h"
#include "host/ScriptedMenuPresenter.h"
#include "host/WindowServices.h"

namespace corvane::chrome {
namespace {

using host::False;
using host::Flag;
using host::True;
using host::Variant;

// Each test gets its own window services, with a scripted presenter in place of a real popup.
// AddMenu calls build the menu, TrackMenu hands a view of it to the presenter, and the presenter
// records that view and answers with the choice scripted beforehand. The key table is not part of
// this isolation: every menu object shares it, so tests call Reset before relying on ids or
// counts.
class ClsMenu : public ::testing::Test {
protected:
    ClsMenu() {
        services.setMenuPresenter(&presenter);
        // TrackMenu needs a top window to own the menu. Tests that pass no owner rely on this one
        // being found.
        owner = services.createWindow({0, 0, 800, 600});
    }

    host::WindowServices services;
    host::ScriptedMenuPresenter presenter;
    host::WindowHandle owner = 0;
};

TEST_F(ClsMenu, SubmenuEntriesShareTheKeyTableAndTheChosenKeyComesBack) {
    clsMenu top(services);
    // Reset comes before the first AddMenu because it empties the shared table and restarts ids at
    // 1. Called later, it would drop the keys already added, including those of other menus.
    top.Reset();
    auto recent = std::make_shared<clsMenu>(services);
    recent->Caption("Recent");
    top.AddMenu("open", Variant("Open"));
    recent->AddMenu("first", Variant("First File"));
    recent->AddMenu("second", Variant("Second File"));
    // The entry's text comes from the submenu's own Caption. The entry also uses up a position:
    // open is 1, first 2, second 3, recent 4, so quit gets 5.
    top.AddMenu("recent", Variant(recent));
    top.AddMenu("quit", Variant("Quit"));
    EXPECT_EQ(top.MenuCount(), 5);
    EXPECT_EQ(recent->MenuCount(), 5) << "one table for every menu object";

    // The answer must be scripted before TrackMenu, which returns only once the presenter has
    // replied. The choice is matched by caption, even inside a submenu.
    presenter.choose("Second File");
    EXPECT_EQ(top.TrackMenu(), "second");
    ASSERT_EQ(presenter.shown().size(), 1u);
    const host::MenuView& shown = presenter.shown()[0];
    EXPECT_EQ(shown.describe(), R"("Open", "Recent" {"First File", "Second File"}, "Quit")");
    // Ids follow the order of the calls, whichever menu each went to.
    EXPECT_EQ(shown.entries[0].id, 1);
    EXPECT_EQ(shown.entries[1].children[0].id, 2);
    EXPECT_EQ(shown.entries[1].children[1].id, 3);
    EXPECT_EQ(shown.entries[2].id, 5);

    presenter.dismiss();
    EXPECT_EQ(top.TrackMenu(), "");
}

TEST_F(ClsMenu, EntryKindsAndStatesAsShown) {
    struct Case {
        const char* name;
        Variant item;
        Flag isDefault, checked, disabled, grayed, newColumn;
        const char* shown;
        // Choosing the caption the user sees gives the key, unless the entry cannot be chosen.
        bool choosable;
    };
    // Flags follow the order default, checked, disabled, grayed, new column. Default, checked and
    // new column leave an entry choosable; disabled and grayed do not.
    const std::vector<Case> cases = {
        {"plain text", Variant("Open"), False, False, False, False, False, R"("Open")", true},
        {"default", Variant("Open"), True, False, False, False, False, R"("Open" [default])", true},
        {"checked", Variant("Open"), False, True, False, False, False, R"("Open" [checked])", true},
        {"grayed", Variant("Open"), False, False, False, True, False, R"("Open" [grayed])", false},
        {"disabled", Variant("Open"), False, False, True, False, False, R"("Open" [disabled])",
         false},
        {"disable replaces gray", Variant("Open"), False, False, True, True, False,
         R"("Open" [disabled])", false},
        {"new column", Variant("Open"), False, False, False, False, True, R"("Open" [new column])",
         true},
        {"separator", Variant("-"), False, False, False, False, False, "-", false},
        // A lone "&" marks the access key; a doubled one shows itself.
        {"access key", Variant("&Open"), False, False, False, False, False, R"("Open")", true},
        {"literal ampersand", Variant("Save && Close"), False, False, False, False, False,
         R"("Save & Close")", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Dropping earlier views keeps shown()[0] the menu of the current case.
        presenter.clear();
        clsMenu menu(services);
        menu.Reset();
        menu.AddMenu("key", c.item, c.isDefault, c.checked, c.disabled, c.grayed, c.newColumn);
        // The script matches what the user sees, so the raw text is converted first: "&Open"
        // becomes "Open" and "Save && Close" becomes "Save & Close".
        const std::string seen = host::menuCaption(c.item.toString());
        presenter.choose(seen);
        const std::string key = menu.TrackMenu();
        ASSERT_EQ(presenter.shown().size(), 1u);
        EXPECT_EQ(presenter.shown()[0].describe(), c.shown);
        // Choosing an entry that cannot be chosen gives the same empty key as a dismissal.
        EXPECT_EQ(key, c.choosable ? "key" : "");
    }
}

TEST_F(ClsMenu, AnItemOfAnotherKindTakesAPositionButShowsNothing) {
    clsMenu menu(services);
    menu.Reset();
    menu.AddMenu("number", Variant(int16_t(5)));
    menu.AddMenu("nothing", Variant::nothing());
    menu.AddMenu("open", Variant("Open"));
    // The number and the empty object still count, so "Open" is the only visible entry yet carries
    // id 3. Ids are positions in the key table, not places in the displayed menu.
    EXPECT_EQ(menu.MenuCount(), 3);
    presenter.choose("Open");
    EXPECT_EQ(menu.TrackMenu(), "open");
    ASSERT_EQ(presenter.shown()[0].entries.size(), 1u);
    EXPECT_EQ(presenter.shown()[0].entries[0].id, 3);
}

TEST_F(ClsMenu, ResetStartsTheKeysAgain) {
    clsMenu first(services);
    first.Reset();
    first.AddMenu("a", Variant("A"));
    first.AddMenu("b", Variant("B"));
    clsMenu second(services);
    second.Reset();
    // Resetting the second menu also brings the first one's count from 2 to 0, since both read the
    // same table.
    EXPECT_EQ(first.MenuCount(), 0);
    second.AddMenu("c", Variant("C"));
    presenter.choose("C");
    EXPECT_EQ(second.TrackMenu(), "c");
    EXPECT_EQ(presenter.shown()[0].entries[0].id, 1);
}

TEST_F(ClsMenu, WhereTheMenuOpensAndWhoOwnsIt) {
    // The rectangle is left, top, right, bottom. A menu opened beneath this window therefore
    // starts at its left edge and bottom, 40 and 70.
    const host::WindowHandle below = services.createWindow({40, 10, 240, 70});
    const host::WindowHandle other = services.createWindow({0, 0, 10, 10});
    services.setCursorPos({300, 200});
    // In the input columns -1 means not given. A missing coordinate falls back to the pointer's,
    // each axis on its own, while a window in beneath overrides both popX and popY.
    struct Case {
        const char* name;
        int32_t hwnd, popX, popY, beneath;
        host::WindowHandle owner;
        int32_t x, y;
    };
    // The frontmost window of the process is the last one created.
    const std::vector<Case> cases = {
        {"at the pointer", -1, -1, -1, -1, other, 300, 200},
        {"x given", -1, 5, -1, -1, other, 5, 200},
        {"y given", -1, -1, 7, -1, other, 300, 7},
        {"below a window", -1, 5, 7, below, other, 40, 70},
        {"owner given", owner, -1, -1, -1, owner, 300, 200},
        {"owner 0 means none", 0, -1, -1, -1, other, 300, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter.clear();
        clsMenu menu(services);
        menu.Reset();
        menu.AddMenu("k", Variant("K"));
        menu.TrackMenu(c.hwnd, c.popX, c.popY, c.beneath);
        ASSERT_EQ(presenter.shown().size(), 1u);
        const host::MenuView& shown = presenter.shown()[0];
        EXPECT_EQ(shown.owner, c.owner);
        EXPECT_EQ(shown.x, c.x);
        EXPECT_EQ(shown.y, c.y);
        EXPECT_EQ(shown.flags, host::TrackFlag::ReturnCmd) << "left and top aligned, id returned";
    }
}

TEST_F(ClsMenu, AProcessWithoutTopWindowGivesADismissedMenu) {
    host::WindowServices empty;
    host::ScriptedMenuPresenter script;
    empty.setMenuPresenter(&script);
    clsMenu menu(empty);
    menu.Reset();
    menu.AddMenu("k", Variant("K"));
    // With a choice scripted, an empty key can only mean that the menu never opened.
    script.choose("K");
    // The skipped-step count is compared with its earlier value because it carries on from
    // whatever ran before.
    const int skippedBefore = core::skippedSteps().count;

    std::string key = "unset";
    EXPECT_NO_THROW(key = menu.TrackMenu());
    EXPECT_EQ(key, "");
    EXPECT_TRUE(script.shown().empty()) << "a menu without an owner does not open";
    EXPECT_EQ(core::skippedSteps().count, skippedBefore + 1);
    EXPECT_EQ(core::skippedSteps().number, -1);
}

// A presenter that runs host code while the menu is open, as a real modal loop may.
class ReentrantPresenter : public host::MenuPresenter {
public:
    std::function<void()> whileOpen;
    host::ScriptedMenuPresenter answer;
    int32_t present(const host::MenuView& menu) override {
        // Calling an empty std::function throws, hence the test. The hook runs before the answer
        // is worked out, so its changes are in place when the choice comes back.
        if (whileOpen) whileOpen();
        return answer.present(menu);
    }
};

TEST_F(ClsMenu, AMenuBuiltWhileAnotherIsOpenDoesNotChangeItsKeys) {
    ReentrantPresenter reentrant;
    services.setMenuPresenter(&reentrant);
    clsMenu menu(services);
    menu.Reset();
    menu.AddMenu("open", Variant("Open"));
    menu.AddMenu("save", Variant("Save"));
    // The inner Reset empties the shared table and "other" takes id 1 while the outer menu is
    // still open. "Save" comes back as id 2, so TrackMenu has to resolve it with the keys as they
    // stood before opening.
    reentrant.whileOpen = [&] {
        clsMenu inner(services);
        inner.Reset();
        inner.AddMenu("other", Variant("Other"));
    };
    reentrant.answer.choose("Save");
    EXPECT_EQ(menu.TrackMenu(), "save");
}

TEST_F(ClsMenu, ASubmenuLivesWithItsParent) {
    const size_t before = services.menuCount();
    {
        clsMenu top(services);
        top.Reset();
        {
            auto sub = std::make_shared<clsMenu>(services);
            sub->Caption("More");
            sub->AddMenu("inner", Variant("Inner"));
            // The parent keeps a shared reference to the submenu, which alone holds it once the
            // local pointer goes at the end of this block.
            top.AddMenu("more", Variant(sub));
        }
        // The caller's reference is gone; the submenu still shows and still answers.
        presenter.choose("Inner");
        EXPECT_EQ(top.TrackMenu(), "inner");
        EXPECT_EQ(presenter.shown()[0].describe(), R"("More" {"Inner"})");
        // One menu for the parent and one for the submenu. Both must be gone when the parent is
        // destroyed.
        EXPECT_EQ(services.menuCount(), before + 2);
    }
    EXPECT_EQ(services.menuCount(), before);
}

TEST_F(ClsMenu, AMenuCannotHoldItself) {
    auto self = std::make_shared<clsMenu>(services);
    self->Caption("Self");
    self->Reset();
    // Holding a shared reference to itself would keep the object alive forever, and the reset
    // below could not end it. The entry is left out and later ones still work.
    self->AddMenu("self", Variant(self));
    self->AddMenu("k", Variant("K"));
    presenter.choose("K");
    EXPECT_EQ(self->TrackMenu(), "k");
    EXPECT_EQ(presenter.shown()[0].describe(), R"("K")");
    // The handle is copied now because the object can no longer be asked after the reset.
    const host::MenuHandle handle = self->handle();
    self.reset();
    EXPECT_FALSE(services.isMenu(handle)) << "refused, so the object still ends its own menu";
}

}  // namespace
}  // namespace corvane::chrome
