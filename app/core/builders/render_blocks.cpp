/*
 * Turns an object's drawn faces into vertex arrays grouped for rendering, and keeps the box around
 * them. Both builders work in two passes: the first numbers the materials and counts the faces of
 * each block, the second writes the corner records into arrays with room for that count. The
 * passes must agree on which faces are drawn and on their order, since appending does no bounds
 * check. Create mode frees the old blocks first; update mode reuses them when the counts show that
 * they have room.
 */
#include "core/builders/render_blocks.h"

#include <string>
#include <unordered_map>
#include <vector>
#include "platform/prompt.h"

namespace {

constexpr DWORD kPlainFlags = 0;
constexpr DWORD kFlags32 = 32;

// Block numbers of the materials in use: the first face (hidden ones too)
// with material m gives m the next number.
struct MaterialNumbering {
    std::vector<int> materials;   // material of number k
    std::vector<int> faceNumber;  // number of each face's material
};

// Numbers follow first use: faces with materials 7, 7, 3, 7 give materials {7, 3} and faceNumber
// {0, 0, 1, 0}. Since hidden faces count too, hiding a face does not renumber the blocks.
MaterialNumbering NumberMaterials(const tObject& o) {
    MaterialNumbering n;
    n.faceNumber.resize(size_t(o.faces.count));
    std::unordered_map<int, int> numbers;
    int lastMaterial = 0;
    int lastNumber = -1;
    for (int i = 0; i < o.faces.count; ++i) {
        const int m = o.faces.items[i].materialIndex;
        // Runs of equal material skip the map lookup. The test for a negative lastNumber forces a
        // lookup for the first face, whose material may equal the starting 0.
        if (lastNumber < 0 || m != lastMaterial) {
            auto [it, added] = numbers.try_emplace(m, int(n.materials.size()));
            if (added) n.materials.push_back(m);
            lastMaterial = m;
            lastNumber = it->second;
        }
        n.faceNumber[size_t(i)] = lastNumber;
    }
    return n;
}

bool GetsNoSolidBlocks(const tObject& o) { return o.Hidden() || o.Disabled() || o.IsMapperObject(); }

void ResetBlockBox(tObject& o) {
    // The box starts inside out so that the first point sets both ends; with no drawn face it
    // stays that way.
    o.blockMin = {MAXFLOAT, MAXFLOAT, MAXFLOAT};
    o.blockMax = {-MAXFLOAT, -MAXFLOAT, -MAXFLOAT};
}

void Widen(tObject& o, const tPOINT& p) {
    if (p.x < o.blockMin.x) o.blockMin.x = p.x;
    if (p.y < o.blockMin.y) o.blockMin.y = p.y;
    if (p.z < o.blockMin.z) o.blockMin.z = p.z;
    if (p.x > o.blockMax.x) o.blockMax.x = p.x;
    if (p.y > o.blockMax.y) o.blockMax.y = p.y;
    if (p.z > o.blockMax.z) o.blockMax.z = p.z;
}

// Appends the face's three corner records to the block and widens the box.
void AppendFace(tObject& o, const tFace& f, tRenderBlock& block) {
    for (int c = 0; c < 3; ++c) {
        const tNormalVertex& v = o.vertices.items[f.vertexIndex[c]];
        block.vertices[block.vertexCount++] = MakeBlockVertex(v.position, v.normal, f.u[c], f.v[c]);
        // The box takes the position as stored in the object, while the record above has x
        // negated.
        Widen(o, v.position);
    }
}

// A fresh block array whose block b holds room for faces[b] faces.
void AllocateBlocks(tObject& o, const std::vector<int>& faces) {
    const size_t count = faces.size();
    o.renderBlocks = new tRenderBlock[count]{};
    o.renderBlockCount = int(count);
    for (size_t b = 0; b < count; ++b)
        o.renderBlocks[b].vertices = faces[b] > 0 ? new tBlockVertex[size_t(faces[b]) * 3] : nullptr;
}

void SetBlockHead(tRenderBlock& block, int material, DWORD flags) {
    block.material = material;
    block.flags = flags;
    block.reserved[0] = 0;
    block.reserved[1] = 0;
}

// In update mode the filled count of a block is all that is known of its
// room: after a create it is exactly the room made.
bool BlocksHoldAtLeast(const tObject& o, const std::vector<int>& faces) {
    // A refill with fewer faces lowers the known room: a block made for 2 faces and refilled with
    // 1 has vertexCount 3, so a later need of 2 faces (6 vertices) fails the test. Only blocks
    // present in both lists are compared.
    for (size_t b = 0; b < faces.size() && b < size_t(o.renderBlockCount); ++b)
        if (faces[b] > 0 && (o.renderBlocks[b].vertices == nullptr || o.renderBlocks[b].vertexCount < faces[b] * 3))
            return false;
    return true;
}

bool IsSplitSpecial(DWORD flags) { return flags != kPlainFlags && flags != kFlags32; }

}  // namespace

void FreeRenderBlocks(tObject& o) {
    if (o.renderBlocks) {
        for (int b = 0; b < o.renderBlockCount; ++b) delete[] o.renderBlocks[b].vertices;
        delete[] o.renderBlocks;
    }
    o.renderBlocks = nullptr;
    o.renderBlockCount = 0;
}

