/*
 * Builds 3DS files byte by byte, runs the built chunkmesh module on files, and makes the meshes
 * and materials that tests can export. The small writers nest: numbers and text become a chunk's
 * body, Chunk puts the id and length before it, and MainFile wraps the result as a whole file.
 * Files stores such bytes in its folder and returns the path that Filter's Import takes. The
 * module stays loaded only while its Filter lives. A QApplication is made before the first test
 * unless one already exists.
 */
#include "chunkmesh_fixture.h"

#include <QApplication>
#include <QFile>
#include <cstring>
#include <memory>

#include "platform/module.h"
#include "support/temp_folders.h"

namespace chunktest {
namespace {

// The warning dialog is a widget: the tests run with an offscreen application.
int gArgc = 1;
// QApplication holds on to argc and argv for its whole life, so they are kept at namespace scope
// and cannot be locals of SetUp.
char gName[] = "test_filters_chunkmesh";
char* gArgv[] = {gName, nullptr};
std::unique_ptr<QApplication> gApp;

class AppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!QApplication::instance()) gApp = std::make_unique<QApplication>(gArgc, gArgv);
    }
    // Ends the application before main returns, not among the destructors of globals. Where SetUp
    // made none, this does nothing.
    void TearDown() override { gApp.reset(); }
};
const ::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

}  // namespace

Bytes U8s(std::initializer_list<uint8_t> values) { return Bytes(values); }
Bytes U16(uint16_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }
Bytes U32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
Bytes F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return U32(bits);
}
Bytes Text(const std::string& s) {
    Bytes b(s.begin(), s.end());
    b.push_back(0);
    return b;
}
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) Append(out, p);
    return out;
}
// The length counts the six bytes of id and length too: U32(3) under id 0x0002 gives 02 00 0A 00
// 00 00 03 00 00 00, ten bytes with a length of 10.
Bytes Chunk(uint16_t id, const Bytes& body) { return Cat({U16(id), U32(uint32_t(body.size() + 6)), body}); }
Bytes Chunk(uint16_t id, std::initializer_list<Bytes> parts) { return Chunk(id, Cat(parts)); }

Bytes MainFile(const Bytes& editor, uint8_t version) {
    return Chunk(0x4D4D, {Chunk(0x0002, U32(version)), Chunk(0x3D3D, {Chunk(0x3D3E, U32(version)), editor})});
}
Bytes Object(const std::string& name, std::initializer_list<Bytes> meshParts) {
    return Chunk(0x4000, {Text(name), Chunk(0x4100, Cat(meshParts))});
}
Bytes Vertices(std::initializer_list<std::initializer_list<float>> xyz) {
    Bytes body = U16(uint16_t(xyz.size()));
    for (auto& v : xyz)
        for (float f : v) Append(body, F32(f));
    return Chunk(0x4110, body);
}
// Each face takes eight bytes: three corner indices and a zero word. The subChunks go after the
// last face but inside this chunk, so they count in its length; one face and no sub-chunks give 2
// + 8 + 6 = 16.
Bytes Faces(std::initializer_list<std::initializer_list<uint16_t>> abc, const Bytes& subChunks) {
    Bytes body = U16(uint16_t(abc.size()));
    for (auto& f : abc) {
        for (uint16_t i : f) Append(body, U16(i));
        Append(body, U16(0));
    }
    Append(body, subChunks);
    return Chunk(0x4120, body);
}
Bytes Uvs(std::initializer_list<std::initializer_list<float>> uv) {
    Bytes body = U16(uint16_t(uv.size()));
    for (auto& v : uv)
        for (float f : v) Append(body, F32(f));
    return Chunk(0x4140, body);
}

Filter::Filter() {
    std::string error;
    module_ = platform::loadModule(qltest::builtProgramFolder() + "Filters/chunkmesh.qlf", &error);
    // An EXPECT, as a constructor cannot use ASSERT. After a failed load entry returns null for
    // both procedures, and Import or Export then records a failure and returns 0.
    EXPECT_NE(module_, nullptr) << error;
    import_ = entry<tFilterProc>(ql_export::Import);
    export_ = entry<tFilterProc>(ql_export::Export);
}
Filter::~Filter() {
    if (module_) platform::unloadModule(module_);
}
template <typename F>
F Filter::entry(const char* name) const {
    return module_ ? platform::moduleExportAs<F>(module_, name) : nullptr;
}
// The template's body is in this source, so other sources can link only the types instantiated
// here; a test that needs another type adds a line.
template tIndexWordProc Filter::entry<tIndexWordProc>(const char*) const;
template tIndexTextProc Filter::entry<tIndexTextProc>(const char*) const;

