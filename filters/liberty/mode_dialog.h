// The export mode dialog: "GTA3" or "Vice City", asked at every export.
#pragma once
#include "liberty/rwstream.h"
#include "sdk/procparams.h"

class QWidget;

namespace liberty {

constexpr int IDD_EXPORT_MODE = 101;
constexpr int IDC_MODE_GTA3 = 1000;
constexpr int IDC_MODE_VICE_CITY = 1001;
constexpr const char* EXPORT_MODE_DIALOG = "IDD_EXPORT_MODE";
constexpr const char* EXPORT_MODE_BRANCH = "Quillon\\Filters\\liberty\\Export mode";

// Runs the dialog; true with the chosen mode (GTA3 when it is closed by its
// default action), false when it was cancelled or no application runs.
bool AskExportMode(QWidget* parent, tSystemRequest request, rwstream::Mode& mode);

}  // namespace liberty
