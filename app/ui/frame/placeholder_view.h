// A stand-in for an editing view: it keeps its view descriptor and shows
// the caption until the real editing views take its place.
#pragma once
#include <QLabel>

#include "sdk/viewdesc.h"

class CPlaceholderView : public QLabel {
public:
    explicit CPlaceholderView(QWidget* parent = nullptr);

    const qlmViewDescriptor& Descriptor() const { return descriptor_; }
    void SetDescriptor(const qlmViewDescriptor& descriptor);
    QString Caption() const;

    bool active = false;
    bool input = false;

private:
    qlmViewDescriptor descriptor_{};
};
