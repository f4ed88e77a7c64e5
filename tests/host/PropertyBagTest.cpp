// The property bag: every type kept through a file, the equal-to-default rule, atomic saves,
// and malformed, truncated, over-deep or unreadable files refused whole with the file and
// position named.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <cmath>
#include <optional>

#include "ScratchFolder.h"
#include "host/Font.h"
#include "host/HostError.h"
#include "host/Picture.h"
#include "host/PropertyBag.h"
#include "host/TempFiles.h"

using namespace corvane::host;
using corvane::test::ScratchFolder;

namespace {

// A 3 x 2 picture with an opaque, a half-transparent and a clear pixel.
std::shared_ptr<Picture> samplePicture() {
    // Six values fill the 3 x 2 picture. The top byte is alpha: 0xFF is opaque, 0x80 half
    // transparent and 0x00 clear. MalformedOrTruncatedFilesLoadNothing searches the saved text for
    // "width": 3, so another width here stops that test at its assertion.
    return std::make_shared<Picture>(3, 2,
                                     std::vector<uint32_t>{0xFFFF0000, 0x8000FF00, 0x00000000,
                                                           0xFF0000FF, 0xFFFFFFFF, 0xFF123456},
                                     "imagelist:logo");
}

FontRef sampleFont() {
    // Each call builds a new Font, so a test can change the one it holds without touching another
    // test's values. FontsAreCopiedInAndOut relies on the name Verdana and the size 9.75.
    FontDesc d;
    d.name = "Verdana";
    d.size = 9.75;
    d.charset = 161;
    d.bold = true;
    d.italic = true;
    return std::make_shared<Font>(d);
}

// One value of every type the bag keeps.
std::vector<std::pair<std::string, Variant>> everyType() {
    // The order counts, because EveryTypeSurvivesAFile compares it with keys(). Several values sit
    // at an edge: -32768 is the lowest 16-bit integer and 2147483647 the highest 32-bit one, while
    // 0.1f and 1.0 / 3.0 have no exact binary form and come back equal only if enough digits are
    // written. The caption mixes quotes, a line break, a tab, a backslash and non-ASCII letters,
    // which the JSON text must carry unharmed.
    return {
        {"Empty", Variant()},
        {"Flag", Variant::boolean(true)},
        {"Off", Variant::boolean(false)},
        {"ImageSize", Variant(int16_t(-32768))},
        {"Theme", Variant(int32_t(2147483647))},
        {"Single", Variant(0.1f)},
        {"Double", Variant(1.0 / 3.0)},
        {"Huge", Variant(1e308)},
        {"NotANumber", Variant(std::nan(""))},
        {"Infinite", Variant(-INFINITY)},
        {"Caption", Variant("Doc \"1\" - Ünïcode\r\n\t\\")},
        {"Date", Variant(DateValue{45356.75})},
        {"Font", Variant(sampleFont())},
        {"Picture", Variant(samplePicture())},
        {"NoPicture", Variant::nothing()},
    };
}

// Same type and value; fonts by fields, pictures by size, pixels and source; NaN matches NaN.
void expectSame(const Variant& got, const Variant& want, const std::string& key) {
    // A failed ASSERT leaves this helper but not the calling test, so the remaining keys are still
    // checked. The branches below can rely on both values having the same type.
    ASSERT_EQ(got.type(), want.type()) << key << ": " << got.typeName();
    // NaN is unequal even to itself, so the plain comparison in the last branch cannot be used for
    // it.
    if (want.type() == VarType::Double && std::isnan(want.toDouble())) {
        EXPECT_TRUE(std::isnan(got.toDouble())) << key;
    } else if (auto f = want.as<Font>()) {
        // The pointer is asserted before it is followed, so a lost font is reported as a failure
        // instead of crashing the run.
        ASSERT_TRUE(got.as<Font>()) << key;
        EXPECT_EQ(got.as<Font>()->desc(), f->desc()) << key;
    } else if (auto p = want.as<Picture>()) {
        auto q = got.as<Picture>();
        ASSERT_TRUE(q) << key;
        EXPECT_EQ(q->width(), p->width());
        EXPECT_EQ(q->height(), p->height());
        EXPECT_EQ(q->pixels(), p->pixels()) << key;
        EXPECT_EQ(q->source(), p->source());
    } else if (want.isNothing()) {
        // Reached when want holds neither a Font nor a Picture, since both as<> calls above gave
        // null.
        EXPECT_TRUE(got.isNothing()) << key;
    } else {
        EXPECT_EQ(got, want) << key << " = " << got.toString();
    }
}

// Turns the expected exception into a value, so that callers can check its number and its text
// separately. If the load succeeds, the failure is recorded here and an error numbered 0 is
// returned, which lets the caller's loop go on to its next case. An exception of another type is
// not caught and fails the test.
HostError loadError(const std::string& path) {
    try {
        PropertyBag::loadFromFile(path);
    } catch (const HostError& e) {
        return e;
    }
    ADD_FAILURE() << "loaded " << path;
    return HostError(0);
}

}  // namespace

