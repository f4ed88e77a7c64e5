// The type library check. Sections: owned descriptions and texts; what the tables expect as text;
// the library and its types; enumerations; dual interfaces; event dispinterfaces; coclasses; the
// sequence.
#include "com/typelib/TypeLibCheck.h"

#include <windows.h>

#include <olectl.h>

#include <cstdio>
#include <map>
#include <optional>

#include "com/typelib/TypeLibSupport.h"
#include "host/win/Com.h"

namespace corvane::com::typelib {

namespace {

using host::EnumInfo;
using host::EventInfo;
using host::InterfaceInfo;
using host::MemberInfo;
using host::MemberKind;
using host::ParamInfo;
using host::ParamType;
using host::TypeAttributes;
using host::VarType;
using host::win::ComPtr;

// ---- Owned descriptions and texts ----

// The text of a BSTR the caller owns, which it frees.
std::string take(BSTR s) {
    // The text is copied before the string is freed.
    std::string text = narrow(s);
    ::SysFreeString(s);
    return text;
}

// Holds a type's attributes and gives them back to the same ITypeInfo when it ends. A failed read
// leaves it empty, so test it before using -> or get().
class TypeAttr {
public:
    explicit TypeAttr(ITypeInfo* info) : info_(info) {
        if (FAILED(info->GetTypeAttr(&attr_))) attr_ = nullptr;
    }
    TypeAttr(const TypeAttr&) = delete;
    TypeAttr& operator=(const TypeAttr&) = delete;
    ~TypeAttr() {
        if (attr_) info_->ReleaseTypeAttr(attr_);
    }
    const TYPEATTR* operator->() const { return attr_; }
    const TYPEATTR& get() const { return *attr_; }
    explicit operator bool() const { return attr_ != nullptr; }

private:
    // Borrowed without a reference: the type info has to outlive this object. Where a ComPtr holds
    // it, declare the ComPtr first, so that it is destroyed last.
    ITypeInfo* info_;
    TYPEATTR* attr_ = nullptr;
};

// The same for one function description, with a move so that a vector can hold them. It is empty
// when the index does not read.
class FuncDesc {
public:
    FuncDesc(ITypeInfo* info, UINT index) : info_(info) {
        if (FAILED(info->GetFuncDesc(index, &desc_))) desc_ = nullptr;
    }
    FuncDesc(const FuncDesc&) = delete;
    FuncDesc& operator=(const FuncDesc&) = delete;
    // The source is emptied, so the description is released once even when a growing vector moves
    // its elements.
    FuncDesc(FuncDesc&& o) noexcept : info_(o.info_), desc_(o.desc_) { o.desc_ = nullptr; }
    FuncDesc& operator=(FuncDesc&&) = delete;
    ~FuncDesc() {
        if (desc_) info_->ReleaseFuncDesc(desc_);
    }
    const FUNCDESC* operator->() const { return desc_; }
    const FUNCDESC& get() const { return *desc_; }
    explicit operator bool() const { return desc_ != nullptr; }

private:
    ITypeInfo* info_;
    FUNCDESC* desc_ = nullptr;
};

// Eight digits show negative dispatch ids in their usual form: -515 is 0xFFFFFDFD. The text takes
// 11 characters with its end, which fits buf.
std::string hex(unsigned long value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08lX", value);
    return buf;
}

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// The name and description of a type (member MEMBERID_NIL) or of a member.
struct Documentation {
    std::string name;
    std::string doc;
};

// A failed read gives two empty texts, which then show up as a difference wherever the table has a
// text. Both strings belong to the caller, and take frees them.
Documentation documentation(ITypeInfo* info, MEMBERID memid) {
    BSTR name = nullptr, doc = nullptr;
    if (FAILED(info->GetDocumentation(memid, &name, &doc, nullptr, nullptr))) return {};
    return {take(name), take(doc)};
}

std::string libraryName(ITypeLib* lib) {
    BSTR name = nullptr;
    // Index -1 asks for the library's own documentation and not for that of one of its types.
    if (FAILED(lib->GetDocumentation(-1, &name, nullptr, nullptr, nullptr))) return {};
    return take(name);
}

std::optional<GUID> libraryGuid(ITypeInfo* info) {
    ComPtr<ITypeLib> lib;
    UINT index = 0;
    if (FAILED(info->GetContainingTypeLib(lib.out(), &index))) return std::nullopt;
    TLIBATTR* attr = nullptr;
    if (FAILED(lib->GetLibAttr(&attr))) return std::nullopt;
    // The GUID is copied out because attr is not valid after its release.
    const GUID guid = attr->guid;
    lib->ReleaseTLibAttr(attr);
    return guid;
}

// The name of a type another refers to, qualified by its library's name when that is not the
// library being checked: "ThemeEnum", "stdole.Font".
std::string referencedName(ITypeInfo* owner, HREFTYPE ref, const GUID& ownLibrary) {
    ComPtr<ITypeInfo> type;
    if (FAILED(owner->GetRefTypeInfo(ref, type.out()))) return "(unresolved reference)";
    const std::string name = documentation(type.get(), MEMBERID_NIL).name;
    // Libraries are told apart by GUID and not by name, so another library with the same name
    // still gets its prefix.
    const std::optional<GUID> lib = libraryGuid(type.get());
    if (lib && *lib == ownLibrary) return name;
    ComPtr<ITypeLib> container;
    UINT index = 0;
    // The question mark keeps a type of unknown origin from passing for one of the checked
    // library's own types.
    if (FAILED(type->GetContainingTypeLib(container.out(), &index))) return "?." + name;
    return libraryName(container.get()) + "." + name;
}

// Spells a type the way expectedType does, since the two texts are compared as they are. A
// by-reference Font is a pointer to a pointer to a user-defined type and gives "stdole.Font**". A
// type outside the list shows its number, so VT_UI1 gives "VT 17".
std::string typeText(ITypeInfo* owner, const TYPEDESC& d, const GUID& ownLibrary) {
    switch (d.vt) {
        case VT_PTR:
            // Each pointer level adds one star after the text of what it points to.
            return d.lptdesc ? typeText(owner, *d.lptdesc, ownLibrary) + "*" : "(null)*";
        case VT_BOOL:
            return "VARIANT_BOOL";
        case VT_I2:
            return "short";
        case VT_I4:
            return "long";
        case VT_BSTR:
            return "BSTR";
        case VT_VARIANT:
            return "VARIANT";
        case VT_DISPATCH:
            return "IDispatch*";
        case VT_UNKNOWN:
            return "IUnknown*";
        case VT_HRESULT:
            return "HRESULT";
        case VT_VOID:
            return "void";
        case VT_USERDEFINED:
            return referencedName(owner, d.hreftype, ownLibrary);
        default:
            return "VT " + std::to_string(d.vt);
    }
}

// Lists the flags in the order of the array, so equal sets give equal texts. 0x31 gives "[in,
// optional, defaultvalue]" and no flags give "[]".
std::string paramFlagsText(USHORT flags) {
    static const std::pair<USHORT, const char*> names[] = {{PARAMFLAG_FIN, "in"},
                                                           {PARAMFLAG_FOUT, "out"},
                                                           {PARAMFLAG_FLCID, "lcid"},
                                                           {PARAMFLAG_FRETVAL, "retval"},
                                                           {PARAMFLAG_FOPT, "optional"},
                                                           {PARAMFLAG_FHASDEFAULT, "defaultvalue"},
                                                           {PARAMFLAG_FHASCUSTDATA, "custom"}};
    std::string text;
    for (const auto& [bit, name] : names) {
        if (!(flags & bit)) continue;
        text += text.empty() ? "" : ", ";
        text += name;
    }
    return "[" + text + "]";
}

// Works as paramFlagsText does. Callers mask the flags before the call, so a flag left out of the
// comparison does not appear in a difference.
std::string typeFlagsText(WORD flags) {
    static const std::pair<WORD, const char*> names[] = {{TYPEFLAG_FAPPOBJECT, "appobject"},
                                                         {TYPEFLAG_FCANCREATE, "cancreate"},
                                                         {TYPEFLAG_FLICENSED, "licensed"},
                                                         {TYPEFLAG_FPREDECLID, "predeclid"},
                                                         {TYPEFLAG_FHIDDEN, "hidden"},
                                                         {TYPEFLAG_FCONTROL, "control"},
                                                         {TYPEFLAG_FDUAL, "dual"},
                                                         {TYPEFLAG_FNONEXTENSIBLE, "nonextensible"},
                                                         {TYPEFLAG_FOLEAUTOMATION, "oleautomation"},
                                                         {TYPEFLAG_FRESTRICTED, "restricted"},
                                                         {TYPEFLAG_FAGGREGATABLE, "aggregatable"},
                                                         {TYPEFLAG_FREPLACEABLE, "replaceable"},
                                                         {TYPEFLAG_FDISPATCHABLE, "dispatchable"},
                                                         {TYPEFLAG_FREVERSEBIND, "reversebind"},
                                                         {TYPEFLAG_FPROXY, "proxy"}};
    std::string text;
    for (const auto& [bit, name] : names) {
        if (!(flags & bit)) continue;
        text += text.empty() ? "" : ", ";
        text += name;
    }
    return "[" + text + "]";
}

// Gives "[default, source]" for the flags a coclass puts on its event interface.
std::string implFlagsText(INT flags) {
    std::string text;
    if (flags & IMPLTYPEFLAG_FDEFAULT) text += "default";
    if (flags & IMPLTYPEFLAG_FSOURCE) text += text.empty() ? "source" : ", source";
    if (flags & IMPLTYPEFLAG_FRESTRICTED) text += text.empty() ? "restricted" : ", restricted";
    if (flags & IMPLTYPEFLAG_FDEFAULTVTABLE) {
        text += text.empty() ? "defaultvtable" : ", defaultvtable";
    }
    return "[" + text + "]";
}

// Names the type along with the value, so a short 1 and a long 1 count as different defaults. A
// Boolean that is neither VARIANT_TRUE, which is -1, nor VARIANT_FALSE shows its number.
std::string variantText(const VARIANT& v) {
    switch (v.vt) {
        case VT_BOOL:
            return v.boolVal == VARIANT_TRUE    ? "VARIANT_BOOL true"
                   : v.boolVal == VARIANT_FALSE ? "VARIANT_BOOL false"
                                                : "VARIANT_BOOL " + std::to_string(v.boolVal);
        case VT_I2:
            return "short " + std::to_string(v.iVal);
        case VT_I4:
            return "long " + std::to_string(v.lVal);
        case VT_INT:
            return "int " + std::to_string(v.intVal);
        case VT_BSTR:
            return "BSTR " + quoted(narrow(v.bstrVal));
        default:
            return "VT " + std::to_string(v.vt);
    }
}

// A stored default as expectedDefault writes it: for a Boolean parameter, exactly -1 or 0 in a
// Boolean or a 16-bit integer is true or false, any other value shows as it is.
std::string defaultText(const VARIANT& v, ParamType type) {
    // A 16-bit integer holding 1 matches neither constant and falls through to "short 1", which
    // differs from the table's "true".
    if (type == ParamType::Boolean && (v.vt == VT_BOOL || v.vt == VT_I2)) {
        const SHORT value = v.vt == VT_BOOL ? v.boolVal : v.iVal;
        if (value == VARIANT_TRUE) return "true";
        if (value == VARIANT_FALSE) return "false";
    }
    return variantText(v);
}

const char* kindText(MemberKind k) {
    switch (k) {
        case MemberKind::Method:
            return "method";
        case MemberKind::PropertyGet:
            return "propget";
        case MemberKind::PropertyPut:
            return "propput";
        case MemberKind::PropertyPutRef:
            return "propputref";
    }
    return "?";
}

// Uses the same words as kindText, so a difference names a library member as it would name a table
// member.
const char* invokeKindText(INVOKEKIND k) {
    switch (k) {
        case INVOKE_FUNC:
            return "method";
        case INVOKE_PROPERTYGET:
            return "propget";
        case INVOKE_PROPERTYPUT:
            return "propput";
        case INVOKE_PROPERTYPUTREF:
            return "propputref";
    }
    return "?";
}

// Translates the table's kind so that checkDual can compare it with a description's invkind. A
// property's get and put share a name, and the kind is what separates them.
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

// ---- What the tables expect as text ----

// A parameter's type as the library describes it: stdole2's types by their library's name.
std::string expectedType(ParamType t) {
    switch (t) {
        case ParamType::Font:
            return "stdole.Font*";
        case ParamType::Picture:
            return "stdole.Picture*";
        default:
            // These names have to agree with the ones typeText gives for the same types.
            return host::paramTypeName(t);
    }
}

// A default as the tables give it. A Boolean's is true or false, whichever 16-bit form holds
// it; the others are typed as the table types them.
std::string expectedDefault(const host::Variant& value) {
    switch (value.type()) {
        case VarType::Boolean:
            return value.toBool() ? "true" : "false";
        case VarType::Integer:
            return "short " + std::to_string(value.toInteger());
        case VarType::Long:
            return "long " + std::to_string(value.toLong());
        case VarType::String:
            return "BSTR " + quoted(value.toString());
        default:
            // variantText and defaultText have no such wording, so a table default of an
            // unsupported type is reported as a difference and not passed over.
            return std::string("a default of type ") + value.typeName();
    }
}

// A by-reference parameter is in and out. An optional one has a default value flag only when the
// table gives a value: an optional parameter with an empty default is "[in, optional]", and one
// with a default is "[in, optional, defaultvalue]".
USHORT expectedFlags(const ParamInfo& p) {
    USHORT flags = PARAMFLAG_FIN;
    if (p.byRef) flags |= PARAMFLAG_FOUT;
    if (p.optional) flags |= PARAMFLAG_FOPT;
    if (p.optional && !p.defaultValue.isEmpty()) flags |= PARAMFLAG_FHASDEFAULT;
    return flags;
}

// The type flags compared: the ones the tables decide, and dispatchable, which a type that
// derives from IDispatch gets when its flags are set before its base.
constexpr WORD ComparedTypeFlags =
    TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FOLEAUTOMATION |
    TYPEFLAG_FCONTROL | TYPEFLAG_FCANCREATE | TYPEFLAG_FRESTRICTED | TYPEFLAG_FAPPOBJECT |
    TYPEFLAG_FLICENSED | TYPEFLAG_FDISPATCHABLE;

// Sets the flags that follow from the attributes; run adds dispatchable or cancreate by the kind
// of type. Restricted, appobject and licensed are compared but not set here, so a library type
// that has one of them is reported.
WORD expectedTypeFlags(const TypeAttributes& a) {
    WORD flags = 0;
    if (a.hidden) flags |= TYPEFLAG_FHIDDEN;
    if (a.dual) flags |= TYPEFLAG_FDUAL;
    if (a.nonextensible) flags |= TYPEFLAG_FNONEXTENSIBLE;
    if (a.oleautomation) flags |= TYPEFLAG_FOLEAUTOMATION;
    if (a.control) flags |= TYPEFLAG_FCONTROL;
    return flags;
}

const char* typeKindText(TYPEKIND k) {
    switch (k) {
        case TKIND_ENUM:
            return "enum";
        case TKIND_RECORD:
            return "struct";
        case TKIND_MODULE:
            return "module";
        case TKIND_INTERFACE:
            return "interface";
        case TKIND_DISPATCH:
            return "dispinterface";
        case TKIND_COCLASS:
            return "coclass";
        case TKIND_ALIAS:
            return "typedef";
        case TKIND_UNION:
            return "union";
        default:
            return "?";
    }
}

// ---- The library and its types ----

// One type the tables expect, at its position in the library.
struct ExpectedType {
    std::string name;
    TYPEKIND kind;
    // Points into the tables passed to the check, as do enumeration and control, so the tables
    // have to outlive the list.
    const TypeAttributes* attributes;
    WORD flags;
    // Set for an enumeration and null for other kinds; checkType chooses the enumeration check by
    // it. The other kinds have control set instead.
    const EnumInfo* enumeration = nullptr;
    const InterfaceInfo* control = nullptr;
};

class Checker {
public:
    // Keeps the library and the tables by pointer and reference, so both have to outlive the
    // checker. The library's syskind starts as the expected one and stays so if the attributes
    // cannot be read.
    Checker(ITypeLib* lib, const host::LibraryInfo& library, SYSKIND syskind)
        : lib_(lib), library_(library), syskind_(syskind), librarySyskind_(syskind) {
        ownLibrary_ = guidOf(library.attributes.uuid);
    }

