/*
 * Shows a material editor whose data lives in the logic object, with the widgets as a mirror of
 * its view. Build creates and registers the controls, Connect routes their signals to the logic,
 * mostly through Act, and Sync copies the view back into the widgets. While Sync runs, syncing_
 * makes the change handlers ignore the signals it causes, so a refresh is not taken for an edit.
 * accept and reject close through the logic, and RunMaterialEditorDialog does so itself if neither
 * ran.
 */
#include "ui/dialogs/material_editor_dialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "fennick/direct3d.h"
#include "platform/help.h"
#include "platform/prompt.h"
#include "ui/view/material_view.h"

using qlm::CMaterialEditorLogic;
using qlm::CServiceDialog;

namespace {

constexpr int kPreviewSize = 160;
constexpr std::array<const char*, MATERIAL_MAPS> kMapNames = {"Primary", "Reflection", "Bumpness", "Reserved"};

// Red is in the lowest byte, the reverse of the usual RRGGBB order: 0x000080FF is red 255, green
// 128, blue 0.
QColor FromColorRef(DWORD c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
DWORD ToColorRef(const QColor& c) { return DWORD(c.red()) | (DWORD(c.green()) << 8) | (DWORD(c.blue()) << 16); }

void SetSwatch(QWidget* w, const QColor& c) { w->setStyleSheet(QStringLiteral("background-color: %1;").arg(c.name())); }

// The colour button shows the colour as a picture on its face: a style
// sheet's background would be blended into the style's shading of the button.
void SetButtonColour(QPushButton* button, const QColor& c) {
    // The picture leaves a rim of 5 pixels on each side, so the 48 x 24 button gets a 38 x 14
    // face.
    constexpr int kBorder = 5;
    QPixmap face(button->size() - QSize(2 * kBorder, 2 * kBorder));
    face.fill(c);
    button->setIconSize(face.size());
    button->setIcon(QIcon(face));
}

void ShowList(QComboBox* box, const tMaterialListView& list) {
    // Refilling and selecting would emit currentIndexChanged, which the dialog treats as a choice
    // by the user.
    const QSignalBlocker block(box);
    // The count is the only test for a refill, so captions must not change while the count stays
    // the same.
    if (box->count() != static_cast<int>(list.items.size())) {
        box->clear();
        for (const std::string& item : list.items) box->addItem(ToQString(item));
    }
    box->setCurrentIndex(list.selection);
    box->setEnabled(list.enabled);
    box->setVisible(list.visible);
}

}  // namespace

CMaterialEditorDlg::CMaterialEditorDlg(const tDialogContext& context, CMaterialEditorLogic::tEnvironment environment,
                                       int* result, platform::Profile* profile, IViewHost* viewMenus)
    : CServiceDialog(context, IDD_MATERIAL_EDITOR, "Material Editor", kMaterialEditorPopups),
      logic_(std::move(environment), result),
      profile_(profile),
      helpFile_(context.helpFile) {
    setWindowTitle(QStringLiteral("Material Editor"));
    Build();
    // The result decides whether there is a preview; the steps from Connect on run either way, so
    // RefreshPreview has to test preview_ before using it.
    const bool complete = logic_.Setup();
    if (complete) {
        Translate();
        preview_ =
            new CMaterialView(logic_.Engine(), profile_, context.language, Control(IDC_MAT_PREVIEW_FRAME), viewMenus);
        SetId(preview_, IDC_MAT_PREVIEW);
        preview_->setGeometry(0, 0, kPreviewSize, kPreviewSize);
    }
    Connect();
    logic_.Show();
    Sync();
    RefreshPreview();
}

CMaterialEditorDlg::~CMaterialEditorDlg() = default;

// Registers the box under its id; Connect wires everything in lists_ and Sync looks boxes up
// there, so an id that Sync uses must have been added in Build. The caller places the box in the
// grid.
QComboBox* CMaterialEditorDlg::AddList(int id) {
    auto* box = new QComboBox(this);
    SetId(box, id);
    lists_[id] = box;
    return box;
}

// Same registration as AddList, but in sliders_. The range is set before Connect runs, so it
// triggers no handler.
QSlider* CMaterialEditorDlg::AddSlider(int id, int maximum) {
    auto* slider = new QSlider(Qt::Horizontal, this);
    SetId(slider, id);
    slider->setRange(0, maximum);
    sliders_[id] = slider;
    return slider;
}

void CMaterialEditorDlg::Build() {
    auto* grid = new QGridLayout(this);
    const auto label = [this](const char* text, int id = IDC_STATIC_TEXT) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        SetId(l, id);
        return l;
    };
    const auto button = [this](const char* text, int id) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        SetId(b, id);
        return b;
    };
    int row = 0;
    grid->addWidget(label("Material:"), row, 0);
    materials_ = new QComboBox(this);
    SetId(materials_, IDC_MAT_LIST);
    grid->addWidget(materials_, row, 1, 1, 2);
    grid->addWidget(button("Delete", IDC_MAT_DELETE), row, 3);
    grid->addWidget(button("Copy", IDC_MAT_COPY), row++, 4);
    grid->addWidget(label("Name:"), row, 0);
    name_ = new QLineEdit(this);
    SetId(name_, IDC_MAT_NAME);
    name_->setMaxLength(MATERIAL_NAME_SIZE);
    grid->addWidget(name_, row++, 1, 1, 4);

    colour_ = button("", IDC_MAT_COLOUR);
    colour_->setFixedSize(48, 24);
    grid->addWidget(label("Color:"), row, 0);
    grid->addWidget(colour_, row++, 1);
    const std::pair<int, const char*> sliders[] = {{IDC_MAT_RED, "Red:"},   {IDC_MAT_GREEN, "Green:"},
                                                   {IDC_MAT_BLUE, "Blue:"}, {IDC_MAT_SHINE, "Shine:"},
                                                   {IDC_MAT_SIZE, "Size:"}, {IDC_MAT_OPACITY, "Opacity:"}};
    // Shine and size run from 0 to 100, the colour parts and opacity from 0 to 255.
    for (const auto& [id, text] : sliders) {
        grid->addWidget(label(text), row, 0);
        grid->addWidget(AddSlider(id, id == IDC_MAT_SHINE || id == IDC_MAT_SIZE ? 100 : 255), row++, 1, 1, 3);
    }
    curve_ = new QLabel(this);
    SetId(curve_, IDC_MAT_CURVE);
    curve_->setFixedSize(50, 49);
    // row is 9 here, one past the opacity row, so the curve spans rows 6 to 8 beside shine, size
    // and opacity.
    grid->addWidget(curve_, row - 3, 4, 3, 1);

    grid->addWidget(label("Alpha type:"), row, 0);
    grid->addWidget(AddList(IDC_MAT_ALPHA_TYPE), row, 1);
    grid->addWidget(label("Compare:"), row, 2);
    grid->addWidget(AddList(IDC_MAT_COMPARE), row++, 3);
    grid->addWidget(label("Reference:"), row, 0);
    grid->addWidget(AddSlider(IDC_MAT_ALPHA_REF, 255), row, 1, 1, 2);
    alphaBar_ = new QLabel(this);
    SetId(alphaBar_, IDC_MAT_ALPHA_BAR);
    alphaBar_->setFixedSize(257, 14);
    grid->addWidget(alphaBar_, row++, 3, 1, 2);
    sourceLabel_ = label("Src. blend:", IDC_MAT_SRC_LABEL);
    grid->addWidget(sourceLabel_, row, 0);
    grid->addWidget(AddList(IDC_MAT_SRC_BLEND), row, 1);
    // Shares its cell with the source blend list; Sync shows or hides each by its own visible flag
    // in the view.
    grid->addWidget(AddList(IDC_MAT_USE_ALPHA), row, 1, 1, 2);
    destLabel_ = label("Dest. blend:", IDC_MAT_DEST_LABEL);
    grid->addWidget(destLabel_, row, 2);
    grid->addWidget(AddList(IDC_MAT_DEST_BLEND), row++, 3);

    keyControls_ = {label("Color key:", IDC_MAT_KEY_TEXT), label("", IDC_MAT_KEY_LOW_SWATCH),
                    button("Color...", IDC_MAT_KEY_LOW_COLOR)};
    keyHighControls_ = {label("High:", IDC_MAT_KEY_HIGH_TEXT), label("", IDC_MAT_KEY_HIGH_SWATCH),
                        button("Color...", IDC_MAT_KEY_HIGH_COLOR)};
    // Element 1 has to stay the swatch label made above, as the cast is not checked.
    keySwatch_ = static_cast<QLabel*>(keyControls_[1]);
    for (size_t i = 0; i < 3; ++i) {
        grid->addWidget(keyControls_[i], row, int(i));
        keyHighControls_[i]->setEnabled(false);
        // These controls get no grid cell and would otherwise appear in the dialog's corner when
        // it opens.
        keyHighControls_[i]->hide();
    }
    keySwatch_->setFixedSize(32, 16);
    ++row;

    for (int map = 0; map < MATERIAL_MAPS; ++map) {
        auto* check = new QCheckBox(QString::fromLatin1(kMapNames[size_t(map)]), this);
        SetId(check, kMapCheckIds[size_t(map)]);
        mapChecks_[size_t(map)] = check;
        mapButtons_[size_t(map)] = button(kLoadMapText, kMapButtonIds[size_t(map)]);
        // The label and list ids are counted up from the first map's id, so they must be
        // consecutive; the check box and button ids come from tables.
        blendLabels_[size_t(map)] = label("Blend type:", IDC_MAT_BLEND_LABEL + map);
        grid->addWidget(check, row, 0);
        grid->addWidget(mapButtons_[size_t(map)], row, 1);
        grid->addWidget(blendLabels_[size_t(map)], row, 2);
        grid->addWidget(AddList(IDC_MAT_OP_PRIMARY + map), row++, 3);
    }

    auto* frame = new QFrame(this);
    SetId(frame, IDC_MAT_PREVIEW_FRAME);
    frame->setFixedSize(kPreviewSize, kPreviewSize);
    frame->setFrameShape(QFrame::Box);
    grid->addWidget(frame, 0, 5, 6, 1);
    const char* bodyNames[] = {"Sphere", "Cylinder", "Cube"};
    for (int b = 0; b < 3; ++b) {
        bodies_[size_t(b)] = new QRadioButton(QString::fromLatin1(bodyNames[b]), this);
        SetId(bodies_[size_t(b)], IDC_MAT_SPHERE + b);
        grid->addWidget(bodies_[size_t(b)], 6 + b, 5);
    }

    auto* buttons = new QHBoxLayout;
    assign_ = button("Assign to selection", IDC_MAT_ASSIGN);
    for (QPushButton* b : {button("OK", IDOK), button("Cancel", IDCANCEL), button("&Apply changes", IDC_MAT_APPLY),
                           assign_, button("Help", IDC_MAT_HELP)})
        buttons->addWidget(b);
    ControlAs<QPushButton>(IDOK)->setDefault(true);
    grid->addLayout(buttons, row, 0, 1, 6);
}

