// The library's own file name and title: the binary it runs in, or what the host set.
#include <gtest/gtest.h>

#include "host/LibraryIdentity.h"

using corvane::host::LibraryIdentity;

#ifdef _WIN32
const std::string OwnBinary = "tests_host.exe";
#else
const std::string OwnBinary = "tests_host";
#endif

TEST(LibraryIdentity, RunningBinaryOrNameSetByHost) {
    // Linked statically into the test binary, the library is that binary.
    EXPECT_EQ(LibraryIdentity::fileName(), OwnBinary);
    EXPECT_EQ(LibraryIdentity::title(), "tests_host");

    LibraryIdentity::setFileName("/opt/app/Corvane.ocx");
    EXPECT_EQ(LibraryIdentity::fileName(), "Corvane.ocx");
    EXPECT_EQ(LibraryIdentity::fileNameWithoutExtension(), "Corvane");
    EXPECT_EQ(LibraryIdentity::title(), "Corvane");
    LibraryIdentity::setTitle("Ribbon");
    EXPECT_EQ(LibraryIdentity::title(), "Ribbon");
    LibraryIdentity::setFileName(".hidden");
    EXPECT_EQ(LibraryIdentity::fileNameWithoutExtension(), ".hidden");

    LibraryIdentity::setFileName("");
    LibraryIdentity::setTitle("");
    EXPECT_EQ(LibraryIdentity::fileName(), OwnBinary);
}

// A module's path on Windows uses "\\", and a host may give either separator.
TEST(LibraryIdentity, BaseNamesSplitAtThePlatformsSeparators) {
    EXPECT_EQ(LibraryIdentity::baseName("/opt/app/Corvane.ocx"), "Corvane.ocx");
    EXPECT_EQ(LibraryIdentity::baseName("Corvane.ocx"), "Corvane.ocx");
#ifdef _WIN32
    EXPECT_EQ(LibraryIdentity::baseName("C:\\Program Files\\App\\Corvane.ocx"), "Corvane.ocx");
    EXPECT_EQ(LibraryIdentity::baseName("C:\\App/sub\\Corvane.dll"), "Corvane.dll");
    LibraryIdentity::setFileName("C:\\Windows\\System32\\Corvane.ocx");
    EXPECT_EQ(LibraryIdentity::title(), "Corvane");
    LibraryIdentity::setFileName("");
#else
    // A backslash is an ordinary character of a POSIX file name.
    EXPECT_EQ(LibraryIdentity::baseName("/opt/a\\b.ocx"), "a\\b.ocx");
#endif
}
