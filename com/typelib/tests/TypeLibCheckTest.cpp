// The type library check: the library the build wrote agrees with the dispatch tables, and every
// kind of difference between a library and the tables is reported by name, whether the tables
// are changed (the check run on a modified copy) or the library is (written from a modified copy).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "classic/ClassicInterface.h"
#include "com/typelib/TypeLibCheck.h"
#include "com/typelib/TypeLibSupport.h"
#include "com/typelib/TypeLibWriter.h"
#include "core/ControlInterface.h"
#include "host/win/Com.h"

namespace corvane::com::typelib {
namespace {

using host::MemberInfo;
using host::MemberKind;
using host::ParamType;
using host::Variant;
using host::win::ComPtr;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Copies of both controls' tables and of the library's, to change before a check or a write.
struct Tables {
    // Held by value: a change made in one case reaches neither the originals nor the next case.
    host::LibraryInfo library = core::typeLibrary();
    host::InterfaceInfo control = core::controlInterface();
    host::InterfaceInfo classic = classic::classicInterface();

    // The pointers lead into this object and last no longer than it does. The order is the one the
    // library is written in, and the check compares type positions against it.
    std::vector<const host::InterfaceInfo*> controls() const { return {&control, &classic}; }
};

// A property's accessors share one name, so the kind is part of the lookup. An unknown name
// throws, which keeps a misspelt case from passing as a table without changes.
MemberInfo& member(host::InterfaceInfo& t, const std::string& name,
                   MemberKind kind = MemberKind::Method) {
    for (MemberInfo& m : t.members) {
        if (m.name == name && m.kind == kind) return m;
    }
    throw std::logic_error("no member " + name);
}

host::ParamInfo& param(MemberInfo& m, const std::string& name) {
    for (host::ParamInfo& p : m.params) {
        if (p.name == name) return p;
    }
    throw std::logic_error("no parameter " + name);
}

void removeMember(host::InterfaceInfo& t, const std::string& name) {
    // Goes by name alone, so all accessors of a property disappear together.
    std::erase_if(t.members, [&](const MemberInfo& m) { return m.name == name; });
}

std::wstring tempFile(const wchar_t* name) {
    wchar_t dir[MAX_PATH];
    ::GetTempPathW(MAX_PATH, dir);
    // GetTempPathW returns the directory with its trailing backslash, so the name can follow
    // directly.
    return std::wstring(dir) + name;
}

// Holds the built library for all tests of the suite and offers the check in both directions:
// check() sets that library against changed tables, checkWritten() sets a library written from
// changed tables against the original ones.
class TypeLibCheckTest : public ::testing::Test {
protected:
    // Loaded once for the suite, since the tests only read it. A failed load leaves null here and
    // is reported by SetUp().
    static void SetUpTestSuite() { built_ = loadTypeLibrary(windowsPath(CORVANE_TLB_FILE)); }
    static void TearDownTestSuite() {
        if (built_) built_->Release();
        built_ = nullptr;
    }
    // A fatal failure in SetUp() keeps the test body from running, so no test passes a null
    // library to the check.
    void SetUp() override { ASSERT_NE(built_, nullptr) << "the built library does not load"; }

    static std::vector<std::string> check(ITypeLib* lib, const Tables& tables,
                                          SYSKIND syskind = buildSyskind()) {
        return checkTypeLibrary(lib, tables.library, tables.controls(), syskind);
    }

    // The check of a library written from the given tables against the unchanged ones.
    static std::vector<std::string> checkWritten(const Tables& written) {
        const std::wstring path = tempFile(L"corvane-tlb-check.tlb");
        // An exception from the writer is not caught here and fails the calling test.
        writeTypeLibrary(written.library, written.controls(), buildSyskind(), path);
        ComPtr<ITypeLib> lib;
        *lib.out() = loadTypeLibrary(path);
        ::DeleteFileW(path.c_str());
        // Reported as a line of its own, so the caller's matcher shows it like any other
        // difference.
        if (!lib.get()) return {"the written library does not load"};
        // The changed side is now the library, so in the messages the value after "is" is the
        // changed one and the value after "the table gives" the original.
        return check(lib.get(), Tables{});
    }

