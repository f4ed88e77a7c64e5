// Corvane.dll as a container finds it: the resources it carries, its class objects and what keeps
// it loaded, and controls made from it that read their pictures from the module they live in.
#include <gtest/gtest.h>
#include <ocidl.h>
#include <olectl.h>
#include <windows.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "classic/ClassicInterface.h"
#include "core/ControlInterface.h"
#include "host/win/Com.h"
#include "host/win/Utf16.h"

namespace {

using corvane::host::win::ComPtr;
using corvane::host::win::widen;

using GetClassObjectFn = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
using CanUnloadNowFn = HRESULT(STDAPICALLTYPE*)();

// Wine reads "/..." as a path on the current drive, which need not be the Unix root's.
std::wstring windowsPath(const char* path) {
    // Expects an absolute Unix path: "/build/Corvane.dll" becomes "Z:\build\Corvane.dll".
    std::wstring text = L"Z:" + widen(path);
    for (wchar_t& c : text) {
        if (c == L'/') c = L'\\';
    }
    return text;
}

const std::wstring dllFile = windowsPath(CORVANE_DLL_FILE);

std::vector<unsigned char> readFile(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    // A file that cannot be opened reads as empty instead of failing, so a test that compares
    // against the bytes has to rule out an empty result first.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<unsigned char> sourceResource(const std::string& relative) {
    return readFile(windowsPath((std::string(CORVANE_RESOURCE_DIR) + "/" + relative).c_str()));
}

GUID guidOf(const std::string& uuid) {
    GUID guid{};
    // The interface tables hold the identifier without braces, while CLSIDFromString accepts only
    // the braced form.
    const std::wstring text = L"{" + widen(uuid) + L"}";
    EXPECT_EQ(::CLSIDFromString(text.c_str(), &guid), S_OK) << uuid;
    return guid;
}

const GUID mainClass = guidOf(corvane::core::controlInterface().coclassAttributes.uuid);
const GUID classicClass = guidOf(corvane::classic::classicInterface().coclassAttributes.uuid);

// The bytes of a module's resource, empty when it has none.
std::vector<unsigned char> moduleResource(HMODULE module, const wchar_t* type, const wchar_t* id) {
    // FindResourceW takes the name before the type, the reverse of this function's own parameters.
    HRSRC info = ::FindResourceW(module, id, type);
    if (!info) return {};
    // The pointer leads into the loaded module and needs no freeing; the returned vector is a copy
    // that no longer depends on the module.
    const auto* bytes =
        static_cast<const unsigned char*>(::LockResource(::LoadResource(module, info)));
    return {bytes, bytes + ::SizeofResource(module, info)};
}

BOOL CALLBACK collectId(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR ids) {
    // ids carries the vector to fill. A resource named by a string is recorded as -1, which
    // matches no slot number, so a stray named resource fails the comparison instead of going
    // unnoticed.
    reinterpret_cast<std::vector<int>*>(ids)->push_back(
        IS_INTRESOURCE(name) ? int(reinterpret_cast<ULONG_PTR>(name)) : -1);
    return TRUE;
}

BOOL CALLBACK firstLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR out) {
    *reinterpret_cast<LANGID*>(out) = language;
    // Ends the enumeration after the first language, the one the caller wants.
    return FALSE;
}

// The library loaded as a program loads it, with its two entry points that need no registry.
struct Library {
    // When the load fails both entry points stay null and loaded() reports it. There is no
    // destructor to unload the module: whoever needs that calls FreeLibrary, as ChangedCopy does.
    explicit Library(const std::wstring& file) : module(::LoadLibraryW(file.c_str())) {
        if (!module) return;
        getClassObject = entryPoint<GetClassObjectFn>("DllGetClassObject");
        canUnloadNow = entryPoint<CanUnloadNowFn>("DllCanUnloadNow");
    }
    // FARPROC stands for any function type: the cast goes through the generic one.
    template <typename Fn>
    Fn entryPoint(const char* name) const {
        return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
    }
    bool loaded() const { return module && getClassObject && canUnloadNow; }

    // A new control of that class from this library's factory, as IDispatch.
    HRESULT create(REFCLSID clsid, IDispatch** out) const {
        // The factory is held only for this call, so afterwards the new control alone keeps the
        // module's count up.
        ComPtr<IClassFactory> factory;
        HRESULT hr = getClassObject(clsid, IID_IClassFactory, factory.outVoid());
        if (FAILED(hr)) return hr;
        return factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(out));
    }

    HMODULE module;
    GetClassObjectFn getClassObject = nullptr;
    CanUnloadNowFn canUnloadNow = nullptr;
};

