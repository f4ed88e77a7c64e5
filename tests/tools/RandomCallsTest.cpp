// Random call sequences of both controls through the runner, in process: every member of each
// dispatch table with hostile arguments, mouse, menu and field statements in between. Each
// script must run to the end with exit status 0, write only the runner's line forms, and leave
// scene dumps that are valid JSON with the documented fields, in which the element arrays that
// are loaded together hold the same members.
//
// CORVANE_RANDOM_SCRIPTS=N runs scripts 0 to N-1 (script i is made from seed i);
// CORVANE_RANDOM_SEED=S runs script S alone. A failing script is kept with its dumps and its
// path printed, to be run again with `corvane run PATH --metrics fixed`.
//
// Sections: the runner's output lines; scene dumps; the run of one script; the test.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/tools/ScriptGenerator.h"
#include "tools/corvane/RunCommand.h"
#include "tools/corvane/ScriptError.h"
#include "tools/corvane/ScriptParser.h"

namespace corvane::test {
namespace {

// A long line shortened for a failure message.
std::string excerpt(std::string_view text) {
    constexpr size_t Max = 300;
    if (text.size() <= Max) return std::string(text);
    return std::string(text.substr(0, Max)) + "... (" + std::to_string(text.size()) + " bytes)";
}

// ---- The runner's output lines ----

// Reads one output line against the forms of the runner's contract: values written as script
// literals, events, notices, menus, printed values, errors and the fields keys put the keyboard
// into.
class LineReader {
public:
    explicit LineReader(std::string_view line) : s_(line) {}

