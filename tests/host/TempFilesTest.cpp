// Temporary folder, exclusive unique files, whole-file I/O errors and atomic replacement: the
// mode a replaced file ends with and the leftovers of killed saves it clears. File modes, umasks,
// links and owners are POSIX matters, tested there; on Windows the tests check instead that the
// files are made in the user's own temporary folder, exclusively, and removed.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <optional>
#include <set>

#include "ScratchFolder.h"
#include "host/HostError.h"
#include "host/TempFileWriter.h"
#include "host/TempFiles.h"

using namespace corvane::host;
using corvane::test::PathSeparator;
using corvane::test::ScratchFolder;

namespace {

template <class F>
int errorNumber(F&& f) {
    try {
        f();
    } catch (const HostError& e) {
        return e.number();
    }
    return 0;
}

#ifndef _WIN32
mode_t modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
}

// Sets the umask for one scope.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : old_(::umask(mask)) {}
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;
    ~UmaskScope() { ::umask(old_); }

private:
    mode_t old_;
};

// Moves the access and change times of path, or of the link itself, secondsAgo into the past.
void age(const std::string& path, int secondsAgo) {
    timespec times[2];
    ASSERT_EQ(::clock_gettime(CLOCK_REALTIME, &times[0]), 0);
    times[0].tv_sec -= secondsAgo;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}
#endif

}  // namespace

#ifndef _WIN32
TEST(TempFiles, TemporaryFolderFollowsTmpdir) {
    struct Case {
        std::optional<std::string> tmpdir;
        std::string expected;
    };
    const Case cases[] = {
        {"/var/spool/x", "/var/spool/x"},
        {"/var/spool/x//", "/var/spool/x"},
        {"/", "/"},
        {"", "/tmp"},
        {std::nullopt, "/tmp"},
    };
    for (const Case& c : cases) {
        ScratchFolder scratch;
        scratch.setEnv("TMPDIR", c.tmpdir);
        EXPECT_EQ(temporaryFolder(), c.expected) << c.tmpdir.value_or("(unset)");
    }
}
#else
// The user's own temporary folder is the one the system gives (from TMP, else TEMP, else the
// profile), without its closing separator.
TEST(TempFiles, TemporaryFolderIsTheUsersOwn) {
    ScratchFolder scratch;
    for (const std::string& tmp : {scratch.path(), scratch.path() + "\\\\"}) {
        scratch.setEnv("TMP", tmp);
        EXPECT_EQ(temporaryFolder(), scratch.path()) << tmp;
        wchar_t system[MAX_PATH + 1];
        const DWORD n = GetTempPathW(MAX_PATH + 1, system);
        ASSERT_GT(n, 0u);
        EXPECT_EQ(joinPath(temporaryFolder(), ""),
                  std::filesystem::path(std::wstring(system, n)).string());
    }
}

