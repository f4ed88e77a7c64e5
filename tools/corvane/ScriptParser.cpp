// The statement forms and expressions of scripts.
//
//   statement := "?" (member args | value) | "Dim" name ["=" value] | ["Set"] target "=" value
//              | member args | host-statement args
//   args      := nothing | "(" list ")" | list        list := [value] {"," [value]}
//   value     := term {"&" term}
//   term      := "-" term | "(" value ")" | number | string | constant | variable | Host.Form
//              | Host.Form.property | Host.ImageList
//
// Terms nest by recursion; a line that nests signs and parentheses more than MaxNesting deep is
// a syntax error, so that no line can run the parser, the runner's evaluation or the release of
// the parsed value out of stack.
#include "tools/corvane/ScriptParser.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "host/Object.h"
#include "tools/corvane/ScriptError.h"
#include "tools/corvane/ScriptLexer.h"

namespace corvane::cli {
namespace {

using K = Token::Kind;

// Far beyond what anyone writes by hand, and a small part of the stack even in a sanitizer build,
// whose frames are several times larger.
constexpr int MaxNesting = 200;

// A bare "Host" does not match, which is why dim() tests for that name separately.
bool startsWithHost(std::string_view name) {
    return name.size() > 5 && host::sameName(name.substr(0, 5), "Host.");
}

// A whole number is an Integer when it fits 16 bits, else a Long when it fits 32 bits, else a
// Double; the suffixes % (Integer), & (Long), ! (Single) and # (Double) choose the type.
host::Variant numberValue(double v, const Token& t, int line) {
    // The value already carries its sign when it gets here, while the token's text does not, so
    // the message shows the number without a minus.
    auto overflow = [&] { throw ScriptError(line, "number " + t.text + " is out of range"); };
    auto needWhole = [&] {
        if (!t.whole) throw ScriptError(line, "number " + t.text + " must be a whole number");
    };
    switch (t.suffix) {
        case '%':
            needWhole();
            // The range is tested before the cast, because converting a double that does not fit
            // the integer type is undefined behaviour.
            if (v < INT16_MIN || v > INT16_MAX) overflow();
            return host::Variant(int16_t(v));
        case '&':
            needWhole();
            if (v < INT32_MIN || v > INT32_MAX) overflow();
            return host::Variant(int32_t(v));
        case '!':
            if (std::fabs(v) > FLT_MAX) overflow();
            return host::Variant(float(v));
        case '#':
            return host::Variant(v);
        default:
            break;
    }
    // So 32767 is an Integer, 32768 a Long and 2147483648 a Double. 5.0 is a Double too, since a
    // decimal point means it was not written whole.
    if (t.whole && v >= INT16_MIN && v <= INT16_MAX) return host::Variant(int16_t(v));
    if (t.whole && v >= INT32_MIN && v <= INT32_MAX) return host::Variant(int32_t(v));
    return host::Variant(v);
}

// Recursive descent over the tokens of one line, made anew for each line. The variable list
// belongs to the ScriptParser and is held by reference, so a name that dim() adds here is known to
// the lines that follow.
class LineParser {
public:
    LineParser(std::vector<Token> tokens, int line, const ScriptConstants& constants,
               std::vector<std::string>& variables)
        : t_(std::move(tokens)), line_(line), constants_(constants), variables_(variables) {}

    std::optional<Statement> statement() {
        if (at(K::End)) return std::nullopt;
        Statement s;
        s.line = line_;
        if (at(K::Question)) {
            next();
            print(s);
        } else if (at(K::Name) && host::sameName(peek().text, "Dim")) {
            next();
            dim(s);
        } else if (at(K::Name) && host::sameName(peek().text, "Set")) {
            next();
            const Token target = expect(K::Name, "a name after Set");
            expect(K::Equals, "'=' after " + target.text);
            assignment(s, target, true);
        } else if (at(K::Name)) {
            const Token name = next();
            // The token after the name decides the form: Caption = "x" is an assignment or a put,
            // while Caption "x" is a call with one argument.
            if (at(K::Equals)) {
                next();
                assignment(s, name, false);
            } else {
                command(s, name);
            }
        } else {
            fail("a statement cannot start with " + describeToken(peek()));
        }
        // Each form must use up its line. In ? 1 2 the value ends after the 1, and the 2 is
        // reported here as unexpected.
        expectEnd();
        return s;
    }

private:
    // ---- Statements.

