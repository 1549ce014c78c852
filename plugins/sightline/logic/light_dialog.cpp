// The Dummy Light settings (dialog 104): a modeless page in the host's
// render settings, over DummyLightEditor.  Controls carry their dialog ids
// as object names.
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "dravel/state.h"
#include "sdk/requests.h"
#include "sightline/logic/light_editor.h"
#include "sightline/logic/light_effects.h"
#include "sightline/logic/plugin_state.h"

namespace sightline {

namespace {

// The phases of one property as points over the cycle (values 0..1).
// Dragging a point changes its value and, for an inner phase, its time; a
// double click on a colour point picks the colour.
class CurveView : public QWidget {
public:
    // Shares the dialog's editor, so the curve and the controls work on the same current record.
    CurveView(QWidget* parent, DummyLightEditor& editor) : QWidget(parent), editor_(editor) {
        setObjectName("curve");
        setMinimumHeight(80);
    }
    // The number is the row of the property box: 0 is the options page and draws no points, 1 is
    // the colour, 2 to 6 are the values PhaseValue knows.
    void Show(int property) {
        property_ = property;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        const DummyLightRecord* r = editor_.Current();
        if (!r || property_ <= 0) return;
        QPointF last;
        for (uint32_t i = 0; i < r->phaseCount && i < kMaxPhases; ++i) {
            const DummyLightPhase& ph = r->phases[i];
            const QPointF at = PointOf(*r, i);
            QColor colour = Qt::white;
            // Colour has no height of its own: PhaseValue gives 1 for it, so its points lie along
            // the top edge and differ only in their fill.
            if (property_ == 1)
                colour = QColor(int((ph.colour >> 16) & 0xFF), int((ph.colour >> 8) & 0xFF), int(ph.colour & 0xFF));
            if (i > 0) {
                p.setPen(Qt::gray);
                p.drawLine(last, at);
            }
            p.setPen(colour);
            p.setBrush(colour);
            p.drawEllipse(at, 3, 3);
            last = at;
        }
    }
    // Remembers the phase under the pointer for the moves that follow, or -1 when none is near
    // enough.
    void mousePressEvent(QMouseEvent* event) override { dragged_ = Nearest(event->position()); }
    void mouseMoveEvent(QMouseEvent* event) override {
        const DummyLightRecord* r = editor_.Current();
        if (!r || dragged_ < 0 || property_ <= 0) return;
        const QPointF at = event->position();
        const double w = width() - 8, h = height() - 8;
        // The inverse of PointOf, with a margin of 4 pixels on each side. In a view 208 wide, x =
        // 104 is (104 - 4) / 200 = 0.5, which is tick 30 of a duration of 60. The lower bound
        // comes before the cast, since a negative double has no defined uint32_t value;
        // SetPhaseTime limits the rest to the neighbours' times and ignores the first and last
        // phase.
        if (w > 0) editor_.SetPhaseTime(uint32_t(dragged_), uint32_t(std::max(0.0, (at.x() - 4) / w) * r->duration));
        // Screen y grows downwards, hence the 1 minus. A pointer outside the view gives values
        // beyond 0..1, which SetPhaseValue clamps.
        if (h > 0 && property_ != 1) editor_.SetPhaseValue(uint32_t(dragged_), property_, float(1 - (at.y() - 4) / h));
        update();
    }
    void mouseReleaseEvent(QMouseEvent*) override { dragged_ = -1; }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        const DummyLightRecord* r = editor_.Current();
        const int i = Nearest(event->position());
        if (!r || i < 0 || property_ != 1) return;
        // The colour as six hexadecimal digits, through the program's edit dialog.
        tSystemRequest request = CurrentState.params.systemRequest;
        // Without the host's request function there is no edit dialog to ask with.
        if (!request) return;
        char text[64];
        std::snprintf(text, sizeof text, "%06X", r->phases[i].colour & 0xFFFFFF);
        if (request(SR_INPUT_TEXT, 0, reinterpret_cast<uintptr_t>("Phase colour (RRGGBB):"),
                    reinterpret_cast<uintptr_t>(text), 0) != static_cast<uintptr_t>(IDOK))
            return;
        // The buffer comes back from the host, so the end is set here before strtoul scans it.
        text[sizeof text - 1] = 0;
        char* end = nullptr;
        const unsigned long value = std::strtoul(text, &end, 16);
        // Text is taken only if it is a number to its very end: "FF8000" passes, while an empty
        // entry, "FF80zz" or a value above FFFFFF leaves the colour alone. The record is looked up
        // again by SetPhaseColour, which also checks the index, as the list may have changed while
        // the dialog was open.
        if (end != text && *end == 0 && value <= 0xFFFFFF) editor_.SetPhaseColour(uint32_t(i), uint32_t(value));
        update();
    }

private:
    // Time runs from left to right and value from bottom to top inside the margin. A duration of 0
    // puts the points at the left edge instead of dividing by it.
    QPointF PointOf(const DummyLightRecord& r, uint32_t i) const {
        const double w = width() - 8, h = height() - 8;
        const DummyLightPhase& ph = r.phases[i];
        const double x = 4 + w * (r.duration ? double(ph.time) / r.duration : 0);
        return {x, 4 + h * (1 - DummyLightEditor::PhaseValue(ph, property_))};
    }
    int Nearest(const QPointF& at) const {
        const DummyLightRecord* r = editor_.Current();
        if (!r) return -1;
        int best = -1;
        // Distances stay squared, so 64 stands for a reach of 8 pixels. The <= below lets the
        // later phase win a tie, which is the one drawn on top.
        double bestDistance = 8 * 8;
        for (uint32_t i = 0; i < r->phaseCount && i < kMaxPhases; ++i) {
            const QPointF d = PointOf(*r, i) - at;
            const double distance = d.x() * d.x() + d.y() * d.y();
            if (distance <= bestDistance) {
                bestDistance = distance;
                best = int(i);
            }
        }
        return best;
    }

