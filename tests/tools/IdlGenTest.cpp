// The built idlgen binary: the committed type library description is its output, the forms widl
// cannot take are written the way it can, and widl compiles the description into a type library
// that holds every identity of the tables.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "classic/ClassicInterface.h"
#include "core/ControlInterface.h"
#include "tests/host/ScratchFolder.h"

namespace corvane::cli {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a shell command, its output and errors going to one file; the exit status.
int run(const std::string& command, const std::string& outputFile) {
    const int rc = std::system((command + " >'" + outputFile + "' 2>&1").c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::string idlgen() {
    return std::string(CORVANE_BINARY_DIR) + "/tools/idlgen";
}

// The description as idlgen writes it now, once per test binary.
const std::string& generated() {
    static const std::string text = [] {
        test::ScratchFolder folder;
        const std::string out = folder.file("Corvane.idl");
        const int status = run("'" + idlgen() + "' '" + out + "'", folder.file("log"));
        return status == 0 ? readFile(out) : std::string();
    }();
    return text;
}

// The first line where two texts differ, numbered from 1, or 0 when they are equal.
size_t firstDifferentLine(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string l, m;
    for (size_t n = 1;; ++n) {
        const bool moreA = bool(std::getline(x, l));
        const bool moreB = bool(std::getline(y, m));
        if (!moreA && !moreB) return a == b ? 0 : n;
        if (moreA != moreB || l != m) return n;
    }
}

TEST(IdlGen, CommittedDescriptionIsTheGeneratorsOutput) {
    ASSERT_FALSE(generated().empty()) << "idlgen did not run: " << idlgen();
    const std::string committed =
        readFile(std::string(CORVANE_SOURCE_DIR) + "/resources/Corvane.idl");
    const size_t line = firstDifferentLine(committed, generated());
    EXPECT_EQ(line, 0u) << "resources/Corvane.idl is stale from line " << line
                        << " on: rewrite it with `cmake --build " << CORVANE_BINARY_DIR
                        << " --target corvane_idl`";
}

TEST(IdlGen, StringDefaultsOfByReferenceStringsAreLeftOutWithAComment) {
    const std::string& idl = generated();
    ASSERT_FALSE(idl.empty());
    // The table keeps the default; the declaration is optional without it.
    const host::MemberInfo* edit =
        core::controlInterface().find("EditButton", host::MemberKind::Method);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->params[4].defaultValue, host::Variant(""));
    const char* const expected[] = {
        "                           [in, out, optional] BSTR* zToolTip,\n",
        "                          [in, out, optional] BSTR* zToolTip,\n",  // the classic AddButton
        "        // zToolTip defaults to \"\", which widl cannot write on a BSTR* parameter",
        // Defaults widl can write stay, strings on by-value parameters included.
        "[in, optional, defaultvalue(\"yyyy-mm-dd\")] BSTR DatePickerFormat",
        "[in, out, optional, defaultvalue(-1)] VARIANT_BOOL* boolAction",
        "[in, out, optional, defaultvalue(0)] long* minValue",
        // Enumerations have tag names; dispinterfaces no version.
        "    enum ThemeEnum {\n",
        "    } ThemeEnum;\n",
    };
    for (const char* line : expected) EXPECT_NE(idl.find(line), std::string::npos) << line;
    EXPECT_EQ(idl.find("defaultvalue(\"\")] BSTR*"), std::string::npos);
    const size_t events = idl.find("dispinterface __DEREdededUriderav {");
    const size_t dual = idl.find("interface _DEREdededUriderav : IDispatch {");
    ASSERT_NE(events, std::string::npos);
    EXPECT_LT(dual, events);  // the dual interface comes first
    const size_t attributes = idl.rfind('[', events);
    const std::string eventAttributes = idl.substr(attributes, events - attributes);
    EXPECT_EQ(eventAttributes.find("version"), std::string::npos);
    EXPECT_EQ(eventAttributes.find("nonextensible"), std::string::npos);
}

// A uuid as the type library stores it: the first three fields little-endian, then the bytes.
std::string guidBytes(const std::string& uuid) {
    std::string hex;
    for (char c : uuid)
        if (c != '-') hex += c;
    auto byte = [&](size_t i) { return char(std::stoi(hex.substr(2 * i, 2), nullptr, 16)); };
    std::string out;
    for (size_t i : {3, 2, 1, 0, 5, 4, 7, 6}) out += byte(i);
    for (size_t i = 8; i < 16; ++i) out += byte(i);
    return out;
}

std::string findWidl() {
    test::ScratchFolder folder;
    const std::string out = folder.file("which");
    if (run("command -v x86_64-w64-mingw32-widl", out) != 0) return "";
    std::string path = readFile(out);
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
    return path;
}

// Wine's stdole2.tlb where wine is installed; else "" and the generator's stand-in is used.
std::string wineStdoleFolder() {
    for (const char* dir : {"/usr/lib/x86_64-linux-gnu/wine/x86_64-windows",
                            "/usr/lib/wine/x86_64-windows", "/usr/lib64/wine/x86_64-windows"}) {
        if (std::filesystem::exists(std::string(dir) + "/stdole2.tlb")) return dir;
    }
    return "";
}

TEST(IdlGen, WidlCompilesTheDescriptionIntoATypeLibrary) {
    const std::string widl = findWidl();
    if (widl.empty()) {
        GTEST_SKIP() << "x86_64-w64-mingw32-widl is not installed (Debian package "
                        "mingw-w64-tools)";
    }
    ASSERT_FALSE(generated().empty());
    test::ScratchFolder folder;
    const std::string idl = folder.file("Corvane.idl");
    std::ofstream(idl, std::ios::binary) << generated();

    std::string libs = wineStdoleFolder();
    if (libs.empty()) {
        libs = folder.path();
        const std::string standIn = folder.file("stdole2.idl");
        ASSERT_EQ(run("'" + idlgen() + "' --stdole '" + standIn + "'", folder.file("log")), 0);
        ASSERT_EQ(run("cd '" + folder.path() + "' && '" + widl +
                          "' --win64 -I. -t -o stdole2.tlb stdole2.idl",
                      folder.file("log")),
                  0)
            << readFile(folder.file("log"));
    }

    std::vector<std::string> uuids{core::typeLibrary().attributes.uuid};
    for (const host::EnumInfo& e : core::typeLibrary().enums) uuids.push_back(e.attributes.uuid);
    for (const host::InterfaceInfo* t : {&core::controlInterface(), &classic::classicInterface()}) {
        uuids.push_back(t->attributes.uuid);
        uuids.push_back(t->eventAttributes.uuid);
        uuids.push_back(t->coclassAttributes.uuid);
    }
    for (const char* target : {"--win64", "--win32"}) {
        SCOPED_TRACE(target);
        const std::string tlb = folder.file(std::string("Corvane") + target + ".tlb");
        const int status = run("cd '" + folder.path() + "' && '" + widl + "' " + target +
                                   " -I. -L '" + libs + "' -t -o '" + tlb + "' Corvane.idl",
                               folder.file("widl.log"));
        ASSERT_EQ(status, 0) << readFile(folder.file("widl.log"));
        const std::string library = readFile(tlb);
        ASSERT_EQ(library.substr(0, 4), "MSFT");
        for (const std::string& uuid : uuids) {
            EXPECT_NE(library.find(guidBytes(uuid)), std::string::npos) << uuid;
        }
        // The standard types come from stdole2, not from a copy of them in this library.
        EXPECT_EQ(library.find("QueryInterface"), std::string::npos);
    }
}

}  // namespace
}  // namespace corvane::cli
