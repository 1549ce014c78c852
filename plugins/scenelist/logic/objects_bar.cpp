#include "scenelist/logic/objects_bar.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <vector>
#include "dravel/objectset.h"
#include "dravel/state.h"
#include "dravel_ui/control_ids.h"
#include "dravel_ui/dialog_units.h"
#include "scenelist/logic/objects_model.h"
#include "sdk/requests.h"
#include "sdk/results.h"

namespace scenelist {

namespace {

// Pixels between the list and the buttons under it.
constexpr int kListGap = 2;

// The list control: hovering names the entry, releasing the right button
// over an entry opens its menu.
class CMyListBox : public QListWidget {
public:
    explicit CMyListBox(CObjectsBar* bar, QWidget* parent) : QListWidget(parent), bar_(bar) {
        setMouseTracking(true);
        setSelectionMode(QAbstractItemView::MultiSelection);
    }

protected:
    void mouseMoveEvent(QMouseEvent* e) override {
        if (QListWidgetItem* item = itemAt(e->position().toPoint())) bar_->Hover(row(item));
        QListWidget::mouseMoveEvent(e);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::RightButton) QListWidget::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::RightButton) return QListWidget::mouseReleaseEvent(e);
        QListWidgetItem* item = itemAt(e->position().toPoint());
        if (!item) return;
        std::unique_ptr<QMenu> menu(bar_->MenuFor(row(item)));
        if (menu) menu->exec(e->globalPosition().toPoint());
    }

private:
    CObjectsBar* bar_;
};

void AddCommand(QMenu* menu, CObjectsBar* bar, const char* text, int id, int object, bool checked = false,
                bool checkable = false, bool enabled = true) {
    QAction* a = menu->addAction(QString::fromLatin1(text));
    a->setData(id);
    a->setCheckable(checkable);
    a->setChecked(checked);
    a->setEnabled(enabled);
    QObject::connect(a, &QAction::triggered, bar, [object, id] { ObjectCommand(&CurrentState.params, id, object); });
}

// The bar keeps the pixels of its template's own font: its list stretches
// over nearly all of its 590 units, which at a larger font would outgrow
// the screen, and its buttons' texts fit those pixels.
QRect StandardRect(int x, int y, int width, int height) {
    const QSize at = StandardDialogUnits(x, y);
    return {QPoint(at.width(), at.height()), StandardDialogUnits(width, height)};
}

const QSize kAreaSize = StandardDialogUnits(100, 590);

// The four buttons under the list, in the template's places.
struct tBarButton {
    int id;
    const char* text;
    int x;
    int y;
};
constexpr tBarButton kButtons[4] = {{IDC_HIDE_ALL, "Hide All", 3, 560},
                                    {IDC_SHOW_ALL, "Show All", 50, 560},
                                    {IDC_SELECT_ALL, "Select All", 3, 574},
                                    {IDC_DESELECT, "Deselect", 50, 574}};

// Where the area is lower than the template (a dock shorter than the
// screen needs), the list gives up height down to this, so that the buttons
// stay in view.
constexpr int kLeastListHeight = 120;

}  // namespace

CObjectsBar::CObjectsBar(QWidget* frame) : CFloatBar(frame, IDD_OBJECTS_BAR, kBarTitle, kAreaSize) {
    QWidget* content = Content();
    for (int i = 0; i < 4; ++i) {
        buttons_[i] = new QPushButton(kButtons[i].text, content);
        SetControlId(buttons_[i], kButtons[i].id);
        const int id = kButtons[i].id;
        connect(buttons_[i], &QPushButton::clicked, this, [id] { SceneButton(&CurrentState.params, id); });
    }
    list_ = new CMyListBox(this, content);
    SetControlId(list_, IDC_LIST);
    list_->setFont(QApplication::font("QMenu"));
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] { HighlightsChanged(); });
    LayOutArea();
    // As high as the template at most; lower, the list shrinks.
    SetLeastHeight(kAreaSize.height() - list_->height() + kLeastListHeight);
    content->installEventFilter(this);
}

void CObjectsBar::LayOutArea() {
    const int shift = Content()->height() - kAreaSize.height();
    for (int i = 0; i < 4; ++i)
        buttons_[i]->setGeometry(StandardRect(kButtons[i].x, kButtons[i].y, 46, 13).translated(0, shift));
    // From (3, 3) to the right edge of "Show All" + 1, and down to just
    // above "Hide All": the buttons under it stay whole.
    const QRect show = buttons_[1]->geometry(), hide = buttons_[0]->geometry();
    list_->setGeometry(3, 3, show.right() + 1 - 3, std::max(1, hide.top() - kListGap - 3));
}

bool CObjectsBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Content() && event->type() == QEvent::Resize) LayOutArea();
    return CFloatBar::eventFilter(watched, event);
}

