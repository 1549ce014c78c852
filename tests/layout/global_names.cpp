/*
 * Reads a C++ source in two passes, from its text alone: a lexer cuts it into words, marks and
 * literals and keeps the comments by line, then a reader gathers the tokens into statements and
 * picks the declared name out of each. Brackets are matched by counting, so a namespace's body is
 * jumped over whole and a function's body is not searched for names. Line numbers are what joins
 * the passes: they lead from a name to the comment on its line or above it. Both passes move their
 * result out at the end, so an instance serves one run.
 */
#include "global_names.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>

namespace layout {
namespace {

enum class Kind { Word, Mark, Literal };

// A literal keeps a fixed short text instead of its content, so a brace or keyword inside a string
// cannot match when the reader compares texts.
struct Token {
    Kind kind = Kind::Mark;
    std::string text;
    int line = 1;
};

// The cast matters where char is signed: the cctype functions are undefined for negative values,
// which bytes beyond ASCII would give.
bool IsWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsWordPart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The tokens of a source with its comments by line; preprocessor lines,
// comments and the insides of literals are gone.
struct Lexed {
    std::vector<Token> tokens;
    // Comments that share a line are joined, and a block comment is split over its lines.
    std::map<int, std::string> comments;
    // ReasonFor needs this to tell a comment standing alone from one that trails code.
    std::set<int> codeLines;  // the lines that hold a token
};

class Lexer {
public:
    explicit Lexer(std::string_view text) : s_(text) {}

    Lexed Run() {
        // Blanks and comments leave this set, so an indented `#` still opens a directive; after a
        // token on the same line it is an ordinary mark.
        bool lineStart = true;
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (c == '\n') {
                ++line_;
                ++i_;
                lineStart = true;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++i_;
            } else if (c == '#' && lineStart) {
                SkipDirective();
            } else if (Ahead("//")) {
                LineComment();
            } else if (Ahead("/*")) {
                BlockComment();
            } else {
                lineStart = false;
                if (c == '"' || c == '\'')
                    QuotedLiteral(c);
                else if (std::isdigit(static_cast<unsigned char>(c)))
                    Number();
                else if (IsWordStart(c))
                    Word();
                else
                    Mark();
            }
        }
        return std::move(out_);
    }

private:
    // Near the end substr gives a shorter piece, which compares unequal; i_ itself must not exceed
    // the size, or substr throws.
    bool Ahead(std::string_view what) const { return s_.substr(i_, what.size()) == what; }

    void Push(Kind kind, std::string text, int line) {
        out_.tokens.push_back({.kind = kind, .text = std::move(text), .line = line});
        out_.codeLines.insert(line);
    }

    // To the end of the line, over escaped line ends.
    void SkipDirective() {
        while (i_ < s_.size() && s_[i_] != '\n') {
            // Steps onto the escaped newline, and the next line steps over it, so the loop does
            // not stop there. The line has to be counted here because Run does not see that
            // newline.
            if (s_[i_] == '\\' && i_ + 1 < s_.size() && s_[i_ + 1] == '\n') ++line_, ++i_;
            ++i_;
        }
    }

    void LineComment() {
        // On a last line without a newline find gives npos, which min turns into the end of the
        // text. The newline is left for Run to count.
        const size_t end = std::min(s_.find('\n', i_), s_.size());
        out_.comments[line_] += std::string(s_.substr(i_ + 2, end - i_ - 2));
        i_ = end;
    }

    void BlockComment() {
        i_ += 2;
        while (i_ < s_.size() && !Ahead("*/")) {
            if (s_[i_] == '\n')
                ++line_;
            else
                out_.comments[line_] += s_[i_];
            ++i_;
        }
        // The min keeps the index in range when the comment is not closed.
        i_ = std::min(i_ + 2, s_.size());
    }