void BuildMaterialBlocks(tObject& o, tBuildMode mode) {
    if (mode == tBuildMode::create) FreeRenderBlocks(o);
    // In update mode an object that fails this test keeps the blocks and the box it had.
    if (GetsNoSolidBlocks(o)) return;

    const MaterialNumbering n = NumberMaterials(o);
    const size_t c = n.materials.size();
    std::vector<int> faces(c, 0);
    for (int i = 0; i < o.faces.count; ++i)
        if (IsDrawnFace(o, o.faces.items[i])) ++faces[size_t(n.faceNumber[size_t(i)])];

    // Block k must stand for material number k, so a changed number of materials calls for a new
    // array. With the same number the array can be reused even if the materials differ, because
    // the heads are rewritten below.
    if (mode == tBuildMode::update &&
        (o.renderBlocks == nullptr || size_t(o.renderBlockCount) != c || !BlocksHoldAtLeast(o, faces))) {
        FreeRenderBlocks(o);
        mode = tBuildMode::create;
    }
    if (c == 0) return;
    if (mode == tBuildMode::create) AllocateBlocks(o, faces);
    for (size_t k = 0; k < c; ++k) {
        SetBlockHead(o.renderBlocks[k], n.materials[k], kPlainFlags);
        o.renderBlocks[k].vertexCount = 0;
    }

    ResetBlockBox(o);
    for (int i = 0; i < o.faces.count; ++i) {
        const tFace& f = o.faces.items[i];
        if (IsDrawnFace(o, f)) AppendFace(o, f, o.renderBlocks[n.faceNumber[size_t(i)]]);
    }
}

void BuildSplitBlocks(tObject& o, tBuildMode mode) {
    if (mode == tBuildMode::create) FreeRenderBlocks(o);
    if (GetsNoSolidBlocks(o)) return;

    const MaterialNumbering n = NumberMaterials(o);
    const size_t c = n.materials.size();
    // Entries 0 to 2c-1 are the paired blocks, and each special face appends its own. With two
    // materials in use, flags 0 and 32 of material number 1 go to blocks 2 and 3, and the first
    // special face gets block 4.
    std::vector<int> faces(2 * c, 0);
    for (int i = 0; i < o.faces.count; ++i) {
        const tFace& f = o.faces.items[i];
        if (!IsDrawnFace(o, f)) continue;
        const size_t k = size_t(n.faceNumber[size_t(i)]);
        if (f.renderFlags == kPlainFlags)
            ++faces[2 * k];
        else if (f.renderFlags == kFlags32)
            ++faces[2 * k + 1];
        else
            faces.push_back(1);
    }
    const size_t blocks = faces.size();

    if (mode == tBuildMode::update) {
        if (o.renderBlocks == nullptr || o.renderBlockCount == 0) {
            if (blocks > 0) platform::appMessageBox("No Render Blocks for update Scene. Save and Exit!", MB_OK);
            return;
        }
        if (!BlocksHoldAtLeast(o, faces)) {
            FreeRenderBlocks(o);
            mode = tBuildMode::create;
        }
    }
    if (blocks == 0) return;
    if (mode == tBuildMode::create) AllocateBlocks(o, faces);

    const size_t have = size_t(o.renderBlockCount);
    for (size_t b = 0; b < have; ++b) o.renderBlocks[b].vertexCount = 0;
    for (size_t b = 0; b < blocks && b < have; ++b)
        SetBlockHead(o.renderBlocks[b], b < 2 * c ? n.materials[b / 2] : 0,
                     b < 2 * c ? (b % 2 ? kFlags32 : kPlainFlags) : kPlainFlags);

    ResetBlockBox(o);
    // Hands out the extra blocks in the face order of the counting pass, so each special face
    // lands in the block sized for it.
    size_t nextExtra = 2 * c;
    for (int i = 0; i < o.faces.count; ++i) {
        const tFace& f = o.faces.items[i];
        if (!IsDrawnFace(o, f)) continue;
        const size_t k = size_t(n.faceNumber[size_t(i)]);
        size_t b;
        if (f.renderFlags == kPlainFlags)
            b = 2 * k;
        else if (f.renderFlags == kFlags32)
            b = 2 * k + 1;
        else
            b = nextExtra++;
        // Reached when an update needs more blocks than the array has, which BlocksHoldAtLeast
        // does not compare.
        if (b >= have) {
            const std::string text = "Error: Attempt to write to RenderBlock #" + std::to_string(b) +
                                     " while there are only " + std::to_string(have) +
                                     " blocks available!\n\tSave and Exit!";
            platform::appMessageBox(text.c_str(), MB_OK);
            return;
        }
        // The loop above gave the extra blocks a provisional head of material 0 and flags 0; the
        // face supplies the real one.
        if (IsSplitSpecial(f.renderFlags)) SetBlockHead(o.renderBlocks[b], f.materialIndex, f.renderFlags);
        AppendFace(o, f, o.renderBlocks[b]);
    }
}
