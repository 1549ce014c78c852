/*
 * Chooses objects of a set and changes their state in bulk. Request codes or a caller's record
 * become a setup, Init turns the setup into sorted and premarked rows, and Press maps a button to
 * its action and applies it to the marked rows. Rows hold positions in the set rather than
 * pointers, so the set must keep its order between Init and the press.
 */
#include "ui/dialogs/navigation_logic.h"

#include <algorithm>
#include <cctype>

#include "dravel/objectset.h"
#include "sdk/requests.h"

using qlm::CObjectsNavigationLogic;

namespace {

std::string Text(const char* s) { return s ? s : ""; }

// Orders "apple" before "Box", where a plain byte comparison would put 'B' (66) before 'a' (97).
// The casts are needed because tolower is undefined for negative char values other than EOF.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

// A value that doesn't fit becomes -1 instead of being cut down to some valid code: 0x100000001
// would otherwise turn into 1. As a filter, -1 passes no object and the list stays empty.
int ToInt(intptr_t v) { return v < INT32_MIN || v > INT32_MAX ? -1 : static_cast<int>(v); }

}  // namespace

bool PassesListFilter(const tAbstract& e, int filter) {
    switch (filter) {
        case LF_ALL: return true;
        case LF_SELECTED: return e.Selected();
        case LF_MARKED: return e.Marked();
        case LF_HIDDEN: return e.Hidden();
        case LF_DISABLED: return e.Disabled();
        case LF_ENABLED: return !e.Disabled();
        case LF_VISIBLE: return !e.Hidden();
        case LF_UNSELECTED: return !e.Selected();
        case LF_UNMARKED: return !e.Marked();
        default: return false;
    }
}

void ApplyNavigationAction(tAbstract& e, int action) {
    switch (action) {
        case NAV_HIDE: e.Hide(); break;
        case NAV_UNHIDE: e.UnHide(); break;
        case NAV_SELECT: e.Select(); break;
        case NAV_DESELECT: e.UnSelect(); break;
        case NAV_DISABLE: e.Disable(); break;
        case NAV_ENABLE: e.Enable(); break;
        default: break;
    }
}

// Only the first button varies; its text and action come from the record. A null description gets
// the general text, and a null button text becomes an empty one.
tNavigationSetup ObjectsDialogSetup(const char* description, const tObjectsDialogRecord& record) {
    tNavigationSetup s;
    s.caption = "Objects Navigation Dialog";
    s.description = description ? description : "Mark Objects in the list ro perfrom an action";
    s.buttonTexts = {Text(record.buttonText), "Cancel", "All", "None"};
    s.actions = {ToInt(record.action), NAV_CANCEL, NAV_ALL, NAV_NONE};
    s.listFilter = ToInt(record.listFilter);
    s.preselection = ToInt(record.preselection);
    return s;
}

std::optional<tNavigationSetup> ObjectListRequestSetup(DWORD code, const char* description) {
    struct Preset {
        DWORD code;
        const char* text;
        int action;
        int filter;
        int preselection;
    };
    // The select and deselect requests premark just the objects already selected. The other four
    // use LF_ALL as preselection, so every listed row starts marked and the user unmarks the
    // exceptions.
    static constexpr Preset kPresets[] = {
        {SR_SELECT_OBJECTS, "Mark Objects in the list below to Select them", NAV_SELECT, LF_VISIBLE, LF_SELECTED},
        {SR_DESELECT_OBJECTS, "Mark Objects in the list below to Deselect them", NAV_DESELECT, LF_VISIBLE, LF_SELECTED},
        {SR_HIDE_OBJECTS, "Mark Objects in the list below to Hide them", NAV_HIDE, LF_VISIBLE, LF_ALL},
        {SR_UNHIDE_OBJECTS, "Mark Objects in the list below to Unhide them", NAV_UNHIDE, LF_HIDDEN, LF_ALL},
        {SR_DISABLE_OBJECTS, "Mark Objects in the list below to Disable them", NAV_DISABLE, LF_ENABLED, LF_ALL},
        {SR_ENABLE_OBJECTS, "Mark Objects in the list below to Enable them", NAV_ENABLE, LF_DISABLED, LF_ALL},
    };
    for (const Preset& p : kPresets) {
        if (p.code != code) continue;
        const tObjectsDialogRecord record{"OK", p.action, p.filter, p.preselection};
        // The caller's description wins over the preset's, so the general text in
        // ObjectsDialogSetup is not reached from here.
        return ObjectsDialogSetup(description ? description : p.text, record);
    }
    return std::nullopt;
}

void CObjectsNavigationLogic::Setup(const char* caption, const char* description, const char* text1, const char* text2,
                                    const char* text3, const char* text4, int action1, int action2, int action3,
                                    int action4, int listFilter, int preselection) {
    setup_.caption = Text(caption);
    setup_.description = Text(description);
    setup_.buttonTexts = {Text(text1), Text(text2), Text(text3), Text(text4)};
    setup_.actions = {action1, action2, action3, action4};
    setup_.listFilter = listFilter;
    setup_.preselection = preselection;
}

// Rebuilds the rows from the set's present state, dropping earlier marks. Without a set the list
// is empty.
void CObjectsNavigationLogic::Init() {
    rows_.clear();
    if (!set_) return;
    for (int i = 0; i < set_->count; ++i) {
        const tObject& object = set_->objects[i];
        if (!PassesListFilter(object, setup_.listFilter)) continue;
        // The index is stored before sorting, so it still leads to the right object once the rows
        // have moved. Preselection is a second filter, tested only on objects that passed the
        // first.
        rows_.push_back(tNavigationRow{object.name, i, PassesListFilter(object, setup_.preselection)});
    }
    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const tNavigationRow& a, const tNavigationRow& b) { return LessIgnoringCase(a.name, b.name); });
}

void CObjectsNavigationLogic::SetMarked(size_t row, bool marked) {
    if (row < rows_.size()) rows_[row].marked = marked;
}

// A button outside 0-3 gives 0, the same as All and None, so the dialog stays open.
int CObjectsNavigationLogic::Press(int button) {
    if (button < 0 || button > 3) return 0;
    const int action = setup_.actions[static_cast<size_t>(button)];
    switch (action) {
        case NAV_CANCEL: return IDCANCEL;
        case NAV_ALL:
        case NAV_NONE:
            // One loop serves both actions: the comparison is true for NAV_ALL and false for
            // NAV_NONE.
            for (tNavigationRow& row : rows_) row.marked = action == NAV_ALL;
            return 0;
        // Ends with IDOK even when no row is marked or the action code is unknown; then no object
        // changes.
        default: ApplyAction(action); return IDOK;
    }
}

// Objects of unmarked rows are left as they are: unmarking a selected object in the select dialog
// does not deselect it. The index is checked again in case the set has become shorter since Init.
void CObjectsNavigationLogic::ApplyAction(int action) {
    if (!set_) return;
    for (const tNavigationRow& row : rows_)
        if (row.marked && row.objectIndex >= 0 && row.objectIndex < set_->count)
            ApplyNavigationAction(set_->objects[row.objectIndex], action);
}
