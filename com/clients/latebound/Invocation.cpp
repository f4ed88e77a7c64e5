// Late-bound calls through GetIDsOfNames and IDispatch::Invoke.
#include "Invocation.h"

#include <windows.h>

#include <cstdio>

namespace corvane::latebound {

// Builds and performs a late-bound call, from named members and loosely typed arguments to a
// filled Outcome. Call gathers arguments in the order they are added, and run turns all names into
// ids in one request, arranges the arguments as IDispatch expects, invokes, and copies out the
// result or the exception. By-reference arguments point straight into a Variable, so each Variable
// must stay alive and in place until run returns. The get and put helpers wrap the same path for a
// single property.
VARIANT Variable::byRef(VARTYPE as) {
    VARIANT r;
    VariantInit(&r);
    V_VT(&r) = static_cast<VARTYPE>(VT_BYREF | as);
    // Every member of a VARIANT's value union starts at the same address.
    if (as == VT_VARIANT) {
        V_VARIANTREF(&r) = &value_.raw();
    } else {
        V_BYREF(&r) = static_cast<void*>(&V_UI1(&value_.raw()));
    }
    return r;
}

std::string Outcome::what() const {
    // The prefix, eight hex digits and the terminator take 11 characters, so 16 are enough.
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
    std::string text = std::string(named ? "Invoke " : "GetIDsOfNames ") + code;
    if (hr == DISP_E_EXCEPTION) {
        std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(scode));
        text += std::string(" scode ") + code + " \"" + narrow(description) + "\" \"" +
                narrow(source) + "\"";
    }
    if (hr == DISP_E_TYPEMISMATCH || hr == DISP_E_PARAMNOTFOUND) {
        text += " argument " + std::to_string(argError);
    }
    return text;
}

Call::Call(IDispatch* target, std::wstring member, WORD flags)
    : target_(target), member_(std::move(member)), flags_(flags) {}

Call& Call::arg(Value v) {
    owned_.push_back(std::move(v));
    // This is a plain structure copy, so a string or object inside still belongs to the Value in
    // owned_, and nothing here may clear the copy.
    positional_.push_back(owned_.back().raw());
    return *this;
}

Call& Call::ref(Variable& var, VARTYPE as) {
    positional_.push_back(var.byRef(as));
    return *this;
}

Call& Call::named(std::wstring name, Value v) {
    owned_.push_back(std::move(v));
    names_.push_back(std::move(name));
    namedValues_.push_back(owned_.back().raw());
    return *this;
}

Call& Call::namedRef(std::wstring name, Variable& var, VARTYPE as) {
    names_.push_back(std::move(name));
    namedValues_.push_back(var.byRef(as));
    return *this;
}

Outcome Call::run() {
    Outcome out;
    // The member goes first and the parameter names follow, so ids[0] is the member and ids[1]
    // onwards match namedValues_ by position.
    std::vector<LPOLESTR> names{member_.data()};
    for (auto& n : names_) names.push_back(n.data());
    std::vector<DISPID> ids(names.size(), DISPID_UNKNOWN);
    out.hr = target_->GetIDsOfNames(IID_NULL, names.data(), static_cast<UINT>(names.size()),
                                    LOCALE_USER_DEFAULT, ids.data());
    if (FAILED(out.hr)) {
        out.named = false;
        return out;
    }

    // Named arguments come first, then the positional ones from last to first; a property's
    // new value is the named argument DISPID_PROPERTYPUT.
    std::vector<VARIANT> args(namedValues_);
    std::vector<DISPID> namedIds(ids.begin() + 1, ids.end());
    bool putting = (flags_ & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    size_t last = positional_.size();
    // The last positional argument is the new value and the earlier ones are indexes. With
    // arguments 1 and 5, args becomes 5, 1 and only the 5 is counted as named.
    if (putting && last > 0) {
        args.insert(args.begin(), positional_[--last]);
        namedIds.insert(namedIds.begin(), DISPID_PROPERTYPUT);
    }
    for (size_t i = last; i > 0; --i) args.push_back(positional_[i - 1]);

    DISPPARAMS params{args.data(), namedIds.data(), static_cast<UINT>(args.size()),
                      static_cast<UINT>(namedIds.size())};
    EXCEPINFO info{};
    VARIANT result;
    VariantInit(&result);
    out.hr = target_->Invoke(ids[0], IID_NULL, LOCALE_USER_DEFAULT, flags_, &params,
                             putting ? nullptr : &result, &info, &out.argError);
    if (!putting) {
        out.result = Value(result);
        VariantClear(&result);
    }
    if (out.hr == DISP_E_EXCEPTION) {
        // A server may postpone filling in the exception until asked, so this must run before any
        // field is read.
        if (info.pfnDeferredFillIn) info.pfnDeferredFillIn(&info);
        // Servers report either a full scode or a short wCode; a wCode of 5 becomes 0x800A0005.
        out.scode = info.scode ? info.scode : static_cast<HRESULT>(0x800A0000 | info.wCode);
        if (info.bstrSource) out.source.assign(info.bstrSource, SysStringLen(info.bstrSource));
        if (info.bstrDescription) {
            out.description.assign(info.bstrDescription, SysStringLen(info.bstrDescription));
        }
    }
    // The caller owns these strings. Since info starts zeroed and SysFreeString accepts null, this
    // also works when no exception was raised.
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
    return out;
}

Outcome get(IDispatch* target, std::wstring name) {
    return Call(target, std::move(name), DISPATCH_PROPERTYGET).run();
}

Outcome put(IDispatch* target, std::wstring name, Value v, WORD flags) {
    return Call(target, std::move(name), flags).arg(std::move(v)).run();
}

}  // namespace corvane::latebound
