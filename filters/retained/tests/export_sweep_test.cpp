// retained.qlf under the kit's export sweep.  The filter has no import:
// libassimp reads each file it answers done for, a mesh per material, so
// the faces are compared in sum.
#include <assimp/scene.h>
#include <gtest/gtest.h>
#include <assimp/Importer.hpp>

#include "support/export_sweep.h"

namespace {

bool ReadWithAssimp(const std::string& path, tObjectSet& objects) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, 0);
    if (!scene) return false;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh& mesh = *scene->mMeshes[m];
        tObject object(mesh.mName.C_Str());
        for (unsigned v = 0; v < mesh.mNumVertices; ++v)
            object.vertices.AddVertex(tPOINT{mesh.mVertices[v].x, mesh.mVertices[v].y, mesh.mVertices[v].z},
                                      tPOINT{0, 1, 0});
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            const aiFace& face = mesh.mFaces[f];
            tFace corners;
            corners.MakeFace(int(face.mIndices[0]), int(face.mIndices[1 % face.mNumIndices]),
                             int(face.mIndices[2 % face.mNumIndices]));
            object.faces.AddFace(corners);
        }
        objects.AddObjectMove(std::move(object));
    }
    return true;
}

}  // namespace

TEST(RetainedFilter, ExportSweepWritesWhatAssimpReadsOrRefuses) {
    qltest::FilterHost host("retained.qlf");
    const qltest::SweepResult r = qltest::SweepExport(
        host,
        {.fileName = "car.x", .match = qltest::ExportSweepOptions::Match::totalFaces, .readBack = ReadWithAssimp});
    EXPECT_TRUE(r.Clean()) << r.Report();
}
