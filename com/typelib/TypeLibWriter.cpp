// The type library writer. Sections: failures and owned values; type descriptions; the library
// and its types (enumerations, dual interfaces, event dispinterfaces, coclasses); the sequence.
#include "com/typelib/TypeLibWriter.h"

#include <windows.h>

#include <olectl.h>

#include <deque>
#include <map>
#include <stdexcept>

#include "com/typelib/TypeLibSupport.h"
#include "host/win/Com.h"

namespace corvane::com::typelib {

namespace {

using host::EnumInfo;
using host::InterfaceInfo;
using host::MemberInfo;
using host::MemberKind;
using host::ParamInfo;
using host::ParamType;
using host::TypeAttributes;
using host::VarType;
using host::win::ComPtr;

// ---- Failures and owned values ----

void check(HRESULT hr, const std::string& step) {
    // FAILED tests the sign of the code, so success codes other than S_OK pass as well. The step
    // text is the start of the message, which is how a caller learns what stopped the write.
    if (FAILED(hr)) throw std::runtime_error(step + " failed: " + host::win::hresultText(hr));
}

// The interfaces take names as non-const OLECHAR*; they copy what they are given.
LPOLESTR olestr(std::wstring& s) {
    // The pointer leads into the string's own buffer, so callers keep a named std::wstring alive
    // across the call rather than passing a temporary.
    return s.data();
}

// A VARIANT cleared when it goes.
struct OwnedVariant {
    VARIANT v;
    // VT_EMPTY from the start gives the destructor a valid variant to clear even if nothing was
    // stored.
    OwnedVariant() { ::VariantInit(&v); }
    // A copy would share a BSTR or interface pointer with the original, and both destructors would
    // free it.
    OwnedVariant(const OwnedVariant&) = delete;
    OwnedVariant& operator=(const OwnedVariant&) = delete;
    ~OwnedVariant() { ::VariantClear(&v); }
};

// A default value of the tables as the type library stores it: the table types its defaults
// as their parameters are typed (a VARIANT_BOOL default is a Boolean, a long one a Long). A
// Boolean is stored as its 16-bit value: the platform's writer keeps only the low byte of a
// VT_BOOL default, which makes true 255.
void setDefault(VARIANT& out, const host::Variant& value, const std::string& where) {
    // The stored type follows the value, not the parameter it belongs to: an Integer 1355 goes out
    // as VT_I2 even where the parameter is a Long.
    switch (value.type()) {
        case VarType::Boolean:
            out.vt = VT_I2;
            // VARIANT_TRUE is -1, all sixteen bits set, and VT_I2 carries it whole.
            out.iVal = value.toBool() ? VARIANT_TRUE : VARIANT_FALSE;
            return;
        case VarType::Integer:
            out.vt = VT_I2;
            out.iVal = value.toInteger();
            return;
        case VarType::Long:
            out.vt = VT_I4;
            out.lVal = value.toLong();
            return;
        case VarType::String:
            out.vt = VT_BSTR;
            // The BSTR is a fresh allocation, because the wide string is gone at the end of the
            // statement. It belongs to out until the caller clears that variant.
            out.bstrVal = ::SysAllocString(wide(value.toString()).c_str());
            return;
        default:
            // A Double, for example, ends here with out untouched. The text in where holds
            // interface, member and parameter, so the message leads to the table entry.
            throw std::runtime_error(where + ": a default of type " + value.typeName() +
                                     " has no place in the type library");
    }
}

// ---- Type descriptions ----

// The types one created type info refers to: stdole2's IDispatch, Font and Picture and the
// library's own enumerations, each added once to the type info's references.
class References {
public:
    // An HREFTYPE has meaning only inside the type info that issued it, so each created interface
    // gets its own References. Nothing passed in is owned here; all of it has to outlive the
    // object.
    References(ICreateTypeInfo* info, ITypeLib* stdole,
               const std::map<std::string, ITypeInfo*>& enums)
        : info_(info), stdole_(stdole), enums_(enums) {}

    HREFTYPE stdoleType(REFGUID guid, const char* name) {
        ComPtr<ITypeInfo> type;
        check(stdole_->GetTypeInfoOfGuid(guid, type.out()), std::string("finding stdole ") + name);
        return add(type.get(), name);
    }

    HREFTYPE enumeration(const std::string& name) {
        auto it = enums_.find(name);
        // The map is consulted at the moment of the call, so an enumeration has to be written
        // before the first interface with a parameter of its type.
        if (it == enums_.end()) throw std::runtime_error("no enumeration " + name);
        return add(it->second, name);
    }

private:
    HREFTYPE add(ITypeInfo* type, const std::string& name) {
        HREFTYPE ref = 0;
        check(info_->AddRefTypeInfo(type, &ref), "referring to " + name);
        return ref;
    }

