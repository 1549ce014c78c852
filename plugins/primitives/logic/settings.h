// The menu command "Geometry Bar...": which buttons the toolbar "Geometry"
// shows, kept in the application profile, and the dialog that chooses them.
#pragma once
#include "platform/profile.h"
#include "sdk/types.h"

class QWidget;

namespace primitives {

inline constexpr const char* kSettingsSection = "Plugins settings\\DialogBox\\GeometryBar";
inline constexpr const char* kSettingsValue = "Buttons";
inline constexpr DWORD kDefaultMask = 255;
inline constexpr int kButtonSlots = 8;
inline constexpr const char* kSettingsDialogName = "IDD_GEOMETRY_BAR";

enum : int { IDD_GEOMETRY_BAR = 106, IDC_FIRST_BUTTON_BOX = 1001 };

struct tBarSettings {
    DWORD mask = kDefaultMask;  // bit i: button i shows
    short count = 0;            // buttons processed; 8 once the menu item loaded
};
tBarSettings& Settings();

// GeometryBarOnLoad and GeometryBarUnload.
void LoadSettings(const platform::Profile& profile);
void SaveSettings(platform::Profile& profile);

// Dialog 106 "Geometry Bar Buttons:" with the mask's boxes ticked (the
// first `count`); on OK *mask is rebuilt from the boxes.  Returns the
// dialog's end code.
int RunSettingsDialog(QWidget* parent, DWORD* mask, int count);

}  // namespace primitives
