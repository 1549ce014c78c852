/*
 * Serialises a model into the layout that the reader expects. Check refuses inconsistent models
 * first, then the materials are written, and MakeLayout computes the offsets of everything behind
 * them from the list sizes alone. The header and part records store those offsets before the data
 * exist, so the later writes have to follow the layout's order and record sizes exactly. The
 * caller's bytes are replaced only on success.
 */
#include "paddock/mts_writer.h"

#include <limits>

#include "dravel/bytes.h"

namespace mts {
namespace {

constexpr size_t ZERO_BLOCK_410 = 220;  // header bytes 28-247
constexpr size_t ZERO_BLOCK_401 = 124;  // header bytes 28-151
// The tag field in the header is wider than the 16 bytes that open a 4.10 file.
constexpr size_t SIGNATURE_SIZE = 20;

// Writes no count; the caller has to put it in front.
void WriteOrder(ByteWriter& out, const std::vector<uint32_t>& order) {
    for (uint32_t n : order) out.WriteU32LE(n);
}

void WriteTexture(ByteWriter& out, const Texture& t) {
    out.WriteFixedString(t.name, NAME_SIZE);
    out.WriteU32LE(t.textureFlags);
    out.WriteU32LE(1);
    out.WriteU32LE(t.frameCount);
    if (t.frameCount > 1) {
        out.WriteU32LE(t.frameCount2);
        // The reader takes as many entries as the frame count says, so Check has made sure that
        // both agree.
        WriteOrder(out, t.frameOrder);
        out.WriteU32LE(t.frameWord);
        out.WriteF32LE(t.frameFloat);
    }
    out.WriteU32LE(t.mapFlags);
    out.WriteU32LE(t.op);
    // These 28 bytes have no field in Texture; the reader skips them.
    out.WriteZeros(16);
    out.WriteF32LE(1.0f);
    out.WriteF32LE(1.0f);
    out.WriteU32LE(0);
}

void WriteMaterial410(ByteWriter& out, const Material& m) {
    out.WriteFixedString(m.name, NAME_SIZE);
    out.WriteU32LE(m.materialFlags);
    for (size_t i = 0; i < 16; ++i) out.WriteF32LE(m.colours[i]);
    out.WriteU16LE(m.srcBlend);
    out.WriteU16LE(m.dstBlend);
    out.WriteF32LE(m.colours[16]);
    out.WriteU32LE(uint32_t(m.textures.size()));
    for (const Texture& t : m.textures) WriteTexture(out, t);
}

void WriteMaterial401(ByteWriter& out, const Material& m) {
    out.WriteFixedString(m.name, NAME_SIZE);
    out.WriteU32LE(uint32_t(m.nameSlots.size()));
    for (const std::string& slot : m.nameSlots) out.WriteFixedString(slot, NAME_SIZE);
    out.WriteU32LE(m.animated ? 1 : 0);
    if (m.animated) {
        const Animation& a = m.animation;
        out.WriteFixedString(a.frameName, NAME_SIZE);
        out.WriteFixedString(a.frameName2, NAME_SIZE);
        out.WriteU32LE(a.frameLimit);
        // Taken from the order itself, so the two cannot disagree and Check needs no test for 4.01
        // animations.
        out.WriteU32LE(uint32_t(a.frameOrder.size()));
        WriteOrder(out, a.frameOrder);
        out.WriteU32LE(a.frameWord);
        out.WriteF32LE(a.frameFloat);
    }
    out.WriteU32LE(m.hasReflection ? 1 : 0);
    if (m.hasReflection) out.WriteFixedString(m.reflectionName, NAME_SIZE);
    out.WriteU32LE(m.materialFlags);
    for (float c : m.colours) out.WriteF32LE(c);
    out.WriteZeros(8);
    out.WriteF32LE(1.0f);
    out.WriteF32LE(1.0f);
    out.WriteU16LE(m.srcBlend);
    out.WriteU16LE(m.dstBlend);
    out.WriteU32LE(0);
    out.WriteU32LE(m.transparencyMark);
}

// Offsets from the header's first byte, not from the start of the file. They are 64-bit so that
// WriteModel can see an overflow before they are narrowed.
struct Layout {
    uint64_t faceOffset = 0, normalOffset = 0, dataOffset = 0;
    struct PartOffsets {
        uint64_t vertex = 0, extra = 0, index = 0;
    };
    std::vector<PartOffsets> parts;
    uint64_t end = 0;
};

// For 4.01 with one part, 4 vertices, 6 indices, 2 faces and 2 normals: faces at 232 + 64 = 296,
// normals at 368, vertices at 400, the extra block at 592, indices at 672 and the end at 684.
Layout MakeLayout(const Model& model, Generation g) {
    Layout l;
    l.faceOffset = HeaderSize(g) + PART_SIZE * model.parts.size();
    l.normalOffset = l.faceOffset + FACE_SIZE * model.faces.size();
    l.dataOffset = l.normalOffset + FACE_NORMAL_SIZE * model.normals.size();
    uint64_t at = l.dataOffset;
    for (const Part& p : model.parts) {
        Layout::PartOffsets o;
        o.vertex = at;
        o.extra = at + VERTEX_SIZE * p.vertices.size();
        // 4.10 has no extra block, so both offsets are the same there.
        o.index = g == Generation::V410 ? o.extra : o.extra + EXTRA_VERTEX_SIZE * p.vertices.size();
        at = o.index + 2 * p.indices.size();
        l.parts.push_back(o);
    }
    l.end = at;
    return l;
}

// The layout has to come from the same model and generation. The fields add up to HeaderSize, on
// which every offset rests.
void WriteHeader(ByteWriter& out, const Model& model, Generation g, const Layout& l) {
    out.WriteFixedString(Tag(g), SIGNATURE_SIZE);
    out.WriteU32LE(model.headerFlags);
    out.WriteF32LE(model.headerValue1);
    out.WriteZeros(g == Generation::V410 ? ZERO_BLOCK_410 : ZERO_BLOCK_401);
    out.WriteF32LE(model.headerValue2);
    out.WriteU32LE(model.headerValue3);
    for (float p : model.pivot) out.WriteF32LE(p);
    out.WriteZeros(12);
    out.WriteU32LE(uint32_t(model.parts.size()));
    // The part records start right behind the header, so their offset is its size.
    out.WriteU32LE(uint32_t(HeaderSize(g)));
    out.WriteU32LE(uint32_t(model.faces.size()));
    out.WriteU32LE(uint32_t(l.faceOffset));
    out.WriteU32LE(uint32_t(model.normals.size()));
    out.WriteU32LE(uint32_t(l.normalOffset));
    out.WriteU32LE(0);
    out.WriteU32LE(uint32_t(l.dataOffset));
    out.WriteZeros(8);
    out.WriteZeros(8);  // reserved
}

void WritePartRecord(ByteWriter& out, const Part& p, const Layout::PartOffsets& o) {
    out.WriteU32LE(p.partFlags);
    out.WriteU32LE(p.partIndex);
    out.WriteU32LE(uint32_t(p.vertices.size()));
    out.WriteU32LE(uint32_t(o.vertex));
    out.WriteU32LE(uint32_t(p.indices.size()));
    out.WriteU32LE(uint32_t(o.index));
    out.WriteU32LE(uint32_t(o.extra));
    // Seven words are written above, 28 bytes, and the zeros fill the record to 64.
    out.WriteZeros(PART_SIZE - 28);
}

// Writes 24 + 8 + 8 + 8 = 48 bytes. A change here needs the same change in VERTEX_SIZE and in
// ReadPartData.
void WriteVertex(ByteWriter& out, const Vertex& v) {
    for (float f : v.position) out.WriteF32LE(f);
    for (float f : v.normal) out.WriteF32LE(f);
    out.WriteU32LE(v.colour);
    out.WriteU32LE(0);
    out.WriteF32LE(v.u);
    out.WriteF32LE(v.v);
    out.WriteZeros(8);
}

// Applies rules that the reader enforces too, before a byte is written.
bool Check(const Model& model, Generation g, std::string& error) {
    if (model.parts.size() > model.materials.size()) {
        error = "a part has no material.";
        return false;
    }
    for (const Material& m : model.materials) {
        if (g == Generation::V410) {
            if (m.textures.empty()) {
                error = "a material has no texture record.";
                return false;
            }
            for (const Texture& t : m.textures)
                if (t.frameCount > 1 && t.frameOrder.size() != t.frameCount) {
                    error = "an animated texture's frame order does not match its frame count.";
                    return false;
                }
        }
    }
    for (const Part& p : model.parts) {
        // Exactly 65536 is allowed: the indices 0 to 65535 are all that 16 bits can name.
        if (p.vertices.size() > MAX_PART_VERTICES) {
            error = "more than 65536 vertices share one material.";
            return false;
        }
        for (uint16_t i : p.indices)
            if (i >= p.vertices.size()) {
                error = "a face uses a vertex its part does not have.";
                return false;
            }
    }
    return true;
}

}  // namespace

bool WriteModel(const Model& model, Generation g, std::vector<uint8_t>& bytes, std::string& error) {
    if (!Check(model, g, error)) return false;
    ByteWriter out;
    // 4.01 gets no tag in front; its only tag is the one in the header.
    if (g == Generation::V410) out.WriteFixedString(TAG_410, TAG_SIZE);
    out.WriteU32LE(uint32_t(model.materials.size()));
    for (const Material& m : model.materials)
        g == Generation::V410 ? WriteMaterial410(out, m) : WriteMaterial401(out, m);
    const Layout layout = MakeLayout(model, g);
    // The materials written so far count as well. Tested before WriteHeader, whose casts to 32
    // bits would silently cut larger offsets.
    if (out.Position() + layout.end > std::numeric_limits<uint32_t>::max()) {
        error = "the model is too large for the format.";
        return false;
    }
    out.Reserve(out.Position() + size_t(layout.end));
    WriteHeader(out, model, g, layout);
    // From here the order is fixed by MakeLayout: part records, faces, normals, then each part's
    // data.
    for (size_t k = 0; k < model.parts.size(); ++k) WritePartRecord(out, model.parts[k], layout.parts[k]);
    for (const FaceRecord& f : model.faces) {
        for (uint16_t c : f.corners) out.WriteU16LE(c);
        out.WriteU16LE(0);
        out.WriteU32LE(f.partIndex);
        out.WriteU32LE(f.faceNumber);
        out.WriteF32LE(f.one);
        out.WriteZeros(16);
    }
    for (const FaceNormal& n : model.normals) {
        for (float f : n.normal) out.WriteF32LE(f);
        out.WriteU32LE(0);
    }
    for (const Part& p : model.parts) {
        for (const Vertex& v : p.vertices) WriteVertex(out, v);
        // Fills the gap that the layout left between vertices and indices; without it the stored
        // index offset would point 20 bytes per vertex too far.
        if (g == Generation::V401) out.WriteZeros(EXTRA_VERTEX_SIZE * p.vertices.size());
        for (uint16_t i : p.indices) out.WriteU16LE(i);
    }
    // On each refusal above, the caller's vector keeps its earlier contents.
    bytes = out.Take();
    return true;
}

}  // namespace mts
