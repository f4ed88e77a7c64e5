// The accessibility model of both controls: the tree's roles, names, descriptions and states as
// the state and the scene give them, and its press actions doing what clicks do.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "chrome/Accessibility.h"
#include "chrome/KeyTargets.h"
#include "host/Keys.h"
#include "tests/chrome/MouseRibbon.h"
#include "tests/classic/ClassicMouseRibbon.h"

namespace corvane::chrome {
namespace {

using test::MouseRibbon;
using Event = MouseRibbon::Event;
using Role = AccessibleRole;

struct Line {
    Role role;
    std::string name;
    int depth;
    bool operator==(const Line&) const = default;
    friend void PrintTo(const Line& l, std::ostream* os) {
        *os << std::string(size_t(l.depth) * 2, ' ') << int(l.role) << " \"" << l.name << "\"";
    }
};

void flatten(const AccessibleNode& n, int depth, std::vector<Line>& out) {
    out.push_back({n.role, n.name, depth});
    for (const AccessibleNode& c : n.children) flatten(c, depth + 1, out);
}

std::vector<Line> lines(const AccessibleNode& root) {
    std::vector<Line> out;
    flatten(root, 0, out);
    return out;
}

const AccessibleNode* search(const AccessibleNode& n, const std::string& name) {
    if (n.name == name) return &n;
    for (const AccessibleNode& c : n.children) {
        if (const AccessibleNode* found = search(c, name)) return found;
    }
    return nullptr;
}

// The node with the key, which names it for as long as it keeps its place.
const AccessibleNode& keyed(const AccessibleNode& root, const std::string& key) {
    const AccessibleNode* n = findAccessible(root, key);
    if (!n) throw std::runtime_error("no node " + key);
    return *n;
}

// The first node with the name, depth first.
const AccessibleNode& node(const AccessibleNode& root, const std::string& name) {
    const AccessibleNode* n = search(root, name);
    if (!n) throw std::runtime_error("no node named " + name);
    return *n;
}

// The names of the nodes in a state, depth first.
std::vector<std::string> namesWhere(const AccessibleNode& root, bool AccessibleStates::*state) {
    std::vector<std::string> out;
    std::function<void(const AccessibleNode&)> visit = [&](const AccessibleNode& n) {
        if (n.states.*state) out.push_back(n.name);
        for (const AccessibleNode& c : n.children) visit(c);
    };
    visit(root);
    return out;
}

// The shared ribbon with a quick-access button, a two-line button with a tooltip that opens a
// menu, a text box and a tab that cannot be clicked.
class MainModel : public ::testing::Test {
protected:
    MainModel() {
        r.build();
        std::string id = "qa_save", caption = "Save\r\nAll", tip;
        host::Variant picture;
        r.control.AddTopButton(id, caption, picture, tip);
        std::string tid = "tab_view", tcap = "View";
        host::Flag visible = host::True;
        r.control.AddTab(tid, tcap, visible);
        r.control.TabHide("tab_view");
        std::string bid = "edit_paste", cat = "grpEdit", bcap = "paste special",
                    btip = "Paste with options";
        host::Flag more = host::True, split = host::True;
        r.control.AddButton(bid, cat, bcap, picture, more, btip, split);
        host::Flag subMenus = host::False;
        r.control.AddButtonMenu("edit_paste", "paste_text", "Text only", subMenus);
        std::string fid = "edit_find", fcap = "Find", ftip;
        r.control.AddTextBox(fid, cat, fcap, ftip, "txtFind", 1200);
        r.control.Refresh();
        r.container.clearLog();
    }

    AccessibleNode tree() { return accessibleTree(r.control); }
    void keys(const std::vector<const char*>& names) {
        for (const char* name : names) {
            const host::KeyEvent key = *host::parseKeyName(name);
            r.surface().keyDown(key);
            r.surface().keyUp(key);
        }
    }

