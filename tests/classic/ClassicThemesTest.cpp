// Themes on the classic control: no pictures until the host asks, which value selects which
// pictures and colours, Theme kept as the value given, run-time members that keep their old
// pictures until the next layout, a load that fails part-way and reaches the caller, and the
// resource picture loader with its temporary files and error sources.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <cerrno>
#include <string>
#include <vector>

#include "ClassicFixture.h"
#include "host/HostError.h"
#include "host/LibraryIdentity.h"
#include "tests/host/ScratchFolder.h"
#include "theme/ThemeCatalogue.h"

namespace corvane::classic {
namespace {

using corvane::test::PathSeparator;
using host::HostError;
using host::Variant;
using test::hostErrorOf;

// The system's codes for a temporary folder that does not exist and for a prefix that would
// leave the folder, and the start of the system's text for the first.
#ifdef _WIN32
constexpr int NoSuchFolder = ERROR_DIRECTORY;
constexpr int BadPrefix = ERROR_INVALID_NAME;
constexpr const char* NoSuchFolderText = "";
#else
constexpr int NoSuchFolder = ENOENT;
constexpr int BadPrefix = EINVAL;
constexpr const char* NoSuchFolderText = "No such file";
#endif

// A control that was initialised and given its defaults, with TMPDIR pointed at a scratch folder
// so that every temporary file the loader leaves behind shows.
class ClassicThemes : public ::testing::Test {
protected:
    ClassicThemes() : control(&container) {
        scratch.setEnv("TMPDIR", scratch.path());
        control.Initialize();
        control.InitProperties();
        container.clearLog();
    }

    host::Element& element(const theme::ThemeSlot& slot) {
        const std::string name(slot.element);
        return slot.array ? control.surface().array(name)[0] : control.surface().single(name);
    }
    // The resource every slot's element shows ("BLUE:127"), or "" for no picture.
    std::vector<std::string> slotSources() {
        std::vector<std::string> out;
        for (const theme::ThemeSlot& slot : theme::themeSlots()) {
            const host::PictureRef& p = element(slot).picture();
            out.push_back(p ? p->source() : "");
        }
        return out;
    }
    static std::vector<std::string> sourcesOf(const std::string& type) {
        std::vector<std::string> out;
        for (const theme::ThemeSlot& slot : theme::themeSlots()) {
            out.push_back(type + ":" + std::to_string(slot.slot));
        }
        return out;
    }
    // The six colour targets in the order a theme sets them.
    std::vector<int32_t> colours() {
        host::Surface& s = control.surface();
        return {s.single("Titulo").foreColor(),
                s.single("Titulo2").foreColor(),
                s.array("Cat_Caption")[0].foreColor(),
                control.state().classicTabCaptionColor.toLong(),
                control.state().classicActiveTabCaptionColor.toLong(),
                s.array("Button_Caption")[0].foreColor()};
    }
    static std::vector<int32_t> coloursOf(theme::ThemeEnum theme) {
        std::vector<int32_t> out;
        for (const theme::ThemeColour& c : theme::themeColours())
            out.push_back(int32_t(c.in(theme)));
        return out;
    }

