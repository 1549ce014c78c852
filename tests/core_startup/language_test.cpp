// The language file's rules and the translate functions.
#include <gtest/gtest.h>

#include <map>

#include "core/language/language_table.h"
#include "core/language/translatable.h"

namespace {

struct FakeItems : ITranslatableItems {
    std::vector<std::pair<std::string, int>> items;  // text, item data
    int ItemCount() const override { return static_cast<int>(items.size()); }
    std::string ItemText(int i) const override { return items[static_cast<size_t>(i)].first; }
    void SetItemText(int i, const std::string& t) override { items[static_cast<size_t>(i)].first = t; }
};

struct FakeControl : ITranslatableControl {
    int id;
    Kind kind;
    std::string text;
    FakeItems items;
    FakeControl(int i, Kind k, std::string t) : id(i), kind(k), text(std::move(t)) {}
    int Id() const override { return id; }
    Kind GetKind() const override { return kind; }
    std::string Text() const override { return text; }
    void SetText(const std::string& t) override { text = t; }
    ITranslatableItems* Items() override { return kind == kPlain ? nullptr : &items; }
};

struct FakeWindow : ITranslatableWindow {
    std::string caption = "untranslated";
    std::vector<FakeControl*> controls;
    void SetCaption(const std::string& c) override { caption = c; }
    std::vector<ITranslatableControl*> Controls() override { return {controls.begin(), controls.end()}; }
};

CLanguageTable Table(std::string_view text) {
    CLanguageTable t;
    t.LoadText(text);
    return t;
}

TEST(LanguageTable, AttributesDialogExample) {
    CLanguageTable t = Table(
        "[branch]{Quillon\\Attributes}\n"
        "{Attributes}\n"
        "{OK}{Fine}   third text\n"
        "[end]\n");
    FakeControl ok(1, ITranslatableControl::kPlain, "OK");
    FakeControl other(2, ITranslatableControl::kPlain, "Cancel");
    FakeWindow w;
    w.controls = {&ok, &other};
    t.TranslateDialog(w, "Quillon\\Attributes");
    EXPECT_EQ(w.caption, "Attributes");
    EXPECT_EQ(ok.text, "Fine");
    EXPECT_EQ(other.text, "Cancel");
    EXPECT_EQ(t.Translate("Quillon\\Attributes", "OK", "x"), "Fine");
    ASSERT_NE(t.Extra(), nullptr);
    EXPECT_STREQ(t.Extra(), "   third text");
    EXPECT_EQ(t.Translate("Quillon\\Attributes", "Missing", "dflt"), "dflt");
    EXPECT_EQ(t.Extra(), nullptr);
}

struct LookupCase {
    const char* file;
    const char* branch;
    const char* key;
    const char* expected;
};

TEST(LanguageTable, FileRules) {
    const LookupCase cases[] = {
        // Comments: a backslash keeps the first '#', the next one cuts.
        {"[branch]{B}\n{k}{a\\#b#c}\n[end]\n", "B", "k", "a#b"},
        {"[branch]{B}\n{k}{v}#comment\n[end]\n", "B", "k", "v"},
        {"[branch]{B}\n#{k}{v}\n[end]\n", "B", "k", "k"},
        // A key given twice answers with its last line.
        {"[branch]{B}\n{k}{first}\n{k}{second}\n[end]\n", "B", "k", "second"},
        // Header word in any case, ended by a blank, ']' or the line end; the
        // name after the last '{'.
        {"[BRANCH]{B}\n{k}{v}\n[end]\n", "B", "k", "v"},
        {"[Branch {x}{B}\n{k}{v}\n[end]\n", "B", "k", "v"},
        {"[branch\n{k}{v}\n[end]\n", "", "k", "v"},
        {"[branches]{B}\n{k}{v}\n[end]\n", "B", "k", "k"},
        // An entry before any header is ignored; after [end] too.
        {"{k}{v}\n[branch]{B}\n[end]\n{k}{w}\n", "B", "k", "k"},
        // Value up to the line end when it has no closing brace; "\t" and "\n".
        {"[branch]{B}\n{k}{open value\n[end]\n", "B", "k", "open value"},
        {"[branch]{B}\n{a\\tb}{x\\ny\\z}\n[end]\n", "B", "a\tb", "x\ny\\z"},
        // A continued branch keeps its entries; [END] closes in any case.
        {"[branch]{B}\n{k}{v}\n[END]\n[branch]{B}\n{j}{w}\n[end]\n", "B", "k", "v"},
        // A header inside a branch is an entry keyed by the header's name.
        {"[branch]{B}\n[branch]{C}\n{k}{v}\n[end]\n", "C", "k", "k"},
        // No closing [end]: what was read stays; CRLF lines read alike.
        {"[branch]{B}\r\n{k}{v}\r\n", "B", "k", "v"},
    };
    for (const LookupCase& c : cases) {
        CLanguageTable t = Table(c.file);
        EXPECT_EQ(t.Translate(c.branch, c.key, c.key), c.expected) << c.file;
    }
}

TEST(LanguageTable, ShortLinesAndThirdTexts) {
    // "{k" is 2 characters plus the break: 3, kept; "{j" at the end without
    // a break: 2, ignored.  A third text needs 2 characters with the break.
    CLanguageTable t = Table("[branch]{B}\n{k\n{a}{1}x\n{b}{2}\n{c}{3}  \n{j");
    const tLanguageBranch* b = t.FindBranch("B");
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->entries.size(), 4u);
    EXPECT_EQ(b->entries[0].key, "k");
    EXPECT_FALSE(b->entries[0].hasValue);
    t.Translate("B", "a", "");
    EXPECT_STREQ(t.Extra(), "x");
    t.Translate("B", "b", "");
    EXPECT_EQ(t.Extra(), nullptr);
    t.Translate("B", "c", "");
    EXPECT_STREQ(t.Extra(), "  ");
}