    void QuotedLiteral(char quote) {
        const int line = line_;
        // Starts at the opening quote, also after a prefix read by Word. An escape moves two
        // characters, so an escaped quote does not close the literal, and the min below brings
        // back an index that a final backslash carried too far.
        ++i_;
        while (i_ < s_.size() && s_[i_] != quote && s_[i_] != '\n') i_ += s_[i_] == '\\' ? 2 : 1;
        i_ = std::min(i_ + 1, s_.size());
        Push(Kind::Literal, std::string(1, quote), line);
    }

    // R"delim( ... )delim", after its prefix.
    void RawLiteral() {
        const int line = line_;
        const size_t open = s_.find('(', i_);
        if (open == std::string_view::npos) {
            i_ = s_.size();
            return;
        }
        // For R"x(a)x" the text between quote and parenthesis is x, so the literal ends at )x" and
        // a lone quote or parenthesis inside does not end it.
        const std::string close = ")" + std::string(s_.substr(i_ + 1, open - i_ - 1)) + "\"";
        const size_t end = s_.find(close, open);
        const size_t stop = end == std::string_view::npos ? s_.size() : end + close.size();
        // The newlines inside are counted for the tokens that follow; the literal itself keeps the
        // line it starts on.
        line_ += int(std::count(s_.begin() + long(i_), s_.begin() + long(stop), '\n'));
        i_ = stop;
        Push(Kind::Literal, "\"", line);
    }

    // Digits, letters, dots, digit separators and exponent signs.
    void Number() {
        while (i_ < s_.size()) {
            const char c = s_[i_];
            // A sign belongs to the number just after an exponent letter: 1e+5 is one token, while
            // 1+5 ends at the plus. The first character is a digit, so looking back one is in
            // range.
            const bool sign = (c == '+' || c == '-') && std::strchr("eEpP", s_[i_ - 1]);
            if (!IsWordPart(c) && c != '.' && c != '\'' && !sign) break;
            ++i_;
        }
        Push(Kind::Literal, "0", line_);
    }

    void Word() {
        const size_t start = i_;
        while (i_ < s_.size() && IsWordPart(s_[i_])) ++i_;
        const std::string word(s_.substr(start, i_ - start));
        const bool prefix = word == "L" || word == "u" || word == "U" || word == "u8";
        // The raw form must be tried before the plain prefixes, because backslashes and quotes
        // inside it have no special meaning. The length limit admits R, LR, uR, UR and u8R.
        if (i_ < s_.size() && s_[i_] == '"' && (word.ends_with('R') && word.size() <= 3)) {
            RawLiteral();
        } else if (i_ < s_.size() && (s_[i_] == '"' || s_[i_] == '\'') && prefix) {
            QuotedLiteral(s_[i_]);
        } else {
            Push(Kind::Word, word, line_);
        }
    }

    void Mark() {
        // `->` must stay whole, or its `>` would count as the end of template arguments. `>>` is
        // split on purpose of that same count: each half closes one level of nested templates.
        const size_t size = Ahead("::") || Ahead("->") ? 2 : 1;
        Push(Kind::Mark, std::string(s_.substr(i_, size)), line_);
        i_ += size;
    }

    std::string_view s_;
    size_t i_ = 0;
    int line_ = 1;
    Lexed out_;
};

using Tokens = std::vector<Token>;

bool Is(const Tokens& t, size_t i, std::string_view text) { return i < t.size() && t[i].text == text; }
bool IsWord(const Tokens& t, size_t i) { return i < t.size() && t[i].kind == Kind::Word; }

bool IsKeyword(const std::string& w) {
    static const char* const kKeywords[] = {
        "auto",         "bool",     "char",     "class",    "const",   "constexpr", "consteval", "constinit",
        "decltype",     "double",   "enum",     "explicit", "extern",  "float",     "inline",    "int",
        "long",         "mutable",  "noexcept", "operator", "short",   "signed",    "static",    "struct",
        "thread_local", "typename", "union",    "unsigned", "virtual", "void",      "volatile",  "template"};
    return std::find_if(std::begin(kKeywords), std::end(kKeywords), [&](const char* k) { return w == k; }) !=
           std::end(kKeywords);
}

// At least one upper-case letter is required, so a name made of underscores and digits alone does
// not pass.
bool IsMacroName(const std::string& w) {
    return std::none_of(w.begin(), w.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); }) &&
           std::any_of(w.begin(), w.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); });
}

