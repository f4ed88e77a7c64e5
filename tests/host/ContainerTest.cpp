// The in-memory host: the form's late-bound geometry and window state, the container's
// recording of notices and events (with re-entry from a handler), and the image list.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "host/HostError.h"
#include "host/InMemoryContainer.h"
#include "host/InMemoryImageList.h"

using namespace corvane::host;

namespace {

// Turns the outcome of f into a number a test can compare: the HostError's own number, or 0 when f
// returns normally. A call that wrongly succeeds therefore shows as 0 against the expected code,
// while an exception of another type passes through and fails the test.
template <class F>
int errorNumber(F&& f) {
    try {
        f();
    } catch (const HostError& e) {
        return e.number();
    }
    return 0;
}

// Takes the arguments by value, so a test can write them as a braced list and Object::call still
// gets a named, modifiable Args. Anything the callee wrote into it would stay in this copy.
Variant call(Object& o, std::string_view name, Args args) {
    return o.call(name, args);
}

}  // namespace

TEST(InMemoryForm, LateBoundGeometry) {
    WindowServices ws;
    auto form = std::make_shared<InMemoryForm>(12000.0f, 9000.0f, ws);
    // Going through the Object base makes the calls below find members by name, as a late-bound
    // host does, not through InMemoryForm's own methods.
    Object& o = *form;
    EXPECT_EQ(o.get("Left"), Variant(0.0f));
    // Member names match whatever their case, and the inner width equals the full width, as this
    // form has no border to subtract.
    EXPECT_EQ(o.get("scalewidth"), Variant(12000.0f));
    EXPECT_EQ(o.get("WindowState"), Variant(int16_t(0)));
    EXPECT_EQ(o.get("Unloaded"), Variant::boolean(false));

    call(o, "Move", {Variant(1500.5f), Variant(int16_t(3000))});
    EXPECT_EQ(o.get("Left"), Variant(1500.5f));
    EXPECT_EQ(o.get("Top"), Variant(3000.0f));
    EXPECT_EQ(o.get("Width"), Variant(12000.0f)) << "a two-argument Move keeps the size";
    // The second argument is Empty, not zero: Left goes back to 0 while Top stays at the 3000 of
    // the move before.
    call(o, "Move", {Variant(0.0), Variant(), Variant(6000.0), Variant(4500.0)});
    EXPECT_EQ(o.get("Top"), Variant(3000.0f)) << "an Empty argument keeps its value";
    EXPECT_EQ(o.get("ScaleHeight"), Variant(4500.0f));
    o.put("Left", Variant(int16_t(150)));
    o.put("Width", Variant(int32_t(7500)));
    EXPECT_EQ(form->left(), 150.0f);
    EXPECT_EQ(form->scaleWidth(), 7500.0f);
    // Two Move calls and two property puts make four: putting a single coordinate or side counts
    // as a move just like the method.
    EXPECT_EQ(form->moveCount(), 4);

    // The window follows, in pixels.
    ScreenRect r;
    ASSERT_TRUE(ws.windowRect(form->hwnd(), r));
    // At 15 units to the pixel, Left 150 and Top 3000 give the corner 10, 200; Width 7500 and
    // Height 4500 give 500 by 300 pixels, so the right and bottom edges lie at 510 and 500.
    EXPECT_EQ(r, (ScreenRect{10, 200, 510, 500}));

    o.put("Caption", Variant("Doc - App"));
    EXPECT_EQ(o.get("caption"), Variant("Doc - App"));
    EXPECT_EQ(errorNumber([&] { o.put("Width", Variant(-1.0)); }), err::InvalidPropertyValue);
    EXPECT_EQ(errorNumber([&] { call(o, "Move", {}); }), err::InvalidProcedureCall);
    // Reading an unknown property and calling an unknown method end in the same error, so a caller
    // can't tell the two apart by number.
    EXPECT_EQ(errorNumber([&] { o.get("BackColor"); }), err::MemberNotSupported);
    EXPECT_EQ(errorNumber([&] { call(o, "Hide", {}); }), err::MemberNotSupported);
}