// Writes all the sample values, saves them, loads them into a second bag and compares the two.
// everyType() is called again for the comparison, so the expected font and picture are fresh
// objects and can match by content alone.
TEST(PropertyBag, EveryTypeSurvivesAFile) {
    ScratchFolder scratch;
    PropertyBag bag;
    for (const auto& [key, value] : everyType()) bag.write(key, value);
    const std::string path = scratch.file("control.json");
    bag.saveToFile(path);

    const PropertyBag back = PropertyBag::loadFromFile(path);
    std::vector<std::string> keys;
    for (const auto& [key, value] : everyType()) {
        keys.push_back(key);
        EXPECT_TRUE(back.contains(key)) << key;
        // The string default exposes a lost key: a missing "Theme" would come back as a string and
        // fail the type check in expectSame.
        expectSame(back.read(key, Variant("default")), value, key);
    }
    EXPECT_EQ(back.keys(), keys) << "kept in the order written";
    // The file keeps the integer widths apart.
    const std::string text = readTextFile(path);
    // The searches include the one space after the colon, so they depend on the layout of the
    // saved text as well as on its type names.
    EXPECT_NE(text.find("\"integer\": -32768"), std::string::npos);
    EXPECT_NE(text.find("\"long\": 2147483647"), std::string::npos);
}

// Covers lookup without a file: a key that is present, one that is missing with and without a
// default, and one written again in another letter case.
TEST(PropertyBag, ReadGivesTheDefaultForMissingKeys) {
    PropertyBag bag;
    // No default is passed, so the 0 is stored. The two-argument write skips nothing, unlike the
    // form with a default.
    bag.write("Theme", Variant(int32_t(0)));
    EXPECT_EQ(bag.read("theme"), Variant(int32_t(0))) << "keys ignore letter case";
    EXPECT_EQ(bag.read("UsePermissions", Variant::boolean(true)), Variant::boolean(true));
    // Without a default, a missing key reads as Empty and raises no error.
    EXPECT_TRUE(bag.read("Caption").isEmpty());
    EXPECT_FALSE(bag.contains("Caption"));
    bag.write("THEME", Variant(int16_t(2)));
    // Writing THEME replaced the value held under Theme and kept the first spelling. A second
    // entry would give two keys here, and a file with both spellings.
    EXPECT_EQ(bag.keys(), std::vector<std::string>{"Theme"});
    EXPECT_EQ(bag.read("Theme"), Variant(int16_t(2)));
}

