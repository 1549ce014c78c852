/*
 * Lets the language table read and replace the texts of a live Qt window through its own
 * interfaces. The window adapter wraps each descendant widget with a numeric object name in a
 * control adapter, and list and combo boxes get an items adapter inside that. None of the adapters
 * own the widgets, so they must not outlive the window. TranslateWidget therefore builds them for
 * a single TranslateDialog call and drops them afterwards. Text crosses in both directions as
 * UTF-8.
 */
#include "ui/dialogs/qt_translation.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "core/language/language_table.h"

using qlm::CQtTranslatableWindow;

namespace {

QString ToQ(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string FromQ(const QString& s) { return s.toUtf8().toStdString(); }

// The index must lie in 0 to ItemCount() - 1: QListWidget::item returns null outside that range,
// and the result is used directly.
class CListItems : public ITranslatableItems {
public:
    explicit CListItems(QListWidget* list) : list_(list) {}
    int ItemCount() const override { return list_->count(); }
    std::string ItemText(int i) const override { return FromQ(list_->item(i)->text()); }
    void SetItemText(int i, const std::string& text) override { list_->item(i)->setText(ToQ(text)); }

private:
    QListWidget* list_;
};

// Combo entries have no item objects, so texts are changed by index on the box itself, which
// leaves the current entry as it is.
class CComboItems : public ITranslatableItems {
public:
    explicit CComboItems(QComboBox* combo) : combo_(combo) {}
    int ItemCount() const override { return combo_->count(); }
    std::string ItemText(int i) const override { return FromQ(combo_->itemText(i)); }
    void SetItemText(int i, const std::string& text) override { combo_->setItemText(i, ToQ(text)); }

private:
    QComboBox* combo_;
};

// The kind is settled once, at construction. Widgets that are neither list nor combo box stay
// kPlain, and Items() returns null for them.
class CQtControl : public ITranslatableControl {
public:
    CQtControl(QWidget* widget, int id) : widget_(widget), id_(id) {
        if (auto* list = qobject_cast<QListWidget*>(widget)) {
            items_ = std::make_unique<CListItems>(list);
            kind_ = kListBox;
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            items_ = std::make_unique<CComboItems>(combo);
            kind_ = kComboBox;
        }
    }
    int Id() const override { return id_; }
    Kind GetKind() const override { return kind_; }
    // The four classes do not derive from one another, so the order of the tests does not matter.
    // Check boxes and radio buttons are covered by QAbstractButton; other widgets give an empty
    // string.
    std::string Text() const override {
        if (auto* l = qobject_cast<QLabel*>(widget_)) return FromQ(l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(widget_)) return FromQ(b->text());
        if (auto* e = qobject_cast<QLineEdit*>(widget_)) return FromQ(e->text());
        if (auto* g = qobject_cast<QGroupBox*>(widget_)) return FromQ(g->title());
        return std::string();
    }
    // Handles the same four classes as Text(), so what can be read can be written; for other
    // widgets the call does nothing.
    void SetText(const std::string& text) override {
        if (auto* l = qobject_cast<QLabel*>(widget_))
            l->setText(ToQ(text));
        else if (auto* b = qobject_cast<QAbstractButton*>(widget_))
            b->setText(ToQ(text));
        else if (auto* e = qobject_cast<QLineEdit*>(widget_))
            e->setText(ToQ(text));
        else if (auto* g = qobject_cast<QGroupBox*>(widget_))
            g->setTitle(ToQ(text));
    }
    ITranslatableItems* Items() override { return items_.get(); }

private:
    QWidget* widget_;
    int id_;
    Kind kind_ = kPlain;
    std::unique_ptr<ITranslatableItems> items_;
};

}  // namespace

CQtTranslatableWindow::CQtTranslatableWindow(QWidget* window) : window_(window) {
    // findChildren searches recursively, so controls nested in group boxes are found too.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        bool ok = false;
        const int id = w->objectName().toInt(&ok);
        // toInt returns 0 for a failed parse as well, so only the flag tells an id of 0 from a
        // non-numeric name.
        if (ok) controls_.push_back(std::make_unique<CQtControl>(w, id));
    }
}

CQtTranslatableWindow::~CQtTranslatableWindow() = default;

void CQtTranslatableWindow::SetCaption(const std::string& caption) { window_->setWindowTitle(ToQ(caption)); }

// The pointers are borrowed from controls_ and die with this adapter.
std::vector<ITranslatableControl*> CQtTranslatableWindow::Controls() {
    std::vector<ITranslatableControl*> out;
    out.reserve(controls_.size());
    for (const auto& c : controls_) out.push_back(c.get());
    return out;
}

void TranslateWidget(CLanguageTable* table, QWidget* window, std::string_view branch) {
    if (!table || !window) return;
    CQtTranslatableWindow adapter(window);
    table->TranslateDialog(adapter, branch);
}
