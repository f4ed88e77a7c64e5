// The registered controls driven late-bound, as an automation client without the type library's
// help drives them: every member of both dispatch tables is found by name and called through
// IDispatch::Invoke with arguments by value and by reference (typed and as VARIANT), left out
// and named; events arrive at a sink of the client's own; the controls read the client's own
// image list and form; and both controls save into and load from the client's property bag.
//
// Sections: the client's objects; the members, one call written for each; events; property bags.
#include <windows.h>

#include <gtest/gtest.h>
#include <olectl.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ComRef.h"
#include "EventSink.h"
#include "Invocation.h"
#include "LateObject.h"
#include "MemoryBag.h"
#include "Value.h"
#include "classic/ClassicInterface.h"
#include "core/ControlInterface.h"

namespace corvane::latebound {
namespace {

using host::MemberKind;

constexpr wchar_t kMainProgId[] = L"Corvane.DEREdededUriderav";
constexpr wchar_t kClassicProgId[] = L"Corvane.VERIrazarUravuduz";

// A run-time error as a client sees it in EXCEPINFO: its number in the control facility.
constexpr HRESULT runtimeError(int number) {
    // The number fills the low 16 bits under the facility, so it has to stay at or below 65535 or
    // it would change the facility bits. Error 9 becomes 0x800A0009, 326 becomes 0x800A0146 and
    // 35601 becomes 0x800A8B11.
    return HRESULT(0x800A0000u | unsigned(number));
}

// Puts the thread that runs the tests into a single-threaded apartment for the whole run.
// GoogleTest calls SetUp before the first test and TearDown after the last, so clients made inside
// a test are gone before COM is shut down.
class ComEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_HRESULT_SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    }
    void TearDown() override { ::CoUninitialize(); }
};
// Registration happens while this global is initialised, before the tests start. GoogleTest owns
// and deletes the environment, so the pointer kept here must not be deleted; it exists only to
// give the registering call a place at namespace scope.
[[maybe_unused]] const auto* const comEnvironment =
    ::testing::AddGlobalTestEnvironment(new ComEnvironment);

// ---- The client's objects ------------------------------------------------------------------

// Stands between the client and a control and keeps the dispatch id and flags of every call, so
// a test can tell which members it reached.
class Spy final : public IDispatch {
public:
    // Takes over the caller's reference to the control and keeps it until the spy itself is
    // deleted, so whoever holds the spy also keeps the control alive.
    explicit Spy(ComRef<IDispatch> target) : target_(std::move(target)) {}

    struct Seen {
        DISPID id;
        WORD flags;
    };
    const std::vector<Seen>& seen() const { return seen_; }
    // Whether a call of that kind reached member id.
    bool reached(DISPID id, MemberKind kind) const {
        // A call counts when its id matches and its flag word contains the bit of the kind asked
        // for. Flags are a mask, so one call carrying both DISPATCH_METHOD and
        // DISPATCH_PROPERTYGET counts for both kinds. An entry with the right id but another kind
        // does not end the search, which lets the get and put of one property be told apart.
        for (const Seen& s : seen_) {
            if (s.id != id) continue;
            switch (kind) {
                case MemberKind::Method:
                    if (s.flags & DISPATCH_METHOD) return true;
                    break;
                case MemberKind::PropertyGet:
                    if (s.flags & DISPATCH_PROPERTYGET) return true;
                    break;
                case MemberKind::PropertyPut:
                    if (s.flags & DISPATCH_PROPERTYPUT) return true;
                    break;
                case MemberKind::PropertyPutRef:
                    if (s.flags & DISPATCH_PROPERTYPUTREF) return true;
                    break;
            }
        }
        return false;
    }
    IDispatch* target() const { return target_.get(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        // The spy answers these two interfaces itself so that a client that queries for IDispatch
        // again still has its calls recorded. Forwarding them would hand out the control's own
        // pointer and the later calls would pass the spy by.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        // Other interfaces come straight from the control. A pointer obtained here belongs to the
        // control, so calls made through it are not recorded, and querying it for IUnknown gives
        // the control's identity and not the spy's.
        return target_->QueryInterface(riid, out);
    }
    // A plain increment is enough because the spy is used on the one apartment thread of the
    // tests. Use from a second thread would need interlocked counting here and in Release.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is copied before the delete, since refs_ no longer exists once the object has
        // destroyed itself.
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return target_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT i, LCID lcid, ITypeInfo** out) override {
        return target_->GetTypeInfo(i, lcid, out);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                            DISPID* ids) override {
        // Name lookups are passed on without being recorded, so finding a member's id does not
        // count as having called it.
        return target_->GetIDsOfNames(riid, names, count, lcid, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* info,
                                     UINT* argError) override {
        // The call is noted before it is forwarded, so a member counts as reached even when the
        // control answers with an error. A recipe that expects a failure from a member therefore
        // still leaves its entry in seen_.
        seen_.push_back({id, flags});
        return target_->Invoke(id, riid, lcid, flags, params, result, info, argError);
    }

private:
    // With the destructor private, a Spy cannot live on the stack or be deleted from outside;
    // Release is the one place that ends it.
    ~Spy() = default;
    ComRef<IDispatch> target_;
    std::vector<Seen> seen_;
    // The count starts at one, which stands for the reference held by the code that wrote new Spy.
    // That pointer has to be adopted and not shared, or the spy would keep one reference too many
    // and never be deleted.
    ULONG refs_ = 1;
};

// A 16 x 16 bitmap picture of the platform's own, in a colour of its own.
ComRef<IDispatch> bitmapPicture(COLORREF colour) {
    // The screen's device context serves as the model for both the memory context and the bitmap.
    // A bitmap made compatible with the fresh memory context instead would be monochrome, because
    // such a context starts out with a one by one monochrome bitmap selected.
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 16, 16);
    // The previous bitmap is kept so it can be selected back before the context is deleted. The
    // new bitmap must not be selected in a device context any more when the picture object takes
    // it over.
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    HBRUSH brush = ::CreateSolidBrush(colour);
    RECT all{0, 0, 16, 16};
    ::FillRect(dc, &all, brush);
    ::DeleteObject(brush);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    PICTDESC desc{};
    desc.cbSizeofstruct = sizeof desc;
    desc.picType = PICTYPE_BITMAP;
    desc.bmp.hbitmap = bitmap;
    ComRef<IDispatch> picture;
    // The TRUE argument makes the picture the owner of the bitmap, so on success the handle must
    // not be deleted here. On failure ownership was not passed on, the bitmap is deleted in this
    // function, and the caller gets an empty reference.
    if (FAILED(::OleCreatePictureIndirect(&desc, IID_IPictureDisp, TRUE, picture.outVoid()))) {
        ::DeleteObject(bitmap);
    }
    return picture;
}

// An image list as the controls expect one: ListImages with Count and Item(position or key),
// each entry with its Key and Picture. A position or key it lacks raises error 35601.
struct ImageList {
    // This is the object handed to the control; its ListImages property leads to images. The
    // entries are kept beside them so a test can ask which picture was read. Positions count from
    // one and the vector from zero, so position 2 is entries[1].
    ComRef<LateObject> list;
    ComRef<LateObject> images;
    std::vector<ComRef<LateObject>> entries;
};

ImageList makeImageList(const std::vector<std::wstring>& keys) {
    // The list is built from the inside out: entries first, then the Item method that finds them,
    // then the outer object that exposes the collection. With the keys "open" and "save" this
    // gives Count 2, "open" at position 1 and "save" at position 2.
    ImageList made{LateObject::create(), LateObject::create(), {}};
    for (size_t i = 0; i < keys.size(); ++i) {
        ComRef<LateObject> entry = LateObject::create();
        entry->property(L"Key", Value::text(keys[i]));
        entry->property(L"Picture", Value::object(bitmapPicture(RGB(40 * i, 80, 160)).get()));
        made.entries.push_back(entry);
    }
    // Item is called long after this function has returned, so the method captures its own copies
    // of the references and keys. It captures the entries but not the collection, because a
    // collection holding a method that refers back to it would keep itself alive.
    std::vector<ComRef<LateObject>> entries = made.entries;
    made.images->method(L"Item", [entries, keys](const std::vector<Value>& args) {
        // A string is taken as a key even if it looks like a number. The comparison is exact, so
        // Item("save") finds the second entry while Item("SAVE") finds nothing and goes on to the
        // error below.
        if (args.size() == 1 && args[0].type() == VT_BSTR) {
            for (size_t i = 0; i < keys.size(); ++i) {
                if (keys[i] == args[0].str()) return Value::object(entries[i].get());
            }
        } else if (args.size() == 1) {
            // An argument of another type is read as a position by way of its text, so a 16-bit
            // and a 32-bit integer take the same path.
            const long index = std::stol(args[0].str());
            // The lower bound is tested first because a negative index converted to size_t would
            // become a huge number. With two entries, 1 and 2 are accepted; 0 and 9 fall through
            // to the error.
            if (index >= 1 && size_t(index) <= entries.size()) {
                return Value::object(entries[size_t(index) - 1].get());
            }
        }
        // Reached for an unknown key, a position out of range and a wrong number of arguments
        // alike. The AddButton recipes lean on this error with position 9: the main control
        // carries on, while the classic one passes number, text and source to its client.
        throw Raised{35601, L"Element not found", L"ListImages"};
    });
    made.images->property(L"Count", Value::i2(short(keys.size())));
    made.list->property(L"ListImages", Value::object(made.images.get()));
    return made;
}

