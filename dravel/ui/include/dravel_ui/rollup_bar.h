// CRollUpBar: the dock-widget base of the numeric bars, the side toolbox and
// the plug-ins' float bars.
//
// A roll-up bar is a small dialog bar: a fixed-size content widget (named
// after its dialog resource id) whose controls carry their resource ids as
// object names, hosted in a dock widget the frame docks, floats and hides.
// The bar's window text is the dock widget's title.
#pragma once
#include <QDockWidget>
#include <QSize>

#include "sdk/types.h"

class QL_API CRollUpBar : public QDockWidget {
    Q_OBJECT
public:
    // `barId` names the content widget; `title` is the window text.
    CRollUpBar(QWidget* parent, int barId, const QString& title, QSize contentSize);
    ~CRollUpBar() override;

    int BarId() const { return barId_; }
    // The dialog area holding the bar's controls.
    QWidget* Content() const { return content_; }
    // The control with that resource id, or null.
    QWidget* Control(int id) const;
    // The bar's double-click action: docked <-> floating.
    void ToggleDocking();
    // For a bar put into a container that shows the caption and does the
    // docking (the program's float-bar docks): the bar's own title bar and
    // docking go, so the caption is not shown twice.
    void SitInContainer();

protected:
    // Bars that draw their dialog area themselves pass their own content.
    CRollUpBar(QWidget* parent, int barId, const QString& title, QWidget* content, QSize contentSize);

private:
    void Setup(const QString& title, QSize contentSize);

    int barId_;
    QWidget* content_;
};