// The one copy of the library every test of the process shares, as a container would.
const Library& library() {
    // Loaded at the first call, which comes from a test and so after main has set up COM, and not
    // freed before the process ends. Its module count is therefore shared: an object one test
    // leaks shows up in the next test that asks canUnloadNow.
    static const Library lib(dllFile);
    return lib;
}

class Dll : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes the framework skip the test body, so the tests can call the
    // entry points without checking them for null.
    void SetUp() override { ASSERT_TRUE(library().loaded()) << "cannot load the library"; }
};

// ---- Resources ----------------------------------------------------------------------------

TEST_F(Dll, EveryThemePictureIsTheFileOfItsTypeAndSlot) {
    for (const wchar_t* theme : {L"BLACK", L"BLUE", L"SILVER"}) {
        std::vector<int> ids;
        ::EnumResourceNamesW(library().module, theme, collectId, LONG_PTR(&ids));
        // The whole lists are compared, so a missing slot, an extra one or one out of ascending
        // order fails, which the byte comparison of the slots below could not show for an extra
        // one.
        std::vector<int> slots;
        for (int slot = 101; slot <= 140; ++slot) slots.push_back(slot);
        EXPECT_EQ(ids, slots) << "the slots of " << corvane::host::win::narrow(theme);
        for (int slot = 101; slot <= 140; ++slot) {
            const std::string file =
                corvane::host::win::narrow(theme) + "/" + std::to_string(slot) + ".gif";
            const std::vector<unsigned char> expected = sourceResource(file);
            // moduleResource also returns an empty vector for a missing resource, so without this
            // check an unreadable source file and an absent resource would compare as equal.
            ASSERT_FALSE(expected.empty()) << file;
            EXPECT_EQ(moduleResource(library().module, theme, MAKEINTRESOURCEW(slot)), expected)
                << file;
        }
    }
}

TEST_F(Dll, ToolboxBitmapsAreTheFilesAt16By15) {
    for (int id : {30000, 30001}) {
        // A bitmap resource is its file without the file header.
        std::vector<unsigned char> file = sourceResource("toolbox/" + std::to_string(id) + ".bmp");
        // Guards the erase below, which would run past the end of a missing or truncated file.
        ASSERT_GT(file.size(), sizeof(BITMAPFILEHEADER)) << id;
        file.erase(file.begin(), file.begin() + sizeof(BITMAPFILEHEADER));
        EXPECT_EQ(moduleResource(library().module, RT_BITMAP, MAKEINTRESOURCEW(id)), file) << id;

        // With zero sizes and no LR_DEFAULTSIZE flag the bitmap is loaded at the size it was
        // stored with, so the 16 by 15 checked below is the resource's own and not the result of
        // scaling.
        HBITMAP bitmap = static_cast<HBITMAP>(
            ::LoadImageW(library().module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0));
        ASSERT_NE(bitmap, nullptr) << id;
        BITMAP info{};
        ASSERT_NE(::GetObjectW(bitmap, sizeof info, &info), 0);
        EXPECT_EQ(info.bmWidth, 16) << id;
        EXPECT_EQ(info.bmHeight, 15) << id;
        ::DeleteObject(bitmap);
    }
}

TEST_F(Dll, TypeLibraryLoadsWithBothControlClasses) {
    ComPtr<ITypeLib> typeLib;
    // REGKIND_NONE reads the library without registering it, so the test leaves the registry as it
    // was.
    ASSERT_EQ(::LoadTypeLibEx(dllFile.c_str(), REGKIND_NONE, typeLib.out()), S_OK);
    TLIBATTR* attr = nullptr;
    ASSERT_EQ(typeLib->GetLibAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, guidOf(corvane::core::typeLibrary().attributes.uuid));
    // The system kind follows the pointer width of the build, the same rule unregisterTypeLibrary
    // falls back on.
    EXPECT_EQ(attr->syskind, sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32);
    typeLib->ReleaseTLibAttr(attr);
    for (const GUID& clsid : {mainClass, classicClass}) {
        ComPtr<ITypeInfo> info;
        ASSERT_EQ(typeLib->GetTypeInfoOfGuid(clsid, info.out()), S_OK);
        TYPEATTR* type = nullptr;
        ASSERT_EQ(info->GetTypeAttr(&type), S_OK);
        EXPECT_EQ(type->typekind, TKIND_COCLASS);
        info->ReleaseTypeAttr(type);
    }
}

// ---- Class objects ------------------------------------------------------------------------

