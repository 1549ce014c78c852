// The start-up benchmark's baseline program: a bare Qt main window titled
// like the program's, with four OpenGL views in splitters, shown maximised.
// Without arguments each view clears its area.  Given a scene file
// (`startup_bare scene.qlm`), it first does the least an open of the file
// does: reads it whole, inflates its payload with one `uncompress` and
// decodes each object's vertex positions and face indices into plain arrays;
// then fills vertex and index buffers with them once and draws the same
// triangles in each view, depth-tested in one colour.  A file it cannot
// read ends it with status 1.
#include <zlib.h>

#include <QApplication>
#include <QMainWindow>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QSplitter>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The scene file's layout: a 12-byte header ("QLMM", format word, payload
// length) and a stream of chunks (u32 id, u32 size, payload).
constexpr uint32_t kCompressed = 0x1;
constexpr uint32_t kObjectChunk = 0x110, kVertsDesc = 0x121, kVertsData = 0x122, kFacesDesc = 0x131, kFaceData = 0x132;
constexpr size_t kVertexBase = 24;  // position and normal
constexpr uint32_t kFaceMaterial = 0x800, kFaceUv = 0x1000, kFaceExtra = 0x2000, kFaceRender = 0x4000,
                   kFaceExtra2 = 0x8000;

struct Mesh {
    std::vector<float> positions;  // x y z a vertex
    std::vector<uint32_t> indices;
};

uint32_t U32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// The bytes of the words an element's differs bits add (flags, four misc).
size_t WordBytes(uint32_t differs) { return 4 * size_t(std::popcount(differs & 0x1Fu)); }

size_t FaceFieldBytes(uint32_t mask) {
    return WordBytes(mask) + (mask & kFaceMaterial ? 4 : 0) + (mask & kFaceRender ? 12 : 0) +
           (mask & kFaceExtra ? 4 : 0) + (mask & kFaceExtra2 ? 12 : 0) + (mask & kFaceUv ? 24 : 0);
}

bool DecodeObject(const uint8_t* p, const uint8_t* end, Mesh& mesh) {
    uint32_t vertexCount = 0, vertexDiffers = 0;
    const uint32_t base = uint32_t(mesh.positions.size() / 3);
    while (end - p >= 8) {
        const uint32_t id = U32(p), size = U32(p + 4);
        const uint8_t* data = p + 8;
        if (size_t(end - data) < size) return false;
        if (id == kVertsDesc && size >= 8) {
            vertexCount = U32(data);
            vertexDiffers = U32(data + 4);
        } else if (id == kVertsData) {
            const size_t stride = kVertexBase + WordBytes(vertexDiffers);
            if (size_t(size) < stride * vertexCount) return false;
            for (uint32_t i = 0; i < vertexCount; ++i) {
                float xyz[3];
                std::memcpy(xyz, data + stride * i, sizeof xyz);
                mesh.positions.insert(mesh.positions.end(), xyz, xyz + 3);
            }
        } else if (id == kFacesDesc && size >= 4) {
            mesh.indices.reserve(mesh.indices.size() + 3 * size_t(U32(data)));
        } else if (id == kFaceData) {
            const size_t width = vertexCount <= 256 ? 1 : vertexCount <= 65536 ? 2 : 4;
            for (const uint8_t* f = data; f < data + size;) {
                if (size_t(data + size - f) < 3 * width + 4) return false;
                for (int c = 0; c < 3; ++c, f += width) {
                    uint32_t index = 0;
                    std::memcpy(&index, f, width);
                    if (index >= vertexCount) return false;
                    mesh.indices.push_back(base + index);
                }
                f += 4 + FaceFieldBytes(U32(f));
            }
        }
        p = data + size;
    }
    return true;
}

bool ReadScene(const char* path, Mesh& mesh) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    std::vector<uint8_t> bytes;
    if (std::fseek(file, 0, SEEK_END) == 0) bytes.resize(size_t(std::max(0L, std::ftell(file))));
    std::rewind(file);
    const bool read = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::fclose(file);
    if (!read || bytes.size() < 12 || std::memcmp(bytes.data(), "QLMM", 4) != 0) return false;
    std::vector<uint8_t> inflated;
    const uint8_t* payload = bytes.data() + 12;
    size_t length = bytes.size() - 12;
    if (U32(bytes.data() + 4) & kCompressed) {
        inflated.resize(U32(bytes.data() + 8));
        uLongf size = uLongf(inflated.size());
        if (uncompress(inflated.data(), &size, payload, uLong(length)) != Z_OK) return false;
        payload = inflated.data();
        length = size;
    }
    for (const uint8_t *p = payload, *end = payload + length; end - p >= 8;) {
        const uint32_t id = U32(p), size = U32(p + 4);
        if (size_t(end - p - 8) < size) return false;
        if (id == kObjectChunk && !DecodeObject(p + 8, p + 8 + size, mesh)) return false;
        p += 8 + size;
    }
    return true;
}

const Mesh* gMesh = nullptr;

class BareView : public QOpenGLWidget, protected QOpenGLFunctions {
protected:
    void initializeGL() override {
        initializeOpenGLFunctions();
        if (!gMesh || gMesh->indices.empty()) return;
        // The views share one context group: the buffers are filled once.
        static GLuint sharedBuffers[2] = {0, 0};
        if (!sharedBuffers[0]) {
            glGenBuffers(2, sharedBuffers);
            glBindBuffer(GL_ARRAY_BUFFER, sharedBuffers[0]);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(gMesh->positions.size() * sizeof(float)), gMesh->positions.data(),
                         GL_STATIC_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sharedBuffers[1]);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(gMesh->indices.size() * sizeof(uint32_t)),
                         gMesh->indices.data(), GL_STATIC_DRAW);
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        }
        buffers_[0] = sharedBuffers[0];
        buffers_[1] = sharedBuffers[1];
    }
    void paintGL() override {
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (!buffers_[0]) return;
        // The whole scene in view: its bounds mapped onto the clip box.
        float lo[3], hi[3];
        Bounds(lo, hi);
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
        glDrawElements(GL_TRIANGLES, GLsizei(gMesh->indices.size()), GL_UNSIGNED_INT, nullptr);
        glDisableClientState(GL_VERTEX_ARRAY);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }

private:
    static void Bounds(float lo[3], float hi[3]) {
        static float box[6] = {0, 0, 0, 0, 0, 0};
        static bool known = false;
        if (!known) {
            const std::vector<float>& p = gMesh->positions;
            for (int a = 0; a < 3; ++a) box[a] = box[3 + a] = p[size_t(a)];
            for (size_t i = 0; i < p.size(); ++i) {
                box[i % 3] = std::min(box[i % 3], p[i]);
                box[3 + i % 3] = std::max(box[3 + i % 3], p[i]);
            }
            known = true;
        }
        std::copy(box, box + 3, lo);
        std::copy(box + 3, box + 6, hi);
    }
    GLuint buffers_[2] = {0, 0};
};

}  // namespace

int main(int argc, char** argv) {
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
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
    window.showMaximized();
    return app.exec();
}
