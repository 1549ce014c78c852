// "Import/Export format type:": one button per game, each ending the dialog
// with 1; any other way out cancels.
#pragma once
#include <optional>

#include "dravel_ui/plugin_dialog.h"
#include "sportscar/vrl_file.h"

namespace sportscar {

constexpr int IDD_VRL_GAME = 101;
constexpr const char* VRL_GAME_DIALOG = "IDD_VRL_GAME";
constexpr const char* VRL_GAME_BRANCH = "Filters\\sportscar\\Game Dialog";
constexpr int IDC_SPORTS_CAR_GT = 1000;
constexpr int IDC_FORMULA_ONE_2000 = 1001;

// The game chosen; none when the dialog was cancelled.
std::optional<vrlfile::Game> AskVrlGame(QWidget* parent, tSystemRequest request);

}  // namespace sportscar