    // Builds the expected order: the enumerations, then for each control its interface, its event
    // dispinterface and its coclass. With 2 enumerations the second control's types belong at
    // positions 5, 6 and 7. checkTypes compares these positions with the library's, so the order
    // of the pushes matters.
    std::vector<std::string> run(const std::vector<const InterfaceInfo*>& controls) {
        checkLibrary();
        std::vector<ExpectedType> expected;
        for (const EnumInfo& e : library_.enums) {
            expected.push_back(
                {e.name, TKIND_ENUM, &e.attributes, expectedTypeFlags(e.attributes), &e, nullptr});
        }
        for (const InterfaceInfo* t : controls) {
            expected.push_back({t->name, TKIND_INTERFACE, &t->attributes,
                                WORD(expectedTypeFlags(t->attributes) | TYPEFLAG_FDISPATCHABLE),
                                nullptr, t});
            expected.push_back(
                {t->eventInterface, TKIND_DISPATCH, &t->eventAttributes,
                 WORD(expectedTypeFlags(t->eventAttributes) | TYPEFLAG_FDISPATCHABLE), nullptr, t});
            // A coclass can be created, which its attributes do not state, so the flag is added
            // here.
            expected.push_back({t->coclass, TKIND_COCLASS, &t->coclassAttributes,
                                WORD(expectedTypeFlags(t->coclassAttributes) | TYPEFLAG_FCANCREATE),
                                nullptr, t});
        }
        checkTypes(expected);
        // Moves the list out, so a checker is good for one run.
        return std::move(differences_);
    }

private:
    // Adds to the list and returns, so one run reports as many differences as it can reach.
    void differ(const std::string& where, const std::string& what) {
        differences_.push_back(where + ": " + what);
    }

