// The normals an import gives its objects, against the editor's steps they
// stand for: every vertex selected, CalculateNormals angle weighted,
// NormalizeNormals, the selection cleared.
#include <gtest/gtest.h>

#include "filtercommon/handover.h"
#include "support/random_mesh.h"

TEST(ImportedNormals, HaveTheBitsAndStatesOfTheEditorsSteps) {
    for (const bool nonFinite : {false, true}) {
        SCOPED_TRACE(nonFinite ? "with infinite and NaN positions" : "finite positions");
        const tObject mesh = qltest::RandomMesh(nonFinite ? 11u : 5u, 3000, 9000, nonFinite);
        tObject steps(mesh), imported(mesh);
        steps.vertices.SelectAll();
        steps.CalculateNormals(0, 1, 1);
        steps.NormalizeNormals(0, 1);
        steps.vertices.UnSelectAll();
        CalculateImportedNormals(imported);
        qltest::ExpectSameNormalsBitForBit(steps, imported);
    }
}
