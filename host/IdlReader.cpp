// A small hand-written reader for IDL/ODL type library descriptions.
//
// Sections: the lexer (tokens with their line); attribute lists; types and parameters; members
// of interfaces and dispinterfaces; enumerations and coclasses; the library block and the checks
// that run once everything is read.
#include "host/IdlReader.h"

#include <cassert>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>

#include "host/HostError.h"

namespace corvane::host {

// Turns the text of a type library description into an IdlLibrary in one pass, and answers lookups
// by name on the result. readIdl makes a Parser, whose Lexer hands out tokens with one token of
// lookahead; each block method takes the tokens of its construct and adds the finished enum,
// interface or coclass to lib_. Pieces are checked as they are read, but the interfaces that
// coclasses name are checked after the library's closing brace, since they may be defined later.
// The first violation throws through fail with a line number, so no partly read library is
// returned.
const MemberInfo* IdlInterface::find(std::string_view member, MemberKind kind) const {
    for (const MemberInfo& m : members) {
        // The kind is part of the key because a property's get and put are separate members with
        // one name.
        if (m.kind == kind && sameName(m.name, member)) return &m;
    }
    return nullptr;
}

std::string IdlCoclass::defaultInterface() const {
    for (const IdlCoclassEntry& e : interfaces) {
        // Source entries are left to defaultSource, so a coclass can have one default of each
        // sort. The first match wins.
        if (e.isDefault && !e.isSource) return e.interface;
    }
    return {};
}

std::string IdlCoclass::defaultSource() const {
    for (const IdlCoclassEntry& e : interfaces) {
        if (e.isDefault && e.isSource) return e.interface;
    }
    return {};
}

namespace {

// Names of enums, interfaces and coclasses are compared with ==, while member names go through
// sameName. The result points into the vector and holds only until the vector changes.
template <class T>
const T* findByName(const std::vector<T>& list, std::string_view name) {
    for (const T& x : list) {
        if (x.name == name) return &x;
    }
    return nullptr;
}

}  // namespace

const IdlEnum* IdlLibrary::findEnum(std::string_view n) const {
    return findByName(enums, n);
}
const IdlInterface* IdlLibrary::findInterface(std::string_view n) const {
    return findByName(interfaces, n);
}
const IdlCoclass* IdlLibrary::findCoclass(std::string_view n) const {
    return findByName(coclasses, n);
}

namespace {

// ---- Lexer -------------------------------------------------------------------------------------

enum class TokenKind { End, Identifier, Number, String, Punct };

// A token owns a copy of its text, so it stays good after the lexer moves on. A scanned string
// comes without its quotes and with escapes resolved; one from raw() keeps whatever was written.
struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;  // identifier, number as written, string contents, or the punctuation mark
    int line = 1;
};

[[noreturn]] void fail(int line, const std::string& message) {
    throw HostError(err::BadFileFormat, "line " + std::to_string(line) + ": " + message);
}

// An End token has no text to show and a scanned string has lost its quotes, so these two get
// wording of their own.
std::string describe(const Token& t) {
    switch (t.kind) {
        case TokenKind::End:
            return "end of text";
        case TokenKind::String:
            return "string \"" + t.text + "\"";
        default:
            return "'" + t.text + "'";
    }
}

// Walks a view of the text, which must outlive the lexer. At most one token is scanned ahead into
// next_, and peeked_ tells whether it still waits there; pos_ then already stands behind it.
class Lexer {
public:
    explicit Lexer(std::string_view text) : text_(text) {}

    // Scans only when no token waits, so repeated peeks give the same token. The reference is to
    // next_, whose contents the next take() moves away.
    const Token& peek() {
        if (!peeked_) {
            next_ = scan();
            peeked_ = true;
        }
        return next_;
    }

    Token take() {
        peek();
        peeked_ = false;
        return std::move(next_);
    }

    // The text up to the next ')' as it stands, blanks trimmed, for attribute arguments such as
    // uuid(...) and version(...) that are not made of ordinary tokens. The ')' stays unread.
    Token raw() {
        // After a peek, pos_ is already past the next token and its characters would be missing
        // from the result. The caller must have just taken the "(".
        assert(!peeked_ && "a raw read must not follow a peek");
        skipBlanks();
        Token t{TokenKind::String, {}, line_};
        while (pos_ < text_.size() && text_[pos_] != ')') {
            // Line breaks before the argument were skipped above, so one met here comes before the
            // ")" that should close it. At the end of the text the loop just stops, and the
            // caller's check for ")" reports it.
            if (text_[pos_] == '\n') fail(t.line, "unterminated attribute argument");
            t.text += text_[pos_++];
        }
        while (!t.text.empty() && std::isspace(static_cast<unsigned char>(t.text.back()))) {
            t.text.pop_back();
        }
        return t;
    }