    ICreateTypeInfo* info_;
    ITypeLib* stdole_;
    const std::map<std::string, ITypeInfo*>& enums_;
};

// The type descriptions of one function's parameters; pointers into it stay valid while it grows.
class TypeDescs {
public:
    explicit TypeDescs(References& refs) : refs_(refs) {}

    // Font and Picture are dispinterfaces, handled through a pointer, so they already carry one
    // VT_PTR; an enumeration is a plain value and has none. member() adds another level for
    // by-reference parameters: a by-reference Font becomes VT_PTR to VT_PTR to VT_USERDEFINED, a
    // by-reference Long VT_PTR to VT_I4.
    TYPEDESC of(ParamType t) {
        switch (t) {
            case ParamType::Boolean:
                return simple(VT_BOOL);
            case ParamType::Integer:
                return simple(VT_I2);
            case ParamType::Long:
                return simple(VT_I4);
            case ParamType::String:
                return simple(VT_BSTR);
            case ParamType::Variant:
                return simple(VT_VARIANT);
            case ParamType::Object:
                return simple(VT_DISPATCH);
            case ParamType::Font:
                return pointerTo(userDefined(refs_.stdoleType(IID_IFontDisp, "Font")));
            case ParamType::Picture:
                return pointerTo(userDefined(refs_.stdoleType(IID_IPictureDisp, "Picture")));
            case ParamType::ThemeEnum:
            case ParamType::ImageSizeEnum:
                return userDefined(refs_.enumeration(host::paramTypeName(t)));
        }
        // The switch has no default, so a type without a case stops the write instead of producing
        // an empty description.
        throw std::runtime_error("unknown parameter type");
    }

    TYPEDESC pointerTo(TYPEDESC inner) {
        TYPEDESC d{};
        d.vt = VT_PTR;
        // TYPEDESC links to its inner type by address, so the inner one is copied into nodes_ and
        // the link goes to that copy. The result is usable as long as this TypeDescs lives, which
        // must be until AddFuncDesc has returned.
        d.lptdesc = &nodes_.emplace_back(inner);
        return d;
    }

    static TYPEDESC simple(VARTYPE vt) {
        TYPEDESC d{};
        d.vt = vt;
        return d;
    }

private:
    static TYPEDESC userDefined(HREFTYPE ref) {
        TYPEDESC d{};
        d.vt = VT_USERDEFINED;
        // hreftype shares a union with lptdesc; VT_USERDEFINED tells the reader which of the two
        // is set.
        d.hreftype = ref;
        return d;
    }

    References& refs_;
    // A deque, because appending to it leaves existing elements where they are. A vector could
    // reallocate and leave the earlier lptdesc pointers dangling.
    std::deque<TYPEDESC> nodes_;
};

INVOKEKIND invokeKind(MemberKind k) {
    switch (k) {
        case MemberKind::Method:
            return INVOKE_FUNC;
        case MemberKind::PropertyGet:
            return INVOKE_PROPERTYGET;
        case MemberKind::PropertyPut:
            return INVOKE_PROPERTYPUT;
        case MemberKind::PropertyPutRef:
            return INVOKE_PROPERTYPUTREF;
    }
    return INVOKE_FUNC;
}

// ---- The library and its types ----

class LibraryWriter {
public:
    LibraryWriter(const host::LibraryInfo& library, SYSKIND syskind, const std::wstring& path)
        : library_(library) {
        // Loaded before the library is created, since every interface written later takes its
        // IDispatch base from it. The reference is owned and released in the destructor.
        stdole_ = loadStdole();
        if (!stdole_) throw std::runtime_error("stdole2.tlb does not load");
        check(::CreateTypeLib2(syskind, path.c_str(), lib_.out()), "creating the library");
        std::wstring name = wide(library.name), doc = wide(library.attributes.description);
        check(lib_->SetName(olestr(name)), "naming the library");
        check(lib_->SetGuid(guidOf(library.attributes.uuid)), "setting the LIBID");
        check(lib_->SetVersion(library.attributes.versionMajor, library.attributes.versionMinor),
              "setting the library version");
        check(lib_->SetLcid(library.lcid), "setting the library locale");
        // An empty description is left out, so the library then has no doc string at all.
        if (!doc.empty()) check(lib_->SetDocString(olestr(doc)), "describing the library");
    }
    LibraryWriter(const LibraryWriter&) = delete;
    LibraryWriter& operator=(const LibraryWriter&) = delete;
    // The entries of byName_ are the same pointers as in infos_ and are not released a second
    // time. The body runs before the members go, so the type infos are released ahead of lib_.
    ~LibraryWriter() {
        for (ICreateTypeInfo* info : infos_) info->Release();
        for (auto& [name, type] : enums_) type->Release();
        if (stdole_) stdole_->Release();
    }