// Runs each pair twice: into an empty bag, where an equal value must not appear, and over an
// earlier value, where it must remove the old entry. Without that removal, a property set back to
// its default would still load with its old value.
TEST(PropertyBag, NothingStoredWhenEqualToTheDefault) {
    // The cases below build their own Tahoma fonts, so they can equal this one by fields but not
    // by pointer.
    const FontRef tahoma = makeFont("Tahoma", 8);
    const auto picture = samplePicture();
    struct Case {
        const char* what;
        Variant value;
        Variant defaultValue;
        bool stored;
    };
    // Numbers are compared by value across types: Long 1 equals Integer 1 and False equals 0, yet
    // True does not equal 1. A single is compared at double precision: 1.5 is exact in both, but
    // 0.1f widens to 0.10000000149011612, which is not the double 0.1, so it is stored. Text does
    // not match a number, and Empty does not match 0. A picture that differs only in its label
    // counts as equal.
    const Case cases[] = {
        {"same string", Variant(""), Variant(""), false},
        {"other string", Variant("a"), Variant(""), true},
        {"strings are exact", Variant("A"), Variant("a"), true},
        {"Long 1 against Integer 1", Variant(int32_t(1)), Variant(int16_t(1)), false},
        {"False against 0", Variant::boolean(false), Variant(int16_t(0)), false},
        {"True against 1", Variant::boolean(true), Variant(int16_t(1)), true},
        {"1.5 single against double", Variant(1.5f), Variant(1.5), false},
        {"0.1 single against double", Variant(0.1f), Variant(0.1), true},
        {"number against its text", Variant(int16_t(1)), Variant("1"), true},
        {"a font equal in every field", Variant(makeFont("Tahoma", 8)), Variant(tahoma), false},
        {"a bold font", Variant(makeFont("Tahoma", 8, true)), Variant(tahoma), true},
        {"a font against nothing", Variant(tahoma), Variant::nothing(), true},
        {"nothing against nothing", Variant::nothing(), Variant::nothing(), false},
        {"a picture with the same pixels", Variant(picture->relabelled("other")), Variant(picture),
         false},
        {"a picture against nothing", Variant(picture), Variant::nothing(), true},
        {"Empty against Empty", Variant(), Variant(), false},
        {"Empty against 0", Variant(), Variant(int16_t(0)), true},
        {"same dates", Variant(DateValue{2}), Variant(DateValue{2}), false},
    };
    for (const Case& c : cases) {
        PropertyBag bag;
        bag.write("Key", c.value, c.defaultValue);
        EXPECT_EQ(bag.contains("Key"), c.stored) << c.what;
        // A value written earlier goes when an equal-to-default one follows.
        bag.write("Key", Variant("earlier"));
        // The key is now in lower case, so this also shows that removal, like lookup, ignores
        // letter case.
        bag.write("key", c.value, c.defaultValue);
        EXPECT_EQ(bag.contains("Key"), c.stored) << c.what << ", after an earlier value";
    }
}

// FontRef is a shared reference, so a bag that kept the reference itself would change along with
// its callers. The test alters the font on both sides, first the one written and then the one
// read, and expects the stored values to stay put.
TEST(PropertyBag, FontsAreCopiedInAndOut) {
    PropertyBag bag;
    FontRef font = sampleFont();
    bag.write("Font", Variant(font));
    font->setName("Changed later");
    FontRef read = bag.read("Font").as<Font>();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->desc().name, "Verdana");
    // Alters the object that read() handed out. The next read must still give 9.75, which it can
    // do only if each read returns a font of its own.
    read->setSize(20);
    EXPECT_EQ(bag.read("Font").as<Font>()->desc().size, 9.75);
}

TEST(PropertyBag, OtherObjectsCannotBeStored) {
    // Derives straight from Object, so it is neither a Font nor a Picture, the two object types
    // the bag can save.
    struct Gadget : Object {};
    PropertyBag bag;
    auto gadget = std::make_shared<Gadget>();
    try {
        bag.write("Gadget", Variant(gadget));
        ADD_FAILURE() << "stored";
    } catch (const HostError& e) {
        EXPECT_EQ(e.number(), err::TypeMismatch);
    }
    // The refused write must leave no half-made entry behind.
    EXPECT_FALSE(bag.contains("Gadget"));
    // The same object as its own default needs no storing.
    bag.write("Gadget", Variant(gadget), Variant(gadget));
    // Equality with the default is settled before the type is judged, so the write above throws
    // nothing. With the two checks the other way round it would raise TypeMismatch.
    EXPECT_FALSE(bag.contains("Gadget"));
}

