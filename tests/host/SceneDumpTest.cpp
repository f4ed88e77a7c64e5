// Scene dumps: line order, the keys of each kind, exact number text and JSON-safe strings.
#include "host/SceneDump.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>

#include "host/Dates.h"
#include "host/HostError.h"
#include "host/Surface.h"

namespace corvane::host {
namespace {

using Json = nlohmann::ordered_json;

// getline drops the line feed and gives no extra empty line after a final one, so the size of the
// result is the number of lines in the dump.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Json is the ordered variant of the library's type, which keeps keys as they stand in the text.
// With the plain variant they would come out sorted, and the order checks would mean nothing.
std::vector<std::string> keysOf(const Json& j) {
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    return keys;
}

// One element of every kind, created frontmost first, so the dump lists them in this order.
class SceneDumpTest : public ::testing::Test {
protected:
    // The names and values set here are what the tests below expect, so a change has to be made in
    // both places. Sizes such as 967.5 and 0.1 check how fractions are written, and the tag and
    // tooltip hold characters that JSON must escape.
    SceneDumpTest() : surface_("Ribbon", 12000, 967.5f) {
        ElementProps p;
        p.left = 15;
        p.top = 967.5f;
        p.width = 0.1f;
        p.height = 300;
        p.tag = "grp\"1\"";
        p.toolTip =
            "New"
            "\r\n"
            "File";
        surface_.addSingle("txtFind", ElementKind::TextBox, p).setText("find me");

        ElementProps combo;
        combo.width = 1200;
        Element& cbo = surface_.addSingle("cboZoom", ElementKind::ComboBox, combo);
        cbo.addItem("100%");
        cbo.addItem("200%");
        cbo.setText("100%");

        ElementProps bar;
        Element& prg = surface_.addSingle("prgLoad", ElementKind::ProgressBar, bar);
        // The minimum is left alone, and KindValues expects it to be 0.
        prg.setMax(200.5f);
        prg.setValue(0.1f);

        Element& date = surface_.addSingle("dtpDue", ElementKind::DatePicker, ElementProps{});
        date.setDate(makeDate(2024, 3, 5));

        ElementProps label;
        label.caption = "Home";
        label.foreColor = 0x0000FF;
        label.backStyle = 0;
        label.font.name = "Verdana";
        label.font.size = 9.75;
        label.font.bold = true;
        // An array starts with one member at index 0. The first test loads a second one under the
        // same name.
        surface_.addArray("lblTab", ElementKind::Label, label);

        ElementProps image;
        // The element is 450 x 300 and its picture 4 x 3 pixels. With stretch on, setPicture must
        // not resize the element, which KindValues checks.
        image.stretch = true;
        image.width = 450;
        image.height = 300;
        Element& img = surface_.addSingle("imgLogo", ElementKind::Image, image);
        img.setPicture(makeSolidPicture(4, 3, 0xFF00FF00, "BLUE:127"));

        // An image without a picture, for which the dump must write null and still list the keys.
        surface_.addSingle("imgEmpty", ElementKind::Image, ElementProps{});

        Element& store = surface_.addSingle("lstStore", ElementKind::List, ElementProps{});
        // Hidden elements are dumped too, marked by their visible key.
        store.setVisible(false);
        store.addItem("a");
        store.addItem("b");
    }

    // Makes a new dump on every call, so changes made to the surface beforehand are included. A
    // line that is not valid JSON makes the parser throw, which fails the test.
    std::vector<Json> parsedLines() {
        std::vector<Json> out;
        for (const std::string& line : splitLines(sceneDump(surface_)))
            out.push_back(Json::parse(line));
        return out;
    }