    void enumeration(const EnumInfo& e) {
        ICreateTypeInfo* info = type(e.name, TKIND_ENUM, e.attributes, typeFlags(e.attributes));
        for (size_t i = 0; i < e.values.size(); ++i) {
            OwnedVariant value;
            value.v.vt = VT_I4;
            value.v.lVal = e.values[i].second;
            VARDESC var{};
            // The ids count up in table order: the third value gets 0x40000002.
            var.memid = MEMBERID(0x40000000 + i);
            var.varkind = VAR_CONST;
            // With VAR_CONST the value is read through this pointer, so the variant has to live
            // until AddVarDesc returns.
            var.lpvarValue = &value.v;
            var.elemdescVar.tdesc.vt = VT_I4;
            const std::string where = e.name + "." + e.values[i].first;
            check(info->AddVarDesc(UINT(i), &var), "adding " + where);
            // The name can be set only after AddVarDesc, because it is attached by the index that
            // call created.
            std::wstring name = wide(e.values[i].first);
            check(info->SetVarName(UINT(i), olestr(name)), "naming " + where);
        }
        ITypeInfo* type = nullptr;
        check(info->QueryInterface(IID_ITypeInfo, reinterpret_cast<void**>(&type)),
              "reading back " + e.name);
        // The map keeps the reference QueryInterface returned. The key has to equal what
        // host::paramTypeName gives for the enumeration's type, or parameters of that type are not
        // resolved.
        enums_[e.name] = type;
    }

    // The dual interface: a vtable interface over IDispatch whose every member returns an
    // HRESULT, with the result as a last [out, retval] parameter.
    void dualInterface(const InterfaceInfo& t) {
        ICreateTypeInfo* info =
            type(t.name, TKIND_INTERFACE, t.attributes, typeFlags(t.attributes));
        References refs(info, stdole_, enums_);
        inherit(info, refs, t.name);
        // The loop index becomes the function index, so table order is vtable order. IDispatch
        // takes the first seven slots, which puts member 2 at slot 9; reordering the table
        // therefore changes the binary interface.
        for (size_t i = 0; i < t.members.size(); ++i) member(info, refs, t, t.members[i], UINT(i));
    }

    void eventInterface(const InterfaceInfo& t) {
        ICreateTypeInfo* info =
            type(t.eventInterface, TKIND_DISPATCH, t.eventAttributes, typeFlags(t.eventAttributes));
        References refs(info, stdole_, enums_);
        inherit(info, refs, t.eventInterface);
        for (size_t i = 0; i < t.events.size(); ++i) event(info, t, t.events[i], UINT(i));
    }

    void coclass(const InterfaceInfo& t) {
        // The flags are put together here instead of by typeFlags(): creatable in every case, and
        // a control if the attributes say so.
        WORD flags = TYPEFLAG_FCANCREATE;
        if (t.coclassAttributes.control) flags |= TYPEFLAG_FCONTROL;
        ICreateTypeInfo* info = type(t.coclass, TKIND_COCLASS, t.coclassAttributes, flags);
        // There are two defaults, one for each direction: the dual interface that the object
        // implements, and the event interface, marked as source, through which it calls its
        // clients. Both must already have been created, as implement() finds them by name.
        implement(info, 0, t.name, IMPLTYPEFLAG_FDEFAULT);
        implement(info, 1, t.eventInterface, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE);
    }

    void save() {
        // Layout assigns offsets and follows creation order, so a type comes after those it refers
        // to. The message gives the position in that order because infos_ holds no names.
        for (size_t i = 0; i < infos_.size(); ++i) {
            check(infos_[i]->LayOut(), "laying out type " + std::to_string(i));
        }
        check(lib_->SaveAllChanges(), "saving the library");
    }

private:
    static WORD typeFlags(const TypeAttributes& a) {
        WORD flags = 0;
        if (a.hidden) flags |= TYPEFLAG_FHIDDEN;
        if (a.dual) flags |= TYPEFLAG_FDUAL;
        if (a.nonextensible) flags |= TYPEFLAG_FNONEXTENSIBLE;
        if (a.oleautomation) flags |= TYPEFLAG_FOLEAUTOMATION;
        if (a.control) flags |= TYPEFLAG_FCONTROL;
        return flags;
    }

