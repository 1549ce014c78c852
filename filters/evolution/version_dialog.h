// "Choose version:": two buttons side by side, "EVO1" and "EVO2"; a button
// stores its dialect and ends the dialog with IDOK.  Closing it any other
// way keeps the dialect it started with.
#pragma once
#include "evolution/smf.h"
#include "sdk/procparams.h"

class QWidget;

namespace evolution {

constexpr int IDD_SMF_VERSION = 101;
constexpr const char* SMF_VERSION_DIALOG = "IDD_SMF_VERSION";
constexpr const char* SMF_VERSION_BRANCH = "Filters\\evolution\\Version";
constexpr int IDC_EVO1 = 1000;
constexpr int IDC_EVO2 = 1001;

// Runs the dialog over `parent`, translated through `request`; EVO1 unless
// the EVO2 button was pressed.
smf::Dialect AskSmfVersion(QWidget* parent, tSystemRequest request);

}  // namespace evolution