    Surface surface_;
};

TEST_F(SceneDumpTest, SurfaceLineThenElementsFrontmostFirst) {
    surface_.array("lblTab").load(1);  // A loaded member enters at the front.
    std::vector<Json> lines = parsedLines();
    // One surface line, the eight elements of the fixture and the loaded label. It is an ASSERT
    // because the checks below index into the lines.
    ASSERT_EQ(lines.size(), 10u);

    EXPECT_EQ(lines[0], Json::parse(R"({"surface":"Ribbon","width":12000,"height":967.5})"));
    EXPECT_EQ(keysOf(lines[0]), (std::vector<std::string>{"surface", "width", "height"}));

    // Singles have a null index and array members their number. The new lblTab member comes first
    // although its array was created fifth, and member 0 keeps its place.
    const std::vector<std::pair<std::string, Json>> expected = {
        {"lblTab", 1},        {"txtFind", nullptr},  {"cboZoom", nullptr},
        {"prgLoad", nullptr}, {"dtpDue", nullptr},   {"lblTab", 0},
        {"imgLogo", nullptr}, {"imgEmpty", nullptr}, {"lstStore", nullptr},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i + 1]["name"], expected[i].first);
        EXPECT_EQ(lines[i + 1]["index"], expected[i].second);
        // z is the position from the front, counted from 0. The surface line comes first, so
        // element i is on line i + 1.
        EXPECT_EQ(lines[i + 1]["z"], i);
    }
    EXPECT_EQ(lines[1]["visible"], false);  // Loaded members start hidden.
}

TEST_F(SceneDumpTest, BringToFrontReordersTheDump) {
    // imgLogo moves from z 5 to z 0, and txtFind, which was in front, goes down to 1.
    surface_.single("imgLogo").bringToFront();
    std::vector<Json> lines = parsedLines();
    EXPECT_EQ(lines[1]["name"], "imgLogo");
    EXPECT_EQ(lines[1]["z"], 0);
    EXPECT_EQ(lines[2]["name"], "txtFind");
    EXPECT_EQ(lines[2]["z"], 1);
}

// Each element line starts with the same eleven keys and goes on with those of its kind. Comparing
// whole key lists catches a key that is missing, added or out of place.
TEST_F(SceneDumpTest, EachKindHasItsKeysInOrder) {
    const std::vector<std::string> common = {"name",  "index",  "kind",    "z",   "left",   "top",
                                             "width", "height", "visible", "tag", "tooltip"};
    const std::map<std::string, std::vector<std::string>> byKind = {
        {"image", {"picture", "source", "stretch"}},
        {"label", {"caption", "fore", "backstyle", "autosize", "font"}},
        {"textbox", {"text"}},
        {"combobox", {"text", "entries"}},
        {"progressbar", {"min", "max", "value"}},
        {"datepicker", {"value", "format", "text"}},
        {"list", {"entries"}},
    };
    std::set<std::string> seen;
    for (const Json& line : parsedLines()) {
        if (line.contains("surface")) continue;
        std::string kind = line["kind"];
        SCOPED_TRACE(kind);
        // Asserted before at() is called, which would throw for a kind that is not in the table.
        ASSERT_TRUE(byKind.count(kind));
        std::vector<std::string> keys = common;
        keys.insert(keys.end(), byKind.at(kind).begin(), byKind.at(kind).end());
        EXPECT_EQ(keysOf(line), keys);
        seen.insert(kind);
    }
    // Shows that the loop met each of the seven kinds. The two images count once, because seen is
    // a set.
    EXPECT_EQ(seen.size(), byKind.size());
}