    // "what is X, the table gives Y" when the texts differ.
    void compare(const std::string& where, const std::string& what, const std::string& found,
                 const std::string& expected) {
        if (found != expected)
            differ(where, what + " is " + found + ", the table gives " + expected);
    }

    // Compares the library's own attributes and texts. An early return ends this part only; run
    // still goes on to the types.
    void checkLibrary() {
        TLIBATTR* attr = nullptr;
        if (FAILED(lib_->GetLibAttr(&attr))) {
            differ("library", "its attributes do not read");
            return;
        }
        compare("library", "LIBID", guidText(attr->guid), guidText(ownLibrary_));
        compare("library", "version",
                std::to_string(attr->wMajorVerNum) + "." + std::to_string(attr->wMinorVerNum),
                std::to_string(library_.attributes.versionMajor) + "." +
                    std::to_string(library_.attributes.versionMinor));
        compare("library", "locale", std::to_string(attr->lcid), std::to_string(library_.lcid));
        compare("library", "syskind", std::to_string(attr->syskind), std::to_string(syskind_));
        // Kept for checkDual, which needs the pointer size the library was really made for, even
        // when that is not the expected one. It has to be read before the attributes are released.
        librarySyskind_ = attr->syskind;
        lib_->ReleaseTLibAttr(attr);
        BSTR name = nullptr, doc = nullptr;
        if (FAILED(lib_->GetDocumentation(-1, &name, &doc, nullptr, nullptr))) {
            differ("library", "its name does not read");
            return;
        }
        compare("library", "name", take(name), library_.name);
        compare("library", "description", quoted(take(doc)),
                quoted(library_.attributes.description));
    }

