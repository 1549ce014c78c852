// The files rawmesh.qlf's tests build by hand, shared with the fuzz seeds.
#pragma once
#include <unistd.h>
#include <filesystem>
#include <string>
#include "dravel/math.h"
#include "rawmesh/bin_reader.h"
#include "rawmesh/scene_adapter.h"
#include "sdk/requests.h"
#include "support/filter_harness.h"
#include "support/filter_sweep.h"

namespace rawmeshtest {

using qltest::Bytes;
using qltest::Cat;
using qltest::U32;
using Files = qltest::TempFiles;

// The tests expect 0 from a refused import or export, so neither success value can be mistaken for
// a refusal.
inline constexpr DWORD kImported = 1;
inline constexpr DWORD kExported = 256;

inline Bytes Words(std::initializer_list<uint32_t> words) {
    Bytes b;
    for (uint32_t w : words) b = Cat({b, U32(w)});
    return b;
}
// The cast wraps a negative value modulo 2^32: -1000 is stored as 0xFFFFFC18.
inline Bytes Ints(std::initializer_list<int32_t> values) {
    Bytes b;
    for (int32_t v : values) b = Cat({b, U32(uint32_t(v))});
    return b;
}
// A shorter name is padded with zeros; one of 16 or more characters fills the field and leaves no
// terminating zero.
inline Bytes Name16(const std::string& name) {
    Bytes b(16, 0);
    std::copy_n(name.begin(), std::min<size_t>(name.size(), b.size()), b.begin());
    return b;
}
// Magic, header with scale 0x10000, the vertices.
inline Bytes Head(std::initializer_list<int32_t> xyz, uint32_t count) {
    // These five words put the count at byte 16 and the first vertex at byte 20. The count isn't
    // checked against xyz, which lets a test promise vertices that aren't there.
    return Cat({Words({20, 0x10000, 2, 0, count}), Ints(xyz)});
}

// The current folder for one test (texture side files live there).
class InFolder {
public:
    explicit InFolder(const std::string& folder) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    // Declared after the Files whose folder it enters, this is destroyed first, so the process has
    // left that folder before Files goes.
    ~InFolder() { std::filesystem::current_path(old_); }

private:
    std::filesystem::path old_;
};

// Three vertices; face 0 (0, 1, 2) textured and flagged 0x80, face 1
// (0, 2, 1) of a colour material.
inline void AddTwoFaceScene(qltest::FilterScene& scene) {
    // The order matters: in an empty scene this material gets index 0 and the textured one index
    // 1, which face a names.
    qltest::AddMaterial(scene.engine, "Col", 0.2f, 0.4f, 0.6f, 1.0f);
    qltest::AddMaterial(scene.engine, "Tex", 1, 1, 1, 1, "textures/tex.bmp");
    tObject mesh("Mesh");
    mesh.vertices.AddVertex(tPOINT{0, 0, 0}, tPOINT{0, 1, 0});
    mesh.vertices.AddVertex(tPOINT{0, 0, 1}, tPOINT{0, 1, 0});
    mesh.vertices.AddVertex(tPOINT{1, 0, 0}, tPOINT{0, 1, 0});
    tFace a;
    a.MakeFace(0, 1, 2);
    a.materialIndex = 1;
    a.renderFlags = 0x80;
    a.u[1] = 0.5f;
    a.v[2] = 1;
    tFace b;
    b.MakeFace(0, 2, 1);
    b.renderFlags = 0x80;
    mesh.faces.AddFace(a);
    mesh.faces.AddFace(b);
    scene.objects.AddObject(&mesh);
}

inline Bytes TwoFaceSceneFile(bool mtm1) {
    // Faces come last first, so b precedes a. Position x is negated and scaled by 1000, so 1
    // becomes -1000; u 0.5 becomes 8388607, which is 0.5 * 16777215 cut to a whole number.
    return Cat({Head({0, 0, 0, 0, 0, 1000, -1000, 0, 0}, 3), Words({3, 0, 3}),
                Ints({0, 65535, 0, 0, 65535, 0, 0, 65535, 0}), Words({10, 0x336699FF}), Words({25, 3}),
                Ints({0, 65535, 0, 0}), Words({0, 2, 1}), Words({13, 0}), Name16("tex.RAW"),
                Words({mtm1 ? 24u : 41u, 3}), Ints({0, -65535, 0, 0}), Words({0, 0, 0, 1, 8388607, 0, 2, 0, 16777215}),
                U32(0)});
}

inline Bytes Export(qltest::FilterHost& host, const Files& files, int answer) {
    qltest::SelectOnExport(host, {.select = {0}});
    // Queued before the export, which asks its question while it runs.
    host.prompts().answer(answer);
    const size_t before = host.prompts().messages().size();
    EXPECT_EQ(host.exportFile(files.path("out.bin")), kExported);
    EXPECT_EQ(host.prompts().messages().size(), before + 1);  // the generation question
    return files.read("out.bin");
}

}  // namespace rawmeshtest