    ICreateTypeInfo* type(const std::string& name, TYPEKIND kind, const TypeAttributes& a,
                          WORD flags) {
        std::wstring wname = wide(name), doc = wide(a.description);
        ICreateTypeInfo* info = nullptr;
        check(lib_->CreateTypeInfo(olestr(wname), kind, &info), "creating type " + name);
        // Stored before the next call that can throw, so that the destructor releases the type
        // info even if setting its GUID or version fails.
        infos_.push_back(info);
        byName_[name] = info;
        check(info->SetGuid(guidOf(a.uuid)), "setting the GUID of " + name);
        check(info->SetVersion(a.versionMajor, a.versionMinor), "setting the version of " + name);
        if (!doc.empty()) check(info->SetDocString(olestr(doc)), "describing " + name);
        if (flags) check(info->SetTypeFlags(flags), "setting the flags of " + name);
        return info;
    }

    void inherit(ICreateTypeInfo* info, References& refs, const std::string& name) {
        const HREFTYPE base = refs.stdoleType(IID_IDispatch, "IDispatch");
        check(info->AddImplType(0, base), name + " inheriting IDispatch");
    }

    void implement(ICreateTypeInfo* info, UINT index, const std::string& name, INT flags) {
        ComPtr<ITypeInfo> type;
        // at() throws std::out_of_range if the interface was not created under this name.
        check(byName_.at(name)->QueryInterface(IID_ITypeInfo, type.outVoid()),
              "reading back " + name);
        HREFTYPE ref = 0;
        check(info->AddRefTypeInfo(type.get(), &ref), "referring to " + name);
        check(info->AddImplType(index, ref), "implementing " + name);
        // The flags belong to the implemented interface at this index, so they come after
        // AddImplType.
        check(info->SetImplTypeFlags(index, flags), "flagging " + name);
    }

    // Builds the parameter descriptions, their defaults and the FUNCDESC as locals that point to
    // one another, and hands them over in one AddFuncDesc call. Names and description follow,
    // since both address the function by its index.
    void member(ICreateTypeInfo* info, References& refs, const InterfaceInfo& t,
                const MemberInfo& m, UINT index) {
        const std::string where = t.name + "." + m.name;
        TypeDescs types(refs);
        // Sized once and zeroed: two parameters and a result make three entries. Flags and default
        // pointers not set below stay null.
        std::vector<ELEMDESC> params(m.params.size() + (m.result ? 1 : 0));
        // Each ELEMDESC points to its default by address, so this too is a deque whose elements
        // stay put while it grows.
        std::deque<PARAMDESCEX> defaults;
        for (size_t i = 0; i < m.params.size(); ++i) {
            const ParamInfo& p = m.params[i];
            ELEMDESC& e = params[i];
            e.tdesc = p.byRef ? types.pointerTo(types.of(p.type)) : types.of(p.type);
            e.paramdesc.wParamFlags = PARAMFLAG_FIN;
            if (p.byRef) e.paramdesc.wParamFlags |= PARAMFLAG_FOUT;
            if (p.optional) e.paramdesc.wParamFlags |= PARAMFLAG_FOPT;
            // A default counts only on an optional parameter. An optional one with an empty
            // default gets PARAMFLAG_FOPT alone, without PARAMFLAG_FHASDEFAULT.
            if (p.optional && !p.defaultValue.isEmpty()) {
                PARAMDESCEX& ex = defaults.emplace_back();
                ex.cBytes = sizeof(PARAMDESCEX);
                ::VariantInit(&ex.varDefaultValue);
                setDefault(ex.varDefaultValue, p.defaultValue, where + " " + p.name);
                e.paramdesc.wParamFlags |= PARAMFLAG_FHASDEFAULT;
                e.paramdesc.pparamdescex = &ex;
            }
        }
        if (m.result) {
            ELEMDESC& e = params.back();
            // The caller supplies the place for the result, hence the extra pointer: an Integer
            // result is described as short*.
            e.tdesc = types.pointerTo(types.of(*m.result));
            e.paramdesc.wParamFlags = PARAMFLAG_FOUT | PARAMFLAG_FRETVAL;
        }

        FUNCDESC f{};
        f.memid = m.dispid;
        f.funckind = FUNC_PUREVIRTUAL;
        f.invkind = invokeKind(m.kind);
        f.callconv = CC_STDCALL;
        // The count includes the result parameter.
        f.cParams = SHORT(params.size());
        f.lprgelemdescParam = params.empty() ? nullptr : params.data();
        f.elemdescFunc.tdesc.vt = VT_HRESULT;
        // The code is kept instead of checked at once, so that the BSTRs of the defaults are freed
        // before check() can throw. They must not be freed earlier, as AddFuncDesc reads them.
        const HRESULT added = info->AddFuncDesc(index, &f);
        for (PARAMDESCEX& ex : defaults) ::VariantClear(&ex.varDefaultValue);
        check(added, "adding " + where);

        // The value of a property put has no name in a type library.
        size_t named = m.params.size();
        if (m.kind == MemberKind::PropertyPut || m.kind == MemberKind::PropertyPutRef) {
            // The value is the last parameter: a put with an index and a value has two parameters
            // and names one. The test for zero keeps the unsigned count from wrapping.
            named = named ? named - 1 : 0;
        }
        // The function's own name goes first, then the parameters in order. The result parameter
        // stays unnamed.
        std::vector<std::string> names{m.name};
        for (size_t i = 0; i < named; ++i) names.push_back(m.params[i].name);
        setNames(info, index, names, where);
        setDoc(info, index, m.description, where);
    }

