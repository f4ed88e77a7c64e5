// Unloaded array members are kept and reused on the next load, and notices go out without
// copying the observer list: a reused member must look exactly like a fresh one, and observers
// that load, unload or cause further notices while being told must see consistent elements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Surface.h"

namespace corvane::host {
namespace {

void expectSameProps(const Element& a, const Element& b) {
    const ElementProps& x = a.props();
    const ElementProps& y = b.props();
    EXPECT_EQ(x.left, y.left);
    EXPECT_EQ(x.top, y.top);
    EXPECT_EQ(x.width, y.width);
    EXPECT_EQ(x.height, y.height);
    EXPECT_EQ(x.visible, y.visible);
    EXPECT_EQ(x.toolTip, y.toolTip);
    EXPECT_EQ(x.tag, y.tag);
    EXPECT_EQ(x.picture, y.picture);
    EXPECT_EQ(x.stretch, y.stretch);
    EXPECT_EQ(x.caption, y.caption);
    EXPECT_EQ(x.foreColor, y.foreColor);
    EXPECT_EQ(x.backColor, y.backColor);
    EXPECT_EQ(x.backStyle, y.backStyle);
    EXPECT_EQ(x.autoSize, y.autoSize);
    EXPECT_EQ(x.alignment, y.alignment);
    EXPECT_EQ(x.font, y.font);
    EXPECT_EQ(x.text, y.text);
    EXPECT_EQ(x.entries, y.entries);
    EXPECT_EQ(x.min, y.min);
    EXPECT_EQ(x.max, y.max);
    EXPECT_EQ(x.value, y.value);
    EXPECT_EQ(x.date, y.date);
    EXPECT_EQ(x.customFormat, y.customFormat);
    EXPECT_EQ(x.format, y.format);
}

// Member 1 is loaded, changed in every way its kind allows and unloaded; member 0 then changes.
// Loaded again, member 1 must equal member 2, which has never been loaded before.
TEST(ElementReuse, ReusedMemberCarriesNothingFromItsLastUse) {
    Surface surface{"test", 7095, 3705};
    ElementProps label;
    label.caption = "Aba 01";
    label.autoSize = true;
    ElementProps image;
    image.width = 150;
    image.picture = makeSolidPicture(10, 24, 0xFF0000FF, "BLUE:101");
    ElementProps combo;
    combo.text = "Combo1";
    combo.entries = {"a", "b"};
    ElementProps bar;
    bar.min = 10;
    bar.max = 50;
    ElementProps date;
    date.customFormat = "dd/mm/yyyy";
    date.format = 3;

    struct Case {
        const char* name;
        ElementKind kind;
        ElementProps design;
        void (*dirty)(Element&);
        void (*changeDesign)(Element&);
    };
    const std::vector<Case> cases = {
        {"Tab_caption", ElementKind::Label, label,
         [](Element& e) {
             e.setCaption("A much longer caption than the design member's");
             e.setForeColor(0x123456);
             e.setBackStyle(0);
             e.setAlignment(Alignment::Right);
             FontDesc f;
             f.name = "A font with a long name";
             f.bold = true;
             e.setFont(f);
         },
         [](Element& e) { e.setCaption("Aba 02"); }},
        {"Tab_left", ElementKind::Image, image,
         [](Element& e) {
             e.setPicture(makeSolidPicture(4, 4, 0xFF00FF00, "GREEN:1"));
             e.setStretch(true);
             e.setWidth(900);
         },
         [](Element& e) { e.setLeft(300); }},
        {"cboBox", ElementKind::ComboBox, combo,
         [](Element& e) {
             e.addItem("left over");
             e.setText("typed by the user");
         },
         [](Element& e) { e.setText("Combo2"); }},
        {"progBar", ElementKind::ProgressBar, bar,
         [](Element& e) {
             e.setMax(90);
             e.setValue(70);
         },
         [](Element& e) { e.setMax(60); }},
        {"datePick", ElementKind::DatePicker, date,
         [](Element& e) {
             e.setCustomFormat("yyyy-mm-dd hh:nn");
             e.setFormat(1);
             e.setDate(DateValue{45000.5});
         },
         [](Element& e) { e.setCustomFormat("d/m"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ElementArray& a = surface.addArray(c.name, c.kind, c.design);
        Element& used = a.load(1);
        used.setLeft(5);
        used.setTop(6);
        used.setHeight(7);
        used.setVisible(true);
        used.setToolTip("a tooltip long enough to leave the string some capacity");
        used.setTag("a tag long enough to leave the string some capacity");
        c.dirty(used);
        a.unload(1);
        c.changeDesign(a[0]);
        const Element& reused = a.load(1);
        const Element& fresh = a.load(2);
        expectSameProps(reused, fresh);
        EXPECT_EQ(a[1].index(), 1);
        EXPECT_EQ(surface.zOrder(a[2]), 0);
        EXPECT_EQ(surface.zOrder(a[1]), 1);
    }
}

// A load skips what neither the member nor member 0 changed since the member's last load, so
// each change is tried on its own: made on the member, the next load must undo it; made on
// member 0, the next load must take it over. Either way the reused member equals a fresh one.
TEST(ElementReuse, EachChangeAloneIsUndoneOrTakenOverByTheNextLoad) {
    using Change = void (*)(Element&);
    struct Case {
        const char* name;
        ElementKind kind;
        Change change;
    };
    const std::vector<Case> cases = {
        {"tooltip", ElementKind::Label, [](Element& e) { e.setToolTip("tip"); }},
        {"tag", ElementKind::Label, [](Element& e) { e.setTag("tag"); }},
        {"caption", ElementKind::Label, [](Element& e) { e.setCaption("caption"); }},
        {"fore colour", ElementKind::Label, [](Element& e) { e.setForeColor(0x10); }},
        {"back colour", ElementKind::Label, [](Element& e) { e.setBackColor(0x20); }},
        {"back style", ElementKind::Label, [](Element& e) { e.setBackStyle(0); }},
        {"auto size", ElementKind::Label, [](Element& e) { e.setAutoSize(true); }},
        {"alignment", ElementKind::Label, [](Element& e) { e.setAlignment(Alignment::Center); }},
        {"font", ElementKind::Label,
         [](Element& e) {
             FontDesc f;
             f.size = 12;
             e.setFont(f);
         }},
        {"picture", ElementKind::Image,
         [](Element& e) { e.setPicture(makeSolidPicture(3, 3, 0xFF000000, "x")); }},
        {"stretch", ElementKind::Image, [](Element& e) { e.setStretch(true); }},
        {"text", ElementKind::TextBox, [](Element& e) { e.setText("typed"); }},
        {"entries", ElementKind::ComboBox, [](Element& e) { e.addItem("entry"); }},
        {"max", ElementKind::ProgressBar, [](Element& e) { e.setMax(40); }},
        {"min", ElementKind::ProgressBar, [](Element& e) { e.setMin(20); }},
        {"value", ElementKind::ProgressBar, [](Element& e) { e.setValue(30); }},
        {"date", ElementKind::DatePicker, [](Element& e) { e.setDate(DateValue{40000}); }},
        {"custom format", ElementKind::DatePicker, [](Element& e) { e.setCustomFormat("yyyy"); }},
        {"format", ElementKind::DatePicker, [](Element& e) { e.setFormat(3); }},
    };
    Surface surface{"test", 7095, 3705};
    int arrays = 0;
    for (const Case& c : cases) {
        for (bool onDesign : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (onDesign ? " on member 0" : " on the member"));
            ElementArray& a =
                surface.addArray("a" + std::to_string(arrays++), c.kind, ElementProps{});
            // A load, an unload and a load with no change in between: the skip at its simplest.
            a.load(1);
            a.unload(1);
            a.load(1);
            a.unload(1);
            c.change(onDesign ? a[0] : a.load(1));
            if (!onDesign) a.unload(1);
            const Element& reused = a.load(1);
            const Element& fresh = a.load(2);
            expectSameProps(reused, fresh);
        }
    }
}

// An observer that loads the index being unloaded gets a member of its own; observers told of
// the unload after it still see the member that went, unchanged.
TEST(ElementReuse, ReloadingTheIndexBeingUnloadedGivesASeparateMember) {
    Surface surface{"test", 7095, 3705};
    ElementArray& a = surface.addArray("Tab_caption", ElementKind::Label, ElementProps{});
    struct Reloader : SurfaceObserver {
        ElementArray* array = nullptr;
        const Element* reloaded = nullptr;
        void elementUnloaded(const Element& e) override {
            if (e.index() != 1 || array->exists(1)) return;
            Element& again = array->load(1);
            again.setTag("new");
            reloaded = &again;
        }
    } reloader;
    struct Witness : SurfaceObserver {
        std::vector<std::string> tags;
        std::vector<const Element*> gone;
        void elementUnloaded(const Element& e) override {
            tags.push_back(e.tag());
            gone.push_back(&e);
        }
    } witness;
    reloader.array = &a;
    surface.addObserver(&reloader);
    surface.addObserver(&witness);

    a.load(1).setTag("old");
    a.unload(1);
    ASSERT_EQ(witness.tags, std::vector<std::string>{"old"});
    ASSERT_TRUE(a.exists(1));
    EXPECT_EQ(&a[1], reloader.reloaded);
    EXPECT_NE(witness.gone[0], reloader.reloaded);
    EXPECT_EQ(a[1].tag(), "new");
    EXPECT_EQ(a.count(), 2);
    EXPECT_EQ(surface.order().size(), 2u);
    EXPECT_EQ(surface.order().front(), &a[1]);

    // The slot keeps the reloaded member; unloading and loading it again still works.
    surface.removeObserver(&reloader);
    a.unload(1);
    EXPECT_EQ(a.load(1).tag(), "");
    surface.removeObserver(&witness);
}

// A change made by an observer while it is told of another is told to everyone at once, inside
// the first notice; an observer added during a notice hears only the notices that start after.
TEST(ElementReuse, NestedNoticesAndObserversAddedWhileTold) {
    Surface surface{"test", 7095, 3705};
    Element& x = surface.addSingle("x", ElementKind::Label, ElementProps{});
    Element& y = surface.addSingle("y", ElementKind::Label, ElementProps{});
    std::vector<std::string> log;
    struct Logger : SurfaceObserver {
        std::string who;
        std::vector<std::string>* log = nullptr;
        void elementChanged(const Element& e) override { log->push_back(who + ":" + e.name()); }
    } late;
    late.who = "late";
    late.log = &log;
    struct Mover : Logger {
        Surface* surface = nullptr;
        Element* other = nullptr;
        SurfaceObserver* toAdd = nullptr;
        void elementChanged(const Element& e) override {
            Logger::elementChanged(e);
            if (e.name() != "x") return;
            surface->addObserver(toAdd);
            other->setLeft(other->left() + 1);
        }
    } mover;
    mover.who = "mover";
    mover.log = &log;
    mover.surface = &surface;
    mover.other = &y;
    mover.toAdd = &late;
    Logger after;
    after.who = "after";
    after.log = &log;
    surface.addObserver(&mover);
    surface.addObserver(&after);

    x.setLeft(10);
    EXPECT_EQ(log,
              (std::vector<std::string>{"mover:x", "mover:y", "after:y", "late:y", "after:x"}));
    surface.removeObserver(&mover);
    surface.removeObserver(&after);
    surface.removeObserver(&late);
}

}  // namespace
}  // namespace corvane::host