DWORD Filter::Import(const std::string& path, tObjectSet& objects, CDirect3D& engine) const {
    if (!import_) {
        ADD_FAILURE() << "no Import";
        return 0;
    }
    return import_(path.c_str(), nullptr, &objects, nullptr, &engine, nullptr, nullptr, module_);
}
DWORD Filter::Export(const std::string& path, tObjectSet& objects, CDirect3D& engine) const {
    if (!export_) {
        ADD_FAILURE() << "no Export";
        return 0;
    }
    return export_(path.c_str(), nullptr, &objects, nullptr, &engine, nullptr, nullptr, module_);
}

std::string Files::path(const std::string& name) const {
    return dir_.filePath(QString::fromStdString(name)).toStdString();
}
std::string Files::write(const std::string& name, const Bytes& bytes) const {
    QFile f(QString::fromStdString(path(name)));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return path(name);
}
Bytes Files::read(const std::string& name) const {
    QFile f(QString::fromStdString(path(name)));
    // A file that cannot be opened reads as empty, so the result does not tell a missing file from
    // one of zero bytes.
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArray all = f.readAll();
    return Bytes(all.begin(), all.end());
}

tObject MakeQuad(const char* name, int materialA, int materialB) {
    tObject o(name);
    o.vertices.AddVertex(tPOINT{0, 0, 0}, tPOINT{0, 1, 0});
    o.vertices.AddVertex(tPOINT{2, 0, 0}, tPOINT{0, 1, 0});
    o.vertices.AddVertex(tPOINT{2, 0, 4}, tPOINT{0, 1, 0});
    // The raised corner takes the quad out of one plane: the second face, 0 2 3, is tilted, while
    // the normals given here stay straight up.
    o.vertices.AddVertex(tPOINT{0, 1.5f, 4}, tPOINT{0, 1, 0});
    const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 0.5f, 0.5f};
    const int corners[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (int f = 0; f < 2; ++f) {
        tFace face;
        face.MakeFace(corners[f][0], corners[f][1], corners[f][2]);
        for (int c = 0; c < 3; ++c) {
            face.u[c] = us[corners[f][c]];
            face.v[c] = vs[corners[f][c]];
        }
        face.materialIndex = f == 0 ? materialA : materialB;
        o.faces.AddFace(face);
    }
    return o;
}

tObject MakeGrid(const char* name, int n, int material) {
    tObject o(name);
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            o.vertices.AddVertex(tPOINT{float(i), float((i * 7 + j * 3) % 5) * 0.25f, float(j)}, tPOINT{0, 1, 0});
    auto at = [n](int i, int j) { return j * (n + 1) + i; };
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const int quad[2][3] = {{at(i, j), at(i + 1, j), at(i + 1, j + 1)},
                                    {at(i, j), at(i + 1, j + 1), at(i, j + 1)}};
            for (auto& c : quad) {
                tFace face;
                face.MakeFace(c[0], c[1], c[2]);
                for (int k = 0; k < 3; ++k) {
                    const int vi = c[k];
                    // The vertex number is split back into column and row: with n = 2, vertex 5 is
                    // column 2 of row 1, so u = 1 and v = 0.5.
                    face.u[k] = float(vi % (n + 1)) / float(n);
                    face.v[k] = float(vi / (n + 1)) / float(n);
                }
                face.materialIndex = material;
                o.faces.AddFace(face);
            }
        }
    }
    return o;
}

int AddMaterial(CDirect3D& engine, const char* name, float r, float g, float b, float alpha, const char* texture,
                const char* reflection) {
    // Everything but the colour, alpha, name and two file names is fixed, so materials made here
    // differ only in what the test passes.
    return engine.CreateMaterial(r, g, b, alpha, 0.5f, 10, texture, nullptr, reflection, nullptr, name, 0, 4, 1, 7,
                                 1, 5, 6, 1, 128, 8, 0, 0, 1);
}

}  // namespace chunktest
