// Temporary folder, exclusive unique files, whole-file I/O errors and atomic replacement.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "ScratchFolder.h"
#include "host/HostError.h"
#include "host/TempFiles.h"

using namespace corvane::host;
using corvane::test::ScratchFolder;

namespace {

mode_t modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
}

template <class F>
int errorNumber(F&& f) {
    try {
        f();
    } catch (const HostError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace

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

TEST(TempFiles, UniqueFilesAreNewPrivateAndDistinct) {
    ScratchFolder scratch;
    scratch.setEnv("TMPDIR", scratch.path());
    // An empty folder means the temporary folder.
    const std::string a = createUniqueFile("", "LRP");
    const std::string b = createUniqueFile(scratch.path(), "LRP");
    EXPECT_NE(a, b);
    for (const std::string& p : {a, b}) {
        EXPECT_EQ(p.rfind(scratch.path() + "/LRP", 0), 0u) << p;
        EXPECT_EQ(p.substr(p.size() - 4), ".tmp");
        EXPECT_EQ(modeOf(p), 0600u);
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
    EXPECT_EQ(modeOf(path), 0600u) << "rewriting keeps the private mode";
    removeFile(path);
    EXPECT_FALSE(fileExists(path));
}

TEST(TempFiles, AtomicReplacementLeavesOnlyTheTarget) {
    ScratchFolder scratch;
    const std::string path = scratch.file("bag.json");
    replaceFileAtomically(path, "first", 0640);
    replaceFileAtomically(path, "second", 0600);
    EXPECT_EQ(readTextFile(path), "second");
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(scratch.list(), std::vector<std::string>{"bag.json"});
}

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
