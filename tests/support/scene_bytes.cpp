/*
 * Flattens scene data into one byte vector and keeps a table of labelled offsets beside it.
 * Snapshot passes a single ImageWriter through the object, spline, unrecognized-data and material
 * writers in that fixed order, and each of them writes a count before its items, so a missing part
 * still leaves a zero in the image. Comparison looks at the bytes alone; the label table serves
 * only to turn the first differing offset into a readable field name.
 */
#include "support/scene_bytes.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "core/scene/scene.h"
#include "dravel/bytes.h"
#include "dravel/objectset.h"
#include "dravel/splines.h"
#include "dravel/undata.h"
#include "fennick/direct3d.h"
#include "fennick/material.h"
#include "fennick/materials.h"

namespace qltest {

namespace {

// Gathers the image in its own ByteWriter but puts labels straight into the snapshot. The snapshot
// must outlive the writer, and its bytes stay empty until Finish moves the image over.
class ImageWriter {
public:
    explicit ImageWriter(SceneSnapshot& out) : out_(out) {}

    // Call this before writing the value it names, since it records the current position as the
    // field's start. Offsets therefore enter the table in ascending order, which Where relies on
    // to stop early.
    void Field(const std::string& label) { out_.fields.emplace_back(w_.Position(), label); }
    void U32(uint32_t v) { w_.WriteU32LE(v); }
    void I32(int32_t v) { w_.WriteI32LE(v); }
    void U64(uint64_t v) { w_.WriteU64LE(v); }
    void F32(float v) { w_.WriteF32LE(v); }
    void Point(const tPOINT& p) {
        F32(p.x);
        F32(p.y);
        F32(p.z);
    }
    // Writes a length and then the characters, stopping at the terminator or at the capacity for a
    // name that fills its array. Leftover characters behind the terminator stay out, so "ab" in a
    // larger array gives the length 2 and two bytes whatever follows it.
    void Text(const char* text, size_t capacity) {
        const size_t n = text ? strnlen(text, capacity) : 0;
        U32(static_cast<uint32_t>(n));
        w_.WriteBytes(text, n);
    }
    // The size goes in even when it is zero, so an empty block still takes eight bytes and the
    // fields after it stay unambiguous.
    void Bytes(const void* data, size_t n) {
        U64(n);
        if (n) w_.WriteBytes(data, n);
    }
    ByteWriter& Raw() { return w_; }
    void Finish() { out_.bytes = w_.Take(); }

private:
    SceneSnapshot& out_;
    ByteWriter w_;
};

void WriteAbstract(ImageWriter& w, const tAbstract& a) {
    w.U32(a.flags);
    for (DWORD m : a.miscFlags) w.U32(m);
}

void WriteObjects(ImageWriter& w, const tObjectSet* set) {
    w.Field("object count");
    const int count = set ? set->count : 0;
    w.I32(count);
    for (int i = 0; i < count; ++i) {
        const tObject& o = set->objects[i];
        const std::string at = "object " + std::to_string(i);
        w.Field(at + " name");
        w.Text(o.name, sizeof(o.name));
        w.Field(at + " flags");
        WriteAbstract(w, o);
        w.Field(at + " matrix");
        for (const auto& row : o.matrix.m)
            for (float f : row) w.F32(f);
        w.Field(at + " visual");
        w.U64(o.visual.presetId);
        w.U64(o.visual.wireBuilderId);
        w.U64(static_cast<uint64_t>(o.visual.prePass));
        w.U64(static_cast<uint64_t>(o.visual.postPass));
        w.Field(at + " vertex count");
        w.I32(o.vertices.count);
        for (int k = 0; k < o.vertices.count; ++k) {
            const tNormalVertex& v = o.vertices.items[k];
            w.Field(at + " vertex " + std::to_string(k) + " flags");
            WriteAbstract(w, v);
            w.Field(at + " vertex " + std::to_string(k) + " position");
            w.Point(v.position);
            w.Field(at + " vertex " + std::to_string(k) + " normal");
            w.Point(v.normal);
        }
        w.Field(at + " face count");
        w.I32(o.faces.count);
        for (int k = 0; k < o.faces.count; ++k) {
            const tFace& f = o.faces.items[k];
            const std::string fa = at + " face " + std::to_string(k);
            w.Field(fa + " flags");
            WriteAbstract(w, f);
            w.Field(fa + " corners");
            for (int c : f.vertexIndex) w.I32(c);
            w.Field(fa + " uv");
            for (float u : f.u) w.F32(u);
            for (float v : f.v) w.F32(v);
            w.Field(fa + " material");
            w.I32(f.materialIndex);
            w.Field(fa + " extra and render words");
            w.U32(f.extra);
            w.U32(f.renderFlags);
            for (DWORD r : f.renderWords) w.U32(r);
            for (DWORD e : f.extra2) w.U32(e);
        }
    }
}

void WriteSplines(ImageWriter& w, const tSplines* splines) {
    w.Field("spline count");
    const int count = splines ? splines->Count() : 0;
    w.I32(count);
    // Numbers vertices by address in the order they are first met. The map lives outside the
    // spline loop, so a vertex shared between two splines is recognized as well as one repeated
    // within a spline. Addresses themselves do not reach the image, which lets two separately
    // allocated but equal scenes compare equal.
    std::map<const tSplineVertex*, uint32_t> seen;
    for (int i = 0; i < count; ++i) {
        const tVertReference* s = splines->GetSpline(i);
        const std::string at = "spline " + std::to_string(i);
        w.Field(at);
        // A missing spline is written as -1 where the name length would stand; a real length is
        // bounded by the name array, so the two cannot be confused.
        if (!s) {
            w.I32(-1);
            continue;
        }
        w.Text(s->name, sizeof(s->name));
        WriteAbstract(w, *s);
        w.U32(s->word);
        w.I32(s->closed);
        w.I32(s->Count());
        int n = 0;
        for (const tSplineNode* node = s->first; node; node = node->next, ++n) {
            w.Field(at + " node " + std::to_string(n));
            const auto found = seen.find(node->vertex);
            if (found != seen.end()) {
                w.U32(found->second);  // a vertex written before
                continue;
            }
            // The number is the map's size before the insertion, so the first vertex gets 0. A
            // first meeting writes the marker 0xFFFFFFFF and the vertex data, a later one only the
            // number: nodes on A, B, A give marker and A, marker and B, then 0.
            const uint32_t number = static_cast<uint32_t>(seen.size());
            seen.emplace(node->vertex, number);
            w.U32(0xFFFFFFFFu);
            // A null vertex takes a number like any other: its first node leaves just the marker,
            // and later null nodes refer back to that number.
            if (!node->vertex) continue;
            WriteAbstract(w, *node->vertex);
            w.Point(node->vertex->position);
        }
    }
}

void WriteUnrecognized(ImageWriter& w, const tUnDataSet* set) {
    w.Field("unrecognized count");
    const int count = set ? set->GetCount() : 0;
    w.I32(count);
    for (int i = 0; i < count; ++i) {
        const tUnrecognizedData* r = set->GetRec(i);
        w.Field("unrecognized " + std::to_string(i));
        if (!r) {
            w.I32(-1);
            continue;
        }
        w.Text(r->name, sizeof(r->name));
        w.U32(r->id);
        w.U32(r->word);
        // A record without data is written with size 0, whatever its size field holds, so no bytes
        // are read through the null pointer.
        w.Bytes(r->data, r->data ? r->size : 0);
    }
}

void WriteMaterials(ImageWriter& w, const tMaterials* materials) {
    w.Field("material count");
    const int count = materials ? materials->count() : 0;
    w.I32(count);
    for (int i = 0; i < count; ++i) {
        const tMaterialRecord& m = *materials->Get(i);
        const std::string at = "material " + std::to_string(i);
        w.Field(at + " colour block");
        // The block writers take the ByteWriter itself, so their output lands in the same image
        // and the next label's position accounts for it.
        WriteColourBlock(w.Raw(), m);
        w.Field(at + " name");
        w.Text(m.name, sizeof(m.name));
        w.Field(at + " texture and blend block");
        WriteTextureBlendBlock(w.Raw(), m);
        w.Field(at + " creation data");
        const tMaterialInfo info = materials->GetInfo(i);
        w.U32(info.flags);
        w.I32(info.option);
    }
    w.Field("texture count");
    const int textures = materials ? materials->textures.GetCount() : 0;
    w.I32(textures);
    for (int i = 0; i < textures; ++i) {
        w.Field("texture " + std::to_string(i));
        const char* name = materials->textures.GetName(i);
        w.Text(name, name ? std::strlen(name) : 0);
    }
}

}  // namespace

// Finds the last field that starts at or before the offset. With "object count" at 0 and "object 0
// name" at 4, offset 3 gives the first label and 4 the second. An offset past the end gives the
// last label, and "(start)" is left only when no field begins early enough.
std::string SceneSnapshot::Where(size_t offset) const {
    std::string label = "(start)";
    for (const auto& f : fields) {
        if (f.first > offset) break;
        label = f.second;
    }
    return label;
}

SceneSnapshot Snapshot(const tObjectSet* objects, const tSplines* splines, const tUnDataSet* unrecognized,
                       const tMaterials* materials) {
    SceneSnapshot s;
    ImageWriter w(s);
    WriteObjects(w, objects);
    WriteSplines(w, splines);
    WriteUnrecognized(w, unrecognized);
    WriteMaterials(w, materials);
    w.Finish();
    return s;
}

SceneSnapshot SnapshotScene(const CScene& scene, const CDirect3D* engine) {
    // An engine passed in takes precedence over the scene's own. With neither, the material and
    // texture counts are written as zero.
    if (!engine) engine = scene.Engine();
    return Snapshot(scene.Objects(), scene.Splines(), scene.Unrecognized(), engine ? &engine->materials : nullptr);
}

::testing::AssertionResult SameScene(const SceneSnapshot& expected, const SceneSnapshot& actual) {
    if (expected.bytes == actual.bytes) return ::testing::AssertionSuccess();
    // Only the common length is scanned. If one image is a prefix of the other, the offset ends at
    // the shorter size, so the shorter side reports its last field and the longer side the field
    // holding its first extra byte.
    const size_t n = std::min(expected.bytes.size(), actual.bytes.size());
    size_t at = 0;
    while (at < n && expected.bytes[at] == actual.bytes[at]) ++at;
    return ::testing::AssertionFailure() << "scenes differ at byte " << at << ": expected " << expected.Where(at)
                                         << ", got " << actual.Where(at) << " (sizes " << expected.bytes.size()
                                         << " and " << actual.bytes.size() << ")";
}

}  // namespace qltest
