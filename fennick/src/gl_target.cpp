// Context, off-screen surface and framebuffer of the back buffer.
#include "gl_target.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_2_0>
#include <QOpenGLVersionFunctionsFactory>
#include <QSurfaceFormat>

namespace fennick_gl {

// Owns an OpenGL context, its off-screen surface and one framebuffer object, which together act as
// a back buffer whose pixels can be read and overwritten. Create has to succeed first: it sets
// context_, surface_ and gl_ together, and IsReady tests gl_ on behalf of all three. The
// framebuffer comes later, when MakeCurrent finds none and calls MakeBuffer with the size that
// SetSize stored. Rectangles count rows from the top while OpenGL counts them from the bottom, so
// Read and Write reverse the rows. Destroy returns to the state before Create, except that error_
// keeps its text.
tGLTarget::tGLTarget() = default;

tGLTarget::~tGLTarget() { Destroy(); }

// Context and surface stay in locals until the last check has passed, so a failure frees them on
// return and leaves the members empty. A target that is already ready is only resized.
bool tGLTarget::Create(int width, int height) {
    if (IsReady()) return Resize(width, height);
    error_.clear();
    if (!QGuiApplication::instance()) {
        error_ = "no GUI application";
        return false;
    }
    // Fixed-function calls draw nothing in a context without the deprecated
    // functions, so ask for them explicitly.
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setOption(QSurfaceFormat::DeprecatedFunctions);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(format);
    if (!context->create()) {
        error_ = "no OpenGL context";
        return false;
    }
    auto surface = std::make_unique<QOffscreenSurface>();
    // The surface takes the format the context really got, which may differ from the one asked
    // for, so that the two match in makeCurrent.
    surface->setFormat(context->format());
    surface->create();
    if (!surface->isValid() || !context->makeCurrent(surface.get())) {
        error_ = "the OpenGL context cannot be made current";
        return false;
    }
    // create() can succeed with another kind of context than requested, so the result is checked:
    // ES and core profiles lack the fixed-function calls.
    if (context->isOpenGLES() || context->format().profile() == QSurfaceFormat::CoreProfile) {
        context->doneCurrent();
        error_ = "no fixed-function OpenGL";
        return false;
    }
    QOpenGLFunctions_2_0* gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_0>(context.get());
    if (!gl || !gl->initializeOpenGLFunctions()) {
        context->doneCurrent();
        error_ = "OpenGL 2.0 functions are missing";
        return false;
    }
    if (!QOpenGLFramebufferObject::hasOpenGLFramebufferObjects()) {
        context->doneCurrent();
        error_ = "no framebuffer objects";
        return false;
    }
    context_ = std::move(context);
    surface_ = std::move(surface);
    gl_ = gl;
    // SetSize calls through gl_ and needs a current context, so it has to follow the assignments
    // above.
    SetSize(width, height);
    return true;
}

void tGLTarget::Destroy() {
    if (!QGuiApplication::instance()) {
        // The windowing system is gone with the application: nothing can be
        // given back any more, and touching the context would crash.
        (void)fbo_.release();
        (void)surface_.release();
        (void)context_.release();
        gl_ = nullptr;
        width_ = height_ = 0;
        return;
    }
    // Deleting the framebuffer frees OpenGL objects, which needs their context current, so it goes
    // before context_ does.
    if (context_ && surface_ && context_->makeCurrent(surface_.get())) {
        fbo_.reset();
        context_->doneCurrent();
    }
    // Has an effect only when the context could not be made current: the framebuffer object still
    // has to go before its context.
    fbo_.reset();
    gl_ = nullptr;
    context_.reset();
    surface_.reset();
    width_ = height_ = 0;
}

bool tGLTarget::MakeCurrent() {
    if (!IsReady() || !QGuiApplication::instance() || !context_->makeCurrent(surface_.get())) return false;
    // The first use creates, binds and clears the buffer; later calls only bind it, so its pixels
    // stay.
    if (!fbo_) return MakeBuffer();
    return fbo_->bind();
}

bool tGLTarget::Resize(int width, int height) {
    if (!context_ || !context_->makeCurrent(surface_.get())) return false;
    // Clamped before the comparison because width_ and height_ hold clamped values: asking for 0 x
    // 300 on a 1 x 300 buffer changes nothing and keeps the pixels.
    width = std::clamp(width, 1, 16384);
    height = std::clamp(height, 1, 16384);
    if (width == width_ && height == height_) return fbo_ ? fbo_->bind() : true;
    const bool made = fbo_ != nullptr;
    // The old buffer is freed first, so two are not held at once. If MakeBuffer then fails, fbo_
    // stays null with the new size stored, and the next MakeCurrent tries again.
    fbo_.reset();
    SetSize(width, height);
    // A buffer not made yet is made at the new size when first used.
    return made ? MakeBuffer() : true;
}

// Needs gl_ set and the context current. The settings belong to the context, not to a framebuffer,
// so they can be made before one exists.
void tGLTarget::SetSize(int width, int height) {
    width_ = std::clamp(width, 1, 16384);
    height_ = std::clamp(height, 1, 16384);
    gl_->glViewport(0, 0, width_, height_);
    gl_->glDisable(GL_SCISSOR_TEST);
    gl_->glClearColor(0, 0, 0, 1);
    gl_->glClearDepth(1.0);
    gl_->glClearStencil(0);
    gl_->glDepthMask(GL_TRUE);
}

bool tGLTarget::MakeBuffer() {
    auto fbo =
        std::make_unique<QOpenGLFramebufferObject>(width_, height_, QOpenGLFramebufferObject::CombinedDepthStencil);
    if (!fbo->isValid() || !fbo->bind()) {
        error_ = "no framebuffer of that size";
        return false;
    }
    fbo_ = std::move(fbo);
    // The new buffer starts black with its depth at the far end, whatever
    // the state the device has set since: that state is kept.
    gl_->glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_SCISSOR_BIT);
    // glClear obeys the scissor box and the write masks, so one left over from earlier drawing
    // would keep part of the new buffer uncleared.
    gl_->glDisable(GL_SCISSOR_TEST);
    gl_->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_->glDepthMask(GL_TRUE);
    gl_->glStencilMask(~0u);
    gl_->glClearColor(0, 0, 0, 1);
    gl_->glClearDepth(1.0);
    gl_->glClearStencil(0);
    gl_->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    gl_->glPopAttrib();
    return true;
}