    // Looks types up by name and checks their position separately, so a type in the wrong place is
    // still compared in full.
    void checkTypes(const std::vector<ExpectedType>& expected) {
        const UINT count = lib_->GetTypeInfoCount();
        std::map<std::string, UINT> positions;
        for (UINT i = 0; i < count; ++i) {
            BSTR name = nullptr;
            if (SUCCEEDED(lib_->GetDocumentation(INT(i), &name, nullptr, nullptr, nullptr))) {
                positions[take(name)] = i;
            }
        }
        for (size_t k = 0; k < expected.size(); ++k) {
            const ExpectedType& e = expected[k];
            auto it = positions.find(e.name);
            if (it == positions.end()) {
                differ(e.name, std::string("missing ") + typeKindText(e.kind));
                continue;
            }
            const UINT index = it->second;
            // Matched names leave the map, so what remains after the loop is what the library has
            // beyond the tables. The index is copied first because erasing ends the iterator.
            positions.erase(it);
            // A missing type moves the ones behind it: without the type due at 2, the one due at 3
            // stands at 2 and is reported as well.
            if (index != k) {
                differ(e.name, "at position " + std::to_string(index) +
                                   ", the table order puts it at " + std::to_string(k));
            }
            ComPtr<ITypeInfo> info;
            if (FAILED(lib_->GetTypeInfo(index, info.out()))) {
                differ(e.name, "its type info does not load");
                continue;
            }
            checkType(info.get(), e);
        }
        for (const auto& [name, index] : positions) {
            differ(name, "type at position " + std::to_string(index) + " is not in the tables");
        }
    }