void CMaterialEditorDlg::Connect() {
    connect(materials_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!syncing_) Act([&] { logic_.SelectMaterial(i); });
    });
    // Fires on Enter or when the field loses focus, not for each key, so a half-typed name does
    // not reach the logic.
    connect(name_, &QLineEdit::editingFinished, this, [this] {
        if (!syncing_) Act([&] { logic_.SetName(FromQString(name_->text())); });
    });
    // id = id makes a copy, because C++17 does not let a lambda capture a structured binding
    // directly.
    for (auto& [id, slider] : sliders_)
        connect(slider, &QSlider::valueChanged, this, [this, id = id](int v) {
            if (!syncing_) Act([&] { logic_.SetSlider(id, v); });
        });
    for (auto& [id, box] : lists_)
        connect(box, &QComboBox::currentIndexChanged, this, [this, id = id](int i) {
            if (!syncing_) Act([&] { logic_.SelectListItem(id, i); });
        });
    for (int map = 0; map < MATERIAL_MAPS; ++map) {
        connect(mapChecks_[size_t(map)], &QCheckBox::toggled, this, [this, map](bool on) {
            if (!syncing_) Act([&] { logic_.SetMapChecked(map, on); });
        });
        connect(mapButtons_[size_t(map)], &QPushButton::clicked, this,
                [this, map] { Act([&] { logic_.LoadMap(map); }); });
    }
    for (int b = 0; b < 3; ++b)
        connect(bodies_[size_t(b)], &QRadioButton::toggled, this, [this, b](bool on) {
            // toggled also comes from the button being switched off; just the one switched on
            // counts, so one choice makes one call.
            if (on && !syncing_) Act([&] { logic_.SetBody(b); });
        });
    connect(colour_, &QPushButton::clicked, this, &CMaterialEditorDlg::OnColourButton);
    connect(ControlAs<QPushButton>(IDC_MAT_KEY_LOW_COLOR), &QPushButton::clicked, this,
            &CMaterialEditorDlg::OnColorKey);
    connect(ControlAs<QPushButton>(IDC_MAT_DELETE), &QPushButton::clicked, this,
            [this] { Act([&] { logic_.Delete(); }); });
    connect(ControlAs<QPushButton>(IDC_MAT_COPY), &QPushButton::clicked, this, [this] { Act([&] { logic_.Copy(); }); });
    connect(assign_, &QPushButton::clicked, this, [this] { Act([&] { logic_.AssignToSelection(); }); });
    connect(ControlAs<QPushButton>(IDC_MAT_APPLY), &QPushButton::clicked, this, [this] { logic_.ApplyChanges(); });
    connect(ControlAs<QPushButton>(IDC_MAT_HELP), &QPushButton::clicked, this,
            [this] { platform::showHelpTopic(this, helpFile_, kMaterialEditorHelpTopic); });
    connect(ControlAs<QPushButton>(IDOK), &QPushButton::clicked, this, &CMaterialEditorDlg::accept);
    connect(ControlAs<QPushButton>(IDCANCEL), &QPushButton::clicked, this, &CMaterialEditorDlg::reject);
}

