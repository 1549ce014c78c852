// What the reader of global names finds in small sources: each kind of
// declaration outside namespaces, nothing inside them, bodies or literals,
// and the reason a comment gives.
#include "global_names.h"

#include <gtest/gtest.h>

namespace {

using layout::GlobalName;
using layout::GlobalNames;

// Drops lines and reasons but keeps order and duplicates, so a comparison with its result checks
// the whole list.
std::vector<std::string> Names(std::string_view source) {
    std::vector<std::string> names;
    for (const GlobalName& g : GlobalNames(source)) names.push_back(g.name);
    return names;
}

using List = std::vector<std::string>;

// Each row gives the complete list expected from its source, so a surplus name fails as surely as
// a missing one. Names come in source order: an enum before its constants, and a struct before the
// variable declared after its body, as in `S`, `gS`.
TEST(GlobalNames, FindsEveryKindOfDeclarationOutsideNamespacesAndNothingElse) {
    const struct {
        const char* source;
        // An empty list demands that nothing is found, which is how the rows for namespaces,
        // forward declarations and qualified definitions work.
        List names;
    } cases[] = {
        // Kinds of names.
        {"struct tFit { int a = 0; };", {"tFit"}},
        {"class CFrame final : public QWidget { void F() {} };", {"CFrame"}},
        {"class QL_EXPORT CHost { };", {"CHost"}},
        {"union U { int i; float f; };", {"U"}},
        {"enum class Mode : int { A, B };", {"Mode"}},
        {"enum Flags { F_A = 1 << 0, F_B = (2, 3), F_C };", {"Flags", "F_A", "F_B", "F_C"}},
        {"enum { ANON = 1 };", {"ANON"}},
        {"using tCallback = std::function<void(int)>;", {"tCallback"}},
        {"typedef unsigned long DWORD;", {"DWORD"}},
        {"typedef void (*tHook)(int);", {"tHook"}},
        {"std::optional<QMargins> ComingWindowFrame(QWidget& window, bool maximized);", {"ComingWindowFrame"}},
        {"static int Helper(int a) { return a; }", {"Helper"}},
        {"template <class T>\nT* Arg(uintptr_t word) { return nullptr; }", {"Arg"}},
        {"constexpr int IDC_NAME = 1037;", {"IDC_NAME"}},
        {"constexpr const char* kNames[] = {\"a\", \"b\"};", {"kNames"}},
        {"std::map<int, std::vector<int>> gTable;", {"gTable"}},
        {"auto Later = [](int a) { return a; };", {"Later"}},
        {"void (*gHook)(int) = nullptr;", {"gHook"}},
        {"extern int gCount;", {"gCount"}},
        {"bool operator==(const tFit& a, const tFit& b);", {"operator=="}},
        {"struct S { int a; } gS;", {"S", "gS"}},
        {"int main(int argc, char** argv) { return 0; }", {"main"}},
        // An extern "C" block is no namespace.
        {"extern \"C\" {\nQL_EXPORT DWORD Capabilities();\n}", {"Capabilities"}},
        {"extern \"C\" QL_EXPORT DWORD GetProcsAmount() { return 1; }", {"GetProcsAmount"}},
        // Not global names, or not declared here.
        {"namespace qlm {\nstruct TextFit {};\nvoid F();\n}", {}},
        {"namespace {\nint Local() { return 1; }\n}", {}},
        {"namespace qlm::msg { int A(); }", {}},
        {"namespace fs = std::filesystem;", {}},
        {"class QWidget;\nstruct tObject;\nenum class E : int;", {}},
        {"using namespace qlm;\nusing qlm::CBarManager;", {}},
        {"void CFrame::Show() { int inner = 0; }", {}},
        {"CFrame::CFrame(int a) : a_(a), b_{a} { Start(); }", {}},
        {"CFrame::~CFrame() { Stop(); }", {}},
        {"int qlm::Counter = 0;", {}},
        {"size_t qlm::Count(const ParsedScene& p) { return 0; }", {}},
        {"template <> struct std::hash<tFit> { size_t operator()(const tFit&) const; };", {}},
        {"static_assert(sizeof(int) == 4);", {}},
        {"Q_DECLARE_METATYPE(qlm::TextFit)\nnamespace qlm { int A(); }", {}},
        {"#define MAKE(x) int x()\n#include \"a.h\"\n", {}},
        // Comments and literals hide what they hold.
        {"// struct Commented {};\n/* void Blocked(); */", {}},
        {"const char* kText = \"struct InText { }; void F();\";", {"kText"}},
        {"const char* kRaw = R\"(namespace { } struct Raw {};)\";", {"kRaw"}},
        {"constexpr char kQuote = '\"';\nint After();", {"kQuote", "After"}},
        {"constexpr int kBig = 1'000'000;\nint Next();", {"kBig", "Next"}},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the streamed source shows which row
    // failed.
    for (const auto& c : cases) EXPECT_EQ(Names(c.source), c.names) << c.source;
}

// The expected values depend on the layout of the source below: inserting or removing a line
// shifts the numbers and can part a comment from its name.
TEST(GlobalNames, TakeTheirLineAndTheReasonOfAGlobalCommentOnItOrAbove) {
    // The pieces join into one text of eight lines: main is on 3, Exported on 4, Plain on 5, Empty
    // on 7 and gBlock on 8.
    const std::vector<GlobalName> names = GlobalNames(
        "// The program's entry.\n"
        "// global: the loader calls it by this name\n"
        "int main();\n"
        "void Exported();  // global: looked up by name\n"
        "void Plain();\n"
        "// global:\n"
        "void Empty();\n"
        "/* global: a block comment */ int gBlock;\n");
    // ASSERT rather than EXPECT, because the checks below index the vector and would read beyond
    // its end if names were missing.
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names[0].line, 3);
    EXPECT_EQ(names[0].reason, "the loader calls it by this name");
    EXPECT_EQ(names[1].reason, "looked up by name");
    EXPECT_EQ(names[2].name, "Plain");
    EXPECT_EQ(names[2].line, 5);
    EXPECT_EQ(names[2].reason, "");
    EXPECT_EQ(names[3].reason, "");  // a marker without a reason gives none
    // The comment comes before the name on the same line, and the blank ahead of its closing sign
    // is trimmed.
    EXPECT_EQ(names[4].reason, "a block comment");
}

}  // namespace
