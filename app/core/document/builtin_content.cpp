/*
 * Holds the fixed content a document can create without a file: a material with only its name set,
 * and a small mesh built from two constant tables. The mesh is assembled in steps that build on
 * each other: positions and faces, then normals, then selection and the rebuild.
 */
#include "core/document/builtin_content.h"

#include "dravel/object.h"
#include "fennick/d3d.h"
#include "fennick/direct3d.h"

namespace {

// Vertex i + 10 has the x and y of vertex i; the first ten lie at z -0.25, the rest at 0.25.
constexpr float kVertices[kSelfTestVertexCount][3] = {
    {-0.75f, 1, -0.25f},     {0.75f, 1, -0.25f}, {-0.75f, 0.5f, -0.25f}, {0, 0.5f, -0.25f},    {0.75f, 0.5f, -0.25f},
    {-0.75f, -0.5f, -0.25f}, {0, -0.5f, -0.25f}, {0.75f, -0.5f, -0.25f}, {-0.75f, -1, -0.25f}, {0.75f, -1, -0.25f},
    {-0.75f, 1, 0.25f},      {0.75f, 1, 0.25f},  {-0.75f, 0.5f, 0.25f},  {0, 0.5f, 0.25f},     {0.75f, 0.5f, 0.25f},
    {-0.75f, -0.5f, 0.25f},  {0, -0.5f, 0.25f},  {0.75f, -0.5f, 0.25f},  {-0.75f, -1, 0.25f},  {0.75f, -1, 0.25f},
};

// The first 8 faces use vertices 0 to 9, the next 8 use vertices 10 to 19, and the other 20 join
// the two sides.
constexpr int kFaces[kSelfTestFaceCount][3] = {
    {0, 2, 3},    {0, 3, 1},    {1, 3, 4},    {4, 3, 6},    {3, 5, 6},    {5, 8, 6},    {6, 8, 9},    {6, 9, 7},
    {10, 13, 12}, {10, 11, 13}, {11, 14, 13}, {14, 16, 13}, {13, 16, 15}, {15, 16, 18}, {16, 19, 18}, {16, 17, 19},
    {10, 0, 1},   {10, 1, 11},  {14, 11, 1},  {14, 1, 4},   {16, 14, 4},  {16, 4, 6},   {16, 6, 7},   {16, 7, 17},
    {19, 17, 7},  {19, 7, 9},   {18, 19, 8},  {8, 19, 9},   {15, 18, 5},  {5, 18, 8},   {13, 15, 3},  {3, 15, 5},
    {12, 13, 2},  {2, 13, 3},   {10, 12, 0},  {12, 2, 0},
};

}  // namespace

int CreateDefaultMaterial(CDirect3D& engine) {
    tMaterialDesc desc;
    desc.name = kDefaultMaterialName;
    return engine.CreateMaterial(desc);
}

tObject* MakeSelfTestObject() {
    tObject* object = new tObject(kSelfTestObjectName, kSelfTestVertexCount, kSelfTestFaceCount);
    object->SetFlag(AF_PRESET_EDITABLE);
    for (int i = 0; i < kSelfTestVertexCount; ++i)
        object->vertices.items[i].MakeVertex({kVertices[i][0], kVertices[i][1], kVertices[i][2]}, {0, 0, 0});
    for (int i = 0; i < kSelfTestFaceCount; ++i)
        object->faces.items[i].MakeFace(kFaces[i][0], kFaces[i][1], kFaces[i][2]);
    // The marks are set around CalculateNormals and taken off again, so the object leaves with no
    // marked vertices. Until this step the normals are the zeros given above.
    object->vertices.MarkAll();
    object->CalculateNormals(1, 0, 0);
    object->vertices.UnMarkAll();
    object->Select();
    object->DoWhatRequire(RQ_REBUILD);
    return object;
}