// A form with the members a control uses late-bound.
ComRef<LateObject> makeForm() {
    ComRef<LateObject> form = LateObject::create();
    // The five measurements share one value, since the tests here check which members the control
    // uses and not how it lays itself out.
    for (const wchar_t* name : {L"Left", L"Top", L"Width", L"Height", L"ScaleWidth"}) {
        form->property(name, Value::i4(1200));
    }
    // The handle is zero, so no real window stands behind the form. The FreezeWindow recipe needs
    // the property to exist because it counts how often the name is read.
    form->property(L"hwnd", Value::i4(0));
    // Move and Unload accept whatever arguments they are given and return an empty value, so a
    // control that calls them late-bound gets a success and nothing happens.
    form->method(L"Move", [](const std::vector<Value>&) { return Value(); });
    form->method(L"Unload", [](const std::vector<Value>&) { return Value(); });
    return form;
}

ComRef<IDispatch> createByProgId(const wchar_t* progId) {
    CLSID clsid{};
    ComRef<IDispatch> made;
    // An unknown ProgID and a failed creation both end in an empty reference, which is why neither
    // result code is reported. Callers have to test the reference before using it.
    if (FAILED(::CLSIDFromProgID(progId, &clsid))) return made;
    ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, made.outVoid());
    return made;
}

// One control with the client's objects beside it: the spy in front of it, a sink connected
// to its default event interface, an image list of two images ("open", "save") and a form.
struct Client {
    // The image list and the form already exist when this body runs, because their member
    // initialisers come first. If the control cannot be created, spy, control and sink stay empty
    // and connected stays false, so a test should assert control before calling through it.
    explicit Client(const wchar_t* progId) {
        ComRef<IDispatch> made = createByProgId(progId);
        if (!made) return;
        // The spy comes out of new with a count of one, so it is adopted; the line after it shares
        // the same object and adds a second reference. From here on the client's calls go through
        // control and are seen by the spy.
        spy = ComRef<Spy>::adopt(new Spy(made));
        control = ComRef<IDispatch>::share(spy.get());
        auto info = made.query<IProvideClassInfo2>(IID_IProvideClassInfo2);
        // A control that does not describe its default source leaves events zero and sink empty.
        // Code that reads c.sink, such as storedTabCaption, depends on this branch having run.
        if (info && SUCCEEDED(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events))) {
            sink = EventSink::create(events);
            // The sink is connected to the control directly. Events travel from the control to the
            // sink and do not pass through the spy, which sees just the calls going the other way.
            connected = sink->advise(made.get());
        }
    }
    ~Client() {
        // The destructor body runs before the members are released, so the control is still held
        // when the connection is cut. Left connected, control and sink could keep each other alive
        // after the client is gone.
        if (sink) sink->unadvise();
    }
    IDispatch* operator->() const { return control.get(); }
    IDispatch* get() const { return control.get(); }

    // Gives the control the client's image list.
    void useImages() {
        // This put passes through the spy like any other call, so the recipes for "ImageList put"
        // reach their member simply by calling useImages. A failure is reported but does not stop
        // the test.
        Outcome o = put(control.get(), L"ImageList", Value::object(images.list.get()));
        EXPECT_TRUE(o.ok()) << o.what();
    }

    ComRef<Spy> spy;
    ComRef<IDispatch> control;
    IID events{};
    ComRef<EventSink> sink;
    bool connected = false;
    ImageList images = makeImageList({L"open", L"save"});
    ComRef<LateObject> form = makeForm();
};

// The argument is evaluated once into a local, because it is usually a call with side effects and
// naming it twice would invoke the control twice. The do and while wrapper makes the macro a
// single statement, so it can stand under an if without braces.
#define EXPECT_OK(outcome)                               \
    do {                                                 \
        const Outcome expectOk_ = (outcome);             \
        EXPECT_TRUE(expectOk_.ok()) << expectOk_.what(); \
    } while (0)

// The call failed with the run-time error number, description and source the control raised.
void expectRaised(const Outcome& o, int number, const std::wstring& description,
                  const std::wstring& source) {
    // Invoke itself returns DISP_E_EXCEPTION and the control's own number travels in the exception
    // details. When hr is something else those details mean nothing, so the assert leaves this
    // function; the calling recipe goes on.
    ASSERT_EQ(o.hr, DISP_E_EXCEPTION) << o.what();
    EXPECT_EQ(o.scode, runtimeError(number)) << o.what();
    EXPECT_EQ(o.description, description);
    EXPECT_EQ(o.source, source);
}

void expectValue(const Outcome& o, VARTYPE type, const std::wstring& text) {
    ASSERT_TRUE(o.ok()) << o.what();
    // The type is checked as well as the text because the text hides it: a 16-bit and a 32-bit
    // zero both read "0", and the tables promise one or the other.
    EXPECT_EQ(o.result.type(), type) << describe(o.result);
    EXPECT_EQ(o.result.str(), text) << describe(o.result);
}

// The caption the control keeps for a tab, as the TabClick that TabShow raises reports it.
std::wstring storedTabCaption(Client& c, const std::wstring& id) {
    // Asking for the caption is not a passive read: it shows the tab and adds one event to the
    // sink, so counts of received events taken earlier no longer hold. The sink must be connected.
    const size_t before = c.sink->received().size();
    EXPECT_OK(Call(c.get(), L"TabShow").arg(Value::text(id)).run());
    // Exactly one new event is accepted. The bracketed markers returned here and below are not
    // captions the tests use, so the caller's comparison fails and its message tells what went
    // wrong.
    if (c.sink->received().size() != before + 1) return L"<no TabClick>";
    const ReceivedEvent& e = c.sink->received().back();
    // The id is compared exactly, although TabShow finds a tab in any case. The event reports the
    // id as it was stored, so id has to be passed as the tab was added: "home" works, "HOME" would
    // give the other-tab marker.
    return e.args.size() == 2 && e.args[0] == id ? e.args[1] : L"<other tab>";
}

// A main control with tab "home", category "grp" on it and the client's image list.
void buildHome(Client& c) {
    // Recipes that count events rely on this setup raising none. TabShow and TabHide, for example,
    // expect a single event in the sink after their own call.
    c.useImages();
    EXPECT_OK(Call(c.get(), L"AddTab")
                  .arg(Value::text(L"home"))
                  .arg(Value::text(L"Home"))
                  .arg(Value::flag(true))
                  .run());
    EXPECT_OK(Call(c.get(), L"AddCat")
                  .arg(Value::text(L"grp"))
                  .arg(Value::text(L"home"))
                  .arg(Value::text(L"Group"))
                  .arg(Value::flag(false))
                  .arg(Value::text(L""))
                  .run());
}

// ---- The members, one call written for each ------------------------------------------------

using Recipe = std::function<void(Client&)>;

// Builds the name under which a member's recipe is filed, and must agree with the keys spelled out
// in the two maps. A method Refresh gives "Refresh"; the put of Caption gives "Caption put", so
// that the get and put of one property have separate recipes. The last return covers a value
// outside the enumerators.
std::string keyOf(const std::string& name, MemberKind kind) {
    switch (kind) {
        case MemberKind::Method:
            return name;
        case MemberKind::PropertyGet:
            return name + " get";
        case MemberKind::PropertyPut:
            return name + " put";
        case MemberKind::PropertyPutRef:
            return name + " putref";
    }
    return name;
}

