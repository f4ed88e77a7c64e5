// The persisted properties through IPersistStreamInit and IPersistPropertyBag: what a container
// saves reloads the same control, values equal to their defaults are not saved, a damaged
// stream is refused with error 321 and a bag's values of another type are converted or logged.
#include <olectl.h>

#include <map>
#include <string>
#include <vector>

#include "com/shell/ComErrors.h"
#include "com/shell/Persistence.h"
#include "com/tests/ComTestSupport.h"
#include "host/HostError.h"

namespace corvane::com::test {
namespace {

// Drives controls through both persistence interfaces and checks what they write and read back.
// The stream tests pass a control through saved, which writes it to a memory stream, and loaded,
// which starts a second control from such a stream; readStream opens the same bytes as a bag where
// a test wants the stored keys and types. The bag tests load and save through Bag, which plays the
// container, and collect refused values in ErrorLog. Because reading starts wherever the last call
// left the position, saved and streamOf rewind a stream before they return it.
Ptr<IStream> newStream() {
    Ptr<IStream> s;
    // With a null handle the stream allocates its own memory, and TRUE frees that memory with the
    // last release.
    EXPECT_EQ(::CreateStreamOnHGlobal(nullptr, TRUE, s.out()), S_OK);
    return s;
}

// A failed ASSERT_EQ returns from this helper but not from its caller, so the test goes on with
// the position unchanged.
void rewind(IStream* s) {
    LARGE_INTEGER zero{};
    ASSERT_EQ(s->Seek(zero, STREAM_SEEK_SET, nullptr), S_OK);
}

// Reads from the start and leaves the position after the last byte read, so a following Write
// appends. The reload test relies on this for its trailer.
std::vector<uint8_t> bytesOf(IStream* s) {
    STATSTG stat{};
    // STATFLAG_NONAME leaves the name out of stat, so there is no string to free.
    s->Stat(&stat, STATFLAG_NONAME);
    std::vector<uint8_t> bytes(size_t(stat.cbSize.QuadPart));
    rewind(s);
    ULONG got = 0;
    if (!bytes.empty()) s->Read(bytes.data(), ULONG(bytes.size()), &got);
    // After a short or failed read, the zeros the vector was created with must not pass for stream
    // contents.
    bytes.resize(got);
    return bytes;
}

// The way back from bytesOf. An empty vector gives an empty stream, which is the first case of the
// damaged stream test.
Ptr<IStream> streamOf(const std::vector<uint8_t>& bytes) {
    Ptr<IStream> s = newStream();
    ULONG written = 0;
    if (!bytes.empty()) s->Write(bytes.data(), ULONG(bytes.size()), &written);
    rewind(s.get());
    return s;
}

// A saved control's stream.
Ptr<IStream> saved(IDispatch* control) {
    auto persist = query<IPersistStreamInit>(control, IID_IPersistStreamInit);
    Ptr<IStream> s = newStream();
    // TRUE clears the dirty flag, so taking a control's stream also changes what IsDirty answers
    // afterwards.
    EXPECT_EQ(persist->Save(s.get(), TRUE), S_OK);
    rewind(s.get());
    return s;
}

// Calls Load in place of InitNew, as a control accepts one initialisation. Reading starts at the
// stream's current position, and a control just loaded has no changes to save, hence S_FALSE.
Ptr<IDispatch> loaded(ControlClass which, IStream* s) {
    Ptr<IDispatch> control = newControl(which);
    auto persist = control.as<IPersistStreamInit>(IID_IPersistStreamInit);
    EXPECT_EQ(persist->Load(s), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_FALSE);
    return control;
}

Ptr<IDispatch> newFont(const wchar_t* name, int points, bool bold) {
    // The size is a CY, which counts ten-thousandths: 12 points is 120000. Its high part is fixed
    // at 0, so points must not be negative. The description borrows name, which has to live until
    // the font is created.
    FONTDESC desc{sizeof(FONTDESC),
                  const_cast<LPOLESTR>(name),
                  {{ULONG(points * 10000), 0}},
                  short(bold ? FW_BOLD : FW_NORMAL),
                  DEFAULT_CHARSET,
                  FALSE,
                  FALSE,
                  FALSE};
    Ptr<IDispatch> font;
    EXPECT_EQ(::OleCreateFontIndirect(&desc, IID_IFontDisp, font.outVoid()), S_OK);
    return font;
}

std::wstring fontName(IFont* font) {
    BSTR name = nullptr;
    font->get_Name(&name);
    // The text is copied before the BSTR is freed; a null name gives an empty text.
    std::wstring out = name ? name : L"";
    ::SysFreeString(name);
    return out;
}

// Saves a changed control, loads a second one from the stream and compares the two. The second is
// then saved again to see the stored form of the values, including the theme.
TEST(StreamPersistence, ASavedMainControlReloadsWithItsProperties) {
    Ptr<IDispatch> control = newControl(ControlClass::Main);
    ASSERT_EQ(control.as<IPersistStreamInit>(IID_IPersistStreamInit)->InitNew(), S_OK);
    put(control.get(), L"Caption", Var(L"Orders - Spring"));
    put(control.get(), L"ShowCustomMenu", Var::boolean(true));
    put(control.get(), L"ImageSize", Var(int32_t(2)));
    put(control.get(), L"UsePermissions", Var::boolean(true));
    put(control.get(), L"Theme", Var(int32_t(0)));
    Ptr<IDispatch> font = newFont(L"Tahoma", 12, true);
    // The font is an object and is set by reference. It is bold so that the check near the end can
    // tell a weight that was copied from one that was dropped.
    ASSERT_EQ(invoke(control.get(), L"Font", DISPATCH_PROPERTYPUTREF, {Var::object(font.get())}).hr,
              S_OK);
    EXPECT_EQ(control.as<IPersistStreamInit>(IID_IPersistStreamInit)->IsDirty(), S_OK);

    // A container keeps its own data after the control's in the same stream.
    Ptr<IStream> s = newStream();
    auto persist = control.as<IPersistStreamInit>(IID_IPersistStreamInit);
    ULARGE_INTEGER most{};
    // The answer is an upper bound taken before the save, so the size check below is at most and
    // not equal.
    ASSERT_EQ(persist->GetSizeMax(&most), S_OK);
    ASSERT_EQ(persist->Save(s.get(), TRUE), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_FALSE);
    // Measuring moves the position, but bytesOf ends after the last byte, so the trailer written
    // next directly follows the control's data.
    EXPECT_LE(bytesOf(s.get()).size(), most.QuadPart);
    const uint32_t trailer = 0xC0FFEE11;
    ASSERT_EQ(s->Write(&trailer, sizeof trailer, nullptr), S_OK);
    rewind(s.get());

    // Load has to stop exactly where the control's data ends. If it took one byte too many or too
    // few, the Read below would not give the trailer.
    Ptr<IDispatch> again = loaded(ControlClass::Main, s.get());
    uint32_t after = 0;
    ULONG got = 0;
    ASSERT_EQ(s->Read(&after, sizeof after, &got), S_OK);
    EXPECT_EQ(after, trailer);

    EXPECT_EQ(text(call(again.get(), L"Caption")), L"Orders - Spring");
    EXPECT_EQ(text(call(again.get(), L"ShowCustomMenu")), L"True");
    EXPECT_EQ(text(call(again.get(), L"ImageSize")), L"2");
    EXPECT_EQ(text(call(again.get(), L"UsePermissions")), L"True");
    Var f = call(again.get(), L"Font");
    ASSERT_EQ(f.v.vt, VT_DISPATCH);
    auto ifont = query<IFont>(f.v.pdispVal, IID_IFont);
    ASSERT_TRUE(ifont);
    // The platform's font object names the face the system found for the name.
    EXPECT_EQ(fontName(ifont.get()), fontName(query<IFont>(font.get(), IID_IFont).get()));
    CY size{};
    ifont->get_Size(&size);
    EXPECT_EQ(size.int64, 120000);
    // The control copies name, size and character set only.
    BOOL bold = TRUE;
    ifont->get_Bold(&bold);
    EXPECT_FALSE(bold);

    // The theme has no read: the reloaded control saves it as it got it.
    const host::PropertyBag bag = readStream(saved(again.get()).get());
    EXPECT_EQ(bag.read("Theme"), host::Variant(int32_t(0)));
    // The image size went in as int32_t but is stored as a 16-bit Integer, while the main
    // control's theme above stays a 32-bit value.
    EXPECT_EQ(bag.read("ImageSize").type(), host::VarType::Integer);
}

// The key lists are compared whole, so an extra key, a missing key or another order fails.
TEST(StreamPersistence, ValuesEqualToTheirDefaultsAreNotSaved) {
    struct Case {
        ControlClass which;
        std::vector<std::string> keys;
    };
    // A new main control has UsePermissions off, which is not the default a bag without the
    // key gives, and the surface's font of 8.25 points, not the default Tahoma 8; ImageSize is
    // always saved.
    const Case cases[] = {{ControlClass::Main, {"ImageSize", "Font", "UsePermissions"}},
                          {ControlClass::Classic, {}}};
    for (const Case& c : cases) {
        Ptr<IDispatch> control = newControl(c.which);
        ASSERT_EQ(control.as<IPersistStreamInit>(IID_IPersistStreamInit)->InitNew(), S_OK);
        EXPECT_EQ(readStream(saved(control.get()).get()).keys(), c.keys);
        // Set back to their defaults, the values leave the stream again.
        put(control.get(), L"Caption", Var(L"x"));
        // Each value first leaves its default, so putting it back is a real change. This shows
        // that saving compares values and does not just remember that a property was set.
        put(control.get(), L"Caption", Var(L""));
        put(control.get(), L"ShowCustomMenu", Var::boolean(true));
        put(control.get(), L"ShowCustomMenu", Var::boolean(false));
        EXPECT_EQ(readStream(saved(control.get()).get()).keys(), c.keys);
    }
}

TEST(StreamPersistence, AClassicControlKeepsItsThemeAsASmallInteger) {
    Ptr<IDispatch> control = newControl(ControlClass::Classic);
    put(control.get(), L"Caption", Var(L"Classic"));
    // The theme goes in as text and has to be stored as an integer, so the put converts it.
    put(control.get(), L"Theme", Var(L"2"));
    const host::PropertyBag bag = readStream(saved(control.get()).get());
    EXPECT_EQ(bag.keys(), (std::vector<std::string>{"Caption", "Theme"}));
    EXPECT_EQ(bag.read("Theme").type(), host::VarType::Integer);
    Ptr<IDispatch> again = loaded(ControlClass::Classic, saved(control.get()).get());
    EXPECT_EQ(text(call(again.get(), L"Caption")), L"Classic");
    EXPECT_EQ(text(call(again.get(), L"Theme")), L"2");
}

// Damages one good stream in several ways. The offsets patched show the layout: format at 0,
// version at 4, a reserved field at 6, length at 8, check value at 12 and the document from 16.
TEST(StreamPersistence, ADamagedStreamIsRefusedAndTheControlStaysNew) {
    Ptr<IDispatch> source = newControl(ControlClass::Main);
    put(source.get(), L"Caption", Var(L"Damaged"));
    const std::vector<uint8_t> good = bytesOf(saved(source.get()).get());
    // The cases cut and patch the 16-byte header, and the last part overwrites byte 16, so the
    // document needs at least one byte.
    ASSERT_GT(good.size(), 16u);

    // Returns a copy of good with bytes laid over it from offset at, its size unchanged: with(4,
    // {2, 0}) replaces bytes 4 and 5. The caller keeps at + bytes.size() within good.size().
    const auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> out = good;
        for (size_t i = 0; i < bytes.size(); ++i) out[at + i] = bytes[i];
        return out;
    };
    // The length is stored low byte first, so 00 00 10 00 is 0x00100000, or 1048576 bytes, and
    // four FF bytes are 4294967295. The changed byte alters the document and leaves its check
    // value; the wrong check value does the reverse.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"cut in its header", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
        {"cut in its document", std::vector<uint8_t>(good.begin(), good.end() - 3)},
        {"another format", with(0, {'X'})},
        {"a later version", with(4, {2, 0})},
        {"a reserved field set", with(6, {1})},
        {"a length beyond any stream", with(8, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"a length beyond this stream", with(8, {0x00, 0x00, 0x10, 0x00})},
        {"a changed byte", with(good.size() - 2, {uint8_t(good[good.size() - 2] ^ 0x20)})},
        {"a wrong check value", with(12, {uint8_t(good[12] ^ 1)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ptr<IDispatch> control = newControl(ControlClass::Main);
        auto persist = control.as<IPersistStreamInit>(IID_IPersistStreamInit);
        EXPECT_EQ(persist->Load(streamOf(c.bytes).get()), errorCode(host::err::BadFileFormat));
        Ptr<IErrorInfo> info;
        // GetErrorInfo hands over the thread's error object and clears it, so a case cannot pass
        // on the message of an earlier one.
        ASSERT_EQ(::GetErrorInfo(0, info.out()), S_OK);
        BSTR description = nullptr;
        info->GetDescription(&description);
        // rfind with start position 0 can match only at the beginning, so this checks the prefix
        // and lets the rest of the text vary.
        EXPECT_EQ(toUtf8(description).rfind("Invalid file format: 'stream'", 0), 0u)
            << toUtf8(description);
        ::SysFreeString(description);
        // Nothing was loaded: the control still takes its defaults, or a good stream.
        EXPECT_EQ(persist->Load(streamOf(good).get()), S_OK);
        EXPECT_EQ(text(call(control.get(), L"Caption")), L"Damaged");
    }

    // A document that hashes right but does not parse fails in the bag's reader.
    std::vector<uint8_t> bad = good;
    bad[16] = '[';
    // The check value is computed again over the changed document with the 32-bit FNV-1a hash,
    // wrapping modulo 2^32. The header checks then pass and the failure has to come from the
    // parser.
    uint32_t h = 2166136261u;
    for (size_t i = 16; i < bad.size(); ++i) h = (h ^ bad[i]) * 16777619u;
    // Stored low byte first: 0x12345678 would fill offsets 12 to 15 with 78 56 34 12.
    for (int i = 0; i < 4; ++i) bad[12 + size_t(i)] = uint8_t(h >> (8 * i));
    try {
        // Called directly, readStream throws the HostError itself, where Load answered with an
        // HRESULT.
        readStream(streamOf(bad).get());
        ADD_FAILURE() << "a malformed document loaded";
    } catch (const host::HostError& e) {
        EXPECT_EQ(e.number(), host::err::BadFileFormat);
    }
}

// After a successful InitNew, both InitNew and Load are refused. A failed Load does not use up the
// initialisation: the damaged stream test loads the same control again.
TEST(StreamPersistence, AControlIsInitialisedOnce) {
    Ptr<IDispatch> control = newControl(ControlClass::Classic);
    auto persist = control.as<IPersistStreamInit>(IID_IPersistStreamInit);
    ASSERT_EQ(persist->InitNew(), S_OK);
    EXPECT_EQ(persist->InitNew(), E_UNEXPECTED);
    // The stream is a good one from the same class, so the refusal comes from the control's state
    // and not from the data.
    EXPECT_EQ(persist->Load(saved(control.get()).get()), E_UNEXPECTED);
    CLSID clsid{};
    ASSERT_EQ(persist->GetClassID(&clsid), S_OK);
    EXPECT_TRUE(clsid == classIdOf(ControlClass::Classic));
}

// A container's property bag: values by key (ignoring case) as it was given them, converted to
// the type a reader asks for; a key it lacks is E_INVALIDARG. Keys in failing fail to read.
class Bag final : public IPropertyBag {
public:
    // Keys keep the case they were given. Read walks the map to compare without case, while Write
    // and typeOf use the exact spelling.
    std::map<std::wstring, Var> values;
    // Looked at before values, so a key listed here fails even when it has a value.
    std::vector<std::wstring> failing;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (riid == IID_IUnknown || riid == IID_IPropertyBag) {
            *out = static_cast<IPropertyBag*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The object lives on a test's stack, so the counts are constants and Release deletes nothing.
    // It has to outlive the interface pointers given out.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE Read(LPCOLESTR name, VARIANT* value, IErrorLog*) override {
        for (const std::wstring& f : failing) {
            if (_wcsicmp(f.c_str(), name) == 0) return E_FAIL;
        }
        for (auto& [key, v] : values) {
            if (_wcsicmp(key.c_str(), name) != 0) continue;
            // The reader passes the type it wants in value->vt. VT_EMPTY takes the value as
            // stored; otherwise it is converted, so the text "2" asked for as VT_I2 gives 2, and a
            // failed conversion returns its own HRESULT.
            if (value->vt == VT_EMPTY) return ::VariantCopy(value, &v.v);
            return ::VariantChangeType(value, &v.v, 0, value->vt);
        }
        return E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE Write(LPCOLESTR name, VARIANT* value) override {
        // The caller keeps its VARIANT, so the bag stores a copy. If copying fails, values stays
        // as it was.
        Var copy;
        if (HRESULT hr = ::VariantCopy(&copy.v, value); FAILED(hr)) return hr;
        values[name] = copy;
        return S_OK;
    }
    VARTYPE typeOf(const wchar_t* key) const {
        auto it = values.find(key);
        // VT_ILLEGAL marks a missing key, because VT_EMPTY could be the type of a stored value.
        return it == values.end() ? VARTYPE(VT_ILLEGAL) : it->second.v.vt;
    }
};

// Keeps reports in the order they arrive, so a test can compare the whole list at once.
class ErrorLog final : public IErrorLog {
public:
    std::vector<std::pair<std::wstring, HRESULT>> errors;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (riid == IID_IUnknown || riid == IID_IErrorLog) {
            *out = static_cast<IErrorLog*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE AddError(LPCOLESTR name, EXCEPINFO* info) override {
        errors.emplace_back(name, info ? info->scode : S_OK);
        return S_OK;
    }
};

Ptr<IDispatch> newPicture() {
    PICTDESC desc{sizeof(PICTDESC), PICTYPE_BITMAP, {}};
    desc.bmp.hbitmap = ::CreateBitmap(3, 2, 1, 32, nullptr);
    Ptr<IDispatch> picture;
    // TRUE makes the picture own the bitmap and delete it with its last release, so nothing here
    // deletes it.
    EXPECT_EQ(::OleCreatePictureIndirect(&desc, IID_IPictureDisp, TRUE, picture.outVoid()), S_OK);
    return picture;
}

HRESULT loadBag(IDispatch* control, Bag& bag, IErrorLog* log = nullptr) {
    return query<IPersistPropertyBag>(control, IID_IPersistPropertyBag)->Load(&bag, log);
}

HRESULT saveBag(IDispatch* control, Bag& bag) {
    // TRUE clears the dirty flag; FALSE asks for changed properties and not for all of them. The
    // counts of 6 and 1 in the tests below depend on that FALSE.
    return query<IPersistPropertyBag>(control, IID_IPersistPropertyBag)->Save(&bag, TRUE, FALSE);
}

TEST(BagPersistence, EachKeyIsWrittenAsItsTypeAndReadBack) {
    Bag saved;
    saved.values[L"Caption"] = Var(L"From a form");
    saved.values[L"ShowCustomMenu"] = Var::boolean(true);
    saved.values[L"Theme"] = Var(int32_t(2));
    saved.values[L"ImageSize"] = Var(int16_t(3));
    // The temporary Ptr ends with this statement, so the Var has to hold a reference of its own.
    saved.values[L"Picture"] = Var::object(newPicture().get());
    saved.values[L"Font"] = Var::object(newFont(L"Tahoma", 11, false).get());
    Ptr<IDispatch> control = newControl(ControlClass::Main);
    ErrorLog log;
    ASSERT_EQ(loadBag(control.get(), saved, &log), S_OK);
    EXPECT_TRUE(log.errors.empty());
    EXPECT_EQ(text(call(control.get(), L"Caption")), L"From a form");
    EXPECT_EQ(text(call(control.get(), L"ImageSize")), L"3");
    // A bag without the key gives its default, true.
    EXPECT_EQ(text(call(control.get(), L"UsePermissions")), L"True");

    Bag again;
    ASSERT_EQ(saveBag(control.get(), again), S_OK);
    // UsePermissions came out as its default and is left out, which typeOf shows below as
    // VT_ILLEGAL.
    EXPECT_EQ(again.values.size(), 6u);
    EXPECT_EQ(again.typeOf(L"Caption"), VT_BSTR);
    EXPECT_EQ(again.typeOf(L"ShowCustomMenu"), VT_BOOL);
    EXPECT_EQ(again.typeOf(L"Theme"), VT_I4);
    EXPECT_EQ(again.typeOf(L"ImageSize"), VT_I2);
    EXPECT_EQ(again.typeOf(L"UsePermissions"), VT_ILLEGAL);
    // The picture and the font leave as the platform's objects.
    ASSERT_EQ(again.typeOf(L"Picture"), VT_DISPATCH);
    Ptr<IPicture> picture = query<IPicture>(again.values[L"Picture"].v.pdispVal, IID_IPicture);
    ASSERT_TRUE(picture);
    OLE_XSIZE_HIMETRIC width = 0;
    picture->get_Width(&width);
    // The width is in HIMETRIC, and what 3 pixels measure there depends on the resolution, so any
    // positive width passes.
    EXPECT_GT(width, 0);
    ASSERT_EQ(again.typeOf(L"Font"), VT_DISPATCH);
    Ptr<IFont> font = query<IFont>(again.values[L"Font"].v.pdispVal, IID_IFont);
    ASSERT_TRUE(font);
    CY size{}, own{};
    font->get_Size(&size);
    Var f = call(control.get(), L"Font");
    query<IFont>(f.v.pdispVal, IID_IFont)->get_Size(&own);
    EXPECT_EQ(size.int64, own.int64);
    // Eleven points is 14.67 pixels at 96 dpi, so a font fitted to whole pixels need not keep
    // exactly 110000. One point either way is accepted, while the saved size must equal the
    // control's own.
    EXPECT_NEAR(double(size.int64) / 10000, 11, 1);

    // The classic control keeps its theme as a 16-bit integer.
    Ptr<IDispatch> classic = newControl(ControlClass::Classic);
    Bag classicBag;
    classicBag.values[L"Theme"] = Var(int32_t(1));
    ASSERT_EQ(loadBag(classic.get(), classicBag), S_OK);
    Bag classicAgain;
    ASSERT_EQ(saveBag(classic.get(), classicAgain), S_OK);
    EXPECT_EQ(classicAgain.values.size(), 1u);
    EXPECT_EQ(classicAgain.typeOf(L"Theme"), VT_I2);
}

// Load still answers S_OK when single values are unusable: those go to the error log and the
// others are applied.
TEST(BagPersistence, ValuesOfAnotherTypeAreConvertedOrLoggedAndLeftOut) {
    // A bag that keeps its values as text, as form files do, and one value that reads as
    // nothing its key can take, one the bag cannot give.
    Bag saved;
    // The lower-case key still reaches Caption, because the bag's Read ignores case.
    saved.values[L"caption"] = Var(L"Text bag");
    saved.values[L"ShowCustomMenu"] = Var(L"True");
    saved.values[L"ImageSize"] = Var(L"2");
    saved.values[L"Theme"] = Var(L"abc");
    saved.values[L"Font"] = Var(L"Tahoma");
    saved.failing = {L"UsePermissions"};
    Ptr<IDispatch> control = newControl(ControlClass::Main);
    ErrorLog log;
    ASSERT_EQ(loadBag(control.get(), saved, &log), S_OK);
    EXPECT_EQ(text(call(control.get(), L"Caption")), L"Text bag");
    EXPECT_EQ(text(call(control.get(), L"ShowCustomMenu")), L"True");
    EXPECT_EQ(text(call(control.get(), L"ImageSize")), L"2");
    // The order counts too, so this also fixes the order in which the control reports the keys. A
    // value of the wrong type gives a type mismatch, while a key the bag fails to read keeps the
    // bag's E_FAIL.
    const std::vector<std::pair<std::wstring, HRESULT>> expected{
        {L"Font", errorCode(host::err::TypeMismatch)},
        {L"Theme", errorCode(host::err::TypeMismatch)},
        {L"UsePermissions", E_FAIL}};
    EXPECT_EQ(log.errors, expected);

    // Without an error log the same bag loads the same.
    Ptr<IDispatch> quiet = newControl(ControlClass::Main);
    ASSERT_EQ(loadBag(quiet.get(), saved), S_OK);
    EXPECT_EQ(text(call(quiet.get(), L"Caption")), L"Text bag");
}

}  // namespace
}  // namespace corvane::com::test
