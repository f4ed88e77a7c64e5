// Element arrays: loading hidden copies of member 0 at the front, unloading, and their errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/HostError.h"
#include "host/Surface.h"

namespace corvane::host {
namespace {

// Returns the number of the HostError that f throws, or 0 when f finishes normally. An exception
// of another type isn't caught here, so it leaves the helper and fails the test instead of passing
// for an error number.
int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const HostError& e) {
        return e.number();
    }
    return 0;
}

// Names every load and unload it is told of, with the array's size at that moment.
struct Recorder : SurfaceObserver {
    // Entries are built as text during the notice, for example "load Tab_caption(1)", so the log
    // can still be read after the elements it names are gone.
    std::vector<std::string> log;
    void elementLoaded(const Element& e) override {
        log.push_back("load " + e.name() + "(" + std::to_string(e.index()) + ")");
    }
    void elementUnloaded(const Element& e) override {
        log.push_back("unload " + e.name() + "(" + std::to_string(e.index()) + ")");
    }
};

// GoogleTest builds this fixture anew for each test, so members loaded in one test never reach
// another. Each array starts with member 0 alone. The pointers don't own anything: they refer to
// what surface.addArray returned and are kept while further arrays are added.
class ElementArrayTest : public ::testing::Test {
protected:
    ElementArrayTest() {
        ElementProps caption;
        caption.left = 120;
        caption.top = 2820;
        caption.width = 510;
        caption.height = 195;
        caption.caption = "Aba 01";
        caption.foreColor = 0x00FFD18A;
        caption.backColor = 0x00404040;
        caption.backStyle = 0;
        // Auto size is on together with a set width of 510, so a test can tell a copied width from
        // one measured from the caption.
        caption.autoSize = true;
        caption.alignment = Alignment::Center;
        caption.font.name = "MS Sans Serif";
        caption.font.bold = true;
        labels = &surface.addArray("Tab_caption", ElementKind::Label, caption);

        ElementProps piece;
        piece.left = 960;
        piece.width = 150;
        piece.height = 360;
        piece.stretch = true;
        piece.picture = makeSolidPicture(10, 24, 0xFF0000FF, "BLUE:101");
        images = &surface.addArray("Tab_left", ElementKind::Image, piece);

        ElementProps combo;
        combo.text = "Combo1";
        combo.entries = {"a", "b"};
        combos = &surface.addArray("cboBox", ElementKind::ComboBox, combo);

        ElementProps bar;
        bar.min = 10;
        bar.max = 50;
        // Inside the range but away from its lower end, so a loaded member showing 10 can't have
        // copied its value from member 0.
        bar.value = 30;
        bars = &surface.addArray("progBar", ElementKind::ProgressBar, bar);

        ElementProps date;
        date.customFormat = "dd/mm/yyyy";
        date.format = 3;
        dates = &surface.addArray("datePick", ElementKind::DatePicker, date);
    }

    Surface surface{"test", 7095, 3705};
    ElementArray* labels;
    ElementArray* images;
    ElementArray* combos;
    ElementArray* bars;
    ElementArray* dates;
};

