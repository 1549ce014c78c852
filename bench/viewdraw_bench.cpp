// The 3D view's redraw of a scene of about a million triangles beside bare
// OpenGL draws of the same render-block vertices in the same context: from
// client arrays, as the view hands them over, and from vertex buffer objects
// filled once, the fastest way to draw the same triangles with the same
// state.  After the runs the ratios (view redraw / bare draw) are printed.
// Needs a display (run under xvfb-run); without an OpenGL context the
// benchmarks skip.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/builders/default_visual.h"
#include "core/scene/scene.h"
#include "dravel/object.h"
#include "dravel/state.h"
#include "dravel/view.h"
#include "fennick/d3d.h"
#include "fennick/gl_backend.h"
#include "ratio_reporter.h"
#include "ui/viewdraw/view_drawing.h"

namespace {

constexpr int kSide = 708;  // kSide x kSide quads: 1,002,528 triangles
constexpr int kWidth = 640;
constexpr int kHeight = 480;

struct World {
    std::unique_ptr<QGuiApplication> app;
    CDirect3D engine;
    tGLBackend* backend = nullptr;
    CScene scene;
    qlmViewDescriptor view{};
    bool ready = false;
};

// A wavy sheet in front of the default 3D camera.
void AddSheet(CScene& scene) {
    const int n = kSide + 1;
    tObject sheet("sheet", n * n, 2 * kSide * kSide);
    for (int i = 0; i < n * n; ++i) {
        const float x = float(i % n) / kSide * 2.0f - 1.0f, y = float(i / n) / kSide * 2.0f - 1.0f;
        sheet.vertices.items[i].MakeVertex({x, y, 0.1f * std::sin(6.0f * x) * std::cos(6.0f * y)}, {0, 0, 1});
    }
    int f = 0;
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c) {
            const int a = r * n + c;
            sheet.faces.items[f++].MakeFace(a, a + 1, a + n + 1);
            sheet.faces.items[f++].MakeFace(a, a + n + 1, a + n);
        }
    scene.Objects()->AddObject(&sheet);
    tObject& o = scene.Objects()->objects[scene.Objects()->count - 1];
    o.vertices.MarkAll();
    o.CalculateNormals(1, 0, 0);
    o.vertices.UnMarkAll();
    o.DoWhatRequire(RQ_REBUILD);
}

World& TheWorld() {
    static World* w = [] {
        auto* world = new World;
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        const char* display = std::getenv("DISPLAY");
        if ((!platform || std::strcmp(platform, "offscreen") == 0) && display && *display)
            setenv("QT_QPA_PLATFORM", "xcb", 1);
        static int argc = 1;
        static char name[] = "bench_viewdraw";
        static char* argv[] = {name, nullptr};
        world->app = std::make_unique<QGuiApplication>(argc, argv);
        world->backend = InstallGLBackend(world->engine, kWidth, kHeight);
        if (!world->engine.InitFennick(nullptr)) return world;
        InstallDefaultVisualUpdaters();
        world->scene.SetEngine(&world->engine);
        world->scene.SetBusy(0);
        world->engine.CreateMaterial({.r = 0.8f,
                                      .g = 0.6f,
                                      .b = 0.2f,
                                      .specular = 0,
                                      .power = 0,
                                      .name = "sheet",
                                      .flags = 0,
                                      .ops = {D3DTOP_MODULATE, D3DTOP_DISABLE, D3DTOP_DISABLE, D3DTOP_DISABLE}});
        AddSheet(world->scene);
        InitViewDescriptor(&world->view, VM_3D, "3D");
        world->view.scale = 100.0f;
        world->view.flags = VF_DEFAULT;
        world->view.rect = RECT{0, 0, kWidth, kHeight};
        world->view.engineState = world->engine.renderState;
        world->ready = true;
        return world;
    }();
    return *w;
}