    corvane::test::ScratchFolder scratch;
    host::InMemoryContainer container;
    VERIrazarUravuduz control;
};

const std::string LoaderSource =
    host::LibraryIdentity::fileNameWithoutExtension() + ".cLoadResPicture";
const std::string TempFileSource =
    host::LibraryIdentity::fileNameWithoutExtension() + ".cAniCursor";

// ---- Theme and LoadTheme --------------------------------------------------------------------

TEST_F(ClassicThemes, NoThemeShowsUntilTheHostAsksForOne) {
    EXPECT_EQ(slotSources(), std::vector<std::string>(theme::SlotCount, ""));
    EXPECT_EQ(control.Theme(), Variant(int16_t(0)));
    EXPECT_EQ(control.surface().backColor(), 0x404040);
}

// Black's colours differ from the other two in every target, so each row shows whether the
// colours were set: Black first, then the value under test.
TEST_F(ClassicThemes, TheValueSelectsThePicturesAndColours) {
    using theme::ThemeEnum;
    const struct {
        const char* name;
        Variant value;
        const char* type;
        bool coloursSet;
        ThemeEnum colours;
    } cases[] = {
        {"0", Variant(int16_t(0)), "BLACK", true, ThemeEnum::Black},
        {"1", Variant(int16_t(1)), "BLUE", true, ThemeEnum::Blue},
        {"2 as a Long", Variant(int32_t(2)), "SILVER", true, ThemeEnum::Silver},
        {"2 as a Double", Variant(2.0), "SILVER", true, ThemeEnum::Silver},
        {"a text that reads as 1", Variant("1"), "BLUE", true, ThemeEnum::Blue},
        {"Empty counts as 0", Variant(), "BLACK", true, ThemeEnum::Black},
        {"7", Variant(int16_t(7)), "BLACK", false, ThemeEnum::Silver},
        {"-1", Variant(int16_t(-1)), "BLACK", false, ThemeEnum::Silver},
        {"1.5", Variant(1.5), "BLACK", false, ThemeEnum::Silver},
        {"a text that is no number", Variant("Blue"), "BLACK", false, ThemeEnum::Silver},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        control.LoadTheme(Variant(int16_t(2)));
        const Variant result = control.LoadTheme(c.value);
        EXPECT_TRUE(result.isEmpty());
        EXPECT_EQ(slotSources(), sourcesOf(c.type));
        EXPECT_EQ(colours(), coloursOf(c.colours));
    }
    // LoadTheme applies a theme without storing it or telling the container.
    EXPECT_EQ(control.Theme(), Variant(int16_t(0)));
    EXPECT_TRUE(container.notices().empty());
}

TEST_F(ClassicThemes, ThemeKeepsTheValueGivenAndLoadsIt) {
    control.Theme(Variant(int16_t(1)));
    EXPECT_EQ(control.Theme(), Variant(int16_t(1)));
    EXPECT_EQ(container.notices(), std::vector<std::string>{"Theme"});
    EXPECT_EQ(control.state().classicTabCaptionColor, Variant(int32_t(0x8B4215)));
    EXPECT_EQ(control.state().classicActiveTabCaptionColor, Variant(int32_t(0x8B4215)));
    host::Surface& s = control.surface();
    EXPECT_EQ(s.single("RibbonTopCustom").picture()->source(), "BLUE:115");
    EXPECT_EQ(s.single("Endoff").picture()->source(), "BLUE:108");
    EXPECT_EQ(s.single("Barra2").picture()->source(), "BLUE:101");
    // A picture that does not stretch takes its picture's size; the background keeps its own.
    EXPECT_EQ(s.single("Endoff").width(), 600);
    EXPECT_EQ(s.single("Barra2").width(), 12000);

    // Any variant is kept as it came; it selects as LoadTheme compares it.
    control.Theme(Variant("2"));
    EXPECT_EQ(control.Theme(), Variant("2"));
    EXPECT_EQ(s.single("Barra2").picture()->source(), "SILVER:101");
    control.Theme(Variant());
    EXPECT_TRUE(control.Theme().isEmpty());
    EXPECT_EQ(colours(), coloursOf(theme::ThemeEnum::Black));
}

// Members the layout made keep what they were made with; member 0 shows the new theme at once,
// and the next layout makes every member from it.
TEST_F(ClassicThemes, LaidOutMembersFollowTheThemeAtTheNextRefresh) {
    control.Theme(Variant(int16_t(1)));
    for (std::string id : {"a", "b", "c"}) {
        std::string caption = id;
        control.AddTab(id, caption);
    }
    control.Refresh();
    control.Theme(Variant(int16_t(0)));

    host::ElementArray& tabLeft = control.surface().array("Tab_left");
    auto sources = [&] {
        std::vector<std::string> out;
        for (int i = 0; i <= 2; ++i) out.push_back(tabLeft[i].picture()->source());
        return out;
    };
    EXPECT_EQ(sources(), (std::vector<std::string>{"BLACK:127", "BLUE:127", "BLUE:127"}));
    EXPECT_EQ(control.surface().array("Tab_caption")[1].foreColor(), 0x8B4215);

    control.Refresh();
    EXPECT_EQ(sources(), (std::vector<std::string>{"BLACK:127", "BLACK:127", "BLACK:127"}));
    EXPECT_EQ(control.surface().array("Tab_caption")[1].foreColor(), 0xFFFFFF);
}

// Unlike the main control, the classic control traps nothing while it loads a theme: the first
// slot that cannot be loaded ends the load and its error reaches the caller. The value was
// stored and the colours set before.
TEST_F(ClassicThemes, ALoadThatFailsEndsAtItsFirstSlotAndReachesTheCaller) {
    control.Theme(Variant(int16_t(1)));
    container.clearLog();
    scratch.setEnv("TMPDIR", scratch.file("missing"));

    const HostError e = hostErrorOf([&] { control.Theme(Variant(int16_t(2))); });
    EXPECT_EQ(e.number(), NoSuchFolder | 10000);
    EXPECT_EQ(e.description(), VERIrazarUravuduz::ClassicSystemMessage(NoSuchFolder));
    EXPECT_EQ(e.source(), LoaderSource);
    EXPECT_EQ(control.Theme(), Variant(int16_t(2)));
    EXPECT_EQ(container.notices(), std::vector<std::string>{"Theme"});
    EXPECT_EQ(colours(), coloursOf(theme::ThemeEnum::Silver));
    EXPECT_EQ(slotSources(), sourcesOf("BLUE"));
}

// ---- LoadResPicture -------------------------------------------------------------------------

TEST_F(ClassicThemes, ResourcePicturesLoadAndLeaveNoFile) {
    const struct {
        Variant id, format;
        int width, height;
        bool transparent;
        const char* source;
    } cases[] = {
        {Variant(int16_t(101)), Variant("BLUE"), 11, 142, false, "BLUE:101"},
        {Variant(int16_t(140)), Variant("SILVER"), 3, 66, true, "SILVER:140"},
        // Types match ignoring case; identifiers may be text or a Long.
        {Variant("110"), Variant("black"), 49, 45, true, "BLACK:110"},
        {Variant(int32_t(127)), Variant("Blue"), 10, 24, false, "BLUE:127"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const host::PictureRef p = control.LoadResPicture(c.id, c.format);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->width(), c.width);
        EXPECT_EQ(p->height(), c.height);
        EXPECT_EQ(p->hasTransparency(), c.transparent);
        EXPECT_EQ(p->source(), c.source);
        EXPECT_TRUE(scratch.list().empty());
    }
}

// Every failure names the loader as its source, keeps the number and description of what
// failed first, and leaves no file behind: not when the resource is missing (no file is made),
// not when its bytes are no picture (the file is made and deleted), not when no file can be
// made at all (the helper's own error passes through).
TEST_F(ClassicThemes, ResourcePictureFailuresNameTheLoaderAndLeaveNoFile) {
    const struct {
        const char* name;
        Variant id, format;
        bool tmpdirMissing;
        int number;
        const char* inDescription;
    } cases[] = {
        {"a type the library does not hold", Variant(int16_t(101)), Variant("GREEN"), false,
         host::err::ResourceNotFound, "not found"},
        {"a slot beyond the themes", Variant(int16_t(141)), Variant("BLUE"), false,
         host::err::ResourceNotFound, "not found"},
        {"a resource that is no picture", Variant("Corvane"), Variant("idl"), false,
         host::err::InvalidPicture, "LRP"},
        {"no temporary folder", Variant(int16_t(101)), Variant("BLUE"), true, NoSuchFolder | 10000,
         NoSuchFolderText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scratch.setEnv("TMPDIR", c.tmpdirMissing ? scratch.file("missing") : scratch.path());
        const HostError e = hostErrorOf([&] { control.LoadResPicture(c.id, c.format); });
        EXPECT_EQ(e.number(), c.number);
        EXPECT_NE(e.description().find(c.inDescription), std::string::npos) << e.description();
        EXPECT_FALSE(e.description().empty());
        EXPECT_EQ(e.source(), LoaderSource);
        EXPECT_TRUE(scratch.list().empty());
    }
}

TEST_F(ClassicThemes, ResourcePicturesAreReachableLateBound) {
    const Variant picture = control.get("LoadResPicture", {Variant(int16_t(104)), Variant("BLUE")});
    ASSERT_NE(picture.as<host::Picture>(), nullptr);
    EXPECT_EQ(picture.as<host::Picture>()->source(), "BLUE:104");
    const HostError e = hostErrorOf([&] {
        control.get("LoadResPicture", {Variant(int16_t(104)), Variant("GREEN")});
    });
    EXPECT_EQ(e.source(), LoaderSource);
}

// ---- The temporary-file helpers -------------------------------------------------------------

TEST_F(ClassicThemes, TempFileNameCreatesANewPrivateFileWithThePrefix) {
    EXPECT_EQ(VERIrazarUravuduz::ClassicTempFolder(), scratch.path() + PathSeparator);

    const std::string first = VERIrazarUravuduz::ClassicTempFileName("LRP", "");
    const std::string second = VERIrazarUravuduz::ClassicTempFileName("LRP", "");
    EXPECT_NE(first, second);
    for (const std::string& path : {first, second}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(path.rfind(scratch.path() + PathSeparator + "LRP", 0), 0u);
        EXPECT_EQ(std::filesystem::file_size(path), 0u);
#ifndef _WIN32
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
#endif
    }
    // A folder given is used as it is; an empty prefix stays empty.
    const std::string own = scratch.file("own");
    ASSERT_EQ(::mkdir(own.c_str(), 0700), 0);
    const std::string inOwn = VERIrazarUravuduz::ClassicTempFileName("", own);
    EXPECT_EQ(inOwn.rfind(own + PathSeparator, 0), 0u);

    for (const std::string& path : {first, second, inOwn}) {
        VERIrazarUravuduz::ClassicDeleteFile(path);
    }
    EXPECT_EQ(scratch.list(), std::vector<std::string>{"own"});
    // A file that is already gone is no failure.
    EXPECT_NO_THROW(VERIrazarUravuduz::ClassicDeleteFile(first));
    EXPECT_NO_THROW(VERIrazarUravuduz::ClassicDeleteFile(""));
}

TEST_F(ClassicThemes, TempFileNameFailuresCarryTheSystemCode) {
    const struct {
        const char* name;
        std::string prefix, folder;
        int code;
    } cases[] = {
        {"a folder that does not exist", "LRP", scratch.file("missing"), NoSuchFolder},
        {"a prefix that leaves the folder", "../LRP", "", BadPrefix},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HostError e =
            hostErrorOf([&] { VERIrazarUravuduz::ClassicTempFileName(c.prefix, c.folder); });
        EXPECT_EQ(e.number(), c.code | 10000);
        EXPECT_EQ(e.description(), VERIrazarUravuduz::ClassicSystemMessage(c.code));
        EXPECT_FALSE(e.description().empty());
        EXPECT_EQ(e.source(), TempFileSource);
    }
    EXPECT_TRUE(scratch.list().empty());
}

TEST(ClassicSystemMessage, GivesTheSystemsTextOrNothing) {
#ifdef _WIN32
    // FormatMessage's text, without the line break it ends with.
    const std::string text = VERIrazarUravuduz::ClassicSystemMessage(ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
#else
    EXPECT_EQ(VERIrazarUravuduz::ClassicSystemMessage(ENOENT), "No such file or directory");
#endif
    EXPECT_EQ(VERIrazarUravuduz::ClassicSystemMessage(99999), "");
    EXPECT_EQ(VERIrazarUravuduz::ClassicSystemMessage(-1), "");
}

}  // namespace
}  // namespace corvane::classic
