// Reads a type library description written in IDL/ODL into the library's identities, its
// enumerations, its interfaces with every member's dispatch id, kind, parameters and result, and
// its coclasses, so that the description can be checked against the controls' dispatch tables.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/Dispatch.h"

namespace corvane::host {

struct IdlEnum {
    std::string name;
    std::string uuid;                                     // upper case, without braces
    std::vector<std::pair<std::string, int32_t>> values;  // in declaration order
};

struct IdlInterface {
    std::string name;
    std::string uuid;
    bool dispinterface = false;  // declared as a dispinterface rather than as a dual interface
    std::string base;            // the interface a dual interface derives from ("IDispatch")
    // In declaration order; a property with get and set is two members sharing a dispatch id.
    // The invokers stay empty: a description declares members, it does not bind them.
    std::vector<MemberInfo> members;

    // The member of that name (ignoring case) and kind, or null.
    const MemberInfo* find(std::string_view member, MemberKind kind) const;
};

struct IdlCoclassEntry {
    std::string interface;
    bool isDefault = false;
    bool isSource = false;  // an event interface the coclass raises
};

struct IdlCoclass {
    std::string name;
    std::string uuid;
    std::vector<IdlCoclassEntry> interfaces;

    // The name of the [default] incoming and of the [default, source] interface, or "".
    std::string defaultInterface() const;
    std::string defaultSource() const;
};

struct IdlLibrary {
    std::string name;
    std::string uuid;
    uint16_t versionMajor = 0;
    uint16_t versionMinor = 0;
    uint32_t lcid = 0;
    std::vector<IdlEnum> enums;
    std::vector<IdlInterface> interfaces;  // defined ones only; forward declarations are dropped
    std::vector<IdlCoclass> coclasses;

    // Lookups by exact name; null when there is none.
    const IdlEnum* findEnum(std::string_view name) const;
    const IdlInterface* findInterface(std::string_view name) const;
    const IdlCoclass* findCoclass(std::string_view name) const;
};

// Parses one library block. Parameter types map onto ParamType (VARIANT_BOOL, short, long, BSTR,
// VARIANT, Font*, Picture*, IDispatch* and the library's ThemeEnum and ImageSizeEnum); a parameter
// is by reference when it is [out] and carries one more level of indirection than its type;
// a default value is converted to the parameter's type. A malformed or inconsistent text raises
// HostError 321 whose description starts with "line N: ".
IdlLibrary readIdl(std::string_view text);

}  // namespace corvane::host
