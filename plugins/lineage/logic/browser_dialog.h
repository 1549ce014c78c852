// The "Hierarchy Browser" dialog: a resizable tool window holding a tree of
// the link store (control "1000"), whose items are re-parented by dragging
// them with the left button.  The tree and the drag are tBrowserDrag's and
// tHierarchyTree's; this class only maps mouse events and items onto them.
// A press on an item's label may begin a drag; every press also gets the
// tree's own handling (the +/- buttons, the caret).  While dragging, the
// item under the pointer shows the drop highlight, and nothing does over
// empty space (where the drop makes a root).
#pragma once
#include <QDialog>
#include "lineage/logic/browser_tree.h"
#include "sdk/types.h"

class tObjectSet;

class QTreeWidget;
class QTreeWidgetItem;

namespace lineage {

inline constexpr const char* kBrowserTitle = "Hierarchy Browser";
inline constexpr const char* kBrowserDialogName = "IDD_HIERARCHY_BROWSER";
inline constexpr const char* kBrowserTreeName = "1000";

class tBrowserDialog : public QDialog {
public:
    tBrowserDialog(tLinkStore& store, QWidget* parent = nullptr);

    QTreeWidget* Tree() const { return view_; }
    const tHierarchyTree& Model() const { return tree_; }
    // The tree's item for a model item and back.
    QTreeWidgetItem* ViewItem(const tTreeItem* item) const;
    tTreeItem* ModelItem(const QTreeWidgetItem* item) const;
    // Whether a drop changed the link store since the dialog opened.
    bool Changed() const { return changed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show();
    // The item whose label (image and text) holds the point, NULL: none.
    tTreeItem* LabelAt(const QPoint& at) const;
    void Highlight(tTreeItem* item);
    void Press(const QPoint& at);
    void Move(const QPoint& at);
    void Release();
    tTreeItem* ItemAt(const QPoint& at) const;

    tLinkStore& store_;
    tHierarchyTree tree_;
    tBrowserDrag drag_;
    QTreeWidget* view_ = nullptr;
    tTreeItem* pressed_ = nullptr;
    QPoint pressPoint_;
    bool changed_ = false;
};

// BrowserActivate: validates the store against `objects` (a failure is
// shown in a message box and the status text; PR_STATUS_TEXT is returned),
// else runs the dialog modally and returns 0, or PR_MISC_CHANGED when a
// drop changed the links (so that the document counts as modified).
DWORD RunBrowser(tLinkStore& store, const tObjectSet* objects);

}  // namespace lineage
