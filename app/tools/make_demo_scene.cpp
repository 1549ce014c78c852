// Writes a small demo scene: the built-in self-test letter and a cube beside
// it, saved through the document as a .qlm file.
//
//   make_demo_scene <file.qlm>
#include <cstdio>
#include <memory>
#include <string>

#include "core/document/builtin_content.h"
#include "core/document/document.h"
#include "core/scene/scene.h"
#include "dravel/object.h"
#include "dravel/objectset.h"
#include "fennick/direct3d.h"

namespace {

// A cube of edge `size` centred at (cx, cy, cz), its faces wound outwards.
std::unique_ptr<tObject> MakeCube(float cx, float cy, float cz, float size) {
    constexpr int kCorners = 8;
    constexpr int kTriangles = 12;
    static constexpr int kFaces[kTriangles][3] = {
        {0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
        {3, 7, 6}, {3, 6, 2}, {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5},
    };
    auto cube = std::make_unique<tObject>("Cube", kCorners, kTriangles);
    cube->SetFlag(AF_PRESET_EDITABLE);
    const float h = size / 2;
    for (int i = 0; i < kCorners; ++i) {
        const float x = (i == 1 || i == 2 || i == 5 || i == 6) ? h : -h;
        const float y = (i == 2 || i == 3 || i == 6 || i == 7) ? h : -h;
        const float z = i >= 4 ? h : -h;
        cube->vertices.items[i].MakeVertex({cx + x, cy + y, cz + z}, {0, 0, 0});
    }
    for (int i = 0; i < kTriangles; ++i) cube->faces.items[i].MakeFace(kFaces[i][0], kFaces[i][1], kFaces[i][2]);
    cube->vertices.MarkAll();
    cube->CalculateNormals(1, 0, 0);
    cube->vertices.UnMarkAll();
    cube->DoWhatRequire(RQ_REBUILD);
    return cube;
}

}  // namespace

// global: the tool's entry point
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_scene <file.qlm>\n");
        return 2;
    }
    CDirect3D engine;
    CQlmDoc doc;
    doc.SetEngine(&engine);
    if (!doc.OnNewDocument()) {
        std::fprintf(stderr, "make_demo_scene: no new document\n");
        return 1;
    }
    std::unique_ptr<tObject> letter(MakeSelfTestObject());
    doc.Scene().Objects()->AddObject(letter.get());
    doc.Scene().Objects()->AddObject(MakeCube(2.0f, 0.0f, 0.0f, 1.0f).get());
    std::string error;
    if (!doc.SaveCopy(argv[1], error)) {
        std::fprintf(stderr, "make_demo_scene: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    return 0;
}