    // Compares what the kinds have in common, then hands over to the check for the kind.
    void checkType(ITypeInfo* info, const ExpectedType& e) {
        TypeAttr attr(info);
        if (!attr) {
            differ(e.name, "its attributes do not read");
            return;
        }
        // A dual interface is listed as its dispatch view with the vtable interface behind it.
        const bool dual = e.kind == TKIND_INTERFACE && (e.flags & TYPEFLAG_FDUAL);
        const TYPEKIND listed = dual ? TKIND_DISPATCH : e.kind;
        // A dual interface is accepted in either view, because checkDual finds the vtable
        // interface from both. With another kind the checks below would read the wrong sort of
        // contents, so the type is left here.
        if (attr->typekind != listed && !(dual && attr->typekind == TKIND_INTERFACE)) {
            differ(e.name, std::string("is a ") + typeKindText(attr->typekind) +
                               ", the table gives a " + typeKindText(listed));
            return;
        }
        // Compared as text, so the table has to write its uuid in the form guidText gives. The
        // LIBID differs in this: it goes through guidOf first.
        compare(e.name, "GUID", guidText(attr->guid), e.attributes->uuid);
        compare(e.name, "version",
                std::to_string(attr->wMajorVerNum) + "." + std::to_string(attr->wMinorVerNum),
                std::to_string(e.attributes->versionMajor) + "." +
                    std::to_string(e.attributes->versionMinor));
        // The dispatch view of a dual interface does not carry oleautomation: its vtable view does.
        const WORD compared =
            dual ? ComparedTypeFlags & ~TYPEFLAG_FOLEAUTOMATION : ComparedTypeFlags;
        compare(e.name, "flags", typeFlagsText(attr->wTypeFlags & compared),
                typeFlagsText(e.flags & compared));
        const Documentation doc = documentation(info, MEMBERID_NIL);
        compare(e.name, "description", quoted(doc.doc), quoted(e.attributes->description));

        if (e.enumeration) {
            checkEnum(info, attr.get(), *e.enumeration);
        } else if (e.kind == TKIND_INTERFACE) {
            checkDual(info, attr.get(), *e.control);
        } else if (e.kind == TKIND_DISPATCH) {
            checkEvents(info, attr.get(), *e.control);
        } else {
            checkCoclass(info, attr.get(), *e.control);
        }
    }

    // ---- Enumerations ----

    void checkEnum(ITypeInfo* info, const TYPEATTR& attr, const EnumInfo& e) {
        // Holds the library's constants by name. Those the table knows are taken out below, and
        // the rest are reported as extra.
        std::map<std::string, LONG> values;
        for (UINT i = 0; i < attr.cVars; ++i) {
            VARDESC* var = nullptr;
            if (FAILED(info->GetVarDesc(i, &var))) continue;
            const std::string name = documentation(info, var->memid).name;
            // lpvarValue holds a value only for a constant, so the kind is tested before it is
            // read.
            if (var->varkind == VAR_CONST && var->lpvarValue) {
                VARIANT v;
                ::VariantInit(&v);
                // Brings the constant to a 32-bit integer whatever integer type it is stored in,
                // to match the table's. One that does not convert stays out of the map and is
                // reported as missing.
                if (SUCCEEDED(::VariantChangeType(&v, var->lpvarValue, 0, VT_I4))) {
                    values[name] = v.lVal;
                }
            } else {
                differ(e.name + "." + name, "not a constant");
            }
            info->ReleaseVarDesc(var);
        }
        for (const auto& [name, value] : e.values) {
            auto it = values.find(name);
            if (it == values.end()) {
                differ(e.name + "." + name, "missing value");
                continue;
            }
            compare(e.name + "." + name, "value", std::to_string(it->second),
                    std::to_string(value));
            values.erase(it);
        }
        for (const auto& [name, value] : values) {
            differ(e.name + "." + name, "value " + std::to_string(value) + " is not in the table");
        }
    }

    // ---- Dual interfaces ----

