// CMaterialView: the material editor's preview, a 3D editing view that
// shows one test body (sphere, cylinder or cube) rendered with one material
// under a camera the left button turns.  It renders into the top left of
// the engine's back buffer and shows its own copy of that rectangle, so the
// main window's presented views stay as they are.
//
// Its descriptor comes from the profile value "Settings\\Views\\" "Material
// Editor" (used only when exactly one descriptor long) and goes back there
// when the view is destroyed, so each time the editor opens the preview
// starts from the camera it had when it last closed.  A right press on its
// corner button opens the main window's view pop-up menu; the left button
// turns the camera everywhere.
#pragma once
#include <QImage>
#include <array>
#include <vector>

#include "core/settings/program_profile.h"
#include "fennick/blocks.h"
#include "ui/view/material_bodies.h"
#include "ui/view/popup_menu_host.h"
#include "ui/view/qlm_view.h"

class CLanguageTable;
namespace platform {
class Profile;
}

constexpr const char* kMaterialViewEntry = qlm::profile_entries::kMaterialView.key;
static_assert(qlm::profile_entries::kMaterialView.binarySize == sizeof(qlmViewDescriptor));
constexpr DWORD MATERIAL_VIEW_DEVICE_FLAGS = 0x370445;
constexpr DWORD MATERIAL_VIEW_AMBIENT = 0x404040;

class CMaterialView : public CQLMView {
public:
    // `profile` and `language` may be NULL (no saved settings, the caption
    // untranslated); `menus` is the host whose view pop-up menu the corner
    // button opens (the main window's views' host; NULL: no menu).
    CMaterialView(CDirect3D* engine, platform::Profile* profile, CLanguageTable* language, QWidget* parent = nullptr,
                  IViewHost* menus = nullptr);
    ~CMaterialView() override;

    // The body shown: MATERIAL_BODY_ or -1 for none (nothing is drawn).
    int shape = -1;
    // One render block per body (material index set before each redraw).
    std::array<tRenderBlock, MATERIAL_BODIES> bodies{};

    // Shows `body` with `material` and redraws (nothing for a body out of
    // range); the camera stays as it is.
    void ShowMaterial(int body, int material);

    void Redraw() override;
    void OnActivateView(bool, CQLMView*, CQLMView*) override {}
    void OnDraw(CDC*) override { PresentFrame(); }
    // Copies the view's rectangle of the back buffer into what it shows.
    virtual void PresentFrame();
    virtual void RedrawPreview() { Redraw(); }
    virtual void OnCameraButtonDown(DWORD flags, POINT point);
    virtual void OnCameraButtonUp(DWORD flags, POINT point);
    virtual void OnCameraMouseMove(DWORD flags, POINT point);

    // What the view shows (null before the first presentation).
    const QImage& Shown() const { return shown_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void PlaceAtOrigin();

    platform::Profile* profile_;
    qlm::CPopupMenuHost menuHost_;
    std::array<std::vector<tBlockVertex>, MATERIAL_BODIES> vertices_;
    QImage shown_;
};