    bool line() {
        if (word("event ")) return name() && values();
        if (word("notice ")) return string() && end();
        if (word("= ")) return value() && end();
        if (word("error "))
            return integer() && word(" ") && string() && word(" ") && string() && end();
        if (word("menu")) return menu() && end();
        if (word("focus ")) return quoted() && word(" ") && integer() && end();
        return false;
    }

private:
    bool end() const { return i_ == s_.size(); }
    bool at(char c) const { return i_ < s_.size() && s_[i_] == c; }
    bool word(std::string_view w) {
        if (s_.substr(i_, w.size()) != w) return false;
        i_ += w.size();
        return true;
    }
    bool digits() {
        const size_t start = i_;
        while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
        return i_ > start;
    }
    bool integer() {
        word("-");
        return digits();
    }
    bool name() {
        const size_t start = i_;
        while (i_ < s_.size() &&
               (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_'))
            ++i_;
        return i_ > start;
    }
    // "text" with "" for a quote; no line break inside.
    bool quoted() {
        if (!word("\"")) return false;
        for (;;) {
            if (i_ >= s_.size()) return false;
            const char c = s_[i_++];
            if (c == '\r' || c == '\n') return false;
            if (c != '"') continue;
            if (!at('"')) return true;
            ++i_;
        }
    }
    // Quoted pieces joined by the line-break constants.
    bool string() {
        if (!quoted()) return false;
        while (word(" & ")) {
            if (!(word("vbCrLf") || word("vbCr") || word("vbLf"))) return false;
            if (!word(" & ") || !quoted()) return false;
        }
        return true;
    }
    // The shortest round-trip text of a number, or the words Variant gives the non-finite ones.
    bool number() {
        if (word("Infinity") || word("-Infinity") || word("NaN")) return true;
        word("-");
        if (!digits()) return false;
        if (word(".") && !digits()) return false;
        if (word("e") || word("E")) {
            if (!word("+")) word("-");
            if (!digits()) return false;
        }
        return true;
    }
    bool value() {
        if (at('"')) return string();
        if (word("True") || word("False") || word("Empty") || word("Nothing")) return true;
        if (word("#")) {
            // #yyyy-mm-dd#
            return digits() && word("-") && digits() && word("-") && digits() && word("#");
        }
        if (word("[Font ")) return quoted() && word(" ") && number() && word("]");
        if (word("[Picture ")) {
            return digits() && word("x") && digits() && word(" ") && quoted() && word("]");
        }
        if (word("[")) return name() && word("]");
        return number();
    }
    bool values() {
        while (word(" ")) {
            if (!value()) return false;
        }
        return end();
    }
    // menu [entries] -> "caption" | dismissed
    bool menu() {
        if (word(" -> ")) return word("dismissed") || string();
        if (!word(" ") || !entries()) return false;
        if (!word(" -> ")) return false;
        return word("dismissed") || string();
    }
    bool entries() {
        do {
            if (!entry()) return false;
        } while (word(", "));
        return true;
    }
    // A caption with line breaks is written as a string is.
    bool entry() {
        if (!word("-") && !string()) return false;
        for (;;) {
            if (word(" [default]") || word(" [checked]") || word(" [grayed]") ||
                word(" [disabled]") || word(" [new column]")) {
                continue;
            }
            break;
        }
        if (word(" {")) {
            if (word("}")) return true;
            return entries() && word("}");
        }
        return true;
    }

    std::string_view s_;
    size_t i_ = 0;
};

// ---- Scene dumps ----

// Element arrays whose members the controls load and unload together at one index, so that in
// every dump they hold the same members. Each group is what one routine loads per index and
// what the passes and Clear unload per index:
// - quick access: AddTopButton loads its three members (chrome/QuickAccess.cpp,
//   classic/VERIrazarUravuduz.cpp) and Clear unloads them (core/DEREdededUriderav.cpp);
// - tab strip: the eight of the tab strip layouts (core/Tabs.cpp, classic/ClassicLayoutTabs.cpp);
// - categories: the eleven of core/BodyArrays.h and classic/ClassicLayoutCategories.cpp;
// - items: the main control's sixteen (core/BodyArrays.h, layout/PlaceItems.cpp); the classic
//   control's eleven buttons (classic/ClassicLayoutButtons.cpp), which have no label text and no
//   fields.
struct ElementGroup {
    std::string what;
    std::vector<std::string> arrays;
};

const std::vector<std::string> QuickAccess{"RibbonTopImage", "RibbonTop_over", "TBMouse"};
const std::vector<std::string> TabStrip{"Tab_caption",    "Tab_left",      "Tab_center",
                                        "Tab_right",      "Tab_left_over", "Tab_center_over",
                                        "Tab_right_over", "TabMouse"};
const std::vector<std::string> Categories{"Cat_Left_off", "Cat_Left_on",    "Cat_Right_off",
                                          "Cat_Right_on", "Cat_Center_off", "Cat_Center_on",
                                          "Cat_Caption",  "CatMouse",       "Cat_Dlg",
                                          "Cat_Dlg_on",   "Cat_Dlg_over"};
const std::vector<std::string> Buttons{
    "Button_left",       "Button_center",  "Button_right", "Button_left_over", "Button_center_over",
    "Button_right_over", "Button_Caption", "Button_Icon",  "Glip_on",          "Glip_off",
    "ButMouse"};

std::vector<ElementGroup> groupsOf(const std::string& control) {
    std::vector<ElementGroup> groups{
        {"quick access", QuickAccess}, {"tab strip", TabStrip}, {"categories", Categories}};
    std::vector<std::string> items = Buttons;
    if (control == "DEREdededUriderav") {
        items.insert(items.end(), {"Button_Text", "txtBox", "cboBox", "datePick", "progBar"});
    }
    groups.push_back({"items", items});
    return groups;
}

using Json = nlohmann::json;

// The failures of one dump: its lines as the contract describes them, each element once, z
// counting from 0 at the front, and the groups' members alike.
class DumpChecker {
public:
    DumpChecker(std::string where, const std::string& control, std::vector<std::string>& failures)
        : where_(std::move(where)), control_(control), failures_(failures) {}

    void check(const std::vector<std::string>& lines) {
        if (lines.empty()) return fail("is empty");
        Json surface;
        if (!parse(lines[0], surface, 1)) return;
        if (!surface.is_object() || !surface.contains("surface") ||
            !surface["surface"].is_string() || !isNumber(surface, "width") ||
            !isNumber(surface, "height")) {
            fail("line 1 is no surface line: " + excerpt(lines[0]));
        }
        std::map<std::string, std::set<int64_t>> members;
        std::set<std::pair<std::string, int64_t>> seen;
        for (size_t n = 1; n < lines.size(); ++n) {
            Json e;
            if (!parse(lines[n], e, n + 1)) continue;
            const std::string problem = elementProblem(e, int64_t(n - 1));
            if (!problem.empty()) {
                fail("line " + std::to_string(n + 1) + " " + problem + ": " + excerpt(lines[n]));
                continue;
            }
            const int64_t index = e["index"].is_null() ? -1 : e["index"].get<int64_t>();
            if (!seen.insert({e["name"].get<std::string>(), index}).second) {
                fail("line " + std::to_string(n + 1) + " repeats an element: " + excerpt(lines[n]));
            }
            if (index >= 0) members[e["name"].get<std::string>()].insert(index);
        }
        for (const ElementGroup& g : groupsOf(control_)) {
            const std::set<int64_t>& first = members[g.arrays.front()];
            for (const std::string& a : g.arrays) {
                if (members[a] != first) {
                    fail("the " + g.what + " group differs: " + g.arrays.front() + " has " +
                         describe(first) + ", " + a + " has " + describe(members[a]));
                }
            }
        }
    }

private:
    void fail(const std::string& what) { failures_.push_back(where_ + " " + what); }

    bool parse(const std::string& line, Json& out, size_t n) {
        try {
            out = Json::parse(line);
            return true;
        } catch (const Json::exception& e) {
            fail("line " + std::to_string(n) + " is no JSON (" + e.what() + "): " + excerpt(line));
            return false;
        }
    }

    static bool isNumber(const Json& j, const char* key) {
        return j.contains(key) && j[key].is_number();
    }
    static bool isString(const Json& j, const char* key) {
        return j.contains(key) && j[key].is_string();
    }
    static bool isBool(const Json& j, const char* key) {
        return j.contains(key) && j[key].is_boolean();
    }
    static bool isStrings(const Json& j, const char* key) {
        if (!j.contains(key) || !j[key].is_array()) return false;
        for (const Json& s : j[key]) {
            if (!s.is_string()) return false;
        }
        return true;
    }

    // What is wrong with one element line, or "" when nothing is.
    static std::string elementProblem(const Json& e, int64_t z) {
        if (!e.is_object()) return "is no object";
        if (!isString(e, "name")) return "has no name";
        if (!e.contains("index") || !(e["index"].is_null() || e["index"].is_number_unsigned())) {
            return "has no index";
        }
        if (!e.contains("z") || !e["z"].is_number_integer() || e["z"].get<int64_t>() != z) {
            return "has z other than its place " + std::to_string(z);
        }
        for (const char* key : {"left", "top", "width", "height"}) {
            if (!isNumber(e, key)) return std::string("has no finite ") + key;
        }
        if (!isBool(e, "visible") || !isString(e, "tag") || !isString(e, "tooltip")) {
            return "lacks visible, tag or tooltip";
        }
        if (!isString(e, "kind")) return "has no kind";
        const std::string kind = e["kind"].get<std::string>();
        if (kind == "image") {
            const bool picture =
                e.contains("picture") &&
                (e["picture"].is_null() ||
                 (e["picture"].is_array() && e["picture"].size() == 2 &&
                  e["picture"][0].is_number_unsigned() && e["picture"][1].is_number_unsigned()));
            const bool source =
                e.contains("source") && (e["source"].is_null() || e["source"].is_string());
            if (!picture || !source || !isBool(e, "stretch")) return "lacks an image field";
        } else if (kind == "label") {
            if (!isString(e, "caption") || !isNumber(e, "fore") || !isNumber(e, "backstyle") ||
                !isBool(e, "autosize") || !e.contains("font") || !e["font"].is_object()) {
                return "lacks a label field";
            }
        } else if (kind == "textbox") {
            if (!isString(e, "text")) return "lacks its text";
        } else if (kind == "combobox") {
            if (!isString(e, "text") || !isStrings(e, "entries")) return "lacks a combo box field";
        } else if (kind == "progressbar") {
            if (!isNumber(e, "min") || !isNumber(e, "max") || !isNumber(e, "value")) {
                return "lacks a progress bar field";
            }
        } else if (kind == "datepicker") {
            if (!isString(e, "value") || !isNumber(e, "format") || !isString(e, "text")) {
                return "lacks a date picker field";
            }
        } else if (kind == "list") {
            if (!isStrings(e, "entries")) return "lacks its entries";
        } else if (kind == "keytip") {
            if (!isString(e, "caption")) return "lacks its caption";
        } else {
            return "has an unknown kind";
        }
        return {};
    }

    static std::string describe(const std::set<int64_t>& s) {
        std::string out = "{";
        for (int64_t i : s) out += (out.size() > 1 ? "," : "") + std::to_string(i);
        return out + "}";
    }

    std::string where_;
    const std::string& control_;
    std::vector<std::string>& failures_;
};

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// ---- The run of one script ----

struct ScriptResult {
    std::string path;
    std::vector<std::string> files;  // the script and every file it may have written
    std::vector<std::string> failures;
};

// Runs a script file that parses and checks the run: exit status 0 and no messages, only the
// runner's line forms, and every dump it printed or wrote.
void checkRun(const std::string& path, const std::string& control,
              const std::vector<std::string>& dumpFiles, std::vector<std::string>& failures) {
    cli::RunOptions run;
    run.script = path;
    run.metrics = cli::RunOptions::Metrics::Fixed;
    std::ostringstream out, err;
    int status = -1;
    try {
        status = cli::runScript(run, out, err);
    } catch (const std::exception& e) {
        failures.push_back(std::string("the run ended with an exception: ") + e.what());
        return;
    }
    if (status != cli::ExitOk) failures.push_back("exit status " + std::to_string(status));
    if (!err.str().empty()) failures.push_back("messages: " + excerpt(err.str()));

    // Output lines; the dumps written to the output are checked as dumps.
    const std::vector<std::string> lines = splitLines(out.str());
    std::vector<std::vector<std::string>> printedDumps;
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string& l = lines[n];
        if (l.starts_with("{\"surface\"")) printedDumps.emplace_back();
        if (l.starts_with("{") && !printedDumps.empty()) {
            printedDumps.back().push_back(l);
            continue;
        }
        if (!LineReader(l).line()) {
            failures.push_back("output line " + std::to_string(n + 1) +
                               " is none of the runner's forms: " + excerpt(l));
        }
    }
    for (size_t d = 0; d < printedDumps.size(); ++d) {
        DumpChecker("printed dump " + std::to_string(d + 1), control, failures)
            .check(printedDumps[d]);
    }
    for (const std::string& file : dumpFiles) {
        std::string text;
        if (!cli::readTextFile(file, text)) {
            failures.push_back("the dump " + file + " was not written");
            continue;
        }
        DumpChecker("dump " + file, control, failures).check(splitLines(text));
    }
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
}

ScriptResult runOne(uint64_t seed, const std::string& folder) {
    ScriptGeneratorOptions options;
    options.scratchFolder = folder;
    options.keyPercent = 10;
    const GeneratedScript script = ScriptGenerator(seed, options).generate();
    ScriptResult result;
    const std::string stem = folder + "/seed-" + std::to_string(seed);
    result.path = stem + ".script";
    result.files = script.dumpFiles;
    result.files.push_back(result.path);
    result.files.insert(result.files.end(), script.bagFiles.begin(), script.bagFiles.end());
    std::vector<std::string>& failures = result.failures;
    writeFile(result.path, script.text());

    // The generator writes only well-formed scripts: a syntax error is its fault or the parser's.
    try {
        cli::ScriptParser().parse(script.text(), result.path);
    } catch (const cli::ScriptError& e) {
        failures.push_back("syntax error at line " + std::to_string(e.line()) + ": " + e.what());
        return result;
    }
    checkRun(result.path, script.control, script.dumpFiles, failures);

    // A bag the script saved is loaded into a new control of the same kind, which must come up
    // as cleanly and save the same bag again: whatever state the calls left, nothing is lost.
    std::string saved;
    if (script.bagFiles.empty() || !cli::readTextFile(script.bagFiles.front(), saved)) {
        return result;
    }
    const std::string reload = stem + "-reload.script";
    const std::string reloadDump = stem + "-reload.jsonl";
    const std::string resaved = stem + "-reload.bag";
    result.files.insert(result.files.end(), {reload, reloadDump, resaved});
    writeFile(reload, "Host.Control \"" + script.control + "\"\nHost.Load \"" +
                          script.bagFiles.front() + "\"\nHost.Dump \"" + reloadDump +
                          "\"\nHost.Save \"" + resaved + "\"\n");
    std::vector<std::string> reloadFailures;
    checkRun(reload, script.control, {reloadDump}, reloadFailures);
    std::string again;
    if (reloadFailures.empty() && (!cli::readTextFile(resaved, again) || again != saved)) {
        reloadFailures.push_back("the bag saved after loading differs from the one loaded: " +
                                 resaved);
    }
    for (const std::string& f : reloadFailures) failures.push_back(reload + ": " + f);
    return result;
}

// ---- The test ----

// A few hundred scripts keep the suite quick; the sanitizer build, unoptimised and checked, runs
// fewer in the same time.
#if defined(__SANITIZE_ADDRESS__)
constexpr uint64_t DefaultScripts = 200;
#else
constexpr uint64_t DefaultScripts = 300;
#endif

uint64_t environmentNumber(const char* name, uint64_t fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    return std::stoull(v);
}

// A folder that stays when a script in it failed, so that it can be run again with its dumps.
class RunFolder {
public:
    RunFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/corvane-random-XXXXXX";
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
        path_ = pattern;
    }
    ~RunFolder() {
        if (keep_) return;
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    void keep() { keep_ = true; }

private:
    std::string path_;
    bool keep_ = false;
};

// The member a control statement names: its first word after "?" or "Set".
std::string statementMember(std::string_view line) {
    for (std::string_view prefix : {"? ", "Set "}) {
        if (line.starts_with(prefix)) line.remove_prefix(prefix.size());
    }
    size_t end = 0;
    while (end < line.size() &&
           (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_')) {
        ++end;
    }
    return std::string(line.substr(0, end));
}

// A seed stands for one script, so a failure can be made again, and the scripts of the default
// run call every member of both tables, whatever members the tables gain.
TEST(RandomCalls, ScriptsFollowTheirSeedAndCallEveryMember) {
    EXPECT_EQ(ScriptGenerator(7).generate().text(), ScriptGenerator(7).generate().text());
    EXPECT_NE(ScriptGenerator(7).generate().text(), ScriptGenerator(8).generate().text());

    std::map<std::string, std::set<std::string>> called;
    for (uint64_t seed = 0; seed < DefaultScripts; ++seed) {
        const GeneratedScript script = ScriptGenerator(seed).generate();
        for (const std::string& line : script.statements) {
            called[script.control].insert(statementMember(line));
        }
    }
    for (const GeneratedControl& c : ScriptGeneratorOptions::standardControls()) {
        for (const host::MemberInfo& m : c.table->members) {
            EXPECT_TRUE(called[c.name].contains(m.name)) << c.name << "." << m.name;
        }
    }
}

TEST(RandomCalls, ScriptsOverBothDispatchTablesRunCleanly) {
    RunFolder folder;
    const char* only = std::getenv("CORVANE_RANDOM_SEED");
    std::vector<uint64_t> seeds;
    if (only && *only) {
        seeds.push_back(std::stoull(only));
    } else {
        const uint64_t count = environmentNumber("CORVANE_RANDOM_SCRIPTS", DefaultScripts);
        for (uint64_t s = 0; s < count; ++s) seeds.push_back(s);
    }
    int failed = 0;
    for (size_t index = 0; index < seeds.size(); ++index) {
        const uint64_t seed = seeds[index];
        const ScriptResult r = runOne(seed, folder.path());
        if (r.failures.empty()) {
            std::error_code ec;
            for (const std::string& f : r.files) std::filesystem::remove(f, ec);
            continue;
        }
        folder.keep();
        // The first few failures in full; the rest by seed.
        if (++failed > 10) {
            ADD_FAILURE() << "seed " << seed << " failed too: " << r.path;
            continue;
        }
        std::string report;
        for (size_t f = 0; f < r.failures.size() && f < 20; ++f)
            report += "  " + r.failures[f] + "\n";
        if (r.failures.size() > 20) {
            report += "  ... " + std::to_string(r.failures.size() - 20) + " more\n";
        }
        std::string text;
        cli::readTextFile(r.path, text);
        ADD_FAILURE() << "seed " << seed << " (script " << index << " of this run) failed:\n"
                      << report << "replay: corvane run " << r.path << " --metrics fixed\n"
                      << (text.size() <= 20000 ? "script:\n" + text : "script: see the file\n");
    }
}

}  // namespace
}  // namespace corvane::test
