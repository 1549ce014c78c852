/*
 * Keeps every cursor as a description in one process-wide registry, so a handle is the address of
 * a description. Standard shapes point into a fixed array filled once. Image, pixel and file
 * cursors are built as a description and interned, which hands back the address of an equal one if
 * it is already known. cursorDescription goes the other way and accepts only addresses the
 * registry holds.
 */
#include "platform/cursor.h"

#include <QFile>
#include <QString>
#include <memory>
#include <mutex>

namespace platform {
namespace {

// The value of Image doubles as the count, so the shapes with a fixed description must be numbered
// from 0 up to just below it.
constexpr int kStandardShapes = static_cast<int>(CursorShape::Image);
constexpr qint64 kMaxImageFile = 1 << 22;

bool same(const CursorDescription& a, const CursorDescription& b) {
    return a.shape == b.shape && a.hotX == b.hotX && a.hotY == b.hotY && a.width == b.width && a.height == b.height &&
           a.encoded == b.encoded && a.argb == b.argb;
}

// Every description handed out lives to the end of the run; equal ones share a
// handle so modules that make their cursors on each load do not pile them up.
class Registry {
public:
    Registry() {
        for (int i = 0; i < kStandardShapes; ++i) {
            standard_[i].shape = static_cast<CursorShape>(i);
        }
    }

    QLCursor standard(CursorShape shape) {
        const int i = static_cast<int>(shape);
        // A shape out of range, Image included, falls back to entry 0 instead of null.
        return i >= 0 && i < kStandardShapes ? &standard_[i] : &standard_[0];
    }

    QLCursor intern(CursorDescription d) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& known : images_)
            if (same(*known, d)) return known.get();
        images_.push_back(std::make_unique<CursorDescription>(std::move(d)));
        return images_.back().get();
    }

    // Compares addresses and never reads through cursor, so a foreign pointer just yields null.
    // standard_ needs no lock because it does not change after construction.
    const CursorDescription* find(QLCursor cursor) {
        if (!cursor) return nullptr;
        for (const CursorDescription& s : standard_)
            if (&s == cursor) return &s;
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& known : images_)
            if (known.get() == cursor) return known.get();
        return nullptr;
    }

private:
    CursorDescription standard_[kStandardShapes];
    std::mutex mutex_;
    // The handles are the addresses of these objects; held by pointer, they stay put when the
    // vector grows.
    std::vector<std::unique_ptr<CursorDescription>> images_;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

QLCursor standardCursor(CursorShape shape) { return registry().standard(shape); }

QLCursor arrowCursor() { return registry().standard(CursorShape::Arrow); }

QLCursor imageCursor(const std::vector<uint8_t>& encodedImage, int hotX, int hotY) {
    if (encodedImage.empty()) return nullptr;
    CursorDescription d;
    d.shape = CursorShape::Image;
    d.encoded = encodedImage;
    d.hotX = hotX;
    d.hotY = hotY;
    return registry().intern(std::move(d));
}

QLCursor pixelCursor(int width, int height, const uint32_t* argb, int hotX, int hotY) {
    // The limit bounds the copy below to 1024 * 1024 pixels; argb must hold width * height values.
    if (!argb || width <= 0 || height <= 0 || width > 1024 || height > 1024) return nullptr;
    CursorDescription d;
    d.shape = CursorShape::Image;
    d.argb.assign(argb, argb + static_cast<size_t>(width) * static_cast<size_t>(height));
    d.width = width;
    d.height = height;
    d.hotX = hotX;
    d.hotY = hotY;
    return registry().intern(std::move(d));
}

QLCursor imageFileCursor(const std::string& path, int hotX, int hotY) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxImageFile) return nullptr;
    const QByteArray bytes = file.readAll();
    return imageCursor(std::vector<uint8_t>(bytes.begin(), bytes.end()), hotX, hotY);
}

const CursorDescription* cursorDescription(QLCursor cursor) { return registry().find(cursor); }

}  // namespace platform
