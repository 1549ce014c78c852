#include "common/floatbar.h"

#include <algorithm>
#include "sdk/requests.h"

namespace toolcommon {

CFloatBar::CFloatBar(QWidget* frame, int barId, const QString& title, QSize areaSize)
    : CRollUpBar(frame, barId, title, areaSize), areaHeight_(areaSize.height()) {
    SetLeastHeight(0);
}

void CFloatBar::SetLeastHeight(int height) { Content()->setMinimumHeight(std::clamp(height, 0, areaHeight_)); }

void Announce(tProcParams* params, DWORD result) {
    if (params && params->systemRequest)
        params->systemRequest(SR_UPDATE, 0, 0, reinterpret_cast<uintptr_t>(&result), 0);
}

}  // namespace toolcommon
