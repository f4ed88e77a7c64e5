// An update a surface's owner puts off: made by the first read or change of the scene, whatever
// reads or changes it, once however often it was asked for; never put off while an observer
// follows every change or putting off is turned off; handed over before the host gets control.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "host/ContainedControl.h"
#include "host/ControlSite.h"
#include "host/Dispatch.h"
#include "host/DispatchBinding.h"
#include "host/Surface.h"

namespace corvane::host {
namespace {

// A surface whose owner's update moves the label Box to 600 and loads member 1 of Item, reading
// the scene as it goes, and counts its runs.
struct Owned {
    Owned() : s("test", 12000, 9000) {
        s.setDeferring(true);
        ElementProps box;
        box.width = 300;
        box.height = 300;
        single = &s.addSingle("Box", ElementKind::Label, box);
        field = &s.addSingle("Field", ElementKind::TextBox, {});
        array = &s.addArray("Item", ElementKind::Label, {});
        s.setDeferredUpdate([this] {
            ++runs;
            single->setLeft(single->left() + 600);
            if (!array->exists(1)) array->load(1).setVisible(true);
        });
    }
    Surface s;
    Element* single;
    Element* field;
    ElementArray* array;
    int runs = 0;
};

struct Counter : SurfaceObserver {
    explicit Counter(bool everyChange) : everyChange(everyChange) {}
    bool followsEveryChange() const override { return everyChange; }
    void elementLoaded(const Element&) override { ++loaded; }
    void updateDeferred() override { ++deferred; }
    bool everyChange;
    int loaded = 0, deferred = 0;
};

// One way of reading or changing the scene, and what it must find once the update was made.
struct Look {
    const char* name;
    std::function<bool(Owned&)> look;
    friend void PrintTo(const Look& l, std::ostream* os) { *os << l.name; }
};

const Look Looks[] = {
    {"element read", [](Owned& o) { return o.single->left() == 600; }},
    {"element change",
     [](Owned& o) {
         o.single->setTop(15);
         return o.single->props().left == 600;
     }},
    {"element properties", [](Owned& o) { return o.single->props().left == 600; }},
    {"upper bound", [](Owned& o) { return o.array->ubound() == 1; }},
    {"count", [](Owned& o) { return o.array->count() == 2; }},
    {"member exists", [](Owned& o) { return o.array->exists(1); }},
    {"member by index", [](Owned& o) { return o.array->operator[](1).index() == 1; }},
    {"members shown", [](Owned& o) { return (o.array->shownBits()[0] & 2) != 0; }},
    {"each member",
     [](Owned& o) {
         int n = 0;
         o.array->forEach([&](const Element&) { ++n; });
         return n == 2;
     }},
    {"load", [](Owned& o) { return o.array->load(2).index() == 2 && o.array->count() == 3; }},
    {"order", [](Owned& o) { return o.s.order().size() == 4; }},
    {"place in the order", [](Owned& o) { return o.s.zOrder((*o.array)[1]) == 0; }},
    {"hit test", [](Owned& o) { return o.s.hitTest(650, 100) == o.single; }},
    {"mouse",
     [](Owned& o) {
         bool reached = false;
         o.s.onMouse("Box", [&](int16_t, const MouseEvent&) { reached = true; });
         o.s.mouseMove(650, 100);
         return reached;
     }},
    {"typing",
     [](Owned& o) {
         o.s.userType(*o.field, "typed");
         return o.single->left() == 600;
     }},
    {"surface change",
     [](Owned& o) {
         o.s.setBackColor(0xFF);
         return o.runs == 1;
     }},
    {"repaint",
     [](Owned& o) {
         o.s.repaint();
         return o.runs == 1;
     }},
    {"new observer",
     [](Owned& o) {
         Counter lazy(false);
         o.s.addObserver(&lazy);
         o.s.removeObserver(&lazy);
         return lazy.loaded == 0 && o.runs == 1;
     }},
    {"event to the host",
     [](Owned& o) {
         struct Site : ControlSite {
             void propertyChanged(std::string_view) override {}
             void raiseEvent(std::string_view, const Args&) override { made = owned->runs; }
             ObjectRef hostForm() override { return nullptr; }
             void yieldEvents() override { made = owned->runs; }
             Owned* owned = nullptr;
             int made = -1;
         } site;
         site.owned = &o;
         raiseEvent(site, o.s, "Click", {});
         const bool raised = site.made == 1;
         yieldEvents(site, o.s);
         return raised && site.made == 1;
     }},
};

class EveryLook : public ::testing::TestWithParam<Look> {};

TEST_P(EveryLook, MakesTheUpdateFirstAndOnlyOnce) {
    Owned o;
    EXPECT_TRUE(o.s.deferUpdate());
    EXPECT_TRUE(o.s.deferUpdate());
    EXPECT_TRUE(o.s.updatePending());
    EXPECT_EQ(o.runs, 0);
    EXPECT_TRUE(GetParam().look(o)) << "the look found the scene without the update";
    EXPECT_EQ(o.runs, 1);
    EXPECT_FALSE(o.s.updatePending());
    // Nothing waits now: more looks make nothing.
    EXPECT_EQ(o.single->left(), 600);
    EXPECT_EQ(o.runs, 1);
    EXPECT_EQ(o.s.settledUpdates(), 1);
}

INSTANTIATE_TEST_SUITE_P(Surface, EveryLook, ::testing::ValuesIn(Looks),
                         [](const ::testing::TestParamInfo<Look>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c) {
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             }
                             return name;
                         });

// Reading the names, the sizes and the owner's own properties is no look at the scene: the
// update does not change them.
TEST(SurfaceUpdates, LookupsAndTheSurfacesSizeMakeNothing) {
    Owned o;
    ASSERT_TRUE(o.s.deferUpdate());
    EXPECT_EQ(&o.s.array("Item"), o.array);
    EXPECT_EQ(&o.s.single("Box"), o.single);
    EXPECT_EQ(o.s.width(), 12000);
    EXPECT_EQ(o.array->name(), "Item");
    EXPECT_EQ(o.single->kind(), ElementKind::Label);
    EXPECT_EQ(o.runs, 0);
}

TEST(SurfaceUpdates, AnObserverThatFollowsEveryChangeHasEachUpdateMadeAtOnce) {
    Owned o;
    Counter eager(true);
    o.s.addObserver(&eager);
    EXPECT_FALSE(o.s.deferUpdate()) << "the owner must make the update itself";
    EXPECT_FALSE(o.s.updatePending());
    o.s.removeObserver(&eager);
    EXPECT_TRUE(o.s.deferUpdate());
}

TEST(SurfaceUpdates, AnObserverThatWaitsIsToldOnceAndHearsTheChangesWhenMade) {
    Owned o;
    Counter lazy(false);
    o.s.addObserver(&lazy);
    EXPECT_TRUE(o.s.deferUpdate());
    EXPECT_TRUE(o.s.deferUpdate());
    EXPECT_EQ(lazy.deferred, 1);
    EXPECT_EQ(lazy.loaded, 0);
    o.s.settle();
    EXPECT_EQ(lazy.loaded, 1);
    EXPECT_TRUE(o.s.deferUpdate());
    EXPECT_EQ(lazy.deferred, 2);
    o.s.removeObserver(&lazy);
}

// An eager observer registered while an update waits hears nothing of it: the update is made
// before the observer comes, as it would have been made before without putting off.
TEST(SurfaceUpdates, AnUpdateWaitingIsMadeBeforeANewObserverComes) {
    Owned o;
    ASSERT_TRUE(o.s.deferUpdate());
    Counter eager(true);
    o.s.addObserver(&eager);
    EXPECT_EQ(o.runs, 1);
    EXPECT_EQ(eager.loaded, 0);
    o.s.removeObserver(&eager);
}

TEST(SurfaceUpdates, TurnedOffNothingIsPutOffAndWhatWaitedIsMade) {
    Owned o;
    ASSERT_TRUE(o.s.deferUpdate());
    o.s.setDeferring(false);
    EXPECT_EQ(o.runs, 1);
    EXPECT_FALSE(o.s.deferUpdate());
    o.s.setDeferring(true);
    EXPECT_TRUE(o.s.deferUpdate());
}

TEST(SurfaceUpdates, SurfacesTakeTheProcesssSettingWhenMade) {
    const bool before = Surface::deferringByDefault();
    Surface::setDeferringByDefault(false);
    Surface off("off", 10, 10);
    Surface::setDeferringByDefault(true);
    Surface on("on", 10, 10);
    Surface::setDeferringByDefault(before);
    EXPECT_FALSE(off.deferring());
    EXPECT_TRUE(on.deferring());
    off.setDeferredUpdate([] {});
    EXPECT_FALSE(off.deferUpdate());
}

TEST(SurfaceUpdates, WithoutAnUpdateOrAfterItIsDroppedNothingIsMade) {
    Surface bare("bare", 10, 10);
    bare.setDeferring(true);
    EXPECT_FALSE(bare.deferUpdate()) << "no update was registered";
    Owned o;
    ASSERT_TRUE(o.s.deferUpdate());
    o.s.dropDeferredUpdate();
    EXPECT_FALSE(o.s.updatePending());
    EXPECT_EQ(o.single->left(), 0);
    EXPECT_EQ(o.runs, 0);
}

// ---- The dispatch layer --------------------------------------------------------------------

// A control with a surface whose update counts, and two members: one whose call may leave the
// update waiting, and one that reads.
class Control : public Object, public ContainedControl {
public:
    Control() : owned() {}
    void Initialize() override {}
    void InitProperties() override {}
    void ReadProperties(PropertyBag&) override {}
    void WriteProperties(PropertyBag&) override {}
    void Show() override {}
    void Terminate() override {}
    void settleScene() override { owned.s.settle(); }

    void Add() { owned.s.deferUpdate(); }
    int32_t Runs() { return owned.runs; }

    Owned owned;
};

TEST(SurfaceUpdates, EveryDispatchCallButTheDeferringOnesMakesTheUpdateFirst) {
    const MemberInfo add = bind::defersLayout(bind::method(&Control::Add, "Add", 1, {}, "adds"));
    const MemberInfo runs = bind::method(&Control::Runs, "Runs", 2, {}, "counts");
    EXPECT_TRUE(add.defersLayout);
    EXPECT_FALSE(runs.defersLayout);
    Control c;
    Args none;
    invokeMember(add, c, none);
    invokeMember(add, c, none);
    EXPECT_TRUE(c.owned.s.updatePending());
    EXPECT_EQ(invokeMember(runs, c, none), Variant(int32_t(1)))
        << "the read comes after the update it follows";
}

}  // namespace
}  // namespace corvane::host
