// Label items and field items: the records the adding operations make, which of them lay out at
// once and which wait for the next pass, the value operations on the placed field elements
// (found by name), dates read in the user's locale and written in the picker's pattern,
// EditLabel, and the same calls through the dispatch table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "RecordingSite.h"
#include "core/DEREdededUriderav.h"
#include "host/Dates.h"
#include "host/HostError.h"
#include "tests/host/UserLocale.h"

namespace corvane::core {
namespace {

using host::Element;
using host::Variant;
using test::hostErrorOf;

// What an adding call wrote back into the caller's caption and tooltip variables.
struct Back {
    std::string caption;
    std::string toolTip;
};

// An initialised control showing tab "home" with the empty category "grp".
struct Ribbon {
    // Sets up what the item tests need in order: the control is initialised, then the tab is
    // added, then a category that refers to it by "home". Items added to "grp" therefore have a
    // visible place to appear in.
    Ribbon() {
        c.Initialize();
        std::string id = "home", caption = "Home";
        host::Flag visible = host::True;
        c.AddTab(id, caption, visible);
        std::string cat = "grp", tab = "home", catCaption = "Group";
        host::Flag launcher = host::False;
        c.AddCat(cat, tab, catCaption, launcher, "");
    }

    // Caption and tooltip are taken by value, so the control can write back into these copies
    // without touching the test's own strings. The returned pair is what a caller would find in
    // its variables after the call.
    Back comboBox(std::string id, std::string caption, std::string toolTip = "",
                  const std::string& name = "cbo", int32_t width = 1000) {
        std::string cat = "grp";
        c.AddComboBox(id, cat, caption, toolTip, name, width);
        return {caption, toolTip};
    }
    Back textBox(std::string id, std::string caption, std::string toolTip = "",
                 const std::string& name = "txt", int32_t width = 1000) {
        std::string cat = "grp";
        c.AddTextBox(id, cat, caption, toolTip, name, width);
        return {caption, toolTip};
    }
    Back progressBar(std::string id, std::string caption, std::string toolTip = "",
                     const std::string& name = "pb", int32_t width = 1000, int32_t minValue = 0,
                     int32_t maxValue = 100) {
        std::string cat = "grp";
        c.AddProgressBar(id, cat, caption, toolTip, name, width, minValue, maxValue);
        return {caption, toolTip};
    }
    // Without a format the shorter call is used, so the control's own default width and pattern
    // are tested. With a format the width has to be given as well, and 1355 repeats the default.
    Back datePicker(std::string id, std::string caption, std::string toolTip = "",
                    const std::string& name = "dp",
                    std::optional<std::string> format = std::nullopt) {
        std::string cat = "grp";
        if (format) {
            c.AddDatePicker(id, cat, caption, toolTip, name, 1355, *format);
        } else {
            c.AddDatePicker(id, cat, caption, toolTip, name);  // the defaults
        }
        return {caption, toolTip};
    }
    // The flag for more stands last here so that most tests can leave it out, but AddLabel takes
    // it before the tooltip. The two bool values are converted to host flags because the call
    // takes those.
    Back label(std::string id, std::string caption, std::string toolTip = "", bool split = false,
               const std::string& text = "", bool more = false) {
        std::string cat = "grp";
        host::Flag zMore = host::toFlag(more), splitCaption = host::toFlag(split);
        c.AddLabel(id, cat, caption, zMore, toolTip, splitCaption, text);
        return {caption, toolTip};
    }

    // The loaded member of an array whose tag is the given one, as placement left it.
    Element* tagged(const char* array, const std::string& tag) {
        // The search starts at 1 because member 0 is the design member, and it tests each index
        // because an array may have gaps. Tags are compared with their exact case. A pass creates
        // the members anew, so a pointer from here must be fetched again after one.
        host::ElementArray& a = c.surface().array(array);
        for (int k = 1; k <= a.ubound(); ++k) {
            if (a.exists(k) && a[k].tag() == tag) return &a[k];
        }
        return nullptr;
    }
    // Any pass hides the design members' faces, so a shown one tells whether a pass ran.
    Element& passMarker() {
        // The design member is made visible by hand. If it is still visible after an operation, no
        // pass ran; if it is hidden, one did.
        Element& marker = c.surface().array("Button_left")[0];
        marker.setVisible(true);
        return marker;
    }
    // There must be at least one item, since the last element of an empty vector does not exist.
    // The reference also ends when a later append moves the records.
    const ItemRecord& last() { return c.state().items.back(); }