    // This is the line of the token still to come, so callers read it before they take the
    // construct it belongs to.
    int line() { return peek().line; }

private:
    void skipBlanks() {
        for (;;) {
            while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) {
                if (text_[pos_] == '\n') ++line_;
                ++pos_;
            }
            // pos_ may equal the size here; substr then gives an empty view and neither test
            // matches. The line break that ends a line comment stays unread, so that the loop
            // above counts it.
            if (text_.substr(pos_, 2) == "//") {
                while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
            } else if (text_.substr(pos_, 2) == "/*") {
                // An unterminated comment is reported where it opens, because line_ has run on to
                // the end of the text by then.
                const int start = line_;
                // Both characters of the opening mark are passed first, so its star cannot also
                // serve as the star of the closing mark.
                pos_ += 2;
                for (;;) {
                    if (pos_ >= text_.size()) fail(start, "unterminated comment");
                    if (text_.substr(pos_, 2) == "*/") break;
                    if (text_[pos_] == '\n') ++line_;
                    ++pos_;
                }
                pos_ += 2;
            } else {
                return;
            }
        }
    }

    static bool identChar(char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    }

    Token scan() {
        skipBlanks();
        // The end of the text is reported at the last line that holds anything.
        Token t{TokenKind::End, {}, pos_ >= text_.size() ? lastLine_ : line_};
        if (pos_ >= text_.size()) return t;
        lastLine_ = line_;
        const char c = text_[pos_];
        const bool digitNext =
            pos_ + 1 < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_ + 1]));
        // Digits are tried before identifiers because identChar accepts them too. A minus counts
        // only directly before a digit; elsewhere it ends as an unexpected character.
        if (std::isdigit(static_cast<unsigned char>(c)) || (c == '-' && digitNext)) {
            t.kind = TokenKind::Number;
            t.text += text_[pos_++];
            // Letters and points are taken without judging them, so 0x1F and 1.5 are one token
            // each. So is 12abc, which parseInteger refuses when a value is needed.
            while (pos_ < text_.size() && (identChar(text_[pos_]) || text_[pos_] == '.')) {
                t.text += text_[pos_++];
            }
        } else if (identChar(c)) {
            t.kind = TokenKind::Identifier;
            while (pos_ < text_.size() && identChar(text_[pos_])) t.text += text_[pos_++];
        } else if (c == '"') {
            t.kind = TokenKind::String;
            ++pos_;
            for (;;) {
                // A string may not span lines, so a forgotten quote is reported where the string
                // began instead of swallowing the lines below.
                if (pos_ >= text_.size() || text_[pos_] == '\n')
                    fail(t.line, "unterminated string");
                char ch = text_[pos_++];
                if (ch == '"') break;
                // A backslash that is the very last character of the text is kept as it is, and
                // the next turn reports the unterminated string.
                if (ch == '\\' && pos_ < text_.size()) {
                    ch = text_[pos_++];
                    if (ch == 'n')
                        ch = '\n';
                    else if (ch == 'r')
                        ch = '\r';
                    else if (ch == 't')
                        ch = '\t';
                    else if (ch != '"' && ch != '\\')
                        fail(t.line, "unknown escape in string");
                }
                t.text += ch;
            }
        } else if (std::string_view("[](){},;:*=").find(c) != std::string_view::npos) {
            // Marks are single characters, so two stars in a row come as two tokens, which type()
            // counts one by one.
            t.kind = TokenKind::Punct;
            t.text = c;
            ++pos_;
        } else {
            fail(line_, std::string("unexpected character '") + c + "'");
        }
        return t;
    }

    std::string_view text_;
    size_t pos_ = 0;
    int line_ = 1;
    int lastLine_ = 1;
    Token next_;
    bool peeked_ = false;
};

// An integer literal in decimal or 0x hexadecimal, with an optional minus sign; hexadecimal
// values up to 0xFFFFFFFF are taken as the 32-bit pattern they spell (dispatch ids, colours).
std::optional<int64_t> parseInteger(std::string_view s) {
    bool negative = false;
    if (!s.empty() && s[0] == '-') {
        negative = true;
        s.remove_prefix(1);
    }
    int base = 10;
    // More than two characters are needed, so a bare 0x is read as decimal and fails at the x.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    uint64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    // The whole text must be used up, which refuses 12abc and 1.5. The magnitude is held to 32
    // bits before the sign is put back, so the negation below cannot overflow.
    if (ec != std::errc() || end != s.data() + s.size() || v > 0xFFFFFFFFull) return std::nullopt;
    // 0xFFFFFFFF becomes -1 here, while decimal 4294967295 stays positive. With a minus in front
    // the pattern rule does not apply, so -0x10 is -16.
    if (base == 16 && !negative) return static_cast<int64_t>(static_cast<int32_t>(v));
    return negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
}

