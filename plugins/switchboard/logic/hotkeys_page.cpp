/*
 * Builds the page's controls, fills them from the board and writes edits straight into the binding
 * entries of the board's table. Picking a tool asks ShowTool for its entries; picking an action
 * shows the entry at the same row, and changes to the key and option controls go back into that
 * entry. The shown entries are held as pointers into the table, so they must be fetched again
 * whenever ShowTool has run. A flag is raised while code sets the controls, so that the signals
 * this causes are not taken for user edits. The constructor leaves the lists empty, so
 * OnInitDialog has to run before there is anything to pick.
 */
#include "switchboard/logic/hotkeys_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include "dravel/plugin.h"
#include "dravel/state.h"
#include "platform/help.h"
#include "platform/profile.h"
#include "platform/prompt.h"
#include "sdk/levels.h"
#include "sdk/requests.h"

namespace switchboard {

namespace {

constexpr const char* kHelpTopic = "::/html/working/dialogs/hotkeys.htm";
constexpr const char* kPopupTopic = "::/popups/hotkeys.txt";

// The program's help file, in its folder as the program keeps it.
std::string HelpFile() { return std::string(CurrentState.programFolder) + "Help/Quillon.chm"; }

// actionNames_ is filled in this order, so an index found here also picks the translated text.
const char* const kActionOrder[] = {kJustSelect, kToggle, kLeftClick, kLeftRelease, kRightClick, kRightRelease};

// The virtual-key code travels as item data, independent of the text. N/A carries 0, the value of
// an unused half of tHotKey::modifiers.
void FillModifiers(QComboBox* box) {
    const std::pair<const char*, int> items[] = {
        {"N/A", 0}, {"Ctrl", VK_CONTROL_KEY}, {"Shift", VK_SHIFT_KEY}, {"Alt", VK_MENU_KEY}};
    for (const auto& [text, vk] : items) box->addItem(text, vk);
}

// findData gives -1 for a value the box does not hold, which leaves the box with nothing selected.
void SelectData(QComboBox* box, uint32_t value) { box->setCurrentIndex(box->findData(int(value))); }

// The id is kept as decimal text in the object name; ShowControlHelp parses it back to find the
// control's pop-up text.
template <class T>
T* WithId(int id, T* control) {
    control->setObjectName(QString::number(id));
    return control;
}

}  // namespace

CHotKeysPage::CHotKeysPage(tSwitchboard& board, tProcParams* params)
    : CPropertyPage(IDD_HOTKEYS_PAGE, "Hot Keys", kPageBranch), board_(board), params_(params) {
    auto* grid = new QGridLayout(this);
    tools_ = WithId(IDC_HK_TOOLS, new QListWidget(this));
    auto* emulates = new QGroupBox("Emulates:", this);
    auto* emulatesLayout = new QVBoxLayout(emulates);
    actions_ = WithId(IDC_HK_ACTIONS, new QListWidget(emulates));
    emulatesLayout->addWidget(actions_);
    modifier1_ = WithId(IDC_HK_MODIFIER1, new QComboBox(this));
    modifier2_ = WithId(IDC_HK_MODIFIER2, new QComboBox(this));
    key_ = WithId(IDC_HK_KEY, new QComboBox(this));
    active_ = WithId(IDC_HK_ACTIVE, new QPushButton("ACTIVE", this));
    active_->setCheckable(true);
    enabled_ = WithId(IDC_HK_ENABLED, new QPushButton("Disabled", this));
    enabled_->setCheckable(true);
    select_ = WithId(IDC_HK_SELECT, new QCheckBox("Selection of this tool", this));
    auto* summary = WithId(IDC_HK_SUMMARY, new QPushButton("Summary", this));
    auto* help = WithId(IDC_HK_HELP, new QPushButton("Help", this));
    grid->addWidget(tools_, 0, 0, 6, 1);
    grid->addWidget(emulates, 0, 1, 1, 6);
    grid->addWidget(new QLabel("Custom1:", this), 1, 1);
    grid->addWidget(modifier1_, 1, 2);
    grid->addWidget(new QLabel("+", this), 1, 3);
    grid->addWidget(new QLabel("Custom2:", this), 1, 4);
    grid->addWidget(modifier2_, 1, 5);
    grid->addWidget(new QLabel("+", this), 1, 6);
    grid->addWidget(new QLabel("Key:", this), 2, 1);
    grid->addWidget(key_, 2, 2);
    grid->addWidget(new QLabel("This hotkey (Enabled/Disabled): ", this), 3, 1, 1, 2);
    grid->addWidget(enabled_, 3, 3);
    grid->addWidget(select_, 4, 1, 1, 3);
    grid->addWidget(active_, 5, 1);
    grid->addWidget(summary, 5, 2);
    grid->addWidget(help, 5, 3);

    // Clearing and filling the list can also move the current row; without the filling_ test
    // SelectTool would run on a half-filled page.
    connect(tools_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!filling_) SelectTool(row);
    });
    connect(actions_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!filling_) SelectAction(row);
    });
    for (QComboBox* box : {modifier1_, modifier2_, key_})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { StoreKey(); });
    // The caption follows the button even while code sets it, but the entry is written only
    // outside filling.
    connect(enabled_, &QPushButton::toggled, this, [this](bool on) {
        SetEnabledCaption(on);
        if (tHotKey* k = Current(); k && !filling_) k->enabled = on;
    });
    connect(select_, &QCheckBox::toggled, this, [this](bool on) {
        if (tHotKey* k = Current(); k && !filling_) k->select = on;
    });
    // Needs no filling_ test: OnInitDialog sets the button from board_.active, so the same value
    // is written back.
    connect(active_, &QPushButton::toggled, this, [this](bool on) { board_.active = on; });
    connect(summary, &QPushButton::clicked, this, [this] { WriteSummaryFile(); });
    connect(help, &QPushButton::clicked, this, [this] { ShowHelp(); });
}