TEST_F(ElementArrayTest, LoadedMemberIsAHiddenCopyOfMemberZeroAsItIsNow) {
    Element& design = (*labels)[0];
    design.setLeft(300);  // run-time changes to member 0 are what a new member copies
    design.setTag("tab1");
    design.setToolTip("First tab");
    Element& m = labels->load(1);
    EXPECT_EQ(m.index(), 1);
    EXPECT_FALSE(m.visible());
    EXPECT_EQ(m.left(), 300);
    EXPECT_EQ(m.top(), 2820);
    EXPECT_EQ(m.width(), 510);  // copied, not measured again
    EXPECT_EQ(m.height(), 195);
    EXPECT_EQ(m.caption(), "Aba 01");
    EXPECT_EQ(m.foreColor(), 0x00FFD18A);
    EXPECT_EQ(m.backColor(), 0x00404040);
    EXPECT_EQ(m.backStyle(), 0);
    EXPECT_TRUE(m.autoSize());
    EXPECT_EQ(m.alignment(), Alignment::Center);
    EXPECT_EQ(m.font(), design.font());
    // Member 0 had both of these set above, so the empty strings show that a load leaves the tag
    // and tooltip out of the copy.
    EXPECT_EQ(m.tag(), "");
    EXPECT_EQ(m.toolTip(), "");

    Element& img = images->load(1);
    EXPECT_EQ(img.picture(), (*images)[0].picture());
    EXPECT_TRUE(img.stretch());
    EXPECT_EQ(img.width(), 150);

    Element& combo = combos->load(1);
    // The text comes over from member 0, but its two entries, "a" and "b", do not.
    EXPECT_EQ(combo.text(), "Combo1");
    EXPECT_EQ(combo.listCount(), 0);

    Element& bar = bars->load(1);
    EXPECT_EQ(bar.min(), 10);
    EXPECT_EQ(bar.max(), 50);
    EXPECT_EQ(bar.value(), 10);  // 0 held inside the copied range

    Element& date = dates->load(1);
    EXPECT_EQ(date.customFormat(), "dd/mm/yyyy");
    EXPECT_EQ(date.format(), 3);
}

TEST_F(ElementArrayTest, LoadedMembersEnterAtTheFrontOfTheOrder) {
    // A copy, because the loads below change the order and the size from before them is needed.
    const std::vector<Element*> before = surface.order();
    Element& one = labels->load(1);
    Element& two = images->load(1);
    // An assertion that stops the test, since the next lines index into the order.
    ASSERT_EQ(surface.order().size(), before.size() + 2);
    EXPECT_EQ(surface.order()[0], &two);
    EXPECT_EQ(surface.order()[1], &one);
    EXPECT_EQ(surface.zOrder(one), 1);
    // The label design member was added first and stood at 0; the two loads in front of it move it
    // to 2.
    EXPECT_EQ(surface.zOrder((*labels)[0]), 2);  // design members keep their places behind
}

TEST_F(ElementArrayTest, ErrorsOfLoadUnloadAndAccess) {
    labels->load(1);
    // The cases share one array in which members 0 and 1 exist. Loading an index already in use
    // gives 360, which covers member 0 too; unloading member 0 gives 362; an index out of range or
    // without a member gives 340. std::as_const selects the const access, which must raise the
    // same error.
    const struct {
        const char* name;
        std::function<void()> act;
        int error;
    } cases[] = {
        {"load member 0", [&] { labels->load(0); }, 360},
        {"load a loaded member", [&] { labels->load(1); }, 360},
        {"load a negative index", [&] { labels->load(-1); }, 340},
        {"load above 32767", [&] { labels->load(32768); }, 340},
        {"unload member 0", [&] { labels->unload(0); }, 362},
        {"unload a missing member", [&] { labels->unload(2); }, 340},
        {"unload a negative index", [&] { labels->unload(-1); }, 340},
        {"address a missing member", [&] { (*labels)[2]; }, 340},
        {"address through a const array", [&] { std::as_const(*labels)[7]; }, 340},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf(c.act), c.error);
    }
    EXPECT_EQ(labels->count(), 2);  // no failed call changed the array
    // The highest index accepted, one below the failing 32768. It comes after the count check
    // because it adds a member.
    EXPECT_EQ(labels->load(32767).index(), 32767);
}

TEST_F(ElementArrayTest, UpperBoundAndCountFollowUnloads) {
    for (int i : {1, 2, 5}) labels->load(i);
    EXPECT_EQ(labels->ubound(), 5);
    // Member 0 counts as well: 0, 1, 2 and 5 make four.
    EXPECT_EQ(labels->count(), 4);
    labels->unload(5);
    // The bound drops to the highest member still loaded, 2, and not to 4, which was never loaded.
    EXPECT_EQ(labels->ubound(), 2);
    labels->unload(1);  // a gap below the upper bound
    EXPECT_EQ(labels->ubound(), 2);
    EXPECT_EQ(labels->count(), 2);
    EXPECT_FALSE(labels->exists(1));
    EXPECT_TRUE(labels->exists(2));
    std::vector<int> indexes;
    labels->forEach([&](const Element& e) { indexes.push_back(e.index()); });
    // The walk goes in ascending index order and passes over the gap at 1.
    EXPECT_EQ(indexes, (std::vector<int>{0, 2}));
}