// Both kinds of unique file are new files of their own in the user's temporary folder: the main
// control's (CREATE_NEW, another name on a clash) and the classic control's (GetTempFileName).
// Each is empty and closed, so it can be opened with no sharing at once, and it goes again.
TEST(TempFiles, UniqueFilesAreMadeExclusivelyInTheUsersTemporaryFolderAndRemoved) {
    ScratchFolder scratch;
    scratch.setEnv("TMP", scratch.path());
    std::set<std::string> made;
    for (int i = 0; i < 40; ++i) {
        int code = -1;
        for (const std::string& p :
             {createUniqueFile("", "LRP"), createUniqueFile("", "LRP", code)}) {
            SCOPED_TRACE(p);
            EXPECT_EQ(p.rfind(scratch.path() + "\\LRP", 0), 0u);
            EXPECT_TRUE(made.insert(p).second) << "a name handed out twice";
            HANDLE h = CreateFileA(p.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            EXPECT_NE(h, INVALID_HANDLE_VALUE) << "still open elsewhere";
            LARGE_INTEGER size{};
            EXPECT_TRUE(GetFileSizeEx(h, &size));
            EXPECT_EQ(size.QuadPart, 0);
            CloseHandle(h);
        }
        EXPECT_EQ(code, 0);
    }
    EXPECT_EQ(scratch.list().size(), made.size());
    for (const std::string& p : made) removeFile(p);
    EXPECT_TRUE(scratch.list().empty());
    // The classic control's names are the system's: three prefix characters, a hexadecimal
    // number and ".TMP" (in the letter case the system writes).
    int code = -1;
    const std::string classic = createUniqueFile(scratch.path(), "LRPX", code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(classic.rfind(scratch.path() + "\\LRP", 0), 0u) << classic;
    std::string extension = classic.substr(classic.size() - 4);
    CharUpperA(extension.data());
    EXPECT_EQ(extension, ".TMP") << classic;
    removeFile(classic);
}
#endif

TEST(TempFiles, UniqueFilesAreNewPrivateAndDistinct) {
    ScratchFolder scratch;
    scratch.setEnv("TMPDIR", scratch.path());
    // An empty folder means the temporary folder.
    const std::string a = createUniqueFile("", "LRP");
    const std::string b = createUniqueFile(scratch.path(), "LRP");
    EXPECT_NE(a, b);
    for (const std::string& p : {a, b}) {
        EXPECT_EQ(p.rfind(scratch.path() + PathSeparator + "LRP", 0), 0u) << p;
        EXPECT_EQ(p.substr(p.size() - 4), ".tmp");
#ifndef _WIN32
        EXPECT_EQ(modeOf(p), 0600u);
#endif
        EXPECT_TRUE(readFile(p).empty());
    }
    EXPECT_EQ(scratch.list().size(), 2u);
}

TEST(TempFiles, FailuresCarryTheirErrorNumbers) {
    ScratchFolder scratch;
    const std::string missing = scratch.file("no/such/folder");
    EXPECT_EQ(errorNumber([&] { createUniqueFile(missing, "LRP"); }), err::FileAccess);
    EXPECT_EQ(errorNumber([&] { createUniqueFile(scratch.path(), "../LRP"); }),
              err::InvalidProcedureCall);
    EXPECT_EQ(errorNumber([&] { writeFile(missing + "/x.bin", "data"); }), err::FileAccess);
    EXPECT_EQ(errorNumber([&] { readFile(scratch.file("absent")); }), err::FileNotFound);
    EXPECT_EQ(errorNumber([&] { removeFile(scratch.file("absent")); }), err::FileNotFound);
    // A folder is not a file to delete.
    EXPECT_EQ(errorNumber([&] { removeFile(scratch.path()); }), err::FileAccess);
}

TEST(TempFiles, WriteReadRemoveRoundTrip) {
    ScratchFolder scratch;
    const std::string path = createUniqueFile(scratch.path(), "w");
    const std::vector<uint8_t> bytes = {'G', 'I', 'F', 0, 255, 10, 13, 0};
    writeFile(path, bytes);
    EXPECT_EQ(readFile(path), bytes);
    // Writing again truncates: no tail of the longer content is left.
    writeFile(path, std::string_view("ab"));
    EXPECT_EQ(readTextFile(path), "ab");
#ifndef _WIN32
    EXPECT_EQ(modeOf(path), 0600u) << "rewriting keeps the private mode";
#endif
    removeFile(path);
    EXPECT_FALSE(fileExists(path));
}

// The writer fills the file its creator made; a name that holds more bytes than it writes is
// emptied first, and a name that is not there is not created.
TEST(TempFiles, WriterLeavesOnlyItsBytesInAnExistingFile) {
    ScratchFolder scratch;
    const std::string path = createUniqueFile(scratch.path(), "w");
    writeFile(path, std::string_view("a longer text than the writer's"));
    {
        TempFileWriter writer(path);
        writer.writeAll({'G', 'I', 'F'});
        writer.close();
    }
    EXPECT_EQ(readTextFile(path), "GIF");
    removeFile(path);
    EXPECT_EQ(errorNumber([&] { TempFileWriter writer(path); }), err::FileAccess);
    EXPECT_FALSE(fileExists(path));
}

TEST(TempFiles, AtomicReplacementLeavesOnlyTheTarget) {
    ScratchFolder scratch;
    const std::string path = scratch.file("bag.json");
    replaceFileAtomically(path, "first");
    replaceFileAtomically(path, "second");
    EXPECT_EQ(readTextFile(path), "second");
    EXPECT_EQ(scratch.list(), std::vector<std::string>{"bag.json"});
}

#ifndef _WIN32
TEST(TempFiles, ReplacementKeepsTheModeOfTheFileItReplaces) {
    struct Case {
        const char* name;
        std::optional<mode_t> existing;  // the mode of the file replaced, if there is one
        mode_t umask;
        std::optional<mode_t> requested;
        mode_t expected;
    };
    const Case cases[] = {
        {"over a private file", 0600, 022, std::nullopt, 0600},
        {"over a group-readable file", 0640, 022, std::nullopt, 0640},
        {"over an executable file", 0750, 077, std::nullopt, 0750},
        {"new, the usual umask", std::nullopt, 022, std::nullopt, 0644},
        {"new, a private umask", std::nullopt, 077, std::nullopt, 0600},
        {"new, a group umask", std::nullopt, 002, std::nullopt, 0664},
        {"new, no umask", std::nullopt, 0, std::nullopt, 0666},
        {"a requested mode over a readable file", 0644, 022, 0600, 0600},
        {"a requested mode, new", std::nullopt, 0, 0600, 0600},
    };
    for (const Case& c : cases) {
        ScratchFolder scratch;
        const std::string path = scratch.file("bag.json");
        if (c.existing) {
            writeFile(path, std::string_view("old"));
            ASSERT_EQ(::chmod(path.c_str(), *c.existing), 0);
        }
        {
            UmaskScope mask(c.umask);
            if (c.requested)
                replaceFileAtomically(path, "new", *c.requested);
            else
                replaceFileAtomically(path, "new");
        }
        EXPECT_EQ(readTextFile(path), "new") << c.name;
        EXPECT_EQ(modeOf(path), c.expected) << c.name;
    }
}

TEST(TempFiles, ReplacementRemovesOnlyStaleLeftoversOfItsTarget) {
    ScratchFolder scratch;
    const int hour = 3600;
    struct Entry {
        const char* name;
        int secondsOld;
        bool removed;
    };
    const Entry files[] = {
        {".bag.json.Ab12Cd", hour + 60, true},  {".bag.json.zZ09yY", 3 * 24 * hour, true},
        {".bag.json.Fresh1", 60, false},  // may belong to a save still running
        {".bag.json.Ab12C", hour + 60, false},  {".bag.json.Ab12Cde", hour + 60, false},
        {".bag.json.Ab-2Cd", hour + 60, false}, {".bag.json.Ab12Cd.tmp", hour + 60, false},
        {"bag.json.Ab12Cd", hour + 60, false},  {".other.json.Ab12Cd", hour + 60, false},
        {".bag.jsonXAb12Cd", hour + 60, false},
    };
    for (const Entry& f : files) {
        writeFile(scratch.file(f.name), std::string_view("partial"));
        age(scratch.file(f.name), f.secondsOld);
    }
    // Names of the pattern that are no regular files stay, and no link is followed.
    const std::string outside = scratch.file("outside");
    writeFile(outside, std::string_view("keep"));
    age(outside, 2 * hour);
    ASSERT_EQ(::symlink(outside.c_str(), scratch.file(".bag.json.Link12").c_str()), 0);
    age(scratch.file(".bag.json.Link12"), 2 * hour);
    makeFolders(scratch.file(".bag.json.Dir123"));
    age(scratch.file(".bag.json.Dir123"), 2 * hour);
    // Another user's file of the pattern stays; only root can make one to show it.
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        writeFile(scratch.file(".bag.json.Other1"), std::string_view("theirs"));
        ASSERT_EQ(::lchown(scratch.file(".bag.json.Other1").c_str(), 65534, 65534), 0);
        age(scratch.file(".bag.json.Other1"), 2 * hour);
    }

    replaceFileAtomically(scratch.file("bag.json"), "saved");

    std::vector<std::string> expected = {"bag.json", "outside", ".bag.json.Link12",
                                         ".bag.json.Dir123"};
    if (asRoot) expected.push_back(".bag.json.Other1");
    for (const Entry& f : files) {
        if (!f.removed) expected.push_back(f.name);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(scratch.list(), expected);
    EXPECT_EQ(readTextFile(outside), "keep");
}
#endif

TEST(TempFiles, FailedAtomicReplacementCleansUp) {
    ScratchFolder scratch;
    // A folder in the target's place makes the final rename fail after the data was written.
    makeFolders(scratch.file("taken/inner"));
    EXPECT_EQ(errorNumber([&] { replaceFileAtomically(scratch.file("taken"), "data"); }),
              err::FileAccess);
    EXPECT_EQ(scratch.list(), std::vector<std::string>{"taken"});
    EXPECT_EQ(scratch.list("taken"), std::vector<std::string>{"inner"});
    // No folder to write into at all.
    EXPECT_EQ(errorNumber([&] { replaceFileAtomically(scratch.file("none/bag.json"), "x"); }),
              err::FileAccess);
}
