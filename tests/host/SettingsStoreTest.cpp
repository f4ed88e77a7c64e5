// Per-user settings: where the file goes, round trips, and escaping that keeps any text from
// adding or breaking a line or a section. On Windows the store is the registry, and the tests
// read back through the registry what the forms package's own functions would find.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include "ScratchFolder.h"
#include "host/HostError.h"
#include "host/SettingsStore.h"
#include "host/TempFiles.h"

using namespace corvane::host;
using corvane::test::ScratchFolder;

#ifndef _WIN32
namespace {

// Saves settings through SettingsStore and checks them twice: through the store's own reads, and
// by looking straight at what was stored. Reading past the store matters because a fault that
// saving and loading share would cancel out in a plain round trip. Outside Windows the fixture
// points XDG_CONFIG_HOME at a scratch folder before the test body runs, so stores built in the
// body work there and lines() reads the raw file. On Windows a second fixture of the same name
// gives each test its own application key, reads it with stored() and deletes it in TearDown.
class SettingsStoreTest : public ::testing::Test {
protected:
    // The scratch folder records the old value here and puts it back when the fixture is
    // destroyed, so a test needs no cleanup of its own.
    void SetUp() override { scratch_.setEnv("XDG_CONFIG_HOME", scratch_.path()); }

    // Spells out the expected path without asking SettingsStore, and does not create the folder;
    // EmptyNamesAreRefused relies on it being absent.
    std::string folder() const { return scratch_.file("corvane"); }
    std::vector<std::string> lines(const std::string& app) const {
        std::vector<std::string> out;
        std::string text = readTextFile(SettingsStore().filePath(app));
        size_t start = 0;
        // Splits at LF only and undoes no escaping, so a stray CR stays visible. For
        // "[click]\ntab=home\n" the breaks are at 7 and 16, and start ends at 17, the size of the
        // text.
        for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
            out.push_back(text.substr(start, nl - start));
        }
        // Text after the last LF never reaches the result, so without this check an unfinished
        // last line would go unnoticed. An empty file passes with no lines.
        EXPECT_EQ(start, text.size()) << "the file ends with a line break";
        return out;
    }
    size_t sectionHeaders(const std::string& app) const {
        size_t n = 0;
        // Looks at the first character alone, so an entry whose key was written with a bare '[' in
        // front would be counted as a header too.
        for (const std::string& l : lines(app)) n += !l.empty() && l[0] == '[';
        return n;
    }

    ScratchFolder scratch_;
};

}  // namespace

