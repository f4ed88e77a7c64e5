// Dispatch tables: each member of a control's interface declared once, with its name, dispatch
// id, kind, parameters (type, by-reference flag, optional default) and result, bound to the typed
// C++ call. The script runner, the type library check and the controls' late-bound members all
// read these tables.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Object.h"

namespace corvane::host {

enum class MemberKind { Method, PropertyGet, PropertyPut, PropertyPutRef };

// Parameter and result types as the type library names them.
// Object is a plain object reference ("IDispatch*"), as the classic control's ImageList takes.
enum class ParamType {
    Boolean,
    Integer,
    Long,
    String,
    Variant,
    Font,
    Picture,
    ThemeEnum,
    ImageSizeEnum,
    Object
};

const char* paramTypeName(ParamType t);  // "VARIANT_BOOL", "short", "long", "BSTR", ...

struct ParamInfo {
    std::string name;
    ParamType type;
    bool byRef = false;
    bool optional = false;
    Variant defaultValue;  // for an optional parameter
};

// Binds a member to the control: receives the control object and the arguments (already
// completed with the defaults of optional parameters), writes by-reference arguments back in
// place and returns the result (Empty for none).
using Invoker = std::function<Variant(Object& self, Args& args)>;

struct MemberInfo {
    std::string name;
    int32_t dispid;
    MemberKind kind;
    std::vector<ParamInfo> params;  // for a property put, the value is the last parameter
    std::optional<ParamType> result;
    Invoker invoke;  // empty while the member is only declared
};

struct EventInfo {
    int32_t dispid;  // events are numbered from 1 in table order
    std::string name;
    std::vector<std::string> params;  // all strings
};

struct InterfaceInfo {
    std::string name;
    std::vector<MemberInfo> members;
    std::string eventInterface;
    std::vector<EventInfo> events;

    // The member of that name (ignoring case) and kind, or null.
    const MemberInfo* find(std::string_view member, MemberKind kind) const;
    // Every member of that name, whatever its kind.
    std::vector<const MemberInfo*> findAll(std::string_view member) const;
};

// Helpers for writing a control's dispatch table, shared by both controls.
namespace table {
ParamInfo in(std::string name, ParamType type);
ParamInfo ref(std::string name, ParamType type);
ParamInfo optIn(std::string name, ParamType type, Variant def);
ParamInfo optRef(std::string name, ParamType type, Variant def);
MemberInfo method(std::string name, int32_t dispid, std::vector<ParamInfo> params,
                  std::optional<ParamType> result = std::nullopt, Invoker invoke = {});
MemberInfo propGet(std::string name, int32_t dispid, ParamType type, Invoker invoke = {},
                   std::vector<ParamInfo> params = {});
// A property put or put by reference takes its value as one parameter named "value".
MemberInfo propPut(std::string name, int32_t dispid, ParamType type, Invoker invoke = {});
MemberInfo propPutRef(std::string name, int32_t dispid, ParamType type, Invoker invoke = {});

// A by-reference argument goes back to the caller only when the call changed it, so one left as
// it was keeps the caller's value and type.
void writeBack(Variant& arg, const std::string& given, const std::string& now);
void writeBack(Variant& arg, int16_t given, int16_t now);
void writeBack(Variant& arg, int32_t given, int32_t now);
void writeBackFlag(Variant& arg, Flag given, Flag now);
}  // namespace table

// Completes args with the defaults of missing optional parameters (error 449 when a required
// one is missing, 450 when there are too many) and calls the member (error 438 when it is only
// declared).
Variant invokeMember(const MemberInfo& m, Object& self, Args& args);

}  // namespace corvane::host