// ---- Attributes --------------------------------------------------------------------------------

struct Attribute {
    std::string name;
    // Holds one raw token for uuid and version, otherwise the tokens between the parentheses
    // without their commas. A bare name such as in or out leaves it empty.
    std::vector<Token> args;
    int line = 0;
};

// Keeps the attributes in written order, including names the parser never asks for, which pass
// without complaint. When a name is repeated, get() returns the first.
struct Attributes {
    std::vector<Attribute> list;

    const Attribute* get(std::string_view name) const {
        for (const Attribute& a : list) {
            if (a.name == name) return &a;
        }
        return nullptr;
    }
    bool has(std::string_view name) const { return get(name) != nullptr; }
};

// ---- The parser --------------------------------------------------------------------------------

class Parser {
public:
    explicit Parser(std::string_view text) : lex_(text) {}

    IdlLibrary parse() {
        // Imports are checked for their form and dropped; the files they name are not opened.
        while (isWord("import")) {
            lex_.take();
            expect(TokenKind::String, "a file name after import");
            expectPunct(";");
        }
        Attributes attrs = attributes();
        if (!isWord("library"))
            fail(lex_.line(), "expected 'library', found " + describe(lex_.peek()));
        const int line = lex_.take().line;
        lib_.name = identifier("the library name");
        lib_.uuid = requireUuid(attrs, line, "library " + lib_.name);
        // Version and lcid may be left out, and the fields of lib_ then keep their initial values.
        // The uuid above is required.
        if (const Attribute* v = attrs.get("version")) version(*v);
        if (const Attribute* l = attrs.get("lcid")) {
            lib_.lcid = static_cast<uint32_t>(integerArg(*l, 0, 0xFFFFFFFF));
        }
        expectPunct("{");
        while (!isPunct("}")) {
            // The end is tested here so that the message speaks of the library's brace;
            // libraryItem would complain of a missing keyword instead.
            if (lex_.peek().kind == TokenKind::End) fail(lex_.line(), "missing '}' of the library");
            libraryItem();
        }
        lex_.take();
        // The semicolon after the library is optional, unlike the one after an interface or a
        // coclass.
        if (isPunct(";")) lex_.take();
        if (lex_.peek().kind != TokenKind::End) {
            fail(lex_.line(), "unexpected " + describe(lex_.peek()) + " after the library");
        }
        checkCoclasses();
        // lib_ is a member, so it is moved only because the code says so. A Parser is spent after
        // one parse.
        return std::move(lib_);
    }

private:
    // -- Token helpers --

    bool isPunct(std::string_view p) {
        const Token& t = lex_.peek();
        // The kind counts as well as the text, so a string literal holding "}" is not taken for a
        // closing brace.
        return t.kind == TokenKind::Punct && t.text == p;
    }
    bool isWord(std::string_view w) {
        const Token& t = lex_.peek();
        return t.kind == TokenKind::Identifier && t.text == w;
    }
    Token expect(TokenKind kind, const std::string& what) {
        if (lex_.peek().kind != kind) {
            // Line and description both come from the waiting token, so the error points at what
            // was found and not at the token before it.
            fail(lex_.line(), "expected " + what + ", found " + describe(lex_.peek()));
        }
        return lex_.take();
    }
    void expectPunct(std::string_view p) {
        if (!isPunct(p)) {
            fail(lex_.line(), "expected '" + std::string(p) + "', found " + describe(lex_.peek()));
        }
        lex_.take();
    }
    std::string identifier(const std::string& what) {
        return expect(TokenKind::Identifier, what).text;
    }

    // -- Attributes --

    // "[" name ["(" args ")"] {"," ...} "]", or nothing when the next token is not "[".
    Attributes attributes() {
        Attributes out;
        // Nothing is consumed in this case, so callers can ask for attributes wherever they are
        // optional. An empty pair of brackets is refused, since a name must follow the "[".
        if (!isPunct("[")) return out;
        lex_.take();
        for (;;) {
            Attribute a;
            a.line = lex_.line();
            a.name = identifier("an attribute name");
            if (isPunct("(")) {
                lex_.take();
                // A uuid is not made of ordinary tokens: in 1234abcd-ef01 the minus before a
                // letter would be an unexpected character. Nothing may peek between taking the "("
                // and this raw read.
                if (a.name == "uuid" || a.name == "version") {
                    a.args.push_back(lex_.raw());
                } else {
                    while (!isPunct(")")) {
                        // At the end of the text take() keeps giving End, so without this test a
                        // missing parenthesis would add tokens forever.
                        if (lex_.peek().kind == TokenKind::End) fail(a.line, "missing ')'");
                        a.args.push_back(lex_.take());
                        if (isPunct(",")) lex_.take();
                    }
                }
                expectPunct(")");
            }
            out.list.push_back(std::move(a));
            if (isPunct("]")) break;
            expectPunct(",");
        }
        lex_.take();
        return out;
    }