TEST_F(SettingsStoreTest, FileLivesUnderTheConfigurationFolder) {
    SettingsStore().SaveSetting("Corvane", "click", "tab", "home");
    EXPECT_EQ(SettingsStore().folder(), folder());
    EXPECT_EQ(scratch_.list("corvane"), std::vector<std::string>{"Corvane.ini"});
    EXPECT_EQ(lines("Corvane"), (std::vector<std::string>{"[click]", "tab=home"}));
    struct stat st {};
    ASSERT_EQ(::stat(SettingsStore().filePath("Corvane").c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Settings stay private even over a file someone made readable.
    ASSERT_EQ(::chmod(SettingsStore().filePath("Corvane").c_str(), 0644), 0);
    SettingsStore().SaveSetting("Corvane", "click", "tab", "view");
    ASSERT_EQ(::stat(SettingsStore().filePath("Corvane").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SettingsStoreTest, DefaultFolderFollowsTheEnvironment) {
    struct Case {
        // nullopt unsets the variable while "" sets it to empty; these are different states of the
        // environment that must lead to the same folder.
        std::optional<std::string> xdg;
        std::string home;
        std::string expected;
    };
    const Case cases[] = {
        {"/cfg", "/home/u", "/cfg/corvane"},
        {"/cfg/", "/home/u", "/cfg/corvane"},
        // A relative or empty XDG_CONFIG_HOME counts as unset.
        {"relative/cfg", "/home/u", "/home/u/.config/corvane"},
        {"", "/home/u", "/home/u/.config/corvane"},
        {std::nullopt, "/home/u", "/home/u/.config/corvane"},
    };
    for (const Case& c : cases) {
        // A new folder for each case restores both variables at the end of the pass, so no case
        // sees the values of the one before.
        ScratchFolder env;
        env.setEnv("XDG_CONFIG_HOME", c.xdg);
        env.setEnv("HOME", c.home);
        EXPECT_EQ(SettingsStore::defaultFolder(), c.expected) << c.xdg.value_or("(unset)");
    }
}

TEST_F(SettingsStoreTest, RoundTripUpdateAndDefaults) {
    SettingsStore store;
    EXPECT_EQ(store.GetSetting("App", "click", "tab", "none"), "none") << "no file yet";
    store.SaveSetting("App", "click", "tab", "home");
    store.SaveSetting("App", "click", "other", "1");
    store.SaveSetting("App", "window", "tab", "2");
    // The update keeps the place and the spelling of the first save: the file still says "tab"
    // under "[click]", ahead of "other", and gains no second section.
    store.SaveSetting("App", "Click", "TAB", "insert");  // same setting, other letter case

    // A second store has nothing in memory from the first one's saves, so these values must come
    // from the file.
    SettingsStore again;
    EXPECT_EQ(again.GetSetting("App", "CLICK", "Tab"), "insert");
    EXPECT_EQ(again.GetSetting("App", "click", "other"), "1");
    EXPECT_EQ(again.GetSetting("App", "window", "tab"), "2");
    EXPECT_EQ(again.GetSetting("App", "click", "missing", "d"), "d");
    EXPECT_EQ(again.GetSetting("App", "nosection", "tab", "d"), "d");
    EXPECT_EQ(again.GetSetting("Other", "click", "tab", "d"), "d");
    EXPECT_EQ(lines("App"), (std::vector<std::string>{"[click]", "tab=insert", "other=1", "",
                                                      "[window]", "tab=2"}));
    // Only the settings file is left in the folder: every save replaced it whole.
    EXPECT_EQ(scratch_.list("corvane"), std::vector<std::string>{"App.ini"});
}

TEST_F(SettingsStoreTest, NoTextCanAddOrBreakALineOrSection) {
    const std::string hostile[] = {
        "]\n[x",   "a=b",   "[x]", "\\",        "ends with \\", " lead", "trail ", "\r\n",
        ";note",   "#note", "\\n", "tab\there", "\x01\x7f",     "=",     "",       "  ",
        "ünï©ødé", "a\\=b", "[",   "\\x41",
    };
    SettingsStore store;
    size_t n = 0;
    for (const std::string& text : hostile) {
        // The position in the list makes unique plain names: text 0 is saved as a section holding
        // k0, as a key in s0, and as the value of v in s0. A wrong read then points to one text.
        const std::string tag = std::to_string(n++);
        // The text as a section, as a key and as a value, each next to plain neighbours.
        if (!text.empty()) {
            store.SaveSetting("App", text, "k" + tag, "section " + tag);
            store.SaveSetting("App", "s" + tag, text, "key " + tag);
        }
        // Empty text is skipped as a section or a key, because such names are refused, but it is a
        // valid value and must come back as empty.
        store.SaveSetting("App", "s" + tag, "v", text);
    }
    // Reading starts only after the last save, so an entry damaged by a later rewrite of the file
    // is caught as well. The counter restarts to give the same tags.
    n = 0;
    size_t sections = 0;
    for (const std::string& text : hostile) {
        const std::string tag = std::to_string(n++);
        if (!text.empty()) {
            EXPECT_EQ(store.GetSetting("App", text, "k" + tag), "section " + tag) << tag;
            EXPECT_EQ(store.GetSetting("App", "s" + tag, text), "key " + tag) << tag;
            ++sections;
        }
        EXPECT_EQ(store.GetSetting("App", "s" + tag, "v"), text) << tag;
        ++sections;
    }
    // "]\n[x" stored as a section name did not open a section "x".
    EXPECT_EQ(store.GetSetting("App", "x", "k0", "absent"), "absent");
    // Each text has its plain section, and each non-empty one also a section of its own: 20 + 19 =
    // 39 headers. More would mean that a text opened a section, fewer that two were merged.
    EXPECT_EQ(sectionHeaders("App"), sections);
    // Every line is a header, an entry with an unescaped '=', or the blank between sections.
    for (const std::string& l : lines("App")) {
        if (l.empty() || l[0] == '[') continue;
        EXPECT_NE(l.find('='), std::string::npos) << l;
        // Blanks at the edges of a key or value must be stored in another form, so that " lead"
        // and "trail " survive a reader that trims lines.
        EXPECT_NE(l.front(), ' ') << l;
        EXPECT_NE(l.back(), ' ') << l;
        EXPECT_EQ(l.find('\r'), std::string::npos) << l;
    }
}

TEST_F(SettingsStoreTest, HandEditedFilesAreReadLeniently) {
    // No save has run yet, so the folder has to be made before a file can be put in it.
    makeFolders(folder());
    writeFile(SettingsStore().filePath("App"),
              "orphan=before any section\r\n; a comment\r\n[click]\r\ntab=home\r\nnot an entry\r\n"
              "[broken\r\n=empty key\r\n");
    SettingsStore store;
    EXPECT_EQ(store.GetSetting("App", "click", "tab"), "home") << "CR LF line ends";
    // Asking for an empty key returns the default even though the file has a line starting with
    // '='; only saving with an empty name raises an error.
    EXPECT_EQ(store.GetSetting("App", "click", "", "d"), "d");
    store.SaveSetting("App", "click", "tab", "insert");
    EXPECT_EQ(store.GetSetting("App", "click", "tab"), "insert");
}

TEST_F(SettingsStoreTest, ApplicationNamesBecomeSafeFileNames) {
    struct Case {
        const char* app;
        const char* file;
    };
    // The cases fit one rule for dots: a dot that comes first or follows another dot becomes '_',
    // and others stay. So "a..b" gives "a._b", and in "../../etc/x" only the third dot survives.
    const Case cases[] = {
        {"Corvane", "Corvane"},
        {"My App-2_x.y", "My App-2_x.y"},
        {"a/b", "a_b"},
        {"../../etc/x", "___.__etc_x"},
        {"a..b", "a._b"},
        {"..", "__"},
        {".", "_"},
        {".hidden", "_hidden"},
        {"a\\b", "a_b"},
        {"", "_"},
        {"tab\tnl\n", "tab_nl_"},
    };
    for (const Case& c : cases) EXPECT_EQ(SettingsStore::safeFileName(c.app), c.file) << c.app;

    SettingsStore store;
    store.SaveSetting("../../escape", "s", "k", "v");
    EXPECT_EQ(store.GetSetting("../../escape", "s", "k"), "v");
    EXPECT_EQ(scratch_.list("corvane"), std::vector<std::string>{"___.__escape.ini"});
    // The scratch folder itself still holds nothing but the settings folder, so the dots and
    // slashes in the name put no file beside it.
    EXPECT_EQ(scratch_.list(), std::vector<std::string>{"corvane"});
}

TEST_F(SettingsStoreTest, EmptyNamesAreRefused) {
    SettingsStore store;
    // Each row leaves one of the three names empty. The first row names the tuple type and the
    // other two take it from there.
    for (auto [app, section, key] : {std::tuple{"", "s", "k"}, {"a", "", "k"}, {"a", "s", ""}}) {
        try {
            store.SaveSetting(app, section, key, "v");
            ADD_FAILURE() << "saved with an empty name";
        } catch (const HostError& e) {
            EXPECT_EQ(e.number(), err::InvalidProcedureCall);
        }
    }
    // The refusal must come before anything is written: not even the settings folder may appear.
    EXPECT_FALSE(fileExists(folder()));
}
#else
namespace {

// Each test's settings go under an application name of its own, removed afterwards.
class SettingsStoreTest : public ::testing::Test {
protected:
    // The result is ignored because a test that saved nothing under this name has no key to
    // delete.
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, appKey().c_str()); }
    std::string appKey() const { return "Software\\VB and VBA Program Settings\\" + app_; }
    // The value as the registry holds it: its type and text, or REG_NONE when there is none.
    std::pair<DWORD, std::wstring> stored(const std::string& section, const std::string& key) {
        const std::string path = appKey() + "\\" + section;
        // Widens byte by byte, which is right for ASCII only, so sections and keys passed here
        // must be plain ASCII.
        const std::wstring widePath(path.begin(), path.end()), wideKey(key.begin(), key.end());
        DWORD type = REG_NONE, bytes = 0;
        // The first call passes no buffer and only learns the type and the size in bytes.
        // RRF_NOEXPAND keeps the value as it was stored.
        if (RegGetValueW(HKEY_CURRENT_USER, widePath.c_str(), wideKey.c_str(),
                         RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr, &bytes) != ERROR_SUCCESS) {
            return {REG_NONE, {}};
        }
        // A wide character is two bytes here, and one more leaves room for a terminator: 10 bytes
        // give 6 characters.
        std::wstring text(bytes / 2 + 1, L'\0');
        EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, widePath.c_str(), wideKey.c_str(),
                               RRF_RT_ANY | RRF_NOEXPAND, &type, text.data(), &bytes),
                  ERROR_SUCCESS);
        // Cuts the text at its first zero, so the padding and terminator do not spoil comparisons.
        text.resize(wcslen(text.c_str()));
        return {type, text};
    }

    // The process id and the test name keep test runs at the same time from sharing a key, since
    // TearDown deletes the whole tree.
    const std::string app_ = "CorvaneTest" + std::to_string(GetCurrentProcessId()) +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
};

}  // namespace

