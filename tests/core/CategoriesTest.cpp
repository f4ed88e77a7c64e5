// AddCat, AddButton and EditButton: the caption and tooltip rules with what goes back to the
// caller, the permission rule, pictures from the image list, the records, and the same calls
// through the dispatch table.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingSite.h"
#include "core/DEREdededUriderav.h"
#include "host/HostError.h"
#include "host/InMemoryImageList.h"

namespace corvane::core {
namespace {

using test::hostErrorOf;

// An initialised control showing tab "home" with category "grp", and an image list of three
// pictures keyed "open", "save" and "print".
class CategoriesTest : public ::testing::Test {
protected:
    // The order matters: the control is initialised first, and the tab exists before the category
    // that names it. AddTab gets named variables because its text and flag arguments are passed by
    // reference.
    void SetUp() override {
        c.Initialize();
        for (const char* key : {"open", "save", "print"}) images->add(key, 32, 32);
        c.ImageList(host::Variant(images));
        std::string id = "home", caption = "Home";
        host::Flag visible = host::True;
        c.AddTab(id, caption, visible);
        // This takes index 0 of the category records, so a test's own first category is at index 1
        // and the category count starts at 1.
        addCat("grp", "home", "group");
    }

    // The strings are taken by value so that AddCat can write into these local copies. The
    // returned caption is the local after the call: the rewritten text when the category was
    // accepted, the original when it was refused.
    std::string addCat(std::string id, std::string tab, std::string caption, bool dlg = false,
                       std::string toolTip = "") {
        host::Flag launcher = host::toFlag(dlg);
        c.AddCat(id, tab, caption, launcher, toolTip);
        return caption;
    }

    struct Button {
        std::string caption;
        std::string toolTip;
    };
    // Returns what the call wrote back into the caption and tooltip variables.
    Button addButton(std::string id, std::string caption, host::Variant picture = {},
                     std::string toolTip = "", bool split = false, std::string category = "grp") {
        // More is fixed at False here, so a test that needs it set calls AddButton directly.
        host::Flag more = host::False;
        host::Flag splitCaption = host::toFlag(split);
        c.AddButton(id, category, caption, picture, more, toolTip, splitCaption);
        return {caption, toolTip};
    }

    // Records count from 0, while the surface's element arrays show their first button at member
    // 1. With at(), a missing record throws and fails the test instead of reading past the end.
    const ItemRecord& item(size_t i) { return c.state().items.at(i); }

