// The start-up benchmark's baseline program: a bare Qt main window titled
// like the program's, with four OpenGL views in splitters, shown maximised
// over the screen's free room as the program shows its window.
// Without arguments each view clears its area.  Given a scene file
// (`startup_bare scene.qlm`), it first does the least an open of the file
// does: reads it whole, inflates its payload with one `uncompress` and
// decodes each object's vertex positions and face indices into plain arrays;
// then fills vertex and index buffers with them once (the arrays are then
// given up) and draws the same triangles in each view, depth-tested in one
// colour.  A file it cannot
// read ends it with status 1.
#include <zlib.h>

#include <QApplication>
#include <QMainWindow>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QScreen>
#include <QSplitter>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/scenefile/format.h"
#include "platform/vector_state.h"

namespace {

using namespace qlm;  // the scene file's layout (core/scenefile/format.h)

// The triangles to draw: every object's positions in one array, the faces'
// corners as indices into it, and the box around them.
struct Mesh {
    std::unique_ptr<float[]> positions;  // x y z a vertex
    std::unique_ptr<uint32_t[]> indices;
    size_t vertices = 0, corners = 0;
    float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
};

uint32_t U32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Calls `visit(id, data, size)` for each chunk of [p, end); false when one
// runs past the end.
template <class Visit>
bool EachChunk(const uint8_t* p, const uint8_t* end, Visit visit) {
    while (size_t(end - p) >= kChunkHeadSize) {
        const uint32_t id = U32(p), size = U32(p + 4);
        if (size_t(end - p) - kChunkHeadSize < size) return false;
        if (!visit(id, p + kChunkHeadSize, size)) return false;
        p += kChunkHeadSize + size;
    }
    return true;
}

// The vertex and face counts of an object chunk, added to the mesh's.
bool CountObject(const uint8_t* p, const uint8_t* end, Mesh& mesh) {
    return EachChunk(p, end, [&](uint32_t id, const uint8_t* data, uint32_t size) {
        if (id == CH_VERTS_DESC && size >= 4) mesh.vertices += U32(data);
        if (id == CH_FACES_DESC && size >= 4) mesh.corners += 3 * size_t(U32(data));
        return true;
    });
}

// The object's positions and corners, written after those of the objects
// before it (`vertices` and `corners` so far).
bool DecodeObject(const uint8_t* p, const uint8_t* end, Mesh& mesh, size_t& vertices, size_t& corners) {
    uint32_t vertexCount = 0, vertexDiffers = 0, faceCount = 0;
    const uint32_t base = uint32_t(vertices);
    return EachChunk(p, end, [&](uint32_t id, const uint8_t* data, uint32_t size) {
        if (id == CH_VERTS_DESC && size >= 8) {
            vertexCount = U32(data);
            vertexDiffers = U32(data + 4);
        } else if (id == CH_FACES_DESC && size >= 4) {
            faceCount = U32(data);
        } else if (id == CH_VERTS_DATA) {
            const size_t stride = kVertexBaseSize + 4 * size_t(StoredElementWords(vertexDiffers));
            if (size_t(size) < stride * vertexCount || vertices + vertexCount > mesh.vertices) return false;
            float* out = mesh.positions.get() + 3 * vertices;
            for (uint32_t i = 0; i < vertexCount; ++i, out += 3) {
                std::memcpy(out, data + stride * i, 3 * sizeof(float));
                for (int a = 0; a < 3; ++a) {
                    mesh.lo[a] = vertices + i == 0 ? out[a] : std::min(mesh.lo[a], out[a]);
                    mesh.hi[a] = vertices + i == 0 ? out[a] : std::max(mesh.hi[a], out[a]);
                }
            }
            vertices += vertexCount;
        } else if (id == CH_FACE_DATA) {
            const size_t width = FaceIndexWidth(vertexCount);
            if (corners + 3 * size_t(faceCount) > mesh.corners) return false;
            uint32_t* out = mesh.indices.get() + corners;
            const uint8_t* f = data;
            for (uint32_t i = 0; i < faceCount; ++i) {
                if (size_t(data + size - f) < 3 * width + 4) return false;
                for (int c = 0; c < 3; ++c, f += width) {
                    uint32_t index = 0;
                    std::memcpy(&index, f, width);
                    if (index >= vertexCount) return false;
                    *out++ = base + index;
                }
                // The fields the face's mask stores must be there too.
                const size_t fields = 4 * size_t(StoredFaceWords(U32(f)));
                if (size_t(data + size - f) - 4 < fields) return false;
                f += 4 + fields;
            }
            corners += 3 * size_t(faceCount);
        }
        return true;
    });
}

// Room of `n` elements, not cleared: every one is written before it is read.
template <class T>
std::unique_ptr<T[]> Room(size_t n) {
    return std::unique_ptr<T[]>(new T[n]);
}

bool ReadScene(const char* path, Mesh& mesh) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    size_t length = 0;
    if (std::fseek(file, 0, SEEK_END) == 0) length = size_t(std::max(0L, std::ftell(file)));
    std::rewind(file);
    const std::unique_ptr<uint8_t[]> bytes = Room<uint8_t>(length);
    const bool read = std::fread(bytes.get(), 1, length, file) == length;
    std::fclose(file);
    if (!read || length < kHeaderSize || std::memcmp(bytes.get(), kMagic, sizeof kMagic) != 0) return false;
    std::unique_ptr<uint8_t[]> inflated;
    const uint8_t* payload = bytes.get() + kHeaderSize;
    length -= kHeaderSize;
    if (U32(bytes.get() + 4) & QLMF_COMPRESSED) {
        uLongf size = U32(bytes.get() + 8);
        inflated = Room<uint8_t>(size);
        if (uncompress(inflated.get(), &size, payload, uLong(length)) != Z_OK) return false;
        payload = inflated.get();
        length = size;
    }
    const uint8_t* end = payload + length;
    const bool counted = EachChunk(payload, end, [&](uint32_t id, const uint8_t* data, uint32_t size) {
        return id != CH_OBJECT || CountObject(data, data + size, mesh);
    });
    if (!counted) return false;
    mesh.positions = Room<float>(3 * mesh.vertices);
    mesh.indices = Room<uint32_t>(mesh.corners);
    size_t vertices = 0, corners = 0;
    const bool decoded = EachChunk(payload, end, [&](uint32_t id, const uint8_t* data, uint32_t size) {
        return id != CH_OBJECT || DecodeObject(data, data + size, mesh, vertices, corners);
    });
    mesh.vertices = vertices;
    mesh.corners = corners;
    return decoded;
}