TEST_F(SettingsStoreTest, SettingsLiveWhereTheFormsPackageKeepsThem) {
    EXPECT_EQ(SettingsStore::defaultFolder(), "Software\\VB and VBA Program Settings");
    EXPECT_EQ(SettingsStore().filePath(app_), appKey());
    SettingsStore().SaveSetting(app_, "click", "tab", "home");
    EXPECT_EQ(stored("click", "tab"), (std::pair<DWORD, std::wstring>{REG_SZ, L"home"}));
    // A value the host wrote with its own functions is read back.
    const std::string section = appKey() + "\\window";
    // The size of 4 counts the three digits and the closing zero.
    ASSERT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, section.c_str(), "left", REG_SZ, "120", 4),
              ERROR_SUCCESS);
    EXPECT_EQ(SettingsStore().GetSetting(app_, "window", "left"), "120");
}

TEST_F(SettingsStoreTest, RoundTripUpdateAndDefaults) {
    SettingsStore store;
    EXPECT_EQ(store.GetSetting(app_, "click", "tab", "none"), "none") << "no key yet";
    store.SaveSetting(app_, "click", "tab", "home");
    store.SaveSetting(app_, "click", "other", "1");
    store.SaveSetting(app_, "window", "tab", "2");
    store.SaveSetting(app_, "Click", "TAB", "insert");  // same setting, other letter case

    SettingsStore again;
    EXPECT_EQ(again.GetSetting(app_, "CLICK", "Tab"), "insert");
    EXPECT_EQ(again.GetSetting(app_, "click", "other"), "1");
    EXPECT_EQ(again.GetSetting(app_, "window", "tab"), "2");
    EXPECT_EQ(again.GetSetting(app_, "click", "missing", "d"), "d");
    EXPECT_EQ(again.GetSetting(app_, "nosection", "tab", "d"), "d");
    EXPECT_EQ(again.GetSetting(app_ + "Other", "click", "tab", "d"), "d");
    EXPECT_EQ(stored("click", "tab").second, L"insert");
}

