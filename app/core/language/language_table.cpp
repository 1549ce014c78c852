/*
 * Answers lookups in the branches that the parser fills: a branch is found by its exact name, then
 * an entry in it by its key. Translate and TranslateMenuPath also set or clear the shared extra
 * text, so Extra must be read before the next such lookup. Dialogs and item lists are rewritten in
 * place, while cached translations stay in strings the table owns.
 */
#include "core/language/language_table.h"

#include "core/language/translatable.h"

namespace {

// The newest entry with that key and a value.
const tLanguageEntry* FindValue(const tLanguageBranch& branch, std::string_view key) {
    // Entries lie in file order, so walking backwards lets the last line win; title lines are
    // skipped even when their key matches.
    for (auto it = branch.entries.rbegin(); it != branch.entries.rend(); ++it)
        if (it->hasValue && it->key == key) return &*it;
    return nullptr;
}

bool IsTranslatedControlId(int id) { return (id >= 0 && id <= 5000) || (id >= 65000 && id <= 65535); }

}  // namespace

const tLanguageEntry* tLanguageBranch::Title() const {
    // Only the very first entry counts: a key alone further down is no title here, though
    // TranslateDialog may take it as the caption.
    if (entries.empty() || entries.front().hasValue) return nullptr;
    return &entries.front();
}

const tLanguageBranch* CLanguageTable::FindBranch(std::string_view name) const {
    for (const auto& branch : branches_)
        if (branch->name == name) return branch.get();
    return nullptr;
}

tLanguageBranch* CLanguageTable::FindOrAddBranch(const std::string& name) {
    for (const auto& branch : branches_)
        if (branch->name == name) return branch.get();
    auto branch = std::make_unique<tLanguageBranch>();
    branch->name = name;
    // Inserting at the front moves only the owning pointers, so a branch pointer handed out
    // earlier, such as the one the parser is filling, stays valid.
    branches_.insert(branches_.begin(), std::move(branch));
    return branches_.front().get();
}

std::string CLanguageTable::Translate(std::string_view branch, std::string_view key, std::string_view defaultText) {
    if (const tLanguageBranch* b = FindBranch(branch)) {
        if (const tLanguageEntry* e = FindValue(*b, key)) {
            // Assigned even without a third text, so that one from an earlier lookup cannot
            // linger.
            extra_ = e->hasThird ? e->third : std::string();
            return e->value;
        }
    }
    extra_.clear();
    return std::string(defaultText);
}

const char* CLanguageTable::Extra() const { return extra_.empty() ? nullptr : extra_.c_str(); }

std::string CLanguageTable::TranslateText(std::string_view branch, const char* key) {
    if (key) return Translate(branch, key, key);
    const tLanguageBranch* b = FindBranch(branch);
    const tLanguageEntry* title = b ? b->Title() : nullptr;
    return title ? title->key : std::string(branch);
}

std::string CLanguageTable::TranslateMenuPath(std::string_view path, std::string_view defaultText) {
    extra_.clear();
    if (const tLanguageBranch* b = FindBranch(path)) {
        if (b->entries.empty()) return std::string(path);
        const tLanguageEntry* title = b->Title();
        return title ? title->key : std::string(defaultText);
    }
    // Tries ever shorter prefixes: for A\B\C first A\B, then A. Stopping at a cut of 0 keeps cut -
    // 1 from wrapping round.
    for (size_t cut = path.rfind('\\'); cut != std::string_view::npos && cut > 0; cut = path.rfind('\\', cut - 1)) {
        const tLanguageBranch* b = FindBranch(path.substr(0, cut));
        if (!b) continue;
        const tLanguageEntry* title = b->Title();
        // The longest matching branch decides; without a title it ends the search, and no shorter
        // prefix is tried.
        if (!title) return std::string(defaultText);
        // Only the prefix is replaced: with a branch &View titled &Ansicht, &View\Tool Bars
        // becomes &Ansicht\Tool Bars.
        return title->key + "\\" + std::string(path.substr(cut + 1));
    }
    return std::string(defaultText);
}

std::string CLanguageTable::TranslateName(std::string_view name) { return TranslateMenuPath(name, name); }

void CLanguageTable::TranslateItems(ITranslatableItems& items, const tLanguageBranch& branch) {
    const int count = items.ItemCount();
    for (int i = 0; i < count; ++i)
        if (const tLanguageEntry* e = FindValue(branch, items.ItemText(i))) items.SetItemText(i, e->value);
}

void CLanguageTable::TranslateCombo(ITranslatableItems& combo, std::string_view branch) {
    if (const tLanguageBranch* b = FindBranch(branch)) TranslateItems(combo, *b);
}

void CLanguageTable::TranslateList(ITranslatableItems& list, std::string_view branch) {
    if (const tLanguageBranch* b = FindBranch(branch)) TranslateItems(list, *b);
}

void CLanguageTable::TranslateDialog(ITranslatableWindow& window, std::string_view branch) {
    const tLanguageBranch* b = FindBranch(branch);
    if (!b) return;
    // The caption is the newest key alone anywhere in the branch, not necessarily the entry Title
    // gives; without one it stays as it was.
    for (auto it = b->entries.rbegin(); it != b->entries.rend(); ++it) {
        if (!it->hasValue) {
            window.SetCaption(it->key);
            break;
        }
    }
    for (ITranslatableControl* control : window.Controls()) {
        if (!control || !IsTranslatedControlId(control->Id())) continue;
        ITranslatableItems* items = control->Items();
        if (control->GetKind() != ITranslatableControl::kPlain && items) {
            TranslateItems(*items, *b);
        } else if (const tLanguageEntry* e = FindValue(*b, control->Text())) {
            control->SetText(e->value);
        }
    }
}

const char* CLanguageTable::AddCachedTranslation(std::string_view branch, const char* text) {
    if (!text) return nullptr;
    std::string translation = TranslateText(branch, text);
    if (translation == text) return nullptr;
    // Adding the same text again puts a newer pair in front; the older one is hidden but not
    // freed, so pointers to it still hold.
    kept_.push_front(Kept{text, std::move(translation)});
    return kept_.front().translation.c_str();
}

const char* CLanguageTable::FindCachedTranslation(const char* text) const {
    if (!text) return text;
    for (const Kept& k : kept_)
        if (k.text == text) return k.translation.c_str();
    return text;
}
