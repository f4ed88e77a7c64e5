// The script language: each statement form and literal type as parsed, and syntax errors with
// the line they are on.
#include <gtest/gtest.h>

#include <string>

#include "tools/corvane/ScriptError.h"
#include "tools/corvane/ScriptParser.h"
#include "tools/corvane/ValueFormat.h"

namespace corvane::cli {
namespace {

// A parse written out compactly, so a table can state what each line must become: literals as
// Type:value, variables as var:name, omitted arguments as _.
std::string describe(const Expr& e) {
    // Without a default, a kind that has no case here falls out of the switch and comes back as
    // "?", which shows up as a mismatch in the failing row.
    switch (e.kind) {
        case Expr::Kind::Literal:
            // The type goes in front because the digits alone can't tell types apart: 7% and 7&
            // would both read 7, but come out as Integer:7 and Long:7.
            return std::string(e.value.typeName()) + ":" + formatValue(e.value);
        case Expr::Kind::Variable:
            return "var:" + e.name;
        // The parts of a join form one list, written in source order, so c & "!" becomes
        // join(var:c, String:"!").
        case Expr::Kind::Join: {
            std::string out = "join(";
            for (size_t i = 0; i < e.parts.size(); ++i)
                out += (i ? ", " : "") + describe(e.parts[i]);
            return out + ")";
        }
        // Negate has its operand in parts[0]. A minus directly before a number doesn't get here,
        // since it ends up inside the literal: -v gives neg(var:v), but -32768 gives
        // Integer:-32768.
        case Expr::Kind::Negate:
            return "neg(" + describe(e.parts[0]) + ")";
        // Parentheses are kept as a node of their own because (c) and c pass the variable
        // differently in a call; dropping the node would make the two rows look the same.
        case Expr::Kind::Group:
            return "group(" + describe(e.parts[0]) + ")";
        case Expr::Kind::HostForm:
            return "Host.Form";
        case Expr::Kind::HostImageList:
            return "Host.ImageList";
        case Expr::Kind::FormProperty:
            return "form:" + e.name;
    }
    return "?";
}

// Writes the kind, then the name, the arguments and the value, leaving out what is not set.
// PrintValue has a value and no name, hence "PrintValue = var:c".
std::string describe(const Statement& s) {
    // Indexed by the number of the kind, so the names must stand in the order of Statement::Kind,
    // with one entry for each enumerator; a new kind needs its name added at the same position.
    static const char* kinds[] = {"Call", "Print",  "PrintValue", "Put",
                                  "Dim",  "Assign", "FormPut",    "Host"};
    std::string out = kinds[int(s.kind)];
    if (s.kind == Statement::Kind::Put && s.byReference) out += "Ref";
    if (!s.name.empty()) out += " " + s.name;
    // An entry that holds nothing is an argument left out between commas. It still takes up its
    // position, so AddButton "a", , "c" gives String:"a" _ String:"c".
    for (const auto& a : s.args) out += " " + (a ? describe(*a) : std::string("_"));
    if (s.value) out += " = " + describe(*s.value);
    return out;
}

// Parses the lines of a script that declares c, v and f first.
std::string parseWithVariables(const std::string& line) {
    ScriptParser parser;
    // The three declarations are statements too, and the tested line is the fourth line of the
    // script.
    const Script script =
        parser.parse("Dim c = \"caption\"\nDim v\nDim f = Host.Form\n" + line + "\n", "t.script");
    // Exactly three statements means that the line added none, as a comment or blank line should.
    // Without this check the declaration of f would be described instead.
    if (script.statements.size() == 3) return "(nothing)";
    return describe(script.statements.back());
}

// In StatementForms parsed is the whole description; in LiteralTypes it is only the literal, and
// the test puts "PrintValue = " in front.
struct ParseCase {
    const char* line;
    const char* parsed;
};

// Some rows differ by very little. Commas at the end add no arguments, while gaps in the middle
// do. TabSearch("home") has an argument list, but with a space before the parenthesis the argument
// is a group. Member names keep their spelling (refresh), while variables and host statements come
// out in one fixed spelling (C as c).
TEST(ScriptParser, StatementForms) {
    const ParseCase cases[] = {
        // Calls, with arguments left out between commas and at the end.
        {"AddTab \"home\", \"Home\", True",
         "Call AddTab String:\"home\" String:\"Home\" Boolean:True"},
        {"AddButton \"a\", , \"c\", , True",
         "Call AddButton String:\"a\" _ String:\"c\" _ Boolean:True"},
        {"EditButton \"a\", \"b\", 1, ,", "Call EditButton String:\"a\" String:\"b\" Integer:1"},
        {"Refresh ' lay out again", "Call Refresh"},
        {"refresh()", "Call refresh"},
        // Variables go by name, so the runner can pass them by reference; in parentheses, by value.
        {"AddTab \"id\", c, v", "Call AddTab String:\"id\" var:c var:v"},
        {"AddTab \"id\", (c), v", "Call AddTab String:\"id\" group(var:c) var:v"},
        {"AddTab(\"id\", C, V)", "Call AddTab String:\"id\" var:c var:v"},
        // Reads: a member with or without an argument list, and values.
        {"? Caption", "Print Caption"},
        {"? TabSearch(\"home\")", "Print TabSearch String:\"home\""},
        {"? TabSearch (\"home\")", "Print TabSearch group(String:\"home\")"},
        {"? c", "PrintValue = var:c"},
        {"? c & \"!\"", "PrintValue = join(var:c, String:\"!\")"},
        {"? Host.Form.Width", "PrintValue = form:Width"},
        {"? -v", "PrintValue = neg(var:v)"},
        // Puts and assignments; an object is given as is, Set asks for the put by reference.
        {"Caption = \"Doc - App\"", "Put Caption = String:\"Doc - App\""},
        {"ImageList = Host.ImageList", "Put ImageList = Host.ImageList"},
        {"Set Font = f", "PutRef Font = var:f"},
        {"Theme = Silver", "Put Theme = Long:2"},
        {"ImageSize = size240", "Put ImageSize = Long:2"},
        {"c = c & vbCrLf", "Assign c = join(var:c, String:\"\" & vbCrLf & \"\")"},
        {"Host.Form.Caption = c", "FormPut Caption = var:c"},
        {"Dim w = Host.Form.Width", "Dim w = form:Width"},
        // Host statements, names ignoring case.
        {"host.imagelist.add \"open\", 16, 16",
         "Host Host.ImageList.Add String:\"open\" Integer:16 Integer:16"},
        {"Host.MouseDown 10.5, 20, 2", "Host Host.MouseDown Double:10.5 Integer:20 Integer:2"},
        {"Host.Dump", "Host Host.Dump"},
        // Comments and blank lines are no statements.
        {"' a comment", "(nothing)"},
        {"   # another", "(nothing)"},
        {"", "(nothing)"},
    };
    for (const ParseCase& c : cases) {
        // Names the row in a failure message, as all rows share the one EXPECT below.
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parseWithVariables(c.line), c.parsed);
    }
}

// A whole number without a suffix takes the smallest type that holds it: 32767 is Integer, 32768
// is Long and 2147483648 is Double. The sign counts before the type is chosen, so -32768 is still
// Integer and -2147483648& still fits a Long.
TEST(ScriptParser, LiteralTypes) {
    const ParseCase cases[] = {
        {"? 32767", "Integer:32767"},
        {"? 32768", "Long:32768"},
        {"? -32768", "Integer:-32768"},
        {"? -32769", "Long:-32769"},
        {"? 2147483648", "Double:2147483648"},
        {"? 7%", "Integer:7"},
        {"? 7&", "Long:7"},
        {"? -2147483648&", "Long:-2147483648"},
        {"? 1.5", "Double:1.5"},
        {"? .25", "Double:0.25"},
        {"? 1.5!", "Single:1.5"},
        {"? 3#", "Double:3"},
        {"? 1e3", "Double:1000"},
        {"? \"say \"\"hi\"\"\"", "String:\"say \"\"hi\"\"\""},
        {"? \"\"", "String:\"\""},
        {"? Empty", "Empty:Empty"},
        {"? Nothing", "Nothing:Nothing"},
        {"? false", "Boolean:False"},
        {"? \"caf\xC3\xA9\"", "String:\"caf\xC3\xA9\""},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parseWithVariables(c.line), std::string("PrintValue = ") + c.parsed);
    }
}

