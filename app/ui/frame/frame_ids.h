// The main frame's own command ids (the framework's and the accelerators'
// beside the frame commands of ui/commands/frame_commands.h) and the sizes
// of its status bar, tick and recent-file list.
#pragma once

constexpr int kStatusPaneCount = 5;
constexpr int kTickPeriodMs = 30;
constexpr int ID_APP_EXIT_ITEM = 57665;
constexpr int ID_VIEW_STATUS_BAR = 59393;
constexpr int ID_RECENT_FILE_FIRST = 57616;
constexpr int kRecentFileCount = 5;
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_HELP_FINDER = 57667;
constexpr int ID_CONTEXT_HELP = 57669;
constexpr int ID_HELP_CONTENTS = 57670;
constexpr int ID_NEXT_PANE = 57680;
constexpr int ID_PREV_PANE = 57681;
// M has an accelerator whose command nothing handles: the key is taken.
constexpr int ID_ACCELERATOR_M = 4330;
// The command of an accelerator's action (apart from the menu items' ids).
constexpr const char* kAcceleratorIdProperty = "qlAcceleratorId";
