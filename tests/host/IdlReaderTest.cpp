// The IDL reader: what a description's members, parameters and defaults become, and the line a
// malformed description is rejected at.
#include <gtest/gtest.h>

#include <string>

#include "host/HostError.h"
#include "host/IdlReader.h"

namespace corvane::host {
namespace {

// Feeds interface descriptions as text to readIdl and checks both outcomes: the enums, interfaces
// and coclasses it returns, and the HostError it throws. The three reading tests parse this same
// sample afresh and then look up interfaces, coclasses and members by name, members by kind as
// well, so a change to this text can alter counts and values expected in several tests. The error
// test uses small texts of its own, mostly built through inInterface, and matches the line number
// and a fragment of the description. No state passes between the tests, so they can run in any
// order.
const char* const kSample = R"(/* A library with one of everything the reader maps. */
[uuid({27bc18a3-a88a-45f1-8130-993176fd901b}), version(2.5), lcid(0x409), helpstring("Sample")]
library Sample {
    importlib("stdole2.tlb");
    interface _Thing;
    typedef [uuid(8B544481-3601-4559-ABE3-5007BF7F9893)]
    enum tagTheme { Black, Blue = 5, Silver } ThemeEnum;

    [odl, uuid(3D225824-3B58-4F66-AEF6-AB337A067AFA), dual]
    interface _Thing : IDispatch {
        [id(0x6003000A)]
        HRESULT Go([in] BSTR zID,                                   // by value
                   [in, out, optional, defaultvalue(-1)] VARIANT_BOOL* on,
                   [in, optional, defaultvalue(0x10)] long size,
                   [in, optional, defaultvalue("a \"b\"")] BSTR text,
                   [in, out, optional, defaultvalue(Silver)] ThemeEnum* theme,
                   [in, optional, defaultvalue(70000)] VARIANT big,
                   [in, optional] VARIANT missing,
                   [out, retval] short*);
        [id(0x68030000), propget] HRESULT Font([out, retval] Font**);
        [id(0x68030000), propputref] HRESULT Font([in] Font* NewValue);
        [id(-4)] HRESULT Take([in, out] IPictureDisp** pic, [in] IDispatch* owner);
    };

    [uuid(B83D9E08-F962-4543-B864-4AE66B8117E3)]
    dispinterface __Thing {
        properties:
            [id(7)] long Count;
            [id(8), readonly] BSTR Name;
        methods:
            [id(1)] void Clicked([in] BSTR Id, [in] BSTR Caption);
            [id(2)] VARIANT_BOOL Ask(void);
    };

    [uuid(4347520A-1DA4-44A2-9EE4-3BC0E4D81054), control]
    coclass Thing {
        [default] interface _Thing;
        [default, source] dispinterface __Thing;
    };
};
)";

TEST(IdlReader, ReadsIdentitiesEnumsAndCoclasses) {
    const IdlLibrary lib = readIdl(kSample);
    EXPECT_EQ(lib.name, "Sample");
    // The sample writes this uuid in braces and lower case; the expected form is bare and upper
    // case.
    EXPECT_EQ(lib.uuid, "27BC18A3-A88A-45F1-8130-993176FD901B");
    // The version becomes two whole numbers, split at the dot, and not the fraction 2.5.
    EXPECT_EQ(lib.versionMajor, 2);
    EXPECT_EQ(lib.versionMinor, 5);
    // The sample writes 0x409, which is 4 * 256 + 9 = 1033, so hexadecimal attribute values are
    // covered too.
    EXPECT_EQ(lib.lcid, 1033u);

    ASSERT_EQ(lib.enums.size(), 1u);
    using Values = std::vector<std::pair<std::string, int32_t>>;
    // A name without a value takes the one before it plus 1, starting from 0: Black is 0, Blue is
    // set to 5, so Silver is 6 and not 2.
    EXPECT_EQ(lib.enums[0].values, (Values{{"Black", 0}, {"Blue", 5}, {"Silver", 6}}));

    // The forward declaration adds no interface of its own.
    ASSERT_EQ(lib.interfaces.size(), 2u);
    // Interfaces keep the order of the text, _Thing before __Thing. The count is asserted first
    // because these lines index without a check.
    EXPECT_FALSE(lib.interfaces[0].dispinterface);
    EXPECT_EQ(lib.interfaces[0].base, "IDispatch");
    EXPECT_TRUE(lib.interfaces[1].dispinterface);

    const IdlCoclass* thing = lib.findCoclass("Thing");
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->uuid, "4347520A-1DA4-44A2-9EE4-3BC0E4D81054");
    // Plain [default] marks the interface the object implements; [default, source] marks the one
    // it raises its events through.
    EXPECT_EQ(thing->defaultInterface(), "_Thing");
    EXPECT_EQ(thing->defaultSource(), "__Thing");
}