    static ITypeLib* built_;
};

ITypeLib* TypeLibCheckTest::built_ = nullptr;

TEST_F(TypeLibCheckTest, BuiltLibraryAgreesWithTheTables) {
    // The baseline for the cases below: with no difference here, every line they report comes from
    // the planted change.
    EXPECT_THAT(check(built_, Tables{}), IsEmpty());
}

// The built library checked against tables with one planted change: exactly the lines that name
// the change.
TEST_F(TypeLibCheckTest, ChangedTablesAreReportedByName) {
    // One planted change and the complete list of lines it must produce, in order. A change that
    // shows in two properties, such as a lost by-reference flag, expects two lines.
    struct Case {
        const char* name;
        std::function<void(Tables&)> change;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"wrong dispatch id",
         [](Tables& t) { member(t.classic, "AddButton").dispid = 0x60030034; },
         {"_VERIrazarUravuduz.AddButton (method): dispatch id is 0x60030033, the table gives "
          "0x60030034"}},
        {"lost by-reference flag",
         [](Tables& t) { param(member(t.control, "AddTab"), "zID").byRef = false; },
         {"_DEREdededUriderav.AddTab (method): parameter 1 zID's type is BSTR*, the table gives "
          "BSTR",
          "_DEREdededUriderav.AddTab (method): parameter 1 zID's flags is [in, out], the table "
          "gives [in]"}},
        {"lost optional flag",
         [](Tables& t) {
             // The default is removed together with the flag, so the check reports both the flags
             // and the default.
             host::ParamInfo& p = param(member(t.control, "EditButton"), "zToolTip");
             p.optional = false;
             p.defaultValue = Variant();
         },
         {"_DEREdededUriderav.EditButton (method): parameter 5 zToolTip's flags is [in, out, "
          "optional, defaultvalue], the table gives [in, out]",
          "_DEREdededUriderav.EditButton (method): parameter 5 zToolTip's default is BSTR \"\", "
          "the table gives none"}},
        {"wrong Boolean default",
         [](Tables& t) {
             param(member(t.control, "FreezeWindow"), "boolAction").defaultValue =
                 Variant::boolean(false);
         },
         {"_DEREdededUriderav.FreezeWindow (method): parameter 2 boolAction's default is true, "
          "the table gives false"}},
        {"wrong string default",
         [](Tables& t) {
             param(member(t.classic, "AddButton"), "zToolTip").defaultValue = Variant("-");
         },
         {"_VERIrazarUravuduz.AddButton (method): parameter 6 zToolTip's default is BSTR \"\", "
          "the table gives BSTR \"-\""}},
        {"default of another type",
         [](Tables& t) {
             // The number stays 1355 and only its type changes from long to short, which shows
             // that the check compares the type of a default and not just its value.
             param(member(t.control, "AddDatePicker"), "DatePickerWidth").defaultValue =
                 Variant(int16_t(1355));
         },
         {"_DEREdededUriderav.AddDatePicker (method): parameter 6 DatePickerWidth's default is "
          "long 1355, the table gives short 1355"}},
        {"member missing from the library",
         [](Tables& t) {
             // A copy of an existing member under a new name and id. It is appended at the end, so
             // no other member changes its slot and the report is limited to the size, 60 against
             // 61, and the missing member.
             MemberInfo extra = member(t.control, "Refresh");
             extra.name = "Repaint";
             extra.dispid = 0x60030070;
             t.control.members.push_back(extra);
         },
         {"_DEREdededUriderav: vtable size is 60 pointers, the table gives 61 pointers",
          "_DEREdededUriderav.Repaint (method): missing member"}},
        {"member missing from the table",
         [](Tables& t) { removeMember(t.control, "AddLabel"); },
         {"_DEREdededUriderav: vtable size is 60 pointers, the table gives 59 pointers",
          "_DEREdededUriderav.AddLabel (method): member 0x60030067 is not in the table"}},
        {"property kind",
         [](Tables& t) {
             // The kind is part of a member's identity, so one change gives two lines: the table's
             // propput is missing from the library, and the library's propputref is unknown to the
             // table.
             member(t.control, "Font", MemberKind::PropertyPutRef).kind = MemberKind::PropertyPut;
         },
         {"_DEREdededUriderav.Font (propput): missing member",
          "_DEREdededUriderav.Font (propputref): member 0x68030000 is not in the table"}},
        {"member order",
         [](Tables& t) {
             // Indexes 2 and 3 come after the seven slots of IDispatch, which makes them slots 9
             // and 10.
             std::swap(t.classic.members[2], t.classic.members[3]);  // Refresh, AddTab
         },
         {"_VERIrazarUravuduz.AddTab (method): at vtable slot 10, the table order puts it at 9",
          "_VERIrazarUravuduz.Refresh (method): at vtable slot 9, the table order puts it at 10"}},
        {"parameter type and name",
         [](Tables& t) {
             // Type and name change together. The second expected line already calls the parameter
             // iTheme, because messages take the name from the table.
             host::ParamInfo& p = param(member(t.control, "LoadTheme"), "iTema");
             p.type = ParamType::ImageSizeEnum;
             p.name = "iTheme";
         },
         {"_DEREdededUriderav.LoadTheme (method): parameter 1's name is iTema, the table gives "
          "iTheme",
          "_DEREdededUriderav.LoadTheme (method): parameter 1 iTheme's type is ThemeEnum*, the "
          "table gives ImageSizeEnum*"}},
        {"result type",
         [](Tables& t) { member(t.control, "TabSearch").result = ParamType::Long; },
         {"_DEREdededUriderav.TabSearch (method): result's type is short*, the table gives "
          "long*"}},
        {"wrong GUID",
         [](Tables& t) { t.classic.eventAttributes.uuid = "4CA2EE46-856C-4296-BCD9-DBFCCE6A8E47"; },
         {"__VERIrazarUravuduz: GUID is 4CA2EE46-856C-4296-BCD9-DBFCCE6A8E46, the table gives "
          "4CA2EE46-856C-4296-BCD9-DBFCCE6A8E47",
          "VERIrazarUravuduz interface 2: GUID is 4CA2EE46-856C-4296-BCD9-DBFCCE6A8E46, the table "
          "gives 4CA2EE46-856C-4296-BCD9-DBFCCE6A8E47"}},
        {"type flags",
         [](Tables& t) {
             // Three flags on three kinds of type: an event interface, a dual interface and a
             // coclass. Each must be reported under its own type's name.
             t.control.eventAttributes.hidden = false;
             t.classic.attributes.oleautomation = false;
             t.classic.coclassAttributes.control = false;
         },
         {"__DEREdededUriderav: flags is [hidden, nonextensible, dispatchable], the table gives "
          "[nonextensible, dispatchable]",
          "_VERIrazarUravuduz: vtable view's flags is [oleautomation], the table gives []",
          "VERIrazarUravuduz: flags is [cancreate, control], the table gives [cancreate]"}},
        {"descriptions",
         [](Tables& t) {
             member(t.control, "Clear").description = "Clears";
             t.classic.events[0].description = "Clicked";
         },
         {"_DEREdededUriderav.Clear (method): description is \"Removes every tab, category, item "
          "and top button\", the table gives \"Clears\"",
          "__VERIrazarUravuduz.MainMenuClick: description is \"The application button was "
          "clicked\", the table gives \"Clicked\""}},
        {"events",
         [](Tables& t) {
             // Events are picked by position, so a change in the order of the table's events needs
             // new indexes here.
             t.control.events[1].params[1] = "Text";  // MenuClick
             // 12 appears in the report as 0x0000000C, as dispatch ids are printed in hexadecimal.
             t.control.events[8].dispid = 12;         // CloseForm
             t.classic.events.pop_back();             // CustomClick
         },
         {"__DEREdededUriderav.MenuClick: argument 2's name is Caption, the table gives Text",
          "__DEREdededUriderav.CloseForm: dispatch id is 0x00000009, the table gives 0x0000000C",
          "__VERIrazarUravuduz.CustomClick: event is not in the table"}},
        {"enumeration values",
         [](Tables& t) {
             // Covers both outcomes for a value: one that differs, 3 against 4, and one the
             // library does not have. The lines come in the order of the enumerations, not in the
             // order of these two statements.
             t.library.enums[1].values.back().second = 4;  // Size320
             t.library.enums[0].values.emplace_back("Green", 3);
         },
         {"ThemeEnum.Green: missing value",
          "ImageSizeEnum.Size320: value is 3, the table gives 4"}},
        {"library identity",
         [](Tables& t) {
             // Version, locale and name are compared separately, so each gives a line of its own.
             t.library.attributes.versionMinor = 1;
             t.library.lcid = 0;
             t.library.name = "Corvane2";
         },
         {"library: version is 1.0, the table gives 1.1",
          "library: locale is 1033, the table gives 0",
          "library: name is Corvane, the table gives Corvane2"}},
        {"type order and names",
         [](Tables& t) {
             std::swap(t.library.enums[0], t.library.enums[1]);
             // A renamed coclass is a missing one and an unknown one at once. The library has two
             // enumerations at 0 and 1 and three types for each control, 2 to 4 and 5 to 7, so the
             // last coclass sits at position 7.
             t.classic.coclass = "ClassicRibbon";
         },
         {"ImageSizeEnum: at position 1, the table order puts it at 0",
          "ThemeEnum: at position 0, the table order puts it at 1",
          "ClassicRibbon: missing coclass",
          "VERIrazarUravuduz: type at position 7 is not in the tables"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh copies for each case, so the changes do not add up.
        Tables tables;
        c.change(tables);
        // The matcher wants the same lines in the same order and no others, so an additional
        // report fails the case too.
        EXPECT_THAT(check(built_, tables), ElementsAreArray(c.expected));
    }

    // The platform kind is an argument of the check and not part of the tables, so it is tested
    // outside the list, with unchanged tables.
    const SYSKIND other = buildSyskind() == SYS_WIN64 ? SYS_WIN32 : SYS_WIN64;
    EXPECT_THAT(check(built_, Tables{}, other),
                ElementsAreArray({"library: syskind is " + std::to_string(buildSyskind()) +
                                  ", the table gives " + std::to_string(other)}));
}

// The same check reads what a writer put into a library: changes written into one are reported
// against the unchanged tables. (Each width writes its own library: a 32-bit writer lays out the
// vtables of a 64-bit library wrongly.)
TEST_F(TypeLibCheckTest, ChangedLibrariesAreReportedByName) {
    // A round trip without changes comes first; it shows that writing and reading back adds no
    // differences of its own.
    EXPECT_THAT(checkWritten(Tables{}), IsEmpty());

    Tables changed;
    // An empty Variant makes the writer leave out the default and its flag while the parameter
    // remains optional, hence one line for the flags and one for the default.
    param(member(changed.control, "EditButton"), "zToolTip").defaultValue = Variant();
    // Without by-reference the writer drops both the pointer level and the out flag, so this
    // change gives two lines as well.
    param(member(changed.classic, "AddButton"), "zMore").byRef = false;
    // One accessor fewer gives 22 slots instead of 23.
    removeMember(changed.classic, "Icon");
    changed.control.coclassAttributes.uuid = "4347520A-1DA4-44A2-9EE4-3BC0E4D81055";
    // The lines are grouped by type in library order: the coclass GUID, changed last above, comes
    // before the lines of the second control.
    EXPECT_THAT(
        checkWritten(changed),
        ElementsAreArray(
            {"_DEREdededUriderav.EditButton (method): parameter 5 zToolTip's flags is [in, out, "
             "optional], the table gives [in, out, optional, defaultvalue]",
             "_DEREdededUriderav.EditButton (method): parameter 5 zToolTip's default is none, the "
             "table gives BSTR \"\"",
             "DEREdededUriderav: GUID is 4347520A-1DA4-44A2-9EE4-3BC0E4D81055, the table gives "
             "4347520A-1DA4-44A2-9EE4-3BC0E4D81054",
             "_VERIrazarUravuduz: vtable size is 22 pointers, the table gives 23 pointers",
             "_VERIrazarUravuduz.AddButton (method): parameter 5 zMore's type is VARIANT_BOOL, "
             "the table gives VARIANT_BOOL*",
             "_VERIrazarUravuduz.AddButton (method): parameter 5 zMore's flags is [in, optional, "
             "defaultvalue], the table gives [in, out, optional, defaultvalue]",
             "_VERIrazarUravuduz.Icon (propput): missing member"}));
}

// A default the library cannot hold fails the write, naming the parameter, before any file is
// saved.
TEST_F(TypeLibCheckTest, WriterRejectsADefaultTheLibraryCannotHold) {
    Tables tables;
    // A Double is a type for which setDefault() has no case.
    param(member(tables.control, "ProgressBarReset"), "minValue").defaultValue = Variant(0.5);
    const std::wstring path = tempFile(L"corvane-tlb-rejected.tlb");
    try {
        writeTypeLibrary(tables.library, tables.controls(), buildSyskind(), path);
        // Reached only if the writer returned normally. It records the failure without leaving the
        // test, so the file check below still runs.
        ADD_FAILURE() << "the write did not fail";
    } catch (const std::runtime_error& e) {
        // The text is the writer's location for a default: interface and member joined by a dot,
        // then a space and the parameter.
        EXPECT_THAT(e.what(), HasSubstr("_DEREdededUriderav.ProgressBarReset minValue"));
    }
    // This value means that the attributes could not be read, which is the result for a file that
    // does not exist.
    EXPECT_EQ(::GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(TypeLibSupport, GuidsAndPaths) {
    const std::string guid = "27BC18A3-A88A-45F1-8130-993176FD901B";
    EXPECT_EQ(guidText(guidOf(guid)), guid);
    // Lower-case digits are accepted, but the text form comes back in upper case, so a comparison
    // of texts does not depend on how the table spells a GUID.
    EXPECT_EQ(guidText(guidOf("27bc18a3-a88a-45f1-8130-993176fd901b")), guid);
    // In turn: no text, braces around the GUID, one digit too few, and a wrong separator at the
    // right length.
    for (const char* bad :
         {"", "{27BC18A3-A88A-45F1-8130-993176FD901B}", "27BC18A3-A88A-45F1-8130-993176FD901",
          "27BC18A3+A88A-45F1-8130-993176FD901B"}) {
        EXPECT_THROW(guidOf(bad), std::runtime_error) << bad;
    }
    // An absolute Unix path gets the Z: drive and backslashes; a path that already has a drive
    // comes back as it was.
    EXPECT_EQ(windowsPath("/work/build/com/Corvane.tlb"), L"Z:\\work\\build\\com\\Corvane.tlb");
    EXPECT_EQ(windowsPath("C:\\temp\\x.tlb"), L"C:\\temp\\x.tlb");
}

}  // namespace
}  // namespace corvane::com::typelib
