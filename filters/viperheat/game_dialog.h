// "Chose MOD file format:": one button per game, each ending the dialog
// with 1.
#pragma once
#include "dravel_ui/plugin_dialog.h"
#include "viperheat/scene_adapter.h"

namespace viperheat {

constexpr int IDD_MOD_GAME = 101;
constexpr const char* MOD_GAME_DIALOG = "IDD_MOD_GAME";
constexpr const char* MOD_GAME_BRANCH = "Filters\\viperheat\\Game Dialog";
constexpr int IDC_VIPER_RACING = 1000;
constexpr int IDC_NASCAR_HEAT = 1001;

struct GameChoice {
    bool chosen = false;       // a game button ended the dialog
    Game game = kViperRacing;  // the preset when none was pressed
};

// Runs the dialog over `parent`, translated through `request`.
GameChoice AskModGame(QWidget* parent, tSystemRequest request);

}  // namespace viperheat
