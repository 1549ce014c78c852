// CLanguageTable: the translations of the user interface, read once from
// "language.txt" in the program folder.
//
// The file holds branches ("[branch]{Quillon\\Attributes}" ... "[end]") of
// entries: "{key}" alone (a title line) or "{key}{value}" with an optional
// third text after the value.  Entries answer newest first, so a key given
// twice in a branch answers with its last line.  Every lookup on a missing
// file, branch or key returns its untranslated input (or default).
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ITranslatableWindow;
class ITranslatableItems;

// Longest branch name, key, value or third text kept (longer ones are cut).
constexpr size_t LANGUAGE_TEXT_LIMIT = 507;
// Longest line read from the file; the rest of a longer line is dropped.
constexpr size_t LANGUAGE_LINE_LIMIT = 1023;

struct tLanguageEntry {
    std::string key;
    bool hasValue = false;
    std::string value;
    bool hasThird = false;
    std::string third;
};

struct tLanguageBranch {
    std::string name;
    std::vector<tLanguageEntry> entries;  // in file order

    // The title: the first entry in file order when it is a key alone.
    const tLanguageEntry* Title() const;
};

class CLanguageTable {
public:
    CLanguageTable() = default;
    CLanguageTable(const CLanguageTable&) = delete;
    CLanguageTable& operator=(const CLanguageTable&) = delete;
    CLanguageTable(CLanguageTable&&) = default;
    CLanguageTable& operator=(CLanguageTable&&) = default;

    // Reads the file; nothing when it cannot be opened.  Returns whether it
    // was read.
    bool Load(const std::string& path);
    // Reads the file's text (the same rules as Load).
    void LoadText(std::string_view text);

    // The value of the newest entry of the branch with that key and a value;
    // the extra text becomes its third text.  No such entry: the extra text
    // is emptied and `defaultText` returned.
    std::string Translate(std::string_view branch, std::string_view key, std::string_view defaultText);
    // The third text of the last successful Translate, or NULL when empty.
    const char* Extra() const;
    // With a key: Translate with the key as default.  Without one (NULL):
    // the branch's title, or the branch name when it has none.
    std::string TranslateText(std::string_view branch, const char* key);
    // A menu path ("&View\\Tool Bars") by the branch named like it or, cut at
    // its backslashes from the right, like its longest prefix.
    std::string TranslateMenuPath(std::string_view path, std::string_view defaultText);
    std::string TranslateName(std::string_view name);

    // Caption and controls (ids 0-5000 and 65000-65535) of a dialog.
    void TranslateDialog(ITranslatableWindow& window, std::string_view branch);
    // Items of a combo or list box whose text equals a key of the branch.
    void TranslateCombo(ITranslatableItems& combo, std::string_view branch);
    void TranslateList(ITranslatableItems& list, std::string_view branch);

    // Keeps TranslateText(branch, text) for `text` when it differs from the
    // text; returns the kept translation, or NULL when there is none.
    const char* AddCachedTranslation(std::string_view branch, const char* text);
    // The kept translation of `text` (newest first), or `text` itself.
    const char* FindCachedTranslation(const char* text) const;

    // The branches, newest first (for tests and the request service).
    const std::vector<std::unique_ptr<tLanguageBranch>>& Branches() const { return branches_; }
    const tLanguageBranch* FindBranch(std::string_view name) const;

private:
    tLanguageBranch* FindOrAddBranch(const std::string& name);
    void TranslateItems(ITranslatableItems& items, const tLanguageBranch& branch);

    // Newest first.
    std::vector<std::unique_ptr<tLanguageBranch>> branches_;
    std::string extra_;
    struct Kept {
        std::string text;
        std::string translation;
    };
    std::deque<Kept> kept_;  // newest at the front; a deque keeps the texts in place
};
