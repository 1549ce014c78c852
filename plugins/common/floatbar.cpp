/*
 * Sizes a docked bar's content: the least height starts at 0 and is clamped between 0 and the
 * template's height.
 */
#include "common/floatbar.h"

#include <algorithm>

namespace toolcommon {

CFloatBar::CFloatBar(QWidget* frame, int barId, const QString& title, QSize areaSize)
    : CRollUpBar(frame, barId, title, areaSize), areaHeight_(areaSize.height()) {
    SetLeastHeight(0);
}

void CFloatBar::SetLeastHeight(int height) { Content()->setMinimumHeight(std::clamp(height, 0, areaHeight_)); }

}  // namespace toolcommon
