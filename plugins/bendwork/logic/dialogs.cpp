/*
 * Builds four modal dialogs from Qt widgets and runs them on objects the caller passes in. The
 * functions at the end check that widgets can exist, make the dialog on the stack, call Translate
 * and DoModal, and turn the result into a return code. The dialogs differ in when their input
 * takes effect: the normals and uniter dialogs write to the caller's object while they are open,
 * whereas the reorder dialog writes its options only on OK. The uniter and question dialogs are
 * linked by one static pointer, which lets a question raised during uniting belong to the dialog
 * that started it.
 */
#include "bendwork/logic/dialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>
#include <cstdio>

#include "bendwork/logic/faces_reorder.h"
#include "bendwork/logic/normals_tuner.h"
#include "bendwork/logic/procedures.h"
#include "bendwork/logic/uniter.h"
#include "dravel/global.h"
#include "dravel/numbers.h"
#include "dravel_ui/plugin_dialog.h"
#include "platform/help.h"
#include "platform/prompt.h"

namespace bendwork {

const char* const kFacesReorderHelpText =
    "\tFaces Reorder tool changes the order of faces in object. It does not modify geometry but affects rendering "
    "of the object. For example, faces of interior might not be visible behind semi-transparent glasses, while "
    "these faces should be visible. It might happen if glasses goes \"before\" interior. So, to fix it, you should "
    "make the glasses go \"after\" interior or even be \"last\" in the set of faces.\r\n\t\"Selection First\" - "
    "makes selected faces first in the object, so these faces are rendered before all other faces\r\n\t\"Selection "
    "Last\" - makes selected faces last in the object, so these faces are rendered after all other "
    "faces\r\n\t\"Transparent First\" - forces transparent faces (and faces with semi-transparent feature) be "
    "rendered first\r\n\t\"Transparent Last\" - forces transparent faces be rendered last (to fix glasses "
    "effect)\r\n\tRecalculation for \"No-ZBuffer mode\" reorders the faces so polygons appears in best order to be "
    "properly rendered even on cards without Z-Buffer\r\n\r\n\tNote: Some of these reorders might not be visible in "
    "3DView when \"Per-Faces render\" mode is switched ON.";

// A null unit name leaves the number followed by a single space.
std::string DistanceLabel(float threshold, const char* unitName) {
    // The status bar's form, whatever the desktop's locale.
    return FormatFixed(double(threshold), 3) + " " + (unitName ? unitName : "");
}

std::string AngleLabel(int angle) {
    // Room enough for the largest case: ten digits, " degrees" and the terminator take 19
    // characters.
    char text[32];
    std::snprintf(text, sizeof text, "%u degrees", static_cast<unsigned>(angle));
    return text;
}

namespace {

// Null when there is no main window or it is not a widget; the dialogs then have no parent, and
// the uniter dialog does not hide itself while it works.
QWidget* MainWidget() { return qobject_cast<QWidget*>(platform::mainWindow()); }
// Qt aborts the process when a QWidget is made without a QApplication, and a bare QCoreApplication
// is not enough. The entry points below therefore ask this before they construct a dialog.
bool HaveWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// A dialog of the plug-in with its resource id as its own name.
class CBendworkDialog : public CPluginDialog {
public:
    // The caption is read as UTF-8. The base constructor gets the main window as parent, which
    // CQuestionDlg may replace afterwards.
    CBendworkDialog(int id, const char* name, const char* caption, const char* branch)
        : CPluginDialog(MainWidget(), id, name, branch) {
        setWindowTitle(QString::fromUtf8(caption));
    }
    // Hands back the pointer it was given, with its own type, so a control can be created,
    // numbered and stored in one expression.
    template <class T>
    T* Add(T* control, int id) {
        SetId(control, id);
        return control;
    }
    QPushButton* Button(const char* text, int id) { return Add(new QPushButton(QString::fromUtf8(text), this), id); }
    // The range is set here, before a caller sets a value, because QSlider clamps values to the
    // range it has at that moment.
    QSlider* Slider(int id, int lo, int hi, int tick) {
        auto* s = Add(new QSlider(Qt::Horizontal, this), id);
        s->setRange(lo, hi);
        s->setTickInterval(tick);
        s->setTickPosition(QSlider::TicksBelow);
        return s;
    }
    // OK, Cancel and Help in a row.
    QHBoxLayout* StandardButtons(const std::function<void()>& help) {
        // The row has no parent yet: the caller must add it to its layout, which then owns it. The
        // buttons belong to the dialog already.
        auto* row = new QHBoxLayout;
        QPushButton* ok = Button("OK", IDOK);
        QPushButton* cancel = Button("Cancel", IDCANCEL);
        QPushButton* helpButton = Button("Help", 9);
        ok->setDefault(true);
        // done() is virtual, so OK and Cancel both pass through a derived class's override;
        // CFacesReorderDlg relies on this to collect its choices.
        connect(ok, &QPushButton::clicked, this, [this] { done(IDOK); });
        connect(cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
        connect(helpButton, &QPushButton::clicked, this, help);
        row->addWidget(ok);
        row->addWidget(cancel);
        row->addWidget(helpButton);
        return row;
    }
};

// ---- Normals Tuner ----

class CNormalsTunerDlg : public CBendworkDialog {
public:
    // Edits the tuner live, so `tuner` must outlive the dialog. Nothing here puts the normals back
    // on Cancel; the caller learns of it from the return code, and tNormalsTuner::Restore can
    // write the captured normals back.
    CNormalsTunerDlg(tNormalsTuner& tuner, std::function<void()> changed)
        : CBendworkDialog(18002, kNormalsTunerDialog, "Normals Tuner", "Quillon\\Normals Tuner"),
          tuner_(tuner),
          changed_(std::move(changed)) {
        auto* layout = new QVBoxLayout(this);
        auto* axes = new QGroupBox(QStringLiteral("Apply modifications in axis:"), this);
        auto* axesRow = new QHBoxLayout(axes);
        const char* names[] = {"X", "Y", "Z"};
        for (int a = 0; a < 3; ++a) {
            radio_[a] = Add(new QRadioButton(QString::fromUtf8(names[a]), axes), 18101 + a);
            axesRow->addWidget(radio_[a]);
            // clicked comes from the user's action and not from setChecked, so choosing the first
            // axis further down does not run AxisClicked.
            connect(radio_[a], &QRadioButton::clicked, this, [this, a] { AxisClicked(a); });
        }
        lock_ = Add(new QCheckBox(QStringLiteral("Lock Axis (modify all: X, Y and Z)"), this), 18012);
        connect(lock_, &QCheckBox::clicked, this, [this] { LockClicked(); });
        auto* sources = new QGroupBox(QStringLiteral("Normals Sources:"), this);
        auto* grid = new QGridLayout(sources);
        const char* labels[] = {"Current:", "Calculation:", "Projection:"};
        for (int s = 0; s < 3; ++s) {
            grid->addWidget(new QLabel(QString::fromUtf8(labels[s]), sources), s, 0);
            slider_[s] = Slider(18016 + s, 0, 100, 10);
            percent_[s] = Add(new QLabel(sources), 18019 + s);
            grid->addWidget(slider_[s], s, 1);
            grid->addWidget(percent_[s], s, 2);
            // valueChanged also fires for setValue, unlike clicked. The flag keeps ShowWeights
            // from being taken for the user moving a slider.
            connect(slider_[s], &QSlider::valueChanged, this, [this] {
                if (!filling_) Update();
            });
        }
        layout->addWidget(axes);
        layout->addWidget(lock_);
        layout->addWidget(sources);
        layout->addLayout(
            StandardButtons([this] { platform::showHelpTopic(this, AppHelpFile(), kNormalsTunerTopic); }));
        // Start: 100, 0, 0 on X, locked.
        radio_[0]->setChecked(true);
        lock_->setChecked(true);
        ShowWeights(0);
        // Checking the box in code emitted no clicked signal, so its handler is called by hand. It
        // locks the tuner, disables the axis buttons and applies the weights once, which means
        // normals are written and `changed` runs before the dialog is shown.
        LockClicked();
    }

private:
    // Loads the sliders from one axis of the tuner without writing anything back. Without
    // filling_, the first setValue would run Update while the other two sliders still showed the
    // previous axis, and that mixture would be stored as the new weights.
    void ShowWeights(int axis) {
        const tSourceWeights& w = tuner_.Weights(axis);
        filling_ = true;
        slider_[0]->setValue(w.current);
        slider_[1]->setValue(w.calculation);
        slider_[2]->setValue(w.projection);
        filling_ = false;
    }
    // Locking makes the tuner average the three axes, so the sliders must be reloaded afterwards;
    // axis 0 will do because all three are then equal. On unlocking they can stay as they are,
    // since the axes shared the same weights while locked.
    void LockClicked() {
        const bool on = lock_->isChecked();
        for (QRadioButton* r : radio_) r->setEnabled(!on);
        tuner_.SetLocked(on);
        if (on) ShowWeights(0);
        Update();
    }
    // The edited axis has to change first: Update writes the sliders to whichever axis the tuner
    // is editing, and ShowWeights must have loaded that axis by then.
    void AxisClicked(int a) {
        tuner_.SetEditedAxis(a);
        ShowWeights(a);
        Update();
    }
    // Pushes the sliders into the tuner and from there to the object. The percentages are read
    // after SetWeights because they are computed from the stored weights: sliders at 100, 50 and
    // 50 show 50%, 25% and 25%. The callback comes last so that it sees the new normals.
    void Update() {
        tuner_.SetWeights(slider_[0]->value(), slider_[1]->value(), slider_[2]->value());
        for (int s = 0; s < 3; ++s) percent_[s]->setText(QString::number(tuner_.Percent(s)) + QStringLiteral("%"));
        tuner_.Apply();
        if (changed_) changed_();
    }