// The index past the bracket that closes the one at `i`.
size_t PastClose(const Tokens& t, size_t i, std::string_view open, std::string_view close) {
    int depth = 0;
    for (; i < t.size(); ++i) {
        if (t[i].text == open) ++depth;
        if (t[i].text == close && --depth == 0) return i + 1;
    }
    return t.size();
}

// Past the template heads, attributes and leading macro calls that open a
// declaration.
size_t DeclarationStart(const Tokens& t) {
    size_t i = 0;
    // Repeats until nothing more matches, since these openings can follow one another in any
    // order. A macro without parentheses, as in `class QL_EXPORT CHost`, stays in and is dealt
    // with by the name search.
    for (;;) {
        if (Is(t, i, "template") && Is(t, i + 1, "<"))
            i = PastClose(t, i + 1, "<", ">");
        else if (Is(t, i, "[") && Is(t, i + 1, "["))
            i = PastClose(t, i, "[", "]");
        else if ((Is(t, i, "__attribute__") || Is(t, i, "alignas") || (IsWord(t, i) && IsMacroName(t[i].text))) &&
                 Is(t, i + 1, "("))
            i = PastClose(t, i + 1, "(", ")");
        else if (Is(t, i, "export") || Is(t, i, "inline"))
            ++i;
        else
            return i;
    }
}

class Reader {
public:
    explicit Reader(Lexed lexed) : lexed_(std::move(lexed)) {}

    std::vector<GlobalName> Run() {
        const Tokens& t = lexed_.tokens;
        Tokens statement;
        int parens = 0;
        bool afterBody = false;  // the statement follows a type's body: its declarators
        size_t i = 0;
        while (i < t.size()) {
            const std::string& text = t[i].text;
            // `using namespace qlm;` is kept as a statement, as it has no body to jump over.
            if (parens == 0 && text == "namespace" && !(statement.size() == 1 && statement[0].text == "using")) {
                // Whatever came before (a macro's call) ends here.
                Declaration(statement, nullptr, false);
                statement.clear();
                // Dropping the linkage words, and the brace if there is one, lets the declarations
                // behind them be read like any others at global scope.
                i = PastNamespace(i);
            } else if (statement.empty() && text == "extern" && t.size() > i + 1 && t[i + 1].kind == Kind::Literal) {
                i += 2;
                if (Is(t, i, "{")) ++externBlocks_, ++i;
            } else if (text == "{" && parens == 0 && !HasMark(statement, "=")) {
                const size_t close = PastClose(t, i, "{", "}");
                const Tokens body(t.begin() + long(i) + 1, t.begin() + long(std::max(close, i + 1) - 1));
                afterBody = Declaration(statement, &body, afterBody);
                statement.clear();
                i = close;
            } else if (text == "{") {
                // Braces of an initializer, a lambda or a default argument shrink to one literal,
                // so the semicolons inside cannot end the statement.
                i = PastClose(t, i, "{", "}");
                // Other braces are consumed in pairs above, so a closing one met here belongs to a
                // linkage block.
                statement.push_back({.kind = Kind::Literal, .text = "{}", .line = t[i - 1].line});
            } else if ((text == ";" && parens == 0) || text == "}") {
                if (text == "}" && externBlocks_ > 0) --externBlocks_;
                Declaration(statement, nullptr, afterBody);
                afterBody = false;
                statement.clear();
                ++i;
            } else {
                parens += text == "(" ? 1 : text == ")" ? -1 : 0;
                statement.push_back(t[i]);
                ++i;
            }
        }
        return std::move(names_);
    }

private:
    // Marks inside parentheses do not count: the `=` of a default argument must not make a
    // function's body look like an initializer.
    static bool HasMark(const Tokens& t, std::string_view mark) {
        int parens = 0;
        for (const Token& token : t) {
            parens += token.text == "(" ? 1 : token.text == ")" ? -1 : 0;
            if (parens == 0 && token.text == mark) return true;
        }
        return false;
    }

