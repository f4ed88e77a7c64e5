// The random script generator.
//
// Sections: the random source; argument values by parameter type; control statements; host
// statements; the script.
#include "tests/tools/ScriptGenerator.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "classic/ClassicInterface.h"
#include "core/ControlInterface.h"

namespace corvane::test {

std::vector<GeneratedControl> ScriptGeneratorOptions::standardControls() {
    return {{"DEREdededUriderav", &core::controlInterface()},
            {"VERIrazarUravuduz", &classic::classicInterface()}};
}

std::string GeneratedScript::text() const {
    std::string out;
    for (const std::string& s : statements) {
        out += s;
        out += '\n';
    }
    return out;
}

ScriptGenerator::ScriptGenerator(uint64_t seed, ScriptGeneratorOptions options)
    : seed_(seed), options_(std::move(options)) {}

namespace {

using host::ParamType;

// ---- The random source ----

// SplitMix64 with the reduction done here, not by a standard distribution, so that a seed gives
// the same script with every standard library.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}

    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    size_t below(size_t n) { return n == 0 ? 0 : size_t(next() % n); }
    int between(int low, int high) { return low + int(below(size_t(high - low + 1))); }
    bool percent(int p) { return below(100) < size_t(p); }
    bool perMille(int p) { return below(1000) < size_t(p); }
    template <class T, size_t N>
    const T& pick(const T (&pool)[N]) {
        return pool[below(N)];
    }
    template <class T>
    const T& pick(const std::vector<T>& pool) {
        return pool[below(pool.size())];
    }

private:
    uint64_t state_;
};

// A string literal of the script language: "" stands for a quote.
std::string literal(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

// ---- Argument values ----

// Identifiers of tabs, categories, items, fields and menus come from one small pool, so that
// ids collide within a kind (a second AddTab "a"), across kinds (a category named like a tab)
// and by case only ("a" and "A").
const char* const Identifiers[] = {"a", "b", "A", "t1", ""};
const char* const BuildIdentifiers[] = {"a", "b"};
// Captions, also what Host.MenuChoose asks for, so that scripted answers find their entries.
const char* const Captions[] = {"File", "&Open", "Save &As", "E&xit", "Page Layout", "a", "Tab"};
const char* const ImageKeys[] = {"k1", "k2", "open", "", "K1"};
const char* const Dates[] = {"2024-01-31", "2024-02-29", "2023-02-29", "1899-12-30", "9999-12-31",
                             "0000-00-00", "31/12/2024", "",           "tomorrow",   "2024-13-01"};
const char* const DateFormats[] = {"yyyy-mm-dd", "dd/mm/yyyy", "", "yyyy", "hh:nn", "d\\m", "'x'"};
// Script expressions (not plain text) for any string parameter: empty, line breaks in every
// form, the characters that mean something to menus, paths and lists, quotes, other scripts,
// invalid UTF-8, number-like text, and values of other types.
const char* const HostileStrings[] = {
    "\"\"",
    "\"line one\" & vbCrLf & \"line two\"",
    "vbCr & \"after a CR\"",
    "\"before an LF\" & vbLf",
    "vbCrLf",
    "vbCrLf & vbCrLf & \"x\"",
    "\"a&b\"",
    "\"&\"",
    "\"&&\"",
    "\"trailing&\"",
    "\"C:\\folder\\\"",
    "\"\\\"",
    "\";\"",
    "\"a;b;;c\"",
    "\"|\"",
    "\"a|b||c\"",
    "\"x;y|z\\w&v\"",
    "\"\"\"\"",
    "\"say \"\"hi\"\"\"",
    "\"  \"",
    "vbTab",
    "\"\xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC\"",
    "\"\xC3(\xFF\"",
    "\"-1\"",
    "\"1e999\"",
    "\"NaN\"",
    "\"Infinity\"",
    "\"&H7FFF\"",
    "\"True\"",
    "12",
    "-1e999",
    "True",
    "Empty",
    "Nothing",
    "Host.Form",
};
// Numbers as script text, each one the lexer and parser accept: ordinary, at and past the 16- and
// 32-bit edges, fractions that round either way, denormal, past the float range, infinite in
// each written form, with type suffixes; then values of other types.
const char* const HostileNumbers[] = {
    "32767",      "-32768",      "32768",      "-32769",        "65536",
    "2147483647", "-2147483648", "2147483648", "1e10",          "0.5",
    "1.5",        "2.5",         "-2.5",       "1e-320",        "3.4e38",
    "3.5e38",     "1e308",       "-1e308",     "123456.789",    "1e999",
    "-1e999",     "-(1e999)",    "- -1e999",   "-(-(7))",       "5%",
    "-5%",        "70000&",      "1.5!",       "2.5#",          "\"12\"",
    "\"abc\"",    "\"\"",        "\"1e999\"",  "\"-Infinity\"", "True",
    "False",      "Empty",       "Nothing",    "Host.Form",     "Host.ImageList",
    "vbCrLf",
};
const char* const Booleans[] = {"True",     "False",  "0",     "1",     "-1",      "2",
                                "\"True\"", "\"no\"", "Empty", "1e999", "Nothing", "0.5"};
const char* const Coordinates[] = {"-15",  "0",    "7095",  "12000",  "12001", "32768", "1e6",
                                   "-1e6", "1e30", "1e999", "-1e999", "\"x\"", "Empty", "0.5"};
const char* const Buttons[] = {"1", "1", "1", "2", "2", "4", "0", "3", "-1", "32767", "\"x\""};
const char* const FieldElements[] = {"txtBox",  "txtBox",      "cboBox",    "cboBox", "datePick",
                                     "progBar", "Tab_caption", "cboMaster", "nosuch", ""};
const char* const MemberIndices[] = {"0", "0", "1", "1", "2", "3", "4", "-1", "32768", "1e999"};
const char* const FormProperties[] = {"Left",        "Top",     "Width",    "Height",
                                      "WindowState", "Caption", "Unloaded", "Visible"};
const char* const FormSizes[] = {"12000, 9000", "7095, 3705",   "0, 0",          "-100, 50",
                                 "15, 15",      "30000, 9000",  "1e6, 9000",     "12000, -1",
                                 "1e999, 9000", "9000, -1e999", "\"wide\", 9000"};
// Mostly the keys that show and move key tips and the focus, then the keys of the tips of
// ribbons made of the captions above, and a few names that are no key.
const char* const KeyNames[] = {"Alt",       "Alt",  "F10",   "Escape", "Enter", "Space", "Tab",
                                "Shift+Tab", "Left", "Right", "Up",     "Down",  "Down",  "F",
                                "1",         "2",    "01",    "H",      "I",     "A",     "B",
                                "C",         "P",    "T",     "0",      "q",     "Ctrl",  ""};

// The enumeration members of the type library by enumeration name.
const std::vector<host::EnumInfo>& libraryEnums() {
    return core::typeLibrary().enums;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// What a string parameter holds, read from its name.
enum class StringRole { Identifier, Date, DateFormat, Text };

StringRole roleOf(std::string_view paramName) {
    const std::string n = lower(paramName);
    if (n.find("format") != std::string::npos) return StringRole::DateFormat;
    if (n.find("date") != std::string::npos && !n.ends_with("name")) return StringRole::Date;
    if (n.ends_with("id") || n.find("tab") != std::string::npos ||
        n.find("subcat") != std::string::npos || n.ends_with("name")) {
        return StringRole::Identifier;
    }
    return StringRole::Text;
}

// ---- The script ----

class Builder {
public:
    Builder(uint64_t seed, const ScriptGeneratorOptions& options)
        : random_(seed), options_(options) {
        script_.seed = seed;
    }

    GeneratedScript run() {
        const GeneratedControl& control = random_.pick(options_.controls);
        table_ = control.table;
        script_.control = control.name;
        hostile_ = random_.pick({3, 10, 25, 50, 75});
        prologue(control, control.name == options_.controls.front().name);
        collectMembers();

        const bool longScript = random_.percent(options_.longScriptPercent);
        if (random_.percent(75)) build(longScript ? options_.longScriptStatements / 2 : 20);
        const int count = longScript
                              ? options_.longScriptStatements
                              : random_.between(options_.minStatements, options_.maxStatements);
        std::vector<int> dumpsAt;
        if (!options_.scratchFolder.empty()) {
            for (int d = 0; d < options_.middleDumps; ++d)
                dumpsAt.push_back(random_.between(0, count));
        }
        for (int i = 0; i < count; ++i) {
            for (int at : dumpsAt) {
                if (at == i) dumpToFile();
            }
            const size_t r = random_.below(100);
            if (r < 55 || !options_.hostStatements) {
                controlStatement();
            } else if (r < 92) {
                hostStatement();
            } else {
                variableStatement();
            }
        }
        if (!options_.scratchFolder.empty()) dumpToFile();
        return std::move(script_);
    }

private:
    void emit(std::string line) { script_.statements.push_back(std::move(line)); }

    // The control chosen on the first line, sometimes with its name in another case or the
    // default named; pictures in the image list and the list given to the control; sometimes
    // another form size. All of it before the control is made.
    void prologue(const GeneratedControl& control, bool isDefault) {
        if (!isDefault || random_.percent(20)) {
            std::string name = control.name;
            if (random_.percent(20)) name = lower(name);
            emit("Host.Control " + literal(name));
        }
        if (random_.percent(15)) emit("Host.FormSize " + std::string(random_.pick(FormSizes)));
        if (random_.percent(60)) {
            const int pictures = random_.between(1, 4);
            for (int p = 0; p < pictures; ++p) addPicture();
            const bool put = table_->find("ImageList", host::MemberKind::PropertyPut) != nullptr;
            const bool putRef =
                table_->find("ImageList", host::MemberKind::PropertyPutRef) != nullptr;
            if (putRef || (put && random_.percent(30))) {
                emit("Set ImageList = Host.ImageList");
            } else if (put) {
                emit("ImageList = Host.ImageList");
            }
        }
    }

    // A ribbon to act on: calls of the Add methods with the arguments a program would give
    // and identifiers from two, so that categories land on tabs and items in categories.
    void build(int most) {
        std::vector<const host::MemberInfo*> adds;
        for (const host::MemberInfo& m : table_->members) {
            if (m.kind == host::MemberKind::Method && m.name.starts_with("Add")) adds.push_back(&m);
        }
        if (adds.empty()) return;
        const int hostile = hostile_;
        hostile_ = 0;
        building_ = true;
        const int calls = random_.between(6, most);
        for (int c = 0; c < calls; ++c) {
            const host::MemberInfo& m = *random_.pick(adds);
            const std::string args = arguments(m.params);
            emit(args.empty() ? m.name : m.name + " " + args);
        }
        building_ = false;
        hostile_ = hostile;
    }

    // Every member of the table. Methods without parameters (the layout passes, Clear) come up
    // more often, as they act on everything the other calls recorded, and so do the Add methods,
    // which build what the others act on.
    void collectMembers() {
        for (const host::MemberInfo& m : table_->members) {
            int weight = 1;
            if (m.kind == host::MemberKind::Method &&
                (m.params.empty() || m.name.starts_with("Add"))) {
                weight = 3;
            }
            for (int w = 0; w < weight; ++w) members_.push_back(&m);
        }
    }

    // ---- Values ----

    std::string longString() {
        // Every character that means something somewhere, over and over, without a quote.
        static const std::string_view pattern = "Long caption & more; a|b \\ x&&y ";
        std::string text;
        text.reserve(options_.longStringLength);
        while (text.size() < options_.longStringLength) text += pattern;
        text.resize(options_.longStringLength);
        return literal(text);
    }

    std::string stringValue(std::string_view paramName) {
        if (!building_ && random_.perMille(options_.longStringPerMille)) return longString();
        if (random_.percent(hostile_)) return random_.pick(HostileStrings);
        if (building_ && roleOf(paramName) == StringRole::Text) {
            return literal(random_.pick(Captions));
        }
        switch (roleOf(paramName)) {
            case StringRole::Identifier:
                if (building_) return literal(random_.pick(BuildIdentifiers));
                return literal(random_.pick(Identifiers));
            case StringRole::Date:
                return literal(random_.pick(Dates));
            case StringRole::DateFormat:
                return literal(random_.pick(DateFormats));
            case StringRole::Text:
                break;
        }
        if (random_.percent(30)) return literal(random_.pick(Identifiers));
        return literal(random_.pick(Captions));
    }

    std::string numberValue() {
        if (random_.percent(hostile_)) return random_.pick(HostileNumbers);
        return std::to_string(random_.between(-1, 8));
    }

    std::string enumValue(ParamType type) {
        if (random_.percent(50)) {
            for (const host::EnumInfo& e : libraryEnums()) {
                if (e.name == host::paramTypeName(type) && !e.values.empty()) {
                    return random_.pick(e.values).first;
                }
            }
        }
        return numberValue();
    }

    // Pictures by image list index or key, objects, and anything else.
    std::string variantValue(std::string_view paramName) {
        if (!random_.percent(hostile_)) {
            return random_.percent(70) ? std::to_string(random_.between(0, 5))
                                       : literal(random_.pick(ImageKeys));
        }
        switch (random_.below(8)) {
            case 0:
            case 1:
                return std::to_string(random_.between(0, 5));
            case 2:
                return literal(random_.pick(ImageKeys));
            case 3:
                return random_.pick({"Host.ImageList", "Host.Form", "Nothing", "Empty"});
            case 4:
                return enumValue(ParamType::ThemeEnum);
            case 5:
                return numberValue();
            default:
                return stringValue(paramName);
        }
    }

    std::string valueFor(ParamType type, std::string_view paramName) {
        switch (type) {
            case ParamType::Boolean:
                if (!random_.percent(hostile_)) return random_.percent(50) ? "True" : "False";
                return random_.pick(Booleans);
            case ParamType::Integer:
            case ParamType::Long:
                return numberValue();
            case ParamType::String:
                return stringValue(paramName);
            case ParamType::Variant:
                return variantValue(paramName);
            case ParamType::Font:
                return random_.pick({"Nothing", "Host.Form", "Empty", "\"Tahoma\"", "3"});
            case ParamType::Picture:
                return random_.pick({"Nothing", "Empty", "1", "\"k1\"", "Host.ImageList"});
            case ParamType::ThemeEnum:
            case ParamType::ImageSizeEnum:
                return enumValue(type);
            case ParamType::Object:
                return random_.pick(
                    {"Host.ImageList", "Host.ImageList", "Host.Form", "Nothing", "\"x\"", "0"});
        }
        return "Empty";
    }

    // A new variable holding a value of the parameter's type, declared on its own line.
    std::string declare(ParamType type, std::string_view paramName) {
        const std::string name = "v_" + std::to_string(variables_.size() + 1);
        if (random_.percent(10)) {
            emit("Dim " + name);
        } else {
            emit("Dim " + name + " = " + valueFor(type, paramName));
        }
        variables_.push_back(name);
        return name;
    }

    // One argument: a value, a variable (which a by-reference parameter writes back into), a
    // variable in parentheses (passed by value), or a variable of another type.
    std::string argument(const host::ParamInfo& p) {
        if (building_) return valueFor(p.type, p.name);
        if (!variables_.empty() && random_.percent(5)) return random_.pick(variables_);
        if (p.byRef && random_.percent(35)) {
            const std::string v = declare(p.type, p.name);
            return random_.percent(15) ? "(" + v + ")" : v;
        }
        return valueFor(p.type, p.name);
    }

    // The argument list of a call: optional parameters often left out, between commas or at
    // the end; now and then a required one left out or one too many given.
    std::string arguments(const std::vector<host::ParamInfo>& params) {
        std::vector<std::string> args;
        for (const host::ParamInfo& p : params) {
            const bool leaveOut = p.optional ? random_.percent(35) : random_.perMille(hostile_ / 2);
            args.push_back(leaveOut ? std::string() : argument(p));
        }
        if (random_.perMille(hostile_ / 2)) args.push_back(numberValue());
        if (random_.percent(80)) {
            while (!args.empty() && args.back().empty()) args.pop_back();
        }
        std::string out;
        for (size_t i = 0; i < args.size(); ++i) {
            if (i) out += args[i].empty() ? "," : ", ";
            out += args[i];
        }
        return out;
    }

    // ---- Control statements ----

    void controlStatement() {
        if (options_.addingRunPercent > 0 && random_.percent(options_.addingRunPercent)) {
            addingRun();
            return;
        }
        const host::MemberInfo& m = *random_.pick(members_);
        switch (m.kind) {
            case host::MemberKind::Method:
            case host::MemberKind::PropertyGet: {
                const std::string args = arguments(m.params);
                const bool print = m.kind == host::MemberKind::PropertyGet
                                       ? random_.percent(80)
                                       : random_.percent(m.result ? 50 : 10);
                const bool parenthesised = random_.percent(20);
                std::string line = print ? "? " + m.name : m.name;
                if (parenthesised) {
                    line += "(" + args + ")";
                } else if (!args.empty()) {
                    line += " " + args;
                }
                emit(line);
                // What a by-reference call wrote back, now and then.
                if (!variables_.empty() && random_.percent(20)) emit("? " + variables_.back());
                break;
            }
            case host::MemberKind::PropertyPut:
            case host::MemberKind::PropertyPutRef: {
                const host::ParamInfo& value = m.params.back();
                const bool set = m.kind == host::MemberKind::PropertyPutRef ? random_.percent(80)
                                                                            : random_.percent(10);
                emit(std::string(set ? "Set " : "") + m.name + " = " + argument(value));
                break;
            }
        }
    }

    // Adding and editing calls one after the other, as hostile as the script's other calls.
    void addingRun() {
        std::vector<const host::MemberInfo*> calls;
        for (const host::MemberInfo& m : table_->members) {
            if (m.kind == host::MemberKind::Method &&
                (m.name.starts_with("Add") || m.name.starts_with("Edit"))) {
                calls.push_back(&m);
            }
        }
        if (calls.empty()) return;
        const int count = random_.between(2, 12);
        for (int c = 0; c < count; ++c) {
            const host::MemberInfo& m = *random_.pick(calls);
            const std::string args = arguments(m.params);
            emit(args.empty() ? m.name : m.name + " " + args);
        }
    }

    // ---- Host statements ----

    // Mostly over the left part of the title bar, tab strip and body, where the elements are.
    std::string x() {
        if (random_.percent(60)) return std::to_string(15 * random_.between(0, 300));
        if (random_.percent(50)) return std::to_string(15 * random_.between(0, 800));
        return random_.pick(Coordinates);
    }
    std::string y() {
        if (random_.percent(80)) return std::to_string(15 * random_.between(0, 142));
        if (random_.percent(50)) return std::to_string(15 * random_.between(0, 250));
        return random_.pick(Coordinates);
    }
    std::string point() { return x() + ", " + y(); }
    std::string withButton(std::string args) {
        if (random_.percent(50)) args += ", " + std::string(random_.pick(Buttons));
        return args;
    }

    void addPicture() {
        const std::string key = literal(random_.pick(ImageKeys));
        if (random_.percent(5)) {
            emit("Host.ImageList.Add " + key + ", \"no such picture.png\"");
            return;
        }
        const char* const sides[] = {"1", "2", "16", "16", "32", "48", "0", "-1", "\"x\""};
        emit("Host.ImageList.Add " + key + ", " + random_.pick(sides) + ", " + random_.pick(sides));
    }

    std::string fieldTarget() {
        return literal(random_.pick(FieldElements)) + ", " + random_.pick(MemberIndices);
    }

    void hostStatement() {
        if (options_.keyPercent > 0 && random_.percent(options_.keyPercent)) {
            const size_t keys = 1 + random_.below(6);
            for (size_t i = 0; i < keys; ++i) emit("Host.Key " + literal(random_.pick(KeyNames)));
            return;
        }
        const size_t r = random_.below(100);
        if (r < 24) {
            emit("Host.MouseMove " + withButton(point()));
        } else if (r < 44) {
            emit("Host.Click " + withButton(point()));
        } else if (r < 50) {
            emit("Host.MouseDown " + withButton(point()));
        } else if (r < 56) {
            emit("Host.MouseUp " + withButton(point()));
        } else if (r < 62) {
            emit("Host.DblClick " + point());
        } else if (r < 70) {
            emit("Host.MenuChoose " + (random_.percent(85) ? literal(random_.pick(Captions))
                                                           : random_.pick(HostileStrings)));
        } else if (r < 73) {
            emit("Host.MenuDismiss");
        } else if (r < 78) {
            emit("Host.Type " + fieldTarget() + ", " + stringValue("text"));
        } else if (r < 83) {
            emit("Host.Pick " + fieldTarget() + ", " + random_.pick(MemberIndices));
        } else if (r < 87) {
            emit("Host.CloseUp " + fieldTarget() + ", " + literal(random_.pick(Dates)));
        } else if (r < 90) {
            emit("Host.FormSize " + std::string(random_.pick(FormSizes)));
        } else if (r < 93) {
            addPicture();
        } else if (r < 96) {
            const std::string property = random_.pick(FormProperties);
            if (random_.percent(50)) {
                emit("? Host.Form." + property);
            } else {
                emit("Host.Form." + property + " = " + numberValue());
            }
        } else if (r < 98 || options_.scratchFolder.empty()) {
            emit("Host.Dump");
        } else {
            const std::string file =
                options_.scratchFolder + "/seed-" + std::to_string(script_.seed) + ".bag";
            if (script_.bagFiles.empty()) script_.bagFiles.push_back(file);
            emit("Host.Save " + literal(file));
        }
    }

    void dumpToFile() {
        const std::string file = options_.scratchFolder + "/seed-" + std::to_string(script_.seed) +
                                 "-" + std::to_string(script_.dumpFiles.size()) + ".jsonl";
        script_.dumpFiles.push_back(file);
        emit("Host.Dump " + literal(file));
    }

    // ---- Variables ----

    void variableStatement() {
        static const ParamType types[] = {ParamType::String, ParamType::Long, ParamType::Boolean,
                                          ParamType::Variant};
        const ParamType type = random_.pick(types);
        if (variables_.empty() || random_.percent(40)) {
            declare(type, "text");
        } else if (random_.percent(50)) {
            emit(random_.pick(variables_) + " = " + valueFor(type, "text"));
        } else {
            emit("? " + random_.pick(variables_));
        }
    }

    Random random_;
    const ScriptGeneratorOptions& options_;
    // How often, in percent, an argument is hostile rather than one a program would pass: some
    // scripts build whole ribbons with a few odd calls, others are mostly odd calls.
    int hostile_ = 25;
    bool building_ = false;
    const host::InterfaceInfo* table_ = nullptr;
    std::vector<const host::MemberInfo*> members_;
    std::vector<std::string> variables_;
    GeneratedScript script_;
};

}  // namespace

GeneratedScript ScriptGenerator::generate() const {
    return Builder(seed_, options_).run();
}

}  // namespace corvane::test
