// A recording engine for the view drawing: the device keeps every clear,
// primitive and state, the backend counts its calls and lends a back-buffer
// image for the overlay and the caption.
#pragma once
#include <QImage>
#include <map>
#include <vector>

#include "fennick/d3ddevice.h"
#include "fennick/device.h"
#include "fennick/direct3d.h"

namespace viewdraw_test {

struct tClear {
    RECT rect;
    DWORD flags, colour;
};
// Vertices are kept for the pre-transformed format alone; for other formats screen stays empty and
// count is the sole trace of the size.
struct tPrimitive {
    DWORD type, fvf;
    std::vector<D3DTLVERTEX> screen;  // pre-transformed vertices
    DWORD count;
};

class RecordingDevice : public tRenderDevice {
public:
    void Clear(const RECT* rect, DWORD flags, DWORD colour, float, DWORD) override {
        // A null rectangle is recorded as the viewport in force at that moment, so a later
        // SetViewport does not alter the entry.
        clears.push_back({rect ? *rect : viewport, flags, colour});
    }
    void SetViewport(const RECT& rect) override { viewport = rect; }
    RECT GetViewport() const override { return viewport; }
    void SetRenderState(DWORD state, DWORD value) override { render[state] = value; }
    DWORD GetRenderState(DWORD state) const override {
        auto i = render.find(state);
        // A state that was never set reads as 0, and the lookup adds no entry to the map.
        return i == render.end() ? 0 : i->second;
    }
    void SetTexture(DWORD stage, uintptr_t surface) override { textures[stage] = surface; }
    void SetTransform(DWORD which, const D3DMATRIX& m) override { transforms[which] = m; }
    D3DMATRIX GetTransform(DWORD which) const override {
        auto i = transforms.find(which);
        if (i != transforms.end()) return i->second;
        // A transform that was never set reads as the identity matrix.
        D3DMATRIX m{};
        for (int k = 0; k < 4; ++k) m.m[k][k] = 1;
        return m;
    }
    void DrawPrimitive(DWORD type, DWORD fvf, const void* vertices, DWORD count) override {
        tPrimitive p{type, fvf, {}, count};
        if (fvf == D3DFVF_TLVERTEX) {
            const auto* v = static_cast<const D3DTLVERTEX*>(vertices);
            // The vertices are copied, so the record stays valid after the caller's array is gone.
            p.screen.assign(v, v + count);
        }
        primitives.push_back(p);
    }

    // Screen lines (pairs of pre-transformed vertices) drawn in `rgb`.
    std::vector<std::pair<D3DTLVERTEX, D3DTLVERTEX>> Lines(DWORD rgb) const {
        std::vector<std::pair<D3DTLVERTEX, D3DTLVERTEX>> out;
        for (const tPrimitive& p : primitives)
            if (p.type == D3DPT_LINELIST)
                for (size_t i = 0; i + 1 < p.screen.size(); i += 2)
                    if ((p.screen[i].color & 0xFFFFFF) == rgb) out.push_back({p.screen[i], p.screen[i + 1]});
        return out;
    }
    // Unlike Lines, this also counts line lists in other vertex formats, because it uses count: 6
    // vertices make 3 lines.
    size_t LineCount() const {
        size_t n = 0;
        for (const tPrimitive& p : primitives)
            if (p.type == D3DPT_LINELIST) n += p.count / 2;
        return n;
    }

    RECT viewport{0, 0, 0, 0};
    std::vector<tClear> clears;
    std::vector<tPrimitive> primitives;
    std::map<DWORD, DWORD> render;
    std::map<DWORD, uintptr_t> textures;
    std::map<DWORD, D3DMATRIX> transforms;
};

class RecordingBackend : public tRenderBackend {
public:
    explicit RecordingBackend(int width = 400, int height = 300) : buffer(width, height, QImage::Format_RGB32) {
        // A new QImage has undefined pixels; black gives the tests a known ground.
        buffer.fill(Qt::black);
    }
    void RenderBlocks(CDirect3D&, tRenderBlock*, int) override { ++renderBlocks; }
    void Non3DWireDraw(CDirect3D&, tWireBlock*, const RECT*, int, int) override { ++wireDraws; }
    void SetWireView(CDirect3D& e, const qlmViewDescriptor* v, const tPOINT*, const tPOINT*) override {
        ++wireViews;
        // Passing the view's rectangle on makes later clears without a rectangle record the view's
        // area.
        if (v && e.device) e.device->SetViewport(v->rect);
    }
    void ShowFrame(CDirect3D&, const RECT* source, const RECT*) override {
        ++frames;
        // Without a source rectangle, shown keeps the value of the previous frame.
        if (source) shown = *source;
    }
    void DrawTexturedRect(CDirect3D&, const RECT*, int, int mode, int material, int texture,
                          const RECT* placement) override {
        texturedRects.push_back({mode, material, texture, placement ? *placement : RECT{}});
    }
    QImage* LockBackBuffer(CDirect3D&, const RECT* rect) override {
        // A refused lock is not counted and leaves the previous copy in place.
        if (failLock || !rect) return nullptr;
        lockedRect = *rect;
        // The caller draws on a separate copy whose (0, 0) is the rectangle's corner. For a view
        // at (20, 10), pixel (60, 50) of the copy is (80, 60) in buffer. There is one copy, so a
        // second lock before the unlock discards the first drawing.
        locked = buffer.copy(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
        ++locks;
        return &locked;
    }
    void UnlockBackBuffer(CDirect3D&) override {
        // Drawing reaches buffer only here, and pixels of the rectangle outside it are skipped.
        for (int y = 0; y < locked.height(); ++y)
            for (int x = 0; x < locked.width(); ++x)
                if (buffer.valid(lockedRect.left + x, lockedRect.top + y))
                    buffer.setPixel(lockedRect.left + x, lockedRect.top + y, locked.pixel(x, y));
    }

    struct tTextured {
        int mode, material, texture;
        RECT placement;
    };
    int renderBlocks = 0, wireDraws = 0, wireViews = 0, frames = 0, locks = 0;
    bool failLock = false;
    RECT shown{0, 0, 0, 0};
    std::vector<tTextured> texturedRects;
    QImage buffer, locked;
    RECT lockedRect{0, 0, 0, 0};
};

// An engine with the recording backend and device installed.
struct RecordingEngine {
    RecordingEngine() {
        auto b = std::make_unique<RecordingBackend>();
        // The raw pointer is taken before the move, since b is empty afterwards.
        backend = b.get();
        engine.SetBackend(std::move(b));
        engine.device = &device;
    }
    // Declared before the engine, the device is destroyed after it, so the engine's pointer to it
    // stays valid throughout the engine's life.
    RecordingDevice device;
    CDirect3D engine;
    RecordingBackend* backend = nullptr;
};

}  // namespace viewdraw_test