    // Past a namespace's body, or an alias's semicolon.
    size_t PastNamespace(size_t i) const {
        const Tokens& t = lexed_.tokens;
        while (i < t.size() && t[i].text != "{" && t[i].text != ";") ++i;
        // An alias has no brace, so only its semicolon is passed.
        return Is(t, i, "{") ? PastClose(t, i, "{", "}") : i + 1;
    }

    void Add(const Token& name) {
        // Callers may offer whatever token stands in the name's place; literals, marks and
        // keywords are turned away here.
        if (name.kind != Kind::Word || IsKeyword(name.text)) return;
        names_.push_back({.name = name.text, .line = name.line, .reason = ReasonFor(name.line)});
    }

    std::string ReasonFor(int line) const {
        // The name's own line wins over the one above. Nothing further up is searched, so the
        // marker must be on the last line of a longer comment.
        for (const int at : {line, line - 1}) {
            const auto comment = lexed_.comments.find(at);
            // A comment above must stand alone: a line's own belongs to it.
            if (comment == lexed_.comments.end() || (at != line && lexed_.codeLines.contains(at))) continue;
            const size_t mark = comment->second.find("global:");
            if (mark == std::string::npos) continue;
            std::string reason = comment->second.substr(mark + 7);
            // With only blanks after the marker the first search gives npos and everything is
            // erased; the second then gives npos + 1, which is 0, and erasing from there leaves
            // the text empty.
            reason.erase(0, reason.find_first_not_of(" \t"));
            reason.erase(reason.find_last_not_of(" \t\r") + 1);
            return reason;
        }
        return {};
    }

    // One declaration ending at a semicolon, or at the body `body` holds;
    // answers whether it was a type's body, whose declarators may follow.
    bool Declaration(const Tokens& all, const Tokens* body, bool afterBody) {
        const Tokens t(all.begin() + long(DeclarationStart(all)), all.end());
        if (t.empty()) return false;
        const std::string& first = t[0].text;
        // In `struct S { int a; } gS;` only `gS` is left after the body, too short for Declarator,
        // which wants a type before the name.
        if (afterBody && t.size() == 1) {
            Add(t[0]);
        } else if (first == "using") {
            if (Is(t, 2, "=")) Add(t[1]);
        } else if (first == "typedef") {
            Typedef(t);
        } else if (first == "class" || first == "struct" || first == "union" || first == "enum") {
            // Without a body this is a forward declaration, which adds no name.
            if (body) return TypeWithBody(t, *body), true;
        } else if (first != "static_assert" && first != "friend") {
            Declarator(t);
        }
        return false;
    }

    void Typedef(const Tokens& t) {
        for (size_t i = 0; i + 2 < t.size(); ++i)
            if (t[i].text == "(" && t[i + 1].text == "*" && IsWord(t, i + 2)) return Add(t[i + 2]);
        // In `typedef int Row[4];` the last word is Row, because the 4 is a literal.
        for (size_t i = t.size(); i-- > 0;)
            if (IsWord(t, i)) return Add(t[i]);
    }

    // class X final : Base, enum X : int, struct ATTRIBUTE X.
    void TypeWithBody(const Tokens& t, const Tokens& body) {
        const bool scoped = t[0].text == "enum" && (Is(t, 1, "class") || Is(t, 1, "struct"));
        const Token* name = nullptr;
        // The last word before a base list or template arguments wins, so in `class QL_EXPORT
        // CHost` the macro is replaced by CHost.
        for (size_t i = scoped ? 2 : 1; i < t.size() && t[i].text != ":" && t[i].text != "<"; ++i) {
            if (t[i].text == "::") return;  // a type declared elsewhere
            if (t[i].text == "[" || t[i].text == "(")
                i = PastClose(t, i, t[i].text, t[i].text == "[" ? "]" : ")") - 1;
            else if (IsWord(t, i) && t[i].text != "final")
                name = &t[i];
        }
        if (name) Add(*name);
        // Runs for an enum without a name too, since its constants are still global.
        if (t[0].text == "enum" && !scoped) Enumerators(body);
    }