TEST(ScriptParser, WholeScriptsKeepLineNumbers) {
    const Script s =
        ScriptParser().parse("\xEF\xBB\xBF' header\r\nDim x = 1\r\n\r\nx = 2\r\n? x", "w.script");
    // Stops the test here on a wrong count, because the checks below index the statements.
    ASSERT_EQ(s.statements.size(), 3u);
    EXPECT_EQ(s.statements[0].line, 2);
    EXPECT_EQ(s.statements[1].line, 4);
    EXPECT_EQ(s.statements[2].line, 5);
    EXPECT_EQ(s.fileName, "w.script");
}

struct ErrorCase {
    const char* script;
    int line;
    const char* message;  // a part of the message
};

// Some rows fix an order or a rule about names: Dim x = x fails because x is not yet declared
// while its own value is parsed, and Dim C after Dim c is a second declaration because case is
// ignored.
TEST(ScriptParser, SyntaxErrorsNameTheirLine) {
    const ErrorCase cases[] = {
        {"Caption = \"open", 1, "unterminated string"},
        {"' fine\nRefresh\n\nAddTab \"a\" \"b\"", 4, "unexpected string \"b\""},
        {"? 70000%", 1, "out of range"},
        {"? 1.5&", 1, "whole number"},
        {"Refresh\nResizeLogo 12abc", 2, "malformed number '12abc'"},
        {"? 1e", 1, "malformed number"},
        {"AddTab undeclared, \"x\", True", 1, "'undeclared' is not a declared variable"},
        {"Dim c\nDim C = 2", 2, "already declared"},
        {"Dim True", 1, "cannot be a variable name"},
        {"Dim Host.Form", 1, "cannot be a variable name"},
        {"Dim x = x", 1, "'x' is not a declared variable"},
        {"vbCrLf = \"x\"", 1, "cannot assign to the constant"},
        {"Dim c\nc", 2, "'=' is needed after the variable 'c'"},
        {"Host.Frobnicate 1", 1, "unknown host statement 'Host.Frobnicate'"},
        {"Host.Form", 1, "is a value, not a statement"},
        {"? Host.MouseMove 1, 2", 1, "gives no value"},
        {"Host.ImageList = 1", 1, "cannot assign to 'Host.ImageList'"},
        {"Caption.Text = 1", 1, "not a member of the control"},
        {"?", 1, "a value is needed, not end of line"},
        {"= 5", 1, "a statement cannot start with '='"},
        {"AddTab (\"a\", \"b\"", 1, "')' is needed"},
        {"Refresh @", 1, "unexpected character '@'"},
        {"Caption = \xC3\xA9", 1, "unexpected character '\xC3\xA9'"},
        {"Host.", 1, "a name is needed after '.'"},
        {"Set = 1", 1, "a name after Set is needed"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            ScriptParser().parse(c.script, "e.script");
            // Reached only if parse returns; without it a script that is wrongly accepted would
            // pass the test.
            ADD_FAILURE() << "parsed without an error";
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.line(), c.line);
            // Looks for a part of the message, so the words around it may change; the full text is
            // printed on failure.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// Parentheses and signs nest by recursion, so nesting far past anything real is a syntax error
// rather than a stack overflow, wherever the nested value stands.
TEST(ScriptParser, NestingPastTheBoundIsASyntaxError) {
    const std::string open(20000, '('), close(20000, ')');
    struct Case {
        const char* name;
        std::string script;
    };
    // The row with 150 signs and 150 parentheses has neither above the 200 levels that the next
    // test accepts, so it fails only if both count towards one depth.
    const Case cases[] = {
        {"closed parentheses", "Dim x = " + open + "1" + close},
        {"unclosed parentheses after a call", "Refresh\nResize " + std::string(100000, '(')},
        {"unclosed parentheses after a declaration", "Dim x = " + std::string(100000, '(')},
        {"signs before a number", "? " + std::string(50000, '-') + "1"},
        {"signs and parentheses", "? " + std::string(150, '-') + std::string(150, '(') + "1"},
        {"a parenthesised argument list", "AddTab(\"a\", " + open + "\"b\"" + close + ")"},
        {"a joined part", "Caption = \"a\" & " + open + "\"b\"" + close},
        {"a host statement's argument", "Host.FormSize " + open + "9000" + close + ", 9000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ScriptParser().parse(c.script, "deep.script");
            ADD_FAILURE() << "parsed without an error";
        } catch (const ScriptError& e) {
            // Only the script starting with Refresh has its nesting on a second line.
            EXPECT_EQ(e.line(), c.script.starts_with("Refresh") ? 2 : 1);
            // The message is checked because an unclosed row could also fail for its missing
            // parenthesis, which would say nothing about the bound.
            EXPECT_NE(std::string(e.what()).find("nest"), std::string::npos) << e.what();
        }
    }
}

TEST(ScriptParser, NestingUpToTheBoundParses) {
    // 200 levels: 100 parentheses, a sign before a parenthesis and 99 more parentheses.
    const std::string nested =
        std::string(100, '(') + "-" + std::string(99, '(') + "7" + std::string(199, ')');
    // The join puts the nested value in parts[0] of the statement's value. It has 100 + 1 + 99 =
    // 200 levels but only 199 closing parentheses, since the sign needs none.
    const Script s = ScriptParser().parse("Dim x = " + nested + " & \"!\"\n", "deep.script");
    ASSERT_EQ(s.statements.size(), 1u);
    const Expr* e = &s.statements[0].value->parts[0];
    int levels = 0;
    // Walks inwards through parts[0], counting one level for each group or sign, and stops at the
    // literal.
    while (e->kind == Expr::Kind::Group || e->kind == Expr::Kind::Negate) {
        e = &e->parts[0];
        ++levels;
    }
    EXPECT_EQ(levels, 200);
    // The sign stands before a parenthesis, so it stays a level of its own and the innermost
    // literal is 7, not -7.
    EXPECT_EQ(describe(*e), "Integer:7");
}

}  // namespace
}  // namespace corvane::cli