// Saves twice to one path and lists the folder after it, so that any helper file used while saving
// would show up as an extra name.
TEST(PropertyBag, SaveReplacesTheFileAndLeavesNothingElse) {
    ScratchFolder scratch;
    const std::string path = scratch.file("form.json");
    PropertyBag bag;
    bag.write("Caption", Variant("one"));
    bag.saveToFile(path);
    bag.write("Caption", Variant("two"));
    bag.saveToFile(path);
    EXPECT_EQ(scratch.list(), std::vector<std::string>{"form.json"});
    EXPECT_EQ(PropertyBag::loadFromFile(path).read("Caption"), Variant("two"));

    // A save that cannot finish keeps the old file and leaves no new one behind.
    makeFolders(scratch.file("dir.json/inside"));
    // The target is a folder with something in it, which a file cannot replace. The save has to
    // fail at that step, whatever it had written before, and clean up after itself.
    EXPECT_THROW(bag.saveToFile(scratch.file("dir.json")), HostError);
    EXPECT_EQ(scratch.list(), (std::vector<std::string>{"dir.json", "form.json"}));
    EXPECT_EQ(scratch.list("dir.json"), std::vector<std::string>{"inside"});
}

// Each case is a document with one fault. The load must throw BadFileFormat, and the text must
// name the file and either the byte or the property at fault.
TEST(PropertyBag, MalformedOrTruncatedFilesLoadNothing) {
    ScratchFolder scratch;
    PropertyBag bag;
    for (const auto& [key, value] : everyType()) bag.write(key, value);
    const std::string whole = bag.toJson();
    std::string withWidth4 = whole;
    const size_t width = withWidth4.find("\"width\": 3");
    // Checked first because replace() throws on a position of npos, which would hide the real
    // reason: the saved text no longer contains this member.
    ASSERT_NE(width, std::string::npos);
    // The 10 characters of "width": 3 are swapped for as many, so the text stays well formed. The
    // PNG data still holds 3 x 2 pixels, and the mismatch with the stated 4 is the only fault.
    withWidth4.replace(width, 10, "\"width\": 4");

    struct Case {
        const char* name;
        std::string text;
        std::string mentions;  // besides the file's path
    };
    // Bytes are counted from 1. In the bad literal, n is byte 16 and o is byte 17, where nope
    // parts from null. In the trailing garbage, the document closes at byte 18 and x is byte 20.
    // The values lie just past their limits: 32768 is one above a 16-bit integer, 1e39 is above
    // the largest single (about 3.4e38), and 18446744073709551615 is 2^64 - 1, above the signed
    // 64-bit range. AAAA is valid base64, but its three zero bytes are not a PNG.
    const Case cases[] = {
        {"empty", "", "at byte 1"},
        {"truncated", whole.substr(0, whole.size() / 2), "at byte "},
        {"last brace missing", whole.substr(0, whole.rfind('}')), "at byte "},
        {"bad literal", "{\"properties\": nope}", "at byte 17"},
        {"trailing garbage", "{\"properties\": {}} x", "at byte 20"},
        {"not an object", "[1, 2]", "\"properties\""},
        {"no properties", "{\"version\": 1}", "\"properties\""},
        {"newer version", "{\"version\": 2, \"properties\": {}}", "version"},
        {"version beyond 64 bits", "{\"version\": 18446744073709551615, \"properties\": {}}",
         "version"},
        {"unknown type", "{\"properties\": {\"Theme\": {\"colour\": 1}}}", "'Theme'"},
        {"two types", "{\"properties\": {\"A\": {\"long\": 1, \"integer\": 1}}}", "'A'"},
        {"bare value", "{\"properties\": {\"A\": 1}}", "'A'"},
        {"integer too big", "{\"properties\": {\"ImageSize\": {\"integer\": 32768}}}",
         "'ImageSize'"},
        {"long as text", "{\"properties\": {\"Theme\": {\"long\": \"1\"}}}", "'Theme'"},
        {"integer with a fraction", "{\"properties\": {\"N\": {\"integer\": 1.5}}}", "'N'"},
        {"single too big", "{\"properties\": {\"S\": {\"single\": 1e39}}}", "'S'"},
        {"font without size", "{\"properties\": {\"Font\": {\"font\": {\"name\": \"x\"}}}}",
         "'Font'"},
        {"picture not base64", "{\"properties\": {\"P\": {\"picture\": {\"png\": \"%%%%\"}}}}",
         "'P'"},
        {"picture not PNG", "{\"properties\": {\"P\": {\"picture\": {\"png\": \"AAAA\"}}}}", "'P'"},
        {"picture size wrong", withWidth4, "'Picture' is said to be 4 x 2 pixels"},
    };
    for (const Case& c : cases) {
        const std::string path = scratch.file(std::string(c.name) + ".json");
        writeFile(path, c.text);
        const HostError e = loadError(path);
        EXPECT_EQ(e.number(), err::BadFileFormat) << c.name << ": " << e.description();
        EXPECT_NE(e.description().find(path), std::string::npos) << c.name;
        EXPECT_NE(e.description().find(c.mentions), std::string::npos)
            << c.name << ": " << e.description();
    }
    // A missing file is no malformed one.
    EXPECT_EQ(loadError(scratch.file("absent.json")).number(), err::FileNotFound);
}

