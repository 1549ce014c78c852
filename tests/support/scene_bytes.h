// A byte image of the scene's data, so that "undo restores the scene exactly"
// is one comparison.
//
//   const SceneSnapshot before = SnapshotScene(scene);
//   ... change, then tUndoStack::PerformUndo ...
//   EXPECT_TRUE(SameScene(before, SnapshotScene(scene)));
//
// The image holds, field by field and little-endian (floats by their bits, so
// -0 and 0 differ):
// - every object: name, flags, the four misc words, the local matrix, the
//   visual table's ids and pass indices; every vertex (flags, misc words,
//   position, normal); every face (flags, misc words, corners, UVs, material,
//   extra word, render flags and words, the second extra words);
// - every spline: name, flags, misc words, word, closed flag and its nodes;
//   a vertex shared by several splines is written once and referred to by its
//   number afterwards, so sharing is part of the image (vertices no spline
//   refers to are not);
// - the unrecognized-data records (name, id, word, bytes);
// - with an engine: every material record (colour block, name, texture and
//   blend block, creation flags and option) and the texture names.
// Derived data is left out: require flags, bounding boxes, blocks, hit and
// operand pointers, scratch words.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

class CScene;
class CDirect3D;
class tObjectSet;
class tSplines;
class tUnDataSet;
class tMaterials;

namespace qltest {

struct SceneSnapshot {
    std::vector<uint8_t> bytes;
    // Where each field begins, with a label such as "object 0 vertex 3 position".
    std::vector<std::pair<size_t, std::string>> fields;

    bool operator==(const SceneSnapshot& other) const { return bytes == other.bytes; }
    // The label of the field that holds `offset`.
    std::string Where(size_t offset) const;
};

// Any part may be NULL and is then written as empty.
SceneSnapshot Snapshot(const tObjectSet* objects, const tSplines* splines, const tUnDataSet* unrecognized,
                       const tMaterials* materials);
// The scene's objects, splines and unrecognized data, and the materials of
// `engine` (NULL: the scene's engine, when it has one).
SceneSnapshot SnapshotScene(const CScene& scene, const CDirect3D* engine = nullptr);

// Success when the images are equal; otherwise names the first field that
// differs and the sizes.
::testing::AssertionResult SameScene(const SceneSnapshot& expected, const SceneSnapshot& actual);

}  // namespace qltest