void CHotKeysPage::OnInitDialog() {
    sPlugin* plugins = nullptr;
    int count = 0;
    const tSystemRequest request = params_ ? params_->systemRequest : nullptr;
    // The answers come back through the two addresses, passed as integers. Without a request
    // function plugins stays null and the page is left unfilled.
    if (request)
        request(SR_GET_PLUGINS, 0, 0, reinterpret_cast<uintptr_t>(&plugins), reinterpret_cast<uintptr_t>(&count));
    if (board_.tools.empty() || !plugins || count == 0) return;

    filling_ = true;
    modifier1_->clear();
    modifier2_->clear();
    key_->clear();
    FillModifiers(modifier1_);
    FillModifiers(modifier2_);
    for (const auto& [name, vk] : KeyList(CurrentState.IsMode(MODE_PROGRAMMING) != 0))
        key_->addItem(QString::fromStdString(name), int(vk));
    tools_->clear();
    // One row for each tool in catalogue order, because SelectTool uses the row as an index into
    // board_.tools.
    for (const auto& tool : board_.tools) tools_->addItem(QString::fromStdString(tool->path));
    active_->setChecked(board_.active);
    Translate(request);
    actionNames_.clear();
    const std::string branch = kPageBranch;
    for (const char* name : kActionOrder) {
        // Starts as the untranslated name and is handed over by address, so a text the request
        // leaves alone is shown as it stands.
        std::string text = name;
        if (request)
            request(SR_TRANSLATE_TEXT, 0, 0, reinterpret_cast<uintptr_t>(&branch), reinterpret_cast<uintptr_t>(&text));
        actionNames_.push_back(text);
    }
    filling_ = false;
    // setCurrentRow signals only when the row changes; the direct call after it shows the first
    // tool's actions in either case.
    tools_->setCurrentRow(0);
    SelectTool(0);
}

void CHotKeysPage::OnOK() { board_.active = active_->isChecked(); }

void CHotKeysPage::SelectTool(int row) {
    if (row < 0 || size_t(row) >= board_.tools.size()) return;
    filling_ = true;
    actions_->clear();
    // ShowTool removes entries without a key from the table, so pointers kept from the previous
    // tool may no longer be valid. shown_ is replaced as a whole before Current() can read it.
    shown_ = ShowTool(board_, *board_.tools[size_t(row)]);
    for (tHotKey* k : shown_) {
        std::string text = k->action;
        // Matches by text and takes the translation at the same index: "Left button click" is at 2
        // and shows actionNames_[2]. The second bound keeps the raw name while actionNames_ is
        // still empty.
        for (size_t i = 0; i < std::size(kActionOrder) && i < actionNames_.size(); ++i)
            if (k->action == kActionOrder[i]) text = actionNames_[i];
        actions_->addItem(QString::fromStdString(text));
    }
    filling_ = false;
    // The signals were held back while filling, so the first action has to be shown explicitly.
    if (!shown_.empty()) SelectAction(0);
}

