// The library's own file name and title: the binary it runs in, or what the host set.
#include <gtest/gtest.h>

#include "host/LibraryIdentity.h"

using corvane::host::LibraryIdentity;

TEST(LibraryIdentity, RunningBinaryOrNameSetByHost) {
    // Linked statically into the test binary, the library is that binary.
    EXPECT_EQ(LibraryIdentity::fileName(), "tests_host");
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
    EXPECT_EQ(LibraryIdentity::fileName(), "tests_host");
}
