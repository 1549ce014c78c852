// Cursor handles. A QLCursor stands for a description (a standard shape or an
// image with a hotspot) that stays valid for the whole run; the GUI backend
// makes the real cursor from it when a widget needs one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "sdk/types.h"

namespace platform {

enum class CursorShape {
    Arrow,
    IBeam,
    Wait,
    Cross,
    UpArrow,
    SizeNWSE,
    SizeNESW,
    SizeWE,
    SizeNS,
    SizeAll,
    No,
    Hand,
    AppStarting,
    Help,
    Image,  // made from an image
};

struct CursorDescription {
    CursorShape shape = CursorShape::Arrow;
    // Image cursors: either encoded image bytes (PNG, BMP, XPM ... as read from a
    // file) or `width` x `height` ARGB pixels, row by row; the hotspot in pixels.
    std::vector<uint8_t> encoded;
    std::vector<uint32_t> argb;
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
};

QL_API QLCursor standardCursor(CursorShape shape);
QL_API QLCursor arrowCursor();
// Equal images with equal hotspots give the same handle. Null for no image.
QL_API QLCursor imageCursor(const std::vector<uint8_t>& encodedImage, int hotX, int hotY);
QL_API QLCursor pixelCursor(int width, int height, const uint32_t* argb, int hotX, int hotY);
// Reads the image file now (Qt resource paths ":/..." included), so the handle
// stays good after the module holding the resource is unloaded. Null when the
// file cannot be read.
QL_API QLCursor imageFileCursor(const std::string& path, int hotX, int hotY);
// The description behind a handle, or null for a handle this registry did not give.
QL_API const CursorDescription* cursorDescription(QLCursor cursor);

}  // namespace platform
