// The identities the dispatch tables give the type library: the library, the coclasses, their
// interfaces and event interfaces and the enumerations carry their fixed uuids, events are
// numbered from 1, and every enumeration a member takes is one the library declares.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "classic/ClassicInterface.h"
#include "core/ControlInterface.h"

namespace corvane::core {
namespace {

using host::InterfaceInfo;
using host::LibraryInfo;
using host::ParamType;

// Only the types listed here get the declaration check in the second test. A further enumeration
// type has to be added to this condition, or members that use it pass unchecked.
bool isEnum(ParamType t) {
    return t == ParamType::ThemeEnum || t == ParamType::ImageSizeEnum;
}

TEST(Interface, IdentitiesOfTheLibrary) {
    const LibraryInfo& lib = typeLibrary();
    EXPECT_EQ(lib.name, "Corvane");
    EXPECT_EQ(lib.attributes.uuid, "27BC18A3-A88A-45F1-8130-993176FD901B");
    EXPECT_EQ(lib.attributes.versionMajor, 1);
    EXPECT_EQ(lib.attributes.versionMinor, 0);
    EXPECT_EQ(lib.lcid, 1033u);

    // One row of expected values: table points at the live dispatch table, and the strings are
    // what it must report. The incoming interface name has one leading underscore, the event
    // interface name two.
    struct Coclass {
        const InterfaceInfo* table;
        const char* name;
        const char* uuid;
        const char* incoming;
        const char* incomingUuid;
        const char* events;
        const char* eventsUuid;
    };
    const Coclass coclasses[] = {
        {&controlInterface(), "DEREdededUriderav", "4347520A-1DA4-44A2-9EE4-3BC0E4D81054",
         "_DEREdededUriderav", "3D225824-3B58-4F66-AEF6-AB337A067AFA", "__DEREdededUriderav",
         "B83D9E08-F962-4543-B864-4AE66B8117E3"},
        {&classic::classicInterface(), "VERIrazarUravuduz", "1B5BA1BF-3DBB-49A4-A32E-28D162AEFDDD",
         "_VERIrazarUravuduz", "711CC8F5-5042-4382-8223-6C8837786D43", "__VERIrazarUravuduz",
         "4CA2EE46-856C-4296-BCD9-DBFCCE6A8E46"},
    };
    for (const Coclass& c : coclasses) {
        SCOPED_TRACE(c.name);
        const InterfaceInfo& t = *c.table;
        EXPECT_EQ(t.coclass, c.name);
        EXPECT_EQ(t.coclassAttributes.uuid, c.uuid);
        EXPECT_TRUE(t.coclassAttributes.control);
        EXPECT_EQ(t.name, c.incoming);
        EXPECT_EQ(t.attributes.uuid, c.incomingUuid);
        // The three flags share one expectation, so a failure does not tell which of them is off.
        EXPECT_TRUE(t.attributes.dual && t.attributes.hidden && t.attributes.oleautomation);
        EXPECT_EQ(t.eventInterface, c.events);
        EXPECT_EQ(t.eventAttributes.uuid, c.eventsUuid);
        // Events are numbered from 1 in declaration order.
        for (size_t i = 0; i < t.events.size(); ++i) {
            // The index starts at 0, so events[0] must carry 1 and events[2] must carry 3. An
            // event inserted in the middle, or a gap in the numbers, fails here.
            EXPECT_EQ(t.events[i].dispid, int32_t(i + 1)) << t.events[i].name;
        }
    }

    using Values = std::vector<std::pair<std::string, int32_t>>;
    const host::EnumInfo* theme = lib.findEnum("ThemeEnum");
    const host::EnumInfo* imageSize = lib.findEnum("ImageSizeEnum");
    // Both pointers are dereferenced below, so a missing enumeration has to end the test here.
    ASSERT_TRUE(theme && imageSize);
    EXPECT_EQ(lib.enums.size(), 2u);
    EXPECT_EQ(theme->attributes.uuid, "8B544481-3601-4559-ABE3-5007BF7F9893");
    // The vectors compare names, numbers and order together. The outer parentheses keep the commas
    // inside the braces from splitting the macro's arguments.
    EXPECT_EQ(theme->values, (Values{{"Black", 0}, {"Blue", 1}, {"Silver", 2}}));
    EXPECT_EQ(imageSize->attributes.uuid, "24BDE401-D841-4BFF-831A-ED56DD10DCC0");
    EXPECT_EQ(imageSize->values,
              (Values{{"SizeNormal", 0}, {"Size160", 1}, {"Size240", 2}, {"Size320", 3}}));
}

TEST(Interface, EveryMemberIsDescribedAndItsEnumerationsDeclared) {
    for (const InterfaceInfo* t : {&controlInterface(), &classic::classicInterface()}) {
        SCOPED_TRACE(t->name);
        for (const host::MemberInfo& m : t->members) {
            EXPECT_FALSE(m.description.empty()) << m.name;
            std::vector<ParamType> types;
            for (const host::ParamInfo& p : m.params) types.push_back(p.type);
            // A result is optional; where there is one, it joins the parameter types so that the
            // same check covers both.
            if (m.result) types.push_back(*m.result);
            for (ParamType type : types) {
                if (isEnum(type)) {
                    // The lookup goes by name, so the text paramTypeName gives must match the name
                    // under which the library declares the enumeration.
                    EXPECT_NE(typeLibrary().findEnum(host::paramTypeName(type)), nullptr) << m.name;
                }
            }
        }
        for (const host::EventInfo& e : t->events) EXPECT_FALSE(e.description.empty()) << e.name;
    }
}

}  // namespace
}  // namespace corvane::core
