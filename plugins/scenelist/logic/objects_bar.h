// The float bar "Objects": the list of the scene's objects (highlighted:
// visible), the four scene buttons, and the pop-up menu of an entry.
#pragma once
#include "common/floatbar.h"
#include "sdk/procparams.h"

class QListWidget;
class QMenu;
class QPushButton;

namespace scenelist {

inline constexpr const char* kBarTitle = "Objects";
inline constexpr int IDD_OBJECTS_BAR = 103;

class CObjectsBar : public toolcommon::CFloatBar {
public:
    explicit CObjectsBar(QWidget* frame);
    ~CObjectsBar() override;

    QListWidget* List() const { return list_; }

    // Empties and fills the list from the scene, unless a highlight change
    // is being applied.
    void Refill();
    // The list's highlights changed.
    void HighlightsChanged();
    // The mouse rests on list entry `row`: the status text names its object.
    void Hover(int row);
    // The pop-up menu of list entry `row` (the caller shows it and deletes
    // it); null for a row outside the list.  Its actions run the commands
    // on that entry's object.
    QMenu* MenuFor(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    tProcParams* Params() const;
    int ObjectOf(int row) const;
    // The buttons at their distance from the area's bottom edge, the list
    // in the height above them.
    void LayOutArea();

    QListWidget* list_;
    QPushButton* buttons_[4] = {};
    int menuObject_ = -1;  // the object of the last right-click
    bool busy_ = false;
};

}  // namespace scenelist