void CMaterialEditorDlg::Sync() {
    // Raised for the whole copy, because setters such as setCurrentIndex and setChecked emit the
    // same signals as the user's actions.
    syncing_ = true;
    const tMaterialEditorView& v = logic_.View();
    {
        // Clearing and refilling would move the current index to -1 and then 0 before the real
        // selection is set.
        const QSignalBlocker block(materials_);
        materials_->clear();
        for (const std::string& n : v.materialNames) materials_->addItem(ToQString(n));
        materials_->setCurrentIndex(v.materialSelection);
    }
    // setText moves the cursor to the end, so the field is left alone while the user is in it and
    // the text already matches.
    if (!name_->hasFocus() || name_->text() != ToQString(v.name)) name_->setText(ToQString(v.name));
    const std::pair<int, int> values[] = {
        {IDC_MAT_RED, v.red},   {IDC_MAT_GREEN, v.green},     {IDC_MAT_BLUE, v.blue},         {IDC_MAT_SHINE, v.shine},
        {IDC_MAT_SIZE, v.size}, {IDC_MAT_OPACITY, v.opacity}, {IDC_MAT_ALPHA_REF, v.alphaRef}};
    for (const auto& [id, value] : values) {
        const QSignalBlocker block(sliders_[id]);
        sliders_[id]->setValue(value);
    }
    sliders_[IDC_MAT_ALPHA_REF]->setEnabled(v.alphaRefEnabled);
    SetButtonColour(colour_, QColor(v.red, v.green, v.blue));
    ShowList(lists_[IDC_MAT_ALPHA_TYPE], v.alphaType);
    ShowList(lists_[IDC_MAT_COMPARE], v.compare);
    ShowList(lists_[IDC_MAT_SRC_BLEND], v.sourceBlend);
    ShowList(lists_[IDC_MAT_DEST_BLEND], v.destBlend);
    ShowList(lists_[IDC_MAT_USE_ALPHA], v.useAlpha);
    sourceLabel_->setText(ToQString(v.sourceLabel));
    sourceLabel_->setVisible(v.sourceLabelVisible);
    destLabel_->setVisible(v.destLabelVisible);
    for (int map = 0; map < MATERIAL_MAPS; ++map) {
        const size_t m = size_t(map);
        ShowList(lists_[IDC_MAT_OP_PRIMARY + map], v.mapOps[m]);
        const QSignalBlocker block(mapChecks_[m]);
        mapChecks_[m]->setChecked(v.mapChecked[m]);
        mapButtons_[m]->setEnabled(v.mapChecked[m]);
        mapButtons_[m]->setText(ToQString(v.mapButtonText[m]));
        blendLabels_[m]->setText(ToQString(v.blendTypeLabel));
    }
    alphaBar_->setVisible(v.alphaBarVisible);
    for (QWidget* w : keyControls_) w->setVisible(v.colorKeyVisible);
    for (int b = 0; b < 3; ++b) {
        // The blocker covers one button, but checking it makes Qt uncheck the previous one, whose
        // toggled signal can still go out; syncing_ and the handler's test of on absorb it.
        const QSignalBlocker block(bodies_[size_t(b)]);
        bodies_[size_t(b)]->setChecked(v.body == b);
    }
    assign_->setEnabled(v.assignEnabled);
    DrawIndicators();
    syncing_ = false;
}