// No form lies at an infinite or undefined place or has such a size: every way in refuses it as
// an overflow and leaves the form as it was.
TEST(InMemoryForm, InfiniteOrUndefinedGeometryIsOverflow) {
    WindowServices ws;
    InMemoryForm form(12000, 9000, ws);
    // The one move here that succeeds before the refusals. The count and the place checked after
    // them must still be those of this call.
    form.move(150, 300);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The values arrive as Double, Single and text. The text "1e999" lies beyond even a Double, so
    // its conversion has to report the overflow as well.
    const Variant values[] = {Variant(double(inf)), Variant(-inf), Variant(double(nan)),
                              Variant("1e999")};
    for (const Variant& v : values) {
        SCOPED_TRACE(v.toString());
        for (const char* property :
             {"Left", "Top", "Width", "Height", "ScaleWidth", "ScaleHeight"}) {
            EXPECT_EQ(errorNumber([&] { form.put(property, v); }), err::Overflow) << property;
        }
        // Spoils one argument at a time and keeps the other three valid, so the refusal must come
        // from that position. With the bad value last, the first three are fine on their own, and
        // the checks after the loops prove that none of them was applied.
        for (size_t at = 0; at < 4; ++at) {
            Args move{Variant(0.0), Variant(0.0), Variant(600.0), Variant(450.0)};
            move[at] = v;
            EXPECT_EQ(errorNumber([&] { call(form, "Move", move); }), err::Overflow) << at;
        }
    }
    // Direct calls carry plain floats and no Variant, so the check can't live in the argument
    // conversion alone.
    EXPECT_EQ(errorNumber([&] { form.move(inf, 0); }), err::Overflow);
    EXPECT_EQ(errorNumber([&] { form.move(0, nan); }), err::Overflow);
    // Overflow wins over the sign: a width of -1 is an invalid property value, as the geometry
    // test shows, but a width of minus infinity is an overflow.
    EXPECT_EQ(errorNumber([&] { form.move(0, 0, -inf); }), err::Overflow);
    EXPECT_EQ(errorNumber([&] { form.move(0, 0, 100, nan); }), err::Overflow);
    EXPECT_EQ(errorNumber([&] { form.setScreenSize(inf, 100); }), err::Overflow);
    EXPECT_EQ(form.moveCount(), 1);
    EXPECT_EQ(form.left(), 150.0f);
    EXPECT_EQ(form.top(), 300.0f);
    EXPECT_EQ(form.width(), 12000.0f);
    EXPECT_EQ(form.height(), 9000.0f);
    // The largest Single is still a place and a size.
    const float most = std::numeric_limits<float>::max();
    // Each of the four values has to be finite, not the far edge: Top plus Height is beyond a
    // Single here and the move is still accepted.
    call(form, "Move", {Variant(-most), Variant(most), Variant(most), Variant(most)});
    EXPECT_EQ(form.left(), -most);
    EXPECT_EQ(form.width(), most);
}