    tNormalsTuner& tuner_;
    std::function<void()> changed_;
    QRadioButton* radio_[3] = {};
    QCheckBox* lock_ = nullptr;
    QSlider* slider_[3] = {};
    QLabel* percent_[3] = {};
    // True only while ShowWeights is moving the sliders.
    bool filling_ = false;
};

// ---- Faces Reorder ----

class CFacesReorderDlg : public CBendworkDialog {
public:
    // Starts from fixed defaults and does not show what `options` held before. Both "Use" boxes
    // begin unchecked, with the radio buttons below them preset but disabled.
    explicit CFacesReorderDlg(tReorderOptions& options)
        : CBendworkDialog(18013, kFacesReorderDialog, "Polygons Reorder", "Quillon\\Polygons Reorder"),
          options_(options) {
        auto* layout = new QVBoxLayout(this);
        auto* selection = new QGroupBox(QStringLiteral("Selection:"), this);
        auto* selRow = new QHBoxLayout(selection);
        useSelection_ = Add(new QCheckBox(QStringLiteral("Use:"), selection), 18110);
        // Radio buttons with the same parent exclude one another. Giving each pair its own group
        // box keeps the selection choice independent of the transparency choice.
        selFirst_ = Add(new QRadioButton(QStringLiteral("Selection First"), selection), 18111);
        selLast_ = Add(new QRadioButton(QStringLiteral("Selection Last"), selection), 18112);
        selRow->addWidget(useSelection_);
        selRow->addWidget(selFirst_);
        selRow->addWidget(selLast_);
        auto* transparency = new QGroupBox(QStringLiteral("Transparency:"), this);
        auto* trRow = new QHBoxLayout(transparency);
        useTransparency_ = Add(new QCheckBox(QStringLiteral("Use:"), transparency), 18113);
        trFirst_ = Add(new QRadioButton(QStringLiteral("Transparent First"), transparency), 18114);
        trLast_ = Add(new QRadioButton(QStringLiteral("Transparent Last"), transparency), 18115);
        trRow->addWidget(useTransparency_);
        trRow->addWidget(trFirst_);
        trRow->addWidget(trLast_);
        depth_ = Add(new QCheckBox(QStringLiteral("Recalculate for no Z-Buffer rendering"), this), 18116);
        selFirst_->setChecked(true);
        trLast_->setChecked(true);
        for (QRadioButton* r : {selFirst_, selLast_, trFirst_, trLast_}) r->setEnabled(false);
        connect(useSelection_, &QCheckBox::clicked, this, [this](bool on) {
            selFirst_->setEnabled(on);
            selLast_->setEnabled(on);
        });
        connect(useTransparency_, &QCheckBox::clicked, this, [this](bool on) {
            trFirst_->setEnabled(on);
            trLast_->setEnabled(on);
        });
        layout->addWidget(selection);
        layout->addWidget(transparency);
        layout->addWidget(depth_);
        layout->addLayout(StandardButtons(
            [this] { platform::messageBox(this, kFacesReorderHelpText, "Info:", MB_OK | MB_ICONINFORMATION); }));
    }
    // Collects the choices before the base class closes the dialog. A radio button counts only
    // when its "Use" box is checked: "Transparent Last" is preset, yet transparentLast stays false
    // until "Use:" is ticked. OK overwrites all five options, and any other code leaves them
    // untouched.
    void done(int code) override {
        if (code == IDOK) {
            options_.selectionFirst = useSelection_->isChecked() && selFirst_->isChecked();
            options_.selectionLast = useSelection_->isChecked() && selLast_->isChecked();
            options_.transparentFirst = useTransparency_->isChecked() && trFirst_->isChecked();
            options_.transparentLast = useTransparency_->isChecked() && trLast_->isChecked();
            options_.depthOrder = depth_->isChecked();
        }
        CBendworkDialog::done(code);
    }

private:
    tReorderOptions& options_;
    QCheckBox* useSelection_;
    QRadioButton* selFirst_;
    QRadioButton* selLast_;
    QCheckBox* useTransparency_;
    QRadioButton* trFirst_;
    QRadioButton* trLast_;
    QCheckBox* depth_;
};

// ---- Auto Vertex Uniter ----

class CUniterDlg : public CBendworkDialog {
public:
    // Keeps a reference to the settings, which must outlive the dialog, but its own copy of the
    // hooks.
    CUniterDlg(tUniterSettings& settings, const tUniterDialogHooks& hooks)
        : CBendworkDialog(18000, kUniterDialog, "Automatic Vertex Uniter", "Quillon\\Automatic Vertex Uniter"),
          settings_(settings),
          hooks_(hooks) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Precision of distance between vertices:"), this));
        radius_ = Slider(18000, 0, 100, 5);
        distance_ = Add(new QLabel(this), 18007);
        layout->addWidget(radius_);
        layout->addWidget(distance_);
        layout->addWidget(new QLabel(QStringLiteral("Normals angle maximum difference:"), this));
        angle_ = Slider(18001, 0, 180, 15);
        degrees_ = Add(new QLabel(this), 18002);
        layout->addWidget(angle_);
        layout->addWidget(degrees_);
        surpress_ = Add(new QCheckBox(QStringLiteral("Surpress confirmation dialog"), this), 18003);
        resident_ = Add(new QCheckBox(QStringLiteral("Stay Residental"), this), 18004);
        calculate_ = Add(new QCheckBox(QStringLiteral("Auto-Calculate Normals"), this), 18006);
        perform_ = Button("Perform Uniting now", 18005);
        undo_ = Button("&Undo", 18011);
        for (QWidget* w : std::initializer_list<QWidget*>{surpress_, resident_, calculate_, perform_, undo_})
            layout->addWidget(w);
        auto* buttons = StandardButtons([this] { platform::showHelpTopic(this, AppHelpFile(), kUniterTopic); });
        // StandardButtons returns only the row, so the Cancel button is looked up by its id. This
        // must follow that call, which creates the button.
        cancel_ = qobject_cast<QPushButton*>(Control(IDCANCEL));
        layout->addLayout(buttons);

