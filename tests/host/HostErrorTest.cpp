// Error numbers carry their standard descriptions unless a description is given.
#include <gtest/gtest.h>

#include "host/HostError.h"

using corvane::host::HostError;

TEST(HostError, StandardAndGivenDescriptions) {
    HostError overflow(6);
    EXPECT_EQ(overflow.description(), "Overflow");
    HostError own(340, "Element 'Tab_left' member 3 does not exist", "Surface");
    EXPECT_EQ(own.number(), 340);
    EXPECT_EQ(own.description(), "Element 'Tab_left' member 3 does not exist");
    EXPECT_EQ(own.source(), "Surface");
    EXPECT_STREQ(own.what(), own.description().c_str());
}
