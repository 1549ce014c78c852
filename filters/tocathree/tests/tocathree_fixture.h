// The files tocathree.qlf's tests build by hand, shared with the fuzz seeds.
#pragma once
#include <cstring>
#include "dravel/math.h"
#include "sdk/plugin.h"
#include "support/filter_harness.h"
#include "support/filter_sweep.h"
#include "tocathree/p3d_reader.h"

namespace tocathreetest {

using qltest::Bytes;

// A file laid out by absolute offsets.
struct Layout {
    Bytes bytes;
    explicit Layout(size_t size) : bytes(size, 0) {}
    void U32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(v >> (8 * i));
    }
    void U16(size_t at, uint16_t v) { bytes[at] = uint8_t(v), bytes[at + 1] = uint8_t(v >> 8); }
    void F32(size_t at, float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        U32(at, v);
    }
    void Text(size_t at, const char* s) { std::memcpy(&bytes[at], s, std::strlen(s)); }
    // A node: identity axes, a position, whether mesh entries follow, links.
    void Node(size_t at, float x, float y, float z, bool meshes, uint32_t child, uint32_t sibling) {
        for (int i = 0; i < 3; ++i) F32(at + 64 + size_t(i) * 20, 1.0f);
        F32(at + 64 + 48, x), F32(at + 64 + 52, y), F32(at + 64 + 56, z), F32(at + 64 + 60, 1.0f);
        U32(at + 128, meshes ? 1 : 0);
        U32(at + 136, child);
        U32(at + 140, sibling);
    }
};

inline constexpr size_t kRoot = 176, kRootEntry = 512, kChild = 704, kChildEntry = 1040, kMesh = 1232;
inline constexpr size_t kMaterialA = 1480, kMaterialB = 2040, kRangeA = 2600, kRangeB = 2616;
inline constexpr size_t kVertexRef = 2632, kIndexRef = 2644, kVertexData = 2656, kIndexData = 2836;
inline constexpr size_t kDirectory = 2856, kNameTable = 2912, kEntriesB = 2920, kWordsA = 2928, kName = 2936;
inline constexpr size_t kFileSize = 2944;

// The root at (1, 2, 3) with mesh entry flags 0x1A3, its child at (0, 10, 0)
// with a mirrored entry of flags 0x10; both show one mesh of five vertices
// and two strip groups: 0 1 2 3 4 with texture "carbody", 0 1 1 2 untextured.
inline Layout ModelFile() {
    Layout f(kFileSize);
    f.Text(0, "CP3D");
    f.U32(8, kDirectory);
    f.Node(kRoot, 1, 2, 3, true, kChild, 0);
    f.U32(kRootEntry + 4, kMesh), f.U32(kRootEntry + 8, 0x1A3);
    f.Node(kChild, 0, 10, 0, true, 0, 0);
    f.U32(kChildEntry + 4, kMesh), f.U32(kChildEntry + 8, 0x10), f.U32(kChildEntry + 12, 0x80000000u);
    f.U32(kMesh + 8, 2);
    f.U32(kMesh + 32, kVertexRef), f.U32(kMesh + 36, kIndexRef);
    f.U32(kMesh + 40, kVertexData), f.U32(kMesh + 44, 0);
    f.U32(kMesh + 48, 9), f.U32(kMesh + 196, 5);
    f.U32(kMesh + 208, kMaterialA), f.U32(kMesh + 216, kRangeA);
    f.U32(kMesh + 228, kMaterialB), f.U32(kMesh + 236, kRangeB);
    f.U32(kMaterialA + 436, kName);
    f.U32(kRangeA, 0), f.U32(kRangeA + 4, 5);
    f.U32(kRangeB, 5), f.U32(kRangeB + 4, 4);
    f.U32(kIndexRef, kIndexData);  // the vertex reference's 0 means the default offset
    const float xy[5][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}};
    for (size_t i = 0; i < 5; ++i) {
        const size_t at = kVertexData + 36 * i;
        f.F32(at, xy[i][0]), f.F32(at + 4, xy[i][1]);
        f.F32(at + 20, 1.0f);  // normal (0, 0, 1)
        f.F32(at + 28, 0.5f * xy[i][0]), f.F32(at + 32, xy[i][1]);
    }
    const uint16_t indices[9] = {0, 1, 2, 3, 4, 0, 1, 1, 2};
    for (size_t i = 0; i < 9; ++i) f.U16(kIndexData + 2 * i, indices[i]);
    f.U32(kDirectory + 20, kNameTable), f.U32(kDirectory + 24, 1);
    f.U32(kDirectory + 32, 1), f.U32(kDirectory + 36, kEntriesB);
    f.U32(kDirectory + 40, 2), f.U32(kDirectory + 44, kWordsA);
    f.U32(kNameTable, kName);
    f.U32(kWordsA + 4, 4);
    f.Text(kName, "carbody");
    return f;
}

// A file of `count` bare nodes after the root, linked as children (or as
// siblings) of the one before.
inline Layout ChainFile(int count, bool children) {
    Layout f = ModelFile();
    const size_t first = f.bytes.size();
    f.bytes.resize(first + size_t(count) * 336, 0);
    f.Node(kRoot, 0, 0, 0, false, 0, 0);
    size_t previous = kRoot;
    for (int i = 0; i < count; ++i) {
        const size_t at = first + size_t(i) * 336;
        f.Node(at, 0, 0, 0, false, 0, 0);
        f.U32(previous + (children ? 136 : 140), uint32_t(at));
        previous = at;
    }
    return f;
}

inline DWORD Import(qltest::FilterHost& host, const Bytes& bytes) {
    qltest::TempFiles files;
    return host.importFile(files.write("car.p3d", bytes));
}

}  // namespace tocathreetest