TEST_F(SceneDumpTest, KindValues) {
    std::map<std::string, Json> byName;
    for (const Json& line : parsedLines()) {
        // Array members share a name, so a later one would replace an earlier one in this map.
        // This test loads no second lblTab, so the entry is member 0.
        if (!line.contains("surface")) byName[line["name"]] = line;
    }

    const Json& text = byName["txtFind"];
    EXPECT_EQ(text["text"], "find me");
    EXPECT_EQ(text["tag"], "grp\"1\"");
    EXPECT_EQ(text["tooltip"], "New\r\nFile");

    EXPECT_EQ(byName["cboZoom"]["text"], "100%");
    EXPECT_EQ(byName["cboZoom"]["entries"], Json::parse(R"(["100%","200%"])"));

    EXPECT_EQ(byName["prgLoad"]["min"], 0);
    EXPECT_EQ(byName["prgLoad"]["max"], 200.5);

    const Json& date = byName["dtpDue"];
    EXPECT_EQ(date["value"], "2024-03-05");
    EXPECT_EQ(date["format"], 1);
    // Compared with the control's own text rather than a fixed one, so the check does not depend
    // on how the date is displayed.
    EXPECT_EQ(date["text"], surface_.single("dtpDue").dateText());

    const Json& label = byName["lblTab"];
    EXPECT_EQ(label["caption"], "Home");
    // 0x0000FF is written as a decimal number, 255.
    EXPECT_EQ(label["fore"], 255);
    EXPECT_EQ(label["backstyle"], 0);
    EXPECT_EQ(label["autosize"], false);
    EXPECT_EQ(
        label["font"],
        Json::parse(R"({"name":"Verdana","size":9.75,"bold":true,"italic":false,"charset":0})"));

    const Json& image = byName["imgLogo"];
    // Width and height of the picture in its own pixels, apart from the element's size.
    EXPECT_EQ(image["picture"], Json::parse("[4,3]"));
    EXPECT_EQ(image["source"], "BLUE:127");
    EXPECT_EQ(image["stretch"], true);
    EXPECT_EQ(image["width"], 450);  // A stretched image keeps its own size.

    EXPECT_EQ(byName["imgEmpty"]["picture"], nullptr);
    EXPECT_EQ(byName["imgEmpty"]["source"], nullptr);

    EXPECT_EQ(byName["lstStore"]["entries"], Json::parse(R"(["a","b"])"));
    EXPECT_EQ(byName["lstStore"]["visible"], false);
}

TEST_F(SceneDumpTest, SystemColourIsTheSignedLong) {
    // The expected -2147483640 has the bit pattern 0x80000008. Written as unsigned it would be
    // 2147483656. The comma in the search makes sure that the number ends there.
    surface_.array("lblTab")[0].setForeColor(ColorWindowText);
    EXPECT_NE(sceneDump(surface_).find("\"fore\":-2147483640,"), std::string::npos);
}

TEST_F(SceneDumpTest, NumbersAppearInTheirShortestText) {
    // The text itself matters here, not just the value a JSON reader makes of it.
    std::string dump = sceneDump(surface_);
    EXPECT_NE(dump.find(R"("height":967.5})"), std::string::npos);
    // A width of 0.1f converted to double before printing would read 0.10000000149011612. A JSON
    // reader would accept that too, so the raw text is searched.
    EXPECT_NE(dump.find(R"("left":15,"top":967.5,"width":0.1,"height":300,)"), std::string::npos);
    EXPECT_NE(dump.find(R"("min":0,"max":200.5,"value":0.1})"), std::string::npos);
    EXPECT_NE(dump.find(R"("size":9.75,)"), std::string::npos);
}

