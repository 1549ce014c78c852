// CRemapCanvas: the UV Remapper's canvas, a plain child window.  The target
// material's texture is rendered by the engine into the background image;
// the work image holds the background with the rectangles and is what the
// window paints.  Mouse events go to the canvas logic (tRemapView).
#pragma once
#include <QImage>
#include <QWidget>
#include <string>

#include "dravel/global.h"
#include "sdk/procparams.h"
#include "texwrap/logic/remap_view.h"

namespace texwrap {

inline constexpr int kCanvasId = 128;

class CRemapCanvas : public QWidget {
public:
    explicit CRemapCanvas(QWidget* parent);

    // Records the parameter block, takes the client size, lays out one item
    // per material of the engine and centres the texture.
    void Init(tProcParams* params);

    tRemapView& View() { return view_; }
    int TargetMaterial() const { return targetMaterial_; }
    void SetTargetMaterial(int material);
    const QImage& WorkImage() const { return work_; }
    const tFontDesc& Font() const { return font_; }

    void ZoomBy(float factor);
    void SetScrollMode(bool on);

    // Renders the target's texture into the background, then the items.
    void DrawBackground();
    // Copies the background into the work image and draws the visible items.
    void DrawItems();
    void Redraw(tRedraw what);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void DrawItem(const RemapItem& item, const char* name);
    const char* MaterialName(size_t index) const;

    tRemapView view_;
    tProcParams* params_ = nullptr;
    int targetMaterial_ = 0;
    QImage work_;
    QImage background_;
    tFontDesc font_{};
};

// The menu font of the desktop, or "Arial Narrow" at height 13, thin, when
// there is none.
tFontDesc CanvasFont();

}  // namespace texwrap
