/*
 * Turns the scene held by the targets into a run of chunks appended to a byte writer. One
 * tChunkWriter passes through the helpers; Begin opens a chunk and returns a mark that End needs
 * to close it, so nested chunks close from the inside out. Materials, meshes, vertices and faces
 * are preceded by a descriptor whose differs mask also decides which fields their records carry,
 * so mask and records must come from the same data. Faces are checked before the objects' chunks
 * are begun, since index widths rely on it. A separate estimate gives the room to reserve for
 * those chunks.
 */
#include "core/scenefile/payload_writer.h"

#include <algorithm>
#include <cstring>
#include "core/scenefile/chunk_io.h"
#include "core/scenefile/descriptors.h"
#include "core/scenefile/visual_catalog.h"
#include "dravel/objectset.h"
#include "dravel/splines.h"
#include "dravel/undata.h"
#include "fennick/direct3d.h"
#include "sdk/levels.h"

namespace qlm {

namespace {

// Texture slots in the order their names follow a material.
constexpr int kNameOrder[TEXTURE_SLOTS] = {TS_PRIMARY, TS_REFLECTION, TS_BUMP, TS_FOURTH};

// Paths and names have counts of their own, so the two lists need not be equally long.
void WriteTextures(tChunkWriter& w, const tTextureSet& set) {
    for (int i = 0; i < set.GetPathCount(); ++i) w.String(CH_TEXTURE_PATH, set.GetPaths(i));
    for (int i = 0; i < set.GetCount(); ++i) w.String(CH_TEXTURE_NAME, set.GetName(i));
}

// Without a layout from GetLayout no chunk is begun. The array starts zeroed, so a descriptor left
// unfilled goes out as zeros. Since the bytes are those in memory, changing the struct changes the
// file format.
void WriteViews(tChunkWriter& w, tViewLayout& views) {
    qlmViewDescriptor layout[kViewCount] = {};
    if (!views.GetLayout(layout)) return;
    // The descriptors are stored whole, byte for byte.
    const size_t at = w.Begin(CH_VIEWS_LAYOUT);
    w.Out().WriteBytes(layout, sizeof(layout));
    w.End(at);
}

// The file name of a slot's texture: a disabled slot keeps the bitwise NOT
// of its index.  An index the set does not hold gives an empty name.
const char* SlotTextureName(const tTextureSet& set, int32_t index) {
    // A second NOT restores the index: -1 gives texture 0 and -3 gives texture 2, so a disabled
    // slot still saves its texture's name.
    const int texture = index >= 0 ? index : ~index;
    const char* name = set.GetName(texture);
    return name ? name : "";
}

// The descriptor chunk is written even for no materials; a null pointer and an empty set give the
// same one.
void WriteMaterials(tChunkWriter& w, const tMaterials* materials) {
    const int count = materials ? materials->count() : 0;
    const tMaterialDesc desc = DescribeMaterials(count ? materials->records.data() : nullptr, count);
    size_t at = w.Begin(CH_MATERIAL_DESC);
    WriteMaterialDesc(w.Out(), desc);
    w.End(at);
    for (int i = 0; i < count; ++i) {
        const tMaterialRecord& r = materials->records[size_t(i)];
        at = w.Begin(CH_MATERIAL);
        w.String(CH_NAME, std::string_view(r.name, strnlen(r.name, MATERIAL_NAME_SIZE - 1)));
        if (desc.differs & MD_COLOUR) WriteColourBlock(w.Out(), r);
        if (desc.differs & MD_TEXTURE_BLEND) WriteTextureBlendBlock(w.Out(), r);
        // If the texture blend block is not stored per material, the indices come from the
        // descriptor's record. The names carry no slot number, so a reader must go by kNameOrder
        // and skip the slots holding NO_TEXTURE in that same record.
        const tMaterialRecord& slots = (desc.differs & MD_TEXTURE_BLEND) ? r : desc.record;
        for (int s : kNameOrder)
            if (slots.textureIndex[s] != NO_TEXTURE)
                w.String(CH_NAME, SlotTextureName(materials->textures, slots.textureIndex[s]));
        w.End(at);
    }
}

// A scene whose faces name missing vertices would write a file that cannot
// be read back.  Faces may name materials the engine does not hold: the
// reader makes placeholders for them, so their indices are written as they
// stand.
bool CheckObject(const tObject& o, std::string& error) {
    for (int i = 0; i < o.faces.count; ++i) {
        const tFace& f = o.faces.items[i];
        // With 8 vertices the indices 0 to 7 pass; 8 or -1 ends the check at that face.
        for (int c = 0; c < 3; ++c)
            if (f.vertexIndex[c] < 0 || f.vertexIndex[c] >= o.vertices.count) {
                error = "Face " + std::to_string(i) + " of object \"" + o.name + "\" uses vertex " +
                        std::to_string(f.vertexIndex[c]) + " of " + std::to_string(o.vertices.count) + ".";
                return false;
            }
    }
    return true;
}

// Position and normal are stored for each vertex, six floats ahead of the element words that
// desc.differs selects. The descriptor comes first because the length of a vertex record depends
// on its mask.
void WriteVertices(tChunkWriter& w, const tVertexTable& vertices) {
    const tElementDesc desc =
        DescribeElements(vertices.count, [&](int i) -> const tAbstract& { return vertices.items[i]; });
    size_t at = w.Begin(CH_VERTS_DESC);
    WriteElementDesc(w.Out(), desc);
    w.End(at);
    at = w.Begin(CH_VERTS_DATA);
    ByteWriter& out = w.Out();
    for (int i = 0; i < vertices.count; ++i) {
        const tNormalVertex& v = vertices.items[i];
        out.WriteF32LE(v.position.x);
        out.WriteF32LE(v.position.y);
        out.WriteF32LE(v.position.z);
        out.WriteF32LE(v.normal.x);
        out.WriteF32LE(v.normal.y);
        out.WriteF32LE(v.normal.z);
        WriteElementWords(out, v, desc.differs);
    }
    w.End(at);
}

// The casts keep a value only if it fits the width: 300 written with width 1 would become 44.
// WriteFaces takes the width from the vertex count, and CheckObject has bounded the indices by
// that same count.
void WriteIndex(ByteWriter& out, uint32_t value, size_t width) {
    if (width == 1)
        out.WriteU8(uint8_t(value));
    else if (width == 2)
        out.WriteU16LE(uint16_t(value));
    else
        out.WriteU32LE(value);
}

void WriteFaces(tChunkWriter& w, const tObject& o) {
    const tFaceDesc desc = DescribeFaces(o.faces);
    size_t at = w.Begin(CH_FACES_DESC);
    WriteFaceDesc(w.Out(), desc);
    w.End(at);
    at = w.Begin(CH_FACE_DATA);
    ByteWriter& out = w.Out();
    const size_t width = FaceIndexWidth(uint64_t(o.vertices.count));
    for (int i = 0; i < o.faces.count; ++i) {
        const tFace& f = o.faces.items[i];
        for (int c = 0; c < 3; ++c) WriteIndex(out, uint32_t(f.vertexIndex[c]), width);
        // A field is stored for a face when it departs from the descriptor's face and is marked
        // there as varying. With differs 0x6 and a face departing in 0x2, the mask is 0x2. It is
        // written even when 0, as it tells how the record goes on.
        const DWORD mask = FaceDifferences(f, desc.face) & desc.differs;
        out.WriteU32LE(mask);
        WriteFaceFields(out, f, mask);
    }
    w.End(at);
}

// The element words lie bare in the object's chunk, right after the name and without a chunk head,
// so their place and the shared meshes.differs mask are all that identifies them.
void WriteObject(tChunkWriter& w, const tObject& o, const tElementDesc& meshes, bool programming) {
    const size_t at = w.Begin(CH_OBJECT);
    w.String(CH_NAME, std::string_view(o.name, strnlen(o.name, OBJECT_NAME_SIZE - 1)));
    WriteElementWords(w.Out(), o, meshes.differs);
    WriteVertices(w, o.vertices);
    WriteFaces(w, o);

    size_t sub = w.Begin(CH_OBJECT_MATRIX);
    for (const auto& row : o.matrix.m)
        for (float x : row) w.Out().WriteF32LE(x);
    w.End(sub);

    // Programming mode stores the six render words and no preset. Otherwise the preset id is
    // stored, and a preset of 0 is expressed by leaving the chunk out.
    if (programming) {
        DWORD words[6];
        ObjectRenderWords(o.visual, words);
        sub = w.Begin(CH_OBJECT_RENDER);
        for (DWORD x : words) w.Out().WriteU32LE(x);
        w.End(sub);
    } else if (DWORD(o.visual.presetId) != 0) {
        sub = w.Begin(CH_OBJECT_PRESET);
        w.Out().WriteU32LE(DWORD(o.visual.presetId));
        w.End(sub);
    }
    w.End(at);
}

bool WriteObjects(tChunkWriter& w, const tObjectSet* set, bool programming, std::string& error) {
    const int count = set ? set->count : 0;
    // The whole set is checked before the first mesh chunk, so a bad face in the last object does
    // not leave a partial list of objects in the output.
    for (int i = 0; i < count; ++i)
        if (!CheckObject(set->objects[i], error)) return false;
    const tElementDesc meshes = DescribeElements(count, [&](int i) -> const tAbstract& { return set->objects[i]; });
    const size_t at = w.Begin(CH_MESHES_DESC);
    WriteElementDesc(w.Out(), meshes);
    w.End(at);
    for (int i = 0; i < count; ++i) WriteObject(w, set->objects[i], meshes, programming);
    return true;
}

// The storage is obtained here and has to be given back here, so an early return must not bypass
// the FreeSplinesStorage call at the end.
void WriteSplines(tChunkWriter& w, const tSplines& splines) {
    tSplinesStorage* storage = splines.StoreSplines();
    if (storage && storage->count != 0) {
        ByteWriter& out = w.Out();
        const size_t at = w.Begin(CH_SPLINES);
        // One record more than the count is written: a count of 3 gives 4 records. Where the
        // storage holds fewer, an empty record fills the place, so the number written ahead
        // matches what follows.
        const size_t records = size_t(storage->count) + 1;
        out.WriteU32LE(uint32_t(records));
        out.WriteU32LE(uint32_t(storage->points.size()));
        for (const tPOINT& p : storage->points) {
            out.WriteF32LE(p.x);
            out.WriteF32LE(p.y);
            out.WriteF32LE(p.z);
        }
        const tSplineRecord empty;
        for (size_t i = 0; i < records; ++i) {
            const tSplineRecord& r = i < storage->records.size() ? storage->records[i] : empty;
            out.WriteFixedString(std::string_view(r.name, strnlen(r.name, SPLINE_NAME_SIZE)), kNameFieldSize);
            out.WriteU32LE(r.word);
            out.WriteU32LE(r.flag ? 1 : 0);
            out.WriteU32LE(uint32_t(r.indices.size()));
            for (DWORD index : r.indices) out.WriteU32LE(index);
        }
        w.End(at);
    }
    FreeSplinesStorage(storage);
}

// An empty set writes no chunk. A record's size precedes its bytes, and a record of size 0 ends
// with that word.
void WriteUnrecognized(tChunkWriter& w, const tUnDataSet& set) {
    if (set.GetCount() == 0) return;
    ByteWriter& out = w.Out();
    const size_t at = w.Begin(CH_UNRECOGNIZED_DATA);
    out.WriteU32LE(uint32_t(set.GetCount()));
    for (int i = 0; i < set.GetCount(); ++i) {
        const tUnrecognizedData& r = *set.GetRec(i);
        out.WriteFixedString(std::string_view(r.name, strnlen(r.name, UNDATA_NAME_SIZE)), kNameFieldSize);
        out.WriteU32LE(r.id);
        out.WriteU32LE(r.word);
        out.WriteU32LE(r.GetSize());
        if (r.GetSize()) out.WriteBytes(r.GetDataPtr(), r.GetSize());
    }
    w.End(at);
}

}  // namespace

// The order of the calls is the order of the chunks in the file. After a false result the output
// still holds what was appended before the failure, so the caller has to discard it.
bool WriteProgramChunks(ByteWriter& out, const tSceneTargets& t, const tSceneFileContext& ctx, std::string& error) {
    tChunkWriter w(out);
    const tMaterials* materials = t.engine ? &t.engine->materials : nullptr;
    if (materials) WriteTextures(w, materials->textures);
    if ((ctx.options & OPT_SAVE_VIEWS) && ctx.views) WriteViews(w, *ctx.views);
    WriteMaterials(w, materials);
    if (!WriteObjects(w, t.objects, (ctx.mode & MODE_PROGRAMMING) != 0, error)) return false;
    if ((ctx.options & OPT_SAVE_SPLINES) && t.splines) WriteSplines(w, *t.splines);
    if ((ctx.options & OPT_SAVE_UNRECOGNIZED) && t.data) WriteUnrecognized(w, *t.data);
    // Overflow is asked for once, after the last chunk, so the helpers do not report it
    // themselves.
    if (w.Overflowed()) {
        error = "The scene is too large for a scene file.";
        return false;
    }
    return true;
}

size_t ObjectChunksRoom(const tSceneTargets& t) {
    // A vertex record: position, normal and every element word; a face
    // record: four-byte indices, its mask and every field; an object's
    // framing, name, descriptors and matrix well within the rest.
    constexpr size_t kVertexMost = kVertexBaseSize + 4 * size_t(StoredElementWords(~DWORD(0)));
    constexpr size_t kFaceMost = 3 * 4 + 4 + 4 * size_t(StoredFaceWords(FD_KNOWN));
    constexpr size_t kObjectFraming = 4096;
    // The first share covers what stands outside the single objects, such as the meshes
    // descriptor.
    size_t room = kObjectFraming;
    const int count = t.objects ? t.objects->count : 0;
    for (int i = 0; i < count; ++i) {
        const tObject& o = t.objects->objects[i];
        // An object with 8 vertices and 12 faces adds 4096 + 8 * kVertexMost + 12 * kFaceMost.
        // Clamping at 0 keeps a negative count from becoming a huge size_t.
        room += kObjectFraming + kVertexMost * size_t(std::max(o.vertices.count, 0)) +
                kFaceMost * size_t(std::max(o.faces.count, 0));
    }
    return room;
}

}  // namespace qlm