// The map is built on the first call and shared from then on. Each recipe is handed a fresh Client
// by IsCalledThroughInvoke, so it has to set up the tabs, categories and images it needs and may
// not count on another recipe having run. A new member of the table needs an entry here under the
// key keyOf gives it.
const std::map<std::string, Recipe>& mainRecipes() {
    static const std::map<std::string, Recipe> recipes = {
        {"FreezeWindow",
         [](Client& c) {
             // Three calls follow: with true, with the argument left out and with false. The form
             // is passed as a VARIANT reference, so the recipe can also check that the control did
             // not put something else in the caller's variable.
             Variable form(Value::object(c.form.get()));
             EXPECT_OK(
                 Call(c.get(), L"FreezeWindow").ref(form, VT_VARIANT).arg(Value::flag(true)).run());
             // boolAction left out locks as well; false reads no window.
             EXPECT_OK(Call(c.get(), L"FreezeWindow").ref(form, VT_VARIANT).run());
             EXPECT_OK(Call(c.get(), L"FreezeWindow")
                           .ref(form, VT_VARIANT)
                           .arg(Value::flag(false))
                           .run());
             // The form records the names used on it, and each match adds one. Two reads after
             // three calls mean that the call with false did not ask for the window.
             size_t reads = 0;
             for (const std::wstring& name : c.form->used()) reads += name == L"hwnd";
             EXPECT_EQ(reads, 2u) << "true and the default lock the form's window";
             EXPECT_EQ(form.value().unknown(), c.form.get()) << "the form stays the caller's";
         }},
        {"ImageSize get", [](Client& c) { expectValue(get(c.get(), L"ImageSize"), VT_I4, L"0"); }},
        {"ImageSize put",
         [](Client& c) {
             EXPECT_OK(put(c.get(), L"ImageSize", Value::i2(3)));
             EXPECT_EQ(get(c.get(), L"ImageSize").result.str(), L"3");
             // The put reports success although 70000 exceeds the 16-bit maximum of 32767, so a
             // client learns that the value was dropped only by reading it back. Text that is not
             // a number is refused outright, as the last call shows.
             EXPECT_OK(put(c.get(), L"ImageSize", Value::i4(70000)));
             EXPECT_EQ(get(c.get(), L"ImageSize").result.str(), L"3")
                 << "a value beyond 16 bits leaves the size as it was";
             EXPECT_EQ(put(c.get(), L"ImageSize", Value::text(L"large")).hr, DISP_E_TYPEMISMATCH);
         }},
        {"UsePermissions get",
         [](Client& c) { expectValue(get(c.get(), L"UsePermissions"), VT_BOOL, L"False"); }},
        {"UsePermissions put",
         [](Client& c) {
             // The list is set before the switch is turned on, and the tabs are added after both.
             // The three adds then test an id outside the list, one with other case and spaces
             // round it, and one with other case.
             EXPECT_OK(put(c.get(), L"Permissions", Value::text(L"save;Print")));
             EXPECT_OK(put(c.get(), L"UsePermissions", Value::flag(true)));
             expectValue(get(c.get(), L"UsePermissions"), VT_BOOL, L"True");
             auto add = [&](const wchar_t* id) {
                 return Call(c.get(), L"AddTab")
                     .arg(Value::text(id))
                     .arg(Value::text(id))
                     .arg(Value::flag(true))
                     .run();
             };
             // A result of 0 is ambiguous: a refused tab returns it and so does the first tab
             // added. The following results settle it. " print " gets position 0, so "open" took
             // no place, and "SAVE" gets 1, so " print " was really added. The search for "open"
             // confirms the refusal with -1.
             expectValue(add(L"open"), VT_I4, L"0");
             expectValue(add(L" print "), VT_I4, L"0");
             expectValue(add(L"SAVE"), VT_I4, L"1");
             expectValue(Call(c.get(), L"TabSearch").arg(Value::text(L"open")).run(), VT_I2, L"-1");
         }},
        {"Caption get", [](Client& c) { expectValue(get(c.get(), L"Caption"), VT_BSTR, L""); }},
        {"Caption put",
         [](Client& c) {
             EXPECT_OK(put(c.get(), L"Caption", Value::text(L"Sales - Q3")));
             expectValue(get(c.get(), L"Caption"), VT_BSTR, L"Sales - Q3");
         }},
        {"Permissions get",
         [](Client& c) { expectValue(get(c.get(), L"Permissions"), VT_BSTR, L""); }},
        {"Permissions put",
         [](Client& c) {
             EXPECT_OK(put(c.get(), L"Permissions", Value::text(L"a;b")));
             expectValue(get(c.get(), L"Permissions"), VT_BSTR, L"a;b");
         }},
        {"Refresh",
         [](Client& c) {
             buildHome(c);
             expectValue(Call(c.get(), L"Refresh").run(), VT_EMPTY, L"");
             // Refresh takes no parameters, so an extra argument has to be turned down with the
             // count error and not ignored.
             EXPECT_EQ(Call(c.get(), L"Refresh").arg(Value::i2(1)).run().hr, DISP_E_BADPARAMCOUNT);
         }},
        {"AddTab",
         [](Client& c) {
             // Typed references, as a compiled client passes its variables.
             Variable id(Value::text(L"home")), caption(Value::text(L"tools & options"));
             Variable visible(Value::flag(true));
             // The result is the tab's position, counted from zero. The caption comes back changed
             // in the caller's variable: words are capitalised and the ampersand is doubled, as
             // Windows text drawing needs to show one instead of underlining the next letter. The
             // id is left as it was.
             expectValue(Call(c.get(), L"AddTab")
                             .ref(id, VT_BSTR)
                             .ref(caption, VT_BSTR)
                             .ref(visible, VT_BOOL)
                             .run(),
                         VT_I4, L"0");
             EXPECT_EQ(caption.value().str(), L"Tools && Options");
             EXPECT_EQ(id.value().str(), L"home");
             // As VARIANT references, as a script passes them.
             Variable second(Value::text(L"first\r\nline"));
             // A line break in a caption becomes one space before the words are capitalised, so
             // "first\r\nline" comes back as "First Line". The write-back goes into the VARIANT
             // the caller passed, which keeps its string type.
             expectValue(Call(c.get(), L"AddTab")
                             .arg(Value::text(L"insert"))
                             .ref(second, VT_VARIANT)
                             .arg(Value::flag(true))
                             .run(),
                         VT_I4, L"1");
             EXPECT_EQ(second.value().type(), VT_BSTR);
             EXPECT_EQ(second.value().str(), L"First Line");
             EXPECT_EQ(storedTabCaption(c, L"home"), L"Tools && Options");
             // The caption is marked as missing in the middle of the list while the argument after
             // it is given. Unlike the action flag of FreezeWindow it has no default, so the call
             // fails.
             EXPECT_EQ(Call(c.get(), L"AddTab")
                           .arg(Value::text(L"a"))
                           .arg(Value::missing())
                           .arg(Value::flag(true))
                           .run()
                           .hr,
                       DISP_E_PARAMNOTOPTIONAL);
         }},
        {"EditTab",
         [](Client& c) {
             buildHome(c);
             // EditTab finds the tab by its position, where RenameTab takes the id. The new
             // caption is passed by value, so the normalised form "Start" is visible only in what
             // the control stored.
             Variable position(Value::i2(0));
             EXPECT_OK(
                 Call(c.get(), L"EditTab").ref(position, VT_I2).arg(Value::text(L"start")).run());
             EXPECT_EQ(position.value().str(), L"0");
             EXPECT_EQ(storedTabCaption(c, L"home"), L"Start");
         }},
        {"RenameTab",
         [](Client& c) {
             buildHome(c);
             // The id matches in any case. In the caption the spaces round the bar are dropped,
             // and the letters after the backslash and the bar count as word starts, which turns
             // file\open | recent into File\Open|Recent.
             EXPECT_OK(Call(c.get(), L"RenameTab")
                           .arg(Value::text(L"HOME"))
                           .arg(Value::text(L"file\\open | recent"))
                           .run());
             EXPECT_EQ(storedTabCaption(c, L"home"), L"File\\Open|Recent");
         }},
        {"AddCat",
         [](Client& c) {
             // There is no tab "home" in this recipe, yet the call succeeds and the caption is
             // still normalised in the caller's variable. A success here does not tell a client
             // that the tab exists.
             Variable caption(Value::text(L"print & export")), dialog(Value::flag(true));
             EXPECT_OK(Call(c.get(), L"AddCat")
                           .arg(Value::text(L"grp"))
                           .arg(Value::text(L"home"))
                           .ref(caption, VT_VARIANT)
                           .ref(dialog, VT_BOOL)
                           .arg(Value::text(L"tip"))
                           .run());
             EXPECT_EQ(caption.value().str(), L"Print && Export");
             EXPECT_EQ(dialog.value().str(), L"True");
         }},
        {"AddTopButton",
         [](Client& c) {
             c.useImages();
             // A top button's caption has its line break replaced by a space but is not
             // capitalised here: "undo\r\nlast" becomes "undo last". EditTopButton, by contrast,
             // does capitalise its caption.
             Variable caption(Value::text(L"undo\r\nlast")), picture(Value::text(L"save"));
             Variable tip(Value::text(L""));
             EXPECT_OK(Call(c.get(), L"AddTopButton")
                           .arg(Value::text(L"undo"))
                           .ref(caption, VT_BSTR)
                           .ref(picture, VT_VARIANT)
                           .ref(tip, VT_BSTR)
                           .run());
             EXPECT_EQ(caption.value().str(), L"undo last");
             EXPECT_EQ(tip.value().str(), L"");
             EXPECT_TRUE(c.images.entries[1]->wasUsed(L"Picture"))
                 << "the picture came from the client's image list by key";
         }},
        {"ResizeLogo",
         [](Client& c) {
             Variable size(Value::i4(480));
             EXPECT_OK(Call(c.get(), L"ResizeLogo").ref(size, VT_I4).run());
             EXPECT_EQ(size.value().type(), VT_I4);
             EXPECT_EQ(size.value().str(), L"480");
         }},
        {"ShowCustomMenu get",
         [](Client& c) { expectValue(get(c.get(), L"ShowCustomMenu"), VT_BOOL, L"False"); }},
        {"ShowCustomMenu put",
         [](Client& c) {
             EXPECT_OK(put(c.get(), L"ShowCustomMenu", Value::flag(true)));
             expectValue(get(c.get(), L"ShowCustomMenu"), VT_BOOL, L"True");
         }},
        {"AddButton",
         [](Client& c) {
             buildHome(c);
             // The picture is given by position, and 1 means entries[0]. The variable must still
             // hold a 16-bit integer afterwards, so the control may not put the picture it looked
             // up into the caller's argument.
             Variable caption(Value::text(L"new file")), picture(Value::i2(1));
             Variable more(Value::flag(false)), tip(Value::text(L"")), split(Value::flag(true));
             EXPECT_OK(Call(c.get(), L"AddButton")
                           .arg(Value::text(L"b1"))
                           .arg(Value::text(L"grp"))
                           .ref(caption, VT_BSTR)
                           .ref(picture, VT_VARIANT)
                           .ref(more, VT_BOOL)
                           .ref(tip, VT_BSTR)
                           .ref(split, VT_BOOL)
                           .run());
             EXPECT_EQ(caption.value().str(), L"New File");
             EXPECT_EQ(picture.value().type(), VT_I2);
             EXPECT_TRUE(c.images.entries[0]->wasUsed(L"Picture"));
             // A position the list lacks raises inside the list; the control goes on.
             EXPECT_OK(Call(c.get(), L"AddButton")
                           .arg(Value::text(L"b2"))
                           .arg(Value::text(L"grp"))
                           .arg(Value::text(L"Two"))
                           .arg(Value::i2(9))
                           .arg(Value::flag(false))
                           .arg(Value::text(L""))
                           .arg(Value::flag(false))
                           .run());
         }},
        {"AddComboBox",
         [](Client& c) {
             // Caption and tool tip are treated differently: the caption is capitalised, "city" to
             // "City", while the tip merely loses its line break to a space and keeps the small
             // letters.
             Variable caption(Value::text(L"city")), tip(Value::text(L"Pick\r\na city"));
             EXPECT_OK(Call(c.get(), L"AddComboBox")
                           .arg(Value::text(L"c1"))
                           .arg(Value::text(L"grp"))
                           .ref(caption, VT_BSTR)
                           .ref(tip, VT_BSTR)
                           .arg(Value::text(L"cboCity"))
                           .arg(Value::i4(1200))
                           .run());
             EXPECT_EQ(caption.value().str(), L"City");
             EXPECT_EQ(tip.value().str(), L"Pick a city");
         }},
        {"TabShow",
         [](Client& c) {
             buildHome(c);
             // An assert inside a recipe leaves just the recipe. IsCalledThroughInvoke then still
             // checks whether the member was reached.
             ASSERT_TRUE(c.connected);
             // The tab is asked for as "HOME", but the event carries the stored id "home". An
             // unknown id is also answered with success, so the missing event is the sign that
             // nothing was shown.
             EXPECT_OK(Call(c.get(), L"TabShow").arg(Value::text(L"HOME")).run());
             ASSERT_EQ(c.sink->received().size(), 1u);
             const ReceivedEvent& e = c.sink->received()[0];
             EXPECT_EQ(e.dispid, 3) << "TabClick";
             EXPECT_EQ(e.args, (std::vector<std::wstring>{L"home", L"Home"}));
             EXPECT_TRUE(e.allStringsByValue);
             EXPECT_OK(Call(c.get(), L"TabShow").arg(Value::text(L"nosuchtab")).run());
             EXPECT_EQ(c.sink->received().size(), 1u) << "an unknown tab raises nothing";
         }},
        {"TabHide",
         [](Client& c) {
             buildHome(c);
             EXPECT_OK(Call(c.get(), L"AddTab")
                           .arg(Value::text(L"view"))
                           .arg(Value::text(L"View"))
                           .arg(Value::flag(true))
                           .run());
             EXPECT_OK(Call(c.get(), L"TabHide").arg(Value::text(L"view")).run());
             ASSERT_EQ(c.sink->received().size(), 1u);
             EXPECT_EQ(c.sink->received()[0].args, (std::vector<std::wstring>{L"home", L"Home"}))
                 << "hiding a tab clicks the first";
         }},
        {"Theme put",
         [](Client& c) {
             // With no get for Theme, this recipe can check only that the put is accepted.
             // MainControlRoundTrip looks at the stored value through the property bag.
             EXPECT_OK(put(c.get(), L"Theme", Value::i4(0)));
             EXPECT_EQ(get(c.get(), L"Theme").hr, DISP_E_MEMBERNOTFOUND) << "Theme is write-only";
         }},
        {"LoadTheme",
         [](Client& c) {
             Variable theme(Value::i4(2));
             EXPECT_OK(Call(c.get(), L"LoadTheme").ref(theme, VT_I4).run());
             EXPECT_EQ(theme.value().str(), L"2");
         }},
        {"LoadResourcePicture",
         [](Client& c) {
             const Outcome o = Call(c.get(), L"LoadResourcePicture")
                                   .arg(Value::i2(140))
                                   .arg(Value::text(L"SILVER"))
                                   .run();
             ASSERT_TRUE(o.ok()) << o.what();
             auto picture =
                 ComRef<IUnknown>::share(o.result.unknown()).query<IPicture>(IID_IPicture);
             ASSERT_TRUE(picture);
             OLE_XSIZE_HIMETRIC width = 0;
             OLE_YSIZE_HIMETRIC height = 0;
             picture->get_Width(&width);
             picture->get_Height(&height);
             // Picture sizes come in hundredths of a millimetre, 2540 to the inch, and the check
             // assumes 96 pixels to the inch. Three pixels give 79.375, which MulDiv rounds to 79;
             // 66 pixels give 1746.25, rounded to 1746.
             EXPECT_EQ(width, MulDiv(3, 2540, 96));
             EXPECT_EQ(height, MulDiv(66, 2540, 96));
             expectRaised(Call(c.get(), L"LoadResourcePicture")
                              .arg(Value::i2(101))
                              .arg(Value::text(L"NOSUCHTYPE"))
                              .run(),
                          326, L"Resource with identifier '101' of type 'NOSUCHTYPE' not found",
                          L"Corvane.LoadResourcePicture");
         }},
        {"Resize", [](Client& c) { EXPECT_OK(Call(c.get(), L"Resize").run()); }},
        {"ImageList put",
         [](Client& c) {
             c.useImages();
             EXPECT_EQ(get(c.get(), L"ImageList").hr, DISP_E_MEMBERNOTFOUND);
             // The list cannot be read back, so the recipe sets an icon by position and looks
             // whether Item was called on the client's own collection. That proves which list the
             // control holds.
             EXPECT_OK(put(c.get(), L"Icon", Value::i2(2)));
             EXPECT_TRUE(c.images.images->wasUsed(L"Item"));
         }},
        {"Icon put",
         [](Client& c) {
             c.useImages();
             // Item in makeImageList compares keys exactly and raises an error for "SAVE". To
             // reach the picture of "save" the control has to do the case-blind match itself.
             EXPECT_OK(put(c.get(), L"Icon", Value::text(L"SAVE")));
             EXPECT_TRUE(c.images.entries[1]->wasUsed(L"Picture")) << "keys match in any case";
         }},
        {"ParentForm putref",
         [](Client& c) {
             EXPECT_OK(
                 put(c.get(), L"ParentForm", Value::object(c.form.get()), DISPATCH_PROPERTYPUTREF));
             EXPECT_EQ(put(c.get(), L"ParentForm", Value::i4(5), DISPATCH_PROPERTYPUTREF).hr,
                       DISP_E_TYPEMISMATCH);
         }},
        {"Font get",
         [](Client& c) {
             const Outcome o = get(c.get(), L"Font");
             ASSERT_TRUE(o.ok()) << o.what();
             auto font = ComRef<IUnknown>::share(o.result.unknown()).query<IFont>(IID_IFont);
             ASSERT_TRUE(font);
             CY size{};
             font->get_Size(&size);
             // A font's size is a currency value scaled by 10000. The tolerance allows for
             // rounding to whole pixels: at 96 to the inch, 8 points are 10.67 pixels, and 11
             // pixels are 8.25 points, stored as 82500.
             EXPECT_NEAR(double(size.int64) / 10000, 8, 0.5);
         }},
        {"Font putref",
         [](Client& c) {
             FONTDESC desc{sizeof desc,  const_cast<LPOLESTR>(L"Courier New"),
                           {},           FW_BOLD,
                           ANSI_CHARSET, FALSE,
                           FALSE,        FALSE};
             // Twelve points, scaled by 10000. At 96 pixels to the inch this is exactly 16 pixels,
             // so rounding does not shift the size and the check further down can ask for
             // equality.
             desc.cySize.int64 = 120000;
             ComRef<IDispatch> font;
             ASSERT_HRESULT_SUCCEEDED(
                 ::OleCreateFontIndirect(&desc, IID_IFontDisp, font.outVoid()));
             EXPECT_OK(put(c.get(), L"Font", Value::object(font.get()), DISPATCH_PROPERTYPUTREF));
             const Outcome o = get(c.get(), L"Font");
             auto own = ComRef<IUnknown>::share(o.result.unknown()).query<IFont>(IID_IFont);
             ASSERT_TRUE(own);
             // Two interface pointers may differ and still belong to one object. COM guarantees a
             // stable pointer for IUnknown alone, so both sides are queried for it before they are
             // compared.
             EXPECT_NE(own.query<IUnknown>(IID_IUnknown).get(),
                       font.query<IUnknown>(IID_IUnknown).get())
                 << "the control copies into its own font";
             CY size{};
             own->get_Size(&size);
             EXPECT_EQ(size.int64, 120000);
             // The two fonts are compared with each other and not with the literal, so the check
             // does not depend on the face name the platform reports. get_Name hands over strings
             // the caller must free, and since EXPECT_EQ does not return early they are freed
             // after a mismatch too.
             BSTR name = nullptr, given = nullptr;
             own->get_Name(&name);
             font.query<IFont>(IID_IFont)->get_Name(&given);
             EXPECT_EQ(std::wstring(name), std::wstring(given));
             ::SysFreeString(name);
             ::SysFreeString(given);
         }},
        {"TabSelect",
         [](Client& c) {
             // TabSelect takes a position and stays silent, where TabShow takes an id and raises
             // TabClick. Code that needs the client to be told has to go through TabShow.
             buildHome(c);
             Variable index(Value::i2(0));
             EXPECT_OK(Call(c.get(), L"TabSelect").ref(index, VT_I2).run());
             EXPECT_TRUE(c.sink->received().empty()) << "TabSelect raises no event";
         }},
        {"Clear",
         [](Client& c) {
             // Two effects are checked: the old tab can no longer be found, and numbering starts
             // again, so the next tab gets position 0 and not 1.
             buildHome(c);
             EXPECT_OK(Call(c.get(), L"Clear").run());
             expectValue(Call(c.get(), L"TabSearch").arg(Value::text(L"home")).run(), VT_I2, L"-1");
             expectValue(Call(c.get(), L"AddTab")
                             .arg(Value::text(L"again"))
                             .arg(Value::text(L"Again"))
                             .arg(Value::flag(true))
                             .run(),
                         VT_I4, L"0");
         }},
        {"TabSearch",
         [](Client& c) {
             buildHome(c);
             expectValue(Call(c.get(), L"TabSearch").arg(Value::text(L"HOME")).run(), VT_I2, L"0");
             // The search ignores case but does not trim, so a leading space makes the id unknown.
             // The permission list is more lenient and accepts " print " for "Print".
             expectValue(Call(c.get(), L"TabSearch").arg(Value::text(L" home")).run(), VT_I2,
                         L"-1");
         }},
        {"EditButton",
         [](Client& c) {
             buildHome(c);
             EXPECT_OK(Call(c.get(), L"AddButton")
                           .arg(Value::text(L"b1"))
                           .arg(Value::text(L"grp"))
                           .arg(Value::text(L"One"))
                           .arg(Value::i2(1))
                           .arg(Value::flag(false))
                           .arg(Value::text(L""))
                           .arg(Value::flag(false))
                           .run());
             // The optional arguments left out, then one given by name.
             EXPECT_OK(Call(c.get(), L"EditButton")
                           .arg(Value::text(L"b1"))
                           .arg(Value::text(L"Save"))
                           .arg(Value::i2(2))
                           .run());
             // In this member the line break in the tip is removed and not replaced by a space, so
             // "Save a\r\ncopy" comes back as "Save acopy", unlike the tip of AddComboBox. The
             // call also finds the button as "B1" and gives it the new id "b2" by name.
             Variable tip(Value::text(L"Save a\r\ncopy"));
             EXPECT_OK(Call(c.get(), L"EditButton")
                           .arg(Value::text(L"B1"))
                           .arg(Value::text(L"Save"))
                           .arg(Value::i2(2))
                           .namedRef(L"zToolTip", tip, VT_BSTR)
                           .named(L"zNewID", Value::text(L"b2"))
                           .run());
             EXPECT_EQ(tip.value().str(), L"Save acopy");
             // The picture is the third argument and is required, in contrast to the ones after it
             // that the first call left out. The button is addressed as "b2" because the call
             // before renamed it.
             EXPECT_EQ(Call(c.get(), L"EditButton")
                           .arg(Value::text(L"b2"))
                           .arg(Value::text(L"Save"))
                           .run()
                           .hr,
                       DISP_E_PARAMNOTOPTIONAL);
         }},
        {"AddButtonMenu",
         [](Client& c) {
             EXPECT_OK(Call(c.get(), L"AddButtonMenu")
                           .arg(Value::text(L"b1"))
                           .arg(Value::text(L"m1"))
                           .arg(Value::text(L"Copy all"))
                           .run());
             // The fourth argument was left out in the call before and is now passed as a typed
             // reference, so both ways of calling an optional Boolean are covered. Neither needs a
             // button "b1" to exist.
             Variable sub(Value::flag(true));
             EXPECT_OK(Call(c.get(), L"AddButtonMenu")
                           .arg(Value::text(L"b1"))
                           .arg(Value::text(L"m2"))
                           .arg(Value::text(L"More"))
                           .ref(sub, VT_BOOL)
                           .run());
             EXPECT_EQ(sub.value().str(), L"True");
         }},
        {"EditLabel",
         [](Client& c) {
             EXPECT_OK(Call(c.get(), L"EditLabel")
                           .arg(Value::text(L"l1"))
                           .arg(Value::text(L"Total"))
                           .arg(Value::text(L"1.00"))
                           .arg(Value::text(L""))
                           .run());
         }},
        {"EditTopButton",
         [](Client& c) {
             // Outer spaces are trimmed but the inner double space stays, so "  redo  all "
             // becomes "Redo  All".
             Variable caption(Value::text(L"  redo  all ")), tip(Value::text(L"Redo"));
             EXPECT_OK(Call(c.get(), L"EditTopButton")
                           .arg(Value::text(L"nosuch"))
                           .arg(Value::text(L"other"))
                           .ref(caption, VT_BSTR)
                           .arg(Value::i2(1))
                           .ref(tip, VT_BSTR)
                           .run());
             EXPECT_EQ(caption.value().str(), L"Redo  All")
                 << "the caption is normalised even when no top button matches";
         }},
        {"AddTextBox",
         [](Client& c) {
             buildHome(c);
             Variable caption(Value::text(L"  find  text ")), tip(Value::text(L""));
             EXPECT_OK(Call(c.get(), L"AddTextBox")
                           .arg(Value::text(L"t1"))
                           .arg(Value::text(L"grp"))
                           .ref(caption, VT_BSTR)
                           .ref(tip, VT_BSTR)
                           .arg(Value::text(L"txtFind"))
                           .arg(Value::i4(1500))
                           .run());
             EXPECT_EQ(caption.value().str(), L"Find  Text");
             // The box has an id, "t1", and a name, "txtFind". The text members look it up by name
             // and in any case. The recipes add the box, call Refresh and then set the text; keep
             // that order when changing them.
             EXPECT_OK(Call(c.get(), L"Refresh").run());
             EXPECT_OK(Call(c.get(), L"TextBoxSetText")
                           .arg(Value::text(L"txtFind"))
                           .arg(Value::text(L"q3"))
                           .run());
             expectValue(Call(c.get(), L"TextBoxGetText").arg(Value::text(L"TXTFIND")).run(),
                         VT_BSTR, L"q3");
         }},
        {"AddProgressBar",
         [](Client& c) {
             Variable width(Value::i4(1400)), tip(Value::text(L"Loading"));
             EXPECT_OK(Call(c.get(), L"AddProgressBar")
                           .arg(Value::text(L"p1"))
                           .arg(Value::text(L"grp"))
                           .arg(Value::text(L"load"))
                           .ref(tip, VT_BSTR)
                           .arg(Value::text(L"pbLoad"))
                           .ref(width, VT_I4)
                           .arg(Value::i4(0))
                           .arg(Value::i4(10))
                           .run());
             EXPECT_EQ(width.value().str(), L"1400");
             EXPECT_EQ(tip.value().str(), L"Loading");
         }},
        {"AddComboBoxItem",
         [](Client& c) {
             EXPECT_OK(Call(c.get(), L"AddComboBoxItem")
                           .arg(Value::text(L"cboCity"))
                           .arg(Value::text(L"Paris"))
                           .run());
         }},
        {"TextBoxSetText",
         [](Client& c) {
             buildHome(c);
             EXPECT_OK(Call(c.get(), L"AddTextBox")
                           .arg(Value::text(L"t1"))
                           .arg(Value::text(L"grp"))
                           .arg(Value::text(L"Find"))
                           .arg(Value::text(L""))
                           .arg(Value::text(L"txtFind"))
                           .arg(Value::i4(1500))
                           .run());
             EXPECT_OK(Call(c.get(), L"Refresh").run());
             Variable name(Value::text(L"txtfind")), text(Value::text(L"quarterly"));
             EXPECT_OK(
                 Call(c.get(), L"TextBoxSetText").ref(name, VT_BSTR).ref(text, VT_BSTR).run());
             EXPECT_EQ(text.value().str(), L"quarterly");
             Variable asked(Value::text(L"txtFind"));
             // The name is passed as a VARIANT reference here and as a typed reference above,
             // which shows that the same string parameter accepts both forms.
             expectValue(Call(c.get(), L"TextBoxGetText").ref(asked, VT_VARIANT).run(), VT_BSTR,
                         L"quarterly");
         }},
        {"DatePickerSetDate",
         [](Client& c) {
             buildHome(c);
             // Width and format left out: 1355 twips and yyyy-mm-dd.
             EXPECT_OK(Call(c.get(), L"AddDatePicker")
                           .arg(Value::text(L"d1"))
                           .arg(Value::text(L"grp"))
                           .arg(Value::text(L"Due"))
                           .arg(Value::text(L""))
                           .arg(Value::text(L"dpDue"))
                           .run());
             EXPECT_OK(Call(c.get(), L"Refresh").run());
             // The date is given in the default format, and reading it back must produce the same
             // text.
             EXPECT_OK(Call(c.get(), L"DatePickerSetDate")
                           .arg(Value::text(L"dpDue"))
                           .arg(Value::text(L"2024-03-05"))
                           .run());
             expectValue(Call(c.get(), L"DatePickerGetDate").arg(Value::text(L"dpDue")).run(),
                         VT_BSTR, L"2024-03-05");
         }},
        {"DatePickerGetDate",
         [](Client& c) {
             // An unknown name yields an empty string and a success code. The getters for combo
             // boxes and text boxes behave the same way in the recipes that follow, so a client
             // cannot tell a missing control from an empty one.
             expectValue(Call(c.get(), L"DatePickerGetDate").arg(Value::text(L"none")).run(),
                         VT_BSTR, L"");
         }},
        {"ComboBoxGetText",
         [](Client& c) {
             Variable name(Value::text(L"none"));
             expectValue(Call(c.get(), L"ComboBoxGetText").ref(name, VT_BSTR).run(), VT_BSTR, L"");
         }},
        {"TextBoxGetText",
         [](Client& c) {
             expectValue(Call(c.get(), L"TextBoxGetText").arg(Value::text(L"none")).run(), VT_BSTR,
                         L"");
         }},
        {"ProgressBarReset",
         [](Client& c) {
             // The maximum comes before the minimum in the argument list, and the minimum may be
             // left out, as the second call shows. Both variables are joined into one text so that
             // a single check covers them.
             Variable name(Value::text(L"pbLoad")), max(Value::i4(10)), min(Value::i4(2));
             EXPECT_OK(Call(c.get(), L"ProgressBarReset")
                           .ref(name, VT_BSTR)
                           .ref(max, VT_I4)
                           .ref(min, VT_I4)
                           .run());
             EXPECT_OK(Call(c.get(), L"ProgressBarReset").ref(name, VT_BSTR).ref(max, VT_I4).run());
             EXPECT_EQ(max.value().str() + L"," + min.value().str(), L"10,2");
         }},
        {"ProgressBarUpdate",
         [](Client& c) {
             Variable name(Value::text(L"pbLoad")), value(Value::i4(4));
             EXPECT_OK(
                 Call(c.get(), L"ProgressBarUpdate").ref(name, VT_BSTR).ref(value, VT_I4).run());
             EXPECT_EQ(value.value().str(), L"4");
         }},
        {"LabelUpdate",
         [](Client& c) {
             Variable name(Value::text(L"l1")), value(Value::text(L"12"));
             EXPECT_OK(Call(c.get(), L"LabelUpdate").ref(name, VT_BSTR).ref(value, VT_BSTR).run());
             EXPECT_EQ(value.value().str(), L"12");
         }},
        {"ComboBoxRefresh", [](Client& c) { EXPECT_OK(Call(c.get(), L"ComboBoxRefresh").run()); }},
        {"AddDatePicker",
         [](Client& c) {
             Variable caption(Value::text(L"due date")), tip(Value::text(L""));
             EXPECT_OK(Call(c.get(), L"AddDatePicker")
                           .arg(Value::text(L"d1"))
                           .arg(Value::text(L"grp"))
                           .ref(caption, VT_BSTR)
                           .ref(tip, VT_BSTR)
                           .arg(Value::text(L"dpDue"))
                           .arg(Value::i4(1600))
                           .arg(Value::text(L"dd.mm.yyyy"))
                           .run());
             EXPECT_EQ(caption.value().str(), L"Due Date");
         }},
        {"ComboBoxClear",
         [](Client& c) {
             EXPECT_OK(Call(c.get(), L"AddComboBoxItem")
                           .arg(Value::text(L"cboCity"))
                           .arg(Value::text(L"Paris"))
                           .run());
             // The name is given in another case than when the item was added. Since no combo box
             // was created, the recipe shows that both calls are accepted without one.
             EXPECT_OK(Call(c.get(), L"ComboBoxClear").arg(Value::text(L"CBOCITY")).run());
         }},
        {"AddLabel",
         [](Client& c) {
             Variable caption(Value::text(L"net total")), more(Value::flag(false));
             Variable tip(Value::text(L"")), split(Value::flag(true));
             EXPECT_OK(Call(c.get(), L"AddLabel")
                           .arg(Value::text(L"l1"))
                           .arg(Value::text(L"grp"))
                           .ref(caption, VT_BSTR)
                           .ref(more, VT_BOOL)
                           .ref(tip, VT_BSTR)
                           .ref(split, VT_BOOL)
                           .arg(Value::text(L"0.00"))
                           .run());
             EXPECT_EQ(caption.value().str(), L"Net Total");
             EXPECT_EQ(split.value().str(), L"True");
         }},
    };
    return recipes;
}

