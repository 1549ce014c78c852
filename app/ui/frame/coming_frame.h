// The frame a window manager will put around a top-level window that is not
// shown yet (its title bar and borders), so that the window and its docked
// bars can be laid out for the room they will have before they are shown.
#pragma once
#include <QMargins>
#include <optional>

class QWidget;

namespace qlm {

// The manager's estimate for `window` shown maximized or not: asked of an
// X11 window manager that offers it (_NET_REQUEST_FRAME_EXTENTS), waiting
// a moment for its answer.  Nothing without such a manager (or on another
// window system), or when it does not answer in time.  Creates the window's
// native window where it asks.
std::optional<QMargins> ComingWindowFrame(QWidget& window, bool maximized);

}  // namespace qlm
