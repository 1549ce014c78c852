/*
 * Builds and runs the settings widget shared by both effects, with everything effect-specific left
 * to the model it owns. Choosing a record leads to choosing a property, which fills the label, the
 * edit field and the curve from the model; typing or dragging a point writes straight back to the
 * model. The current record and property are kept as members, and the callbacks read them when
 * they fire. Since filling the lists by code raises the same signals as a click, a flag silences
 * the handlers meanwhile.
 */
#include "ambience/logic/settings.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include "ambience/logic/render.h"
#include "dravel/state.h"
#include "dravel_ui/curve_edit.h"
#include "sdk/requests.h"

namespace ambience {

namespace {

// The control's number becomes its object name in decimal, so it can be looked up as a child by
// that number, for instance "1000" for the Create button.
template <class T>
T* WithId(T* control, int id) {
    control->setObjectName(QString::number(id));
    return control;
}

// The text goes out by address and the program may replace it in place. Without a request function
// or a branch name it comes back unchanged.
std::string Translated(tSystemRequest request, const std::string& branch, std::string text) {
    if (request && !branch.empty())
        request(SR_TRANSLATE_TEXT, 0, 0, reinterpret_cast<uintptr_t>(&branch), reinterpret_cast<uintptr_t>(&text));
    return text;
}

QWidget* Make(tProcParams* params, uint32_t identity, int templateId, std::unique_ptr<tEffectModel> model) {
    // A request for another effect gets null, and the model passed in is destroyed with the call.
    if (!params || params->intArg != int(identity)) return nullptr;
    // The program passes the parent widget where chunk calls pass the file.
    auto* parent = reinterpret_cast<QWidget*>(params->file);
    return new CEffectSettings(parent, templateId, std::move(model), CurrentState.params.objectSet,
                               params->systemRequest);
}

}  // namespace

// The labels are translated once, here, and later picked by property row. The lists are filled for
// the first time at the end, when all controls and connections exist.
CEffectSettings::CEffectSettings(QWidget* parent, int templateId, std::unique_ptr<tEffectModel> model,
                                 tObjectSet* objects, tSystemRequest request)
    : QWidget(parent), model_(std::move(model)), objects_(objects) {
    setObjectName(QString::number(templateId));
    for (const std::string& label : model_->Labels()) labels_.push_back(Translated(request, model_->Branch(), label));

    auto* layout = new QVBoxLayout(this);
    auto* available =
        new QGroupBox(templateId == IDD_SMOKE_SETTINGS ? "Avialable Smoke Mashines:" : "Avialable Highlights:", this);
    auto* top = new QGridLayout(available);
    auto* create = WithId(new QPushButton("Create", available), IDC_FX_CREATE);
    records_ = WithId(new QListWidget(available), IDC_FX_RECORDS);
    copy_ = WithId(new QPushButton("Copy", available), IDC_FX_COPY);
    delete_ = WithId(new QPushButton("Delete", available), IDC_FX_DELETE);
    assign_ = WithId(new QPushButton("Assign", available), IDC_FX_ASSIGN);
    top->addWidget(records_, 0, 0, 4, 1);
    top->addWidget(create, 0, 1);
    top->addWidget(copy_, 1, 1);
    top->addWidget(delete_, 2, 1);
    top->addWidget(assign_, 3, 1);
    auto* props = new QGroupBox("Properties:", this);
    auto* bottom = new QVBoxLayout(props);
    bottom->addWidget(new QLabel("Property:", props));
    properties_ = WithId(new QListWidget(props), IDC_FX_PROPERTIES);
    // The names are added in the model's order, because the row number itself is used as the
    // property number.
    for (const std::string& name : model_->Properties()) properties_->addItem(QString::fromStdString(name));
    label_ = WithId(new QLabel(props), IDC_FX_LABEL);
    edit_ = WithId(new QLineEdit(props), IDC_FX_EDIT);
    curve_ = WithId(new CCurveEdit(props), IDC_FX_CURVE);
    curve_->setMinimumHeight(80);
    for (QWidget* w : std::initializer_list<QWidget*>{properties_, label_, edit_, curve_}) bottom->addWidget(w);
    layout->addWidget(available);
    layout->addWidget(props);

    connect(create, &QPushButton::clicked, this, [this] { Create(); });
    connect(copy_, &QPushButton::clicked, this, [this] { Copy(); });
    connect(delete_, &QPushButton::clicked, this, [this] { Delete(); });
    connect(assign_, &QPushButton::clicked, this, [this] { Assign(); });
    // The row changes when the user clicks and also when the list is refilled; only the first may
    // choose a record from here.
    connect(records_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!filling_) ChooseRecord(row);
    });
    connect(properties_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!filling_) ChooseProperty(row);
    });
    // This signal is raised by typing but not by setting the text from code, so showing a property
    // does not write its value back.
    connect(edit_, &QLineEdit::textEdited, this, [this] { EditChanged(); });
    // The handler reads the record and property at the time of the drag, so it needs no renewal
    // when the choice changes.
    curve_->SetChangeHandler(
        [this](int index, double x, double y) { model_->SetPoint(record_, property_, index, x, y); });
    // Opens on the record that the selected objects have in common, or on the "no record" row when
    // there is none.
    FillRecords(model_->SharedRecord(objects_));
}