    // Whether the type info implements stdole2's IDispatch as its first interface.
    void checkInheritsIDispatch(ITypeInfo* info, const std::string& where) {
        HREFTYPE ref = 0;
        ComPtr<ITypeInfo> base;
        if (FAILED(info->GetRefTypeOfImplType(0, &ref)) ||
            FAILED(info->GetRefTypeInfo(ref, base.out()))) {
            differ(where, "inherits no interface, the table gives stdole.IDispatch");
            return;
        }
        TypeAttr attr(base.get());
        const std::string name = referencedName(info, ref, ownLibrary_);
        // The GUID alone does not show which library the base comes from. The qualified name adds
        // that it is stdole's and not a definition inside the checked library.
        if (!attr || attr->guid != IID_IDispatch || name != "stdole.IDispatch") {
            differ(where, "inherits " + name + ", the table gives stdole.IDispatch");
        }
    }

    // The members of a dual interface in its vtable interface: each returns an HRESULT, with the
    // result as a last [out, retval] parameter, in the table's order after IDispatch's seven.
    void checkDual(ITypeInfo* listed, const TYPEATTR& listedAttr, const InterfaceInfo& t) {
        ComPtr<ITypeInfo> vtableView;
        ITypeInfo* info = listed;
        // A type listed as an interface is already the vtable view and is used as it is.
        if (listedAttr.typekind == TKIND_DISPATCH) {
            HREFTYPE ref = 0;
            // Index -1 on the dispatch view of a dual interface gives the interface with the
            // vtable.
            if (FAILED(listed->GetRefTypeOfImplType(-1, &ref)) ||
                FAILED(listed->GetRefTypeInfo(ref, vtableView.out()))) {
                differ(t.name, "has no vtable interface behind its dispatch view");
                return;
            }
            info = vtableView.get();
        }
        TypeAttr attr(info);
        if (!attr || attr->typekind != TKIND_INTERFACE) {
            differ(t.name, "its vtable view is not an interface");
            return;
        }
        checkInheritsIDispatch(info, t.name);
        // checkType leaves this flag out for a dual interface, so it is compared here, on the view
        // that has it.
        const WORD automation = TYPEFLAG_FOLEAUTOMATION;
        compare(t.name, "vtable view's flags", typeFlagsText(attr->wTypeFlags & automation),
                typeFlagsText(t.attributes.oleautomation ? automation : 0));

        // The vtable's size is the library's, in the pointers of the syskind it has; the
        // members' offsets are given in the loading process's.
        const size_t libraryPointer = librarySyskind_ == SYS_WIN64 ? 8 : 4;
        const size_t pointer = sizeof(void*);
        compare(t.name, "vtable size",
                std::to_string(attr->cbSizeVft / libraryPointer) + " pointers",
                std::to_string(7 + t.members.size()) + " pointers");
        // Descriptions stay open for the whole method, as the matching and the final loop both use
        // them. They borrow info, which vtableView or the caller keeps alive.
        std::vector<FuncDesc> funcs;
        for (UINT i = 0; i < attr->cFuncs; ++i) funcs.emplace_back(info, i);
        // A matched function is not offered again, so two table members cannot be satisfied by the
        // same function.
        std::vector<bool> matched(funcs.size(), false);
        std::map<MEMBERID, bool> documented;  // a description reads by dispatch id: the first's

        for (size_t i = 0; i < t.members.size(); ++i) {
            const MemberInfo& m = t.members[i];
            const std::string where = t.name + "." + m.name + " (" + kindText(m.kind) + ")";
            std::optional<size_t> at;
            std::string foundName;
            for (size_t j = 0; j < funcs.size() && !at; ++j) {
                // The kind is compared before the name because the get and put of one property
                // have the same name.
                if (matched[j] || !funcs[j] || funcs[j]->invkind != invokeKind(m.kind)) continue;
                foundName = documentation(info, funcs[j]->memid).name;
                // Matching ignores case, so a member that differs only in case is found and
                // reported once for its name, not as both missing and extra.
                if (::CompareStringOrdinal(wide(foundName).c_str(), -1, wide(m.name).c_str(), -1,
                                           TRUE) == CSTR_EQUAL) {
                    at = j;
                }
            }
            if (!at) {
                differ(where, "missing member");
                continue;
            }
            matched[*at] = true;
            const FUNCDESC& f = funcs[*at].get();
            compare(where, "name", foundName, m.name);
            compare(where, "dispatch id", hex(ULONG(f.memid)), hex(ULONG(m.dispid)));
            // Slots 0 to 6 belong to IUnknown's three members and IDispatch's four, so the table's
            // first member is due at slot 7.
            const size_t slot = size_t(f.oVft) / pointer, expectedSlot = 7 + i;
            if (slot != expectedSlot) {
                differ(where, "at vtable slot " + std::to_string(slot) +
                                  ", the table order puts it at " + std::to_string(expectedSlot));
            }
            compare(where, "return type", typeText(info, f.elemdescFunc.tdesc, ownLibrary_),
                    "HRESULT");
            checkParams(info, f, m, where);
            // A get and a put with the same id would both read the first one's description, so
            // only the first table member with that id is compared.
            if (!documented[f.memid]) {
                documented[f.memid] = true;
                compare(where, "description", quoted(documentation(info, f.memid).doc),
                        quoted(m.description));
            }
        }
        // What no table member claimed is extra. A description that did not read has no name to
        // report and is passed over.
        for (size_t j = 0; j < funcs.size(); ++j) {
            if (matched[j] || !funcs[j]) continue;
            const FUNCDESC& f = funcs[j].get();
            differ(t.name + "." + documentation(info, f.memid).name + " (" +
                       invokeKindText(f.invkind) + ")",
                   "member " + hex(ULONG(f.memid)) + " is not in the table");
        }
    }