TEST(IdlReader, ReadsParametersDirectionsAndDefaults) {
    const IdlLibrary lib = readIdl(kSample);
    const IdlInterface& itf = *lib.findInterface("_Thing");
    // The sample declares Go and the lookup asks for go, so find has to ignore case.
    const MemberInfo* go = itf.find("go", MemberKind::Method);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->dispid, 0x6003000A);
    // The result type comes from the [out, retval] short* parameter with its pointer level taken
    // off, not from the HRESULT in front of the name.
    ASSERT_EQ(go->result, ParamType::Integer);

    struct Expected {
        const char* name;
        ParamType type;
        bool byRef;
        bool optional;
        Variant defaultValue;
    };
    // The rows follow the order of Go's declaration, since the loop below pairs them with params
    // by index. Defaults take the type of their parameter: -1 for a VARIANT_BOOL becomes True,
    // 0x10 becomes the Long 16, and the name Silver resolves to 6 through the enum. The empty
    // Variant stands for no default, so "missing" differs from "zID" in its optional flag and its
    // type.
    const Expected expected[] = {
        {"zID", ParamType::String, false, false, {}},
        {"on", ParamType::Boolean, true, true, Variant::boolean(true)},
        {"size", ParamType::Long, false, true, Variant(int32_t{16})},
        {"text", ParamType::String, false, true, Variant("a \"b\"")},
        {"theme", ParamType::ThemeEnum, true, true, Variant(int32_t{6})},
        {"big", ParamType::Variant, false, true, Variant(int32_t{70000})},
        {"missing", ParamType::Variant, false, true, {}},
    };
    // Go is written with eight parameters but has seven rows here, because the retval one becomes
    // the result. A wrong count stops the test before params is indexed.
    ASSERT_EQ(go->params.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const ParamInfo& p = go->params[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(p.name, expected[i].name);
        EXPECT_EQ(p.type, expected[i].type);
        EXPECT_EQ(p.byRef, expected[i].byRef);
        EXPECT_EQ(p.optional, expected[i].optional);
        EXPECT_EQ(p.defaultValue, expected[i].defaultValue) << p.defaultValue.typeName();
    }

    // An object type's own pointer is not a by-reference level; a second one is.
    const MemberInfo* putRef = itf.find("Font", MemberKind::PropertyPutRef);
    // The getter and the putref share the name Font and one id, so the kind is what tells them
    // apart.
    ASSERT_NE(putRef, nullptr);
    EXPECT_EQ(putRef->params.at(0).type, ParamType::Font);
    EXPECT_FALSE(putRef->params.at(0).byRef);
    EXPECT_EQ(itf.find("Font", MemberKind::PropertyGet)->result, ParamType::Font);
    const MemberInfo* take = itf.find("Take", MemberKind::Method);
    ASSERT_NE(take, nullptr);
    // Dispatch ids are signed, so the minus sign must survive.
    EXPECT_EQ(take->dispid, -4);
    EXPECT_EQ(take->params.at(0).type, ParamType::Picture);
    // Of the two stars in IPictureDisp**, one belongs to the object type and the other makes the
    // argument by reference. IDispatch* below has just the first.
    EXPECT_TRUE(take->params.at(0).byRef);
    EXPECT_EQ(take->params.at(1).type, ParamType::Object);
    EXPECT_FALSE(take->params.at(1).byRef);
    // Take has no retval parameter, so its HRESULT alone must leave the result empty.
    EXPECT_FALSE(take->result.has_value());
}

TEST(IdlReader, DispinterfacePropertiesAndMethodResults) {
    const IdlLibrary lib = readIdl(kSample);
    const IdlInterface& events = *lib.findInterface("__Thing");
    // Count gives a getter and a setter, the read-only Name a getter, and Clicked and Ask one
    // method each: 2 + 1 + 1 + 1 = 5.
    ASSERT_EQ(events.members.size(), 5u);
    const MemberInfo* count = events.find("Count", MemberKind::PropertyPut);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->dispid, 7);
    // The setter made from a property takes the new value as its parameter, with the property's
    // own type.
    EXPECT_EQ(count->params.at(0).type, ParamType::Long);
    EXPECT_EQ(events.find("Name", MemberKind::PropertyGet)->result, ParamType::String);
    EXPECT_EQ(events.find("Name", MemberKind::PropertyPut), nullptr);  // read-only
    const MemberInfo* clicked = events.find("Clicked", MemberKind::Method);
    ASSERT_NE(clicked, nullptr);
    // In a dispinterface the type before the name is the result itself: void gives none here, and
    // VARIANT_BOOL gives Boolean for Ask below.
    EXPECT_FALSE(clicked->result.has_value());
    EXPECT_EQ(clicked->params.size(), 2u);
    EXPECT_EQ(events.find("Ask", MemberKind::Method)->result, ParamType::Boolean);
    // The word void between the parentheses means an empty list, not one parameter.
    EXPECT_TRUE(events.find("Ask", MemberKind::Method)->params.empty());
}