// The classic control has its own expectations, so recipes cannot be shared with the main control
// blindly. Its Add members return a Boolean that reads False even when the call worked, captions
// lose their line breaks but are not capitalised, and errors from the image list reach the client.
const std::map<std::string, Recipe>& classicRecipes() {
    static const std::map<std::string, Recipe> recipes = {
        {"Caption get", [](Client& c) { expectValue(get(c.get(), L"Caption"), VT_BSTR, L""); }},
        {"Caption put",
         [](Client& c) {
             EXPECT_OK(put(c.get(), L"Caption", Value::text(L"Sales - Q3")));
             expectValue(get(c.get(), L"Caption"), VT_BSTR, L"Sales - Q3");
         }},
        {"Refresh",
         [](Client& c) {
             EXPECT_OK(Call(c.get(), L"AddTab")
                           .arg(Value::text(L"home"))
                           .arg(Value::text(L"Home"))
                           .run());
             EXPECT_OK(Call(c.get(), L"Refresh").run());
         }},
        {"AddTab",
         [](Client& c) {
             Variable id(Value::text(L"home")), caption(Value::text(L"first\r\ntab"));
             expectValue(Call(c.get(), L"AddTab").ref(id, VT_BSTR).ref(caption, VT_BSTR).run(),
                         VT_BOOL, L"False");
             EXPECT_EQ(caption.value().str(), L"first tab");
             // With "home" already added, the loop brings the count to 31. The next tab is number
             // 32 and is refused with error 9, so the limit is tested right at its edge.
             for (int i = 2; i <= 31; ++i) {
                 const std::wstring n = std::to_wstring(i);
                 EXPECT_OK(
                     Call(c.get(), L"AddTab").arg(Value::text(L"t" + n)).arg(Value::text(n)).run());
             }
             expectRaised(
                 Call(c.get(), L"AddTab").arg(Value::text(L"t32")).arg(Value::text(L"32")).run(), 9,
                 L"Subscript out of range", L"Corvane.VERIrazarUravuduz");
         }},
        {"AddCat",
         [](Client& c) {
             Variable caption(Value::text(L"clip\r\nboard")), dialog(Value::flag(true));
             expectValue(Call(c.get(), L"AddCat")
                             .arg(Value::text(L"grp"))
                             .arg(Value::text(L"home"))
                             .ref(caption, VT_VARIANT)
                             .ref(dialog, VT_BOOL)
                             .run(),
                         VT_BOOL, L"False");
             EXPECT_EQ(caption.value().str(), L"clip board");
         }},
        {"AddTopButton",
         [](Client& c) {
             // The same call is made twice, first without an image list and then with one. The
             // second must succeed, so the failed attempt may not leave the control in a state
             // that blocks later buttons.
             Variable caption(Value::text(L"Undo\r\nit")), picture(Value::i2(1));
             // Without an image list the access fails, and the failure reaches the client.
             expectRaised(Call(c.get(), L"AddTopButton")
                              .arg(Value::text(L"undo"))
                              .ref(caption, VT_BSTR)
                              .ref(picture, VT_I2)
                              .run(),
                          91, L"Object variable or With block variable not set",
                          L"VERIrazarUravuduz");
             c.useImages();
             expectValue(Call(c.get(), L"AddTopButton")
                             .arg(Value::text(L"undo"))
                             .ref(caption, VT_BSTR)
                             .ref(picture, VT_I2)
                             .run(),
                         VT_BOOL, L"False");
             EXPECT_EQ(caption.value().str(), L"Undo it");
             EXPECT_TRUE(c.images.entries[0]->wasUsed(L"Picture"));
         }},
        {"ShowCustomMenu get",
         [](Client& c) { expectValue(get(c.get(), L"ShowCustomMenu"), VT_BOOL, L"False"); }},
        {"ShowCustomMenu put",
         [](Client& c) {
             EXPECT_OK(put(c.get(), L"ShowCustomMenu", Value::flag(true)));
             expectValue(get(c.get(), L"ShowCustomMenu"), VT_BOOL, L"True");
         }},
        {"AddButton",
         [](Client& c) {
             c.useImages();
             // zMore and zToolTip left out.
             Variable caption(Value::text(L"go\r\non")), picture(Value::i2(2));
             expectValue(Call(c.get(), L"AddButton")
                             .arg(Value::text(L"go"))
                             .arg(Value::text(L"grp"))
                             .ref(caption, VT_BSTR)
                             .ref(picture, VT_I2)
                             .run(),
                         VT_BOOL, L"False");
             EXPECT_EQ(caption.value().str(), L"go on");
             EXPECT_TRUE(c.images.entries[1]->wasUsed(L"Picture"));
             // The tip is given by reference this time. Its line break turns into a space, where
             // EditButton of the main control would join the two words.
             Variable tip(Value::text(L"Stop\r\nnow"));
             EXPECT_OK(Call(c.get(), L"AddButton")
                           .arg(Value::text(L"stop"))
                           .arg(Value::text(L"grp"))
                           .arg(Value::text(L"Stop"))
                           .arg(Value::i2(1))
                           .arg(Value::flag(true))
                           .ref(tip, VT_BSTR)
                           .run());
             EXPECT_EQ(tip.value().str(), L"Stop now");
             // The image list's own error comes through as it raised it.
             expectRaised(Call(c.get(), L"AddButton")
                              .arg(Value::text(L"none"))
                              .arg(Value::text(L"grp"))
                              .arg(Value::text(L"None"))
                              .arg(Value::i2(9))
                              .run(),
                          35601, L"Element not found", L"ListImages");
         }},
        {"Theme get", [](Client& c) { expectValue(get(c.get(), L"Theme"), VT_I2, L"0"); }},
        {"Theme put",
         [](Client& c) {
             // The value was put as a 32-bit integer and comes back as one, although a new control
             // reports its theme as a 16-bit zero. The property keeps the type the client used.
             EXPECT_OK(put(c.get(), L"Theme", Value::i4(2)));
             expectValue(get(c.get(), L"Theme"), VT_I4, L"2");
         }},
        {"LoadTheme",
         [](Client& c) {
             expectValue(Call(c.get(), L"LoadTheme").arg(Value::i2(1)).run(), VT_EMPTY, L"");
             // Loading theme 1 does not change the property, which still reads 0. The Theme
             // property and LoadTheme are separate in this control.
             expectValue(get(c.get(), L"Theme"), VT_I2, L"0");
         }},
        {"LoadResPicture get",
         [](Client& c) {
             // In this table the picture loader is a property with parameters, not a method, so
             // the flags are given explicitly. The spy must see DISPATCH_PROPERTYGET for the
             // member to count as reached.
             const Outcome o = Call(c.get(), L"LoadResPicture", DISPATCH_PROPERTYGET)
                                   .arg(Value::i2(140))
                                   .arg(Value::text(L"SILVER"))
                                   .run();
             ASSERT_TRUE(o.ok()) << o.what();
             auto picture =
                 ComRef<IUnknown>::share(o.result.unknown()).query<IPicture>(IID_IPicture);
             ASSERT_TRUE(picture);
             OLE_XSIZE_HIMETRIC width = 0;
             picture->get_Width(&width);
             EXPECT_EQ(width, MulDiv(3, 2540, 96));
         }},
        {"Resize", [](Client& c) { EXPECT_OK(Call(c.get(), L"Resize").run()); }},
        {"ImageList put",
         [](Client& c) {
             c.useImages();
             // An empty object is a valid value and is accepted, whereas a number is a type
             // mismatch.
             EXPECT_OK(put(c.get(), L"ImageList", Value::nothing()));
             EXPECT_EQ(put(c.get(), L"ImageList", Value::i4(5)).hr, DISP_E_TYPEMISMATCH);
             EXPECT_EQ(get(c.get(), L"ImageList").hr, DISP_E_MEMBERNOTFOUND);
         }},
        {"Icon put",
         [](Client& c) {
             c.useImages();
             EXPECT_OK(put(c.get(), L"Icon", Value::i2(2)));
             EXPECT_TRUE(c.images.entries[1]->wasUsed(L"Picture"));
         }},
    };
    return recipes;
}