    // GetNames puts the member's own name first and the parameters' after it, so parameter i is
    // found at i + 1. The strings belong to the caller, and take frees each of the count returned.
    // A failed call gives an empty list, which callers show as "(none)".
    std::vector<std::string> names(ITypeInfo* info, MEMBERID memid) {
        BSTR raw[64] = {};
        UINT count = 0;
        std::vector<std::string> out;
        if (FAILED(info->GetNames(memid, raw, 64, &count))) return out;
        for (UINT i = 0; i < count; ++i) out.push_back(take(raw[i]));
        return out;
    }

    void checkParams(ITypeInfo* info, const FUNCDESC& f, const MemberInfo& m,
                     const std::string& where) {
        // A member's result is one more parameter at the end. The counts have to agree before the
        // loops below, which index the library's array by the table's parameters.
        const size_t expectedCount = m.params.size() + (m.result ? 1 : 0);
        if (size_t(f.cParams) != expectedCount) {
            differ(where, std::to_string(f.cParams) + " parameters, the table gives " +
                              std::to_string(expectedCount));
            return;
        }
        // Names read by dispatch id: a property put shares its get's, and its value is unnamed.
        const std::vector<std::string> found = names(info, f.memid);
        const bool put = m.kind == MemberKind::PropertyPut || m.kind == MemberKind::PropertyPutRef;
        for (size_t i = 0; i < m.params.size(); ++i) {
            const ParamInfo& p = m.params[i];
            const ELEMDESC& e = f.lprgelemdescParam[i];
            // For a put with an index and a value, i = 0 is compared by name and i = 1, the value,
            // is not.
            const bool named = !(put && i + 1 == m.params.size());
            const std::string what = "parameter " + std::to_string(i + 1) +
                                     (named ? " " + p.name : std::string(" (the value)"));
            if (named) {
                compare(where, "parameter " + std::to_string(i + 1) + "'s name",
                        i + 1 < found.size() ? found[i + 1] : std::string("(none)"), p.name);
            }
            // By reference adds one star to the table's type, as typeText does for the pointer in
            // the library.
            compare(where, what + "'s type", typeText(info, e.tdesc, ownLibrary_),
                    expectedType(p.type) + (p.byRef ? "*" : ""));
            const USHORT flags = e.paramdesc.wParamFlags;
            compare(where, what + "'s flags", paramFlagsText(flags),
                    paramFlagsText(expectedFlags(p)));
            // pparamdescex is meaningful only when the flag says there is a default, so the flag
            // is tested first.
            const bool hasDefault = (flags & PARAMFLAG_FHASDEFAULT) && e.paramdesc.pparamdescex;
            const std::string defaultFound =
                hasDefault ? defaultText(e.paramdesc.pparamdescex->varDefaultValue, p.type)
                           : "none";
            // The same condition expectedFlags uses, so the expected flag and the expected default
            // cannot contradict each other.
            const bool tableDefault = p.optional && !p.defaultValue.isEmpty();
            compare(where, what + "'s default", defaultFound,
                    tableDefault ? expectedDefault(p.defaultValue) : "none");
        }
        if (m.result) {
            // The result stands just after the table's parameters. It is returned through a
            // pointer, hence the extra star: a Font result is "stdole.Font**".
            const ELEMDESC& e = f.lprgelemdescParam[m.params.size()];
            compare(where, "result's type", typeText(info, e.tdesc, ownLibrary_),
                    expectedType(*m.result) + "*");
            compare(where, "result's flags", paramFlagsText(e.paramdesc.wParamFlags),
                    paramFlagsText(PARAMFLAG_FOUT | PARAMFLAG_FRETVAL));
        }
    }

    // ---- Event dispinterfaces ----

    // The dispatch view of a dispinterface may list IUnknown's and IDispatch's members, with
    // their reserved ids, before its own.
    static bool inheritedFromIDispatch(MEMBERID memid) {
        // The first range covers IUnknown's three members and the second IDispatch's four.
        const ULONG id = ULONG(memid);
        return (id >= 0x60000000 && id <= 0x60000002) || (id >= 0x60010000 && id <= 0x60010003);
    }