TEST(InMemoryForm, WindowStates) {
    WindowServices ws;
    InMemoryForm form(6000, 4500, ws);
    // This place, with the size from the constructor, is the normal geometry that restoring must
    // bring back at the end.
    form.move(1500, 1500);
    // Sets what a maximised form will fill, so it has to come before the change of state.
    form.setScreenSize(19200, 10800);
    form.put("WindowState", Variant(int16_t(2)));
    EXPECT_EQ(form.get("ScaleWidth"), Variant(19200.0f)) << "maximised fills the screen";
    EXPECT_EQ(form.left(), 0.0f);
    // Neither a maximised nor a minimised form can be moved or sized.
    EXPECT_EQ(errorNumber([&] { call(form, "Move", {Variant(0.0), Variant(0.0)}); }), 384);
    EXPECT_EQ(errorNumber([&] { form.put("Top", Variant(0.0)); }), 384);
    // Goes from maximised to minimised without passing through normal. The form must not take the
    // maximised place, Left 0, for the one to restore: Left is expected to be 1500 again
    // afterwards.
    form.setWindowState(InMemoryForm::Minimized);
    EXPECT_EQ(errorNumber([&] { form.put("Width", Variant(100.0)); }), 384);
    form.put("WindowState", Variant(int32_t(0)));
    EXPECT_EQ(form.left(), 1500.0f) << "restoring brings back the normal place and size";
    EXPECT_EQ(form.width(), 6000.0f);
    // Here 0 and 2 are accepted and 3 is refused. The refused value must leave the state at
    // Normal, which the next line checks.
    EXPECT_EQ(errorNumber([&] { form.put("WindowState", Variant(int16_t(3))); }),
              err::InvalidPropertyValue);
    EXPECT_EQ(form.windowState(), InMemoryForm::Normal);
}

TEST(InMemoryForm, UnloadClosesTheWindow) {
    WindowServices ws;
    // A window that was there first, so that there is something for the front to fall back to when
    // the form's window closes.
    const WindowHandle before = ws.createWindow();
    {
        InMemoryForm form(1000, 1000, ws);
        // Kept from before the unload, to ask the window services about this very handle
        // afterwards.
        const WindowHandle hwnd = form.get("hwnd").toLong();
        EXPECT_NE(hwnd, 0);
        EXPECT_EQ(ws.firstTopLevelWindow(), hwnd) << "a new form comes in front";
        // Closes the window while the form object lives on: its properties still answer after
        // this, and its destructor later runs with the window already gone.
        call(form, "Unload", {});
        EXPECT_TRUE(form.unloaded());
        EXPECT_EQ(form.get("Unloaded"), Variant::boolean(true));
        EXPECT_FALSE(ws.isWindow(hwnd));
        EXPECT_EQ(ws.firstTopLevelWindow(), before);
    }
    InMemoryForm other(1000, 1000, ws);
    const WindowHandle hwnd = other.hwnd();
    { InMemoryForm gone(1000, 1000, ws); }
    // The short-lived form came in front of this one when it was made, so the front can return
    // here only if its destructor closed the window without any Unload call.
    EXPECT_EQ(ws.firstTopLevelWindow(), hwnd) << "a destroyed form's window goes too";
}

TEST(InMemoryContainer, RecordsNoticesAndEventsInOrder) {
    InMemoryContainer site;
    site.propertyChanged("Caption");
    site.raiseEvent("TabClick", {Variant("home"), Variant("Home")});
    site.propertyChanged("Theme");
    // One log holds both kinds in the order they happened: Caption at 0, TabClick at 1, Theme at
    // 2. notices() and eventNames() each pick out one kind and keep that order.
    ASSERT_EQ(site.log().size(), 3u);
    EXPECT_EQ(site.log()[1].kind, SiteRecord::Kind::Event);
    EXPECT_EQ(site.log()[1].args, (Args{Variant("home"), Variant("Home")}));
    EXPECT_EQ(site.notices(), (std::vector<std::string>{"Caption", "Theme"}));
    EXPECT_EQ(site.eventNames(), std::vector<std::string>{"TabClick"});
    site.clearLog();
    EXPECT_TRUE(site.log().empty());

    // Yielding with no handler set does nothing but is still counted, hence two yields below and
    // one run of the handler.
    site.yieldEvents();
    int ran = 0;
    site.setYieldHandler([&] { ++ran; });
    site.yieldEvents();
    EXPECT_EQ(site.yieldCount(), 2);
    EXPECT_EQ(ran, 1);
}

