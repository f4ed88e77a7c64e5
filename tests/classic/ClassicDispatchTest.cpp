// The classic control reached late-bound, as a script or a container does: results and
// by-reference write-back through the dispatch table, optional arguments, conversions that fail
// the call before the control is touched, and the object-only ImageList.
#include <gtest/gtest.h>

#include <string>

#include "ClassicFixture.h"

namespace corvane::classic {
namespace {

using host::Args;
using host::Variant;
using test::ClassicRibbon;
using test::hostErrorOf;

TEST(ClassicDispatch, AddWritesCleanedTextsBackThroughTheArguments) {
    ClassicRibbon r;
    Args tab{Variant("home"), Variant("Page\r\nLayout")};
    const Variant result = r.control().call("AddTab", tab);
    EXPECT_EQ(result, Variant::boolean(false));
    EXPECT_EQ(tab[1], Variant("Page Layout"));
    EXPECT_EQ(tab[0], Variant("home"));

    // zMore and zToolTip left out: no drop-down mark, the caption as tooltip, which goes back
    // into the caption argument on one line while the record keeps the break.
    Args button{Variant("new"), Variant("grp"), Variant("New\r\nFile"), Variant(int16_t(1))};
    EXPECT_EQ(r.control().call("AddButton", button), Variant::boolean(false));
    EXPECT_EQ(button.size(), 6u);
    EXPECT_EQ(button[2], Variant("New File"));
    const ClassicButtonRecord& b = r.state().classicButtons[0];
    EXPECT_EQ(b.Caption, "New\r\nFile");
    EXPECT_EQ(b.ToolTip, "New File");
    EXPECT_EQ(b.More, host::False);

    // Arguments the call did not change keep their type.
    Args top{Variant("save"), Variant("Save"), Variant(int32_t(2))};
    r.control().call("AddTopButton", top);
    EXPECT_EQ(top[2], Variant(int32_t(2)));
}

TEST(ClassicDispatch, ArgumentsThatDoNotConvertFailTheCallAndRecordNothing) {
    struct Case {
        const char* name;
        Args args;
        int number;
    };
    const Case cases[] = {
        {"picture not a number",
         {Variant("b"), Variant("grp"), Variant("Cut"), Variant("first")},
         13},
        {"picture beyond 16 bits",
         {Variant("b"), Variant("grp"), Variant("Cut"), Variant(int32_t(40000))},
         6},
        {"caption missing", {Variant("b"), Variant("grp")}, 449},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClassicRibbon r;
        Args args = c.args;
        EXPECT_EQ(hostErrorOf([&] { r.control().call("AddButton", args); }).number(), c.number);
        EXPECT_EQ(r.state().classicButtonCount, 0);
    }
}

TEST(ClassicDispatch, FailedCallLeavesTheCallersArguments) {
    ClassicRibbon r;
    r.control().ImageList(nullptr);
    Args args{Variant("b"), Variant("grp"), Variant("New\r\nFile"), Variant(int16_t(1))};
    EXPECT_EQ(hostErrorOf([&] { r.control().call("AddButton", args); }).number(), 91);
    EXPECT_EQ(args[2], Variant("New\r\nFile"));
}

TEST(ClassicDispatch, ImageListTakesAnObjectOrNothing) {
    ClassicRibbon r;
    EXPECT_EQ(hostErrorOf([&] { r.control().put("ImageList", Variant("list")); }).number(), 13);
    EXPECT_NE(r.state().classicImageList, nullptr);  // a refused value changes nothing

    r.control().put("ImageList", Variant::nothing());
    EXPECT_EQ(r.state().classicImageList, nullptr);
    EXPECT_EQ(hostErrorOf([&] { r.control().put("Icon", Variant(int16_t(1))); }).number(), 91);
}

TEST(ClassicDispatch, PropertiesReadAndWriteByName) {
    ClassicRibbon r;
    EXPECT_EQ(r.control().get("Caption"), Variant(""));
    r.control().put("ShowCustomMenu", Variant::boolean(true));
    EXPECT_EQ(r.control().get("ShowCustomMenu"), Variant::boolean(true));
    r.control().put("Icon", Variant(int16_t(2)));
    EXPECT_EQ(r.single("Logo").picture(), r.images().picture(2));
    // There is no ImageList read and no member of another name.
    EXPECT_EQ(hostErrorOf([&] { r.control().get("ImageList"); }).number(), 438);
    EXPECT_EQ(hostErrorOf([&] { r.control().get("Clear"); }).number(), 438);
}

}  // namespace
}  // namespace corvane::classic