TEST_F(ElementArrayTest, UnloadRemovesFromTheOrderAndTellsObservers) {
    Recorder rec;
    surface.addObserver(&rec);
    for (int i : {1, 2, 3}) labels->load(i);
    // The address is taken while the member exists; after the unload it serves only as a value to
    // search for.
    Element* two = &(*labels)[2];
    labels->unload(2);
    const auto& order = surface.order();
    EXPECT_EQ(std::count(order.begin(), order.end(), two), 0);  // compared, never read
    // Removes every member but 0, from the highest index down, which is why the log below has 3
    // before 1.
    labels->unloadRunTimeMembers();
    EXPECT_EQ(labels->ubound(), 0);
    EXPECT_EQ(labels->count(), 1);
    EXPECT_EQ(rec.log,
              (std::vector<std::string>{"load Tab_caption(1)", "load Tab_caption(2)",
                                        "load Tab_caption(3)", "unload Tab_caption(2)",
                                        "unload Tab_caption(3)", "unload Tab_caption(1)"}));
    for (const Element* e : surface.order()) EXPECT_EQ(e->index(), 0);
    // The recorder is local and the surface outlives it, so it must be removed before the test
    // returns.
    surface.removeObserver(&rec);
}

TEST_F(ElementArrayTest, ReloadedMemberStartsAfreshFromMemberZero) {
    Element& m = labels->load(1);
    m.setTag("old");
    m.setVisible(true);
    m.setCaption("Changed");
    labels->unload(1);
    // The reference m must not be used past the unload; only the newly returned one is valid from
    // here.
    Element& again = labels->load(1);
    EXPECT_EQ(again.tag(), "");
    EXPECT_FALSE(again.visible());
    EXPECT_EQ(again.caption(), "Aba 01");
    // A reloaded member enters at the front again, like a first load.
    EXPECT_EQ(surface.zOrder(again), 0);
}

// An observer that unloads a member from inside the unload notice of another, or loads one from
// inside a load notice, must leave the array and the order consistent.
TEST_F(ElementArrayTest, ObserversMayLoadAndUnloadWhileTold) {
    struct Chain : SurfaceObserver {
        ElementArray* array;
        void elementUnloaded(const Element& e) override {
            // Without the exists check, unloading a missing member 2 would raise error 340 from
            // inside the notice.
            if (e.index() == 3 && array->exists(2)) array->unload(2);
        }
        void elementLoaded(const Element& e) override {
            // Loading 4 sends a nested notice, which ends there because its index isn't 1.
            if (e.index() == 1 && !array->exists(4)) array->load(4);
        }
    } chain;
    // Must be set before the observer is added, as both notices use the pointer and it has no
    // initial value.
    chain.array = labels;
    surface.addObserver(&chain);
    labels->load(1);
    EXPECT_TRUE(labels->exists(4));
    labels->load(2);
    labels->load(3);
    // The notice for 3 unloads 2 while this call is still running, leaving 0, 1 and 4.
    labels->unload(3);
    EXPECT_FALSE(labels->exists(2));
    labels->unloadRunTimeMembers();
    EXPECT_EQ(labels->count(), 1);
    surface.removeObserver(&chain);
    int members = 0;
    // The comparison adds 1 for each label still in the order; only member 0 may remain, so a
    // stale entry from a nested load or unload would show up here.
    for (const Element* e : surface.order()) members += e->name() == "Tab_caption";
    EXPECT_EQ(members, 1);
}

}  // namespace
}  // namespace corvane::host