    void print(Statement& s) {
        // A name that stands for no value is taken as a control member, and what follows it as the
        // member's arguments. A member read therefore cannot begin a join: in ? Count & "x" the &
        // is found where an argument should start, which is a syntax error.
        if (at(K::Name) && !isValueName(peek().text)) {
            const Token name = next();
            if (startsWithHost(name.text)) fail("'" + name.text + "' gives no value to print");
            s.kind = Statement::Kind::Print;
            s.name = name.text;
            s.args = arguments();
        } else {
            s.kind = Statement::Kind::PrintValue;
            s.value = value();
        }
    }

    void dim(Statement& s) {
        const Token name = expect(K::Name, "a variable name after Dim");
        // Lookups try the variables before the constants, so a variable named True would hide the
        // constant for the rest of the script. Dotted names are refused because they belong to the
        // host.
        if (name.text.find('.') != std::string::npos || startsWithHost(name.text) ||
            constants_.find(name.text) || host::sameName(name.text, "Dim") ||
            host::sameName(name.text, "Set") || host::sameName(name.text, "Host")) {
            fail("'" + name.text + "' cannot be a variable name");
        }
        if (findVariable(name.text)) fail("variable '" + name.text + "' is already declared");
        s.kind = Statement::Kind::Dim;
        s.name = name.text;
        if (at(K::Equals)) {
            next();
            s.value = value();
        }
        // Declared after its value, so the value cannot read the variable itself.
        variables_.push_back(name.text);
    }

    void assignment(Statement& s, const Token& target, bool byReference) {
        if (const std::string* var = findVariable(target.text)) {
            s.kind = Statement::Kind::Assign;
            // The name is stored in its declared spelling, not as written here. After Dim Total,
            // the line TOTAL = 1 carries "Total", so the runner finds the same variable under one
            // key.
            s.name = *var;
        } else if (constants_.find(target.text)) {
            fail("cannot assign to the constant '" + target.text + "'");
        } else if (startsWithHost(target.text)) {
            const std::string property = formProperty(target.text);
            // Host.Form itself, Host.ImageList and deeper names such as Host.Form.A.B have no
            // property name and end up here.
            if (property.empty()) fail("cannot assign to '" + target.text + "'");
            s.kind = Statement::Kind::FormPut;
            s.name = property;
        } else {
            if (target.text.find('.') != std::string::npos) {
                fail("'" + target.text + "' is not a member of the control");
            }
            s.kind = Statement::Kind::Put;
            s.name = target.text;
            // Only a put to the control records Set. Before a variable or a form property, Set
            // parses to the same statement as the plain assignment.
            s.byReference = byReference;
        }
        s.value = value();
    }

    void command(Statement& s, const Token& name) {
        if (findVariable(name.text)) fail("'=' is needed after the variable '" + name.text + "'");
        if (constants_.find(name.text) || isHostValue(name.text)) {
            fail("'" + name.text + "' is a value, not a statement");
        }
        if (startsWithHost(name.text)) {
            const HostCommandInfo* info = findHostCommand(name.text);
            if (!info) fail("unknown host statement '" + name.text + "'");
            s.kind = Statement::Kind::Host;
            s.host = info->command;
            // The table's spelling replaces the one in the script, and the runner uses it as the
            // source in error lines.
            s.name = info->name;
        } else {
            if (name.text.find('.') != std::string::npos) {
                fail("'" + name.text + "' is not a member of the control");
            }
            s.kind = Statement::Kind::Call;
            s.name = name.text;
        }
        s.args = arguments();
    }

    // ---- Argument lists.

