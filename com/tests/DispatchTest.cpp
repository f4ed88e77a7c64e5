// The controls' IDispatch: names ignoring case, positional and named arguments, optional ones
// left out, by-reference arguments written back into the caller's variables, the DISP_E_ codes
// of calls that cannot be made, run-time errors in EXCEPINFO as the script runner reports them,
// and outside objects (a form, a font, an image list) called late-bound.
#include <olectl.h>

#include <string>
#include <vector>

#include "com/shell/ComErrors.h"
#include "com/shell/ControlObject.h"
#include "com/shell/DispatchObject.h"
#include "com/shell/Variants.h"
#include "com/tests/ComTestSupport.h"
#include "host/HostError.h"
#include "host/Picture.h"

namespace corvane::com::test {
namespace {

constexpr DISPID AddTabId = 0x60030026;
constexpr DISPID CaptionId = 0x68030007;

TEST(ControlDispatch, NamesAndParameterNamesResolveIgnoringCase) {
    Ptr<IDispatch> control = newControl(ControlClass::Main);
    EXPECT_EQ(dispidOf(control.get(), L"caption"), CaptionId);
    EXPECT_EQ(dispidOf(control.get(), L"CAPTION"), CaptionId);

    LPOLESTR names[] = {const_cast<LPOLESTR>(L"addtab"), const_cast<LPOLESTR>(L"ZCAPTION"),
                        const_cast<LPOLESTR>(L"zid"), const_cast<LPOLESTR>(L"nothing")};
    DISPID ids[4] = {};
    EXPECT_EQ(control->GetIDsOfNames(IID_NULL, names, 3, LOCALE_USER_DEFAULT, ids), S_OK);
    EXPECT_EQ(ids[0], AddTabId);
    EXPECT_EQ(ids[1], 1);
    EXPECT_EQ(ids[2], 0);
    EXPECT_EQ(control->GetIDsOfNames(IID_NULL, names, 4, LOCALE_USER_DEFAULT, ids),
              DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[1], 1);
    EXPECT_EQ(ids[3], DISPID_UNKNOWN);

    LPOLESTR unknown[] = {const_cast<LPOLESTR>(L"NoSuchMember")};
    EXPECT_EQ(control->GetIDsOfNames(IID_NULL, unknown, 1, LOCALE_USER_DEFAULT, ids),
              DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], DISPID_UNKNOWN);
    EXPECT_EQ(control->GetIDsOfNames(IID_IDispatch, names, 1, LOCALE_USER_DEFAULT, ids),
              DISP_E_UNKNOWNINTERFACE);
}

TEST(ControlDispatch, CallsThatCannotBeMadeFailWithTheirCodes) {
    Ptr<IDispatch> control = newControl(ControlClass::Main);
    const DISPID tabSearch = dispidOf(control.get(), L"TabSearch");
    const DISPID editTab = dispidOf(control.get(), L"EditTab");
    const DISPID theme = dispidOf(control.get(), L"Theme");
    const DISPID refresh = dispidOf(control.get(), L"Refresh");
    const WORD call = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
    const struct {
        const char* what;
        DISPID id;
        WORD flags;
        std::vector<Var> args;
        std::vector<DISPID> named;
        HRESULT hr;
        UINT argError;  // UINT(-1): not set
    } cases[] = {
        {"an unknown id", 0x1234, call, {}, {}, DISP_E_MEMBERNOTFOUND, UINT(-1)},
        {"a write of a method",
         refresh,
         DISPATCH_PROPERTYPUT,
         {Var(1)},
         {DISPID_PROPERTYPUT},
         DISP_E_MEMBERNOTFOUND,
         UINT(-1)},
        {"a read of a write-only property",
         theme,
         DISPATCH_PROPERTYGET,
         {},
         {},
         DISP_E_MEMBERNOTFOUND,
         UINT(-1)},
        {"a required argument not given",
         tabSearch,
         call,
         {},
         {},
         DISP_E_PARAMNOTOPTIONAL,
         UINT(-1)},
        {"a required argument left out",
         tabSearch,
         call,
         {Var::missing()},
         {},
         DISP_E_PARAMNOTOPTIONAL,
         UINT(-1)},
        {"one argument too many",
         tabSearch,
         call,
         {Var(L"a"), Var(L"b")},
         {},
         DISP_E_BADPARAMCOUNT,
         UINT(-1)},
        {"a named argument of no parameter",
         tabSearch,
         call,
         {Var(L"a"), Var(L"b")},
         {5},
         DISP_E_PARAMNOTFOUND,
         0},
        {"a parameter given twice",
         tabSearch,
         call,
         {Var(L"a"), Var(L"b")},
         {0},
         DISP_E_PARAMNOTFOUND,
         0},
        {"a value that is no number",
         editTab,
         call,
         {Var(L"first"), Var(L"x")},
         {},
         DISP_E_TYPEMISMATCH,
         1},
        {"a number beyond 16 bits",
         editTab,
         call,
         {Var(int32_t(70000)), Var(L"x")},
         {},
         DISP_E_OVERFLOW,
         1},
        {"a Null", tabSearch, call, {Var::null()}, {}, DISP_E_TYPEMISMATCH, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome o = invoke(control.get(), c.id, c.flags, c.args, c.named);
        EXPECT_EQ(o.hr, c.hr);
        EXPECT_EQ(o.argError, c.argError);
        // No exception was raised: EXCEPINFO is left as it was.
        EXPECT_EQ(o.info.scode, 0);
        EXPECT_EQ(o.info.bstrDescription, nullptr);
    }

    // A call for another interface than IDispatch's own.
    DISPPARAMS none{};
    EXPECT_EQ(control->Invoke(refresh, IID_IDispatch, 0, DISPATCH_METHOD, &none, nullptr, nullptr,
                              nullptr),
              DISP_E_UNKNOWNINTERFACE);
}

TEST(ControlDispatch, NamedArgumentsAndLeftOutOptionalOnesTakeTheirParameters) {
    Ptr<IDispatch> control = newControl(ControlClass::Main);
    // AddTab(zID, zCaption, zVisible) with every argument named, in reverse.
    Outcome added = invoke(control.get(), AddTabId, DISPATCH_METHOD,
                           {Var::boolean(true), Var(L"Start page"), Var(L"home")}, {2, 1, 0});
    ASSERT_EQ(added.hr, S_OK);
    EXPECT_EQ(text(added.result), L"0");
    Outcome second = invoke(control.get(), AddTabId, DISPATCH_METHOD,
                            {Var(L"more"), Var(L"More"), Var::boolean(true)});
    ASSERT_EQ(second.hr, S_OK);
    EXPECT_EQ(text(second.result), L"1");
    EXPECT_EQ(text(call(control.get(), L"TabSearch", {Var(L"HOME")})), L"0");
    EXPECT_EQ(text(call(control.get(), L"TabSearch", {Var(L"more")})), L"1");

    // A write with its value named, as automation clients make it, and without the name.
    ASSERT_EQ(invoke(control.get(), CaptionId, DISPATCH_PROPERTYPUT, {Var(L"Named")},
                     {DISPID_PROPERTYPUT})
                  .hr,
              S_OK);
    EXPECT_EQ(text(call(control.get(), L"Caption")), L"Named");
    ASSERT_EQ(invoke(control.get(), CaptionId, DISPATCH_PROPERTYPUT, {Var(L"Positional")}).hr,
              S_OK);
    EXPECT_EQ(text(call(control.get(), L"Caption")), L"Positional");
}

TEST(ControlDispatch, ByReferenceArgumentsGetWhatTheCallWroteBack) {
    Ptr<IDispatch> control = newControl(ControlClass::Main);
    // zID as VT_BYREF|VT_VARIANT holding a number the call leaves alone; zCaption as
    // VT_BYREF|VT_BSTR, put on one line and in title case by the call; zVisible as
    // VT_BYREF|VT_BOOL.
    VARIANT id;
    ::VariantInit(&id);
    id.vt = VT_I4;
    id.lVal = 7;
    BSTR caption = ::SysAllocString(L"first\r\ntab");
    VARIANT_BOOL visible = VARIANT_TRUE;
    {
        Outcome o = invoke(control.get(), AddTabId, DISPATCH_METHOD,
                           {Var::byRef(VT_VARIANT, &id), Var::byRef(VT_BSTR, &caption),
                            Var::byRef(VT_BOOL, &visible)});
        ASSERT_EQ(o.hr, S_OK);
    }
    EXPECT_EQ(id.vt, VT_I4);
    EXPECT_EQ(id.lVal, 7);
    EXPECT_STREQ(caption, L"First Tab");
    EXPECT_EQ(visible, VARIANT_TRUE);
    EXPECT_EQ(text(call(control.get(), L"TabSearch", {Var(L"7")})), L"0");

    // A caption in a variant variable comes back as a string in it.
    VARIANT inner;
    ::VariantInit(&inner);
    inner.vt = VT_BSTR;
    inner.bstrVal = ::SysAllocString(L"second\r\ntab");
    ASSERT_EQ(invoke(control.get(), AddTabId, DISPATCH_METHOD,
                     {Var(L"two"), Var::byRef(VT_VARIANT, &inner), Var::boolean(true)})
                  .hr,
              S_OK);
    ASSERT_EQ(inner.vt, VT_BSTR);
    EXPECT_STREQ(inner.bstrVal, L"Second Tab");
    ::VariantClear(&inner);
    ::SysFreeString(caption);
}

// What writeBack makes of a value for each kind of caller's variable.
TEST(ControlDispatch, AWriteBackConvertsToTheVariablesType) {
    LONG i4 = 0;
    SHORT i2 = 0;
    VARIANT_BOOL flag = VARIANT_FALSE;
    BSTR bstr = nullptr;
    double r8 = 0;
    VARIANT var;
    ::VariantInit(&var);
    const struct {
        const char* what;
        VARTYPE type;
        void* target;
        host::Variant value;
        int error;  // 0: written
    } cases[] = {
        {"long from text", VT_I4, &i4, host::Variant("42"), 0},
        {"integer from long", VT_I2, &i2, host::Variant(int32_t(-5)), 0},
        {"integer overflowing", VT_I2, &i2, host::Variant(int32_t(70000)), host::err::Overflow},
        {"boolean", VT_BOOL, &flag, host::Variant::boolean(true), 0},
        {"text from number", VT_BSTR, &bstr, host::Variant(int16_t(12)), 0},
        {"double from text that is no number", VT_R8, &r8, host::Variant("abc"),
         host::err::TypeMismatch},
        {"variant", VT_VARIANT, &var, host::Variant("in a variant"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Var arg = Var::byRef(c.type, c.target);
        try {
            writeBack(arg.v, c.value);
            EXPECT_EQ(c.error, 0);
        } catch (const host::HostError& e) {
            EXPECT_EQ(e.number(), c.error);
        }
        arg.v.vt = VT_EMPTY;  // the target is the test's
    }
    EXPECT_EQ(i4, 42);
    EXPECT_EQ(i2, -5);
    EXPECT_EQ(flag, VARIANT_TRUE);
    EXPECT_STREQ(bstr, L"12");
    EXPECT_EQ(r8, 0);
    ASSERT_EQ(var.vt, VT_BSTR);
    EXPECT_STREQ(var.bstrVal, L"in a variant");
    ::SysFreeString(bstr);
    ::VariantClear(&var);

    // An argument passed by value is not the caller's variable.
    Var byValue(int32_t(3));
    writeBack(byValue.v, host::Variant(int32_t(4)));
    EXPECT_EQ(byValue.v.lVal, 3);
}

// An image list from outside, as the classic control reads it late-bound:
// ImageList.ListImages.Item(i).Picture, with Item failing for an index it lacks as the platform's
// image lists do.
Ptr<FakeObject> imageList(int pictures) {
    Ptr<FakeObject> list = FakeObject::make();
    Ptr<FakeObject> images = FakeObject::make();
    Ptr<FakeObject> image = FakeObject::make();
    PICTDESC desc{sizeof(PICTDESC), PICTYPE_BITMAP, {}};
    desc.bmp.hbitmap = ::CreateBitmap(4, 4, 1, 32, nullptr);
    Ptr<IDispatch> picture;
    EXPECT_EQ(::OleCreatePictureIndirect(&desc, IID_IPictureDisp, TRUE, picture.outVoid()), S_OK);
    image->property(L"Picture", Var::object(picture.get()));
    Ptr<FakeObject> keep = image;
    images->on(L"Item", [keep, pictures](WORD, std::vector<VARIANT*>& args, VARIANT* result,
                                         EXCEPINFO* info) {
        Var index;
        if (args.size() != 1 || FAILED(::VariantChangeType(&index.v, args[0], 0, VT_I4))) {
            return DISP_E_TYPEMISMATCH;
        }
        if (index.v.lVal < 1 || index.v.lVal > pictures) {
            return fail(info, 35601, L"Element not found", L"ListImages");
        }
        *result = Var::object(keep.get()).v;
        keep->AddRef();
        return S_OK;
    });
    list->property(L"ListImages", Var::object(images.get()));
    return list;
}

TEST(ControlDispatch, AnOutsideErrorReachesTheClientAsTheRunnerReportsIt) {
    Ptr<IDispatch> control = newControl(ControlClass::Classic);
    Ptr<FakeObject> list = imageList(1);
    put(control.get(), L"ImageList", Var::object(list.get()));
    call(control.get(), L"AddTab", {Var(L"home"), Var(L"Home")});
    call(control.get(), L"AddCat", {Var(L"grp"), Var(L"home"), Var(L"Group"), Var::boolean(true)});
    EXPECT_EQ(text(call(control.get(), L"AddButton",
                        {Var(L"go"), Var(L"grp"), Var(L"Go"), Var(int16_t(1))})),
              L"False");

    // As the runner prints it: error 35601 "Element not found" "ListImages".
    Outcome o = invoke(control.get(), L"AddButton", DISPATCH_METHOD,
                       {Var(L"none"), Var(L"grp"), Var(L"No picture"), Var(int16_t(9))});
    EXPECT_EQ(o.hr, DISP_E_EXCEPTION);
    EXPECT_EQ(o.info.scode, HRESULT(0x800A8B11));
    EXPECT_EQ(o.info.wCode, 0);
    EXPECT_EQ(o.description(), L"Element not found");
    EXPECT_EQ(o.source(), L"ListImages");

    // The thread's error object says the same, for clients that read it instead.
    Ptr<ISupportErrorInfo> support = query<ISupportErrorInfo>(control.get(), IID_ISupportErrorInfo);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_OK);
    Ptr<IErrorInfo> error;
    ASSERT_EQ(::GetErrorInfo(0, error.out()), S_OK);
    BSTR source = nullptr;
    error->GetSource(&source);
    EXPECT_STREQ(source, L"ListImages");
    ::SysFreeString(source);

    // Without an EXCEPINFO the failure is still reported.
    Var args[] = {Var(int16_t(9)), Var(L"No picture"), Var(L"grp"), Var(L"none")};
    VARIANT raw[4];
    for (int i = 0; i < 4; ++i) raw[i] = args[i].v;
    DISPPARAMS params{raw, nullptr, 4, 0};
    EXPECT_EQ(control->Invoke(dispidOf(control.get(), L"AddButton"), IID_NULL, 0, DISPATCH_METHOD,
                              &params, nullptr, nullptr, nullptr),
              DISP_E_EXCEPTION);
}

TEST(ControlDispatch, TheControlsOwnErrorsCarryItsNumberDescriptionAndSource) {
    Ptr<IDispatch> control = newControl(ControlClass::Classic);
    // The classic control holds 31 tabs; the next one is error 9 from the control.
    for (int i = 0; i < 31; ++i) {
        const std::wstring id = L"t" + std::to_wstring(i);
        call(control.get(), L"AddTab", {Var(id.c_str()), Var(L"Tab")});
    }
    Outcome o = invoke(control.get(), L"AddTab", DISPATCH_METHOD, {Var(L"full"), Var(L"Full")});
    EXPECT_EQ(o.hr, DISP_E_EXCEPTION);
    EXPECT_EQ(o.info.scode, errorCode(host::err::SubscriptOutOfRange));
    EXPECT_EQ(o.description(), L"Subscript out of range");
    EXPECT_EQ(o.source(), L"Corvane.VERIrazarUravuduz");
}

TEST(ControlDispatch, OutsideObjectsAreCalledLateBoundAndOursLeaveAsThePlatformsObjects) {
    Ptr<IDispatch> control = newControl(ControlClass::Main);
    // A form as the container hands it over, called for its window handle.
    Ptr<FakeObject> form = FakeObject::make();
    form->property(L"hwnd", Var(int32_t(0)));
    form->property(L"ScaleWidth", Var(int32_t(9000)));
    ASSERT_EQ(
        invoke(control.get(), L"ParentForm", DISPATCH_PROPERTYPUTREF, {Var::object(form.get())}).hr,
        S_OK);
    call(control.get(), L"FreezeWindow", {Var::object(form.get()), Var::boolean(true)});
    call(control.get(), L"FreezeWindow", {Var::object(form.get()), Var::boolean(false)});
    EXPECT_EQ(form->calls, std::vector<std::wstring>{L"hwnd"});

    // The site's form gives the control its width.
    auto* object = static_cast<ControlObject*>(control.get());
    object->setHostForm(fromDispatch(form.get()));
    call(control.get(), L"Resize");
    EXPECT_EQ(form->calls.back(), L"ScaleWidth");
    object->setHostForm(nullptr);

    // Any object with a name, a size and a character set serves as a font; the control's own
    // font leaves as a font object.
    Ptr<FakeObject> font = FakeObject::make();
    font->property(L"Name", Var(L"Tahoma"));
    font->property(L"Size", Var(int32_t(14)));
    font->property(L"Charset", Var(int16_t(0)));
    ASSERT_EQ(invoke(control.get(), L"Font", DISPATCH_PROPERTYPUTREF, {Var::object(font.get())}).hr,
              S_OK);
    EXPECT_EQ(font->calls, (std::vector<std::wstring>{L"Name", L"Size", L"Charset"}));
    Var own = call(control.get(), L"Font");
    ASSERT_EQ(own.v.vt, VT_DISPATCH);
    Ptr<IFont> ifont = query<IFont>(own.v.pdispVal, IID_IFont);
    ASSERT_TRUE(ifont);
    EXPECT_TRUE(query<IFontDisp>(own.v.pdispVal, IID_IFontDisp));
    CY size{};
    ifont->get_Size(&size);
    EXPECT_NEAR(double(size.int64) / 10000, 14, 0.5);
    // The same font object each time, while it lives.
    Var again = call(control.get(), L"Font");
    EXPECT_EQ(again.v.pdispVal, own.v.pdispVal);
    // A change made through that object is the control's: it stays when the font is read again.
    CY bigger{};
    bigger.int64 = 20 * 10000;
    ASSERT_EQ(ifont->put_Size(bigger), S_OK);
    ASSERT_EQ(ifont->put_Bold(TRUE), S_OK);
    Var changed = call(control.get(), L"Font");
    ASSERT_EQ(changed.v.vt, VT_DISPATCH);
    Ptr<IFont> reread = query<IFont>(changed.v.pdispVal, IID_IFont);
    ASSERT_TRUE(reread);
    CY now{};
    BOOL bold = FALSE;
    reread->get_Size(&now);
    reread->get_Bold(&bold);
    EXPECT_NEAR(double(now.int64) / 10000, 20, 0.5);
    EXPECT_TRUE(bold);

    // Our pictures leave as picture objects and come back as themselves.
    auto picture = std::make_shared<host::Picture>(2, 2, std::vector<uint32_t>(4, 0xFF336699u),
                                                   "test:picture");
    Var out;
    toVariant(host::Variant(picture), &out.v);
    ASSERT_EQ(out.v.vt, VT_DISPATCH);
    Ptr<IPicture> ipicture = query<IPicture>(out.v.pdispVal, IID_IPicture);
    ASSERT_TRUE(ipicture);
    SHORT type = 0;
    ipicture->get_Type(&type);
    EXPECT_EQ(type, PICTYPE_BITMAP);
    EXPECT_EQ(fromVariant(out.v).as<host::Picture>(), picture);
}

}  // namespace
}  // namespace corvane::com::test
