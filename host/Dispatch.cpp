// Member lookup and invocation through a dispatch table.
#include "host/Dispatch.h"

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
    return "?";
}

const MemberInfo* InterfaceInfo::find(std::string_view member, MemberKind kind) const {
    for (const MemberInfo& m : members) {
        if (m.kind == kind && sameName(m.name, member)) return &m;
    }
    return nullptr;
}

std::vector<const MemberInfo*> InterfaceInfo::findAll(std::string_view member) const {
    std::vector<const MemberInfo*> out;
    for (const MemberInfo& m : members) {
        if (sameName(m.name, member)) out.push_back(&m);
    }
    return out;
}

Variant invokeMember(const MemberInfo& m, Object& self, Args& args) {
    if (args.size() > m.params.size()) {
        throw HostError(450, "Wrong number of arguments or invalid property assignment: " + m.name);
    }
    for (size_t i = args.size(); i < m.params.size(); ++i) {
        if (!m.params[i].optional) {
            throw HostError(449, "Argument not optional: " + m.params[i].name + " of " + m.name);
        }
        args.push_back(m.params[i].defaultValue);
    }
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
ParamInfo ref(std::string name, ParamType type) {
    return {std::move(name), type, true, false, {}};
}
ParamInfo optIn(std::string name, ParamType type, Variant def) {
    return {std::move(name), type, false, true, std::move(def)};
}
ParamInfo optRef(std::string name, ParamType type, Variant def) {
    return {std::move(name), type, true, true, std::move(def)};
}

MemberInfo method(std::string name, int32_t dispid, std::vector<ParamInfo> params,
                  std::optional<ParamType> result, Invoker invoke) {
    return {std::move(name),   dispid, MemberKind::Method,
            std::move(params), result, std::move(invoke)};
}
MemberInfo propGet(std::string name, int32_t dispid, ParamType type, Invoker invoke,
                   std::vector<ParamInfo> params) {
    return {std::move(name),   dispid, MemberKind::PropertyGet,
            std::move(params), type,   std::move(invoke)};
}
MemberInfo propPut(std::string name, int32_t dispid, ParamType type, Invoker invoke) {
    return {std::move(name),     dispid,       MemberKind::PropertyPut,
            {in("value", type)}, std::nullopt, std::move(invoke)};
}
MemberInfo propPutRef(std::string name, int32_t dispid, ParamType type, Invoker invoke) {
    return {std::move(name),     dispid,       MemberKind::PropertyPutRef,
            {in("value", type)}, std::nullopt, std::move(invoke)};
}

void writeBack(Variant& arg, const std::string& given, const std::string& now) {
    if (now != given) arg = Variant(now);
}
void writeBack(Variant& arg, int16_t given, int16_t now) {
    if (now != given) arg = Variant(now);
}
void writeBack(Variant& arg, int32_t given, int32_t now) {
    if (now != given) arg = Variant(now);
}
void writeBackFlag(Variant& arg, Flag given, Flag now) {
    if (now != given) arg = Variant::flag(now);
}

}  // namespace table

}  // namespace corvane::host