TEST(DumpNumber, ShortestTextOfFloatsAndDoubles) {
    struct Case {
        const char* name;
        std::string got;
        const char* want;
    };
    // The argument's type decides the digits: 0.1f gives 0.1, but the same value passed as a
    // double needs 17 digits. A third as a float needs eight, 0.33333334. JSON has no NaN or
    // infinity, so these become null.
    const Case cases[] = {
        {"half", dumpNumber(967.5f), "967.5"},
        {"tenth is not widened", dumpNumber(0.1f), "0.1"},
        {"whole", dumpNumber(12000.0f), "12000"},
        {"negative", dumpNumber(-67.5f), "-67.5"},
        {"third", dumpNumber(1.0f / 3.0f), "0.33333334"},
        {"2^24", dumpNumber(16777216.0f), "16777216"},
        {"large", dumpNumber(1e20f), "1e+20"},
        {"tiny", dumpNumber(1e-7f), "1e-07"},
        {"zero", dumpNumber(0.0f), "0"},
        {"double tenth", dumpNumber(0.1), "0.1"},
        {"float tenth as double", dumpNumber(double(0.1f)), "0.10000000149011612"},
        {"nan", dumpNumber(std::numeric_limits<float>::quiet_NaN()), "null"},
        {"infinity", dumpNumber(std::numeric_limits<float>::infinity()), "null"},
        {"double infinity", dumpNumber(-std::numeric_limits<double>::infinity()), "null"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(DumpNumber, EveryFloatReadsBackExactlyFromTheShortestText) {
    // The fixed seed gives the same numbers on every run, so a failure can be repeated.
    std::mt19937 rng(12345);
    for (int i = 0; i < 20000; ++i) {
        // Uses random bits as a float, which reaches tiny, huge and negative values that a range
        // of ordinary numbers would hardly touch.
        float v = std::bit_cast<float>(uint32_t(rng()));
        // NaN and infinity are written as null and cannot be read back.
        if (!std::isfinite(v)) continue;
        std::string text = dumpNumber(v);
        ASSERT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
        // No printf text of any precision that reads back as the same float is shorter.
        for (int precision = 1; precision <= 17; ++precision) {
            char other[64];
            std::snprintf(other, sizeof other, "%.*g", precision, double(v));
            // Texts with too few digits for this float are passed over. For 0.1f, one digit
            // already reads back, while nine give the longer 0.100000001.
            if (std::strtof(other, nullptr) == v) {
                ASSERT_LE(text.size(), std::strlen(other)) << text << " vs " << other;
            }
        }
    }
}

TEST(DumpString, EscapesAndKeepsOutputValidJson) {
    struct Case {
        const char* name;
        std::string in;
        std::string json;
    };
    const Case cases[] = {
        {"plain", "Home", R"("Home")"},
        {"quote and backslash", "a\"b\\c", R"("a\"b\\c")"},
        {"line break", "New\r\nFile", R"("New\r\nFile")"},
        {"control",
         std::string("a\x01"
                     "b\tc",
                     5),
         R"("a\u0001b\tc")"},
        {"nul", std::string("a\0b", 3), R"("a\u0000b")"},
        {"utf-8 kept", "Größe €", "\"Größe €\""},
        {"stray continuation byte",
         "a\x80"
         "b",
         R"("a\ufffdb")"},
        {"truncated sequence", "a\xE2\x82", R"("a\ufffd\ufffd")"},
        {"overlong slash", "\xC0\xAF", R"("\ufffd\ufffd")"},
        {"surrogate", "\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},
    };
    for (const Case& c : cases) {
        std::string got = dumpString(c.in);
        EXPECT_EQ(got, c.json) << c.name;
        // Checks the result with an independent JSON parser, which catches a mistake shared by the
        // code and the expected text.
        EXPECT_TRUE(Json::accept(got)) << c.name;
    }
}

TEST(SceneDumpFile, UnwritablePathIsAFileAccessErrorNamingIt) {
    Surface surface("Ribbon", 100, 100);
    // The folder does not exist, so the file cannot be created.
    const std::string path = "/nonexistent-folder/scene.jsonl";
    try {
        writeSceneDumpFile(surface, path);
        FAIL() << "no error";
    } catch (const HostError& e) {
        EXPECT_EQ(e.number(), err::FileAccess);
        EXPECT_NE(e.description().find(path), std::string::npos);
    }
}

TEST(SceneDumpFile, WritesTheSameLinesAsTheStream) {
    Surface surface("Ribbon", 100, 50);
    surface.addSingle("lbl", ElementKind::Label, ElementProps{});
    const std::string path = ::testing::TempDir() + "scene_dump_test.jsonl";
    writeSceneDumpFile(surface, path);
    // Binary mode keeps line ends unconverted, so the comparison covers the exact bytes of the
    // file.
    std::ifstream in(path, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // These checks are EXPECTs, so the file is still removed below when one of them fails.
    EXPECT_EQ(content, sceneDump(surface));
    EXPECT_EQ(splitLines(content).size(), 2u);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace corvane::host