    DummyLightEditor& editor_;
    int property_ = 0;
    // Index of the phase being dragged, -1 between drags.
    int dragged_ = -1;
};

// Each control passes its change to editor_, which works on the plug-in's own list, so edits take
// effect at once and there is nothing to confirm or cancel. Refill then brings the controls back
// in line with the record.
class DummyLightDialog : public QWidget {
public:
    explicit DummyLightDialog(QWidget* parent)
        : QWidget(parent), editor_(State().lights, CurrentState.params.objectSet) {
        setObjectName("104");
        auto* top = new QVBoxLayout(this);

        auto* dummies = new QGroupBox("Available dummies:", this);
        auto* dl = new QHBoxLayout(dummies);
        combo_ = new QComboBox(dummies);
        combo_->setObjectName("1001");
        // The box both chooses a record and renames it: typing edits the current name, and
        // NoInsert keeps the Enter key from adding an entry.
        combo_->setEditable(true);
        combo_->setInsertPolicy(QComboBox::NoInsert);
        dl->addWidget(combo_, 1);
        Button(dl, "Create", "1000", [this] { editor_.Create(); });
        Button(dl, "Copy", "1002", [this] { editor_.Copy(); });
        Button(dl, "Delete", "1003", [this] { editor_.Delete(); });
        Button(dl, "Assign", "1004", [this] { editor_.Assign(); });
        top->addWidget(dummies);

        auto* anim = new QGroupBox("Flashing Animation:", this);
        auto* g = new QGridLayout(anim);
        // 0 to 3 are the four samples of the glow texture, the same range SetSample clamps to.
        sample_ = Spin(g, "Texture sample:", "1015", 0, 0, 3);
        duration_ = new QLineEdit(anim);
        duration_->setObjectName("1019");
        g->addWidget(new QLabel("Total anim duration (30 = 1sec):", anim), 1, 0);
        g->addWidget(duration_, 1, 1);
        phases_ = Spin(g, "Animation phases:", "1020", 2, 2, 19);
        property_ = new QComboBox(anim);
        property_->setObjectName("1016");
        for (const char* name : kPropertyNames) property_->addItem(name);
        g->addWidget(new QLabel("Property:", anim), 3, 0);
        g->addWidget(property_, 3, 1);

        auto* frame = new QWidget(anim);
        frame->setObjectName("1005");
        stack_ = new QStackedLayout(frame);
        options_ = new QListWidget(frame);
        options_->setObjectName("1007");
        QFont font = QApplication::font("QMenu");
        if (font.family().isEmpty()) {
            font = QFont("Arial Narrow");
            font.setPixelSize(13);
        }
        options_->setFont(font);
        // Rows must stand in the order of kOptionBits, because Connect and Refill use the row
        // number as index into it.
        for (const char* text : kOptionTexts) {
            auto* item = new QListWidgetItem(text, options_);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        curve_ = new CurveView(frame, editor_);
        stack_->addWidget(options_);
        stack_->addWidget(curve_);
        g->addWidget(frame, 4, 0, 1, 2);
        top->addWidget(anim);

        // Comes after all controls are made: adding the first property already changes that box's
        // index, and ShowProperty would then use stack_ and curve_ while they are still null.
        Connect();
        // Open picks the record from the selected objects, so it has to run before Refill shows
        // it.
        editor_.Open();
        Refill();
    }

private:
    template <typename F>
    void Button(QHBoxLayout* box, const char* text, const char* id, F action) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(id);
        box->addWidget(b);
        // The action goes first and Refill second, since creating, copying or deleting changes
        // both the list and the current record. The lambda keeps its own copy of the action, which
        // outlives this call.
        QObject::connect(b, &QPushButton::clicked, this, [this, action] {
            action();
            Refill();
        });
    }

    QSpinBox* Spin(QGridLayout* g, const char* label, const char* id, int row, int low, int high) {
        auto* s = new QSpinBox(this);
        s->setObjectName(id);
        s->setRange(low, high);
        g->addWidget(new QLabel(label, this), row, 0);
        g->addWidget(s, row, 1);
        return s;
    }