TEST_F(Dll, EachClassObjectMakesItsOwnClass) {
    for (const GUID& clsid : {mainClass, classicClass}) {
        ComPtr<IClassFactory> factory;
        ASSERT_EQ(library().getClassObject(clsid, IID_IClassFactory, factory.outVoid()), S_OK);
        ComPtr<IUnknown> object;
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, object.outVoid()), S_OK);
        ComPtr<IPersistStreamInit> persist;
        ASSERT_EQ(object->QueryInterface(IID_IPersistStreamInit, persist.outVoid()), S_OK);
        // The object itself is asked for its class: a factory that ignored the identifier it was
        // made with would pass every step before this one for both classes.
        CLSID made{};
        ASSERT_EQ(persist->GetClassID(&made), S_OK);
        EXPECT_EQ(made, clsid);
        ComPtr<IDispatch> dispatch;
        EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, dispatch.outVoid()), S_OK);
    }
    // Everything made in the loop has left its scope by now, so the module's count must be back at
    // zero.
    EXPECT_EQ(library().canUnloadNow(), S_OK);
}

TEST_F(Dll, RefusedRequestsGiveTheirCodesAndNoObject) {
    const GUID otherClass = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    // Starts as its own address, merely a handy value that is not null, so that finding null
    // afterwards proves the call cleared it. It is set again before each later call for the same
    // reason.
    void* out = &out;
    EXPECT_EQ(library().getClassObject(otherClass, IID_IClassFactory, &out),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(out, nullptr);
    out = &out;
    // The class is known here but its factory has no IDispatch, so this goes through the path
    // where getClassObject makes a factory and destroys it again.
    EXPECT_EQ(library().getClassObject(mainClass, IID_IDispatch, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);

    ComPtr<IClassFactory> factory;
    ASSERT_EQ(library().getClassObject(classicClass, IID_IClassFactory, factory.outVoid()), S_OK);
    ComPtr<IUnknown> outer;
    // Any live object serves as the outer one, since a non-null pointer is all it takes for the
    // factory to refuse.
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, outer.outVoid()), S_OK);
    out = &out;
    EXPECT_EQ(factory->CreateInstance(outer.get(), IID_IUnknown, &out), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(out, nullptr);
    out = &out;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
}

TEST_F(Dll, FactoriesObjectsAndLocksKeepTheLibraryLoaded) {
    // The starting point has to be zero: otherwise an object left by an earlier test would make
    // the S_FALSE checks below pass for the wrong reason.
    ASSERT_EQ(library().canUnloadNow(), S_OK);
    // Plain pointers with explicit Release calls, because the test depends on the exact moment
    // each reference goes.
    IClassFactory* factory = nullptr;
    auto getFactory = [&](REFCLSID clsid) {
        return library().getClassObject(clsid, IID_IClassFactory,
                                        reinterpret_cast<void**>(&factory));
    };
    ASSERT_EQ(getFactory(mainClass), S_OK);
    EXPECT_EQ(library().canUnloadNow(), S_FALSE) << "a live factory";

    IUnknown* object = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)),
              S_OK);
    // The object is made before the factory goes, so the count passes from one to the other
    // without touching zero.
    factory->Release();
    EXPECT_EQ(library().canUnloadNow(), S_FALSE) << "a live object";
    object->Release();
    EXPECT_EQ(library().canUnloadNow(), S_OK) << "the object gone";

    ASSERT_EQ(getFactory(mainClass), S_OK);
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    factory->Release();
    EXPECT_EQ(library().canUnloadNow(), S_FALSE) << "a lock whose factory is gone";
    // Unlocking needs no factory of its own: any of the library's does.
    ASSERT_EQ(getFactory(classicClass), S_OK);
    // Balances the lock taken through the main class's factory: both classes count in the same
    // module, so the count returns to zero once this factory is released too.
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    factory->Release();
    EXPECT_EQ(library().canUnloadNow(), S_OK) << "the lock released";
}

// ---- Pictures from the module -------------------------------------------------------------

// The result of a late-bound call, and the error it reported.
struct CallResult {
    // Starts as a failure, so a result that no call has filled in cannot pass for success.
    HRESULT hr = E_FAIL;
    VARIANT value{};
    std::wstring source;
    std::wstring description;

    CallResult() { ::VariantInit(&value); }
    // A copy would share the string or object in value, and both destructors would clear it.
    CallResult(const CallResult&) = delete;
    ~CallResult() { ::VariantClear(&value); }
};

