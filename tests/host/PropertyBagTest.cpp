// The property bag: every type kept through a file, the equal-to-default rule, atomic saves,
// and malformed or truncated files refused whole with the file and position named.
#include <gtest/gtest.h>

#include <cmath>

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
    return std::make_shared<Picture>(3, 2,
                                     std::vector<uint32_t>{0xFFFF0000, 0x8000FF00, 0x00000000,
                                                           0xFF0000FF, 0xFFFFFFFF, 0xFF123456},
                                     "imagelist:logo");
}

FontRef sampleFont() {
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
    ASSERT_EQ(got.type(), want.type()) << key << ": " << got.typeName();
    if (want.type() == VarType::Double && std::isnan(want.toDouble())) {
        EXPECT_TRUE(std::isnan(got.toDouble())) << key;
    } else if (auto f = want.as<Font>()) {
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
        EXPECT_TRUE(got.isNothing()) << key;
    } else {
        EXPECT_EQ(got, want) << key << " = " << got.toString();
    }
}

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
        expectSame(back.read(key, Variant("default")), value, key);
    }
    EXPECT_EQ(back.keys(), keys) << "kept in the order written";
    // The file keeps the integer widths apart.
    const std::string text = readTextFile(path);
    EXPECT_NE(text.find("\"integer\": -32768"), std::string::npos);
    EXPECT_NE(text.find("\"long\": 2147483647"), std::string::npos);
}

TEST(PropertyBag, ReadGivesTheDefaultForMissingKeys) {
    PropertyBag bag;
    bag.write("Theme", Variant(int32_t(0)));
    EXPECT_EQ(bag.read("theme"), Variant(int32_t(0))) << "keys ignore letter case";
    EXPECT_EQ(bag.read("UsePermissions", Variant::boolean(true)), Variant::boolean(true));
    EXPECT_TRUE(bag.read("Caption").isEmpty());
    EXPECT_FALSE(bag.contains("Caption"));
    bag.write("THEME", Variant(int16_t(2)));
    EXPECT_EQ(bag.keys(), std::vector<std::string>{"Theme"});
    EXPECT_EQ(bag.read("Theme"), Variant(int16_t(2)));
}

TEST(PropertyBag, NothingStoredWhenEqualToTheDefault) {
    const FontRef tahoma = makeFont("Tahoma", 8);
    const auto picture = samplePicture();
    struct Case {
        const char* what;
        Variant value;
        Variant defaultValue;
        bool stored;
    };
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
        bag.write("key", c.value, c.defaultValue);
        EXPECT_EQ(bag.contains("Key"), c.stored) << c.what << ", after an earlier value";
    }
}

TEST(PropertyBag, FontsAreCopiedInAndOut) {
    PropertyBag bag;
    FontRef font = sampleFont();
    bag.write("Font", Variant(font));
    font->setName("Changed later");
    FontRef read = bag.read("Font").as<Font>();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->desc().name, "Verdana");
    read->setSize(20);
    EXPECT_EQ(bag.read("Font").as<Font>()->desc().size, 9.75);
}

TEST(PropertyBag, OtherObjectsCannotBeStored) {
    struct Gadget : Object {};
    PropertyBag bag;
    auto gadget = std::make_shared<Gadget>();
    try {
        bag.write("Gadget", Variant(gadget));
        ADD_FAILURE() << "stored";
    } catch (const HostError& e) {
        EXPECT_EQ(e.number(), err::TypeMismatch);
    }
    EXPECT_FALSE(bag.contains("Gadget"));
    // The same object as its own default needs no storing.
    bag.write("Gadget", Variant(gadget), Variant(gadget));
    EXPECT_FALSE(bag.contains("Gadget"));
}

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
    EXPECT_THROW(bag.saveToFile(scratch.file("dir.json")), HostError);
    EXPECT_EQ(scratch.list(), (std::vector<std::string>{"dir.json", "form.json"}));
    EXPECT_EQ(scratch.list("dir.json"), std::vector<std::string>{"inside"});
}

TEST(PropertyBag, MalformedOrTruncatedFilesLoadNothing) {
    ScratchFolder scratch;
    PropertyBag bag;
    for (const auto& [key, value] : everyType()) bag.write(key, value);
    const std::string whole = bag.toJson();
    std::string withWidth4 = whole;
    const size_t width = withWidth4.find("\"width\": 3");
    ASSERT_NE(width, std::string::npos);
    withWidth4.replace(width, 10, "\"width\": 4");

    struct Case {
        const char* name;
        std::string text;
        std::string mentions;  // besides the file's path
    };
    const Case cases[] = {
        {"empty", "", "at byte 1"},
        {"truncated", whole.substr(0, whole.size() / 2), "at byte "},
        {"last brace missing", whole.substr(0, whole.rfind('}')), "at byte "},
        {"bad literal", "{\"properties\": nope}", "at byte 17"},
        {"trailing garbage", "{\"properties\": {}} x", "at byte 20"},
        {"not an object", "[1, 2]", "\"properties\""},
        {"no properties", "{\"version\": 1}", "\"properties\""},
        {"newer version", "{\"version\": 2, \"properties\": {}}", "version"},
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
    bag.write("Caption", Variant("x"));
    bag.write("Theme", Variant(int32_t(0)));
    bag.write("Font", Variant(sampleFont()));
    const std::string whole = bag.toJson();
    for (size_t n = 0; n < whole.size(); ++n) {
        try {
            PropertyBag::fromJson(whole.substr(0, n), "cut");
            ADD_FAILURE() << "a document cut at " << n << " loaded";
        } catch (const HostError& e) {
            ASSERT_EQ(e.number(), err::BadFileFormat) << n;
            ASSERT_NE(e.description().find("'cut' is malformed at byte " + std::to_string(n + 1)),
                      std::string::npos)
                << n << ": " << e.description();
        }
    }
    EXPECT_EQ(PropertyBag::fromJson(whole, "whole").keys().size(), 3u);
}

TEST(PropertyBag, TextThatIsNotUtf8IsRefusedOnSave) {
    ScratchFolder scratch;
    PropertyBag bag;
    bag.write("Caption", Variant(std::string("caf\xe9")));  // a Latin-1 byte on its own
    try {
        bag.saveToFile(scratch.file("bag.json"));
        ADD_FAILURE() << "saved";
    } catch (const HostError& e) {
        EXPECT_EQ(e.number(), err::InvalidPropertyValue);
    }
    EXPECT_TRUE(scratch.list().empty());
}