    void Connect() {
        // The signal activated comes from the user's choice only, not from setCurrentIndex in
        // Refill. The item data is the record's id, 0 for the entry that stands for no record.
        QObject::connect(combo_, &QComboBox::activated, this, [this](int index) {
            editor_.Choose(combo_->itemData(index).toUInt());
            Refill();
        });
        QObject::connect(combo_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
            if (filling_ || !editor_.Current()) return;
            // 63 is the room in the name field beside its terminator; SetName cuts again by bytes,
            // as one character can take several in UTF-8. The entry's text is set directly because
            // a Refill would clear the box while the user is typing.
            editor_.Rename(text.left(63).toStdString());
            combo_->setItemText(combo_->currentIndex(), text.left(63));
        });
        // valueChanged also fires when Refill sets the number, which is why filling_ is checked.
        QObject::connect(sample_, &QSpinBox::valueChanged, this, [this](int v) {
            if (!filling_) editor_.SetSample(v);
        });
        QObject::connect(phases_, &QSpinBox::valueChanged, this, [this](int v) {
            if (filling_) return;
            editor_.SetPhaseCount(static_cast<uint32_t>(v));
            // ShowProperty is enough to redraw the curve; Refill would jump back to the options
            // page.
            ShowProperty();
        });
        QObject::connect(duration_, &QLineEdit::editingFinished, this, [this] {
            if (filling_) return;
            // Text that is no number gives 0, which SetDuration raises to its minimum. The Refill
            // shows the duration that was really stored.
            editor_.SetDuration(duration_->text().toUInt());
            Refill();
        });
        QObject::connect(property_, &QComboBox::currentIndexChanged, this, [this](int) { ShowProperty(); });
        QObject::connect(options_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
            if (filling_) return;
            const int row = options_->row(item);
            if (row >= 0 && row < int(std::size(kOptionBits)))
                editor_.SetOption(kOptionBits[row], item->checkState() == Qt::Checked);
        });
    }

    // Rebuilds every control from the editor. While filling_ is set, the handlers that would write
    // a value back to the record do nothing.
    void Refill() {
        filling_ = true;
        combo_->clear();
        int chosen = 0;
        const DummyLightRecord* r = editor_.Current();
        for (const LightEntry& e : editor_.Entries()) {
            // The count before the entry is added is the index it will get. With no match, index 0
            // stays chosen, the entry for no record.
            if (r && e.id == r->id) chosen = combo_->count();
            combo_->addItem(QString::fromStdString(e.text), e.id);
        }
        combo_->setCurrentIndex(chosen);
        const bool on = r != nullptr;
        for (QWidget* w : std::initializer_list<QWidget*>{sample_, duration_, phases_, property_}) w->setEnabled(on);
        if (r) {
            property_->setCurrentIndex(0);
            duration_->setText(QString::number(r->duration));
            phases_->setValue(int(r->phaseCount));
            sample_->setValue(int(r->textureSample));
            for (int i = 0; i < options_->count(); ++i)
                options_->item(i)->setCheckState((r->options & kOptionBits[i]) ? Qt::Checked : Qt::Unchecked);
        }
        // Cleared before ShowProperty, which only switches pages and edits nothing.
        filling_ = false;
        ShowProperty();
    }

    // Shows the option list for row 0 and the curve for the others, and hides the frame while
    // there is no record.
    void ShowProperty() {
        const DummyLightRecord* r = editor_.Current();
        const int property = property_->currentIndex();
        stack_->parentWidget()->setVisible(r != nullptr);
        stack_->setCurrentWidget(property <= 0 ? static_cast<QWidget*>(options_) : curve_);
        curve_->Show(property);
    }

    DummyLightEditor editor_;
    QComboBox* combo_ = nullptr;
    QSpinBox* sample_ = nullptr;
    QLineEdit* duration_ = nullptr;
    QSpinBox* phases_ = nullptr;
    QComboBox* property_ = nullptr;
    QStackedLayout* stack_ = nullptr;
    QListWidget* options_ = nullptr;
    CurveView* curve_ = nullptr;
    // True while Refill sets the controls, to tell its changes from the user's.
    bool filling_ = false;
};

QWidget* CreateDummyLightSettings(tProcParams* params) {
    // intArg says whose settings are wanted; a null result means that the page is not this
    // renderer's.
    if (!params || params->intArg != static_cast<int>(kDummyLightId)) return nullptr;
    // Widgets need a QApplication; under a plain QCoreApplication, or none, the cast gives null
    // and no page is made.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    // The parent window travels in the file slot for this call.
    auto* parent = reinterpret_cast<QWidget*>(params->file);
    // A dialog with a parent is deleted along with it by Qt; without one, deleting it is up to the
    // caller.
    return new DummyLightDialog(parent);
}

}  // namespace

// The creator itself is local to this file, so its address is handed out here.
tSettingsCreator DummyLightSettingsCreator() { return CreateDummyLightSettings; }

}  // namespace sightline