// Calls member with the arguments in the order a script writes them.
void call(IDispatch* object, const wchar_t* member, WORD kind, std::vector<VARIANT> args,
          CallResult& result) {
    DISPID id = 0;
    auto* name = const_cast<LPOLESTR>(member);
    result.hr = object->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(result.hr)) return;
    // DISPPARAMS lists arguments last to first: a script's (101, "BLUE") is passed as {"BLUE",
    // 101}. The copies are shallow and share their strings with args.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params{reversed.data(), nullptr, UINT(reversed.size()), 0};
    EXCEPINFO error{};
    result.hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &params, &result.value,
                               &error, nullptr);
    // The texts are copied before the strings Invoke handed over are freed below. Both may be
    // null, which a wstring cannot be assigned from.
    if (error.bstrSource) result.source = error.bstrSource;
    if (error.bstrDescription) result.description = error.bstrDescription;
    ::SysFreeString(error.bstrSource);
    ::SysFreeString(error.bstrDescription);
    ::SysFreeString(error.bstrHelpFile);
    // Only args is cleared, since reversed holds the same strings and clearing both would free
    // them twice.
    for (VARIANT& v : args) ::VariantClear(&v);
}

VARIANT number(short value) {
    VARIANT v;
    ::VariantInit(&v);
    // VT_I2 is the type VBScript gives small whole numbers, so the control sees what a script
    // would pass.
    v.vt = VT_I2;
    v.iVal = value;
    return v;
}

VARIANT text(const wchar_t* value) {
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_BSTR;
    // The string belongs to the variant; call() frees it with the other arguments once Invoke has
    // returned.
    v.bstrVal = ::SysAllocString(value);
    return v;
}

// The pixel size of the picture a call returned, {0, 0} when it returned none.
SIZE pictureSize(const VARIANT& value) {
    // One test of punkVal covers both types, because IDispatch derives from IUnknown and the two
    // pointers share their place in the union.
    if ((value.vt != VT_DISPATCH && value.vt != VT_UNKNOWN) || !value.punkVal) return {0, 0};
    ComPtr<IPicture> picture;
    if (FAILED(value.punkVal->QueryInterface(IID_IPicture, picture.outVoid()))) return {0, 0};
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    // Himetric sizes are whole numbers, so the conversion below has to round: 40 pixels are about
    // 1058 units, and 1058 * 96 / 2540 gives 39.99, which truncation would turn into 39.
    picture->get_Width(&width);
    picture->get_Height(&height);
    // 2540 hundredths of a millimetre to the inch, 96 pixels to the inch.
    return {LONG(std::lround(width * 96.0 / 2540)), LONG(std::lround(height * 96.0 / 2540))};
}

// A copy of the library whose module resources differ from the pictures built into the code:
// BLUE 101 holds the 40 x 23 picture of slot 104, BLUE 120 holds bytes that are no picture, and
// a type EXTRA holds one picture under 7. Only a lookup in the module finds these.
class ChangedCopy : public Dll {
protected:
    // Runs once before the suite's tests. A step that fails just returns and leaves copy null,
    // which SetUp then reports for each test.
    static void SetUpTestSuite() {
        wchar_t folder[MAX_PATH];
        ::GetTempPathW(MAX_PATH, folder);
        // The file name is part of what is tested: the error source expected by the classic theme
        // test begins with it.
        copyFile = std::wstring(folder) + L"CorvaneChanged.dll";
        // FALSE lets the copy overwrite a file left by an earlier run.
        if (!::CopyFileW(dllFile.c_str(), copyFile.c_str(), FALSE)) return;
        // The replacements take the language the resource compiler gave the originals.
        LANGID language = 0;
        ::EnumResourceLanguagesW(library().module, L"BLUE", MAKEINTRESOURCEW(101), firstLanguage,
                                 LONG_PTR(&language));
        std::vector<unsigned char> slot104 = sourceResource("BLUE/104.gif");
        std::vector<unsigned char> extra = sourceResource("SILVER/140.gif");
        char broken[] = "not a picture";
        // FALSE keeps the resources already in the file, so everything but the three entries
        // written below stays as in the original.
        HANDLE update = ::BeginUpdateResourceW(copyFile.c_str(), FALSE);
        if (!update) return;
        bool done = ::UpdateResourceW(update, L"BLUE", MAKEINTRESOURCEW(101), language,
                                      slot104.data(), DWORD(slot104.size())) &&
                    ::UpdateResourceW(update, L"BLUE", MAKEINTRESOURCEW(120), language, broken,
                                      DWORD(sizeof broken)) &&
                    ::UpdateResourceW(update, L"EXTRA", MAKEINTRESOURCEW(7), language, extra.data(),
                                      DWORD(extra.size()));
        // EndUpdateResourceW stands first so that it runs even after a failed update, since it is
        // what closes the handle. In that case !done tells it to discard the changes, and the
        // trailing done keeps the overall result false.
        done = ::EndUpdateResourceW(update, !done) && done;
        // A different file name makes this a second module beside library(), with resources and a
        // reference count of its own.
        if (done) copy = new Library(copyFile);
    }
    static void TearDownTestSuite() {
        // The module is freed while the struct that holds its handle still exists, and before the
        // file is deleted, as Windows does not delete the file of a loaded module.
        if (copy) ::FreeLibrary(copy->module);
        delete copy;
        copy = nullptr;
        ::DeleteFileW(copyFile.c_str());
    }
    void SetUp() override {
        // The language of the replacements was read from the original library, so that one has to
        // be loaded as well.
        Dll::SetUp();
        ASSERT_TRUE(copy && copy->loaded()) << "cannot write or load a changed copy";
    }