    // A list right after the name in parentheses, Name(a, b), is the whole argument list when
    // its closing parenthesis ends the line; otherwise a parenthesis groups one argument.
    ArgList arguments() {
        // Name(x) passes the variable x itself, which the member may write to, while Name (x)
        // passes a group and so only its value. The blank before the parenthesis makes that
        // difference.
        if (at(K::LParen) && !peek().spaceBefore) {
            const size_t close = matchingParen(pos_);
            // Zero can mean "no match" because the member name always comes before the opening
            // parenthesis. The token after a match exists, as the list ends with End. In Name(1) &
            // "x" the parenthesis does not end the line, so it groups part of the first argument.
            if (close != 0 && t_[close + 1].kind == K::End) {
                next();
                ArgList list = argumentList(K::RParen);
                expect(K::RParen, "')'");
                return list;
            }
        }
        return argumentList(K::End);
    }

    ArgList argumentList(K terminator) {
        ArgList list;
        if (at(terminator)) return list;
        for (;;) {
            // A comma or the terminator where a value should start marks an argument left out. 1,
            // , 3 gives 1, nullopt, 3, while a trailing comma as in 1, first gives 1, nullopt and
            // is then trimmed to just 1.
            if (at(K::Comma) || at(terminator)) {
                list.emplace_back(std::nullopt);
            } else {
                list.emplace_back(value());
            }
            if (!at(K::Comma)) break;
            next();
        }
        // Arguments left out at the end are simply not given.
        while (!list.empty() && !list.back()) list.pop_back();
        return list;
    }

    size_t matchingParen(size_t open) const {
        int depth = 0;
        for (size_t i = open; i < t_.size(); ++i) {
            if (t_[i].kind == K::LParen) ++depth;
            if (t_[i].kind == K::RParen && --depth == 0) return i;
        }
        return 0;
    }

    // ---- Values.

    Expr value() {
        Expr first = term();
        // A single term is returned unwrapped, so a variable that is a whole argument keeps its
        // Variable kind and can be passed by reference.
        if (!at(K::Ampersand)) return first;
        Expr join;
        join.kind = Expr::Kind::Join;
        join.parts.push_back(std::move(first));
        // A chain of & becomes one flat join: a & b & c has three parts, not a join inside a join.
        // A long chain therefore adds nothing to the nesting depth.
        while (at(K::Ampersand)) {
            next();
            join.parts.push_back(term());
        }
        return join;
    }

    // One level of nesting for as long as it lives.
    class Nested {
    public:
        explicit Nested(LineParser& p) : p_(p) {
            // With 200 levels open the next one throws. The test comes before the increment
            // because the destructor does not run when the constructor throws, so the count stays
            // balanced.
            if (p_.depth_ == MaxNesting) {
                p_.fail("the value nests signs and parentheses more than " +
                        std::to_string(MaxNesting) + " deep");
            }
            ++p_.depth_;
        }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;
        ~Nested() { --p_.depth_; }

    private:
        LineParser& p_;
    };

    Expr term() {
        if (at(K::Minus) || at(K::LParen)) {
            // Recursion passes through signs and parentheses alone, so counting here bounds it
            // all. The level stays open until nestedTerm returns with everything inside it read.
            const Nested level(*this);
            return nestedTerm();
        }
        return simpleTerm();
    }

    // A sign or an opening parenthesis and what it holds.
    Expr nestedTerm() {
        Expr e;
        if (at(K::Minus)) {
            next();
            // A minus directly before a number is folded into the literal before its type is
            // chosen. So -32768 is an Integer, whereas typing 32768 first would have made it a
            // Long. Anything else after the minus is negated when the script runs.
            if (at(K::Number)) {
                const Token n = next();
                e.value = numberValue(-n.number, n, line_);
                return e;
            }
            e.kind = Expr::Kind::Negate;
            e.parts.push_back(term());
            return e;
        }
        next();  // the opening parenthesis
        e.kind = Expr::Kind::Group;
        e.parts.push_back(value());
        expect(K::RParen, "')'");
        return e;
    }

