// COM for the whole run and the Invoke helpers of the shell's tests.
#include "com/tests/ComTestSupport.h"

#include <algorithm>
#include <memory>

#include "com/shell/ComErrors.h"

namespace corvane::com::test {

namespace {

// The tests run on one thread in a single-threaded apartment with OLE, as a form's controls do.
class OleEnvironment : public ::testing::Environment {
public:
    // OLE needs a single-threaded apartment, and each successful OleInitialize needs its own
    // OleUninitialize, which TearDown makes on the same thread.
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr))); }
    void TearDown() override { ::OleUninitialize(); }
};

// Initialising this object registers the environment before main runs the tests. The test
// framework takes ownership of it, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const oleEnvironment =
    ::testing::AddGlobalTestEnvironment(new OleEnvironment);

}  // namespace

Ptr<FakeObject> FakeObject::make() {
    return Ptr<FakeObject>(new FakeObject);
}

void FakeObject::on(const std::wstring& name, Handler handler) {
    // Names are matched without regard to case. A known name keeps its slot and gets only a new
    // handler, so a dispid already handed out for it stays valid.
    for (auto& [n, h] : members_) {
        if (_wcsicmp(n.c_str(), name.c_str()) == 0) {
            h = std::move(handler);
            return;
        }
    }
    members_.emplace_back(name, std::move(handler));
}

void FakeObject::property(const std::wstring& name, Var value) {
    // The value is shared through a pointer because handlers are copied, in Invoke for one; each
    // copy has to see the same stored value.
    auto stored = std::make_shared<Var>(std::move(value));
    on(name, [stored](WORD flags, std::vector<VARIANT*>& args, VARIANT* result, EXCEPINFO*) {
        if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
            if (args.size() != 1) return DISP_E_BADPARAMCOUNT;
            // VariantCopyInd follows a by-reference argument, so the property keeps the value
            // itself and not a pointer into the caller's variable.
            return ::VariantCopyInd(&stored->v, args[0]);
        }
        if (!args.empty()) return DISP_E_BADPARAMCOUNT;
        // VariantCopy clears its destination first, so result must come in initialised. A caller
        // that wants no result may pass null.
        return result ? ::VariantCopy(result, &stored->v) : S_OK;
    });
}

DISPID FakeObject::idOf(const std::wstring& name) const {
    for (size_t i = 0; i < members_.size(); ++i) {
        // Dispids are positions plus one: the first member is 1 and the third 3. That keeps 0,
        // which Automation reserves for the default member, free.
        if (_wcsicmp(members_[i].first.c_str(), name.c_str()) == 0) return DISPID(i + 1);
    }
    return DISPID_UNKNOWN;
}

// The interface named in alsoAnswers is answered with the plain IDispatch pointer, so a test may
// call only IDispatch's methods through it. While alsoAnswers is IID_NULL it adds nothing.
HRESULT FakeObject::QueryInterface(REFIID riid, void** out) {
    if (riid == IID_IUnknown || riid == IID_IDispatch ||
        (riid == alsoAnswers && alsoAnswers != IID_NULL)) {
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG FakeObject::Release() {
    // The count is kept in a local because the object, and refs_ with it, is gone after the
    // delete.
    const long left = --refs_;
    if (left == 0) delete this;
    return ULONG(left);
}

HRESULT FakeObject::GetTypeInfoCount(UINT* count) {
    *count = 0;
    return S_OK;
}

HRESULT FakeObject::GetTypeInfo(UINT, LCID, ITypeInfo** out) {
    *out = nullptr;
    return E_NOTIMPL;
}

HRESULT FakeObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    if (count == 0) return S_OK;
    ids[0] = idOf(names[0]);
    // Only the member name is looked up; further names would be argument names, which this object
    // does not know. They keep DISPID_UNKNOWN and make the call fail, though ids[0] may still be
    // valid.
    return ids[0] == DISPID_UNKNOWN || count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
}

HRESULT FakeObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                           EXCEPINFO* info, UINT*) {
    // Copied: the hook may replace itself.
    if (auto hook = onInvoke) hook(id);
    std::vector<VARIANT*> args;
    std::vector<std::wstring> texts;
    const UINT named = params ? params->cNamedArgs : 0;
    // rgvarg holds arguments last first, so counting down gives handlers and records the order as
    // written: for f(1, 2) the array is 2, 1 and args becomes 1, 2.
    for (UINT i = params ? params->cArgs : 0; i-- > 0;) {
        // Named arguments sit at the front of rgvarg. The value of a property put is one of them
        // and is kept, ending up last in args; those with other names are dropped.
        if (i < named && params->rgdispidNamedArgs[i] != DISPID_PROPERTYPUT) continue;
        args.push_back(&params->rgvarg[i]);
        texts.push_back(
            params->rgvarg[i].vt == VT_BSTR
                ? std::wstring(params->rgvarg[i].bstrVal, ::SysStringLen(params->rgvarg[i].bstrVal))
                : L"<vt " + std::to_wstring(params->rgvarg[i].vt) + L">");
    }
    // Recorded before the id is checked, so invocations also shows calls to unknown dispids, while
    // calls lists only members that were found.
    invocations.emplace_back(id, texts);
    if (id < 1 || size_t(id) > members_.size()) return DISP_E_MEMBERNOTFOUND;
    calls.push_back(members_[size_t(id) - 1].first);
    // Copied: a handler may replace itself.
    Handler handler = members_[size_t(id) - 1].second;
    return handler(flags, args, result, info);
}

