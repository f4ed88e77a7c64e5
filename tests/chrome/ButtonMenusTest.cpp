// Item drop-down menus on a laid-out ribbon: the stored entries, the menu each item shows, the
// key a choice reports as ButtonClick, and entries that stay with the item they were added for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/DEREdededUriderav.h"
#include "host/ScriptedMenuPresenter.h"
#include "host/WindowServices.h"
#include "tests/core/RecordingSite.h"
#include "tests/host/UserLocale.h"

namespace corvane::core {

// The menu routines are private to the control; the tests reach them through this friend.
struct ButtonMenusAccess {
    // The index is a ButMouse member, not a position in the control's items. The result has three
    // cases: no value when the item has no menu to show, an empty string when a menu was shown but
    // nothing was chosen, and otherwise the chosen entry's key.
    static std::optional<std::string> show(DEREdededUriderav& c, int16_t k) {
        return c.ShowItemMenu(k);
    }
    // Takes the same index as show, but the outcome comes back as a ButtonClick event on the site.
    // An item without a menu raises no event.
    static void open(DEREdededUriderav& c, int16_t k) { c.OpenItemMenu(k); }
};

namespace {

using host::Variant;

// One tab, one category and the given buttons, laid out by the control itself, so every item
// has its ButMouse member tagged with its identifier.
class Ribbon {
public:
    explicit Ribbon(const std::vector<std::string>& buttons) : control(&site) {
        int32_t blue = 1;
        control.LoadTheme(blue);
        std::string tab = "home", tabCaption = "Home";
        host::Flag visible = host::True;
        control.AddTab(tab, tabCaption, visible);
        std::string cat = "grp", catTab = "home", catCaption = "Group";
        host::Flag launcher = host::False;
        control.AddCat(cat, catTab, catCaption, launcher, "");
        for (const std::string& b : buttons) {
            std::string id = b, subCat = "grp", caption = b, toolTip;
            Variant picture;
            host::Flag more = host::False, split = host::False;
            control.AddButton(id, subCat, caption, picture, more, toolTip, split);
        }
    }

    // toFlag turns the bool into the exact true value that the store tests for; a plain 1 would be
    // stored as no submenu.
    void addMenu(const std::string& item, const std::string& menuId, const std::string& caption,
                 bool submenus = false) {
        host::Flag flag = host::toFlag(submenus);
        control.AddButtonMenu(item, menuId, caption, flag);
    }
    // The ButMouse member that draws the item.
    int16_t member(const std::string& item) {
        host::ElementArray& hits = control.surface().array("ButMouse");
        // The search starts at 1 and compares tags exactly, case included, so 0 is free to stand
        // for "not found".
        for (int16_t k = 1; k <= hits.ubound(); ++k) {
            if (hits[k].tag() == item) return k;
        }
        // ADD_FAILURE marks the test as failed but does not stop it, so the caller carries on with
        // member 0.
        ADD_FAILURE() << "no member for " << item;
        return 0;
    }
    std::optional<std::string> show(const std::string& item) {
        return ButtonMenusAccess::show(control, member(item));
    }
    void open(const std::string& item) { ButtonMenusAccess::open(control, member(item)); }
    // The list holds the entries of all items together, in the order added, each as
    // item|path\|caption|flag. The reference points into the control's surface, so use it only
    // while this Ribbon lives.
    const std::vector<std::string>& stored() {
        return control.surface().single("cboMenus").entries();
    }

    // Declared before the control because the control is constructed with its address; members are
    // destroyed in reverse, so the site also outlives the control.
    test::RecordingSite site;
    DEREdededUriderav control;
};

// LC_ALL for the life of the object: the case rules follow it.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* name) {
        // The old value is copied into a string before setenv runs, since the pointer from getenv
        // may not survive a change to the variable.
        if (const char* old = std::getenv("LC_ALL")) saved_ = old;
        setenv("LC_ALL", name, 1);
    }
    // A variable that was unset is removed again rather than set to an empty string, which would
    // be a different environment for later tests.
    ~ScopedLocale() {
        if (saved_) {
            setenv("LC_ALL", saved_->c_str(), 1);
        } else {
            unsetenv("LC_ALL");
        }
    }
    // A copy would restore the variable a second time, possibly in the middle of another object's
    // scope.
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    std::optional<std::string> saved_;
};

