// Conversions of form-language values: rounding, overflow, type mismatch, text and numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "host/Font.h"
#include "host/HostError.h"
#include "host/Dates.h"
#include "host/Variant.h"

namespace corvane::host {
namespace {

// The error number a conversion raises, or 0 when it succeeds.
int errorOf(const std::function<void()>& f) {
    try {
        // Only a HostError becomes a number; any other exception leaves this helper and fails the
        // test. An EXPECT inside f reports on its own, so a wrong value is still seen when 0 comes
        // back.
        f();
    } catch (const HostError& e) {
        return e.number();
    }
    return 0;
}

// A tie goes to the even neighbour: 62.5 lies between 62 and 63 and gives 62, while 67.5 gives 68.
// The inputs 2.4999 and 2.5001 show that the rule applies to exact halves, as they go to the
// nearest integer, 2 and 3.
TEST(Variant, IntegerConversionRoundsHalfToEven) {
    const struct {
        double in;
        int16_t out;
    } cases[] = {
        {67.5, 68}, {62.5, 62}, {-2.5, -2},  {-3.5, -4},  {0.5, 0},   {1.5, 2},
        {2.5, 2},   {-0.5, 0},  {2.4999, 2}, {2.5001, 3}, {-7.6, -8}, {967.5, 968},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Variant(c.in).toInteger(), c.out);
        // All expected values fit in 16 bits, so the Long conversion has to agree with the Integer
        // one on the same input.
        EXPECT_EQ(Variant(c.in).toLong(), int32_t(c.out));
    }
    // Single-precision geometry goes through the same rule.
    EXPECT_EQ(Variant(967.5f).toInteger(), 968);
    EXPECT_EQ(Variant(62.5f).toLong(), 62);
}

TEST(Variant, OutOfRangeIsOverflow) {
    // The range is judged after rounding. 32767.4 becomes 32767 and fits, but 32767.5 is a tie
    // that goes to the even 32768 and raises 6. At the other end -32768.5 goes to the even -32768
    // and still fits, so its case expects 0.
    const struct {
        const char* name;
        std::function<void()> convert;
        int error;
    } cases[] = {
        {"Integer max", [] { EXPECT_EQ(Variant(32767.4).toInteger(), 32767); }, 0},
        {"Integer max rounds up past the range", [] { Variant(32767.5).toInteger(); }, 6},
        {"Integer min by even rounding", [] { EXPECT_EQ(Variant(-32768.5).toInteger(), -32768); },
         0},
        {"Integer below min", [] { Variant(-32769.0).toInteger(); }, 6},
        {"Long into Integer", [] { Variant(int32_t(40000)).toInteger(); }, 6},
        {"text into Integer", [] { Variant("70000").toInteger(); }, 6},
        {"Long max rounds up past the range", [] { Variant(2147483647.5).toLong(); }, 6},
        {"Long min by even rounding",
         [] { EXPECT_EQ(Variant(-2147483648.5).toLong(), std::numeric_limits<int32_t>::min()); },
         0},
        {"Long from a large Single", [] { Variant(3e9f).toLong(); }, 6},
        {"NaN", [] { Variant(std::nan("")).toLong(); }, 6},
        {"Single from a huge Double", [] { Variant(1e39).toSingle(); }, 6},
        // A Single may hold an infinity, which a size or a position may not.
        {"infinite Single", [] { EXPECT_TRUE(std::isinf(Variant(-HUGE_VAL).toSingle())); }, 0},
        {"finite Single from an infinity", [] { Variant(HUGE_VAL).toFiniteSingle(); }, 6},
        {"finite Single from a negative infinity", [] { Variant(-HUGE_VAL).toFiniteSingle(); }, 6},
        {"finite Single from an infinite Single", [] { Variant(HUGE_VALF).toFiniteSingle(); }, 6},
        {"finite Single from NaN", [] { Variant(std::nan("")).toFiniteSingle(); }, 6},
        {"finite Single from text beyond a Double", [] { Variant("1e999").toFiniteSingle(); }, 6},
        {"finite Single from a huge Double", [] { Variant(1e39).toFiniteSingle(); }, 6},
        {"finite Single at the top of the range",
         [] { EXPECT_EQ(Variant(3.4e38).toFiniteSingle(), 3.4e38f); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases with error 0 check their value inside the lambda; this line then confirms that the
        // conversion raised nothing. The failing cases discard the result, since the error number
        // is all they produce.
        EXPECT_EQ(errorOf(c.convert), c.error);
    }
}

TEST(Variant, TextAndObjectsThatAreNoNumberMismatch) {
    // The object cases capture this pointer by reference, so it has to outlive the loop that runs
    // them.
    const auto font = std::make_shared<Font>();
    const struct {
        const char* name;
        std::function<void()> convert;
    } cases[] = {
        {"letters", [] { Variant("abc").toInteger(); }},
        {"trailing garbage", [] { Variant("12abc").toLong(); }},
        {"empty text", [] { Variant("").toDouble(); }},
        {"blanks only", [] { Variant("   ").toInteger(); }},
        {"lone sign", [] { Variant("-").toInteger(); }},
        {"exponent without digits", [] { Variant("1e").toDouble(); }},
        {"text to Boolean", [] { Variant("yes").toBool(); }},
        {"object to number", [&] { Variant(font).toLong(); }},
        {"object to text", [&] { Variant(font).toString(); }},
        {"Nothing to number", [] { Variant::nothing().toInteger(); }},
        {"number to object", [] { Variant(int16_t(3)).toObject(); }},
        {"Empty to object", [] { Variant().toObject(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Text that cannot be read and values of the wrong kind share error 13. This differs from
        // text that is a number but too large, such as "70000" into Integer, which raises 6.
        EXPECT_EQ(errorOf(c.convert), 13);
    }
}

TEST(Variant, TextToNumber) {
    // Hexadecimal and octal text is read as a signed 16-bit value when it fits in 16 bits: &HFFFF
    // is 65535 - 65536 = -1. The suffix & asks for 32 bits, so &HFFFF& stays 65535. The value
    // decides and not the digit count, so &H0FFFF is -1 too, while &H10000 needs more bits and is
    // 65536.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {" 12 ", 12},       {"+3", 3},          {"-7.25", -7.25},   {".5", 0.5},
        {"1e3", 1000},      {"2.5E-1", 0.25},   {"&HFF", 255},      {"&hff", 255},
        {"&HFFFF", -1},     {"&H8000", -32768}, {"&HFFFF&", 65535}, {"&H10000", 65536},
        {"&HFFFFFFFF", -1}, {"&HFFFF%", -1}, {"&H0FFFF", -1}, {"&O17", 15},       {"&o777", 511},     {"&O177777", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Variant(c.text).toDouble(), c.value);
    }
    // These lack digits, use a digit outside their base, or exceed their width: &H1FFFFFFFF needs
    // 33 bits, and &H10000% needs 17 where the suffix % allows 16. The last two are malformed
    // decimals.
    for (const char* bad : {"&H", "&HG1", "&O8", "&O", "&H1FFFFFFFF", "&H10000%", "&H%", "1.2.3", "1 2"}) {
        SCOPED_TRACE(bad);
        double out = 0;
        // parseNumber reports bad text by returning false, whereas the Variant conversion of the
        // same text raises an error. Both are checked so that they reject the same inputs.
        EXPECT_FALSE(parseNumber(bad, out));
        EXPECT_EQ(errorOf([&] { Variant(bad).toDouble(); }), 13);
    }
}

TEST(Variant, NumberToTextReadsBackTheSameValue) {
    const struct {
        Variant value;
        const char* text;
    } cases[] = {
        {Variant(int16_t(-5)), "-5"},
        {Variant(int32_t(70000)), "70000"},
        {Variant(2.5), "2.5"},
        {Variant(0.1), "0.1"},
        {Variant(0.1f), "0.1"},  // not the double nearest to the float
        {Variant(967.5f), "967.5"},
        {Variant(1e14), "100000000000000"},
        {Variant(-0.000125), "-0.000125"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value.toString(), c.text);
        const Variant back(c.value.toString());
        if (c.value.type() == VarType::Single) {
            EXPECT_EQ(back.toSingle(), c.value.toSingle());
        } else {
            EXPECT_EQ(back.toDouble(), c.value.toDouble());
        }
    }
}

TEST(Variant, BooleansAndTheirText) {
    EXPECT_EQ(Variant::boolean(true).toString(), "True");
    EXPECT_EQ(Variant::boolean(false).toString(), "False");
    // True is -1 as a number, so code that tests for 1 would miss it.
    EXPECT_EQ(Variant::boolean(true).toInteger(), -1);
    EXPECT_EQ(Variant::flag(True).toFlag(), True);
    // A nonzero flag other than the True constant still makes a Boolean and not a number.
    EXPECT_EQ(Variant::flag(5).type(), VarType::Boolean);

    const struct {
        const char* text;
        bool value;
    } cases[] = {{"True", true}, {"true", true}, {"FALSE", false}, {"0", false},
                 {"-1", true},   {"2", true},    {"0.0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The words match in any of the letter cases listed, and numeric text is true when its
        // value is not zero: "2" gives true and "0.0" gives false.
        EXPECT_EQ(Variant(c.text).toBool(), c.value);
    }
}

TEST(Variant, EmptyConvertsToZeroAndEmptyText) {
    // An Empty value is unlike empty text: it converts to 0, while Variant("") raises 13 when a
    // number is asked for. It still does not count as numeric, so isNumeric cannot be used to
    // predict whether a conversion succeeds.
    const Variant empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.toInteger(), 0);
    EXPECT_EQ(empty.toDouble(), 0);
    EXPECT_EQ(empty.toString(), "");
    EXPECT_FALSE(empty.toBool());
    EXPECT_FALSE(empty.isNumeric());
}

TEST(Variant, EqualityKeepsTheType) {
    EXPECT_EQ(Variant(int16_t(1)), Variant(int16_t(1)));
    EXPECT_NE(Variant(int16_t(1)), Variant(int32_t(1)));
    EXPECT_NE(Variant(1.0), Variant(1.0f));
    EXPECT_NE(Variant("1"), Variant(int16_t(1)));
    // A Boolean true converts to -1, yet it does not equal an Integer -1, because equality
    // compares the types without converting.
    EXPECT_NE(Variant::boolean(true), Variant(int16_t(-1)));
    const auto a = std::make_shared<Font>(), b = std::make_shared<Font>();
    EXPECT_EQ(Variant(a), Variant(a));
    EXPECT_NE(Variant(a), Variant(b));  // by identity, though equal in content
}

TEST(Variant, ObjectReferences) {
    const auto font = std::make_shared<Font>();
    const Variant v(font);
    EXPECT_TRUE(v.isObject());
    EXPECT_EQ(v.as<Font>(), font);
    EXPECT_EQ(v.requireObject(), font);

    const Variant none = Variant::nothing();
    EXPECT_TRUE(none.isNothing());
    // Nothing is a valid object value that holds no object, so toObject returns null.
    // requireObject is for callers that need a real object and raises 91 instead. An Empty value
    // is no object at all, and its toObject raises 13.
    EXPECT_EQ(none.toObject(), nullptr);
    EXPECT_EQ(errorOf([&] { none.requireObject(); }), 91);
    EXPECT_STREQ(none.typeName(), "Nothing");
}

}  // namespace
}  // namespace corvane::host

namespace corvane::host {
namespace {

TEST(VariantText, DatesReadAsDatesNotAsDayCounts) {
    EXPECT_EQ(Variant(makeDate(2024, 3, 5)).toString(), "2024-03-05");
    // The serial counts days, with the time of day as its fraction, so adding 0.5 gives noon. The
    // time appears in the text here, but a date at midnight, as above, shows the date alone.
    EXPECT_EQ(Variant(DateValue{makeDate(2024, 3, 5).serial + 0.5}).toString(),
              "2024-03-05 12:00:00");
}

}  // namespace
}  // namespace corvane::host