TEST(InMemoryContainer, HandlerCanReenterWhileAnEventIsRaised) {
    InMemoryContainer site;
    // A handler that, like a host calling back into the control, causes more events and a
    // notice; those come after the event that runs it, and before the next one.
    site.setEventHandler([&](std::string_view name, const Args& args) {
        // The name test comes first because CloseForm has no arguments and at(0) would throw for
        // it. It also ends the recursion: the MenuClick raised inside runs this handler again and
        // matches nothing.
        if (name == "ButtonClick" && args.at(0) == Variant("save")) {
            site.raiseEvent("MenuClick", {Variant("inner")});
            site.propertyChanged("Caption");
        }
    });
    site.raiseEvent("ButtonClick", {Variant("save"), Variant("")});
    site.raiseEvent("CloseForm", {});
    // An event is logged before its handler runs. ButtonClick takes position 0, then its handler
    // adds MenuClick at 1 and the Caption notice at 2, and CloseForm follows at 3.
    EXPECT_EQ(site.eventNames(),
              (std::vector<std::string>{"ButtonClick", "MenuClick", "CloseForm"}));
    EXPECT_EQ(site.log()[2].kind, SiteRecord::Kind::Notice);
}

TEST(InMemoryContainer, HostFormAndPropertyBag) {
    // Made without window services of its own, so the form puts its window into the shared ones,
    // checked below.
    auto form = std::make_shared<InMemoryForm>(8000.0f, 6000.0f);
    InMemoryContainer site(form);
    EXPECT_EQ(site.hostForm(), ObjectRef(form));
    EXPECT_EQ(site.hostForm()->get("ScaleWidth"), Variant(8000.0f));
    EXPECT_NE(WindowServices::shared().firstTopLevelWindow(), 0) << "its window is the process's";
    // Takes away the form that hostForm() hands out, while form() goes on returning the one given
    // at construction.
    site.setHostForm(nullptr);
    EXPECT_EQ(site.hostForm(), nullptr);
    EXPECT_EQ(&site.form(), form.get());

    site.propertyBag().write("Caption", Variant("x"));
    // Bag keys match in any case, unlike the image list's keys below.
    EXPECT_EQ(site.propertyBag().read("caption"), Variant("x"));
}

TEST(InMemoryImageList, ItemsByPositionAndKey) {
    InMemoryImageList list;
    auto open = makeSolidPicture(16, 16, 0xFF0000FF, "file:open.gif");
    // add returns the position of the new item, counted from 1.
    EXPECT_EQ(list.add("open", open), 1);
    EXPECT_EQ(list.add("save", 32, 24), 2);
    // An empty key means no key: the item is reached by its position, 3, and looking up "" must
    // not find it.
    EXPECT_EQ(list.add("", 8, 8), 3);
    ObjectRef images = list.get("ListImages").requireObject();
    EXPECT_EQ(images->get("Count"), Variant(int16_t(3)));

    struct Case {
        Variant which;
        int index;  // 0: element not found
    };
    // A number is a position and is rounded, so 2.6 finds item 3. A text is a key and is compared
    // exactly: "OPEN" is not "open", and "2" is not position 2.
    const Case cases[] = {
        {Variant(int16_t(1)), 1},  {Variant(int32_t(2)), 2}, {Variant(2.6), 3},
        {Variant("open"), 1},      {Variant("save"), 2},     {Variant("OPEN"), 0},
        {Variant(""), 0},          {Variant(int16_t(0)), 0}, {Variant(int16_t(4)), 0},
        {Variant(int16_t(-1)), 0}, {Variant("2"), 0},
    };
    for (const Case& c : cases) {
        if (c.index == 0) {
            EXPECT_EQ(errorNumber([&] { images->get("Item", {c.which}); }), 35601)
                << c.which.typeName() << " " << c.which.toString();
            continue;
        }
        ObjectRef image = images->get("Item", {c.which}).requireObject();
        EXPECT_EQ(image->get("Index"), Variant(int16_t(c.index))) << c.which.toString();
        // Compares pointers, not pixels: the item must hand out the very picture the list holds.
        EXPECT_EQ(image->get("Picture").as<Picture>(), list.picture(c.index));
    }
    EXPECT_EQ(images->get("Item", {Variant("open")}).requireObject()->get("Key"), Variant("open"));
    EXPECT_EQ(images->get("Item", {Variant("open")}).as<Object>()->get("Picture").as<Picture>(),
              open);
    // The method form of Item answers the same way.
    Args byKey{Variant("save")};
    EXPECT_EQ(images->call("Item", byKey).requireObject()->get("Index"), Variant(int16_t(2)));
    EXPECT_EQ(errorNumber([&] { images->get("Item"); }), 449);
    EXPECT_EQ(errorNumber([&] { list.add("open", 4, 4); }), 35602);
    EXPECT_EQ(errorNumber([&] { list.add("empty", 0, 4); }), err::InvalidPropertyValue);
    // Neither the duplicate key nor the zero width may leave an item behind, so the count is still
    // that of the three good adds.
    EXPECT_EQ(list.count(), 3);
}

