// The files viperheat.qlf's tests build by hand, shared with the fuzz seeds.
#pragma once
#include <QAbstractButton>
#include <QDialog>
#include <filesystem>
#include "dravel/math.h"
#include "dravel/object.h"
#include "support/filter_harness.h"
#include "support/filter_sweep.h"
#include "viperheat/game_dialog.h"
#include "viperheat/mod_file.h"

namespace viperheattest {

using qltest::Bytes;
using qltest::Cat;
using qltest::F32;
using qltest::U16;
using qltest::U32;
using qltest::U8s;

inline constexpr DWORD kImported = 1;
inline constexpr DWORD kExported = 256;

// Copies exactly four bytes, so m must point to at least four characters. The closing zero of a
// string literal is left out.
inline Bytes Magic(const char* m) { return Bytes(m, m + 4); }
inline Bytes Zeros(size_t n) { return Bytes(n, 0); }

// Twenty bytes; word12 is named after its offset, since two tags and one u32 take up the first 12
// bytes.
inline Bytes Header(uint32_t word12 = 0) {
    return Cat({Magic("0SER"), Magic("FNIM"), U32(1), U32(word12), Magic("!IGM")});
}
// Forty bytes: a zero word follows each of the first three counts, and twelve zero bytes follow
// the marker count.
inline Bytes Counts(uint32_t vertices, uint32_t parts, uint32_t triangles, uint32_t markers) {
    return Cat({U32(vertices), U32(0), U32(parts), U32(0), U32(triangles), U32(0), U32(markers), Zeros(12)});
}
inline Bytes Vertex(float x, float y, float z, float nx, float ny, float nz, float u, float v) {
    return Cat({F32(x), F32(y), F32(z), F32(nx), F32(ny), F32(nz), F32(u), F32(v)});
}
// A 32 byte record: the name in bytes 0 to 15, faceBits at 16, alpha at 17, the group at 20, then
// the vertex and triangle ranges from byte 24. Both ranges exclude their end, so v0 = 3 and v1 = 6
// cover vertices 3, 4 and 5.
inline Bytes Part(const std::string& texture, uint8_t faceBits, uint8_t alpha, uint16_t group, uint16_t v0, uint16_t v1,
                  uint16_t t0, uint16_t t1) {
    Bytes name(16, 0);
    // A shorter name leaves zeros behind it; the caller must keep it within 16 characters, as the
    // copy does not check.
    std::copy(texture.begin(), texture.end(), name.begin());
    return Cat({name, U8s({faceBits, alpha}), U16(0), U16(group), U16(0), U16(v0), U16(v1), U16(t0), U16(t1)});
}
// The indices count through the vertices of the whole file, not from the part's v0: the second
// part of CarFile uses 3, 4 and 5.
inline Bytes Triangle(uint16_t a, uint16_t b, uint16_t c) { return Cat({U16(a), U16(b), U16(c), U16(0)}); }
// An 80 byte record: the name, at most 32 characters, padded with zeros, then twelve floats as
// three axis vectors and a position.
inline Bytes Marker(const std::string& name, std::array<float, 12> values) {
    Bytes field(32, 0);
    std::copy(name.begin(), name.end(), field.begin());
    Bytes out = field;
    for (float v : values) out = Cat({out, F32(v)});
    return out;
}

// The game dialog answered by one of its buttons, or closed.
inline platform::ScriptedBackend::DialogAnswer PressGame(int button) {
    return {viperheat::MOD_GAME_DIALOG, 1, [button](QObject* d) {
                // Buttons are looked up by object name, which is the control id in decimal. The
                // click runs the dialog's own handler, so the result returned is the one the
                // dialog set.
                auto* b = d->findChild<QAbstractButton*>(QString::number(button));
                if (!b) return 2;
                b->click();
                return static_cast<QDialog*>(d)->result();
            }};
}
inline platform::ScriptedBackend::DialogAnswer CloseGame() {
    return {viperheat::MOD_GAME_DIALOG, 2, [](QObject* d) {
                static_cast<QDialog*>(d)->reject();
                return static_cast<QDialog*>(d)->result();
            }};
}

inline tObject Triangle3(const char* name, int material, DWORD renderFlags) {
    tObject o(name);
    // The normal has length 1 (0.36 + 0.64) and a nonzero x, so mirroring the x axis changes both
    // positions and normals.
    o.vertices.AddVertex(tPOINT{1, 0, 0}, tPOINT{0.6f, 0.8f, 0});
    o.vertices.AddVertex(tPOINT{2, 1, 0}, tPOINT{0.6f, 0.8f, 0});
    o.vertices.AddVertex(tPOINT{3, 0, 1}, tPOINT{0.6f, 0.8f, 0});
    tFace f;
    f.MakeFace(0, 1, 2);
    const float us[3] = {0, 1, 0}, vs[3] = {0, 0, 1};
    for (int c = 0; c < 3; ++c) {
        f.u[c] = us[c];
        f.v[c] = vs[c];
    }
    f.materialIndex = material;
    f.renderFlags = renderFlags;
    o.faces.AddFace(f);
    return o;
}

// A car of two groups (0 and 2, one textured transparent material and one
// plain), a marker with its axes, and an object of another car.
inline void BuildCar(qltest::FilterScene& scene) {
    // Triangle3 below names the materials by index 0 and 1, so "Body" must be the first material
    // added and "Plain" the second.
    qltest::AddMaterial(scene.engine, "Body", 1, 1, 1, 1, "body.tga");
    scene.engine.materials.Get(qltest::AddMaterial(scene.engine, "Plain", 1, 0, 0))->alpha.kind = 0;
    tObject g0 = Triangle3("car[0]", 0, 0x20), g2 = Triangle3("car[2]", 1, 0x30), other = Triangle3("bus[0]", 1, 0);
    g0.Select();
    tObject lamp("car:lamp", 0, 0);
    SetMatrixXVector(lamp.matrix, {0, 0, 1});
    SetMatrixYVector(lamp.matrix, {0, 1, 0});
    SetMatrixZVector(lamp.matrix, {-1, 0, 0});
    SetMatrixPosition(lamp.matrix, {1, 2, 3});
    // The car's objects are added out of group order with the bus between them, while CarFile
    // expects group 2 first and nothing of the bus.
    for (tObject* o : {&g0, &other, &lamp, &g2}) scene.objects.AddObject(o);
}

// The scene above as the layout has it for a game: group 2 first, then
// group 0, the x axis mirrored; flags 0x30 as face bits 5, 0x20 as 0; the
// transparency in bit 0 of byte 16 for Viper Racing, of byte 17 for Nascar
// Heat.
inline Bytes CarFile(viperheat::Game game = viperheat::kViperRacing) {
    // The -0.0f values of the marker matter when bytes are compared: mirroring an x of 0 gives
    // negative zero, whose sign bit is set.
    const float n = -0.6f;
    const bool viper = game == viperheat::kViperRacing;
    return Cat({Header(), Counts(6, 2, 2, 1), Vertex(-1, 0, 0, n, 0.8f, 0, 0, 0), Vertex(-2, 1, 0, n, 0.8f, 0, 1, 0),
                Vertex(-3, 0, 1, n, 0.8f, 0, 0, 1), Vertex(-1, 0, 0, n, 0.8f, 0, 0, 0),
                Vertex(-2, 1, 0, n, 0.8f, 0, 1, 0), Vertex(-3, 0, 1, n, 0.8f, 0, 0, 1),
                Part("null.tex", 5, 0, 2, 0, 3, 0, 1), Part("body.tex", viper ? 1 : 0, viper ? 0 : 1, 0, 3, 6, 1, 2),
                Triangle(0, 1, 2), Triangle(3, 4, 5), Marker("lamp", {-0.0f, 0, 1, -0.0f, 1, 0, 1, 0, 0, -1, 2, 3})});
}

inline DWORD ExportCar(qltest::FilterHost& host, const std::string& path, int button = viperheat::IDC_VIPER_RACING) {
    qltest::SelectOnExport(host, {.select = {0}});
    // The answer has to be in place before exportFile, because the dialog opens during the export.
    // Button 0 closes the dialog instead of pressing a button.
    host.prompts().answerDialog(button ? PressGame(button) : CloseGame());
    return host.exportFile(path);
}

}  // namespace viperheattest