TEST(LanguageTable, LimitsCutTextsAndLongLines) {
    const std::string longValue(600, 'v');
    const std::string longLine = "{k2}{" + std::string(1100, 'w') + "}tail";
    CLanguageTable t = Table("[branch]{B}\n{k}{" + longValue + "}\n" + longLine + "\n{k3}{ok}\n[end]\n");
    EXPECT_EQ(t.Translate("B", "k", "").size(), LANGUAGE_TEXT_LIMIT);
    // The over-long line keeps its start; its rest is not read as a line.
    EXPECT_EQ(t.FindBranch("B")->entries.size(), 3u);
    EXPECT_EQ(t.Translate("B", "k3", ""), "ok");
}

TEST(LanguageTable, TextAndMenuPaths) {
    CLanguageTable t = Table(
        "[branch]{&View}\n{&Show}\n{Tool Bars}{Barres}\n[end]\n"
        "[branch]{Plain}\n{a}{b}\n[end]\n"
        "[branch]{Empty}\n[end]\n"
        "[branch]{&File\\Recent}\n{Récents}\n[end]\n");
    EXPECT_EQ(t.TranslateMenuPath("&View\\Tool Bars", "dflt"), "&Show\\Tool Bars");
    EXPECT_EQ(t.TranslateMenuPath("&View", "dflt"), "&Show");
    EXPECT_EQ(t.TranslateMenuPath("Plain", "dflt"), "dflt");     // first entry has a value
    EXPECT_EQ(t.TranslateMenuPath("Empty", "dflt"), "Empty");    // no entries: the path
    EXPECT_EQ(t.TranslateMenuPath("Plain\\x", "dflt"), "dflt");  // prefix without title
    EXPECT_EQ(t.TranslateMenuPath("&File\\Recent\\One\\Two", "d"), "Récents\\One\\Two");
    EXPECT_EQ(t.TranslateMenuPath("Nowhere\\x", "dflt"), "dflt");
    EXPECT_EQ(t.TranslateName("Plain"), "Plain");
    EXPECT_EQ(t.TranslateName("&View"), "&Show");

    EXPECT_EQ(t.TranslateText("&View", nullptr), "&Show");
    EXPECT_EQ(t.TranslateText("Plain", nullptr), "Plain");
    EXPECT_EQ(t.TranslateText("Missing", nullptr), "Missing");
    EXPECT_EQ(t.TranslateText("&View", "Tool Bars"), "Barres");
    EXPECT_EQ(t.TranslateText("&View", "Other"), "Other");
}