// Rebuilds the list from the model and chooses the row with the given id. An id of 0, or one not
// in the list, leads to row 0.
void CEffectSettings::FillRecords(uint32_t select) {
    filling_ = true;
    records_->clear();
    records_->addItem(model_->NoRecordText());
    // The first row stands for no record and carries id 0, the value the other methods test for.
    records_->item(0)->setData(Qt::UserRole, 0u);
    int row = 0;
    for (const auto& [name, id] : model_->Records()) {
        records_->addItem(QString::fromStdString(name));
        records_->item(records_->count() - 1)->setData(Qt::UserRole, id);
        if (id == select && select != 0) row = records_->count() - 1;
    }
    filling_ = false;
    ChooseRecord(row);
}

// A row of -1, which Qt reports when nothing is current, is ignored and the earlier choice stays.
void CEffectSettings::ChooseRecord(int row) {
    if (row < 0 || row >= records_->count()) return;
    // Moving the current row raises the change signal, which would call this method again from
    // inside itself.
    filling_ = true;
    records_->setCurrentRow(row);
    filling_ = false;
    record_ = records_->item(row)->data(Qt::UserRole).toUInt();
    const bool chosen = record_ != 0;
    for (QWidget* w : std::initializer_list<QWidget*>{copy_, delete_, assign_, edit_, properties_})
        w->setEnabled(chosen);
    // With no record there is nothing to plot, and the property chosen earlier is not asked for,
    // since the model would have no values to give.
    if (!chosen) {
        curve_->hide();
        return;
    }
    // Each newly chosen record starts at its first property, which also refreshes the fields that
    // still show the previous record.
    ChooseProperty(0);
}

void CEffectSettings::ChooseProperty(int row) {
    if (row < 0 || row >= properties_->count()) return;
    property_ = row;
    filling_ = true;
    properties_->setCurrentRow(row);
    filling_ = false;
    ShowProperty();
}

void CEffectSettings::ShowProperty() {
    label_->setText(size_t(property_) < labels_.size() ? QString::fromStdString(labels_[size_t(property_)])
                                                       : QString());
    const bool edit = model_->UsesEdit(property_), curve = model_->UsesCurve(property_);
    // The edit field and the curve do not exclude each other: expansion shows both, an overall
    // size and its course over the keys.
    edit_->setVisible(edit);
    if (edit) edit_->setText(QString::fromStdString(model_->Text(record_, property_)));
    curve_->setVisible(curve);
    if (!curve) return;
    const tCurveRange r = model_->Range(record_, property_);
    // The axes are set for each property because smoke's horizontal range follows the record's
    // lifetime.
    curve_->SetRange(r.xMin, r.xMax, r.yMin, r.yMax);
    std::vector<QPointF> points;
    for (const tCurvePoint& p : model_->Curve(record_, property_)) points.emplace_back(p.x, p.y);
    curve_->SetPoints(points);
}

void CEffectSettings::EditChanged() {
    // Text the model refuses leaves the record as it was, and the field keeps what was typed so
    // that the user can go on.
    if (!model_->SetText(record_, property_, edit_->text().toStdString())) return;
    // Property 0 is the name in both models. The list row takes the stored name, which may have
    // been shortened, without a full refill that would jump back to the first property.
    if (property_ == 0) {
        if (QListWidgetItem* item = records_->currentItem())
            item->setText(QString::fromStdString(model_->Text(record_, 0)));
    } else if (model_->UsesCurve(property_)) {
        ShowProperty();
    }
}

void CEffectSettings::Create() { FillRecords(model_->Create()); }
void CEffectSettings::Copy() {
    if (record_) FillRecords(model_->Copy(record_));
}
void CEffectSettings::Delete() {
    if (!record_) return;
    model_->Delete(record_);
    // The id is dead after the deletion, so the list is rebuilt on the "no record" row.
    FillRecords(0);
}
void CEffectSettings::Assign() {
    if (record_) model_->Assign(objects_, record_);
}

// The model works on the shared effects store itself, so edits reach the drawn records at once and
// there is nothing to confirm or cancel.
QWidget* CreateSmokeSettings(tProcParams* params) {
    return Make(params, kSmokeIdentity, IDD_SMOKE_SETTINGS, std::make_unique<tSmokeModel>(Effects()));
}

QWidget* CreateHighlightSettings(tProcParams* params) {
    return Make(params, kHighlightIdentity, IDD_HIGHLIGHT_SETTINGS, std::make_unique<tHighlightModel>(Effects()));
}

}  // namespace ambience