    static inline std::wstring copyFile;
    static inline Library* copy = nullptr;
};

TEST_F(ChangedCopy, MainControlLoadsResourcePicturesFromItsModule) {
    ComPtr<IDispatch> control;
    ASSERT_EQ(copy->create(mainClass, control.out()), S_OK);
    // One case for each way the lookup can go: a slot replaced in the copy, a type that exists
    // only there, and a slot left unchanged. Had BLUE 101 come from the built-in pictures, its
    // size would not be the 40 by 23 of slot 104.
    const struct {
        short id;
        const wchar_t* type;
        SIZE size;
    } cases[] = {{101, L"BLUE", {40, 23}}, {7, L"EXTRA", {3, 66}}, {101, L"SILVER", {11, 142}}};
    for (const auto& c : cases) {
        CallResult r;
        call(control.get(), L"LoadResourcePicture", DISPATCH_METHOD, {number(c.id), text(c.type)},
             r);
        ASSERT_EQ(r.hr, S_OK) << c.id << " " << corvane::host::win::narrow(r.description);
        const SIZE size = pictureSize(r.value);
        EXPECT_EQ(size.cx, c.size.cx) << c.id;
        EXPECT_EQ(size.cy, c.size.cy) << c.id;
    }
}

TEST_F(ChangedCopy, ClassicThemeLoadFailsOnTheModulesBrokenPicture) {
    // The list type is spelled out because the elements differ, a const Library* and a Library*,
    // and no common type would be deduced from them.
    for (const Library* lib : std::initializer_list<const Library*>{&library(), copy}) {
        ComPtr<IDispatch> control;
        ASSERT_EQ(lib->create(classicClass, control.out()), S_OK);
        CallResult blue, black;
        call(control.get(), L"LoadTheme", DISPATCH_METHOD, {number(1)}, blue);
        // The copy's BLACK pictures are untouched, so this load must succeed in both modules and
        // shows that the failure of BLUE comes from its one broken slot.
        call(control.get(), L"LoadTheme", DISPATCH_METHOD, {number(0)}, black);
        EXPECT_EQ(black.hr, S_OK);
        if (lib == copy) {
            // Slot 120 of BLUE in the copy is the first that cannot be decoded; the error names
            // the copy's own file as its source.
            EXPECT_EQ(blue.hr, DISP_E_EXCEPTION);
            EXPECT_EQ(blue.source, L"CorvaneChanged.cLoadResPicture");
        } else {
            // The same call on the original library succeeds, which rules out the call itself as
            // the cause of the error.
            EXPECT_EQ(blue.hr, S_OK) << corvane::host::win::narrow(blue.description);
        }
    }
}

TEST_F(Dll, MissingResourceErrorNamesTheLibrarysFile) {
    ComPtr<IDispatch> control;
    ASSERT_EQ(library().create(classicClass, control.out()), S_OK);
    CallResult r;
    // The type EXTRA is added only to the changed copy, so the shared library has nothing to find.
    // The member is read as a property with arguments, not called as a method.
    call(control.get(), L"LoadResPicture", DISPATCH_PROPERTYGET, {number(101), text(L"EXTRA")}, r);
    EXPECT_EQ(r.hr, DISP_E_EXCEPTION);
    // The part before the dot is the module's file name without its extension, "Corvane" here
    // against "CorvaneChanged" for the copy.
    EXPECT_EQ(r.source, L"Corvane.cLoadResPicture");
    EXPECT_FALSE(r.description.empty());
}

}  // namespace

int main(int argc, char** argv) {
    // Spans the whole run, as the controls and pictures the tests make need COM on this thread.
    corvane::host::win::ComScope com;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