// Menus go to a scripted presenter on the process's window services, owned by a window of our
// own; everything is put back afterwards.
class ButtonMenus : public ::testing::Test {
protected:
    // The old presenter and cursor are read in the initializer list, before the body replaces
    // them. This relies on ws being declared ahead of both members, as members are initialized in
    // declaration order.
    ButtonMenus() : previousPresenter_(ws.menuPresenter()), previousCursor_(ws.cursorPos()) {
        ws.setMenuPresenter(&menus);
        window = ws.createWindow();
        ws.setCursorPos({321, 45});
    }
    // The body runs while menus still exists, so the shared services let go of the pointer to it
    // before it is destroyed.
    ~ButtonMenus() override {
        ws.destroyWindow(window);
        ws.setMenuPresenter(previousPresenter_);
        ws.setCursorPos(previousCursor_);
    }

    // The one menu shown since the last look, described.
    std::string shownMenu() {
        // An EXPECT is used because ASSERT macros cannot return from a function with a result.
        // With no menu shown the text is "(none)", which then fails the caller's comparison too;
        // clearing afterwards makes the next call count from zero.
        EXPECT_EQ(menus.shown().size(), 1u);
        std::string d = menus.shown().empty() ? "(none)" : menus.shown().back().describe();
        menus.clear();
        return d;
    }

    host::WindowServices& ws = host::WindowServices::shared();
    host::ScriptedMenuPresenter menus;
    host::WindowHandle window = 0;

private:
    host::MenuPresenter* previousPresenter_;
    host::ScreenPoint previousCursor_;
};

// Five calls leave four entries, since the last names an unknown item. The identifier is stored as
// the caller spelled it, although FILE_NEW finds the item file_new. A path gains a closing
// backslash only if it lacks one, and "&" in a caption is doubled.
TEST_F(ButtonMenus, TheStoreHoldsOneEntryPerCall) {
    Ribbon r({"file_new", "file_open"});
    host::Args first{Variant("FILE_NEW"), Variant("recent"), Variant("Save & Close"),
                     Variant::boolean(true)};
    r.control.call("AddButtonMenu", first);
    // The fourth argument is left out here, and the entry is stored with 0, that is, without a
    // submenu.
    host::Args second{Variant("file_new"), Variant("recent\\one\\"), Variant("One")};
    r.control.call("AddButtonMenu", second);
    // Only exactly true marks a submenu.
    r.addMenu("file_new", "x", "X");
    host::Flag one = 1;
    r.control.AddButtonMenu("file_new", "y", "Y", one);
    // Nothing is stored for an identifier no item has.
    r.addMenu("file_save", "z", "Z");

    EXPECT_EQ(r.stored(), (std::vector<std::string>{
                              "FILE_NEW|recent\\|Save && Close|1",
                              "file_new|recent\\one\\|One|0",
                              "file_new|x\\|X|0",
                              "file_new|y\\|Y|0",
                          }));
    EXPECT_EQ(r.control.state().items[0].MenuID, "y") << "the last call's path, unchanged";
    EXPECT_EQ(r.control.state().items[1].MenuID, "");
    EXPECT_TRUE(r.site.events.empty());
}

TEST_F(ButtonMenus, ChoosingAChildReportsItsKeyAlone) {
    Ribbon r({"file_new"});
    r.addMenu("file_new", "recent", "Recent", true);
    r.addMenu("file_new", "recent\\a", "Report A");
    r.addMenu("file_new", "recent\\b", "Report B");
    r.addMenu("file_new", "close", "Close");
    // Taken before the click, so that the same count afterwards shows that both the popup and its
    // submenu were destroyed.
    const size_t menusBefore = ws.menuCount();

    // The answer must be scripted before the click, because open builds the menu, shows it and
    // reports the choice within one call.
    menus.choose("Report B");
    r.open("file_new");

    ASSERT_EQ(menus.shown().size(), 1u);
    const host::MenuView& shown = menus.shown()[0];
    EXPECT_EQ(shown.describe(), R"("Recent" {"Report A", "Report B"}, "Close")");
    EXPECT_EQ(shown.owner, window) << "the process's frontmost window";
    EXPECT_EQ(shown.x, 321);
    EXPECT_EQ(shown.y, 45);
    ASSERT_EQ(r.site.events.size(), 1u);
    EXPECT_EQ(r.site.events[0].name, "ButtonClick");
    // The entry's path is recent\b, and only its last part, "b", is reported; the parent's key is
    // left out.
    EXPECT_EQ(r.site.events[0].args, (host::Args{Variant("b"), Variant("")}));
    EXPECT_EQ(ws.menuCount(), menusBefore) << "the menu and its submenu are gone";
    EXPECT_EQ(r.control.surface().single("cboMenus1").listCount(), 4);
}