    // No argument and several arguments are both refused, so callers can use the result at once.
    // The reference points into the attribute's own list.
    static const Token& singleArg(const Attribute& a) {
        if (a.args.size() != 1) fail(a.line, "attribute " + a.name + " takes one argument");
        return a.args[0];
    }

    // Both bounds are inclusive. A token of another kind fails like a value out of range: id(5)
    // gives 5, but id("5") is refused.
    static int64_t integerArg(const Attribute& a, int64_t min, int64_t max) {
        const Token& t = singleArg(a);
        std::optional<int64_t> v =
            t.kind == TokenKind::Number ? parseInteger(t.text) : std::nullopt;
        if (!v || *v < min || *v > max) fail(a.line, "bad " + a.name + " value " + describe(t));
        return *v;
    }

    // The uuid in upper case; braces and quotes around it are allowed.
    static std::string requireUuid(const Attributes& attrs, int line, const std::string& what) {
        const Attribute* a = attrs.get("uuid");
        if (!a) fail(line, what + " has no uuid");
        std::string s = singleArg(*a).text;
        // The argument comes from raw(), so quotes or braces are still part of it. The size test
        // keeps a lone quote from counting as both ends.
        if (s.size() >= 2 &&
            ((s.front() == '{' && s.back() == '}') || (s.front() == '"' && s.back() == '"'))) {
            s = s.substr(1, s.size() - 2);
        }
        static const int groups[] = {8, 4, 4, 4, 12};
        size_t pos = 0;
        // 32 digits and four hyphens make 36. With the length settled first, every index the loops
        // use lies inside s.
        bool ok = s.size() == 36;
        for (int g = 0; ok && g < 5; ++g) {
            for (int i = 0; ok && i < groups[g]; ++i, ++pos) {
                ok = std::isxdigit(static_cast<unsigned char>(s[pos]));
                // s is a copy, so the error below can still quote the argument as it was written.
                s[pos] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[pos])));
            }
            // After each of the first four groups pos stands on a separator, at 8, 13, 18 and 23,
            // and steps over it.
            if (ok && g < 4) ok = s[pos++] == '-';
        }
        if (!ok) fail(a->line, "malformed uuid '" + singleArg(*a).text + "'");
        return s;
    }

    void version(const Attribute& a) {
        const std::string& s = singleArg(a).text;
        // 1.2 splits into 1 and 2, and a bare 3 means 3.0. In 1.2.3 the minor part is "2.3", which
        // parseInteger refuses.
        const size_t dot = s.find('.');
        const std::string major = s.substr(0, dot);
        const std::string minor = dot == std::string::npos ? "0" : s.substr(dot + 1);
        auto number = [&](const std::string& part) {
            // The first character must be a digit, which rules out a minus sign and an empty part
            // such as the one after the point in "1.".
            std::optional<int64_t> v =
                part.empty() || !std::isdigit(static_cast<unsigned char>(part[0]))
                    ? std::nullopt
                    : parseInteger(part);
            if (!v || *v > 0xFFFF) fail(a.line, "malformed version '" + s + "'");
            return static_cast<uint16_t>(*v);
        };
        lib_.versionMajor = number(major);
        lib_.versionMinor = number(minor);
    }

    // -- Library items --

    void libraryItem() {
        // importlib, typedef and a stray semicolon take no attributes in front, so they are
        // recognised before attributes() is asked.
        if (isWord("importlib")) {
            lex_.take();
            expectPunct("(");
            // The file name only has to be there. The types the reader accepts are fixed in type()
            // and are not looked up in other libraries.
            expect(TokenKind::String, "a type library file name");
            expectPunct(")");
            expectPunct(";");
            return;
        }
        if (isWord("typedef")) {
            lex_.take();
            // A typedef has its attributes after the word and before enum, while the other items
            // have them in front of the keyword.
            enumeration(attributes());
            return;
        }
        if (isPunct(";")) {
            lex_.take();
            return;
        }
        Attributes attrs = attributes();
        const Token keyword = expect(TokenKind::Identifier, "interface, dispinterface or coclass");
        if (keyword.text == "interface" || keyword.text == "dispinterface") {
            interfaceBlock(attrs, keyword.text == "dispinterface", keyword.line);
        } else if (keyword.text == "coclass") {
            coclass(attrs, keyword.line);
        } else {
            fail(keyword.line, "unexpected " + describe(keyword) + " in the library");
        }
    }

    void enumeration(const Attributes& attrs) {
        const int line = lex_.line();
        if (!isWord("enum")) fail(line, "only enumerations can be declared with typedef");
        lex_.take();
        IdlEnum e;
        if (lex_.peek().kind == TokenKind::Identifier) lex_.take();  // an optional tag name
        expectPunct("{");
        // Counts on from the last value as in C: A, B = 5, C gives 0, 5 and 6.
        int64_t next = 0;
        while (!isPunct("}")) {
            const Token name = expect(TokenKind::Identifier, "an enumerator name");
            if (isPunct("=")) {
                lex_.take();
                const Token value = expect(TokenKind::Number, "an enumerator value");
                std::optional<int64_t> v = parseInteger(value.text);
                if (!v || *v < std::numeric_limits<int32_t>::min() ||
                    *v > std::numeric_limits<int32_t>::max()) {
                    fail(value.line, "bad enumerator value " + describe(value));
                }
                next = *v;
            }
            for (const auto& known : e.values) {
                if (known.first == name.text)
                    fail(name.line, "enumerator " + name.text + " declared twice");
            }
            e.values.emplace_back(name.text, static_cast<int32_t>(next));
            ++next;
            // A comma after the last enumerator is allowed, because the loop looks for the brace
            // again once the comma is taken.
            if (!isPunct("}")) expectPunct(",");
        }
        lex_.take();
        // The name follows the body, so the uuid and duplicate checks have to wait for it. A
        // missing uuid or a duplicate is still reported at the line of the word enum.
        e.name = identifier("the enumeration's name");
        expectPunct(";");
        e.uuid = requireUuid(attrs, line, "enum " + e.name);
        if (lib_.findEnum(e.name)) fail(line, "enum " + e.name + " declared twice");
        lib_.enums.push_back(std::move(e));
    }

    void interfaceBlock(const Attributes& attrs, bool dispinterface, int line) {
        IdlInterface itf;
        itf.dispinterface = dispinterface;
        itf.name = identifier("the interface name");
        // This returns ahead of the uuid and duplicate checks, so a name can be declared forward
        // any number of times, before or after its definition.
        if (isPunct(";")) {  // a forward declaration
            lex_.take();
            return;
        }
        if (lib_.findInterface(itf.name)) fail(line, "interface " + itf.name + " defined twice");
        itf.uuid = requireUuid(attrs, line, "interface " + itf.name);
        // Only the interface form has a base clause, and IDispatch is the one base it accepts.
        if (!dispinterface) {
            expectPunct(":");
            itf.base = identifier("the base interface");
            if (itf.base != "IDispatch") fail(line, itf.name + " must derive from IDispatch");
        }
        expectPunct("{");
        bool inProperties = false;
        while (!isPunct("}")) {
            if (lex_.peek().kind == TokenKind::End) fail(line, "missing '}' of " + itf.name);
            // The two headings may alternate, and before the first one entries are read as
            // methods. Neither word can begin an entry, which starts with "[" or with a type that
            // type() knows.
            if (dispinterface && (isWord("properties") || isWord("methods"))) {
                inProperties = lex_.take().text == "properties";
                expectPunct(":");
            } else if (inProperties) {
                property(itf);
            } else {
                member(itf);
            }
        }
        lex_.take();
        expectPunct(";");
        lib_.interfaces.push_back(std::move(itf));
    }

    void coclass(const Attributes& attrs, int line) {
        IdlCoclass c;
        c.name = identifier("the coclass name");
        c.uuid = requireUuid(attrs, line, "coclass " + c.name);
        // Unique names matter beyond the library itself: coclassEntries_ is keyed by name, and a
        // second coclass of the same name would append to the first one's list.
        if (lib_.findCoclass(c.name)) fail(line, "coclass " + c.name + " defined twice");
        expectPunct("{");
        while (!isPunct("}")) {
            Attributes entryAttrs = attributes();
            const Token keyword = expect(TokenKind::Identifier, "interface or dispinterface");
            if (keyword.text != "interface" && keyword.text != "dispinterface") {
                fail(keyword.line,
                     "expected interface or dispinterface, found " + describe(keyword));
            }
            IdlCoclassEntry e;
            e.interface = identifier("an interface name");
            e.isDefault = entryAttrs.has("default");
            e.isSource = entryAttrs.has("source");
            expectPunct(";");
            c.interfaces.push_back(std::move(e));
            // Appended together with the entry above, so index i means the same entry in both
            // lists. checkCoclasses depends on that.
            coclassEntries_[c.name].push_back({keyword.line, keyword.text == "dispinterface"});
        }
        lex_.take();
        expectPunct(";");
        lib_.coclasses.push_back(std::move(c));
    }

    // Every interface a coclass names must be defined in the library, as the kind it is named.
    void checkCoclasses() {
        for (const IdlCoclass& c : lib_.coclasses) {
            for (size_t i = 0; i < c.interfaces.size(); ++i) {
                const std::string& name = c.interfaces[i].interface;
                const auto [line, asDispinterface] = coclassEntries_[c.name][i];
                const IdlInterface* itf = lib_.findInterface(name);
                if (!itf) fail(line, "coclass " + c.name + " names undefined interface " + name);
                // The keyword used in the coclass must agree with the definition: a dispinterface
                // named with the word interface is refused.
                if (itf->dispinterface != asDispinterface) {
                    fail(line, "coclass " + c.name + " names " + name + " as the wrong kind");
                }
            }
        }
    }

    // -- Types --

    struct Type {
        ParamType type = ParamType::Variant;
        int pointers = 0;   // levels of indirection beyond the type's own
        bool none = false;  // void or HRESULT
        // The name with its stars but without a leading enum. Messages quote it, and defaultValue
        // finds the enumeration through it.
        std::string text;
    };

    Type type() {
        const int line = lex_.line();
        std::string name = identifier("a type");
        if (name == "enum") name = identifier("an enumeration name");
        Type t;
        t.text = name;
        int own = 0;
        if (name == "void" || name == "HRESULT")
            t.none = true;
        else if (name == "VARIANT_BOOL")
            t.type = ParamType::Boolean;
        else if (name == "short")
            t.type = ParamType::Integer;
        else if (name == "long")
            t.type = ParamType::Long;
        else if (name == "BSTR")
            t.type = ParamType::String;
        else if (name == "VARIANT")
            t.type = ParamType::Variant;
        else if (name == "Font" || name == "IFontDisp")
            t.type = ParamType::Font, own = 1;
        else if (name == "Picture" || name == "IPictureDisp")
            t.type = ParamType::Picture, own = 1;
        else if (name == "IDispatch")
            t.type = ParamType::Object, own = 1;
        else if (name == "ThemeEnum" || name == "ImageSizeEnum") {
            // The enum must already be in lib_, since defaultValue looks up its values there
            // without testing for null.
            if (!lib_.findEnum(name)) fail(line, "enum " + name + " is used before it is declared");
            t.type = name == "ThemeEnum" ? ParamType::ThemeEnum : ParamType::ImageSizeEnum;
        } else {
            fail(line, "unsupported type '" + name + "'");
        }
        int stars = 0;
        while (isPunct("*")) {
            lex_.take();
            ++stars;
            t.text += '*';
        }
        // One star belongs to an object type itself, so Font* has pointers 0 and Font** has 1,
        // just as long and long* do. A bare Font is refused.
        if (stars < own) fail(line, "object type " + name + " must be a pointer");
        t.pointers = stars - own;
        return t;
    }

    // -- Members --

    // "[attrs] type name ( params ) ;" in a dual interface or the methods of a dispinterface.
    void member(IdlInterface& itf) {
        Attributes attrs = attributes();
        const int line = lex_.line();
        const Type ret = type();
        MemberInfo m;
        m.name = identifier("a member name");
        m.dispid = dispid(attrs, line, m.name);
        // When a member carries several of these attributes, the first in this order decides:
        // propget, propputref, propput. With none of them it is a method.
        m.kind = attrs.has("propget")      ? MemberKind::PropertyGet
                 : attrs.has("propputref") ? MemberKind::PropertyPutRef
                 : attrs.has("propput")    ? MemberKind::PropertyPut
                                           : MemberKind::Method;
        if (itf.dispinterface) {
            if (!ret.none) m.result = valueType(ret, line, "the result of " + m.name);
        } else if (ret.text != "HRESULT") {
            // The test is on the text, which includes the stars, so HRESULT* is refused as well.
            fail(line, "member " + m.name + " of a dual interface must return HRESULT");
        }
        expectPunct("(");
        // A leading void stands for the whole list, so the ")" must follow it at once.
        if (isWord("void")) {
            lex_.take();
        } else {
            while (!isPunct(")")) {
                parameter(m);
                if (!isPunct(")")) expectPunct(",");
            }
        }
        expectPunct(")");
        expectPunct(";");
        // Runs after the parameters, because the rules look at the result and the last parameter,
        // and before the member joins the list, so that it is not compared with itself.
        checkMember(itf, m, line);
        itf.members.push_back(std::move(m));
    }

    // "[id(n), readonly] type name ;" in the properties of a dispinterface: a get and, unless
    // read-only, a put with one value parameter.
    void property(IdlInterface& itf) {
        Attributes attrs = attributes();
        const int line = lex_.line();
        const Type t = type();
        MemberInfo get;
        get.name = identifier("a property name");
        get.dispid = dispid(attrs, line, get.name);
        get.kind = MemberKind::PropertyGet;
        get.result = valueType(t, line, "property " + get.name);
        expectPunct(";");
        checkMember(itf, get, line);
        if (!attrs.has("readonly")) {
            // Built while get is still whole, since get is moved into the list below. The put's
            // one parameter has the type that the get returns.
            MemberInfo put{get.name, get.dispid, MemberKind::PropertyPut, {}, {}, {}};
            put.params.push_back(ParamInfo{"value", *get.result, false, false, {}});
            itf.members.push_back(std::move(get));
            // The get is in the list by now, so the put is checked against it too. Same name, same
            // id and another kind pass.
            checkMember(itf, put, line);
            itf.members.push_back(std::move(put));
        } else {
            itf.members.push_back(std::move(get));
        }
    }

    // The range applies after parseInteger's conversion, so id(0xFFFFFFFC) is accepted as -4 while
    // id(4294967292) is out of range.
    static int32_t dispid(const Attributes& attrs, int line, const std::string& name) {
        const Attribute* id = attrs.get("id");
        if (!id) fail(line, "member " + name + " has no id");
        return static_cast<int32_t>(integerArg(*id, std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::max()));
    }

    // An object type counts as a value here: Font* has no pointer beyond its own, whereas long*
    // and Font** have one and are refused.
    static ParamType valueType(const Type& t, int line, const std::string& what) {
        if (t.none || t.pointers != 0)
            fail(line, what + " has type " + t.text + ", not a value type");
        return t.type;
    }

    void parameter(MemberInfo& m) {
        Attributes attrs = attributes();
        const int line = lex_.line();
        const Type t = type();
        if (t.none) fail(line, "parameter of type " + t.text + " in " + m.name);
        std::string name;
        if (lex_.peek().kind == TokenKind::Identifier) name = lex_.take().text;
        const std::string what =
            "parameter " + (name.empty() ? std::string("of ") : name + " of ") + m.name;

        const bool out = attrs.has("out");
        // The direction must be stated. [in, out] counts as out in the tests below and therefore
        // needs a pointer.
        if (!out && !attrs.has("in")) fail(line, what + " is neither [in] nor [out]");
        if (m.result) fail(line, what + " follows the [out, retval] parameter");
        // A retval parameter becomes the member's result and is not added to params: [out, retval]
        // long* makes the result a Long.
        if (attrs.has("retval")) {
            if (!out || attrs.has("in")) fail(line, "retval " + what + " must be [out] only");
            if (t.pointers != 1) fail(line, "retval " + what + " must be one pointer to its type");
            m.result = t.type;
            return;
        }
        // Passing by reference and the extra pointer go together: [in] long and [in] Font* have
        // none, [out] long* and [in, out] Font** have one.
        if (t.pointers != (out ? 1 : 0)) {
            fail(line, what + (out ? " is [out] but not passed through a pointer"
                                   : " is [in] only but passed through a pointer"));
        }
        ParamInfo p;
        p.name = name;
        p.type = t.type;
        p.byRef = out;
        // A default value makes a parameter optional even without the optional attribute.
        p.optional = attrs.has("optional") || attrs.has("defaultvalue");
        if (const Attribute* d = attrs.get("defaultvalue")) {
            p.defaultValue = defaultValue(singleArg(*d), t, d->line);
        }
        // Looking at the last parameter is enough: each one passed this test when it was added, so
        // after an optional one all the rest are optional.
        if (!p.optional && !m.params.empty() && m.params.back().optional) {
            fail(line, "required " + what + " follows an optional one");
        }
        // Parameters without a name are exempt, so several of them may stand in one list.
        for (const ParamInfo& q : m.params) {
            if (!name.empty() && q.name == name) fail(line, what + " declared twice");
        }
        m.params.push_back(std::move(p));
    }

    // The default value converted to the parameter's type, as a caller leaving it out gets it.
    Variant defaultValue(const Token& tok, const Type& t, int line) {
        // The integer-valued cases below share this test: the token must be a number within the
        // inclusive range, or the error names the type it does not fit.
        auto integer = [&](int64_t min, int64_t max) -> int64_t {
            std::optional<int64_t> v =
                tok.kind == TokenKind::Number ? parseInteger(tok.text) : std::nullopt;
            if (!v || *v < min || *v > max) {
                fail(line, "default " + describe(tok) + " does not fit " + t.text);
            }
            return *v;
        };
        switch (t.type) {
            case ParamType::Boolean: {
                if (tok.text == "VARIANT_TRUE" || tok.text == "TRUE") return Variant::boolean(true);
                if (tok.text == "VARIANT_FALSE" || tok.text == "FALSE")
                    return Variant::boolean(false);
                // As numbers only -1 and 0 pass, the two values a VARIANT_BOOL takes, so a default
                // of 1 is refused.
                const int64_t v = integer(-1, 0);
                return Variant::boolean(v != 0);
            }
            case ParamType::Integer:
                return Variant(static_cast<int16_t>(integer(-32768, 32767)));
            case ParamType::Long:
                return Variant(static_cast<int32_t>(integer(std::numeric_limits<int32_t>::min(),
                                                            std::numeric_limits<int32_t>::max())));
            case ParamType::String:
                if (tok.kind != TokenKind::String) fail(line, "default of a BSTR must be a string");
                return Variant(tok.text);
            case ParamType::ThemeEnum:
            case ParamType::ImageSizeEnum: {
                if (tok.kind == TokenKind::Identifier) {
                    // The text may end in a star, as ThemeEnum* does for an [out] parameter, and
                    // the name is the part before it. findEnum finds the enum because type() has
                    // refused an undeclared one.
                    for (const auto& [name, value] :
                         lib_.findEnum(t.text.substr(0, t.text.find('*')))->values) {
                        if (name == tok.text) return Variant(value);
                    }
                    fail(line, tok.text + " is not a value of " + t.text);
                }
                return Variant(static_cast<int32_t>(integer(std::numeric_limits<int32_t>::min(),
                                                            std::numeric_limits<int32_t>::max())));
            }
            case ParamType::Variant: {
                if (tok.kind == TokenKind::String) return Variant(tok.text);
                // A point makes the number a double: 1.5 goes through strtod, which must use up
                // the whole text. Numbers without a point go on as integers.
                if (tok.kind == TokenKind::Number && tok.text.find('.') != std::string::npos) {
                    char* end = nullptr;
                    const double d = std::strtod(tok.text.c_str(), &end);
                    if (*end != '\0') fail(line, "bad default " + describe(tok));
                    return Variant(d);
                }
                const int64_t v = integer(std::numeric_limits<int32_t>::min(),
                                          std::numeric_limits<int32_t>::max());
                // The smaller type is chosen when the value fits: 100 is stored in 16 bits and
                // 40000 in 32.
                if (v >= -32768 && v <= 32767) return Variant(static_cast<int16_t>(v));
                return Variant(static_cast<int32_t>(v));
            }
            case ParamType::Font:
            case ParamType::Picture:
            case ParamType::Object:
                if (tok.text != "0" && tok.text != "NULL") {
                    fail(line, "default of an object can only be nothing (0)");
                }
                return Variant::nothing();
        }
        // Each case above returns or throws, so only a type without a case gets here. Since fail
        // does not return, no value is needed.
        fail(line, "no default possible for " + t.text);
    }

    // Rules that keep a description consistent: one member per name and kind; a dispatch id
    // belongs to one name; property gets return a value and property puts take one.
    static void checkMember(const IdlInterface& itf, const MemberInfo& m, int line) {
        for (const MemberInfo& other : itf.members) {
            // The kind must match too, so a get, a put and a putref may share one name.
            if (sameName(other.name, m.name) && other.kind == m.kind) {
                fail(line, "member " + m.name + " declared twice");
            }
            // This test and the next work in both directions: one id cannot serve two names, and
            // one name cannot have two ids. The accessors of a property therefore need equal ids.
            if (other.dispid == m.dispid && !sameName(other.name, m.name)) {
                fail(line, "id of " + m.name + " is already used by " + other.name);
            }
            if (sameName(other.name, m.name) && other.dispid != m.dispid) {
                fail(line, "accessors of " + m.name + " have different ids");
            }
        }
        if (m.kind == MemberKind::PropertyGet && !m.result) {
            fail(line, "property get " + m.name + " has no result");
        }
        if (m.kind == MemberKind::PropertyPut || m.kind == MemberKind::PropertyPutRef) {
            if (m.result) fail(line, "property put " + m.name + " has a result");
            // The last parameter receives the assigned value, so it may not be missing or
            // optional. Other parameters may stand before it.
            if (m.params.empty() || m.params.back().optional) {
                fail(line, "property put " + m.name + " needs a required value parameter");
            }
        }
    }

    Lexer lex_;
    IdlLibrary lib_;
    // For each coclass entry: its line and whether it was named as a dispinterface.
    std::map<std::string, std::vector<std::pair<int, bool>>> coclassEntries_;
};

}  // namespace

// The Parser is a temporary that keeps only a view of text, which has to stay valid until the call
// returns.
IdlLibrary readIdl(std::string_view text) {
    return Parser(text).parse();
}

}  // namespace corvane::host
