/*
 * Builds the Units page from Qt widgets and keeps them in step with a UnitsPageModel over
 * State().units, the same table the request handlers use. OnInitDialog opens the model and fills
 * the list. A button press copies the fields into the model, runs the action and shows the result,
 * while a row change selects in the model and shows that unit's fields. The filling_ flag keeps
 * the page's own list updates from being taken for the user's choice.
 */
#include "sightline/logic/units_page_widget.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "dravel/state.h"
#include "dravel_ui/property_page.h"
#include "platform/prompt.h"
#include "sdk/requests.h"
#include "sightline/logic/plugin_state.h"
#include "sightline/logic/units_page.h"

namespace sightline {

namespace {

// The widgets belong to their Qt parents, so the pointers kept here are not deleted by the class.
class UnitsPage : public CPropertyPage {
public:
    explicit UnitsPage(tSystemRequest request)
        : CPropertyPage(102, "Units", "Quillon\\Settings\\Units Page"),
          model_(State().units, request,
                 [this](const char* text) { platform::messageBox(this, text, "Units", MB_OK | MB_ICONEXCLAMATION); }),
          request_(request) {
        auto* top = new QVBoxLayout(this);
        auto* available = new QGroupBox("Available measurement units:", this);
        auto* al = new QVBoxLayout(available);
        list_ = new QListWidget(available);
        list_->setObjectName("1000");
        al->addWidget(list_);
        top->addWidget(available);

        auto* custom = new QGroupBox("Unit customization:", this);
        auto* g = new QGridLayout(custom);
        fullName_ = Edit(g, "Full Name:", "1003", 0);
        shortName_ = Edit(g, "Appear as:", "1008", 1);
        coefficient_ = Edit(g, "Coefficient:", "1004", 2);
        coefficient_->setAlignment(Qt::AlignRight);
        persistent_ = new QCheckBox("Auto reload these properties on next startup", custom);
        persistent_->setObjectName("1006");
        g->addWidget(persistent_, 3, 0, 1, 2);
        top->addWidget(custom);

        auto* buttons = new QHBoxLayout;
        // The result of each action is ignored, because the model has already shown its message
        // and the list is refilled either way.
        Button(buttons, "Add", "1001", [this] { model_.Add(); });
        Button(buttons, "Remove", "1002", [this] { model_.Remove(); });
        Button(buttons, "Set as Default", "1005", [this] { model_.SetAsDefault(); });
        Button(buttons, "Update unit properties", "1010", [this] { model_.UpdateProperties(); });
        top->addLayout(buttons);

        QObject::connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
            // Qt reports row -1 when no row is current. Changes made by Refill are skipped through
            // filling_.
            if (filling_ || row < 0) return;
            model_.Select(row);
            ShowFields();
        });
    }

    // Each opening of the sheet fills the list from the table as it is now:
    // a unit removed since the last opening is gone from it.
    void OnInitDialog() override {
        // Must run before Refill, which only copies what the model holds.
        model_.Open();
        Refill();
        Translate(request_);
    }

private:
    QLineEdit* Edit(QGridLayout* g, const char* label, const char* id, int row) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(id);
        g->addWidget(new QLabel(label, this), row, 0);
        g->addWidget(edit, row, 1);
        return edit;
    }

    template <typename F>
    void Button(QHBoxLayout* box, const char* text, const char* id, F action) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(id);
        box->addWidget(b);
        // The action is captured by value because the connection outlives this call. With the page
        // as context object, Qt drops the connection when the page is destroyed.
        QObject::connect(b, &QPushButton::clicked, this, [this, action] {
            // The typed texts must be in the model before the action reads them. After a refusal
            // Refill shows these same texts, so the user can correct them.
            TakeFields();
            action();
            Refill();
        });
    }

    // Passes the coefficient on as plain text; it is checked when Add or UpdateProperties parses
    // it.
    void TakeFields() {
        UnitFields f;
        f.fullName = fullName_->text().toStdString();
        f.shortName = shortName_->text().toStdString();
        f.coefficient = coefficient_->text().toStdString();
        f.persistent = persistent_->isChecked();
        model_.SetFields(f);
    }

    void ShowFields() {
        const UnitFields& f = model_.Fields();
        fullName_->setText(QString::fromStdString(f.fullName));
        shortName_->setText(QString::fromStdString(f.shortName));
        coefficient_->setText(QString::fromStdString(f.coefficient));
        persistent_->setChecked(f.persistent);
    }

    void Refill() {
        // clear and setCurrentRow both emit currentRowChanged. Unguarded, the handler would call
        // Select and replace texts the user has typed with the stored values.
        filling_ = true;
        list_->clear();
        for (const UnitEntry& e : model_.Entries()) list_->addItem(QString::fromStdString(e.text));
        // A selection of -1 leaves the list without a current row.
        list_->setCurrentRow(model_.Selection());
        filling_ = false;
        // Needed here because the muted handler did not show the fields.
        ShowFields();
    }

    UnitsPageModel model_;
    tSystemRequest request_;
    QListWidget* list_ = nullptr;
    QLineEdit* fullName_ = nullptr;
    QLineEdit* shortName_ = nullptr;
    QLineEdit* coefficient_ = nullptr;
    QCheckBox* persistent_ = nullptr;
    bool filling_ = false;
};

}  // namespace

void* CreateUnitsPage(tProcParams* params) {
    // Widgets need a QApplication. The cast gives null both with no application object and with a
    // plain QCoreApplication, and Start then adds no page.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    tSystemRequest request =
        params && params->systemRequest ? params->systemRequest : CurrentState.params.systemRequest;
    // Converted to QWidget* before it becomes void*, so that a receiver casting back to QWidget*
    // gets the right address even if the base lies at an offset.
    return static_cast<QWidget*>(new UnitsPage(request));
}

}  // namespace sightline
