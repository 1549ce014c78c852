/*
 * Shows a modal dialog with one button per game and returns the choice. A click stores its game in
 * the dialog and then ends it with kChosen; AskVrlGame reads the stored game only after that
 * result, so the preset value does not pass for an answer when the dialog is cancelled.
 */
#include "sportscar/game_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dravel_ui/control_ids.h"

namespace sportscar {
namespace {

// Must differ from the result of a closed dialog, which is 0 in Qt.
constexpr int kChosen = 1;

class CVrlGameDlg : public CPluginDialog {
public:
    CVrlGameDlg(QWidget* parent, tSystemRequest request)
        : CPluginDialog(parent, IDD_VRL_GAME, VRL_GAME_DIALOG, VRL_GAME_BRANCH) {
        setWindowTitle(QStringLiteral("Import/Export format type:"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Choose game typfe for the specified file:"), this));
        auto* buttons = new QHBoxLayout;
        AddButton(buttons, IDC_SPORTS_CAR_GT, "Sport Cars GT (SCGT)", vrlfile::kSportsCarGT);
        AddButton(buttons, IDC_FORMULA_ONE_2000, "Formula One 2000 (F1-2000)", vrlfile::kFormulaOne2000);
        layout->addLayout(buttons);
        // Comes last, when the labels and the buttons with their control ids exist.
        Translate(request);
    }
    vrlfile::Game game = vrlfile::kSportsCarGT;

private:
    void AddButton(QHBoxLayout* layout, int id, const char* text, vrlfile::Game value) {
        auto* button = new QPushButton(QString::fromUtf8(text), this);
        SetControlId(button, id);
        layout->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, value] {
            // Stored before done() ends the dialog, since the caller reads it right afterwards.
            game = value;
            done(kChosen);
        });
    }
};

}  // namespace

std::optional<vrlfile::Game> AskVrlGame(QWidget* parent, tSystemRequest request) {
    CVrlGameDlg dialog(parent, request);
    if (dialog.DoModal() != kChosen) return std::nullopt;
    return dialog.game;
}

}  // namespace sportscar