// One row of the parameterised tests. The table and the recipes are stored as functions, so rows
// can be set up during static initialisation while the recipe maps are built on first use inside a
// running test.
struct Control {
    // Becomes part of the test's name, so it has to be unique among the rows and made of letters,
    // digits and underscores, as GoogleTest demands.
    const char* name;
    const wchar_t* progId;
    const host::InterfaceInfo& (*table)();
    const std::map<std::string, Recipe>& (*recipes)();
};

const Control kControls[] = {
    {"DEREdededUriderav", kMainProgId, &core::controlInterface, &mainRecipes},
    {"VERIrazarUravuduz", kClassicProgId, &classic::classicInterface, &classicRecipes},
};

// GoogleTest finds this function through the namespace of Control. Without it a failing test would
// print the raw bytes of the row, which are mostly addresses.
void PrintTo(const Control& c, std::ostream* out) {
    *out << c.name;
}

class EveryMember : public ::testing::TestWithParam<Control> {};

// Each member of the table answers to its name with the table's dispatch id.
TEST_P(EveryMember, IsFoundByNameWithItsDispatchId) {
    Client c(GetParam().progId);
    ASSERT_TRUE(c.control) << "the class is not registered";
    // The class names the table's event interface as its default source, and a sink connects.
    wchar_t events[40] = {};
    ::StringFromGUID2(c.events, events, 40);
    // StringFromGUID2 writes braces and upper-case digits, and the comparison is exact, so the
    // table has to hold its identifier in upper case without braces. If no default source was
    // found the identifier is zero and this check fails.
    EXPECT_EQ(narrow(events), "{" + GetParam().table().eventAttributes.uuid + "}");
    EXPECT_TRUE(c.connected);
    for (const host::MemberInfo& m : GetParam().table().members) {
        // The interface wants a pointer to writable characters, so the name is copied into a
        // string of its own that outlives the call. The id starts as DISPID_UNKNOWN so that a
        // failed lookup cannot pass for a match by accident.
        std::wstring name = widen(m.name);
        LPOLESTR names[] = {name.data()};
        DISPID id = DISPID_UNKNOWN;
        EXPECT_EQ(c->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK) << m.name;
        EXPECT_EQ(id, m.dispid) << m.name;
    }
}

