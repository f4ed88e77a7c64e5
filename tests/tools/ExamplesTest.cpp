// The example scripts of examples/ run through the built corvane binary, as a user runs them:
// the demo builds every tab with an icon on each button and still builds without its icon
// files; the interaction script's mouse statements raise the events in the order the user
// caused them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host/ScratchFolder.h"

namespace corvane::cli {
namespace {

using Json = nlohmann::ordered_json;
using Lines = std::vector<std::string>;

const std::string ExamplesDir = std::string(CORVANE_SOURCE_DIR) + "/examples/";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Lines splitLines(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

Lines linesStartingWith(const Lines& lines, std::initializer_list<const char*> prefixes) {
    Lines kept;
    for (const std::string& line : lines) {
        for (const char* p : prefixes) {
            if (line.starts_with(p)) {
                kept.push_back(line);
                break;
            }
        }
    }
    return kept;
}

struct CliRun {
    int status = -1;
    Lines out;
    std::string err;
};

// Runs the binary with the arguments from inside the folder, so that the relative file names
// of a script land there.
CliRun runCli(const test::ScratchFolder& folder, const std::string& args) {
    const std::string binary = std::string(CORVANE_BINARY_DIR) + "/tools/corvane";
    const std::string command =
        "cd '" + folder.path() + "' && '" + binary + "' " + args + " >stdout.txt 2>stderr.txt";
    const int rc = std::system(command.c_str());
    CliRun run;
    run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    run.out = splitLines(readFile(folder.file("stdout.txt")));
    run.err = readFile(folder.file("stderr.txt"));
    return run;
}

// A copy of an example with the line that starts with `from` replaced by `to` (when given) and
// `extra` appended.
std::string copyExample(const test::ScratchFolder& folder, const std::string& name,
                        const std::string& from, const std::string& to,
                        const std::string& extra = {}) {
    std::string text;
    bool replaced = from.empty();
    for (const std::string& line : splitLines(readFile(ExamplesDir + name))) {
        if (!from.empty() && line.starts_with(from)) {
            text += to + "\n";
            replaced = true;
        } else {
            text += line + "\n";
        }
    }
    EXPECT_TRUE(replaced) << name << " has no line starting with " << from;
    const std::string path = folder.file(name);
    std::ofstream(path) << text << extra;
    return path;
}

// The visible elements of a scene dump, by name and member index.
struct Scene {
    std::map<std::pair<std::string, int>, Json> visible;

    explicit Scene(const std::string& path) {
        const Lines lines = splitLines(readFile(path));
        EXPECT_GT(lines.size(), 1u) << "no scene in " << path;
        for (size_t i = 1; i < lines.size(); ++i) {
            const Json e = Json::parse(lines[i]);
            if (!e["visible"].get<bool>()) continue;
            const int index = e["index"].is_null() ? -1 : e["index"].get<int>();
            visible[{e["name"].get<std::string>(), index}] = e;
        }
    }

    // The visible members of an array, by index.
    std::map<int, Json> members(const std::string& name) const {
        std::map<int, Json> found;
        for (const auto& [key, e] : visible) {
            if (key.first == name) found[key.second] = e;
        }
        return found;
    }

    // The item identifier of each placed item (the tag of its hit area) and whether its icon
    // shows a picture.
    std::map<std::string, bool> itemPictures() const {
        std::map<std::string, bool> pictures;
        for (const auto& [k, hit] : members("ButMouse")) {
            const auto icon = visible.find({"Button_Icon", k});
            pictures[hit["tag"].get<std::string>()] =
                icon != visible.end() && !icon->second["picture"].is_null();
        }
        return pictures;
    }

    std::multiset<std::string> itemCaptions() const {
        std::multiset<std::string> captions;
        for (const auto& [k, e] : members("Button_Caption")) {
            captions.insert(e["caption"].get<std::string>());
        }
        return captions;
    }
};

bool isPng(const std::string& path) {
    return readFile(path).starts_with("\x89PNG\r\n\x1a\n");
}

constexpr int DemoTabs = 5;

// Every tab of the demo, one scene dump each: the tab is selected and the body laid out again.
std::string dumpEveryTab() {
    std::string extra;
    for (int t = 0; t < DemoTabs; ++t) {
        extra += "TabSelect " + std::to_string(t) + "\nRefresh\nHost.Dump \"tab" +
                 std::to_string(t) + ".jsonl\"\n";
    }
    return extra;
}

TEST(Examples, DemoBuildsEveryTabWithAnIconOnEachButton) {
    test::ScratchFolder folder;
    const std::string script = copyExample(folder, "demo.script", "", "", dumpEveryTab());
    const CliRun run = runCli(folder, "run '" + script + "' --metrics fixed");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(linesStartingWith(run.out, {"error "}), Lines{});

    // Field and label items have no picture of their own; every other item names one of the
    // image list's keys, and a key the list does not hold would leave the button bare.
    const std::set<std::string> withoutPicture = {"fontname", "fontsize", "spacing", "indent",
                                                  "due",      "words",    "date",    "check"};
    for (int t = 0; t < DemoTabs; ++t) {
        SCOPED_TRACE("tab " + std::to_string(t));
        const Scene scene(folder.file("tab" + std::to_string(t) + ".jsonl"));
        const std::map<std::string, bool> pictures = scene.itemPictures();
        EXPECT_FALSE(pictures.empty()) << "the tab shows no items";
        for (const auto& [id, hasPicture] : pictures) {
            EXPECT_EQ(hasPicture, !withoutPicture.contains(id)) << id;
        }
        const std::map<int, Json> topImages = scene.members("RibbonTopImage");
        EXPECT_EQ(topImages.size(), 4u);
        for (const auto& [k, e] : topImages) {
            EXPECT_FALSE(e["picture"].is_null()) << "top button " << k;
        }
        EXPECT_FALSE(scene.visible.at({"Logo", -1})["picture"].is_null());
    }
}

TEST(Examples, DemoStillBuildsWhenItsIconFilesAreMissing) {
    test::ScratchFolder folder;
    const std::string script = ExamplesDir + "demo.script";
    ASSERT_EQ(runCli(folder, "run '" + script + "' --metrics fixed --dump with.jsonl").status, 0);

    const std::string gone = folder.file("no-icons") + "/";
    const std::string bare =
        copyExample(folder, "demo.script", "Dim icons = ", "Dim icons = \"" + gone + "\"");
    CliRun run = runCli(
        folder, "run '" + bare + "' --metrics fixed --dump without.jsonl --png " + "without.png");
    const bool haveView = !(run.status == 2 && run.err.find("needs the Qt view") != run.err.npos);
    if (!haveView) run = runCli(folder, "run '" + bare + "' --metrics fixed --dump without.jsonl");
    ASSERT_EQ(run.status, 0) << run.err;

    // One report for each picture the script adds, naming the missing file, and nothing else.
    const Lines errors = linesStartingWith(run.out, {"error "});
    size_t adds = 0;
    for (const std::string& line : splitLines(readFile(script))) {
        if (line.starts_with("Host.ImageList.Add ")) ++adds;
    }
    EXPECT_EQ(errors.size(), adds);
    for (const std::string& line : errors) {
        EXPECT_TRUE(line.starts_with("error 53 \"File not found: '" + gone)) << line;
        EXPECT_TRUE(line.ends_with("\"Host.ImageList.Add\"")) << line;
    }

    // The same items with the same captions, only without pictures.
    const Scene with(folder.file("with.jsonl")), without(folder.file("without.jsonl"));
    EXPECT_EQ(without.itemCaptions(), with.itemCaptions());
    for (const auto& [id, hasPicture] : without.itemPictures()) {
        EXPECT_FALSE(hasPicture) << id;
    }
    if (haveView) {
        EXPECT_TRUE(isPng(folder.file("without.png")));
    }
}

TEST(Examples, InteractionScriptRaisesTheEventsInTheUsersOrder) {
    test::ScratchFolder folder;
    std::filesystem::create_directory(folder.file("out"));
    const CliRun run =
        runCli(folder, "run '" + ExamplesDir + "interaction.script' --metrics fixed");
    ASSERT_EQ(run.status, 0) << run.err;

    // A build without the Qt view cannot render the mid-hover pictures; that is its only excuse.
    bool haveView = true;
    for (const std::string& line : linesStartingWith(run.out, {"error "})) {
        if (line.find("this build has no Qt view") != line.npos) {
            haveView = false;
        } else {
            ADD_FAILURE() << line;
        }
    }

    const Lines expected = {
        "event ComboClick \"cboFont\" \"Verdana\"",
        "= \"Verdana\"",
        "= \"1.5 cm\"",
        "event ButtonClick \"bold\" \"Bold\"",
        "menu \"Keep Source Formatting\", \"Paste Special\" {\"Unformatted Text\", \"HTML "
        "Format\"} -> \"HTML Format\"",
        "event ButtonClick \"html\" \"\"",
        "menu \"Find...\", \"Go To...\" -> dismissed",
        "event ButtonClick \"\" \"\"",
        "event CatClick \"clip\" \"Clipboard\"",
        "event MenuClick \"qa_save\" \"Save\"",
        "event CustomClick",
        "event MainMenuClick",
        "event TabClick \"insert\" \"Insert\"",
        "event DatePickClick \"dpDate\" \"17.05.2024\"",
        "= \"17.05.2024\"",
        "event TabClick \"review\" \"Review\"",
        "event ButtonClick \"spelling\" \"Spell\" & vbCrLf & \"Check\"",
        "event TabClick \"home\" \"Home\"",
        "event MinForm",
        "event MaxForm",
        "event CloseForm",
        "= True",
    };
    EXPECT_EQ(linesStartingWith(run.out, {"event ", "menu ", "= "}), expected);

    if (haveView) {
        for (const char* name : {"hover", "pressed", "launcher", "tab-hover"}) {
            EXPECT_TRUE(isPng(folder.file(std::string("out/") + name + ".png"))) << name;
        }
        EXPECT_NE(readFile(folder.file("out/hover.png")), readFile(folder.file("out/pressed.png")));
    }
}

TEST(Examples, KeyboardScriptRaisesWhatClicksWouldAndDumpsItsKeyTips) {
    test::ScratchFolder folder;
    std::filesystem::create_directory(folder.file("out"));
    const CliRun run = runCli(folder, "run '" + ExamplesDir + "keyboard.script' --metrics fixed");
    ASSERT_EQ(run.status, 0) << run.err;
    for (const std::string& line : linesStartingWith(run.out, {"error "})) {
        if (line.find("this build has no Qt view") == line.npos) ADD_FAILURE() << line;
    }
    // The first TabClick is TabHide's, which clicks the first tab.
    const Lines expected = {
        "event TabClick \"home\" \"Home\"",
        "event TabClick \"home\" \"Home\"",
        "event ButtonClick \"cut\" \"Cut\"",
        "event TabClick \"home\" \"Home\"",
        "menu \"Keep Source Formatting\", \"Paste Special\" {\"Unformatted Text\"} -> "
        "\"Unformatted Text\"",
        "event ButtonClick \"text\" \"\"",
        "event TabClick \"home\" \"Home\"",
        "event MenuClick \"qa_undo\" \"Undo\"",
        "event MainMenuClick",
        "event ButtonClick \"find\" \"Find\" & vbCrLf & \"Text\"",
        "event TabClick \"home\" \"Home\"",
        "focus \"cboBox\" 4",
        "event TabClick \"home\" \"Home\"",
    };
    EXPECT_EQ(linesStartingWith(run.out, {"event ", "menu ", "focus "}), expected);

    // The press at the end ended the tips: the dump keeps only the hidden first member.
    const Lines tips = linesStartingWith(run.out, {"{\"name\":\"KeyTip\""});
    ASSERT_EQ(tips.size(), 1u);
    const Json tip = Json::parse(tips[0]);
    EXPECT_EQ(tip["kind"], "keytip");
    EXPECT_EQ(tip["visible"], false);
    EXPECT_TRUE(tip["caption"].is_string());
}

}  // namespace
}  // namespace corvane::cli