    // Tests compare a record's picture with what this list returns, so the fixture keeps its own
    // pointer to the list given to the control. Being declared before the control, it is destroyed
    // after it.
    std::shared_ptr<host::InMemoryImageList> images = std::make_shared<host::InMemoryImageList>();
    DEREdededUriderav c;
};

TEST_F(CategoriesTest, CategoryCaptionsDoubleAmpersandsAndStayOnOneLine) {
    struct Case {
        const char* given;
        const char* stored;
    };
    // Words are capitalised, outer spaces go but inner runs stay, and spaces around "|" are
    // dropped. A line break pair becomes one space. Each ampersand is doubled on its own, so "&&"
    // gives four.
    const Case cases[] = {
        {"print & export", "Print && Export"},
        {"  page  layout ", "Page  Layout"},
        {"file\\open | recent", "File\\Open|Recent"},
        {"two\r\nlines", "Two Lines"},
        {"&&", "&&&&"},
        {"", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.given);
        // The same identifier is used for every case, so the last record is read each time to get
        // the one belonging to this call.
        const std::string back = addCat("cat", "home", k.given);
        EXPECT_EQ(back, k.stored);
        EXPECT_EQ(c.state().categories.back().Caption, k.stored);
    }
}

TEST_F(CategoriesTest, CategoryRecordKeepsIdentifiersLauncherAndTooltip) {
    addCat("Tools_1", "Home", "tools", true, "Tools\r\noptions");
    addCat("plain", "home", "plain", false);
    const CategoryRecord& tools = c.state().categories.at(1);
    EXPECT_EQ(tools.ID, "Tools_1");
    EXPECT_EQ(tools.Tab, "Home");  // not checked against the tabs
    // The launcher flag is stored as the text "True" or "False", not as a host flag, so it has to
    // be compared as a string.
    EXPECT_EQ(tools.DlgButton, "True");
    EXPECT_EQ(tools.ToolTip, "Tools\r\noptions");  // kept as given
    EXPECT_EQ(c.state().categories.at(2).DlgButton, "False");
    EXPECT_EQ(c.state().categoryCount, 3);
}

TEST_F(CategoriesTest, ButtonCaptionsSplitAndTooltipsComeBackOnOneLine) {
    struct Case {
        const char* name;
        const char* caption;
        const char* toolTip;
        bool split;
        const char* storedCaption;
        const char* storedToolTip;
        const char* backCaption;
        const char* backToolTip;
    };
    // Splitting turns the space into a line break in the stored caption. Without a tooltip, the
    // caption on one line becomes the stored tooltip and is also what the caller gets back, while
    // the caller's tooltip stays empty. With a tooltip, the caller gets the caption with its
    // break. Ampersands are not doubled as they are for categories.
    const Case cases[] = {
        {"ampersands kept", "print & export", "", false, "Print & Export", "Print & Export",
         "Print & Export", ""},
        {"split, no tooltip", "new file", "", true, "New\r\nFile", "New File", "New File", ""},
        {"split with tooltip", "new file", "Make one", true, "New\r\nFile", "Make one",
         "New\r\nFile", "Make one"},
        {"tooltip lines joined by a space", "Open", "Open a\r\nfile", false, "Open", "Open a file",
         "Open", "Open a file"},
        {"caller's line break in the caption", "save\r\nas", "", false, "Save\r\nAs", "Save As",
         "Save As", ""},
        {"not split", "new file", "", false, "New File", "New File", "New File", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Button back = addButton("b", k.caption, {}, k.toolTip, k.split);
        const ItemRecord& r = c.state().items.back();
        EXPECT_EQ(r.Caption, k.storedCaption);
        EXPECT_EQ(r.ToolTip, k.storedToolTip);
        EXPECT_EQ(back.caption, k.backCaption);
        EXPECT_EQ(back.toolTip, k.backToolTip);
    }
}

TEST_F(CategoriesTest, ButtonRecordIsAPlainButtonInItsCategory) {
    addButton("file_new", "new file", host::Variant(int16_t(2)), "", true);
    const ItemRecord& r = item(0);
    EXPECT_EQ(r.ID, "file_new");
    EXPECT_EQ(r.SubCat, "grp");
    EXPECT_EQ(r.Picture, images->picture(2));  // the list's own picture, shared
    EXPECT_EQ(r.More, host::False);
    EXPECT_EQ(r.Name, "");
    EXPECT_EQ(r.Kind, "");
    EXPECT_EQ(r.Width, 0);
    EXPECT_EQ(r.Label, "");
    // Shown in its category, with its split caption.
    host::Surface& s = c.surface();
    // Member 0 is the design element, so the first button placed is member 1 in both arrays.
    EXPECT_EQ(s.array("ButMouse")[1].tag(), "file_new");
    EXPECT_EQ(s.array("Button_Caption")[1].caption(), "New\r\nFile");
    EXPECT_EQ(s.array("ButMouse")[1].toolTip(), "New File");
}

TEST_F(CategoriesTest, PictureArgumentsSelectByIntegerPositionOrKey) {
    struct Case {
        const char* name;
        host::Variant picture;
        int position;  // 0: no picture
    };
    // Only a 16-bit integer counts as a position, from 1 to the list's size of 3, so 0 and 4
    // select nothing. The value 2 selects a picture as an Integer but not as a Long or Double.
    // Text is looked up as a key, ignoring case.
    const Case cases[] = {
        {"Integer position", host::Variant(int16_t(3)), 3},
        {"key in another case", host::Variant("SAVE"), 2},
        {"empty", host::Variant(), 0},
        {"empty text", host::Variant(""), 0},
        {"Long position", host::Variant(int32_t(2)), 0},
        {"Double position", host::Variant(2.0), 0},
        {"position 0", host::Variant(int16_t(0)), 0},
        {"position beyond the list", host::Variant(int16_t(4)), 0},
        {"unknown key", host::Variant("close"), 0},
        {"a picture object", host::Variant(images->picture(1)), 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The count is copied before the call because the control's state changes underneath it.
        // Every case reuses the identifier "b", so the rising count also shows that duplicates are
        // accepted.
        const int16_t before = c.state().itemCount;
        addButton("b", "button", k.picture);
        // The button is recorded whether or not the picture was found.
        ASSERT_EQ(c.state().itemCount, before + 1);
        // This compares picture objects, so an equal copy would not pass.
        EXPECT_EQ(c.state().items.back().Picture,
                  k.position ? images->picture(k.position) : nullptr);
    }

    // Without an image list nothing is selected, and the button is still added.
    c.ImageList(host::Variant::nothing());
    // Position 1 was valid while the list was set, so the null picture here comes from the missing
    // list alone.
    addButton("b", "button", host::Variant(int16_t(1)));
    EXPECT_EQ(c.state().items.back().Picture, nullptr);
}

TEST_F(CategoriesTest, RefusedEntriesChangeNothingAndLayNothingOut) {
    c.UsePermissions(host::True);
    // Permitted identifiers are separated by semicolons. The category "grp" is not among them but
    // already exists, having been added before permissions were switched on.
    c.Permissions("grp_ok;btn_ok");
    host::Element& marker = c.surface().array("Button_left")[0];
    marker.setVisible(true);  // any pass would hide it

    std::string caption = "refused & kept";
    host::Flag dlg = host::False;
    std::string id = "grp_no", tab = "home";
    // An accepted call would have capitalised this caption and doubled its ampersand, so getting
    // it back unchanged shows that the refusal comes before any rewriting.
    c.AddCat(id, tab, caption, dlg, "");
    EXPECT_EQ(caption, "refused & kept");
    EXPECT_EQ(c.state().categoryCount, 1);

    const Button back = addButton("btn_no", "refused\r\nbutton", {}, "tip\r\nline", true);
    EXPECT_EQ(back.caption, "refused\r\nbutton");
    EXPECT_EQ(back.toolTip, "tip\r\nline");
    EXPECT_EQ(c.state().itemCount, 0);
    // Still visible after both refused calls, so neither ran a layout pass. The permitted button
    // below hides it, which proves that the marker does detect one.
    EXPECT_TRUE(marker.visible());

    // The permission matches ignoring case, and it is the button's own identifier that counts: its
    // category "grp" is not in the permitted list.
    addButton("BTN_OK", "allowed");
    EXPECT_EQ(c.state().itemCount, 1);
    EXPECT_FALSE(marker.visible());
}

TEST_F(CategoriesTest, ButtonOfAnUnknownCategoryIsRecordedButNeverShown) {
    addButton("lost", "lost", {}, "", false, "nowhere");
    EXPECT_EQ(c.state().itemCount, 1);
    // An upper bound of 0 means that only the design member exists, so no element was loaded for
    // this button.
    EXPECT_EQ(c.surface().array("ButMouse").ubound(), 0);
}

TEST_F(CategoriesTest, FullListsTakeNoMoreAndOverwriteNothing) {
    ControlState& st = c.state();
    // The counts are 16-bit and 32767 is their largest value, so one more entry could not be
    // counted. Each list and its count are set together because the control keeps them in step.
    st.categories.resize(32767);
    st.categoryCount = 32767;
    st.categories.back().Caption = "Last";
    st.items.resize(32767);
    st.itemCount = 32767;
    st.items.back().ToolTip = "Last";

    // The launcher flag, tooltip and picture differ from the blank last records, so writing over
    // one of those records would show in the checks below.
    addCat("one", "home", "one more", true, "tip");
    addButton("one", "one more", host::Variant(int16_t(1)), "tip");
    EXPECT_EQ(st.categoryCount, 32767);
    EXPECT_EQ(st.categories.size(), 32767u);
    EXPECT_EQ(st.categories.back().Caption, "Last");
    EXPECT_EQ(st.categories.back().DlgButton, "");
    EXPECT_EQ(st.itemCount, 32767);
    EXPECT_EQ(st.items.back().ToolTip, "Last");
    EXPECT_EQ(st.items.back().Picture, nullptr);
}

TEST_F(CategoriesTest, EditButtonChangesTheFirstMatchIgnoringCase) {
    addButton("file_save", "save", host::Variant(int16_t(2)));
    addButton("FILE_SAVE", "second");
    std::string toolTip;
    host::Flag more = host::True, split = host::False;
    host::Variant picture("print");
    // The two trailing texts are the label and a new identifier; an empty identifier keeps the old
    // one. The empty tooltip is filled from the new caption, but "Save\r\nAs" gives "SaveAs" here
    // where AddButton would give "Save As".
    c.EditButton("File_Save", "save\r\nas", picture, more, toolTip, split, "Label", "");

    const ItemRecord& r = item(0);
    EXPECT_EQ(r.Caption, "Save\r\nAs");
    EXPECT_EQ(r.ToolTip, "SaveAs");  // line breaks removed, not replaced
    EXPECT_EQ(r.Picture, images->picture(3));
    EXPECT_EQ(r.More, host::True);
    EXPECT_EQ(r.Label, "Label");
    EXPECT_EQ(r.SubCat, "grp");
    // Identifiers may repeat, and an edit stops at the first match, so the later duplicate keeps
    // its caption.
    EXPECT_EQ(item(1).Caption, "Second");
    // The pass ran: the edited caption shows.
    EXPECT_EQ(c.surface().array("Button_Caption")[1].caption(), "Save\r\nAs");
}

TEST_F(CategoriesTest, EditButtonDefaultsClearMoreTooltipLabelAndPicture) {
    host::Variant picture(int16_t(1));
    host::Flag more = host::True, split = host::False;
    std::string toolTip = "Tip";
    std::string id = "b", cat = "grp", caption = "button";
    // The button starts with a picture, More set and a tooltip of its own, so the edit below has
    // something to clear.
    c.AddButton(id, cat, caption, picture, more, toolTip, split);

    host::Variant none;
    host::Flag noMore = host::False;
    std::string noTip;
    // An edit replaces the whole set of values: empty arguments clear what was stored rather than
    // leaving it. The tooltip therefore follows the new caption instead of staying "Tip".
    c.EditButton("b", "edited & done", none, noMore, noTip, split, "", "");
    const ItemRecord& r = item(0);
    EXPECT_EQ(r.Caption, "Edited & Done");
    EXPECT_EQ(r.ToolTip, "Edited & Done");
    EXPECT_EQ(r.More, host::False);
    EXPECT_EQ(r.Picture, nullptr);
    EXPECT_EQ(r.Label, "");

    std::string lines = "two\r\nlines";
    // A given tooltip also loses its line breaks without gaining a space, and its words are not
    // capitalised. The second edit finds "b" again because the first passed no new identifier.
    c.EditButton("b", "x", none, noMore, lines, split, "", "");
    EXPECT_EQ(lines, "twolines");  // written back
    EXPECT_EQ(item(0).ToolTip, "twolines");
}

TEST_F(CategoriesTest, EditButtonWithANewIdentifierOrAnUnknownOneDoesNotCarryOver) {
    addButton("old", "button");
    host::Variant none;
    host::Flag f = host::False;
    std::string tip;
    // The record is found by its old identifier and then takes the new one, so a later call using
    // "old" matches nothing.
    c.EditButton("old", "renamed", none, f, tip, f, "", "new");
    EXPECT_EQ(item(0).ID, "new");

    host::Element& marker = c.surface().array("Button_left")[0];
    marker.setVisible(true);
    c.EditButton("old", "lost", none, f, tip, f, "", "");
    EXPECT_EQ(item(0).Caption, "Renamed");
    EXPECT_TRUE(marker.visible());  // nothing was laid out
}

// The dispatch table's invokers convert the arguments and write the by-reference ones back.
TEST_F(CategoriesTest, DispatchWritesBackAndRejectsArgumentsThatDoNotConvert) {
    // The arguments sit in a named list because the invoker writes results back into it, at the
    // same positions as AddCat's parameters.
    host::Args cat{host::Variant("grp2"), host::Variant("home"), host::Variant("print & export"),
                   host::Variant::boolean(true), host::Variant("tip")};
    c.call("AddCat", cat);
    EXPECT_EQ(cat[2], host::Variant("Print && Export"));
    EXPECT_EQ(cat[3], host::Variant::boolean(true));
    EXPECT_EQ(c.state().categories.back().DlgButton, "True");

    host::Args button{host::Variant("b1"),           host::Variant("grp2"),
                      host::Variant("new file"),     host::Variant("OPEN"),
                      host::Variant::boolean(false), host::Variant(""),
                      host::Variant::boolean(true)};
    c.call("AddButton", button);
    // The split caption comes back on one line because the tooltip argument is empty, just as in a
    // direct call.
    EXPECT_EQ(button[2], host::Variant("New File"));
    EXPECT_EQ(button[3], host::Variant("OPEN"));  // the picture argument is not changed
    EXPECT_EQ(item(0).Caption, "New\r\nFile");
    EXPECT_EQ(item(0).Picture, images->picture(1));

    // Only the required arguments: the optional ones take their defaults.
    host::Args edit{host::Variant("B1"), host::Variant("edited"), host::Variant(int16_t(2))};
    c.call("EditButton", edit);
    EXPECT_EQ(item(0).Caption, "Edited");
    EXPECT_EQ(item(0).Picture, images->picture(2));
    // Empty values hold the places of the picture and More so that the tooltip lands at index 4,
    // where its written-back text is read.
    host::Args editTip{host::Variant("b1"), host::Variant("x"), host::Variant(), host::Variant(),
                       host::Variant("a\r\nb")};
    c.call("EditButton", editTip);
    EXPECT_EQ(editTip[4], host::Variant("ab"));

    host::Args bad{host::Variant("grp3"), host::Variant("home"), host::Variant("c"),
                   host::Variant("not a flag"), host::Variant("")};
    // The conversion fails before AddCat runs, so the count stays at 2: "grp" from the setup and
    // "grp2" from above.
    EXPECT_EQ(hostErrorOf([&] { c.call("AddCat", bad); }), host::err::TypeMismatch);
    EXPECT_EQ(c.state().categoryCount, 2);

    host::Args none;
    // A result of 0 means that no host error was raised, so the control still takes calls after
    // the rejected one.
    EXPECT_EQ(hostErrorOf([&] { c.call("Refresh", none); }), 0);
}

}  // namespace
}  // namespace corvane::core