// Each member of the table is called, on a control of its own, by the call written for it, and
// the call reaches the member with a kind of its own; a member without a written call fails.
TEST_P(EveryMember, IsCalledThroughInvoke) {
    const auto& recipes = GetParam().recipes();
    std::set<std::string> used;
    for (const host::MemberInfo& m : GetParam().table().members) {
        const std::string key = keyOf(m.name, m.kind);
        // The key is attached to failures reported until the end of this pass, including those
        // inside the recipe, so the output names the member being tested.
        SCOPED_TRACE(key);
        const auto recipe = recipes.find(key);
        if (recipe == recipes.end()) {
            // A missing recipe is recorded and the loop goes on, so one run lists all members
            // still without a call.
            ADD_FAILURE() << "no call is written for " << key;
            continue;
        }
        used.insert(key);
        // A new control for each member keeps tabs, events and spy records from carrying over.
        // Otherwise a member called by an earlier recipe could count as reached here.
        Client c(GetParam().progId);
        ASSERT_TRUE(c.control) << "the class is not registered";
        recipe->second(c);
        // Guards against a recipe filed under the wrong key. A recipe for "Caption put" that
        // merely read the caption would pass its own checks but fail this one.
        EXPECT_TRUE(c.spy->reached(m.dispid, m.kind)) << key << " was not called";
    }
    // The opposite direction: a recipe that no member asked for points to a misspelt key or a
    // member removed from the table.
    for (const auto& [key, recipe] : recipes) {
        EXPECT_TRUE(used.count(key))
            << "a call is written for " << key << ", which the table lacks";
    }
}