TEST(PropertyBag, TruncationAtAnyPointIsRefused) {
    // Every cut of a saved document either fails with 321 at a byte inside the text read, or
    // (once the cut falls in the trailing newline) loads the whole bag.
    PropertyBag bag;
    // Each cut is parsed from the start again, so the work grows with the square of the document's
    // length. Three small values keep that cheap, where a picture's data would lengthen every
    // pass.
    bag.write("Caption", Variant("x"));
    bag.write("Theme", Variant(int32_t(0)));
    bag.write("Font", Variant(sampleFont()));
    const std::string whole = bag.toJson();
    // n runs from 0 to one less than the full length, and no cut in that range may load. The whole
    // text is loaded after the loop.
    for (size_t n = 0; n < whole.size(); ++n) {
        try {
            PropertyBag::fromJson(whole.substr(0, n), "cut");
            ADD_FAILURE() << "a document cut at " << n << " loaded";
        } catch (const HostError& e) {
            ASSERT_EQ(e.number(), err::BadFileFormat) << n;
            // With n bytes kept, the error names byte n + 1, the place where more text was needed.
            // An empty text gives byte 1, and a cut after 5 bytes gives byte 6, even in the middle
            // of a word or number.
            ASSERT_NE(e.description().find("'cut' is malformed at byte " + std::to_string(n + 1)),
                      std::string::npos)
                << n << ": " << e.description();
        }
    }
    EXPECT_EQ(PropertyBag::fromJson(whole, "whole").keys().size(), 3u);
}

// The bag accepts the bytes on write, and the refusal comes with the save. JSON text must be
// UTF-8, so saving them as they are would make a file that readers reject.
TEST(PropertyBag, TextThatIsNotUtf8IsRefusedOnSave) {
    ScratchFolder scratch;
    PropertyBag bag;
    // In UTF-8, 0xE9 opens a three-byte sequence, and here the text ends before the other two
    // bytes.
    bag.write("Caption", Variant(std::string("caf\xe9")));  // a Latin-1 byte on its own
    try {
        bag.saveToFile(scratch.file("bag.json"));
        ADD_FAILURE() << "saved";
    } catch (const HostError& e) {
        EXPECT_EQ(e.number(), err::InvalidPropertyValue);
    }
    // The folder must be empty: neither the target nor a partly written helper file may remain.
    EXPECT_TRUE(scratch.list().empty());
}

