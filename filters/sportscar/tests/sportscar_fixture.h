// The files sportscar.qlf's tests build by hand, shared with the fuzz seeds.
#pragma once
#include <QAbstractButton>
#include <QDialog>
#include <cmath>
#include <filesystem>
#include "dravel/math.h"
#include "dravel/object.h"
#include "platform/module.h"
#include "sdk/multiexport.h"
#include "sportscar/game_dialog.h"
#include "sportscar/vrl_file.h"
#include "support/batchout_driver.h"
#include "support/filter_harness.h"
#include "support/filter_sweep.h"
#include "support/write_failures.h"

namespace sportscartest {

using qltest::Bytes;
using qltest::Cat;
using qltest::F32;
using qltest::U32;

// The value a finished import answers with. A refused or cancelled import answers 0, while for an
// export 0 stands for both done and refused.
inline constexpr DWORD kImported = 1;

// Appends the values in argument order, so an initializer list reads like the file's own run of
// words. An empty list gives no bytes.
inline Bytes Words(std::initializer_list<uint32_t> values) {
    Bytes out;
    for (uint32_t v : values) out = Cat({out, U32(v)});
    return out;
}
inline Bytes Floats(std::initializer_list<float> values) {
    Bytes out;
    for (float v : values) out = Cat({out, F32(v)});
    return out;
}
// The parentheses matter: with braces the two arguments would be taken as the elements themselves
// instead of as a length and a fill value.
inline Bytes Zeros(size_t n) { return Bytes(n, 0); }
// The bit pattern of a float, so that a float array can sit inside a Words list. Bits(2) is
// 0x40000000, where a plain conversion would give 2.
inline uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

// The answer looks the button up by object name, which is its control id in decimal. A missing
// button gives 2. Otherwise the dialog's result is read right after the click, so the click itself
// must already have set it.
inline platform::ScriptedBackend::DialogAnswer PressGame(int button) {
    return {sportscar::VRL_GAME_DIALOG, 1, [button](QObject* d) {
                auto* b = d->findChild<QAbstractButton*>(QString::number(button));
                if (!b) return 2;
                b->click();
                return static_cast<QDialog*>(d)->result();
            }};
}
inline int ButtonOf(vrlfile::Game game) {
    return game == vrlfile::kSportsCarGT ? sportscar::IDC_SPORTS_CAR_GT : sportscar::IDC_FORMULA_ONE_2000;
}

// A wing of two faces: a textured one with both render flags and the RGBA
// transparency bit, and a white untextured one.
inline void BuildWing(qltest::FilterScene& scene) {
    // The order of these two calls fixes the material indexes: 0 is the textured one and 1 the
    // white one, and face f below takes index f.
    qltest::AddMaterial(scene.engine, "Textured Material: wing.bmp", 1, 1, 1, 1, "wing.bmp");
    qltest::AddMaterial(scene.engine, "White", 1, 1, 1);
    tObject o("Wing");
    for (tPOINT p : {tPOINT{1, 0, 2}, tPOINT{2, 0, 2}, tPOINT{1, 1, 2}, tPOINT{1, 1, 3}})
        o.vertices.AddVertex(p, tPOINT{0.6f, 0.8f, 0});
    const int corners[2][3] = {{0, 1, 2}, {0, 2, 3}};
    const float us[2][3] = {{0, 1, 0}, {0.25f, 0.5f, 0.75f}}, vs[2][3] = {{0, 0, 1}, {0.5f, 0.5f, 0.5f}};
    for (int f = 0; f < 2; ++f) {
        tFace face;
        face.MakeFace(corners[f][0], corners[f][1], corners[f][2]);
        for (int c = 0; c < 3; ++c) {
            face.u[c] = us[f][c];
            face.v[c] = vs[f][c];
        }
        face.materialIndex = f;
        face.renderFlags = f == 0 ? 0x30 : 0;
        if (f == 0) face.SetFlag(AF_MISC1);
        o.faces.AddFace(face);
    }
    o.Select();
    scene.objects.AddObject(&o);
}

// The wing as the layout has it, with the offsets written out; game 1's
// face normals are written as its vertex normals are (x and y negated).
inline Bytes WingFile(vrlfile::Game game) {
    // The vertices of BuildWing again. In the file z changes its sign and a fourth float of 0
    // follows, so (1, 0, 2) becomes 1, 0, -2, 0.
    const tPOINT p[4] = {{1, 0, 2}, {2, 0, 2}, {1, 1, 2}, {1, 1, 3}};
    const Bytes positions = Floats({1, 0, -2, 0, 2, 0, -2, 0, 1, 1, -2, 0, 1, 1, -3, 0});
    // Mirroring z turns the winding round, so the second and third corners of each face are
    // swapped: 0, 1, 2 is written as 0, 2, 1. The UVs move along, which turns face 0's u of 0, 1,
    // 0 into 0, 0, 1.
    const Bytes corners =
        Cat({Words({0, 2, 1, 0, 3, 2}), Floats({0, 0, 1, 0.25f, 0.75f, 0.5f}), Floats({0, 1, 0, 0.5f, 0.5f, 0.5f})});
    const Bytes name = Cat({Bytes{'w', 'i', 'n', 'g'}, Zeros(8)});
    if (game == vrlfile::kSportsCarGT) {
        Bytes text(60, 0);
        const std::string t = "Quillon generated file";
        std::copy(t.begin(), t.end(), text.begin());
        const tPOINT n0 = GetNormal(p[0], p[1], p[2]), n1 = GetNormal(p[0], p[2], p[3]);
        // Each offset is the one before it plus the size of that array. The header ends at 172,
        // four positions of 16 bytes lead to 236, and the block of 32 bytes per vertex leads to
        // 364. Nine polygon arrays of two words run from 628 to 700, where the name starts.
        return Cat({text, Words({4,   172, 236, 364, 380, 396, 412, 428, 444, 6,   460, 484, 508, 6,
                                 532, 2,   628, 636, 644, 652, 660, 668, 676, 684, 692, 1,   700, 0}),
                    positions, Zeros(128),
                    Words({15, 15, 15, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 1, 1, 1, 1, 0, 1, 2, 3}), corners,
                    Floats({-0.6f, -0.8f, 0, 0, -0.6f, -0.8f, 0,    0, -0.6f, -0.8f, 0,    0,
                            -0.6f, -0.8f, 0, 0, -n0.x, -n0.y, n0.z, 0, -n1.x, -n1.y, n1.z, 0}),
                    Words({3, 3, 0, 3, 4, 5, Bits(2), Bits(1), 0, 0, 0, 0xFFFFFF, 0, 0, 0x802, 36, 0, 0}), name});
    }
    Bytes lead(60, 0);
    for (size_t at : {44u, 48u}) {
        const Bytes far = U32(0x4CBEBC20);
        std::copy(far.begin(), far.end(), lead.begin() + long(at));
    }
    // The sum of three corner normals of (0.6, 0.8, 0), averaged and brought to unit length. The
    // bytes are compared exactly, so the steps and their rounding count, not only the direction.
    tPOINT n = tPOINT{1.8f, 2.4f, 0} * 0.33333334f;
    n = n * (1.0f / VectLen(n));
    Bytes polygons = Words({3, 3, 0, 3, 0, 1, Bits(2), Bits(1), 0, 0, 0, 0xFFFFFF, 0, 0, 0x834, 0x9024, 0, 0});
    // Game 2 has fifteen polygon arrays. The words above fill nine of them, and these 48 bytes are
    // the other six, at two words each.
    polygons = Cat({polygons, Zeros(48)});
    return Cat({lead, Words({4,   200, 264, 392, 456, 520, 536, 552, 6,   568, 592, 616, 640, 664, 2, 688, 2, 720,
                             728, 736, 744, 752, 760, 768, 776, 784, 792, 800, 808, 816, 824, 832, 1, 840, 0}),
                positions, Zeros(304), corners, Zeros(48), Floats({-n.x, -n.y, n.z, 0, -n.x, -n.y, n.z, 0}), polygons,
                name});
}

// Exports what the host's scene holds, so the scene has to be built before the call. Both answers
// are set anew on each call, which lets a test export several times.
inline DWORD ExportWing(qltest::FilterHost& host, const std::string& path, vrlfile::Game game) {
    qltest::SelectOnExport(host, {});
    host.prompts().answerDialog(PressGame(ButtonOf(game)));
    return host.exportFile(path);
}

}  // namespace sportscartest
