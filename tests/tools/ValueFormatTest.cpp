// Values written as literals: each type's text, and strings that read back as themselves when
// the printed literal is run as a script value.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "host/Dates.h"
#include "host/Font.h"
#include "host/InMemoryForm.h"
#include "host/Picture.h"
#include "tools/corvane/EchoingMenuPresenter.h"
#include "tools/corvane/ScriptParser.h"
#include "tools/corvane/ScriptRunner.h"
#include "tools/corvane/ValueFormat.h"

namespace corvane::cli {
namespace {

using host::Variant;

TEST(ValueFormat, EachTypeAsALiteral) {
    // Numbers and strings print as script literals, but objects such as fonts, pictures and forms
    // get only a description in brackets. A whole Double loses its decimals, so 2.0 and an integer
    // 2 look alike.
    const struct {
        Variant value;
        const char* text;
    } cases[] = {
        {Variant(int16_t(-5)), "-5"},
        {Variant(int32_t(70000)), "70000"},
        {Variant(0.1f), "0.1"},  // shortest text of the float, not of its double
        {Variant(967.5f), "967.5"},
        {Variant(1.0 / 3), "0.3333333333333333"},
        {Variant(2.0), "2"},
        {Variant::boolean(true), "True"},
        {Variant::boolean(false), "False"},
        {Variant(), "Empty"},
        {Variant::nothing(), "Nothing"},
        {Variant(host::makeDate(2024, 3, 15)), "#2024-03-15#"},
        {Variant("say \"hi\""), "\"say \"\"hi\"\"\""},
        {Variant("two\r\nlines"), "\"two\" & vbCrLf & \"lines\""},
        {Variant("lone\rcr"), "\"lone\" & vbCr & \"cr\""},
        {Variant("lone\nlf"), "\"lone\" & vbLf & \"lf\""},
        {Variant(host::makeFont("Tahoma", 8.25)), "[Font \"Tahoma\" 8.25]"},
        {Variant(host::makeSolidPicture(16, 15, 0xFF00FF00u, "imagelist:open")),
         "[Picture 16x15 \"imagelist:open\"]"},
        {Variant(std::make_shared<host::InMemoryForm>()), "[Form]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatValue(c.value), c.text);
    }
}

TEST(ValueFormat, QuotedStringsReadBackAsThemselves) {
    // Line breaks stand alone, at the end, doubled and inside text, because each one splits the
    // literal into pieces joined by &. The others cover the empty string, doubled quotes, a tab,
    // non-ASCII bytes and characters with a meaning elsewhere, such as ' and #.
    const std::string texts[] = {"",          "\"",          "\"\"",     "a \"b\" c",
                                 "\r\n",      "x\r\n\r\ny",  "lone\rcr", "lone\nlf",
                                 "tab\there", "caf\xC3\xA9", "end\r\n",  "&amp; ' #"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(quoteString(text));
        std::ostringstream out;
        host::FixedTextMetrics metrics;
        // A new runner for each text, so that s cannot still hold the value of the text before.
        ScriptRunner runner(out, metrics);
        runner.run(ScriptParser().parse("Dim s = " + quoteString(text), "q.script"));
        EXPECT_EQ(runner.variable("s"), Variant(text));
        // A declaration prints nothing when it succeeds; a literal that failed to evaluate would
        // leave an error line here.
        EXPECT_EQ(out.str(), "");
    }
}

TEST(EchoingMenuPresenter, LineNamesTheAnswer) {
    host::MenuView menu;
    menu.entries.resize(2);
    // The answer passed to menuLine is matched with this id, so 7 names "Open" and 0 means
    // dismissed.
    menu.entries[0].id = 7;
    menu.entries[0].text = "&Open";
    menu.entries[0].isDefault = true;
    menu.entries[1].kind = host::MenuEntryView::Kind::Separator;
    // The [default] mark belongs to the list of entries and is not repeated after the arrow.
    EXPECT_EQ(EchoingMenuPresenter::menuLine(menu, 7), "menu \"Open\" [default], - -> \"Open\"");
    EXPECT_EQ(EchoingMenuPresenter::menuLine(menu, 0), "menu \"Open\" [default], - -> dismissed");
    // An empty menu leaves no stray space or comma before the arrow.
    EXPECT_EQ(EchoingMenuPresenter::menuLine(host::MenuView{}, 0), "menu -> dismissed");
}

}  // namespace
}  // namespace corvane::cli