TEST(PropertyBag, OverDeepNestingIsRefusedBeforeItIsBuilt) {
    // The document's own object is level 1 and "properties" level 2, so the 63rd bracket of a
    // property's value is the first one too deep.
    const std::string head = "{\"properties\": {\"A\": ";
    const auto repeat = [](std::string_view part, size_t n) {
        std::string out;
        for (size_t i = 0; i < n; ++i) out += part;
        return out;
    };
    // Far beyond the limit of 64. A parser that went one call deeper for each level could run out
    // of stack here, so the refusal has to come while the brackets are being read.
    const size_t deep = 100000;
    const std::string member = "{\"a\": ";
    struct Case {
        const char* name;
        std::string text;
        size_t at;  // the byte named, counted from 1; 0: loads, with B = 1
    };
    // In the closed cases the depth is the only fault. head is 21 bytes long, so with arrays the
    // 63rd bracket is byte 21 + 63 = 84. With objects each level takes 6 bytes, so 62 full levels
    // and one brace give 21 + 372 + 1 = 394. The unclosed arrays must be refused at byte 84 as
    // well, not at the end of the text. The 63 arrays under "extra" lie inside the outer object
    // and reach exactly 64 levels, which is allowed. Brackets in a string do not count, and its
    // escaped quotes must not end it.
    const Case cases[] = {
        {"arrays closed, then another key",
         head + repeat("[", deep) + repeat("]", deep) + ", \"B\": {\"long\": 1}}}",
         head.size() + 63},
        {"objects closed, then another key",
         head + repeat(member, deep) + "1" + repeat("}", deep) + ", \"B\": {\"long\": 1}}}",
         head.size() + 62 * member.size() + 1},
        {"arrays never closed", head + repeat("[", deep), head.size() + 63},
        {"64 levels beside the properties",
         "{\"extra\": " + repeat("[", 63) + repeat("]", 63) +
             ", \"properties\": {\"B\": {\"long\": 1}}}",
         0},
        {"brackets inside a text",
         "{\"properties\": {\"S\": {\"string\": \"" + repeat("[{\\\"", deep) +
             "\"}, \"B\": {\"long\": 1}}}",
         0},
    };
    ScratchFolder scratch;
    for (const Case& c : cases) {
        const std::string path = scratch.file("deep.json");
        writeFile(path, c.text);
        if (c.at == 0) {
            // B comes after the deep or bracket-filled part, so reading it shows that the parser
            // got through that part and went on correctly.
            EXPECT_EQ(PropertyBag::loadFromFile(path).read("B"), Variant(int32_t(1))) << c.name;
            continue;
        }
        const HostError e = loadError(path);
        EXPECT_EQ(e.number(), err::BadFileFormat) << c.name;
        EXPECT_NE(
            e.description().find("'" + path + "' is malformed at byte " + std::to_string(c.at) +
                                 " (values nested deeper than 64 levels)"),
            std::string::npos)
            << c.name << ": " << e.description();
    }
}

// A number too large for a double must end as a BadFileFormat error with a position, like any
// other fault in the text, and not as infinity or as a foreign exception.
TEST(PropertyBag, NumbersBeyondADoubleAreAFormatError) {
    const std::string digits(400, '9');
    struct Case {
        const char* name;
        std::string value;  // the JSON of the value of key "N"
    };
    const Case cases[] = {
        {"double above the range", "{\"double\": 1e400}"},
        {"double below the range", "{\"double\": -1e400}"},
        {"a 400-digit long", "{\"long\": " + digits + "}"},
        {"a 400-digit negative integer", "{\"integer\": -" + digits + "}"},
        {"a date serial above the range", "{\"date\": 1.5e309}"},
        {"a picture width of 400 digits", "{\"picture\": {\"width\": " + digits + "}}"},
    };
    for (const Case& c : cases) {
        const std::string text = "{\"properties\": {\"N\": " + c.value + "}}";
        // The number ends just before the first closing brace after it.
        const size_t end = text.find('}', text.find(": ", 16) + 2);
        try {
            PropertyBag::fromJson(text, "numbers.json");
            ADD_FAILURE() << c.name << " loaded";
        } catch (const HostError& e) {
            EXPECT_EQ(e.number(), err::BadFileFormat) << c.name;
            EXPECT_NE(
                e.description().find("'numbers.json' is malformed at byte " + std::to_string(end)),
                std::string::npos)
                << c.name << ": " << e.description();
            // The number is quoted, but not all of it.
            EXPECT_LT(e.description().size(), 320u) << c.name;
        }
    }
    // Too small for a double is zero, not an error.
    EXPECT_EQ(
        PropertyBag::fromJson("{\"properties\": {\"N\": {\"double\": 1e-400}}}", "small").read("N"),
        Variant(0.0));
}