INSTANTIATE_TEST_SUITE_P(BothControls, EveryMember, ::testing::ValuesIn(kControls),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Property bags -------------------------------------------------------------------------

ComRef<IPersistPropertyBag> persistence(const Client& c) {
    // The interface is taken from the control behind the spy, so a Client whose control was
    // created is needed. The reference is empty if the control does not support property bags.
    return ComRef<IUnknown>::share(c.spy->target())
        .query<IPersistPropertyBag>(IID_IPersistPropertyBag);
}

// The keys keep the bag's order, and the tests compare the lists as they stand. Writing the same
// properties in a different order would therefore fail.
std::vector<std::wstring> keysOf(const MemoryBag& bag) {
    std::vector<std::wstring> keys;
    for (const auto& [key, value] : bag.entries()) keys.push_back(key);
    return keys;
}

TEST(PropertyBag, MainControlRoundTrip) {
    Client saved(kMainProgId);
    ASSERT_TRUE(saved.control);
    auto persist = persistence(saved);
    ASSERT_TRUE(persist);
    // A control that is not loaded from a bag is started with InitNew. It comes before the puts
    // because it sets the defaults and would otherwise undo them.
    ASSERT_HRESULT_SUCCEEDED(persist->InitNew());
    EXPECT_OK(put(saved.get(), L"Caption", Value::text(L"Saved")));
    EXPECT_OK(put(saved.get(), L"ShowCustomMenu", Value::flag(true)));
    EXPECT_OK(put(saved.get(), L"ImageSize", Value::i2(2)));
    EXPECT_OK(put(saved.get(), L"Theme", Value::i4(0)));
    EXPECT_OK(put(saved.get(), L"Permissions", Value::text(L"a;b")));
    ComRef<MemoryBag> bag = MemoryBag::create();
    // The last argument asks for all properties to be saved, yet the control still leaves out
    // those equal to their default. The missing Picture key in the list below shows this.
    ASSERT_HRESULT_SUCCEEDED(persist->Save(bag.get(), TRUE, TRUE));

    // Caption, ShowCustomMenu and Theme differ from their defaults; UsePermissions (false)
    // differs from its default true; ImageSize is always written; the control's font (8 points
    // kept as the 8.25 a whole number of pixels gives) differs from the default of 8; the
    // picture equals its default. Permissions is not persisted.
    EXPECT_EQ(keysOf(*bag.get()),
              (std::vector<std::wstring>{L"ImageSize", L"Font", L"Caption", L"ShowCustomMenu",
                                         L"Theme", L"UsePermissions"}));
    auto expectStored = [&](const wchar_t* key, VARTYPE type, const std::wstring& text) {
        const Value* v = bag->find(key);
        // The assert leaves the lambda when the key is missing, so the pointer is not used; the
        // checks for the other keys still run.
        ASSERT_TRUE(v) << narrow(key);
        EXPECT_EQ(v->type(), type) << narrow(key);
        EXPECT_EQ(v->str(), text) << narrow(key);
    };
    // The size is stored as a 16-bit integer although the property reads back as a 32-bit one, as
    // the check after loading shows.
    expectStored(L"ImageSize", VT_I2, L"2");
    expectStored(L"Caption", VT_BSTR, L"Saved");
    expectStored(L"ShowCustomMenu", VT_BOOL, L"True");
    expectStored(L"Theme", VT_I4, L"0");
    expectStored(L"UsePermissions", VT_BOOL, L"False");

    Client loaded(kMainProgId);
    ASSERT_TRUE(loaded.control);
    // A second, new control is loaded in place of InitNew, so what it reports can come only from
    // the bag or from defaults. The bag is passed twice because it also serves as the error log.
    ASSERT_HRESULT_SUCCEEDED(persistence(loaded)->Load(bag.get(), bag.get()));
    // Seven keys are read although six were stored. Picture is missing from the bag, and the empty
    // error log checked next shows that a missing key counts as a default and not as an error.
    EXPECT_EQ(bag->reads(),
              (std::vector<std::wstring>{L"ImageSize", L"Font", L"Caption", L"Picture",
                                         L"ShowCustomMenu", L"Theme", L"UsePermissions"}))
        << "every key is read, in order";
    EXPECT_TRUE(bag->loggedErrors().empty());
    expectValue(get(loaded.get(), L"Caption"), VT_BSTR, L"Saved");
    expectValue(get(loaded.get(), L"ShowCustomMenu"), VT_BOOL, L"True");
    expectValue(get(loaded.get(), L"ImageSize"), VT_I4, L"2");
    expectValue(get(loaded.get(), L"UsePermissions"), VT_BOOL, L"False");
    expectValue(get(loaded.get(), L"Permissions"), VT_BSTR, L"");

    // A bag without UsePermissions gives true.
    ComRef<MemoryBag> sparse = MemoryBag::create();
    sparse->set(L"Caption", Value::text(L"Sparse"));
    Client fromSparse(kMainProgId);
    ASSERT_HRESULT_SUCCEEDED(persistence(fromSparse)->Load(sparse.get(), sparse.get()));
    // A bag that lacks the key gives True, while a control that was never loaded reports False, as
    // its recipe checks. This is why Save has to write False explicitly.
    expectValue(get(fromSparse.get(), L"UsePermissions"), VT_BOOL, L"True");
    expectValue(get(fromSparse.get(), L"Caption"), VT_BSTR, L"Sparse");
}

TEST(PropertyBag, MainControlFontIsSavedAsItWas) {
    Client saved(kMainProgId);
    ASSERT_TRUE(saved.control);
    ASSERT_HRESULT_SUCCEEDED(persistence(saved)->InitNew());
    FONTDESC desc{
        sizeof desc, const_cast<LPOLESTR>(L"Tahoma"), {}, FW_NORMAL, ANSI_CHARSET, FALSE, FALSE,
        FALSE};
    // Twelve points are a whole number of pixels at 96 to the inch, so the size can be compared
    // exactly at the end.
    desc.cySize.int64 = 120000;
    ComRef<IDispatch> font;
    ASSERT_HRESULT_SUCCEEDED(::OleCreateFontIndirect(&desc, IID_IFontDisp, font.outVoid()));
    EXPECT_OK(put(saved.get(), L"Font", Value::object(font.get()), DISPATCH_PROPERTYPUTREF));
    ComRef<MemoryBag> bag = MemoryBag::create();
    ASSERT_HRESULT_SUCCEEDED(persistence(saved)->Save(bag.get(), TRUE, TRUE));
    ASSERT_TRUE(bag->find(L"Font"));
    // A later change of the client's font is not the saved one's.
    CY changed{};
    // Twenty points, set on the client's font after the save. If the control or the bag still
    // shared that object, the loaded control would report 200000 and not 120000.
    changed.int64 = 200000;
    font.query<IFont>(IID_IFont)->put_Size(changed);

    Client loaded(kMainProgId);
    ASSERT_HRESULT_SUCCEEDED(persistence(loaded)->Load(bag.get(), bag.get()));
    const Outcome back = get(loaded.get(), L"Font");
    auto loadedFont = ComRef<IUnknown>::share(back.result.unknown()).query<IFont>(IID_IFont);
    ASSERT_TRUE(loadedFont);
    CY loadedSize{};
    loadedFont->get_Size(&loadedSize);
    EXPECT_EQ(loadedSize.int64, 120000);
}

TEST(PropertyBag, ClassicControlRoundTrip) {
    Client saved(kClassicProgId);
    ASSERT_TRUE(saved.control);
    ASSERT_HRESULT_SUCCEEDED(persistence(saved)->InitNew());
    EXPECT_OK(put(saved.get(), L"Caption", Value::text(L"Saved - classic")));
    EXPECT_OK(put(saved.get(), L"ShowCustomMenu", Value::flag(true)));
    // The theme goes in as a 16-bit integer, and the same type is expected in the bag and from the
    // loaded control. This is the counterpart of the recipe that puts a 32-bit value.
    EXPECT_OK(put(saved.get(), L"Theme", Value::i2(2)));
    ComRef<MemoryBag> bag = MemoryBag::create();
    ASSERT_HRESULT_SUCCEEDED(persistence(saved)->Save(bag.get(), TRUE, TRUE));
    // The classic control writes exactly the three properties changed above. Unlike the main
    // control it adds no ImageSize, Font or UsePermissions.
    EXPECT_EQ(keysOf(*bag.get()),
              (std::vector<std::wstring>{L"Caption", L"ShowCustomMenu", L"Theme"}));
    ASSERT_TRUE(bag->find(L"Theme"));
    EXPECT_EQ(bag->find(L"Theme")->type(), VT_I2);

    Client loaded(kClassicProgId);
    ASSERT_HRESULT_SUCCEEDED(persistence(loaded)->Load(bag.get(), bag.get()));
    expectValue(get(loaded.get(), L"Caption"), VT_BSTR, L"Saved - classic");
    expectValue(get(loaded.get(), L"ShowCustomMenu"), VT_BOOL, L"True");
    expectValue(get(loaded.get(), L"Theme"), VT_I2, L"2");

    // An empty bag gives every default.
    ComRef<MemoryBag> empty = MemoryBag::create();
    Client fresh(kClassicProgId);
    // The error log is optional and may be null. With nothing in the bag, loading must still
    // succeed and leave an empty caption and theme 0.
    ASSERT_HRESULT_SUCCEEDED(persistence(fresh)->Load(empty.get(), nullptr));
    expectValue(get(fresh.get(), L"Caption"), VT_BSTR, L"");
    expectValue(get(fresh.get(), L"Theme"), VT_I2, L"0");
}

}  // namespace
}  // namespace corvane::latebound