    void event(ICreateTypeInfo* info, const InterfaceInfo& t, const host::EventInfo& e,
               UINT index) {
        const std::string where = t.eventInterface + "." + e.name;
        std::vector<ELEMDESC> params(e.params.size());
        // The table holds nothing but names for event arguments, so each one is described as a
        // string passed by value.
        for (ELEMDESC& p : params) {
            p.tdesc.vt = VT_BSTR;
            p.paramdesc.wParamFlags = PARAMFLAG_FIN;
        }
        FUNCDESC f{};
        f.memid = e.dispid;
        f.funckind = FUNC_DISPATCH;
        f.invkind = INVOKE_FUNC;
        f.callconv = CC_STDCALL;
        f.cParams = SHORT(params.size());
        f.lprgelemdescParam = params.empty() ? nullptr : params.data();
        f.elemdescFunc.tdesc.vt = VT_VOID;
        check(info->AddFuncDesc(index, &f), "adding " + where);

        std::vector<std::string> names{e.name};
        names.insert(names.end(), e.params.begin(), e.params.end());
        setNames(info, index, names, where);
        setDoc(info, index, e.description, where);
    }

    static void setNames(ICreateTypeInfo* info, UINT index, const std::vector<std::string>& names,
                         const std::string& where) {
        std::vector<std::wstring> wnames;
        for (const std::string& n : names) wnames.push_back(wide(n));
        std::vector<LPOLESTR> pointers;
        // A second loop on purpose: wnames must be complete before addresses are taken, as growing
        // the vector moves its strings, and a short string keeps its characters inside the object
        // itself.
        for (std::wstring& n : wnames) pointers.push_back(olestr(n));
        check(info->SetFuncAndParamNames(index, pointers.data(), UINT(pointers.size())),
              "naming " + where);
    }

    static void setDoc(ICreateTypeInfo* info, UINT index, const std::string& text,
                       const std::string& where) {
        if (text.empty()) return;
        std::wstring doc = wide(text);
        check(info->SetFuncDocString(index, olestr(doc)), "describing " + where);
    }

    const host::LibraryInfo& library_;
    ITypeLib* stdole_ = nullptr;
    ComPtr<ICreateTypeLib2> lib_;
    std::vector<ICreateTypeInfo*> infos_;  // in creation order, owned
    std::map<std::string, ICreateTypeInfo*> byName_;
    std::map<std::string, ITypeInfo*> enums_;  // owned
};

}  // namespace

// ---- The sequence ----

void writeTypeLibrary(const host::LibraryInfo& library,
                      const std::vector<const host::InterfaceInfo*>& controls, SYSKIND syskind,
                      const std::wstring& path) {
    LibraryWriter writer(library, syskind, path);
    // Enumerations come first because dualInterface() looks them up when a parameter uses one.
    for (const EnumInfo& e : library.enums) writer.enumeration(e);
    // Each control's dual interface first, then its event interface and its coclass.
    for (const InterfaceInfo* t : controls) {
        writer.dualInterface(*t);
        writer.eventInterface(*t);
        // Last of the three, as it refers to the two interfaces just created.
        writer.coclass(*t);
    }
    // An exception in any step above skips this call, so nothing is saved from a half-described
    // library.
    writer.save();
}

}  // namespace corvane::com::typelib
