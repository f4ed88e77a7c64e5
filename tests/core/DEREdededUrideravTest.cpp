// The main control's simple properties, Font, ParentForm and Clear, through its typed members.
#include "core/DEREdededUriderav.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingSite.h"
#include "core/StepGuard.h"
#include "host/HostError.h"

namespace corvane::core {
namespace {

using test::RecordingSite;

// The four counters are checked as one sum, so a failure shows the total and not which list was
// filled.
TEST(DEREdededUriderav, StartsWithEmptyStateAndTheDesignSurface) {
    DEREdededUriderav c;
    const ControlState& s = c.state();
    EXPECT_EQ(s.tabCount + s.categoryCount + s.itemCount + s.topButtonCount, 0);
    EXPECT_TRUE(s.tabs.empty() && s.categories.empty() && s.items.empty() && s.topButtons.empty());
    EXPECT_EQ(s.ImageSize, 0);
    EXPECT_EQ(s.UsePermissions, host::False);
    EXPECT_EQ(s.Theme, 0);
    // An array counts once here, through its design member 0, because no further members are
    // loaded yet. The tests of Clear expect the same 62 afterwards.
    EXPECT_EQ(c.surface().order().size(), 62u);
    EXPECT_EQ(c.typeName(), "DEREdededUriderav");
}

TEST(DEREdededUriderav, EachSetterStoresAndSendsItsNotice) {
    // None of the lambdas captures anything, so they convert to plain function pointers and take
    // the control as a parameter. That lets one case run against a control with a site and again
    // against one without.
    struct Case {
        const char* key;
        void (*set)(DEREdededUriderav&);
        bool (*stored)(const DEREdededUriderav&);
    };
    const Case cases[] = {
        {"ImageSize", [](DEREdededUriderav& c) { c.ImageSize(3); },
         [](const DEREdededUriderav& c) { return c.ImageSize() == 3; }},
        {"UsePermissions", [](DEREdededUriderav& c) { c.UsePermissions(host::True); },
         [](const DEREdededUriderav& c) { return c.UsePermissions() == host::True; }},
        {"Permissions", [](DEREdededUriderav& c) { c.Permissions("file;edit"); },
         [](const DEREdededUriderav& c) { return c.Permissions() == "file;edit"; }},
        // Stored as given: the tests that read it decide what counts as true.
        {"ShowCustomMenu", [](DEREdededUriderav& c) { c.ShowCustomMenu(1); },
         [](const DEREdededUriderav& c) { return c.ShowCustomMenu() == 1; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        RecordingSite site;
        DEREdededUriderav c(&site);
        k.set(c);
        EXPECT_TRUE(k.stored(c));
        // The whole list is compared, so a second notice or one under another name fails as well
        // as a missing one.
        EXPECT_EQ(site.notices, std::vector<std::string>{k.key});
        EXPECT_EQ(c.surface().repaintCount(), 0);  // nothing is laid out or painted

        // The site is optional: without one the setter must still store its value and simply has
        // nobody to notify.
        DEREdededUriderav noSite;
        k.set(noSite);
        EXPECT_TRUE(k.stored(noSite));
    }
}

TEST(DEREdededUriderav, ImageSizeOutside16BitsLeavesTheFieldUnchanged) {
    struct Case {
        int32_t value;
        int16_t expected;
    };
    // Both 16-bit limits are tried from either side: 32767 and -32768 are stored, while 32768 and
    // -32769 leave the 2 set just before. Cutting 70000 down to 16 bits would give 4464 (70000 -
    // 65536), which the expected 2 rules out.
    const Case cases[] = {
        {70000, 2}, {32768, 2}, {-32769, 2}, {32767, 32767}, {-32768, -32768}, {0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.value);
        RecordingSite site;
        DEREdededUriderav c(&site);
        c.ImageSize(2);
        c.ImageSize(k.value);
        EXPECT_EQ(c.ImageSize(), k.expected);
        // The notice is the next step and runs either way.
        EXPECT_EQ(site.notices, (std::vector<std::string>{"ImageSize", "ImageSize"}));
    }
}

TEST(DEREdededUriderav, FontCopiesNameSizeAndCharsetIntoTheControlsOwnFont) {
    DEREdededUriderav c;
    // Keeping the reference lets the test show later that the setter changed this object in place
    // and did not swap in another one.
    const host::FontRef own = c.Font();
    ASSERT_TRUE(own);
    const int repaints = c.surface().repaintCount();

    // Each value set here differs from a default description, so the fields that were copied can
    // be told from those that were left alone.
    host::FontDesc d;
    d.name = "Verdana";
    d.size = 12;
    d.charset = 2;
    d.bold = true;
    d.italic = true;
    auto given = std::make_shared<host::Font>(d);
    c.Font(given);

    EXPECT_EQ(c.Font(), own);  // still the control's own object, not the one given
    EXPECT_EQ(own->desc().name, "Verdana");
    EXPECT_EQ(own->desc().size, 12);
    EXPECT_EQ(own->desc().charset, 2);
    EXPECT_FALSE(own->desc().bold);  // only name, size and character set are copied
    EXPECT_FALSE(own->desc().italic);
    EXPECT_EQ(c.surface().repaintCount(), repaints + 1);

    // A later change to the given font does not reach the control.
    given->setName("Arial");
    EXPECT_EQ(own->desc().name, "Verdana");

    // The elements keep their design fonts.
    EXPECT_EQ(c.surface().single("Titulo").font(), host::FontDesc{});
    // Barra uses Verdana by design too, so its name proves nothing; the size of 9.75 instead of
    // the given 12 shows that the control's font was not passed on to it.
    EXPECT_EQ(c.surface().single("Barra").font().name, "Verdana");
    EXPECT_EQ(c.surface().single("Barra").font().size, 9.75);
    EXPECT_EQ(c.surface().single("ButtonRibbon").font().name, "MS Sans Serif");
}

// A late-bound font-like object that has a name and a character set but no size.
class SizelessFont : public host::Object {
public:
    // A request for the size matches neither name and goes to the base class, which has no such
    // property to give. This is the one copy that fails in the test below.
    host::Variant get(std::string_view name, const host::Args& args) override {
        if (host::sameName(name, "Name")) return host::Variant("Courier");
        if (host::sameName(name, "Charset")) return host::Variant(int16_t(177));
        return Object::get(name, args);
    }
};

// Each copy is a step of its own: the size keeps its 8.25 while name and character set still
// arrive, and the single repaint follows whatever failed before it.
TEST(DEREdededUriderav, FontSkipsEachCopyThatFails) {
    DEREdededUriderav c;
    const int repaints = c.surface().repaintCount();
    c.Font(std::make_shared<SizelessFont>());
    EXPECT_EQ(c.Font()->desc().name, "Courier");
    EXPECT_EQ(c.Font()->desc().size, 8.25);
    EXPECT_EQ(c.Font()->desc().charset, 177);
    EXPECT_EQ(c.surface().repaintCount(), repaints + 1);

    // Nothing: every copy fails, the repaint still runs.
    c.Font(host::ObjectRef());
    EXPECT_EQ(c.Font()->desc().name, "Courier");
    EXPECT_EQ(c.surface().repaintCount(), repaints + 2);
}

TEST(DEREdededUriderav, ParentFormStoresWhateverObjectItIsGiven) {
    DEREdededUriderav c;
    auto form = std::make_shared<host::Object>();
    c.ParentForm(host::Variant(form));
    EXPECT_EQ(c.state().parentForm.toObject(), form);
    auto other = std::make_shared<host::Font>();
    c.ParentForm(host::Variant(other));
    EXPECT_EQ(c.state().parentForm.toObject(), other);
    c.ParentForm(host::Variant::nothing());
    EXPECT_TRUE(c.state().parentForm.isNothing());
}

// The arrays of the four run-time groups.
const std::vector<std::string> GroupArrays = {
    "RibbonTopImage",    "RibbonTop_over",   "TBMouse",
    "Tab_caption",       "Tab_left",         "Tab_center",
    "Tab_right",         "Tab_left_over",    "Tab_center_over",
    "Tab_right_over",    "TabMouse",         "Cat_Left_off",
    "Cat_Center_off",    "Cat_Right_off",    "Cat_Left_on",
    "Cat_Center_on",     "Cat_Right_on",     "Cat_Caption",
    "CatMouse",          "Cat_Dlg",          "Cat_Dlg_on",
    "Cat_Dlg_over",      "Button_left",      "Button_center",
    "Button_right",      "Button_left_over", "Button_center_over",
    "Button_right_over", "Button_Caption",   "Button_Icon",
    "Button_Text",       "Glip_off",         "Glip_on",
    "ButMouse",          "txtBox",           "cboBox",
    "datePick",          "progBar",
};

// A control with three members in every group, records in every list, the field design members
// and the stores filled, and every field that Clear keeps set.
class ClearTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::Surface& s = c.surface();
        for (const std::string& name : GroupArrays) {
            // With design member 0 each array now holds members 0 to 3, a count of 4 and an upper
            // bound of 3, which Clear has to bring back to 1 and 0.
            for (int i = 1; i <= 3; ++i) s.array(name).load(i).setVisible(true);
        }
        ControlState& st = c.state();
        for (int i = 0; i < 2; ++i) {
            st.appendTab({"tab" + std::to_string(i), "Tab", host::True});
            st.appendCategory({"cat", "Cat", "tab0", "False", ""});
            ItemRecord item;
            item.ID = "item";
            st.appendItem(item);
            st.appendTopButton({"top", "Top"});
        }
        s.array("txtBox")[0].setText("typed");
        s.array("cboBox")[0].addItem("one");
        host::Element& prog = s.array("progBar")[0];
        // The values 5, 80 and 40 all differ from the design values 0, 100 and 0, so the test can
        // see each of them being reset.
        prog.setMin(5);
        prog.setMax(80);
        prog.setValue(40);
        s.single("cboMaster").addItem("cboA|one");
        s.single("cboMenus").addItem("menu");
        s.single("cboMenus1").addItem("scratch");

        st.imageList = host::Variant(std::make_shared<host::Object>());
        st.activeTabId = "tab1";
        st.Caption = "Host - Document";
        st.Theme = 2;
        form = std::make_shared<host::Object>();
        c.ParentForm(host::Variant(form));
        c.ImageSize(3);
        c.ImageSize(70000);
        c.Permissions("tab0");
        c.UsePermissions(host::True);
        c.ShowCustomMenu(host::True);
        // The setters above have sent their notices to the site. Dropping them here means that
        // anything found in the list later was sent by Clear.
        site.notices.clear();
    }

    // The site is declared before the control because the control is built with its address.
    // Members are destroyed in reverse order, so the site also outlives the control.
    RecordingSite site;
    DEREdededUriderav c{&site};
    host::ObjectRef form;
};

TEST_F(ClearTest, EmptiesListsGroupsAndFieldsAndKeepsTheRest) {
    host::Surface& s = c.surface();
    // The count is taken after the set-up, so the comparison at the end covers Clear alone.
    const int repaints = s.repaintCount();
    c.Clear();

    const ControlState& st = c.state();
    EXPECT_EQ(st.tabCount, 0);
    EXPECT_EQ(st.categoryCount, 0);
    EXPECT_EQ(st.itemCount, 0);
    EXPECT_EQ(st.topButtonCount, 0);
    EXPECT_TRUE(st.tabs.empty() && st.categories.empty() && st.items.empty() &&
                st.topButtons.empty());
    EXPECT_TRUE(st.imageList.isNothing());

    for (const std::string& name : GroupArrays) {
        EXPECT_EQ(s.array(name).count(), 1) << name;
        EXPECT_EQ(s.array(name).ubound(), 0) << name;
    }
    // The set-up loaded 38 x 3 = 114 members beside the 62 design elements; none of them may stay
    // behind in the stacking order.
    EXPECT_EQ(s.order().size(), 62u);

    EXPECT_EQ(s.array("txtBox")[0].text(), "");
    EXPECT_EQ(s.array("cboBox")[0].listCount(), 0);
    const host::Element& prog = s.array("progBar")[0];
    EXPECT_EQ(prog.max(), 100);
    EXPECT_EQ(prog.min(), 0);
    EXPECT_EQ(prog.value(), 0);
    EXPECT_EQ(s.single("cboMaster").listCount(), 0);
    EXPECT_EQ(s.single("cboMenus").listCount(), 0);
    EXPECT_EQ(s.single("cboMenus1").entries(), std::vector<std::string>{"scratch"});

    EXPECT_EQ(st.activeTabId, "tab1");
    EXPECT_EQ(st.Caption, "Host - Document");
    EXPECT_EQ(st.Theme, 2);
    EXPECT_EQ(st.ImageSize, 3);  // 70,000 never got in
    EXPECT_EQ(st.Permissions, "tab0");
    EXPECT_EQ(st.UsePermissions, host::True);
    EXPECT_EQ(st.ShowCustomMenu, host::True);
    EXPECT_EQ(st.parentForm.toObject(), form);

    // Design members keep their design values, and nothing is laid out, painted or notified.
    EXPECT_EQ(s.array("Tab_caption")[0].caption(), "Aba 01");
    EXPECT_EQ(s.array("Button_center")[0].left(), 3360);
    EXPECT_EQ(s.repaintCount(), repaints);
    EXPECT_TRUE(site.notices.empty());

    // The lists start again at record 0.
    EXPECT_TRUE(c.state().appendTab({"again", "Again", host::True}));
    EXPECT_EQ(c.state().tabs.size(), 1u);
    EXPECT_EQ(c.state().tabs[0].ID, "again");
}

// Clear must not rely on unbroken or matching indexes within a group. TBMouse holds 0, 1, 3 and 6
// here, Tab_left lacks 2, TabMouse reaches 5 and Button_Icon reaches 9, so unloading by a common
// range meets members that do not exist.
TEST_F(ClearTest, AFailedUnloadIsSkippedAndTheRestGoOn) {
    host::Surface& s = c.surface();
    // A gap in one array and a group whose arrays disagree on the upper bound.
    s.array("TBMouse").unload(2);
    s.array("TBMouse").load(6);
    s.array("Tab_left").unload(2);
    s.array("TabMouse").load(5);
    s.array("Button_Icon").load(9);
    // The record of skipped steps is not tied to this control and may already hold entries, so
    // only its growth during Clear is tested.
    const int skippedBefore = skippedSteps().count;

    c.Clear();

    for (const std::string& name : GroupArrays) EXPECT_EQ(s.array(name).count(), 1) << name;
    EXPECT_GT(skippedSteps().count, skippedBefore);
    // The error number kept is that of a skipped unload, which shows that the gaps caused the
    // skips and not some other failure.
    EXPECT_EQ(skippedSteps().number, host::err::ElementNotLoaded);
}

// The second call finds empty lists and arrays holding only member 0. It must leave that design
// member loaded and the active tab identifier as it was.
TEST_F(ClearTest, ClearingTwiceIsHarmless) {
    c.Clear();
    c.Clear();
    for (const std::string& name : GroupArrays) EXPECT_EQ(c.surface().array(name).count(), 1);
    EXPECT_EQ(c.state().tabCount, 0);
    EXPECT_EQ(c.state().activeTabId, "tab1");
}

}  // namespace
}  // namespace corvane::core