// The registry takes any text as a value, and any text but a backslash as a key's name, so
// nothing needs escaping: what was saved is what is stored and read.
TEST_F(SettingsStoreTest, AnyTextIsStoredAsItIs) {
    const std::string hostile[] = {"]\n[x", "a=b",     " lead", "trail ", "\r\n",
                                   ";note", "ünï©ødé", "\\x41", ""};
    SettingsStore store;
    for (const std::string& text : hostile) {
        store.SaveSetting(app_, "values", "v", text);
        // "absent" tells a missing value from a stored empty one, which the last text in the list
        // needs.
        EXPECT_EQ(store.GetSetting(app_, "values", "v", "absent"), text);
        if (!text.empty() && text.find('\\') == std::string::npos) {
            store.SaveSetting(app_, "keys", text, "x");
            EXPECT_EQ(store.GetSetting(app_, "keys", text), "x") << text;
        }
    }
    // The last text saved was empty, so the value must exist as an empty string and not be
    // missing, which stored() would report as REG_NONE.
    EXPECT_EQ(stored("values", "v"), (std::pair<DWORD, std::wstring>{REG_SZ, L""}));
    store.SaveSetting(app_, "values", "v", "ünï");
    // Three wide characters must be stored; widening the UTF-8 bytes one by one would give five.
    EXPECT_EQ(stored("values", "v").second, L"\u00FCn\u00EF");
}

TEST_F(SettingsStoreTest, EmptyNamesAreRefused) {
    SettingsStore store;
    for (auto [app, section, key] : {std::tuple{"", "s", "k"}, {"a", "", "k"}, {"a", "s", ""}}) {
        try {
            store.SaveSetting(app, section, key, "v");
            ADD_FAILURE() << "saved with an empty name";
        } catch (const HostError& e) {
            EXPECT_EQ(e.number(), err::InvalidProcedureCall);
        }
    }
    HKEY key = nullptr;
    // TearDown deletes only the key of app_, so the name "a" used above must never have been
    // created.
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\VB and VBA Program Settings\\a", 0,
                            KEY_READ, &key),
              ERROR_SUCCESS);
}
#endif