// A dismissed menu still raises ButtonClick, with an empty key, so the event alone does not mean
// that something was chosen.
TEST_F(ButtonMenus, DismissingReportsAnEmptyKey) {
    Ribbon r({"file_new"});
    r.addMenu("file_new", "open", "Open");
    menus.dismiss();
    r.open("file_new");
    ASSERT_EQ(r.site.events.size(), 1u);
    EXPECT_EQ(r.site.events[0].name, "ButtonClick");
    EXPECT_EQ(r.site.events[0].args, (host::Args{Variant(""), Variant("")}));
}

TEST_F(ButtonMenus, MenusBuiltFromTheEntries) {
    struct Entry {
        std::string path, caption;
        bool submenus = false;
    };
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        const char* shown;
        // The caption the scripted user picks. It may name something that cannot be picked, such
        // as a separator or a dropped entry, and the key is then empty.
        const char* choose;
        const char* key;
    };
    // In the deeper path p\a\c, each part below p adds an entry with the same caption, so "Deep"
    // appears twice under "Tools", with the keys a and c; choosing by caption takes the first and
    // reports "a". In the case with two submenus, p\a was added after q but is gathered right
    // behind p, so "A" lands in "First" and "Second" stays empty.
    const std::vector<Case> cases = {
        {"child before its parent is dropped",
         {{"p\\a", "One"}, {"p", "Parent", true}},
         R"("Parent" {})",
         "One",
         ""},
        {"separator", {{"a", "Open"}, {"s", "-"}, {"b", "Quit"}}, R"("Open", -, "Quit")", "-", ""},
        {"ampersand shows itself",
         {{"k", "Save & Close"}},
         R"("Save & Close")",
         "Save & Close",
         "k"},
        {"caption cut at | and ;",
         {{"k", "Save|As"}, {"l", "Print;All"}},
         R"("Save", "Print")",
         "Print",
         "l"},
        {"each key cut at | and ;",
         {{"p;x", "Parent", true}, {"p;x\\c|y", "Child"}},
         R"("Parent" {"Child"})",
         "Child",
         "c"},
        {"a deeper path adds siblings",
         {{"p", "Tools", true}, {"p\\a\\c", "Deep"}},
         R"("Tools" {"Deep", "Deep"})",
         "Deep",
         "a"},
        {"keys match ignoring case",
         {{"P", "Parent", true}, {"p\\A", "Child"}},
         R"("Parent" {"Child"})",
         "Child",
         "A"},
        {"children follow the last submenu",
         {{"p", "First", true}, {"q", "Second", true}, {"p\\a", "A"}},
         R"("First" {"A"}, "Second" {})",
         "A",
         "a"},
        {"trailing backslash given", {{"x\\", "Exit"}}, R"("Exit")", "Exit", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh ribbon for each case keeps its entries and events apart from those of the cases
        // before it.
        Ribbon r({"file_new"});
        for (const Entry& e : c.entries) r.addMenu("file_new", e.path, e.caption, e.submenus);
        menus.choose(c.choose);
        r.open("file_new");
        EXPECT_EQ(shownMenu(), c.shown);
        ASSERT_EQ(r.site.events.size(), 1u);
        EXPECT_EQ(r.site.events[0].args, (host::Args{Variant(c.key), Variant("")}));
    }
}

TEST_F(ButtonMenus, EntriesStayWithTheirItem) {
    // The last four identifiers are paired so that cutting "a;b" at the semicolon would leave "b",
    // and cutting "a|b" at the bar would leave "a", each the name of another item with an entry
    // under the same key k.
    Ribbon r({"file_new", "file_open", "a;b", "b", "a|b", "a"});
    // Two items with entries under the same top-level key.
    r.addMenu("file_open", "p", "Open");
    r.addMenu("file_new", "n", "New");
    // A caption written like a stored entry of the other item, under the same key.
    r.addMenu("file_new", "p", "x;file_open|p\\|Injected|0");
    // Identifiers that hold the characters entries are cut at.
    r.addMenu("a;b", "k", "Semicolon");
    r.addMenu("b", "k", "Bee");
    r.addMenu("a|b", "k", "Pipe");
    r.addMenu("a", "k", "Ay");

    struct Case {
        const char* item;
        const char* shown;
    };
    // The caption that imitates a stored entry is cut at its semicolon, so file_new shows just "x"
    // for it, and file_open shows its own "Open" and nothing named "Injected".
    for (const Case& c : {Case{"file_open", R"("Open")"}, Case{"file_new", R"("New", "x")"},
                          Case{"a;b", R"("Semicolon")"}, Case{"b", R"("Bee")"},
                          Case{"a|b", R"("Pipe")"}, Case{"a", R"("Ay")"}}) {
        SCOPED_TRACE(c.item);
        menus.dismiss();
        // The empty string means that a menu was shown and dismissed; an item with no entries
        // would give no value instead.
        EXPECT_EQ(r.show(c.item), std::optional<std::string>(""));
        EXPECT_EQ(shownMenu(), c.shown);
    }
    menus.choose("Semicolon");
    EXPECT_EQ(r.show("a;b"), std::optional<std::string>("k"));
}

