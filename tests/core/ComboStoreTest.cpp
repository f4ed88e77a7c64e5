// The combo-box entry store (AddComboBoxItem, ComboBoxRefresh, ComboBoxClear) and the five field
// lookups, on field members loaded and tagged the way item placement leaves them.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/DEREdededUriderav.h"

namespace corvane::core {

// The lookups are internal routines; the tests call them alone through this friend.
struct ComboStoreAccess {
    using Lookup = int16_t (DEREdededUriderav::*)(const std::string&);
    static Lookup find(const std::string& array) {
        if (array == "cboBox") return &DEREdededUriderav::FindComboBox;
        if (array == "txtBox") return &DEREdededUriderav::FindTextBox;
        if (array == "datePick") return &DEREdededUriderav::FindDatePicker;
        if (array == "progBar") return &DEREdededUriderav::FindProgressBar;
        return &DEREdededUriderav::FindLabelText;
    }
};

namespace {

using host::Variant;
using Entries = std::vector<std::string>;

struct Store {
    // Loads one combo box member per tag from 1 upward, as a layout pass does.
    explicit Store(std::initializer_list<const char*> tags) {
        int i = 1;
        for (const char* tag : tags) c.surface().array("cboBox").load(i++).setTag(tag);
    }
    Entries shown(int member) { return c.surface().array("cboBox")[member].entries(); }
    Entries stored() { return c.surface().single("cboMaster").entries(); }

    DEREdededUriderav c;
};

TEST(ComboStore, EntriesShowInTheirComboBoxAfterARefresh) {
    Store s{"cboCity", "cboColour"};
    s.c.AddComboBoxItem("cboCity", "Paris");
    s.c.AddComboBoxItem("cboColour", "Red");
    s.c.AddComboBoxItem("CBOCITY", "Rome");      // names match ignoring case
    s.c.AddComboBoxItem(" cboCity ", " Oslo ");  // both halves are trimmed when read back
    s.c.AddComboBoxItem("cboCity", "a|b");       // the text ends at its first "|"
    s.c.AddComboBoxItem("cboNowhere", "Lost");   // no combo box of that name
    EXPECT_EQ(s.stored(), (Entries{"cboCity|Paris", "cboColour|Red", "CBOCITY|Rome",
                                   " cboCity | Oslo ", "cboCity|a|b", "cboNowhere|Lost"}));
    EXPECT_EQ(s.shown(1), Entries{});  // not before the refresh

    s.c.ComboBoxRefresh();
    EXPECT_EQ(s.shown(1), (Entries{"Paris", "Rome", "Oslo", "a"}));
    EXPECT_EQ(s.shown(2), Entries{"Red"});
    EXPECT_EQ(s.shown(0), Entries{});

    // A refresh starts every combo box empty, so a second one adds nothing twice and drops what
    // the store does not hold.
    s.c.surface().array("cboBox")[2].addItem("stray");
    s.c.ComboBoxRefresh();
    EXPECT_EQ(s.shown(1), (Entries{"Paris", "Rome", "Oslo", "a"}));
    EXPECT_EQ(s.shown(2), Entries{"Red"});
}

TEST(ComboStore, EntriesGoToTheLowestMemberOfTheirName) {
    Store s{"cboCity", "CBOcity"};
    s.c.AddComboBoxItem("cbocity", "Paris");
    s.c.ComboBoxRefresh();
    EXPECT_EQ(s.shown(1), Entries{"Paris"});
    EXPECT_EQ(s.shown(2), Entries{});
}

// A stored entry is read as name "|" text, so a name holding "|" ends at it: its entries go to
// the combo box named by its first part, and clearing the whole name finds none of them.
TEST(ComboStore, NameHoldingTheSeparatorEndsAtIt) {
    Store s{"a|b", "a"};
    s.c.AddComboBoxItem("a|b", "x");
    s.c.ComboBoxRefresh();
    EXPECT_EQ(s.shown(1), Entries{});
    EXPECT_EQ(s.shown(2), Entries{"b"});

    s.c.ComboBoxClear("a|b");
    EXPECT_EQ(s.stored(), Entries{"a|b|x"});
    s.c.ComboBoxClear("A");
    EXPECT_EQ(s.stored(), Entries{});
}

TEST(ComboStore, ComboBoxClearRemovesOneNameAndRefillsTheOthers) {
    Store s{"cboCity", "cboColour"};
    s.c.AddComboBoxItem("cboCity", "Paris");
    s.c.AddComboBoxItem(" cboCity", "Rome");  // next to another entry that goes
    s.c.AddComboBoxItem("cboColour", "Red");
    s.c.AddComboBoxItem("cboColour", "Blue");
    s.c.AddComboBoxItem("cboCity2", "Lima");  // a name that only starts the same
    s.c.ComboBoxClear("CBOCITY");
    EXPECT_EQ(s.stored(), (Entries{"cboColour|Red", "cboColour|Blue", "cboCity2|Lima"}));
    EXPECT_EQ(s.shown(1), Entries{});
    EXPECT_EQ(s.shown(2), (Entries{"Red", "Blue"}));  // refilled without a separate refresh

    // The name given is not trimmed.
    s.c.ComboBoxClear(" cboColour");
    EXPECT_EQ(s.stored().size(), 3u);
}

TEST(ComboStore, ClearForgetsEveryEntry) {
    Store s{"cboCity"};
    s.c.AddComboBoxItem("cboCity", "Paris");
    s.c.Clear();
    EXPECT_EQ(s.stored(), Entries{});
    s.c.surface().array("cboBox").load(1).setTag("cboCity");
    s.c.ComboBoxRefresh();
    EXPECT_EQ(s.shown(1), Entries{});
}

// Every lookup walks its own array and compares tags ignoring case, without trimming, and gives
// the lowest matching member.
TEST(ComboStore, LookupsFindTheLowestMemberByTag) {
    struct Case {
        const char* name;
        int16_t expected;
    };
    const Case cases[] = {
        {"city", 1},   {"CITY", 1}, {"Total", 2}, {"a|b", 3}, {"A|B", 3}, {" city", -1},
        {"city ", -1}, {"cit", -1}, {"none", -1}, {"", 0},  // the design member's tag is empty
    };
    for (const char* array : {"cboBox", "txtBox", "datePick", "progBar", "Button_Text"}) {
        SCOPED_TRACE(array);
        DEREdededUriderav c;
        host::ElementArray& members = c.surface().array(array);
        int i = 1;
        for (const char* tag : {"City", "total", "a|b", "city"}) members.load(i++).setTag(tag);
        // Another array's tags are not looked at.
        c.surface()
            .array(std::string(array) == "txtBox" ? "progBar" : "txtBox")
            .load(1)
            .setTag("x");
        const auto lookup = ComboStoreAccess::find(array);
        for (const Case& k : cases)
            EXPECT_EQ((c.*lookup)(k.name), k.expected) << '"' << k.name << '"';
        EXPECT_EQ((c.*lookup)("x"), -1);
    }
}

TEST(ComboStore, LateBoundCalls) {
    Store s{"cboCity"};
    host::Object& late = s.c;
    host::Args add{Variant("cboCity"), Variant(int16_t(75))};  // converts to its text
    late.call("AddComboBoxItem", add);
    late.call("ComboBoxRefresh");
    EXPECT_EQ(s.shown(1), Entries{"75"});
    host::Args clear{Variant("cbocity")};
    late.call("ComboBoxClear", clear);
    EXPECT_EQ(s.shown(1), Entries{});
    EXPECT_EQ(s.stored(), Entries{});
}

}  // namespace
}  // namespace corvane::core