HRESULT fail(EXCEPINFO* info, int number, const wchar_t* description, const wchar_t* source) {
    if (info) {
        *info = EXCEPINFO{};
        // The error travels in scode, with wCode left at 0, as the two exclude each other. The
        // strings allocated here belong to whoever receives the EXCEPINFO.
        info->scode = errorCode(number);
        info->bstrDescription = ::SysAllocString(description);
        info->bstrSource = ::SysAllocString(source);
    }
    return DISP_E_EXCEPTION;
}

CLSID classIdOf(ControlClass which) {
    return guidFromText(interfaceOf(which).coclassAttributes.uuid);
}

Ptr<IDispatch> newControl(ControlClass which) {
    Ptr<IDispatch> d;
    EXPECT_EQ(createControl(classIdOf(which), IID_IDispatch, d.outVoid()), S_OK);
    return d;
}

DISPID dispidOf(IDispatch* d, const wchar_t* name) {
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    d->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    return id;
}

Outcome invoke(IDispatch* d, DISPID id, WORD flags, std::vector<Var> args,
               std::vector<DISPID> named) {
    // rgvarg holds the arguments last first.
    std::reverse(args.begin(), args.end());
    std::reverse(named.begin(), named.end());
    std::vector<VARIANT> raw;
    // These are bitwise copies that own nothing. args keeps the strings and references and must
    // outlive the Invoke, and raw must not be cleared.
    for (Var& a : args) raw.push_back(a.v);
    DISPPARAMS params{raw.empty() ? nullptr : raw.data(), named.empty() ? nullptr : named.data(),
                      UINT(raw.size()), UINT(named.size())};
    Outcome out;
    out.hr = d->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, &out.result.v, &out.info,
                       &out.argError);
    // A by-value argument the call wrote back into would show here; the owned values stay in
    // args and are cleared with them.
    return out;
}

Outcome invoke(IDispatch* d, const wchar_t* name, WORD flags, std::vector<Var> args) {
    const DISPID id = dispidOf(d, name);
    EXPECT_NE(id, DISPID_UNKNOWN) << "no member named " << toUtf8(name);
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        // A put has to name its new value DISPID_PROPERTYPUT. The value goes last in args, so
        // after the reversal it is at rgvarg[0], where the single named entry applies to it.
        return invoke(d, id, flags, std::move(args), {DISPID_PROPERTYPUT});
    }
    return invoke(d, id, flags, std::move(args));
}

Var call(IDispatch* d, const wchar_t* name, std::vector<Var> args) {
    // Both flags are sent together, as late-bound callers do when a name could be a method or a
    // property, so tests use this for either.
    Outcome o = invoke(d, name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, std::move(args));
    EXPECT_EQ(o.hr, S_OK) << toUtf8(name) << ": " << toUtf8(o.description().c_str());
    return std::move(o.result);
}

void put(IDispatch* d, const wchar_t* name, Var value) {
    std::vector<Var> args;
    args.push_back(std::move(value));
    Outcome o = invoke(d, name, DISPATCH_PROPERTYPUT, std::move(args));
    EXPECT_EQ(o.hr, S_OK) << toUtf8(name) << ": " << toUtf8(o.description().c_str());
}

std::wstring text(const Var& v) {
    // The conversion goes into a copy, so v keeps its type. VARIANT_ALPHABOOL makes a Boolean read
    // as True or False and not as -1 or 0.
    Var copy;
    if (FAILED(
            ::VariantChangeType(&copy.v, const_cast<VARIANT*>(&v.v), VARIANT_ALPHABOOL, VT_BSTR)))
        return L"<?>";
    return copy.text();
}

}  // namespace corvane::com::test