    MouseRibbon r;
};

TEST_F(MainModel, TheTreeListsChromeTabsCategoriesAndItemsInReadingOrder) {
    const std::vector<Line> expected{
        {Role::Ribbon, "Ribbon", 0},
        {Role::PushButton, "Application menu", 1},
        {Role::ToolBar, "Quick access", 1},
        {Role::PushButton, "Save All", 2},
        {Role::TitleBar, "Ribbon Control", 1},
        {Role::PushButton, "Minimise", 1},
        {Role::PushButton, "Maximise", 1},
        {Role::PushButton, "Close", 1},
        {Role::PageTabList, "Ribbon tabs", 1},
        {Role::PageTab, "Home", 2},
        {Role::PageTab, "Insert", 2},
        {Role::PageTab, "View", 2},
        {Role::Panel, "Home", 1},
        {Role::Grouping, "File", 2},
        {Role::PushButton, "New", 3},
        {Role::PushButton, "Open", 3},
        {Role::PushButton, "File options", 3},
        {Role::Grouping, "Edit", 2},
        {Role::PushButton, "Copy", 3},
        {Role::PushButton, "Paste Special", 3},
        {Role::EditableText, "Find", 3},
    };
    EXPECT_EQ(lines(tree()), expected);

    // The custom-menu button joins the bar when it shows.
    r.control.ShowCustomMenu(host::True);
    r.control.Resize();
    const AccessibleNode shown = tree();
    const AccessibleNode& bar = node(shown, "Quick access");
    ASSERT_EQ(bar.children.size(), 2u);
    EXPECT_EQ(bar.children[1].name, "Customise quick access");
}

TEST_F(MainModel, NodesCarryTooltipsStatesAndTheirHitAreas) {
    const AccessibleNode root = tree();
    const AccessibleNode& paste = node(root, "Paste Special");
    EXPECT_EQ(paste.description, "Paste with options");
    EXPECT_TRUE(paste.states.hasPopup);
    EXPECT_FALSE(node(root, "New").states.hasPopup) << "an arrow mark is no menu";
    // A button without a tooltip is described by its caption on one line.
    EXPECT_EQ(node(root, "Open").description, "Open");

    EXPECT_TRUE(node(root, "Home").states.selected);
    EXPECT_FALSE(node(root, "Insert").states.selected);
    const AccessibleNode& hidden = node(root, "View");
    EXPECT_TRUE(hidden.states.unavailable);
    EXPECT_FALSE(hidden.pressable());
    EXPECT_FALSE(pressAccessible(r.surface(), hidden));
    EXPECT_TRUE(r.events().empty());

    const host::Element& hit = r.item("file_open");
    const AccessibleRect rect = node(root, "Open").rect;
    EXPECT_EQ(rect.left, hit.left());
    EXPECT_EQ(rect.top, hit.top());
    EXPECT_EQ(rect.width, hit.width());
    EXPECT_EQ(rect.height, hit.height());

    // A field is the field element, with its own rectangle, labelled by its item's caption.
    const AccessibleNode& find = node(root, "Find");
    ASSERT_TRUE(find.field.has_value());
    EXPECT_EQ(find.field->name, "txtBox");
    EXPECT_EQ(r.at("txtBox", find.field->index).tag(), "txtFind");
    EXPECT_EQ(find.rect.width, 1200);
    EXPECT_FALSE(find.pressable());
}

// What the focus frame can reach is focusable: the tabs that can be clicked and the body's
// items and fields, not the chrome that only the mouse or a key tip reaches.
TEST_F(MainModel, TheFocusFollowsTheFocusFrameOfKeyboardAccess) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(
        namesWhere(tree(), &AccessibleStates::focusable),
        (Names{"Home", "Insert", "New", "Open", "File options", "Copy", "Paste Special", "Find"}));
    EXPECT_EQ(namesWhere(tree(), &AccessibleStates::focused), Names{});

