// Dialog 105 "Import/Export format type:": which game an export writes for.
#pragma once

class QWidget;

namespace highstakes {

constexpr const char* GAME_DIALOG = "IDD_FCE_GAME";
constexpr int IDC_GAME_NFS4 = 1050;
constexpr int IDC_GAME_MCO = 1051;

enum GameChoice { GAME_NONE = 0, GAME_NFS4 = 1, GAME_MCO = 2 };

// Runs the dialog: 1 "Need for Speed 4", 2 "Motor City OnLine", 0 when it was
// closed without a button (or there is no widget application).
int AskGameType(QWidget* parent);

}  // namespace highstakes
