// What a service plug-in with one float bar shares: the bar's base, the
// holder of the one bar, and the SR_UPDATE announcement (announce.h).
#pragma once
#include <QPointer>
#include "common/announce.h"
#include "common/load_error.h"
#include "dravel_ui/rollup_bar.h"
#include "sdk/procparams.h"

namespace toolcommon {

// A plug-in's float bar: a roll-up bar whose area is the template's size
// and, where the dock is shorter, gives up height down to its least height,
// so that it does not squeeze the other docked bars.  By default the area
// shrinks all the way; a bar whose controls must stay whole sets its own.
class CFloatBar : public CRollUpBar {
public:
    CFloatBar(QWidget* frame, int barId, const QString& title, QSize areaSize);

    // The area's least height, at most the template's height.
    void SetLeastHeight(int height);

private:
    int areaHeight_;
};

// The plug-in's one bar, made by OnLoadFloatBar; the frame owns it, and the
// pointer clears itself when the bar goes.
template <class Bar>
class tSingleBar {
public:
    Bar* Get() const { return bar_.data(); }

    // OnLoadFloatBar: for index 0, a hidden new Bar(frame) docked in `areas`,
    // handed out and 1; without module or frame the no-resources box and 0;
    // other indices and no `out` 0.
    DWORD Load(DWORD index, QWidget** out, QWidget* frame, QLModule module, Qt::DockWidgetAreas areas) {
        if (index != 0 || !out) return 0;
        if (!module || !frame) {
            ShowNoResourcesBox(frame);
            return 0;
        }
        auto* bar = new Bar(frame);
        bar->setAllowedAreas(areas);
        bar->hide();
        bar_ = bar;
        *out = bar;
        return 1;
    }

private:
    QPointer<Bar> bar_;
};

}  // namespace toolcommon