void CMaterialEditorDlg::DrawIndicators() {
    const tMaterialEditorView& v = logic_.View();
    QPixmap curve(50, 49);
    curve.fill(palette().color(QPalette::Window));
    {
        // The inner block ends the painter before the pixmap is handed to the label.
        QPainter p(&curve);
        p.fillRect(QRect(2, 2, 46, 45), Qt::white);
        p.setPen(Qt::black);
        const tHighlightCurve c = HighlightCurve(v.shine, v.size);
        // Each half is drawn as lines from point to point, starting at index 1, so a half with
        // fewer than two points draws nothing.
        for (const std::vector<POINT>* half : {&c.right, &c.left})
            for (size_t i = 1; i < half->size(); ++i)
                p.drawLine((*half)[i - 1].x, (*half)[i - 1].y, (*half)[i].x, (*half)[i].y);
    }
    curve_->setPixmap(curve);
    if (v.alphaBarVisible) {
        QPixmap bar(257, 14);
        bar.fill(Qt::white);
        QPainter p(&bar);
        p.setPen(Qt::red);
        const int item = v.compare.selection;
        // The selected item's data plus one is the function passed on, so data 2 gives 3; with no
        // selection, or an item outside 0 to 7, it is 0.
        const DWORD func = item >= 0 && item < 8 ? static_cast<DWORD>(v.compare.data[size_t(item)] + 1) : 0;
        for (const RECT& r : AlphaBarMarks(func, v.alphaRef)) {
            // fillRect paints nothing at width 0, so a mark with equal left and right is drawn as
            // a line.
            if (r.left == r.right)
                p.drawLine(r.left, r.top, r.right, r.bottom);
            else
                p.fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), Qt::red);
        }
        // The painter has to be finished before the pixmap is used, as it would otherwise live on
        // to the end of the block.
        p.end();
        alphaBar_->setPixmap(bar);
    }
    if (v.colorKeyVisible) SetSwatch(keySwatch_, FromColorRef(v.colorKeyLow));
}

