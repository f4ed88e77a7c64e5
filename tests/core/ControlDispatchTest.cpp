// Late-bound use of the main control: get, put and call go through its dispatch table, convert
// their arguments with the host conversions and reach the typed members.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RecordingSite.h"
#include "core/ControlInterface.h"
#include "core/DEREdededUriderav.h"
#include "host/HostError.h"

namespace corvane::core {
namespace {

using host::Variant;
using test::hostErrorOf;
using test::RecordingSite;

TEST(ControlDispatch, PropertiesRoundTripAndSendTheirNotices) {
    RecordingSite site;
    DEREdededUriderav c(&site);
    host::Object& late = c;

    late.put("ImageSize", Variant(int16_t(2)));
    late.put("usepermissions", Variant::boolean(true));  // names ignore case
    late.put("Permissions", Variant("a;b"));
    late.put("ShowCustomMenu", Variant(int32_t(-1)));
    EXPECT_EQ(site.notices, (std::vector<std::string>{"ImageSize", "UsePermissions", "Permissions",
                                                      "ShowCustomMenu"}));

    EXPECT_EQ(late.get("ImageSize"), Variant(int32_t(2)));
    EXPECT_EQ(late.get("UsePermissions"), Variant::boolean(true));
    EXPECT_EQ(late.get("Permissions"), Variant("a;b"));
    EXPECT_EQ(late.get("ShowCustomMenu"), Variant::boolean(true));
    c.state().Caption = "Title";
    EXPECT_EQ(late.get("Caption"), Variant("Title"));

    // A value that fits 32 but not 16 bits gets through the call and is then skipped.
    late.put("ImageSize", Variant(int32_t(70000)));
    EXPECT_EQ(c.ImageSize(), 2);
}

TEST(ControlDispatch, FontAndParentFormAreObjectProperties) {
    DEREdededUriderav c;
    host::Object& late = c;
    EXPECT_EQ(late.get("Font").toObject(), c.Font());

    auto given = host::makeFont("Verdana", 14);
    late.put("Font", Variant(given));  // the put by reference is the only put Font has
    EXPECT_EQ(c.Font()->desc().name, "Verdana");
    EXPECT_EQ(c.Font()->desc().size, 14);
    EXPECT_NE(c.Font(), given);

    auto form = std::make_shared<host::Object>();
    late.put("ParentForm", Variant(form));
    EXPECT_EQ(c.state().parentForm.toObject(), form);
}

TEST(ControlDispatch, ClearThroughCall) {
    DEREdededUriderav c;
    c.state().appendTab({"t", "T", host::True});
    c.surface().array("TabMouse").load(1);
    host::Args none;
    EXPECT_TRUE(c.call("Clear", none).isEmpty());
    EXPECT_EQ(c.state().tabCount, 0);
    EXPECT_EQ(c.surface().array("TabMouse").count(), 1);
}

TEST(ControlDispatch, FailuresOfTheCallReachTheCaller) {
    struct Case {
        const char* what;
        int error;
        void (*run)(host::Object&);
    };
    const Case cases[] = {
        {"unknown get", 438, [](host::Object& o) { o.get("NoSuchMember"); }},
        {"unknown put", 438, [](host::Object& o) { o.put("NoSuchMember", Variant(1)); }},
        {"unknown call", 438, [](host::Object& o) { o.call("NoSuchMember"); }},
        {"get of a set-only property", 438, [](host::Object& o) { o.get("Theme"); }},
        {"text for a flag", 13, [](host::Object& o) { o.put("UsePermissions", Variant("yes")); }},
        {"text for a size", 13, [](host::Object& o) { o.put("ImageSize", Variant("big")); }},
        {"beyond 32 bits", 6, [](host::Object& o) { o.put("ImageSize", Variant(3.0e9)); }},
        {"number as the parent form", 13,
         [](host::Object& o) { o.put("ParentForm", Variant(int16_t(5))); }},
        {"empty as the font", 13, [](host::Object& o) { o.put("Font", Variant()); }},
        {"object as the permissions", 13,
         [](host::Object& o) { o.put("Permissions", Variant(std::make_shared<host::Object>())); }},
        {"argument too many", 450,
         [](host::Object& o) {
             host::Args one{Variant(1)};
             o.call("Clear", one);
         }},
    };
    for (const Case& k : cases) {
        RecordingSite site;
        DEREdededUriderav c(&site);
        c.ImageSize(1);
        site.notices.clear();
        EXPECT_EQ(hostErrorOf([&] { k.run(c); }), k.error) << k.what;
        // A call that fails in its arguments changes nothing and sends nothing.
        EXPECT_EQ(c.ImageSize(), 1) << k.what;
        EXPECT_EQ(c.UsePermissions(), host::False) << k.what;
        EXPECT_TRUE(site.notices.empty()) << k.what;
    }
}

TEST(ControlDispatch, DeclaredOnlyMembersRaise438) {
    // A member without a typed call behind it must say so instead of doing nothing.
    for (const host::MemberInfo& m : controlInterface().members) {
        if (m.invoke) continue;
        DEREdededUriderav c;
        host::Args args;
        for (const host::ParamInfo& p : m.params) args.push_back(p.defaultValue);
        EXPECT_EQ(hostErrorOf([&] { host::invokeMember(m, c, args); }), 438) << m.name;
    }
}

}  // namespace
}  // namespace corvane::core