Mesh* gMesh = nullptr;

class BareView : public QOpenGLWidget, protected QOpenGLFunctions {
public:
    // The frame drawn is kept: a repaint at the same size (the window's
    // state change after its show asks for one) shows it again as it is.
    BareView() { setUpdateBehavior(QOpenGLWidget::PartialUpdate); }

protected:
    void initializeGL() override {
        initializeOpenGLFunctions();
        if (!gMesh || gMesh->corners == 0) return;
        // The views share one context group: the buffers are filled once,
        // and the arrays they were filled from are given up.
        static GLuint sharedBuffers[2] = {0, 0};
        if (!sharedBuffers[0]) {
            glGenBuffers(2, sharedBuffers);
            glBindBuffer(GL_ARRAY_BUFFER, sharedBuffers[0]);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(3 * gMesh->vertices * sizeof(float)), gMesh->positions.get(),
                         GL_STATIC_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sharedBuffers[1]);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(gMesh->corners * sizeof(uint32_t)), gMesh->indices.get(),
                         GL_STATIC_DRAW);
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
            gMesh->positions.reset();
            gMesh->indices.reset();
        }
        buffers_[0] = sharedBuffers[0];
        buffers_[1] = sharedBuffers[1];
    }
    void paintGL() override {
        if (drawn_ == size()) return;
        drawn_ = size();
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (!buffers_[0]) return;
        // The whole scene in view: its box mapped onto the clip box.
        const float *lo = gMesh->lo, *hi = gMesh->hi;
        glEnable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(lo[0], hi[0], lo[2], hi[2], lo[1] - 1.0, hi[1] + 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);  // looking down the y axis
        glColor3f(0.8f, 0.6f, 0.2f);
        glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, nullptr);
        glDrawElements(GL_TRIANGLES, GLsizei(gMesh->corners), GL_UNSIGNED_INT, nullptr);
        glDisableClientState(GL_VERTEX_ARRAY);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }

private:
    GLuint buffers_[2] = {0, 0};
    QSize drawn_;  // the size of the frame drawn, empty before the first
};

}  // namespace

int main(int argc, char** argv) {
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // The program's state after its own QApplication: the GUI start-up
    // leaves the upper halves of the AVX registers in use, and the program
    // clears them before any work.
    platform::clearUpperVectorState();
    Mesh mesh;
    if (argc > 1) {
        if (!ReadScene(argv[1], mesh)) {
            std::fprintf(stderr, "%s: not a scene file this baseline reads\n", argv[1]);
            return 1;
        }
        gMesh = &mesh;
    }
    QMainWindow window;
    window.setWindowTitle("Untitled - Quillon");
    auto* rows = new QSplitter(Qt::Vertical);
    for (int r = 0; r < 2; ++r) {
        auto* row = new QSplitter(Qt::Horizontal);
        for (int c = 0; c < 2; ++c) row->addWidget(new BareView);
        rows->addWidget(row);
    }
    window.setCentralWidget(rows);
    // The program's own way to show maximised: without a window manager
    // the state alone leaves the window at its small first size.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) window.setGeometry(screen->availableGeometry());
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    window.show();
    return app.exec();
}