void* tGLTarget::Proc(const char* name) const {
    return context_ ? reinterpret_cast<void*>(context_->getProcAddress(name)) : nullptr;
}

// Right and bottom are exclusive. In a 640 x 480 buffer (-10, 5, 700, 20) becomes (0, 5, 640, 20).
// `out` is filled even when the result is false.
bool tGLTarget::Clip(const RECT& in, RECT& out) const {
    out.left = std::max(in.left, 0);
    out.top = std::max(in.top, 0);
    out.right = std::min(in.right, width_);
    out.bottom = std::min(in.bottom, height_);
    return out.left < out.right && out.top < out.bottom;
}

QImage tGLTarget::Read(const RECT& rect) {
    RECT r;
    if (!MakeCurrent() || !Clip(rect, r)) return QImage();
    int w = r.right - r.left, h = r.bottom - r.top;
    std::vector<uint32_t> rows(size_t(w) * size_t(h));
    // With 4-byte pixels these two settings pack the rows without gaps, as the w * h vector
    // expects.
    gl_->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl_->glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // GL rows run from the bottom; BGRA bytes are the RGB32 word in memory.
    gl_->glReadPixels(r.left, height_ - r.bottom, w, h, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        // The image's top row is the last one read: with h = 3, y = 0 takes row 2.
        const uint32_t* src = rows.data() + size_t(h - 1 - y) * size_t(w);
        auto* dst = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) dst[x] = src[x] | 0xFF000000u;
    }
    return image;
}

void tGLTarget::Write(const QImage& image, int left, int top) {
    if (image.isNull() || !MakeCurrent()) return;
    RECT wanted{left, top, left + image.width(), top + image.height()}, r;
    if (!Clip(wanted, r)) return;
    QImage src = image.convertToFormat(QImage::Format_RGB32);
    int w = r.right - r.left, h = r.bottom - r.top;
    std::vector<uint32_t> rows(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        // Skips what Clip cut off: with top = -5, r.top is 0 and y = 0 reads image row 5.
        const auto* line = reinterpret_cast<const uint32_t*>(src.constScanLine(r.top - top + y));
        std::memcpy(rows.data() + size_t(h - 1 - y) * size_t(w), line + (r.left - left), size_t(w) * sizeof(uint32_t));
    }
    QOpenGLFunctions_2_0* gl = gl_;
    // Saves server and client state, so the changes below do not leak into later drawing; the two
    // pops at the end restore it.
    gl->glPushAttrib(GL_ALL_ATTRIB_BITS);
    gl->glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    // glDrawPixels sends its pixels through the fragment stages, where these could discard or
    // recolour them. With the depth and stencil tests off, those two buffers are left unchanged.
    for (GLenum cap : {GL_DEPTH_TEST, GL_BLEND, GL_ALPHA_TEST, GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_FOG, GL_LIGHTING})
        gl->glDisable(cap);
    for (int unit = 0; unit < 4; ++unit) {
        gl->glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        gl->glDisable(GL_TEXTURE_2D);
    }
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl->glPixelZoom(1.0f, 1.0f);
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl->glViewport(0, 0, width_, height_);
    // glWindowPos takes window pixels directly, past the matrices. With height 480 and r.bottom =
    // 30, drawing starts at row 450 from below and goes up.
    gl->glWindowPos2i(r.left, height_ - r.bottom);
    gl->glDrawPixels(w, h, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
    gl->glPopClientAttrib();
    gl->glPopAttrib();
}

}  // namespace fennick_gl
