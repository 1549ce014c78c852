// The off-screen back buffer: an OpenGL compatibility context on an
// off-screen surface and a framebuffer object (colour, depth and stencil) the
// size of the frame's client area.  Nothing here runs before Create; the
// framebuffer itself is made when the buffer is first made current, so a
// program that shows its window before it draws does not wait for it.
#pragma once
#include <QImage>
#include <memory>
#include <string>

#include "sdk/types.h"

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;
class QOpenGLFunctions_2_0;

namespace fennick_gl {

class tGLTarget {
public:
    tGLTarget();
    ~tGLTarget();
    tGLTarget(const tGLTarget&) = delete;
    tGLTarget& operator=(const tGLTarget&) = delete;

    // Makes the context and a back buffer of width x height pixels (at least
    // 1 x 1).  False, with Error() telling why, when no GUI application
    // exists or no context with the fixed-function pipeline and framebuffer
    // objects can be made.
    bool Create(int width, int height);
    void Destroy();
    bool IsReady() const { return gl_ != nullptr; }
    const std::string& Error() const { return error_; }

    // Makes the context current with the back buffer bound (made first when
    // it is not yet); false when not ready or the buffer cannot be made.
    bool MakeCurrent();
    // A new back buffer of that size (its content starts cleared to black).
    bool Resize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    QOpenGLFunctions_2_0* GL() const { return gl_; }
    QOpenGLContext* Context() const { return context_.get(); }
    // Resolves an entry point beyond 2.0 (NULL when the driver lacks it).
    void* Proc(const char* name) const;

    // The rectangle cut to the buffer; false when nothing of it is inside.
    bool Clip(const RECT& in, RECT& out) const;
    // Pixels of the rectangle (rows from the top) as an opaque RGB32 image;
    // a null image when nothing of it lies inside the buffer.
    QImage Read(const RECT& rect);
    // Writes the image's pixels back to the buffer with its top left at
    // (left, top); parts outside the buffer are dropped.
    void Write(const QImage& image, int left, int top);

private:
    // The size the buffer is made at, with the viewport over all of it.
    void SetSize(int width, int height);
    // The framebuffer at the size, bound and cleared.
    bool MakeBuffer();

    std::unique_ptr<QOpenGLContext> context_;
    std::unique_ptr<QOffscreenSurface> surface_;
    std::unique_ptr<QOpenGLFramebufferObject> fbo_;
    QOpenGLFunctions_2_0* gl_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::string error_;
};

}  // namespace fennick_gl