    // A number, a string, a constant, a variable or a host value.
    Expr simpleTerm() {
        Expr e;
        if (at(K::Number)) {
            const Token n = next();
            e.value = numberValue(n.number, n, line_);
            return e;
        }
        if (at(K::String)) {
            e.value = host::Variant(next().text);
            return e;
        }
        if (at(K::Name)) {
            const Token n = next();
            if (const std::string* var = findVariable(n.text)) {
                e.kind = Expr::Kind::Variable;
                e.name = *var;
            } else if (std::optional<host::Variant> c = constants_.find(n.text)) {
                e.value = *c;
            } else if (host::sameName(n.text, "Host.Form")) {
                e.kind = Expr::Kind::HostForm;
            } else if (host::sameName(n.text, "Host.ImageList")) {
                e.kind = Expr::Kind::HostImageList;
            } else if (std::string property = formProperty(n.text); !property.empty()) {
                e.kind = Expr::Kind::FormProperty;
                e.name = property;
            } else {
                // Members of the control end up here as well: inside an expression a name must be
                // a variable, a constant or a host value. A member can be read only as the name
                // right after a question mark.
                fail("'" + n.text + "' is not a declared variable or a constant");
            }
            return e;
        }
        fail("a value is needed, not " + describeToken(peek()));
    }

    // ---- Names.

    bool isHostValue(std::string_view name) const {
        return host::sameName(name, "Host.Form") || host::sameName(name, "Host.ImageList") ||
               !formProperty(name).empty();
    }
    bool isValueName(std::string_view name) const {
        return findVariable(name) || constants_.find(name) || isHostValue(name);
    }
    // "Left" for Host.Form.Left; "" for anything else.
    static std::string formProperty(std::string_view name) {
        constexpr std::string_view prefix = "Host.Form.";
        if (name.size() <= prefix.size() ||
            !host::sameName(name.substr(0, prefix.size()), prefix)) {
            return {};
        }
        std::string_view rest = name.substr(prefix.size());
        // Only one level below the form counts as a property, so Host.Form.A.B gives "".
        if (rest.find('.') != std::string_view::npos) return {};
        return std::string(rest);
    }
    const std::string* findVariable(std::string_view name) const {
        for (const std::string& v : variables_) {
            // The pointer goes into the vector and is valid only until the next variable is added,
            // so callers copy the name at once.
            if (host::sameName(v, name)) return &v;
        }
        return nullptr;
    }

    // ---- Tokens.

    const Token& peek() const { return t_[pos_]; }
    bool at(K kind) const { return t_[pos_].kind == kind; }
    Token next() {
        Token t = t_[pos_];
        // The cursor never moves past End, which keeps the index used by peek() and at() valid
        // however often next() is called.
        if (t.kind != K::End) ++pos_;
        return t;
    }
    Token expect(K kind, const std::string& what) {
        if (!at(kind)) fail(what + " is needed, not " + describeToken(peek()));
        return next();
    }
    void expectEnd() {
        if (!at(K::End)) fail("unexpected " + describeToken(peek()));
    }
    [[noreturn]] void fail(const std::string& message) const { throw ScriptError(line_, message); }

    std::vector<Token> t_;
    size_t pos_ = 0;
    int depth_ = 0;  // signs and parentheses open around the term being read
    int line_;
    const ScriptConstants& constants_;
    std::vector<std::string>& variables_;
};

}  // namespace

// The table is kept by reference and must outlive the parser. The default one is a static object,
// so it does.
ScriptParser::ScriptParser(const ScriptConstants& constants) : constants_(constants) {}

// The variable list is not cleared here, so a second parse with the same parser still knows the
// names the first one declared, and declaring one of them again is an error.
Script ScriptParser::parse(std::string_view text, std::string fileName) {
    Script script;
    script.fileName = std::move(fileName);
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        ++lineNumber;
        if (std::optional<Statement> s = parseLine(line, lineNumber)) {
            script.statements.push_back(std::move(*s));
        }
        // For a last line without a line feed, end is the text's size, so start goes past it and
        // the loop stops. A line feed at the very end adds no further empty line.
        start = end + 1;
    }
    return script;
}

std::optional<Statement> ScriptParser::parseLine(std::string_view line, int lineNumber) {
    return LineParser(ScriptLexer::lexLine(line, lineNumber), lineNumber, constants_, variables_)
        .statement();
}

}  // namespace corvane::cli
