// Dispatch tables: each member of a control's interface declared once, with its name, dispatch
// id, kind, parameters (type, by-reference flag, optional default), result and description,
// bound to the typed C++ call; and the identities and attributes the type library gives the
// interfaces, the coclasses and the enumerations. The script runner, the type library and its
// description, and the controls' late-bound members all read these tables.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
    Invoker invoke;                // empty while the member is only declared
    std::string description = {};  // one line, for the type library and the member reference
    // Whether the call may leave the layout pass it asks for to the next read of the scene. Every
    // other call first makes a pass that waits (ContainedControl::settleScene), so that what it
    // reads, changes or tells the host follows the passes asked for before it.
    bool defersLayout = false;
};

struct EventInfo {
    int32_t dispid;  // events are numbered from 1 in table order
    std::string name;
    std::vector<std::string> params;  // all strings
    std::string description = {};
};

// What the type library says about one of its types besides its members.
struct TypeAttributes {
    std::string uuid = {};  // upper case, without braces
    std::string description = {};
    uint16_t versionMajor = 1;
    uint16_t versionMinor = 0;
    bool hidden = false;         // left out of object browsers
    bool dual = false;           // reachable through IDispatch and its own vtable
    bool nonextensible = false;  // no members beyond the declared ones
    bool oleautomation = false;  // only automation-compatible types
    bool control = false;        // a coclass that is an embeddable control
};

struct EnumInfo {
    std::string name;  // as paramTypeName gives it: "ThemeEnum"
    TypeAttributes attributes;
    std::vector<std::pair<std::string, int32_t>> values;  // in declaration order
};

struct InterfaceInfo {
    std::string name;
    std::vector<MemberInfo> members;
    std::string eventInterface;
    std::vector<EventInfo> events;
    TypeAttributes attributes;       // of the dispatch interface
    TypeAttributes eventAttributes;  // of the event interface
    std::string coclass;             // the control class that implements both
    TypeAttributes coclassAttributes;

    // The member of that name (ignoring case) and kind, or null.
    const MemberInfo* find(std::string_view member, MemberKind kind) const;
    // Every member of that name, whatever its kind.
    std::vector<const MemberInfo*> findAll(std::string_view member) const;
};

// The three types a control class is published as, named after it: the dispatch interface
// "_Name" (hidden, dual, nonextensible, automation types only), the event interface "__Name"
// (hidden, nonextensible) and the coclass Name, marked as a control.
struct ControlTypes {
    std::string coclass;
    TypeAttributes coclassType;  // uuid and description; the attributes are set by the call
    TypeAttributes interfaceType;
    TypeAttributes eventType;
};
// An interface table for those types, without members and events yet.
InterfaceInfo controlInterfaceInfo(ControlTypes types);

// The type library the controls' interfaces are published in: its identity and the enumerations
// their members take. The coclasses come from the controls' interfaces.
struct LibraryInfo {
    std::string name;
    TypeAttributes attributes;
    uint32_t lcid = 0;
    std::vector<EnumInfo> enums;

    // The enumeration of that name, or null.
    const EnumInfo* findEnum(std::string_view name) const;
};

// Helpers shared by the binding of both controls' tables (host/DispatchBinding.h) and by code
// that describes a parameter of its own.
namespace table {
// A required parameter passed by value.
ParamInfo in(std::string name, ParamType type);

// A by-reference argument goes back to the caller only when the call changed it, so one left as
// it was keeps the caller's value and type.
void writeBack(Variant& arg, const std::string& given, const std::string& now);
void writeBack(Variant& arg, int16_t given, int16_t now);
void writeBack(Variant& arg, int32_t given, int32_t now);
void writeBackFlag(Variant& arg, Flag given, Flag now);
}  // namespace table

// Completes args with the defaults of missing optional parameters (error 449 when a required
// one is missing, 450 when there are too many) and calls the member (error 438 when it is only
// declared). A member that does not defer its layout first settles a control's scene.
Variant invokeMember(const MemberInfo& m, Object& self, Args& args);

}  // namespace corvane::host
