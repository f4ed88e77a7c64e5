// Member lookup and invocation through a dispatch table.
#include "host/Dispatch.h"

#include "host/ContainedControl.h"
#include "host/HostError.h"

namespace corvane::host {

const char* paramTypeName(ParamType t) {
    switch (t) {
        case ParamType::Boolean:
            return "VARIANT_BOOL";
        case ParamType::Integer:
            return "short";
        case ParamType::Long:
            return "long";
        case ParamType::String:
            return "BSTR";
        case ParamType::Variant:
            return "VARIANT";
        case ParamType::Font:
            return "Font*";
        case ParamType::Picture:
            return "Picture*";
        case ParamType::ThemeEnum:
            return "ThemeEnum";
        case ParamType::ImageSizeEnum:
            return "ImageSizeEnum";
        case ParamType::Object:
            return "IDispatch*";
    }
    // Reached only by a value outside the enumeration, since the switch has no default.
    return "?";
}

const MemberInfo* InterfaceInfo::find(std::string_view member, MemberKind kind) const {
    for (const MemberInfo& m : members) {
        // A property's get and put can share one name, so the kind must match too; the first match
        // in table order wins.
        if (m.kind == kind && sameName(m.name, member)) return &m;
    }
    return nullptr;
}

// The pointers lead into members, so adding to or reordering that vector invalidates them.
std::vector<const MemberInfo*> InterfaceInfo::findAll(std::string_view member) const {
    std::vector<const MemberInfo*> out;
    for (const MemberInfo& m : members) {
        if (sameName(m.name, member)) out.push_back(&m);
    }
    return out;
}

InterfaceInfo controlInterfaceInfo(ControlTypes types) {
    InterfaceInfo t;
    // Both derived names must be built before coclass is moved from below.
    t.name = "_" + types.coclass;
    t.attributes = std::move(types.interfaceType);
    t.attributes.hidden = t.attributes.dual = t.attributes.nonextensible =
        t.attributes.oleautomation = true;
    t.eventInterface = "__" + types.coclass;
    t.eventAttributes = std::move(types.eventType);
    t.eventAttributes.hidden = t.eventAttributes.nonextensible = true;
    t.coclass = std::move(types.coclass);
    t.coclassAttributes = std::move(types.coclassType);
    t.coclassAttributes.control = true;
    return t;
}

const EnumInfo* LibraryInfo::findEnum(std::string_view name) const {
    for (const EnumInfo& e : enums) {
        // Matches case exactly, unlike the member lookup, so pass the spelling paramTypeName
        // gives.
        if (e.name == name) return &e;
    }
    return nullptr;
}

Variant invokeMember(const MemberInfo& m, Object& self, Args& args) {
    // Settling comes before the argument checks, so even a call that then fails with 449 or 450
    // has settled the control's scene.
    if (!m.defersLayout) {
        if (auto* control = dynamic_cast<ContainedControl*>(&self)) control->settleScene();
    }
    if (args.size() > m.params.size()) {
        throw HostError(450, "Wrong number of arguments or invalid property assignment: " + m.name);
    }
    // Arguments are matched by position: with three parameters and one argument, i runs over 1 and
    // 2. Defaults are appended to the caller's own args, and those already added stay there if a
    // later required parameter raises 449.
    for (size_t i = args.size(); i < m.params.size(); ++i) {
        if (!m.params[i].optional) {
            throw HostError(449, "Argument not optional: " + m.params[i].name + " of " + m.name);
        }
        args.push_back(m.params[i].defaultValue);
    }
    // Tested last, so a member that is only declared still reports a wrong argument count first.
    if (!m.invoke) {
        throw HostError(err::MemberNotSupported,
                        "Object doesn't support this property or method: " + m.name);
    }
    return m.invoke(self, args);
}

namespace table {

ParamInfo in(std::string name, ParamType type) {
    return {std::move(name), type, false, false, {}};
}
void writeBack(Variant& arg, const std::string& given, const std::string& now) {
    if (now != given) arg = Variant(now);
}
void writeBack(Variant& arg, int16_t given, int16_t now) {
    if (now != given) arg = Variant(now);
}
// An Integer 5 passed for a Long stays an Integer if the call leaves it at 5, but becomes a Long
// once changed to 6.
void writeBack(Variant& arg, int32_t given, int32_t now) {
    if (now != given) arg = Variant(now);
}
// Has its own name because Flag is a 16-bit integer to C++, so an overload could not tell it from
// int16_t and keep the result a Boolean.
void writeBackFlag(Variant& arg, Flag given, Flag now) {
    if (now != given) arg = Variant::flag(now);
}

}  // namespace table

}  // namespace corvane::host