    // The constants of an unscoped enum: the words after its opening and
    // after each comma outside brackets.
    void Enumerators(const Tokens& body) {
        int depth = 0;
        bool next = true;
        for (const Token& token : body) {
            if (token.text == "(" || token.text == "{" || token.text == "[") ++depth;
            if (token.text == ")" || token.text == "}" || token.text == "]") --depth;
            if (depth == 0 && next && token.kind == Kind::Word) Add(token);
            // In `F_A = 1 << 0, F_B = (2, 3), F_C` the comma between 2 and 3 is at depth 1 and
            // opens nothing, so just the three names are added.
            next = depth == 0 && token.text == ",";
        }
    }

    // A function's or a variable's name: the word before the first
    // parenthesis, bracket, initializer or end outside template arguments,
    // or inside a parenthesized declarator (void (*hook)(int)).
    void Declarator(const Tokens& t) {
        int angles = 0;
        for (size_t i = 0; i < t.size(); ++i) {
            const std::string& text = t[i].text;
            if (text == "decltype" && Is(t, i + 1, "(")) {
                i = PastClose(t, i + 1, "(", ")") - 1;
            } else if (text == "<") {
                ++angles;
            } else if (text == ">") {
                // Commas and parentheses inside template arguments are ignored until the count is
                // back at 0, so `std::map<int, std::vector<int>> gTable` runs on to gTable.
                --angles;
            } else if (text == "operator") {
                // Handled before the symbol is reached, so the `<` of `operator<` does not open
                // template arguments.
                if (!Is(t, i - 1, "::")) Add({.kind = Kind::Word, .text = OperatorName(t, i), .line = t[i].line});
                return;
            } else if (angles == 0 && (text == "(" || text == "=" || text == "[" || text == "," || text == ":")) {
                if (text == "(" && (Is(t, i + 1, "*") || Is(t, i + 1, "&"))) return Parenthesized(t, i + 1);
                // For `CFrame::~CFrame(` the parenthesis is at 4 and the tilde at 2, so index 1 is
                // checked and holds `::`. With i below 2 the subtraction wraps to a huge index,
                // for which Is answers false.
                const size_t before = Is(t, i - 2, "~") ? i - 3 : i - 2;  // a destructor's tilde
                if (i > 0 && !Is(t, before, "::")) Add(t[i - 1]);
                return;
            }
        }
        // Reached when nothing follows the name, as in `int gCount;` or `int gCount{3};`, whose
        // braces were cut off as a body.
        if (t.size() >= 2 && angles == 0 && !Is(t, t.size() - 2, "::")) Add(t.back());
    }

    void Parenthesized(const Tokens& t, size_t i) {
        while (Is(t, i, "*") || Is(t, i, "&") || Is(t, i, "const")) ++i;
        if (IsWord(t, i) && !Is(t, i + 1, "::")) Add(t[i]);
    }

    static std::string OperatorName(const Tokens& t, size_t i) {
        std::string name = "operator";
        // Stops at the parameter list, but takes an empty pair of parentheses as part of the name,
        // for `operator()`. The parts are joined without blanks, so `operator new` becomes
        // `operatornew`.
        for (++i; i < t.size() && !(t[i].text == "(" && !Is(t, i + 1, ")")); ++i) {
            name += t[i].text;
            if (t[i].text == "(") name += t[++i].text;
        }
        return name;
    }

    Lexed lexed_;
    int externBlocks_ = 0;
    std::vector<GlobalName> names_;
};

}  // namespace

// Tokens and comments are copied into strings of their own, so the result does not refer to
// `source`.
std::vector<GlobalName> GlobalNames(std::string_view source) { return Reader(Lexer(source).Run()).Run(); }

}  // namespace layout