CObjectsBar::~CObjectsBar() = default;

tProcParams* CObjectsBar::Params() const { return &CurrentState.params; }

int CObjectsBar::ObjectOf(int row) const {
    const tObjectSet* set = Params()->objectSet;
    if (!set || row < 0) return -1;
    const std::vector<int> listed = ListedObjects(*set);
    return size_t(row) < listed.size() ? listed[size_t(row)] : -1;
}

// The entries go in with one insertion and the highlights with one
// selection of whole runs of visible objects: item by item, the list and its
// selection model redo work over every entry already there, which takes time
// growing with the square of the object count.
void CObjectsBar::Refill() {
    if (busy_) return;
    busy_ = true;
    list_->clear();
    if (const tObjectSet* set = Params()->objectSet) {
        const std::vector<int> listed = ListedObjects(*set);
        QStringList names;
        names.reserve(qsizetype(listed.size()));
        for (int i : listed) names.append(QString::fromUtf8(set->objects[i].name));
        list_->addItems(names);
        QItemSelection shown;
        const QAbstractItemModel* model = list_->model();
        for (size_t row = 0; row < listed.size();) {
            if (set->objects[listed[row]].Hidden()) {
                ++row;
                continue;
            }
            const size_t first = row;
            while (row < listed.size() && !set->objects[listed[row]].Hidden()) ++row;
            shown.append(QItemSelectionRange(model->index(int(first), 0), model->index(int(row - 1), 0)));
        }
        list_->selectionModel()->select(shown, QItemSelectionModel::ClearAndSelect);
    }
    busy_ = false;
}

void CObjectsBar::HighlightsChanged() {
    if (busy_) return;
    busy_ = true;
    // From the selection's runs, not entry by entry (each entry's own look-up
    // goes through every run).
    std::vector<bool> highlighted(size_t(std::max(list_->count(), 0)), false);
    for (const QItemSelectionRange& range : list_->selectionModel()->selection())
        for (int row = std::max(range.top(), 0); row <= range.bottom() && row < list_->count(); ++row)
            highlighted[size_t(row)] = true;
    ApplyHighlights(Params(), highlighted);
    busy_ = false;
}

void CObjectsBar::Hover(int row) {
    const int i = ObjectOf(row);
    tProcParams* p = Params();
    if (i < 0 || !p->systemRequest) return;
    CurrentState.SetMessage(HoverText(p->objectSet->objects[i].name).c_str());
    toolcommon::Announce(p, PR_STATUS_TEXT);
}

QMenu* CObjectsBar::MenuFor(int row) {
    const int i = ObjectOf(row);
    if (i < 0) return nullptr;
    menuObject_ = i;
    const tMenuState s = MenuStateFor(*Params()->objectSet, i);
    auto* menu = new QMenu(list_);
    AddCommand(menu, this, "Hidden", ID_HIDDEN, i, s.hidden, true);
    AddCommand(menu, this, "Enabled", ID_ENABLED, i, s.enabled, true);
    AddCommand(menu, this, "Selected", ID_SELECTED, i, s.selected, true);
    menu->addSeparator();
    QMenu* order = menu->addMenu("Order");
    AddCommand(order, this, "Move Up", ID_MOVE_UP, i, false, false, s.canMoveUp);
    AddCommand(order, this, "Move Down", ID_MOVE_DOWN, i, false, false, s.canMoveDown);
    QMenu* vertices = menu->addMenu("Vertices");
    AddCommand(vertices, this, "UnHide", ID_VERTICES_UNHIDE, i);
    AddCommand(vertices, this, "Select All", ID_VERTICES_SELECT, i);
    AddCommand(vertices, this, "DeSelect All", ID_VERTICES_DESELECT, i);
    vertices->addSeparator();
    AddCommand(vertices, this, "Properties...", ID_VERTEX_PROPERTIES, i);
    QMenu* faces = menu->addMenu("Faces");
    AddCommand(faces, this, "UnHide", ID_FACES_UNHIDE, i);
    AddCommand(faces, this, "Select All", ID_FACES_SELECT, i);
    AddCommand(faces, this, "DeSelect All", ID_FACES_DESELECT, i);
    faces->addSeparator();
    AddCommand(faces, this, "Properties...", ID_FACE_PROPERTIES, i);
    menu->addSeparator();
    AddCommand(menu, this, "Rename...", ID_RENAME, i);
    AddCommand(menu, this, "Create Copy", ID_COPY, i);
    AddCommand(menu, this, "Delete", ID_DELETE, i);
    menu->addSeparator();
    AddCommand(menu, this, "Properties...", ID_PROPERTIES, i, false, false, s.properties);
    return menu;
}

}  // namespace scenelist