#ifndef _WIN32
// FIFOs, character devices, sparse files and file modes as POSIX has them; the Windows build
// checks its own devices and sizes below.
TEST(PropertyBag, OnlyRegularFilesOfASaneSizeAreRead) {
    // The kind of file has to be checked before its content is read. Opening a FIFO for reading
    // normally waits for a writer, and /dev/zero has no end, so a plain read of either would hang
    // or fill memory.
    ScratchFolder scratch;
    const std::string fifo = scratch.file("fifo.json");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Sparse files: their size costs no disk.
    const auto sparse = [&](const std::string& name, off_t size) {
        const std::string path = scratch.file(name);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // ASSERT cannot be used here, because it returns without a value and this lambda returns
        // the path.
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::ftruncate(fd, size), 0);
        ::close(fd);
        return path;
    };
    // 64 MB is 67108864 bytes. A file of exactly this size is read, and one byte more is refused.
    const off_t limit = off_t(64) << 20;
    makeFolders(scratch.file("folder.json"));
    struct Case {
        const char* name;
        std::string path;
        int number;
        std::string mentions;
    };
    // The 64 MB file passes the size check and then fails as JSON at its first byte, because a
    // sparse file reads as zeros. Its different error number shows that it was really read.
    const Case cases[] = {
        {"a character device", "/dev/zero", err::FileAccess, "is not a regular file"},
        {"a FIFO without a writer", fifo, err::FileAccess, "is not a regular file"},
        {"a folder", scratch.file("folder.json"), err::FileAccess, "is not a regular file"},
        {"a file just over 64 MB", sparse("over.json", limit + 1), err::FileAccess,
         "is larger than 64 MB"},
        // Read whole, and then no property bag.
        {"a file of 64 MB", sparse("limit.json", limit), err::BadFileFormat, "at byte 1"},
        {"a missing file", scratch.file("absent.json"), err::FileNotFound, "absent.json"},
    };
    for (const Case& c : cases) {
        const HostError e = loadError(c.path);
        EXPECT_EQ(e.number(), c.number) << c.name << ": " << e.description();
        EXPECT_NE(e.description().find("'" + c.path + "'"), std::string::npos) << c.name;
        EXPECT_NE(e.description().find(c.mentions), std::string::npos)
            << c.name << ": " << e.description();
    }
}

// A save puts a new file in the place of the old one, and a new file starts with permissions of
// its own. Unless the old ones are carried over, a private file could become readable to others
// after a save.
TEST(PropertyBag, SaveKeepsThePermissionsOfTheFileItReplaces) {
    ScratchFolder scratch;
    const std::string path = scratch.file("private.json");
    PropertyBag bag;
    bag.write("Caption", Variant("secret"));
    bag.saveToFile(path);
    // Two different modes are tried, so one fixed default cannot satisfy both rounds.
    for (mode_t mode : {0600, 0640}) {
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        bag.saveToFile(path);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // The mask leaves out the file type bits that st_mode also holds.
        EXPECT_EQ(st.st_mode & 0777, mode);
    }
}
#else
// The Windows counterpart of the test above, with the same limit and error numbers. The folder is
// refused with another text, since here it fails while being opened.
TEST(PropertyBag, OnlyFilesOfASaneSizeAreRead) {
    ScratchFolder scratch;
    // A file of the given size whose bytes are never written.
    const auto sized = [&](const std::string& name, int64_t size) {
        const std::string path = scratch.file(name);
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(h, INVALID_HANDLE_VALUE);
        LARGE_INTEGER at;
        at.QuadPart = size;
        // Moving past the end does not change the file. SetEndOfFile then sets its length to the
        // current position.
        EXPECT_TRUE(SetFilePointerEx(h, at, nullptr, FILE_BEGIN));
        EXPECT_TRUE(SetEndOfFile(h));
        // The handle was opened without sharing, so the load would be locked out if it were still
        // open.
        CloseHandle(h);
        return path;
    };
    const int64_t limit = int64_t(64) << 20;
    makeFolders(scratch.file("folder.json"));
    struct Case {
        const char* name;
        std::string path;
        int number;
        std::string mentions;
    };
    const Case cases[] = {
        {"the null device", "NUL", err::FileAccess, "is not a regular file"},
        {"a folder", scratch.file("folder.json"), err::FileAccess, "cannot open"},
        {"a file just over 64 MB", sized("over.json", limit + 1), err::FileAccess,
         "is larger than 64 MB"},
        {"a file of 64 MB", sized("limit.json", limit), err::BadFileFormat, "at byte 1"},
        {"a missing file", scratch.file("absent.json"), err::FileNotFound, "absent.json"},
    };
    for (const Case& c : cases) {
        const HostError e = loadError(c.path);
        EXPECT_EQ(e.number(), c.number) << c.name << ": " << e.description();
        EXPECT_NE(e.description().find("'" + c.path + "'"), std::string::npos) << c.name;
        EXPECT_NE(e.description().find(c.mentions), std::string::npos)
            << c.name << ": " << e.description();
    }
}
#endif
