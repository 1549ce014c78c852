// A stand-in for an editing view: it keeps its view descriptor and the view
// flags the frame works with, and shows the caption until the real editing
// views take its place.
#pragma once
#include <QLabel>

#include "sdk/viewdesc.h"

class CPlaceholderView : public QLabel {
public:
    explicit CPlaceholderView(QWidget* parent = nullptr);

    const qlmViewDescriptor& Descriptor() const { return descriptor_; }
    void SetDescriptor(const qlmViewDescriptor& descriptor);
    QString Caption() const;
    int ViewMode() const { return descriptor_.viewMode; }

    // Draws the view again; Disable clears enabled, active and input first.
    void Redraw();
    void Disable();
    int RedrawCount() const { return redraws_; }

    // The scene point at the view's centre, and the offsets that put a
    // scene point there (with the integer halves of the view's size).
    tPOINT2D GetViewCentre() const;
    void SetViewCentre(float x, float y);

    bool active = false;
    bool input = false;
    bool enabled = true;
    bool ready = false;
    POINT pressPoint{0, 0};
    POINT mousePoint{0, 0};

private:
    qlmViewDescriptor descriptor_{};
    int redraws_ = 0;
};
