// The "Warning:" dialog shown after an export that had to change names: it
// lists each change made to fit the file to 3D Studio.
#pragma once
#include <string>
#include <vector>

class QWidget;

namespace chunkmesh {

constexpr const char* CHUNK_WARNING_DIALOG = "IDD_CHUNK_WARNING";
constexpr int IDC_WARNING_LIST = 1000;

// Runs the dialog modally over `parent` with the lines in its list box
// (object name "1000"); returns the dialog's result.  Without a widget
// application nothing is shown and 0 returned.
int ShowChunkWarnings(QWidget* parent, const std::vector<std::string>& lines);

}  // namespace chunkmesh