        // The stored values go into the controls before the signals are connected. Were Labels
        // already connected, setting the radius would make it save the angle slider's initial 0
        // over settings_.angle before that was read.
        surpress_->setChecked(settings_.surpress);
        resident_->setChecked(settings_.resident);
        calculate_->setChecked(settings_.calculate);
        radius_->setValue(settings_.radius);
        angle_->setValue(settings_.angle);
        perform_->setEnabled(hooks_.performEnabled);
        undo_->setEnabled(false);
        // Also writes the slider values back, so a setting outside the slider's range is clamped
        // just by opening the dialog: an angle of 200 becomes 180.
        Labels();

        connect(radius_, &QSlider::valueChanged, this, [this] { Labels(); });
        connect(angle_, &QSlider::valueChanged, this, [this] { Labels(); });
        connect(surpress_, &QCheckBox::clicked, this, [this](bool on) { settings_.surpress = on; });
        connect(calculate_, &QCheckBox::clicked, this, [this](bool on) { settings_.calculate = on; });
        connect(resident_, &QCheckBox::clicked, this, [this](bool on) {
            settings_.resident = on;
            if (hooks_.residentChanged) hooks_.residentChanged(on);
        });
        connect(perform_, &QPushButton::clicked, this, [this] { Perform(); });
        connect(undo_, &QPushButton::clicked, this, [this] { Undo(); });
    }

private:
    // Saves both sliders and then rewrites both texts. The radius has to be stored first because
    // DistanceThreshold() is asked of the settings, not of the slider.
    void Labels() {
        settings_.radius = radius_->value();
        settings_.angle = angle_->value();
        degrees_->setText(QString::fromStdString(AngleLabel(settings_.angle)));
        distance_->setText(QString::fromStdString(DistanceLabel(settings_.DistanceThreshold(), Global.unitName)));
    }
    // Runs the uniting with the dialog still in its modal loop. Unless confirmations are
    // surpressed, the dialog leaves the screen for the duration and the main window comes to the
    // front.
    void Perform() {
        const bool hide = !settings_.surpress && MainWidget();
        if (hide) {
            MainWidget()->activateWindow();
            MainWidget()->raise();
            // QDialog's own hide would end the exec() the dialog runs in: the
            // dialog is only taken off the screen, and shown again below.
            QWidget::setVisible(false);
        }
        // Set only around the hook, so that questions asked from inside it are parented to this
        // dialog and not to the main window.
        questionOwner_ = this;
        // A missing hook counts as nothing to undo.
        const bool undoable = hooks_.perform && hooks_.perform();
        if (undoable) undo_->setEnabled(true);
        // After a run Cancel is turned off whether or not undo applies; Undo() turns it on again
        // once the hook reports nothing left.
        if (cancel_) cancel_->setEnabled(false);
        if (hide) setVisible(true);
        questionOwner_ = nullptr;
    }
    // The hook returns true while further steps can be undone, so the button may be pressed
    // several times. On false, or without a hook, the two buttons swap back to their state before
    // the run.
    void Undo() {
        const bool still = hooks_.undo && hooks_.undo();
        if (!still) {
            undo_->setEnabled(false);
            if (cancel_) cancel_->setEnabled(true);
        }
    }

public:
    // Static because the question is opened through AskUniterQuestion, which has no access to the
    // uniter dialog. Null except while Perform() is running its hook.
    static QWidget* questionOwner_;

private:
    tUniterSettings& settings_;
    tUniterDialogHooks hooks_;
    QSlider* radius_;
    QSlider* angle_;
    QLabel* distance_;
    QLabel* degrees_;
    QCheckBox* surpress_;
    QCheckBox* resident_;
    QCheckBox* calculate_;
    QPushButton* perform_;
    QPushButton* undo_;
    QPushButton* cancel_ = nullptr;
};

QWidget* CUniterDlg::questionOwner_ = nullptr;

class CQuestionDlg : public CBendworkDialog {
public:
    // Shows all five buttons and disables those whose bit is absent from `mask`. A mask of 0x1100,
    // for example, leaves only "Yes to all" and "Yes" usable.
    CQuestionDlg(const char* text, unsigned mask)
        : CBendworkDialog(18001, kQuestionDialog, "Question", "Quillon\\Question") {
        // The window flags are passed along because setParent without them would clear the window
        // type and turn the dialog into a child widget inside its owner.
        if (CUniterDlg::questionOwner_) setParent(CUniterDlg::questionOwner_, windowFlags());
        auto* layout = new QVBoxLayout(this);
        auto* row = new QHBoxLayout;
        QLabel* icon = Add(new QLabel(this), 18010);
        icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
        row->addWidget(icon);
        row->addWidget(Add(new QLabel(QString::fromUtf8(text ? text : ""), this), 18009));
        layout->addLayout(row);
        auto* buttons = new QHBoxLayout;
        // Ties each caption to the code the dialog returns and to the mask bit that enables it.
        // The codes must agree with the switch in AskUniterQuestion.
        struct {
            const char* text;
            int id;
            unsigned bit;
        } const entries[] = {{"Yes to all", 1, 0x1000},
                             {"Yes", 2, 0x100},
                             {"No", 3, 0x10},
                             {"No to all", 4, 0x1},
                             {"No, disable them", 8, 0x10000}};
        for (const auto& e : entries) {
            QPushButton* b = Button(e.text, e.id);
            b->setEnabled((mask & e.bit) != 0);
            // Copied for the lambda, which runs long after `entries` has gone out of scope.
            const int code = e.id;
            connect(b, &QPushButton::clicked, this, [this, code] { done(code); });
            buttons->addWidget(b);
            if (code == 1) b->setDefault(true);
        }
        layout->addLayout(buttons);
    }
    // Esc and the close box answer "Yes".
    void reject() override { done(2); }
};

}  // namespace

// Reports any result other than IDOK as IDCANCEL. By then the tuner has already been changed,
// whichever code is returned.
int RunNormalsTunerDialog(tNormalsTuner& tuner, const std::function<void()>& changed, tSystemRequest request) {
    if (!HaveWidgets()) return IDCANCEL;
    CNormalsTunerDlg dialog(tuner, changed);
    dialog.Translate(request);
    return dialog.DoModal() == IDOK ? IDOK : IDCANCEL;
}

int RunFacesReorderDialog(tReorderOptions& options, tSystemRequest request) {
    if (!HaveWidgets()) return IDCANCEL;
    CFacesReorderDlg dialog(options);
    dialog.Translate(request);
    return dialog.DoModal() == IDOK ? IDOK : IDCANCEL;
}

// Passes DoModal's code on as it is. The settings are edited in place, so the code does not tell
// whether they changed.
int RunUniterDialog(tUniterSettings& settings, const tUniterDialogHooks& hooks, tSystemRequest request) {
    if (!HaveWidgets()) return IDCANCEL;
    CUniterDlg dialog(settings, hooks);
    dialog.Translate(request);
    return dialog.DoModal();
}

int AskUniterQuestion(const char* text, unsigned mask, tSystemRequest request) {
    // The same answer as closing the dialog: without widgets, a question counts as "Yes".
    if (!HaveWidgets()) return 2;
    CQuestionDlg dialog(text, mask);
    dialog.Translate(request);
    const int code = dialog.DoModal();
    // Only the four other button codes pass through; anything else DoModal returns, such as 0,
    // becomes 2.
    switch (code) {
        case 1:
        case 3:
        case 4:
        case 8: return code;
        default: return 2;
    }
}

}  // namespace bendwork
