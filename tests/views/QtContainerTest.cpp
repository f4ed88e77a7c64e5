// The lines the desktop window's container logs: one line per event or notice whatever line
// breaks its texts hold, in the script runner's literal form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Font.h"
#include "views/qt/QtContainer.h"

namespace corvane::views {
namespace {

// Each case raises one event on a container of its own and compares everything the sink received,
// so a second line fails as surely as a wrong one. CR followed by LF becomes one vbCrLf, but LF
// followed by CR stays two breaks with an empty "" between them.
TEST(QtContainer, LogsEachEventOnOneLine) {
    const struct {
        const char* name;
        host::Args args;
        // The whole expected line, as a raw string so that doubled quotes read as they are logged.
        const char* line;
    } cases[] = {
        {"lone CR", {host::Variant("two\rparts")}, R"(event E "two" & vbCr & "parts")"},
        {"lone LF", {host::Variant("two\nparts")}, R"(event E "two" & vbLf & "parts")"},
        {"CR LF, then LF CR",
         {host::Variant("a\r\nb\n\rc")},
         R"(event E "a" & vbCrLf & "b" & vbLf & "" & vbCr & "c")"},
        {"quotes and numbers",
         {host::Variant("say \"hi\""), host::Variant(int16_t(3)), host::Variant::boolean(true)},
         R"(event E "say ""hi""" 3 True)"},
        {"a font",
         {host::Variant(host::makeFont("Tahoma", 8.25))},
         R"(event E [Font "Tahoma" 8.25])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the container, so it outlives the sink that holds a reference to it.
        std::vector<std::string> lines;
        QtContainer site(nullptr);
        site.setLogSink([&](const std::string& line) { lines.push_back(line); });
        site.raiseEvent("E", c.args);
        EXPECT_EQ(lines, std::vector<std::string>{c.line});
    }
}

TEST(QtContainer, LogsANoticeOnOneLine) {
    std::vector<std::string> lines;
    QtContainer site(nullptr);
    site.setLogSink([&](const std::string& line) { lines.push_back(line); });
    // The break is inside the property's name, which is quoted and split like an event's text
    // argument.
    site.propertyChanged("Odd\nKey");
    EXPECT_EQ(lines, std::vector<std::string>{R"(notice "Odd" & vbLf & "Key")"});
}

}  // namespace
}  // namespace corvane::views