// A library whose dual interface holds BODY, starting at line 5.
std::string inInterface(const std::string& body) {
    // Four lines come before the body. Adding or removing one shifts the expected line of the
    // cases built with this function.
    return "[uuid(00000000-0000-0000-0000-000000000001)]\n"
           "library L {\n"
           "    [uuid(00000000-0000-0000-0000-000000000002)]\n"
           "    interface I : IDispatch {\n" +
           body +
           "    };\n"
           "};\n";
}

TEST(IdlReader, MalformedTextNamesTheLine) {
    struct Case {
        const char* what;
        std::string text;
        int line;
        const char* message;  // a fragment of the description
    };
    const Case cases[] = {
        {"missing semicolon", inInterface("[id(1)] HRESULT A()\n[id(2)] HRESULT B();\n"), 6,
         "expected ';'"},
        {"unsupported type", inInterface("[id(1)] HRESULT A(\n  [in] float x);\n"), 6,
         "unsupported type 'float'"},
        {"out without pointer", inInterface("[id(1)] HRESULT A([in, out] BSTR x);\n"), 5,
         "not passed through a pointer"},
        {"in through pointer", inInterface("[id(1)] HRESULT A([in] long* x);\n"), 5, "[in] only"},
        {"no direction", inInterface("[id(1)] HRESULT A(BSTR x);\n"), 5, "neither [in] nor [out]"},
        {"no dispatch id", inInterface("\n[propget] HRESULT A([out, retval] long*);\n"), 6,
         "has no id"},
        {"dispatch id reused", inInterface("[id(1)] HRESULT A();\n[id(1)] HRESULT B();\n"), 6,
         "already used by A"},
        {"accessors disagree",
         inInterface("[id(1), propget] HRESULT A([out, retval] long*);\n"
                     "[id(2), propput] HRESULT A([in] long v);\n"),
         6, "different ids"},
        {"declared twice", inInterface("[id(1)] HRESULT A();\n[id(1)] HRESULT A();\n"), 6,
         "declared twice"},
        {"get without result", inInterface("[id(1), propget] HRESULT A();\n"), 5, "no result"},
        {"required after optional",
         inInterface("[id(1)] HRESULT A([in, optional] VARIANT a,\n [in] long b);\n"), 6,
         "follows an optional"},
        {"retval not last", inInterface("[id(1)] HRESULT A([out, retval] long*,\n [in] long b);\n"),
         6, "follows the [out, retval]"},
        {"flag default", inInterface("[id(1)] HRESULT A([in, defaultvalue(1)] VARIANT_BOOL a);\n"),
         5, "does not fit VARIANT_BOOL"},
        {"short default overflows",
         inInterface("[id(1)] HRESULT A([in, defaultvalue(32768)] short a);\n"), 5,
         "does not fit short"},
        {"string default for long",
         inInterface("[id(1)] HRESULT A([in, defaultvalue(\"1\")] long a);\n"), 5, "does not fit"},
        {"dual member without HRESULT", inInterface("[id(1)] void A();\n"), 5, "return HRESULT"},
        {"enum not declared", inInterface("[id(1)] HRESULT A([in] ThemeEnum t);\n"), 5,
         "before it is declared"},
        {"unterminated string", inInterface("[id(1), helpstring(\"open\n)] HRESULT A();\n"), 5,
         "unterminated string"},
        {"unterminated comment", inInterface("/* never\nclosed\n"), 5, "unterminated comment"},
        {"malformed uuid", "[uuid(0000-0000)]\nlibrary L {};\n", 1, "malformed uuid"},
        {"no uuid", "[version(1.0)]\nlibrary L {};\n", 2, "has no uuid"},
        {"unexpected character", "[uuid(00000000-0000-0000-0000-000000000001)]\nlibrary L {\n#\n};",
         3, "unexpected character '#'"},
        {"library not closed",
         "[uuid(00000000-0000-0000-0000-000000000001)]\nlibrary L {\n importlib(\"x\");\n", 3,
         "missing '}'"},
        {"coclass names an unknown interface",
         "[uuid(00000000-0000-0000-0000-000000000001)]\nlibrary L {\n"
         "[uuid(00000000-0000-0000-0000-000000000003)] coclass C {\n"
         "  [default] interface Nowhere;\n};\n};\n",
         4, "undefined interface Nowhere"},
        {"coclass names the wrong kind",
         "[uuid(00000000-0000-0000-0000-000000000001)]\nlibrary L {\n"
         "[uuid(00000000-0000-0000-0000-000000000002)] dispinterface E { methods: };\n"
         "[uuid(00000000-0000-0000-0000-000000000003)] coclass C {\n"
         "  [default] interface E;\n};\n};\n",
         5, "wrong kind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            readIdl(c.text);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const HostError& e) {
            EXPECT_EQ(e.number(), err::BadFileFormat);
            const std::string prefix = "line " + std::to_string(c.line) + ": ";
            EXPECT_EQ(e.description().substr(0, prefix.size()), prefix) << e.description();
            EXPECT_NE(e.description().find(c.message), std::string::npos) << e.description();
        }
    }
}

}  // namespace
}  // namespace corvane::host