    // Checks the base, then each event of the table, then reports what is left over. Events are
    // called through IDispatch::Invoke, so they are compared as dispatch methods returning void,
    // without vtable slots.
    void checkEvents(ITypeInfo* info, const TYPEATTR& attr, const InterfaceInfo& t) {
        checkInheritsIDispatch(info, t.eventInterface);
        // Keeps positions and not descriptions, which are released at the end of each turn.
        // IDispatch's own members are left out, or they would be reported as events missing from
        // the table.
        std::map<std::string, UINT> byName;
        for (UINT i = 0; i < attr.cFuncs; ++i) {
            FuncDesc f(info, i);
            if (f && !inheritedFromIDispatch(f->memid)) {
                byName[documentation(info, f->memid).name] = i;
            }
        }
        for (const EventInfo& e : t.events) {
            const std::string where = t.eventInterface + "." + e.name;
            // The lookup is exact, unlike the one for members: an event that differs in case is
            // reported as missing and also as not in the table.
            auto it = byName.find(e.name);
            if (it == byName.end()) {
                differ(where, "missing event");
                continue;
            }
            FuncDesc f(info, it->second);
            byName.erase(it);
            compare(where, "dispatch id", hex(ULONG(f->memid)), hex(ULONG(e.dispid)));
            compare(where, "kind",
                    f->funckind == FUNC_DISPATCH ? "dispatch method" : "vtable method",
                    "dispatch method");
            compare(where, "invocation", invokeKindText(f->invkind), "method");
            compare(where, "return type", typeText(info, f->elemdescFunc.tdesc, ownLibrary_),
                    "void");
            compare(where, "description", quoted(documentation(info, f->memid).doc),
                    quoted(e.description));
            if (size_t(f->cParams) != e.params.size()) {
                differ(where, std::to_string(f->cParams) + " arguments, the table gives " +
                                  std::to_string(e.params.size()));
                // With another count the argument array cannot be matched to the table's, so the
                // arguments are not compared.
                continue;
            }
            const std::vector<std::string> found = names(info, f->memid);
            for (size_t i = 0; i < e.params.size(); ++i) {
                const ELEMDESC& p = f->lprgelemdescParam[i];
                const std::string what = "argument " + std::to_string(i + 1);
                compare(where, what + "'s name",
                        i + 1 < found.size() ? found[i + 1] : std::string("(none)"), e.params[i]);
                // The table gives only names for event arguments; their type is BSTR and their
                // direction in.
                compare(where, what + "'s type", typeText(info, p.tdesc, ownLibrary_), "BSTR");
                compare(where, what + "'s flags", paramFlagsText(p.paramdesc.wParamFlags),
                        paramFlagsText(PARAMFLAG_FIN));
            }
        }
        for (const auto& [name, index] : byName) {
            differ(t.eventInterface + "." + name, "event is not in the table");
        }
    }

    // ---- Coclasses ----

    void checkCoclass(ITypeInfo* info, const TYPEATTR& attr, const InterfaceInfo& t) {
        // Refers to the table's entries without copying them; it is used only within this method.
        struct Implemented {
            const std::string& name;
            const TypeAttributes& attributes;
            INT flags;
        };
        const Implemented expected[] = {
            {t.name, t.attributes, IMPLTYPEFLAG_FDEFAULT},
            {t.eventInterface, t.eventAttributes, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}};
        // The loop below reads entries 0 and 1, so the count has to be exactly two.
        if (attr.cImplTypes != 2) {
            differ(t.coclass, std::to_string(attr.cImplTypes) +
                                  " interfaces, the table gives 2 (the control's and its events)");
            return;
        }
        // The order is checked along with the contents: the control's interface comes first and
        // its events second. Both are defaults, one for calls into the control and the other,
        // marked source, for calls out of it.
        for (UINT i = 0; i < 2; ++i) {
            const std::string where = t.coclass + " interface " + std::to_string(i + 1);
            HREFTYPE ref = 0;
            ComPtr<ITypeInfo> type;
            INT flags = 0;
            if (FAILED(info->GetRefTypeOfImplType(i, &ref)) ||
                FAILED(info->GetRefTypeInfo(ref, type.out())) ||
                FAILED(info->GetImplTypeFlags(i, &flags))) {
                differ(where, "does not read");
                continue;
            }
            // Declared after type, so the attributes are given back before the type info is
            // released.
            TypeAttr implAttr(type.get());
            compare(where, "name", referencedName(info, ref, ownLibrary_), expected[i].name);
            if (implAttr) {
                compare(where, "GUID", guidText(implAttr->guid), expected[i].attributes.uuid);
            }
            compare(where, "flags", implFlagsText(flags), implFlagsText(expected[i].flags));
        }
    }

    // Borrowed: the checker neither adds a reference nor releases one.
    ITypeLib* lib_;
    const host::LibraryInfo& library_;
    // The syskind the caller expects; the next field holds the one the library reports.
    SYSKIND syskind_;
    SYSKIND librarySyskind_;
    // The LIBID from the tables, by which referencedName decides whether a type is the library's
    // own or needs a prefix.
    GUID ownLibrary_{};
    std::vector<std::string> differences_;
};

}  // namespace

// ---- The sequence ----

std::vector<std::string> checkTypeLibrary(ITypeLib* lib, const host::LibraryInfo& library,
                                          const std::vector<const InterfaceInfo*>& controls,
                                          SYSKIND syskind) {
    // An empty list means that no difference was found. The checker lasts for this call only, and
    // the list is moved out of it.
    return Checker(lib, library, syskind).run(controls);
}

// The caller receives a reference and has to release it. A file that does not load gives null.
ITypeLib* loadTypeLibrary(const std::wstring& path) {
    ITypeLib* lib = nullptr;
    // REGKIND_NONE loads the library without registering it, so a check leaves the registry as it
    // was.
    if (FAILED(::LoadTypeLibEx(path.c_str(), REGKIND_NONE, &lib))) return nullptr;
    return lib;
}

}  // namespace corvane::com::typelib
