/*
 * Asks in a modal dialog which game a MOD file is for. A button stores its game in the dialog and
 * ends it with kChosen; AskModGame compares the dialog's result with that code and hands back the
 * game together with whether a button was pressed.
 */
#include "viperheat/game_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "dravel_ui/control_ids.h"

namespace viperheat {
namespace {

constexpr int kChosen = 1;

class CModGameDlg : public CPluginDialog {
public:
    CModGameDlg(QWidget* parent, tSystemRequest request)
        : CPluginDialog(parent, IDD_MOD_GAME, MOD_GAME_DIALOG, MOD_GAME_BRANCH) {
        setWindowTitle(QStringLiteral("Chose MOD file format:"));
        auto* layout = new QHBoxLayout(this);
        AddButton(layout, IDC_VIPER_RACING, "Viper Racing", kViperRacing);
        AddButton(layout, IDC_NASCAR_HEAT, "Nascar Heat", kNascarHeat);
        Translate(request);
    }
    Game game = kViperRacing;

private:
    void AddButton(QHBoxLayout* layout, int id, const char* text, Game value) {
        auto* button = new QPushButton(QString::fromUtf8(text), this);
        SetControlId(button, id);
        layout->addWidget(button);
        // value is captured by copy, because the click comes long after AddButton has returned.
        // game is set before done() so that it stands when DoModal returns.
        connect(button, &QPushButton::clicked, this, [this, value] {
            game = value;
            done(kChosen);
        });
    }
};

}  // namespace

GameChoice AskModGame(QWidget* parent, tSystemRequest request) {
    CModGameDlg dialog(parent, request);
    GameChoice choice;
    choice.chosen = dialog.DoModal() == kChosen;
    choice.game = choice.chosen ? dialog.game : kViperRacing;
    return choice;
}

}  // namespace viperheat