    struct Step {
        std::vector<const char*> keys;
        Names focused;
    };
    const std::vector<Step> steps{
        {{"Alt"}, {}},  // key tips, no frame yet
        {{"Right"}, {"Insert"}},
        {{"Left"}, {"Home"}},
        {{"Down"}, {"New"}},
        {{"Right"}, {"Open"}},
        {{"Tab"}, {"Copy"}},
        {{"Shift+Tab"}, {"New"}},
        {{"Escape"}, {"Home"}},
        {{"Escape"}, {}},
        // The item a frame leaves for a tab it selects: Down on Insert opens its body.
        {{"Alt", "Right", "Down"}, {"Table"}},
    };
    for (const Step& step : steps) {
        keys(step.keys);
        SCOPED_TRACE(*step.keys.begin());
        EXPECT_EQ(namesWhere(tree(), &AccessibleStates::focused), step.focused);
    }
    EXPECT_TRUE(node(tree(), "Insert").states.selected);
    // Acting on the focused item ends keyboard access, and the focus with it.
    keys({"Enter"});
    EXPECT_EQ(r.events(), (std::vector<Event>{{"TabClick", {"insert", "Insert"}},
                                              {"ButtonClick", {"ins_table", "Table"}}}));
    EXPECT_EQ(namesWhere(tree(), &AccessibleStates::focused), Names{});
}

TEST(AccessibleKeys, EachTargetOfKeyboardAccessNamesItsNode) {
    using Kind = KeyTarget::Kind;
    const std::pair<Kind, std::string> cases[] = {
        {Kind::AppButton, "app"}, {Kind::TopButton, "top/3"}, {Kind::Tab, "tab/3"},
        {Kind::Item, "item/3"},   {Kind::Field, "item/3"},    {Kind::Launcher, "launcher/3"},
        {Kind::None, ""},
    };
    for (const auto& [kind, key] : cases) {
        KeyTarget t;
        t.kind = kind;
        t.index = 3;
        EXPECT_EQ(accessibleKey(t), key);
    }
}

// Each press is the user's click: the events the click raises, in full.
TEST_F(MainModel, PressingANodeDoesWhatAClickOnItDoes) {
    struct Case {
        std::string key;
        Event event;
    };
    const std::vector<Case> cases{
        {"Open", {"ButtonClick", {"file_open", "Open"}}},
        {"File options", {"CatClick", {"grpFile", "File"}}},
        {"Application menu", {"MainMenuClick", {}}},
        {"Save All", {"MenuClick", {"qa_save", "Save\r\nAll"}}},
        {"Minimise", {"MinForm", {}}},
        {"Maximise", {"MaxForm", {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        r.container.clearLog();
        EXPECT_TRUE(pressAccessible(r.surface(), node(tree(), c.key)));
        EXPECT_EQ(r.events(), std::vector<Event>{c.event});
    }
}

TEST_F(MainModel, TwoPressesInARowAreTwoClicks) {
    pressAccessible(r.surface(), node(tree(), "Copy"));
    pressAccessible(r.surface(), node(tree(), "Copy"));
    EXPECT_EQ(r.events(), (std::vector<Event>{{"ButtonClick", {"edit_copy", "Copy"}},
                                              {"ButtonClick", {"edit_copy", "Copy"}}}));
}

TEST_F(MainModel, PressingATabSelectsItAndTheTreeFollows) {
    ASSERT_TRUE(pressAccessible(r.surface(), node(tree(), "Insert")));
    EXPECT_EQ(r.events(), (std::vector<Event>{{"TabClick", {"insert", "Insert"}}}));
    const AccessibleNode root = tree();
    EXPECT_FALSE(node(root, "Home").states.selected);
    EXPECT_TRUE(node(root, "Insert").states.selected);
    const AccessibleNode& body = keyed(root, "body");
    EXPECT_EQ(body.name, "Insert");
    ASSERT_EQ(body.children.size(), 1u);
    EXPECT_EQ(body.children[0].name, "Tables");
    ASSERT_EQ(body.children[0].children.size(), 1u);
    EXPECT_EQ(body.children[0].children[0].name, "Table");
}

TEST_F(MainModel, TheMaximiseButtonIsCalledRestoreWhileTheFormIsMaximised) {
    r.form->setWindowState(2);
    EXPECT_EQ(keyed(tree(), "max").name, "Restore");
    r.form->setWindowState(0);
    EXPECT_EQ(keyed(tree(), "max").name, "Maximise");
}

TEST_F(MainModel, TheCloseButtonRaisesCloseFormAndUnloadsTheForm) {
    ASSERT_TRUE(pressAccessible(r.surface(), node(tree(), "Close")));
    EXPECT_EQ(r.events(), (std::vector<Event>{{"CloseForm", {}}}));
    EXPECT_TRUE(r.form->unloaded());
}

TEST(AccessibleNames, LineBreaksBecomeSpaces) {
    EXPECT_EQ(oneLineName("New\r\nFile"), "New File");
    EXPECT_EQ(oneLineName("a\nb\rc"), "a b c");
    EXPECT_EQ(oneLineName(""), "");
}

// Tab and category captions are stored with "&" doubled and their labels show one; an item
// caption keeps a single "&", which its label takes as an access-key marker and does not show.
TEST(AccessibleNames, NodesAreNamedByTheTextTheirLabelsShow) {
    MouseRibbon r;
    r.addTab("tools", "tools & options");
    r.addCat("grpPrint", "tools", "print & export", true);
    r.addButton("print", "grpPrint", "print & export");
    r.addButton("exit", "grpPrint", "E&xit");
    const AccessibleNode root = accessibleTree(r.control);
    EXPECT_EQ(keyed(root, "tab/0").name, "Tools & Options");
    EXPECT_EQ(lines(keyed(root, "body")), (std::vector<Line>{
                                              {Role::Panel, "Tools & Options", 0},
                                              {Role::Grouping, "Print & Export", 1},
                                              {Role::PushButton, "Print  Export", 2},
                                              {Role::PushButton, "Exit", 2},
                                              {Role::PushButton, "Print & Export options", 2},
                                          }));
}

TEST(ClassicModel, TheClassicControlHasTheSameTreeAndPresses) {
    classic::test::ClassicMouseRibbon r;
    r.build();
    const AccessibleNode root = accessibleTree(r.control);
    // Its focus frame reaches the tabs, items and launchers, as the main control's does.
    using Names = std::vector<std::string>;
    EXPECT_EQ(namesWhere(root, &AccessibleStates::focusable),
              (Names{"Home", "Insert", "View", "New File", "Open", "File options", "Copy"}));
    EXPECT_EQ(namesWhere(root, &AccessibleStates::focused), Names{});
    EXPECT_EQ(node(root, "Undo Typing").name, "Undo Typing");
    EXPECT_EQ(node(root, "View").name, "View");
    EXPECT_TRUE(node(root, "Home").states.selected);
    EXPECT_EQ(node(root, "File").name, "File");
    EXPECT_EQ(node(root, "New File").role, Role::PushButton);
    EXPECT_EQ(node(root, "File options").name, "File options");
    EXPECT_EQ(node(root, "Customise quick access").role, Role::PushButton);

    ASSERT_TRUE(pressAccessible(r.surface(), node(root, "Open")));
    ASSERT_TRUE(pressAccessible(r.surface(), node(root, "Insert")));
    EXPECT_EQ(r.events(),
              (std::vector<classic::test::ClassicMouseRibbon::Event>{
                  {"ButtonClick", {"file_open", "Open"}}, {"TabClick", {"insert", "Insert"}}}));
    EXPECT_TRUE(node(accessibleTree(r.control), "Insert").states.selected);

    // The classic control maximises its form itself, and the button's name follows.
    ASSERT_TRUE(pressAccessible(r.surface(), node(accessibleTree(r.control), "Maximise")));
    EXPECT_EQ(r.form->windowState(), 2);
    EXPECT_EQ(keyed(accessibleTree(r.control), "max").name, "Restore");

    // The focused node is the one under the frame: Right from the active tab, then its first
    // item.
    const auto focused = [&](std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const host::KeyEvent key = *host::parseKeyName(name);
            r.surface().keyDown(key);
            r.surface().keyUp(key);
        }
        return namesWhere(accessibleTree(r.control), &AccessibleStates::focused);
    };
    EXPECT_EQ(focused({"Alt", "Right"}), Names{"View"});
    EXPECT_EQ(focused({"Down"}), Names{"Zoom"});
    EXPECT_EQ(focused({"Escape", "Escape"}), Names{});
}

}  // namespace
}  // namespace corvane::chrome