void CMaterialEditorDlg::RefreshPreview() {
    if (preview_) preview_->ShowMaterial(logic_.View().body, logic_.Current());
}

// chosen is written only after OK; both callers return early on false and leave the material
// alone.
bool CMaterialEditorDlg::ChooseColour(DWORD initial, DWORD& chosen) {
    QColorDialog dialog(FromColorRef(initial), this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (platform::runDialog(COLOR_DIALOG, &dialog, [&dialog] { return dialog.exec(); }) != IDOK) return false;
    chosen = ToColorRef(dialog.currentColor());
    return true;
}

void CMaterialEditorDlg::OnColourButton() {
    const tMaterialEditorView& v = logic_.View();
    DWORD c = 0;
    if (!ChooseColour(DWORD(v.red) | (DWORD(v.green) << 8) | (DWORD(v.blue) << 16), c)) return;
    Act([&] { logic_.SetColour(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); });
}

void CMaterialEditorDlg::OnColorKey() {
    DWORD c = 0;
    if (!ChooseColour(logic_.View().colorKeyLow, c)) return;
    Act([&] { logic_.SetColorKeyLow(c); });
}

void CMaterialEditorDlg::accept() {
    // OK can arrive while the focus is still in the name field and editingFinished has not fired,
    // so the typed name is handed over here, before OnOK.
    if (name_->hasFocus()) logic_.SetName(FromQString(name_->text()));
    // Marks the logic's closing call as made, so that RunMaterialEditorDialog does not make it
    // again.
    finished_ = true;
    done(logic_.OnOK());
}

void CMaterialEditorDlg::reject() {
    finished_ = true;
    done(logic_.OnCancel());
}

int RunMaterialEditorDialog(const tDialogContext& context, CMaterialEditorLogic::tEnvironment environment, int* result,
                            platform::Profile* profile, IViewHost* viewMenus) {
    CMaterialEditorDlg dialog(context, std::move(environment), result, profile, viewMenus);
    const int code = platform::runDialog(MATERIAL_EDITOR_DIALOG, &dialog, [&dialog] { return dialog.exec(); });
    // After accept or reject the code is already the logic's own, and a second call would close it
    // twice. If runDialog returned a code without either of them having run, the logic is closed
    // below to match that code.
    if (dialog.Finished()) return code;
    return code == IDOK ? dialog.Logic().OnOK() : dialog.Logic().OnCancel();
}