TEST(LanguageTable, DialogListsCombosAndIds) {
    CLanguageTable t = Table("[branch]{Quillon\\Dlg}\n{First title}\n{One}{Un}\n{Last title}\n{Two}{Deux}\n[end]\n");
    FakeControl list(10, ITranslatableControl::kListBox, "");
    list.items.items = {{"One", 5}, {"Three", 6}, {"Two", 7}};
    FakeControl combo(65535, ITranslatableControl::kComboBox, "");
    combo.items.items = {{"Two", 1}};
    FakeControl tooHigh(6000, ITranslatableControl::kPlain, "One");
    FakeControl low(0, ITranslatableControl::kPlain, "One");
    FakeWindow w;
    w.controls = {&list, &combo, &tooHigh, &low};
    t.TranslateDialog(w, "Quillon\\Dlg");
    EXPECT_EQ(w.caption, "Last title");  // newest key-alone entry
    const std::vector<std::pair<std::string, int>> listAfter = {{"Un", 5}, {"Three", 6}, {"Deux", 7}};
    EXPECT_EQ(list.items.items, listAfter);
    EXPECT_EQ(combo.items.items[0].first, "Deux");
    EXPECT_EQ(tooHigh.text, "One");
    EXPECT_EQ(low.text, "Un");

    FakeWindow none;
    t.TranslateDialog(none, "Other");
    EXPECT_EQ(none.caption, "untranslated");
}

TEST(LanguageTable, KeptTranslations) {
    CLanguageTable t = Table("[branch]{B}\n{Open}{Ouvrir}\n[end]\n");
    EXPECT_EQ(t.AddCachedTranslation("B", "Close"), nullptr);
    const char* kept = t.AddCachedTranslation("B", "Open");
    ASSERT_NE(kept, nullptr);
    EXPECT_STREQ(kept, "Ouvrir");
    for (int i = 0; i < 50; ++i) t.AddCachedTranslation("B", "Open");
    EXPECT_STREQ(kept, "Ouvrir");  // earlier pointers stay valid
    EXPECT_STREQ(t.FindCachedTranslation("Open"), "Ouvrir");
    const char* never = "Never kept";
    EXPECT_EQ(t.FindCachedTranslation(never), never);
}

TEST(LanguageTable, MissingFileLeavesTheTableEmpty) {
    CLanguageTable t;
    EXPECT_FALSE(t.Load("/nonexistent/language.txt"));
    EXPECT_TRUE(t.Branches().empty());
    EXPECT_EQ(t.Translate("B", "k", "k"), "k");
    EXPECT_EQ(t.TranslateMenuPath("&View\\x", "d"), "d");
}

TEST(LanguageTable, BranchNameEndsAtTheLastBraceAndCommentsCutTheThirdText) {
    CLanguageTable t = Table("[branch] {B}}\n{k}{v} x#comment\n[end]\n");
    ASSERT_NE(t.FindBranch("B}"), nullptr);
    EXPECT_EQ(t.Translate("B}", "k", "d"), "v");
    EXPECT_STREQ(t.Extra(), " x");
}

TEST(LanguageTable, OnlyALineWithoutBracesClosesTheBranch) {
    // "[end]" after an entry on the same line is part of the entry; "[END"
    // anywhere in a line without "{" closes.
    CLanguageTable t = Table("[branch]{B}\n{a}{b}[end]\n{c}{d}\nx [END\n{e}{f}\n");
    EXPECT_EQ(t.Translate("B", "c", "-"), "d");
    EXPECT_EQ(t.Translate("B", "e", "-"), "-");
}

TEST(LanguageTable, AnEscapedTabInAKeyMatchesADialogControlsTab) {
    CLanguageTable t = Table("[branch]{D}\n{a\\tb}{tabbed}\n[end]\n");
    FakeControl control(3, ITranslatableControl::kPlain, "a\tb");
    FakeWindow w;
    w.controls = {&control};
    t.TranslateDialog(w, "D");
    EXPECT_EQ(control.text, "tabbed");
    EXPECT_EQ(w.caption, "untranslated") << "no key-alone entry: the caption stays";
}

TEST(LanguageTable, AContinuedBranchKeepsTheTitleOfItsFirstLine) {
    // The first entry in file order has a value: a key alone read later in a
    // continuation of the branch is no title.
    CLanguageTable t = Table("[branch]{E}\n{k}{v}\n[end]\n[branch]{E}\n{T}\n[end]\n");
    EXPECT_EQ(t.TranslateText("E", nullptr), "E");
    EXPECT_EQ(t.TranslateMenuPath("E\\sub", "dflt"), "dflt");
    EXPECT_EQ(t.Translate("E", "k", "-"), "v");
}

}  // namespace