void BM_View3DRedraw(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ready) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    tViewDrawInput in;
    in.view = &w.view;
    in.engine = &w.engine;
    in.scene = &w.scene;
    in.params = &w.scene.Params();
    in.ready = in.frameReady = true;
    in.active = true;
    // The first frame builds what later frames reuse: it is not timed.
    RedrawView(in);
    glFinish();
    for (auto _ : state) {
        RedrawView(in);
        glFinish();
    }
    state.counters["triangles"] = double(2 * kSide * kSide);
}
BENCHMARK(BM_View3DRedraw)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The state a bare draw sets (identity transforms, which show the whole
// sheet; depth test; one colour; no light, texture, blend or alpha test)
// instead of drawing in whatever the view's redraw left behind, and its end.
void BeginBareState(World& w) {
    const RECT r = w.view.rect;
    w.engine.Prepare3DEnvironment(0, 1, &r);  // the context and its framebuffer current
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_LIGHTING);
    glColor3f(0.8f, 0.6f, 0.2f);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
}

void EndBareState() {
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    glFinish();
}

// The same vertex records straight through client arrays: no clear, no
// material, no wire pass, no caption or presentation.
void BM_BareDraw(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ready) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    const tObject& o = w.scene.Objects()->objects[0];
    const auto draw = [&]() {
        BeginBareState(w);
        for (int b = 0; b < o.renderBlockCount; ++b) {
            const tRenderBlock& block = o.renderBlocks[b];
            if (!block.vertices || block.vertexCount < 3) continue;
            glVertexPointer(3, GL_FLOAT, sizeof(tBlockVertex), &block.vertices[0].position);
            glNormalPointer(GL_FLOAT, sizeof(tBlockVertex), &block.vertices[0].normal);
            glDrawArrays(GL_TRIANGLES, 0, block.vertexCount);
        }
        EndBareState();
    };
    draw();  // not timed, as the view's first frame
    for (auto _ : state) draw();
}
BENCHMARK(BM_BareDraw)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The same records and state from vertex buffer objects, one a block, filled
// before the timing starts: what is left is the draw itself.
void BM_BareDrawBuffers(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ready) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    const tObject& o = w.scene.Objects()->objects[0];
    const RECT r = w.view.rect;
    w.engine.Prepare3DEnvironment(0, 1, &r);
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context) {
        state.SkipWithError("no current OpenGL context");
        return;
    }
    QOpenGLFunctions* gl = context->functions();
    std::vector<GLuint> buffers(size_t(o.renderBlockCount), 0);
    gl->glGenBuffers(GLsizei(buffers.size()), buffers.data());
    for (int b = 0; b < o.renderBlockCount; ++b) {
        const tRenderBlock& block = o.renderBlocks[b];
        if (!block.vertices || block.vertexCount < 3) continue;
        gl->glBindBuffer(GL_ARRAY_BUFFER, buffers[size_t(b)]);
        gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(tBlockVertex)) * block.vertexCount, block.vertices,
                         GL_STATIC_DRAW);
    }
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    const auto draw = [&]() {
        BeginBareState(w);
        for (int b = 0; b < o.renderBlockCount; ++b) {
            const tRenderBlock& block = o.renderBlocks[b];
            if (!block.vertices || block.vertexCount < 3) continue;
            gl->glBindBuffer(GL_ARRAY_BUFFER, buffers[size_t(b)]);
            glVertexPointer(3, GL_FLOAT, sizeof(tBlockVertex),
                            reinterpret_cast<const void*>(offsetof(tBlockVertex, position)));
            glNormalPointer(GL_FLOAT, sizeof(tBlockVertex),
                            reinterpret_cast<const void*>(offsetof(tBlockVertex, normal)));
            glDrawArrays(GL_TRIANGLES, 0, block.vertexCount);
        }
        gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
        EndBareState();
    };
    draw();
    for (auto _ : state) draw();
    w.engine.Prepare3DEnvironment(0, 1, &r);
    gl->glDeleteBuffers(GLsizei(buffers.size()), buffers.data());
}
BENCHMARK(BM_BareDrawBuffers)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchsteady::Initialize(argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string triangles = std::to_string(2 * kSide * kSide) + " triangles";
    reporter.PrintRatios("BM_BareDraw", {"BM_View3DRedraw"}, 16,
                         "the bare draw of the same " + triangles + " from client arrays");
    reporter.PrintRatios("BM_BareDrawBuffers", {"BM_View3DRedraw", "BM_BareDraw"}, 16,
                         "the bare draw of the same " + triangles + " from vertex buffer objects");
    World& w = TheWorld();
    if (w.ready) w.engine.Cleanup3DEnvironment();
    benchmark::Shutdown();
    return 0;
}
