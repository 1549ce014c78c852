// "Objects Navigation Dialog" (template 150) without its widgets: the objects
// of a set that pass a filter, listed by name in sorted order, some marked at
// the start; four buttons, each with an action.
//
// Every list row remembers the index of its object, so an action reaches
// exactly the objects the user marked, also when several share a name.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "sdk/navigation.h"
#include "sdk/types.h"

class tAbstract;
class tObjectSet;

constexpr int IDD_OBJECTS_NAVIGATION = 150;
constexpr int IDC_NAV_DESCRIPTION = 1026;
constexpr int IDC_NAV_LIST = 1027;
// The buttons in member order; on screen from left to right 1021, 1023, 1024, 1022.
constexpr int IDC_NAV_BUTTON1 = 1021;
constexpr int IDC_NAV_BUTTON2 = 1022;
constexpr int IDC_NAV_BUTTON3 = 1023;
constexpr int IDC_NAV_BUTTON4 = 1024;

// Whether an element passes a filter (values outside 0-8 pass never).
bool PassesListFilter(const tAbstract& element, int filter);
// Applies an action that changes a state (NAV_HIDE .. NAV_ENABLE); others do nothing.
void ApplyNavigationAction(tAbstract& element, int action);

struct tNavigationSetup {
    std::string caption;
    std::string description;
    std::array<std::string, 4> buttonTexts;  // buttons 1021, 1022, 1023, 1024
    std::array<int, 4> actions = {NAV_CANCEL, NAV_CANCEL, NAV_CANCEL, NAV_CANCEL};
    int listFilter = LF_ALL;
    int preselection = LF_ALL;
};

// The dialog as the request service opens it: the first button from the
// caller, then ("Cancel", NAV_CANCEL), ("All", NAV_ALL), ("None", NAV_NONE).
tNavigationSetup ObjectsDialogSetup(const char* description, const tObjectsDialogRecord& record);
// The six object-list requests (20, 21, 30, 31, 40, 41) with their default
// texts, actions, filters and preselections; nothing for other codes.
std::optional<tNavigationSetup> ObjectListRequestSetup(DWORD code, const char* description);

struct tNavigationRow {
    std::string name;
    int objectIndex = -1;
    bool marked = false;
};

namespace qlm {

class CObjectsNavigationLogic {
public:
    explicit CObjectsNavigationLogic(tObjectSet* objectSet) : set_(objectSet) {}

    // Texts and actions in button order 1021, 1022, 1023, 1024.
    void Setup(const char* caption, const char* description, const char* text1, const char* text2, const char* text3,
               const char* text4, int action1, int action2, int action3, int action4, int listFilter, int preselection);
    void Setup(const tNavigationSetup& setup) { setup_ = setup; }
    const tNavigationSetup& Settings() const { return setup_; }

    // Lists the objects that pass the filter (sorted by name, case
    // ignored, equal names in set order) and marks the preselected ones.
    void Init();
    const std::vector<tNavigationRow>& Rows() const { return rows_; }
    void SetMarked(size_t row, bool marked);

    // Button 0-3 (1021-1024): 0 while the dialog stays open (All, None),
    // IDCANCEL for NAV_CANCEL, IDOK after any other action.
    int Press(int button);
    // The action on the object of every marked row.
    void ApplyAction(int action);

private:
    tObjectSet* set_;
    tNavigationSetup setup_;
    std::vector<tNavigationRow> rows_;
};

}  // namespace qlm
