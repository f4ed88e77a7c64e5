// The built-in type library description against the control's identities and its dispatch
// table: the library, coclasses, interfaces and enumerations carry their fixed uuids, and the
// interfaces and event interfaces of both controls agree with their tables member by member.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "classic/ClassicInterface.h"
#include "core/ControlInterface.h"
#include "host/IdlReader.h"
#include "host/Resources.h"

namespace corvane::core {
namespace {

using host::IdlInterface;
using host::IdlLibrary;
using host::InterfaceInfo;
using host::MemberInfo;
using host::MemberKind;
using host::ParamInfo;

std::string embeddedIdlText() {
    const auto data = host::findResource("idl", "Corvane");
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

const IdlLibrary& embeddedLibrary() {
    static const IdlLibrary lib = host::readIdl(embeddedIdlText());
    return lib;
}

std::string hex(int32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", static_cast<uint32_t>(v));
    return buf;
}

const char* kindName(MemberKind k) {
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

std::string describe(const host::Variant& v) {
    if (v.isEmpty()) return "(none)";
    if (v.isObject()) return std::string(v.typeName());
    return std::string(v.typeName()) + " " + v.toString();
}

std::string describe(const std::optional<host::ParamType>& t) {
    return t ? host::paramTypeName(*t) : "(none)";
}

// Every way the description's member differs from the table's, one line each.
void compareMember(const MemberInfo& idl, const MemberInfo& table, const std::string& label,
                   std::vector<std::string>& out) {
    const std::string where = label + " " + table.name + ": ";
    if (idl.name != table.name) out.push_back(where + "IDL spells it " + idl.name);
    if (idl.dispid != table.dispid) {
        out.push_back(where + "dispid " + hex(idl.dispid) + " in the IDL, " + hex(table.dispid) +
                      " in the table");
    }
    if (idl.result != table.result) {
        out.push_back(where + "result " + describe(idl.result) + " in the IDL, " +
                      describe(table.result) + " in the table");
    }
    if (idl.params.size() != table.params.size()) {
        out.push_back(where + std::to_string(idl.params.size()) + " parameters in the IDL, " +
                      std::to_string(table.params.size()) + " in the table");
    }
    for (size_t i = 0; i < std::min(idl.params.size(), table.params.size()); ++i) {
        const ParamInfo& a = idl.params[i];
        const ParamInfo& b = table.params[i];
        const std::string at = where + "parameter " + std::to_string(i + 1) + " (" + b.name + "): ";
        if (a.name != b.name) out.push_back(at + "named " + a.name + " in the IDL");
        if (a.type != b.type) {
            out.push_back(at + "type " + host::paramTypeName(a.type) + " in the IDL, " +
                          host::paramTypeName(b.type) + " in the table");
        }
        if (a.byRef != b.byRef) {
            out.push_back(at + (a.byRef ? "by reference" : "by value") + " in the IDL, " +
                          (b.byRef ? "by reference" : "by value") + " in the table");
        }
        if (a.optional != b.optional) {
            out.push_back(at + (a.optional ? "optional" : "required") + " in the IDL, " +
                          (b.optional ? "optional" : "required") + " in the table");
        } else if (a.optional && !(a.defaultValue == b.defaultValue)) {
            out.push_back(at + "default " + describe(a.defaultValue) + " in the IDL, " +
                          describe(b.defaultValue) + " in the table");
        }
    }
}

// The differences between a described dispatch interface and event interface and a dispatch
// table, with the members missing on either side.
std::vector<std::string> differences(const IdlLibrary& lib, const InterfaceInfo& table) {
    std::vector<std::string> out;
    const IdlInterface* itf = lib.findInterface(table.name);
    const IdlInterface* events = lib.findInterface(table.eventInterface);
    if (!itf) out.push_back("interface " + table.name + " is not in the IDL");
    if (!events) out.push_back("event interface " + table.eventInterface + " is not in the IDL");
    if (!itf || !events) return out;

    for (const MemberInfo& m : table.members) {
        if (const MemberInfo* d = itf->find(m.name, m.kind)) {
            compareMember(*d, m, kindName(m.kind), out);
        } else {
            out.push_back(std::string(kindName(m.kind)) + " " + m.name + ": not in the IDL");
        }
    }
    for (const MemberInfo& d : itf->members) {
        if (!table.find(d.name, d.kind)) {
            out.push_back(std::string(kindName(d.kind)) + " " + d.name + ": only in the IDL");
        }
    }

    // Events compare as methods with [in] string parameters and no result.
    for (const host::EventInfo& e : table.events) {
        MemberInfo expected{e.name, e.dispid, MemberKind::Method, {}, std::nullopt, {}};
        for (const std::string& p : e.params) {
            expected.params.push_back({p, host::ParamType::String, false, false, {}});
        }
        if (const MemberInfo* d = events->find(e.name, MemberKind::Method)) {
            compareMember(*d, expected, "event", out);
        } else {
            out.push_back("event " + e.name + ": not in the IDL");
        }
    }
    for (const MemberInfo& d : events->members) {
        bool known = false;
        for (const host::EventInfo& e : table.events)
            known = known || host::sameName(e.name, d.name);
        if (!known || d.kind != MemberKind::Method) {
            out.push_back("event " + d.name + ": only in the IDL");
        }
    }
    return out;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += "\n  " + l;
    return s;
}

TEST(Interface, IdentitiesOfTheLibrary) {
    const IdlLibrary& lib = embeddedLibrary();
    EXPECT_EQ(lib.name, "Corvane");
    EXPECT_EQ(lib.uuid, "27BC18A3-A88A-45F1-8130-993176FD901B");
    EXPECT_EQ(lib.versionMajor, 1);
    EXPECT_EQ(lib.versionMinor, 0);
    EXPECT_EQ(lib.lcid, 1033u);

    struct Coclass {
        const char* name;
        const char* uuid;
        const char* incoming;
        const char* incomingUuid;
        const char* events;
        const char* eventsUuid;
    };
    const Coclass coclasses[] = {
        {"DEREdededUriderav", "4347520A-1DA4-44A2-9EE4-3BC0E4D81054", "_DEREdededUriderav",
         "3D225824-3B58-4F66-AEF6-AB337A067AFA", "__DEREdededUriderav",
         "B83D9E08-F962-4543-B864-4AE66B8117E3"},
        {"VERIrazarUravuduz", "1B5BA1BF-3DBB-49A4-A32E-28D162AEFDDD", "_VERIrazarUravuduz",
         "711CC8F5-5042-4382-8223-6C8837786D43", "__VERIrazarUravuduz",
         "4CA2EE46-856C-4296-BCD9-DBFCCE6A8E46"},
    };
    ASSERT_EQ(lib.coclasses.size(), std::size(coclasses));
    for (const Coclass& c : coclasses) {
        SCOPED_TRACE(c.name);
        const host::IdlCoclass* cls = lib.findCoclass(c.name);
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(cls->uuid, c.uuid);
        EXPECT_EQ(cls->defaultInterface(), c.incoming);
        EXPECT_EQ(cls->defaultSource(), c.events);
        const IdlInterface* incoming = lib.findInterface(c.incoming);
        const IdlInterface* events = lib.findInterface(c.events);
        ASSERT_TRUE(incoming && events);
        EXPECT_EQ(incoming->uuid, c.incomingUuid);
        EXPECT_EQ(events->uuid, c.eventsUuid);
        EXPECT_TRUE(events->dispinterface);
        // Events are numbered from 1 in declaration order.
        for (size_t i = 0; i < events->members.size(); ++i) {
            EXPECT_EQ(events->members[i].dispid, int32_t(i + 1)) << events->members[i].name;
        }
    }

    using Values = std::vector<std::pair<std::string, int32_t>>;
    const host::IdlEnum* theme = lib.findEnum("ThemeEnum");
    const host::IdlEnum* imageSize = lib.findEnum("ImageSizeEnum");
    ASSERT_TRUE(theme && imageSize);
    EXPECT_EQ(theme->uuid, "8B544481-3601-4559-ABE3-5007BF7F9893");
    EXPECT_EQ(theme->values, (Values{{"Black", 0}, {"Blue", 1}, {"Silver", 2}}));
    EXPECT_EQ(imageSize->uuid, "24BDE401-D841-4BFF-831A-ED56DD10DCC0");
    EXPECT_EQ(imageSize->values,
              (Values{{"SizeNormal", 0}, {"Size160", 1}, {"Size240", 2}, {"Size320", 3}}));
}

TEST(Interface, MainControlDescriptionMatchesTheDispatchTable) {
    const InterfaceInfo& table = controlInterface();
    EXPECT_EQ(table.name, "_DEREdededUriderav");
    EXPECT_EQ(table.eventInterface, "__DEREdededUriderav");
    const std::vector<std::string> diffs = differences(embeddedLibrary(), table);
    EXPECT_TRUE(diffs.empty()) << diffs.size() << " differences:" << joined(diffs);
}

TEST(Interface, ClassicControlDescriptionMatchesTheDispatchTable) {
    const InterfaceInfo& table = classic::classicInterface();
    EXPECT_EQ(table.name, "_VERIrazarUravuduz");
    EXPECT_EQ(table.eventInterface, "__VERIrazarUravuduz");
    const std::vector<std::string> diffs = differences(embeddedLibrary(), table);
    EXPECT_TRUE(diffs.empty()) << diffs.size() << " differences:" << joined(diffs);
}

// The comparison itself: a description with five planted faults reports each of them.
TEST(Interface, ComparisonReportsEveryPlantedFault) {
    std::string text = embeddedIdlText();
    auto plant = [&](const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    plant("[id(0x60030020)]", "[id(0x60030021)]");
    plant("TabSearch([in] BSTR zID", "TabSearch([in, out] BSTR* zID");
    plant("defaultvalue(1355)", "defaultvalue(1356)");
    plant("[id(0x60030066)]\n        HRESULT ComboBoxClear([in] BSTR ComboName);\n", "");
    plant("ComboClick([in] BSTR ComboName, [in] BSTR Text)",
          "ComboClick([in] BSTR ComboName, [in] BSTR Txt)");

    const std::vector<std::string> diffs = differences(host::readIdl(text), controlInterface());
    const char* const expected[] = {
        "method Refresh: dispid 0x60030021 in the IDL, 0x60030020 in the table",
        "method TabSearch: parameter 1 (zID): by reference in the IDL, by value in the table",
        "method AddDatePicker: parameter 6 (DatePickerWidth): default Long 1356 in the IDL, Long "
        "1355 in the table",
        "method ComboBoxClear: not in the IDL",
        "event ComboClick: parameter 2 (Text): named Txt in the IDL",
    };
    EXPECT_EQ(diffs, std::vector<std::string>(std::begin(expected), std::end(expected)))
        << joined(diffs);
}

}  // namespace
}  // namespace corvane::core