// A generated picture is bounded by its area and its sides as decoded ones are, and one beyond
// is refused before any pixel memory is asked for.
TEST(InMemoryImageList, GeneratedPicturesAreBoundedByAreaAndSides) {
    InMemoryImageList list;
    // Each limit is met and then passed by one: 8192 x 8192 is exactly 67108864 pixels and one
    // more row is too many, while 32768 x 1 is tiny in area and fails by its side alone.
    const struct {
        int width, height;
        bool made;
    } cases[] = {
        {8192, 8192, true},     // 2^26 pixels
        {8192, 8193, false},    // one row more
        {32767, 32767, false},  // 4 GB of pixels
        {32767, 2, true},       // the longest side
        {32768, 1, false},      // one pixel longer
        {1, 32768, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // A key of its own for each size, so no refusal can come from a duplicate key.
        const std::string key = "k" + std::to_string(c.width) + "x" + std::to_string(c.height);
        if (c.made) {
            const int index = list.add(key, c.width, c.height);
            EXPECT_EQ(list.picture(index)->width(), c.width);
            EXPECT_EQ(list.picture(index)->height(), c.height);
            continue;
        }
        // Catches the error itself, as the message matters too: it must name the size asked for
        // and the limit in pixels.
        try {
            list.add(key, c.width, c.height);
            ADD_FAILURE() << "made";
        } catch (const HostError& e) {
            EXPECT_EQ(e.number(), err::InvalidPropertyValue);
            const std::string size = std::to_string(c.width) + " x " + std::to_string(c.height);
            EXPECT_NE(e.description().find(size), std::string::npos) << e.description();
            EXPECT_NE(e.description().find("67108864"), std::string::npos) << e.description();
        }
    }
    // One item for each size marked as made; the refused ones added nothing.
    EXPECT_EQ(list.count(), 2);
}

TEST(InMemoryImageList, GeneratedPicturesAreRecognisable) {
    auto a = InMemoryImageList::generatedPicture("open", 16, 15);
    auto b = InMemoryImageList::generatedPicture("save", 16, 15);
    EXPECT_EQ(a->width(), 16);
    EXPECT_EQ(a->height(), 15);
    EXPECT_EQ(a->source(), "imagelist:open");
    EXPECT_FALSE(a->hasTransparency());
    // A dark frame around a checkerboard of the key's colour and white.
    EXPECT_EQ(a->pixel(0, 0), 0xFF202020u);
    // The corner opposite 0, 0 of a 16 by 15 picture, so the frame reaches the last column and the
    // last row.
    EXPECT_EQ(a->pixel(15, 14), 0xFF202020u);
    EXPECT_EQ(a->pixel(2, 1), 0xFFFFFFFFu);
    EXPECT_NE(a->pixel(2, 2), 0xFFFFFFFFu);
    EXPECT_NE(a->pixel(2, 2), b->pixel(2, 2)) << "different keys, different colours";
    // The same key and size give the same pixels each time, with nothing random in them.
    EXPECT_EQ(a->pixels(), InMemoryImageList::generatedPicture("open", 16, 15)->pixels());
}