// Which stored entries a click gathers into the scratch list, in which order and how often, and
// the menu built from them. Keys are compared as the user's locale lower-cases them, whole: no
// folding ("ß" is not "ss"), bad bytes all read as the replacement character, and under tr_TR
// "I" and "ı" are one letter and "İ" and "i" another.
TEST_F(ButtonMenus, TheEntriesGatheredAndTheMenuBuiltFromThem) {
    struct Entry {
        std::string item, path, caption;
        bool submenus = false;
    };
    struct Case {
        const char* name;
        const char* locale;
        std::vector<Entry> entries;
        const char* clicked;
        // Each top-level entry of the clicked item starts a round that gathers every stored entry
        // whose first key matches, in stored order. With K and k both stored, the round for K
        // gathers K, k and the round for k gathers them again, four in all. Entries of other items
        // are gathered as well and left out only when the menu is built.
        std::vector<std::string> gathered;
        const char* shown;
        // Needs ICU's full mappings (a final sigma, "İ" as "i" and a combining dot), which the
        // Windows locale functions, mapping one code point at a time, do not make.
        bool fullMapping = false;
    };
    const std::vector<Entry> dotted = {
        {"edit", "INFO", "Dotless", true}, {"edit", "info\\a", "A"},
        {"edit", "\u0130NFO\\b", "B"},     {"edit", "\u0131nfo\\c", "C"},
        {"edit", "info", "Dotted", true},
    };
    const std::vector<Case> cases = {
        {"children follow their parent in the order added",
         "C.UTF-8",
         {{"file_new", "p", "P", true},
          {"file_new", "q", "Q"},
          {"file_new", "p\\a", "A"},
          {"file_new", "p\\b", "B"}},
         "file_new",
         {"file_new|p\\|P|1", "file_new|p\\a\\|A|0", "file_new|p\\b\\|B|0", "file_new|q\\|Q|0"},
         R"("P" {"A", "B"}, "Q")"},
        {"keys that differ in case gather each other",
         "C.UTF-8",
         {{"file_new", "K", "One"},
          {"file_new", "k", "Two"},
          {"file_new", "Recent", "R", true},
          {"file_new", "RECENT\\x", "X"},
          {"file_new", "recent\\y", "Y"}},
         "file_new",
         {"file_new|K\\|One|0", "file_new|k\\|Two|0", "file_new|K\\|One|0", "file_new|k\\|Two|0",
          "file_new|Recent\\|R|1", "file_new|RECENT\\x\\|X|0", "file_new|recent\\y\\|Y|0"},
         R"("One", "Two", "One", "Two", "R" {"X", "Y"})"},
        {"an entry added twice gathers twice",
         "C.UTF-8",
         {{"file_new", "p", "P", true}, {"file_new", "p\\a", "A"}, {"file_new", "p", "P", true}},
         "file_new",
         {"file_new|p\\|P|1", "file_new|p\\a\\|A|0", "file_new|p\\|P|1", "file_new|p\\|P|1",
          "file_new|p\\a\\|A|0", "file_new|p\\|P|1"},
         R"("P" {"A"}, "P" {}, "P" {"A"}, "P" {})"},
        {"entries of another item under the same key are gathered, not shown",
         "C.UTF-8",
         {{"file_open", "p\\z", "Z"},
          {"FILE_NEW", "p", "P", true},
          {"file_open", "p", "Other", true},
          {"file_new", "P\\a", "A"}},
         "file_new",
         {"file_open|p\\z\\|Z|0", "FILE_NEW|p\\|P|1", "file_open|p\\|Other|1",
          "file_new|P\\a\\|A|0"},
         R"("P" {"A"})"},
        {"the other item's menu from the same entries",
         "C.UTF-8",
         {{"file_open", "p\\z", "Z"},
          {"FILE_NEW", "p", "P", true},
          {"file_open", "p", "Other", true},
          {"file_new", "P\\a", "A"}},
         "file_open",
         {"file_open|p\\z\\|Z|0", "FILE_NEW|p\\|P|1", "file_open|p\\|Other|1",
          "file_new|P\\a\\|A|0"},
         R"("Other" {})"},
        {"separators: trailing, spaced, deeper and empty keys",
         "C.UTF-8",
         {{"file_new", "x\\", "Exit"},
          {"file_new", "p", "P", true},
          {"file_new", "p \\a", "A"},
          {"file_new", "p\\a\\c", "C"},
          {"file_new", "", "Blank", true},
          {"file_new", "\\q", "Q"}},
         "file_new",
         {"file_new|x\\|Exit|0", "file_new|p\\|P|1", "file_new|p \\a\\|A|0",
          "file_new|p\\a\\c\\|C|0", "file_new|\\|Blank|1", "file_new|\\q\\|Q|0"},
         R"("Exit", "P" {"A", "C", "C"}, "Blank" {"Q"})"},
        {"lower-cased, not folded; bad bytes alike",
         "C.UTF-8",
         {{"file_new", "STRASSE", "S", true},
          {"file_new", "stra\u00DFe\\a", "A"},
          {"file_new", "\xFF", "Bad", true},
          {"file_new", "\xFE\\b", "B"},
          {"file_new", "\u212A", "Kelvin", true},
          {"file_new", "k\\c", "C"},
          {"file_new", "\u039F\u0394\u039F\u03A3", "Road", true},
          {"file_new", "\u03BF\u03B4\u03BF\u03C2\\d", "D"}},
         "file_new",
         {"file_new|STRASSE\\|S|1", "file_new|\xFF\\|Bad|1", "file_new|\xFE\\b\\|B|0",
          "file_new|\u212A\\|Kelvin|1", "file_new|k\\c\\|C|0",
          "file_new|\u039F\u0394\u039F\u03A3\\|Road|1",
          "file_new|\u03BF\u03B4\u03BF\u03C2\\d\\|D|0"},
         R"("S" {}, "Bad" {"B"}, "Kelvin" {"C"}, "Road" {"D"})",
         true},
        {"Turkish I",
         "tr_TR.UTF-8",
         dotted,
         "edit",
         {"edit|INFO\\|Dotless|1", "edit|\u0131nfo\\c\\|C|0", "edit|info\\a\\|A|0",
          "edit|\u0130NFO\\b\\|B|0", "edit|info\\|Dotted|1"},
         R"("Dotless" {"C", "A", "B"}, "Dotted" {})"},
        {"the same keys outside Turkish",
         "en_US.UTF-8",
         dotted,
         "edit",
         {"edit|INFO\\|Dotless|1", "edit|info\\a\\|A|0", "edit|info\\|Dotted|1",
          "edit|INFO\\|Dotless|1", "edit|info\\a\\|A|0", "edit|info\\|Dotted|1"},
         R"("Dotless" {"A"}, "Dotted" {}, "Dotless" {"A"}, "Dotted" {})",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A locale this machine cannot provide skips the case without a failure, so a pass does
        // not prove that every locale was tried.
        if (!test::userLocaleCanBe(c.locale)) continue;
#ifdef _WIN32
        if (c.fullMapping) continue;
#endif
        // Declared before the ribbon so that the locale is in force while entries are added and
        // gathered, and is put back only after the ribbon is gone.
        ScopedLocale locale(c.locale);
        Ribbon r({"file_new", "file_open", "edit"});
        for (const Entry& e : c.entries) r.addMenu(e.item, e.path, e.caption, e.submenus);
        menus.dismiss();
        EXPECT_EQ(r.show(c.clicked), std::optional<std::string>(""));
        // The scratch list keeps its content after the menu closes, so it can be read once show
        // has returned.
        EXPECT_EQ(r.control.surface().single("cboMenus1").entries(), c.gathered);
        EXPECT_EQ(shownMenu(), c.shown);
    }
}

TEST_F(ButtonMenus, AnItemWithoutEntriesOpensNothing) {
    Ribbon r({"file_new", "file_open"});
    r.addMenu("file_open", "p", "Open");
    EXPECT_EQ(r.show("file_new"), std::nullopt);

    // A renamed item keeps its menu identifier but its entries stay under the old name.
    std::string toolTip;
    Variant picture;
    host::Flag more = host::False, split = host::False;
    // The last argument is the new identifier. The stored entry still begins with file_open, so a
    // click on file_load finds no entry of its own.
    r.control.EditButton("file_open", "Open", picture, more, toolTip, split, "", "file_load");
    // Checks the premise of the next step: the item still carries a menu path, so that path alone
    // must not be enough to open a menu.
    ASSERT_EQ(r.control.state().items[1].MenuID, "p");
    r.open("file_load");

    EXPECT_TRUE(menus.shown().empty());
    // No event at all, in contrast to a dismissed menu, which reports an empty key.
    EXPECT_TRUE(r.site.events.empty());
}

}  // namespace
}  // namespace corvane::core
