// COM for the whole run and the Invoke helpers of the shell's tests.
#include "com/tests/ComTestSupport.h"

#include <algorithm>

#include "com/shell/ComErrors.h"

namespace corvane::com::test {

namespace {

// The tests run on one thread in a single-threaded apartment with OLE, as a form's controls do.
class OleEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr))); }
    void TearDown() override { ::OleUninitialize(); }
};

[[maybe_unused]] ::testing::Environment* const oleEnvironment =
    ::testing::AddGlobalTestEnvironment(new OleEnvironment);

}  // namespace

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
        return invoke(d, id, flags, std::move(args), {DISPID_PROPERTYPUT});
    }
    return invoke(d, id, flags, std::move(args));
}

Var call(IDispatch* d, const wchar_t* name, std::vector<Var> args) {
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
    Var copy;
    if (FAILED(
            ::VariantChangeType(&copy.v, const_cast<VARIANT*>(&v.v), VARIANT_ALPHABOOL, VT_BSTR)))
        return L"<?>";
    return copy.text();
}

}  // namespace corvane::com::test