    DEREdededUriderav c;
};

// One adding operation with an identifier and a caption; the rest as the helpers default it.
using Add = std::function<Back(Ribbon&, const std::string& id, const std::string& caption,
                               const std::string& toolTip)>;
struct NamedAdd {
    const char* name;
    Add add;
};
// The lambdas take their strings as auto& and hand them to helpers that copy them, so one table
// entry can be called repeatedly with the same arguments.
const NamedAdd EveryAdd[] = {
    {"AddComboBox",
     [](Ribbon& r, auto& id, auto& caption, auto& tip) { return r.comboBox(id, caption, tip); }},
    {"AddTextBox",
     [](Ribbon& r, auto& id, auto& caption, auto& tip) { return r.textBox(id, caption, tip); }},
    {"AddProgressBar",
     [](Ribbon& r, auto& id, auto& caption, auto& tip) { return r.progressBar(id, caption, tip); }},
    {"AddDatePicker",
     [](Ribbon& r, auto& id, auto& caption, auto& tip) { return r.datePicker(id, caption, tip); }},
    {"AddLabel",
     [](Ribbon& r, auto& id, auto& caption, auto& tip) { return r.label(id, caption, tip); }},
};

// A placed item is checked against all four arrays, which catches a field of the wrong kind being
// shown as well as the right one being missing.
constexpr const char* FieldArrays[] = {"txtBox", "cboBox", "datePick", "progBar"};

// Sets LC_ALL for the life of the object, so dates are read in that locale.
class ScopedLocale {
public:
    // The old value is copied into a string at once, because the pointer from getenv may no longer
    // be valid after setenv. An unset variable leaves saved_ empty, which is different from a
    // variable set to "".
    explicit ScopedLocale(const char* name) {
        if (const char* old = std::getenv("LC_ALL")) saved_ = old;
        setenv("LC_ALL", name, 1);
    }
    // A variable that did not exist before is removed again rather than left empty, so tests that
    // run later see the environment as it was.
    ~ScopedLocale() {
        if (saved_) {
            setenv("LC_ALL", saved_->c_str(), 1);
        } else {
            unsetenv("LC_ALL");
        }
    }
    // A copy would restore the variable a second time when it is destroyed, possibly in the middle
    // of another object's life.
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    std::optional<std::string> saved_;
};

// ---- Adding ------------------------------------------------------------------------------------

TEST(FieldItems, EachAddRecordsItsFieldsAndIsPlacedWithItsFieldElement) {
    // One row lists the whole record an adding call should make, including the fields it leaves at
    // 0 or "", and names the array whose element should show it.
    struct Case {
        const char* name;
        std::function<void(Ribbon&)> add;
        const char* kind;
        const char* fieldName;
        int32_t width;
        const char* format;
        int32_t minValue, maxValue;
        const char* label;
        host::Flag more;
        const char* array;  // the field element shown; null for none
        bool showsAtOnce;
    };
    const Case cases[] = {
        {"combo box", [](Ribbon& r) { r.comboBox("font_name", "font", "", "cboFont", 1800); }, "c",
         "cboFont", 1800, "", 0, 0, "", host::False, "cboBox", true},
        {"text box", [](Ribbon& r) { r.textBox("indent", "indent", "", "txtIndent", 900); }, "t",
         "txtIndent", 900, "", 0, 0, "", host::False, "txtBox", false},
        {"progress bar",
         [](Ribbon& r) { r.progressBar("check", "checked", "", "progCheck", 1500, 5, 50); }, "prog",
         "progCheck", 1500, "", 5, 50, "", host::False, "progBar", false},
        {"date picker with the defaults",
         [](Ribbon& r) { r.datePicker("date", "date", "", "dpDate"); }, "dp", "dpDate", 1355,
         "yyyy-mm-dd", 0, 0, "", host::False, "datePick", false},
        {"date picker with a format",
         [](Ribbon& r) { r.datePicker("due", "due", "", "dpDue", "dd.mm.yy"); }, "dp", "dpDue",
         1355, "dd.mm.yy", 0, 0, "", host::False, "datePick", false},
        {"label", [](Ribbon& r) { r.label("lblTotal", "total", "", false, "Sum", true); }, "", "",
         0, "", 0, 0, "Sum", host::True, nullptr, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Ribbon r;
        k.add(r);
        ASSERT_EQ(r.c.state().itemCount, 1);
        const ItemRecord& item = r.last();
        EXPECT_EQ(item.SubCat, "grp");
        EXPECT_EQ(item.Kind, k.kind);
        EXPECT_EQ(item.Name, k.fieldName);
        EXPECT_EQ(item.Width, k.width);
        EXPECT_EQ(item.Format, k.format);
        EXPECT_EQ(item.MinValue, k.minValue);
        EXPECT_EQ(item.MaxValue, k.maxValue);
        EXPECT_EQ(item.Label, k.label);
        EXPECT_EQ(item.More, k.more);
        EXPECT_EQ(item.Picture, nullptr);
        EXPECT_EQ(item.MenuID, "");

        // Only the combo box is laid out by its own call; the others wait for the next pass.
        host::Surface& s = r.c.surface();
        // The hit areas count the placed items: an upper bound of 0 means that only the design
        // member exists, and 1 that the one item has been laid out.
        EXPECT_EQ(s.array("ButMouse").ubound(), k.showsAtOnce ? 1 : 0);
        r.c.Refresh();
        ASSERT_EQ(s.array("ButMouse").ubound(), 1);
        EXPECT_EQ(s.array("ButMouse")[1].tag(), item.ID);
        EXPECT_EQ(s.array("Button_Text")[1].tag(), item.ID);
        // The label text is followed by a line break even when it is empty, so the caption has a
        // second line free for the value that LabelUpdate puts there.
        EXPECT_EQ(s.array("Button_Text")[1].caption(), std::string(k.label) + "\r\n");
        for (const char* array : FieldArrays) {
            // Placing an item loads member 1 in all four arrays, also for a label, which has no
            // field. Only the member that fits the kind is shown, and the others must stay hidden.
            const Element& member = s.array(array)[1];
            if (k.array && std::string(array) == k.array) {
                EXPECT_TRUE(member.visible()) << array;
                EXPECT_EQ(member.tag(), k.fieldName);
                EXPECT_EQ(member.width(), float(k.width));
                EXPECT_EQ(member.toolTip(), item.ToolTip);
                EXPECT_EQ(member.left(), s.array("ButMouse")[1].left() + 50);
            } else {
                EXPECT_FALSE(member.visible()) << array;
            }
        }
    }
}

// Outer spaces go, inner ones stay and each word gets a capital, so "  font  name " becomes "Font
// Name". An empty tooltip is filled from the caption in the record, but the caller's tooltip
// variable stays empty.
TEST(FieldItems, CaptionsAndTooltipsArePreparedAndWrittenBack) {
    struct Case {
        const char* name;
        std::function<Back(Ribbon&)> add;
        const char* storedCaption;
        const char* storedToolTip;
        // These are the caller's variables after the call. They can differ from the record, so
        // they are listed separately.
        Back back;
    };
    // Whether the caller's caption keeps a line break depends on the tooltip. The split label "new
    // file" comes back as "New File" when the tooltip is empty, but as "New\r\nFile" when "Make
    // one" is given; the record holds the break in both cases.
    const Case cases[] = {
        {"combo box, no tooltip",
         [](Ribbon& r) { return r.comboBox("a", "  font  name ", ""); },
         "Font  Name",
         "Font  Name",
         {"Font  Name", ""}},
        {"ampersands kept",
         [](Ribbon& r) { return r.textBox("a", "find & replace", ""); },
         "Find & Replace",
         "Find & Replace",
         {"Find & Replace", ""}},
        {"caller's line break: the record keeps it, the tooltip and the caller get a space",
         [](Ribbon& r) { return r.progressBar("a", "two\r\nlines", ""); },
         "Two\r\nLines",
         "Two Lines",
         {"Two Lines", ""}},
        {"tooltip on one line",
         [](Ribbon& r) { return r.datePicker("a", "due", "pick a\r\nday"); },
         "Due",
         "pick a day",
         {"Due", "pick a day"}},
        {"label split at its spaces",
         [](Ribbon& r) { return r.label("a", "new file", "", true); },
         "New\r\nFile",
         "New File",
         {"New File", ""}},
        {"label split, with a tooltip",
         [](Ribbon& r) { return r.label("a", "new file", "Make one", true); },
         "New\r\nFile",
         "Make one",
         {"New\r\nFile", "Make one"}},
        {"label not split",
         [](Ribbon& r) { return r.label("a", "new file", "", false); },
         "New File",
         "New File",
         {"New File", ""}},
        {"caption pieces",
         [](Ribbon& r) { return r.textBox("a", "file\\open | recent", ""); },
         "File\\Open|Recent",
         "File\\Open|Recent",
         {"File\\Open|Recent", ""}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Ribbon r;
        const Back back = k.add(r);
        EXPECT_EQ(r.last().ID, "a");
        EXPECT_EQ(r.last().Caption, k.storedCaption);
        EXPECT_EQ(r.last().ToolTip, k.storedToolTip);
        EXPECT_EQ(back.caption, k.back.caption);
        EXPECT_EQ(back.toolTip, k.back.toolTip);
    }
}

// The permission test comes before the texts are prepared: a refused call leaves the caller's line
// breaks and small letters as they were. It appends no record and starts no pass.
TEST(FieldItems, RefusedEntriesChangeNothingAndLayNothingOut) {
    for (const NamedAdd& op : EveryAdd) {
        SCOPED_TRACE(op.name);
        Ribbon r;
        r.c.UsePermissions(host::True);
        r.c.Permissions("fld_ok");
        // The marker is set after the permissions and just before the call, so only the adding
        // operation could hide it again.
        Element& marker = r.passMarker();
        const Back back = op.add(r, "fld_no", "refused\r\nfield", "tip\r\nline");
        EXPECT_EQ(back.caption, "refused\r\nfield");
        EXPECT_EQ(back.toolTip, "tip\r\nline");
        EXPECT_EQ(r.c.state().itemCount, 0);
        EXPECT_TRUE(marker.visible());

        // The same operation with a listed identifier goes through, which shows that the refusal
        // came from the identifier. "FLD_OK" matches "fld_ok", so the list is compared without
        // regard to case.
        op.add(r, "FLD_OK", "allowed", "");
        EXPECT_EQ(r.c.state().itemCount, 1);
    }
}

TEST(FieldItems, AFullItemListTakesNoMoreAndOverwritesNothing) {
    for (const NamedAdd& op : EveryAdd) {
        SCOPED_TRACE(op.name);
        Ribbon r;
        ControlState& st = r.c.state();
        // Filling the list directly saves 32,767 calls. The vector and the counter must be set
        // together, because the counter decides where the next record goes.
        st.items.resize(32767);
        st.itemCount = 32767;
        st.items.back().ID = "last";
        st.items.back().ToolTip = "Last";
        const Back back = op.add(r, "one", "one more", "tip");
        EXPECT_EQ(st.itemCount, 32767);
        EXPECT_EQ(st.items.size(), 32767u);
        // The last record is the one that would suffer if an adding call ignored the failed append
        // and went on to fill in the newest item. Its fields must all be as they were set above.
        const ItemRecord& last = st.items.back();
        EXPECT_EQ(last.ID, "last");
        EXPECT_EQ(last.ToolTip, "Last");
        EXPECT_EQ(last.Kind, "");
        EXPECT_EQ(last.Name, "");
        EXPECT_EQ(last.Width, 0);
        // A full list differs from a refused entry in this: the permission test has passed, so the
        // caption is already prepared when the append fails.
        EXPECT_EQ(back.caption, "One More");  // prepared before the append, as always
    }
}

TEST(FieldItems, WaitingItemsShowAtTheNextPassAnyOperationRuns) {
    Ribbon r;
    r.textBox("t", "text", "", "txtName");
    r.datePicker("d", "date", "", "dpDue");
    std::string name = "txtName", value = "typed";
    // No element carries this name until a pass has placed the item, so the text is dropped and
    // not kept for later. That is why the same call is repeated after the combo box has been
    // added.
    r.c.TextBoxSetText(name, value);
    EXPECT_EQ(r.c.TextBoxGetText(name), "");  // not placed yet
    EXPECT_EQ(r.c.DatePickerGetDate("dpDue"), "");

    // The combo box lays out, and the earlier items come with it.
    r.comboBox("c", "combo", "", "cboCity");
    ASSERT_NE(r.tagged("txtBox", "txtName"), nullptr);
    ASSERT_NE(r.tagged("datePick", "dpDue"), nullptr);
    ASSERT_NE(r.tagged("cboBox", "cboCity"), nullptr);
    r.c.TextBoxSetText(name, value);
    EXPECT_EQ(r.c.TextBoxGetText(name), "typed");
    // A placed picker has a date of its own from the start. The test only asks for some text,
    // since it has not set a date.
    EXPECT_NE(r.c.DatePickerGetDate("dpDue"), "");
}

// ---- Values --------------------------------------------------------------------------------

// A ribbon with one field item of each kind and a label item, laid out.
struct FilledRibbon : Ribbon {
    // The order of the calls fixes the indexes that later tests use: the text box is record 0, the
    // combo box 1, the date picker 2, the progress bar 3 and the label 4.
    FilledRibbon() {
        textBox("t", "text", "", "txtName");
        comboBox("c", "city", "", "cboCity");
        datePicker("d", "due", "", "dpDue");
        progressBar("p", "load", "", "pbLoad", 1000, 0, 100);
        label("lblCount", "count", "", false, "Total");
        // Only the combo box lays out by itself, so without this pass the three items added after
        // it would have no elements to work on.
        c.Refresh();
    }
};

TEST(FieldItems, ValuesRoundTripByNameIgnoringCaseAndUnknownNamesGiveNothing) {
    FilledRibbon r;
    std::string upper = "TXTNAME", lower = "txtname", value = "hello";
    r.c.TextBoxSetText(upper, value);
    EXPECT_EQ(r.c.TextBoxGetText(lower), "hello");
    EXPECT_EQ(r.tagged("txtBox", "txtName")->text(), "hello");

    // What the user chose in the combo box comes back as its text.
    r.tagged("cboBox", "cboCity")->setText("Paris");
    std::string combo = "CBOCITY";
    EXPECT_EQ(r.c.ComboBoxGetText(combo), "Paris");

    r.c.DatePickerSetDate("DPDUE", "2024-03-15");
    EXPECT_EQ(r.c.DatePickerGetDate("dpdue"), "2024-03-15");

    // Names that match no element: setters change nothing, getters give "". Names are not
    // trimmed.
    for (std::string unknown : {"nope", " txtName", "txtName "}) {
        SCOPED_TRACE(unknown);
        // The setter takes its value from a variable. The text "other" must not turn up in any
        // field, which the checks after the loop confirm for the text box.
        std::string other = "other";
        r.c.TextBoxSetText(unknown, other);
        EXPECT_EQ(r.c.TextBoxGetText(unknown), "");
        EXPECT_EQ(r.c.ComboBoxGetText(unknown), "");
        EXPECT_EQ(r.c.DatePickerGetDate(unknown), "");
        r.c.DatePickerSetDate(unknown, "2000-01-01");
    }
    EXPECT_EQ(r.c.TextBoxGetText(lower), "hello");
    EXPECT_EQ(r.c.DatePickerGetDate("dpDue"), "2024-03-15");

    // The values live only in the field elements, which the next pass creates anew as copies
    // of the design members (text boxes emptied).
    r.c.Refresh();
    host::Surface& s = r.c.surface();
    EXPECT_EQ(r.c.TextBoxGetText(lower), "");
    EXPECT_EQ(r.c.ComboBoxGetText(combo), s.array("cboBox")[0].text());
    // The picker is looked up again because the pass replaced it. Its date is compared with that
    // of the design member, from which the new one was copied, so the test needs no fixed date.
    EXPECT_EQ(r.tagged("datePick", "dpDue")->date(), s.array("datePick")[0].date());
}

TEST(FieldItems, ProgressBarResetAndUpdate) {
    struct Op {
        bool reset;  // else update
        int32_t a;   // reset: maximum; update: value
        int32_t b;   // reset: minimum
    };
    // The maximum comes first, as in ProgressBarReset, and the minimum may be left out.
    // AddProgressBar takes the two the other way round, which is easily mixed up.
    auto reset = [](int32_t max, int32_t min = 0) { return Op{true, max, min}; };
    auto update = [](int32_t v) { return Op{false, v, 0}; };
    struct Case {
        const char* name;
        std::vector<Op> ops;
        float value, min, max;
    };
    // A value above the maximum sends the bar back to its minimum: with the range 2 to 10, 11
    // gives 2. A value below the minimum is ignored, so 1 leaves the 5. For a reset to 200 and 150
    // the maximum has to be raised first, because 150 lies above the old maximum of 100.
    const Case cases[] = {
        {"within the range", {reset(10), update(4)}, 4, 0, 10},
        {"past the maximum starts at the minimum", {reset(10), update(4), update(11)}, 0, 0, 10},
        {"the maximum itself", {reset(10), update(10)}, 10, 0, 10},
        {"past the maximum with a minimum", {reset(10, 2), update(7), update(11)}, 2, 2, 10},
        {"below the minimum is refused", {reset(10, 2), update(5), update(1)}, 5, 2, 10},
        {"a reset starts at 0", {update(40), reset(10)}, 0, 0, 10},
        {"a minimum not below the maximum is refused", {reset(10, 20)}, 0, 0, 10},
        {"a new range above the old one", {reset(200, 150)}, 150, 150, 200},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case gets a new control, so its steps start from the range 0 to 100 and not from
        // what the case before left.
        FilledRibbon r;
        std::string name = "PBLOAD";
        for (Op op : k.ops) {
            if (op.reset) {
                r.c.ProgressBarReset(name, op.a, op.b);
            } else {
                r.c.ProgressBarUpdate(name, op.a);
            }
        }
        const Element& bar = *r.tagged("progBar", "pbLoad");
        EXPECT_EQ(bar.value(), k.value);
        // In the refused reset with 10 and 20 the maximum is still taken over and only the minimum
        // stays at 0, so the call is not undone as a whole.
        EXPECT_EQ(bar.min(), k.min);
        EXPECT_EQ(bar.max(), k.max);
    }
}

// Value and range set on the element do not reach the item record. A pass builds the bar from the
// record again, so the 30 is lost while the range 5 to 50 returns.
TEST(FieldItems, ProgressBarRestartsWithItsItemRangeAtEveryPass) {
    Ribbon r;
    r.progressBar("p", "load", "", "pb", 1000, 5, 50);
    r.c.Refresh();
    std::string name = "pb";
    int32_t value = 30;
    r.c.ProgressBarUpdate(name, value);
    EXPECT_EQ(r.tagged("progBar", "pb")->value(), 30);
    r.c.Refresh();
    const Element& bar = *r.tagged("progBar", "pb");
    EXPECT_EQ(bar.min(), 5);
    EXPECT_EQ(bar.max(), 50);
    EXPECT_EQ(bar.value(), 5);  // 0 lies below the minimum, so the bar starts there
}

TEST(FieldItems, LabelUpdateShowsTheValueOnTheSecondLineUntilTheNextPass) {
    FilledRibbon r;
    std::string name = "LBLCOUNT", value = "12";
    r.c.LabelUpdate(name, value);
    // This reference is good until the next pass. After the Refresh at the end the label has to be
    // looked up by its tag again.
    Element& text = *r.tagged("Button_Text", "lblCount");
    EXPECT_EQ(text.caption(), "\r\n12");
    // The update writes to the element only. The record keeps "Total", which is why the next pass
    // brings that text back and drops the 12.
    EXPECT_EQ(r.last().Label, "Total");

    // Any item's label text is found by its identifier; an unknown one changes nothing.
    std::string field = "t", fieldValue = "x";
    r.c.LabelUpdate(field, fieldValue);
    EXPECT_EQ(r.tagged("Button_Text", "t")->caption(), "\r\nx");
    std::string unknown = "nope";
    r.c.LabelUpdate(unknown, value);

    r.c.Refresh();
    EXPECT_EQ(r.tagged("Button_Text", "lblCount")->caption(), "Total\r\n");
}

// ---- Dates ---------------------------------------------------------------------------------

TEST(FieldItems, DatesAreReadInTheUsersLocaleAndWrittenInThePickersPattern) {
    // The given text and the shown text are separate columns because the locale decides how the
    // first is read and the picker's pattern how the second is written.
    struct Case {
        const char* locale;
        const char* given;
        std::optional<std::string> format;  // none: the default
        const char* shown;
        int year, month, day;
    };
    // The number of letters sets the form: for 5 March 2024 "d/m/yy" gives 5/3/24 and "dd.mm.yyyy"
    // gives 05.03.2024. Text between the date letters is kept, as "d of m" shows. The same day is
    // written 3/5/2024 in the US and 5/3/2024 in the British locale.
    const Case cases[] = {
        {"C", "2024-03-05", std::nullopt, "2024-03-05", 2024, 3, 5},
        {"en_US.UTF-8", "3/5/2024", std::nullopt, "2024-03-05", 2024, 3, 5},
        {"en_GB.UTF-8", "5/3/2024", std::nullopt, "2024-03-05", 2024, 3, 5},
        {"de_DE.UTF-8", "5.3.2024", "dd.mm.yyyy", "05.03.2024", 2024, 3, 5},
        {"de_DE.UTF-8", "5. März 2024", "d/m/yy", "5/3/24", 2024, 3, 5},
        {"en_US.UTF-8", "March 5, 2024", "mm-dd-yyyy", "03-05-2024", 2024, 3, 5},
        // The picker keeps the date itself: a pattern whose order differs from the locale's
        // does not swap day and month, and a two-digit year keeps its century.
        {"en_US.UTF-8", "2024-03-05", "dd/mm/yyyy", "05/03/2024", 2024, 3, 5},
        {"C", "1999-12-31", "dd/mm/yy", "31/12/99", 1999, 12, 31},
        {"C", "2024-03-05", "d of m", "5 of 3", 2024, 3, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.locale) + " " + k.given);
        // Locales depend on what the machine has installed. A case whose locale is not available
        // is passed over and does not fail the test.
        if (!test::userLocaleCanBe(k.locale)) continue;
        // The locale has to be in force when DatePickerSetDate reads the text. It lasts until the
        // end of this round, so the next case starts from the old setting.
        ScopedLocale locale(k.locale);
        Ribbon r;
        r.datePicker("d", "due", "", "dpDue", k.format);
        // A date picker item waits for a pass; without this one no picker would carry the name and
        // the date would be dropped.
        r.c.Refresh();
        r.c.DatePickerSetDate("dpDue", k.given);
        EXPECT_EQ(r.c.DatePickerGetDate("dpDue"), k.shown);
        const Element& picker = *r.tagged("datePick", "dpDue");
        EXPECT_EQ(picker.dateText(), k.shown);  // what the picker shows
        EXPECT_EQ(picker.date(), host::makeDate(k.year, k.month, k.day));
    }
}

// The locale is fixed because it decides what counts as a date: 15/3/2024 has no valid month when
// the month comes first, but would be read in a locale that puts the day first. A date with a time
// of day is refused too.
TEST(FieldItems, ATextThatIsNoDateLeavesThePickerUnchanged) {
    ScopedLocale locale("en_US.UTF-8");
    FilledRibbon r;
    r.c.DatePickerSetDate("dpDue", "2024-03-15");
    // A valid date is stored first, so an unwanted fallback to the design date or to an empty one
    // would show up as a change.
    const host::DateValue before = r.tagged("datePick", "dpDue")->date();
    for (const char* bad :
         {"", "   ", "next tuesday", "2024-02-30", "13/13/2024", "2024-03-05 10:00", "15/3/2024"}) {
        SCOPED_TRACE(bad);
        r.c.DatePickerSetDate("dpDue", bad);
        EXPECT_EQ(r.tagged("datePick", "dpDue")->date(), before);
        EXPECT_EQ(r.c.DatePickerGetDate("dpDue"), "2024-03-15");
    }
}

// ---- EditLabel -----------------------------------------------------------------------------

TEST(FieldItems, EditLabelChangesTheFirstMatchOfAnyKindAndLaysOut) {
    FilledRibbon r;
    // This adds record 5 with an identifier that equals that of record 4 apart from case. The edit
    // must change record 4 and leave this one as "Second".
    r.label("LBLCOUNT", "second");
    host::Flag split = host::True;  // accepted, but an edited caption keeps its spaces
    r.c.EditLabel("LblCount", "new\r\ncount  now", "Sum", "", split);
    const ItemRecord& edited = r.c.state().items.at(4);
    EXPECT_EQ(edited.Caption, "New\r\nCount  Now");
    EXPECT_EQ(edited.ToolTip, "NewCount  Now");  // line breaks removed, not replaced
    EXPECT_EQ(edited.Label, "Sum");
    EXPECT_EQ(r.last().Caption, "Second");
    EXPECT_EQ(r.tagged("Button_Text", "lblCount")->caption(), "Sum\r\n");  // the pass ran

    // A tooltip given by the caller goes through the same removal of line breaks as one taken from
    // the caption: "tip\r\nline" becomes "tipline", while the adding calls would put a space
    // there.
    r.c.EditLabel("lblcount", "x", "", "tip\r\nline", split);
    EXPECT_EQ(r.c.state().items.at(4).ToolTip, "tipline");

    // A field item keeps its field and stays in place; the permission rule is not asked.
    r.c.UsePermissions(host::True);
    // Permissions are switched on without "t" being listed. An adding call would be refused now,
    // but the edit still goes through.
    r.c.EditLabel("t", "name", "Who", "", split);
    const ItemRecord& field = r.c.state().items.at(0);
    EXPECT_EQ(field.Label, "Who");
    // Kind, name and width decide which field element the next pass places, so an edit that reset
    // them would make the text box disappear from the ribbon.
    EXPECT_EQ(field.Kind, "t");
    EXPECT_EQ(field.Name, "txtName");
    EXPECT_EQ(field.Width, 1000);
    ASSERT_NE(r.tagged("txtBox", "txtName"), nullptr);
    EXPECT_TRUE(r.tagged("txtBox", "txtName")->visible());

    // An unknown identifier changes nothing and lays nothing out.
    Element& marker = r.passMarker();
    r.c.EditLabel("nope", "lost", "lost", "", split);
    EXPECT_TRUE(marker.visible());
}

// ---- Through the dispatch table ------------------------------------------------------------

TEST(FieldItems, DispatchConvertsArgumentsAndWritesBack) {
    // Arguments go in and come back through the same list: a prepared caption or tooltip replaces
    // the entry at its position, so the tests read text[2] or date[3] after the call.
    FilledRibbon r;
    host::Args text{Variant("t2"), Variant("grp"),      Variant("first name"),
                    Variant(""),   Variant("txtFirst"), Variant(int16_t(800))};
    r.c.call("AddTextBox", text);
    EXPECT_EQ(text[2], Variant("First Name"));
    EXPECT_EQ(text[3], Variant(""));
    EXPECT_EQ(r.last().Width, 800);

    // The optional width and format take their defaults.
    host::Args date{Variant("d2"), Variant("grp"), Variant("start"), Variant("from\r\nhere"),
                    Variant("dpStart")};
    r.c.call("AddDatePicker", date);
    EXPECT_EQ(date[3], Variant("from here"));
    EXPECT_EQ(r.last().Width, 1355);
    EXPECT_EQ(r.last().Format, "yyyy-mm-dd");

    // The tooltip is empty and the split flag is set, so the caller gets "New File" on one line
    // while the record holds the break.
    host::Args label{Variant("l2"),           Variant("grp"), Variant("new file"),
                     Variant::boolean(false), Variant(""),    Variant::boolean(true),
                     Variant("Text")};
    r.c.call("AddLabel", label);
    EXPECT_EQ(label[2], Variant("New File"));
    EXPECT_EQ(r.last().Caption, "New\r\nFile");
    EXPECT_EQ(r.last().Label, "Text");

    // Arguments that do not convert fail the call before anything is recorded.
    const int16_t count = r.c.state().itemCount;
    // All arguments are converted before the typed member runs. The word "low" is no number for
    // the minimum, so the call ends there and the item count taken above must not change.
    host::Args badMin{Variant("p2"),  Variant("grp"),        Variant("c"),   Variant(""),
                      Variant("pb2"), Variant(int32_t(100)), Variant("low"), Variant(int32_t(10))};
    EXPECT_EQ(hostErrorOf([&] { r.c.call("AddProgressBar", badMin); }), host::err::TypeMismatch);
    // The width is a 32-bit number, and 3,000,000,000 lies above its limit of 2,147,483,647. The
    // value is numeric, so the error is an overflow and not a type mismatch.
    host::Args wide{Variant("c2"), Variant("grp"),  Variant("c"),
                    Variant(""),   Variant("cbo2"), Variant(3.0e9)};
    EXPECT_EQ(hostErrorOf([&] { r.c.call("AddComboBox", wide); }), host::err::Overflow);
    EXPECT_EQ(r.c.state().itemCount, count);

    // The value operations; a by-reference name keeps the caller's value and type.
    r.c.Refresh();
    // The number 42 reaches the text box as the text "42". The caller's entry stays a 16-bit
    // number, because the converted copy is not written back when the member leaves it alone.
    host::Args set{Variant("txtFirst"), Variant(int16_t(42))};
    r.c.call("TextBoxSetText", set);
    EXPECT_EQ(set[1], Variant(int16_t(42)));
    host::Args get{Variant("TXTFIRST")};
    EXPECT_EQ(r.c.call("TextBoxGetText", get), Variant("42"));

    host::Args resetArgs{Variant("pbLoad"), Variant(int32_t(10))};  // minimum defaults to 0
    r.c.call("ProgressBarReset", resetArgs);
    host::Args updateArgs{Variant("pbLoad"), Variant(4.5)};  // rounds half to even
    r.c.call("ProgressBarUpdate", updateArgs);
    EXPECT_EQ(updateArgs[1], Variant(4.5));
    const Element& bar = *r.tagged("progBar", "pbLoad");
    EXPECT_EQ(bar.max(), 10);
    EXPECT_EQ(bar.value(), 4);

    // The picker was added with the default pattern yyyy-mm-dd, so the text that was set comes
    // back in the same form.
    host::Args setDate{Variant("dpStart"), Variant("2024-12-24")};
    r.c.call("DatePickerSetDate", setDate);
    host::Args getDate{Variant("dpStart")};
    EXPECT_EQ(r.c.call("DatePickerGetDate", getDate), Variant("2024-12-24"));

    // The number is converted to text for the label only; the entry in the caller's list is still
    // a 32-bit number afterwards.
    host::Args labelArgs{Variant("lblCount"), Variant(int32_t(12))};
    r.c.call("LabelUpdate", labelArgs);
    EXPECT_EQ(r.tagged("Button_Text", "lblCount")->caption(), "\r\n12");
    EXPECT_EQ(labelArgs[1], Variant(int32_t(12)));

    // The split flag is left out and takes its default. The item "l2" was the last one recorded,
    // and an edit appends nothing, so last() still refers to it.
    host::Args edit{Variant("l2"), Variant("edited"), Variant("New"), Variant("")};
    r.c.call("EditLabel", edit);
    EXPECT_EQ(r.last().Caption, "Edited");
    EXPECT_EQ(r.last().Label, "New");

    // The text is set after the edit on purpose: EditLabel runs a pass, which would replace the
    // combo box and lose a text set earlier.
    r.tagged("cboBox", "cboCity")->setText("Rome");
    host::Args combo{Variant("cboCity")};
    EXPECT_EQ(r.c.call("ComboBoxGetText", combo), Variant("Rome"));
}

}  // namespace
}  // namespace corvane::core