void CHotKeysPage::SelectAction(int row) {
    if (row < 0 || size_t(row) >= shown_.size()) return;
    // Keeps setCurrentRow from signalling back into this method; ShowAction then runs once,
    // whether the call came from the list or from code.
    filling_ = true;
    actions_->setCurrentRow(row);
    filling_ = false;
    ShowAction();
}

// Relies on the action list and shown_ having the same order. Gives null when no row is current
// (row -1), so callers must test the result.
tHotKey* CHotKeysPage::Current() {
    const int row = actions_->currentRow();
    return row >= 0 && size_t(row) < shown_.size() ? shown_[size_t(row)] : nullptr;
}

void CHotKeysPage::ShowAction() {
    tHotKey* k = Current();
    if (!k) {
        platform::messageBox(this, "Error!", "Error!", MB_OK);
        return;
    }
    // Each setter below signals. Without the flag, setting the first modifier would make StoreKey
    // overwrite this entry with the key still shown for the previous action.
    filling_ = true;
    // Splits what StoreKey joins: 0x00100011 shows 0x11 (Ctrl) in the first box and 0x10 (Shift)
    // in the second.
    SelectData(modifier1_, k->modifiers & 0xFFFF);
    SelectData(modifier2_, k->modifiers >> 16);
    SelectData(key_, k->key);
    enabled_->setChecked(k->enabled);
    SetEnabledCaption(k->enabled);
    select_->setChecked(k->select);
    filling_ = false;
}

void CHotKeysPage::StoreKey() {
    tHotKey* k = Current();
    if (!k || filling_) return;
    const uint32_t first = uint32_t(modifier1_->currentData().toInt());
    const uint32_t second = uint32_t(modifier2_->currentData().toInt());
    // Ctrl (17) first and Shift (16) second give 16 << 16 | 17 = 0x00100011. All three boxes are
    // stored together, whichever of them changed.
    k->modifiers = second << 16 | first;
    k->key = uint32_t(key_->currentData().toInt());
}

void CHotKeysPage::SetEnabledCaption(bool enabled) { enabled_->setText(enabled ? "Enabled" : "Disabled"); }

bool CHotKeysPage::WriteSummaryFile() {
    // Needed just to work out the path. The bindings come from the board, so the summary shows
    // edits made on the page a moment ago.
    platform::Profile profile;
    const std::string path = SummaryPath(profile);
    std::string error;
    if (!WriteSummary(board_, path, error)) {
        const std::string text = "The summary of hot keys could not be written to " + path + ":\n" + error;
        platform::messageBox(this, text.c_str(), "Error!", MB_OK | MB_ICONERROR);
        return false;
    }
    // Where no program opens text files, the user is told where the file is.
    std::string notice;
    // A failure to open still returns true, because the result tells whether the file was written.
    if (!OpenSummary(path, notice)) platform::messageBox(this, notice.c_str(), "Hot Keys", MB_OK | MB_ICONINFORMATION);
    return true;
}

void CHotKeysPage::ShowHelp() { platform::showHelpTopic(this, HelpFile(), kHelpTopic); }

void CHotKeysPage::ShowControlHelp(QWidget* control) {
    bool ok = false;
    const int id = control ? control->objectName().toInt(&ok) : 0;
    // A null control, or one whose object name is not a number, leaves ok false and shows nothing.
    // Ids from kFirstNoHelpControlId upwards have no pop-up text either.
    if (!ok || id <= 0 || id >= platform::kFirstNoHelpControlId) return;
    const QPoint at = QCursor::pos();
    platform::showContextHelp(this, HelpFile(), kPopupTopic, id, POINT{at.x(), at.y()});
}

void CHotKeysPage::keyPressEvent(QKeyEvent* event) {
    // Other keys go to the base class. F1 is accepted even when the focused control has no help,
    // so it does not travel on to the parent.
    if (event->key() != Qt::Key_F1) return CPropertyPage::keyPressEvent(event);
    ShowControlHelp(focusWidget());
    event->accept();
}

}  // namespace switchboard
