#include "rawmesh/bin_writer.h"

#include "dravel/bytes.h"

namespace binmesh {
namespace {

void WritePoint(ByteWriter& out, const Point& p) {
    out.WriteI32LE(p.x);
    out.WriteI32LE(p.y);
    out.WriteI32LE(p.z);
}

// A name field of exactly `size` bytes: the text (all of it when it fills
// the field), then zeros.
void WriteName(ByteWriter& out, const std::string& name, size_t size) {
    const size_t kept = std::min(name.size(), size);
    out.WriteBytes(name.data(), kept);
    out.WriteZeros(size - kept);
}

void WriteBlock(ByteWriter& out, const Block& block) {
    out.WriteU32LE(block.tag);
    if (block.tag == kTagNormals) {
        out.WriteU32LE(block.word);
        out.WriteU32LE(uint32_t(block.normals.size()));
        for (const Point& p : block.normals) WritePoint(out, p);
    } else if (block.tag == kTagColour) {
        out.WriteU32LE(block.word);
    } else if (block.tag == kTagTexture) {
        out.WriteU32LE(block.word);
        WriteName(out, block.name, kTextureNameSize);
    } else if (block.tag == kTagAnimation) {
        std::array<uint8_t, kAnimationHeaderSize> head = block.animation;
        const uint32_t frames = uint32_t(block.frames.size());
        for (int i = 0; i < 4; ++i) head[size_t(4 + i)] = uint8_t(frames >> (8 * i));
        out.WriteBytes(head.data(), head.size());
        for (const std::string& name : block.frames) WriteName(out, name, kFrameNameSize);
    } else if (block.tag == kTagSkipped) {
        out.WriteU32LE(block.pair[0]);
        out.WriteU32LE(block.pair[1]);
    } else {
        const Polygon& p = block.polygon;
        out.WriteU32LE(uint32_t(p.corners.size()));
        WritePoint(out, p.normal);
        out.WriteI32LE(p.plane);
        const bool textured = IsTexturedPolygonTag(block.tag);
        for (const Corner& c : p.corners) {
            out.WriteU32LE(c.vertex);
            if (textured) {
                out.WriteU32LE(c.u);
                out.WriteU32LE(c.v);
            }
        }
    }
}

// The bytes WriteBlock writes for `block`.
size_t BlockSize(const Block& block) {
    switch (block.tag) {
        case kTagNormals: return 12 + block.normals.size() * 12;
        case kTagColour: return 8;
        case kTagTexture: return 8 + kTextureNameSize;
        case kTagAnimation: return 4 + kAnimationHeaderSize + block.frames.size() * kFrameNameSize;
        case kTagSkipped: return 12;
        default: return 24 + block.polygon.corners.size() * (IsTexturedPolygonTag(block.tag) ? 12 : 4);
    }
}

}  // namespace

std::vector<uint8_t> WriteBinFile(const File& file) {
    ByteWriter out;
    size_t size = 24 + file.vertices.size() * 12;
    for (const Block& block : file.blocks) size += BlockSize(block);
    out.Reserve(size);
    out.WriteU32LE(kMagic);
    out.WriteU32LE(file.scaleWord);
    out.WriteU32LE(file.word2);
    out.WriteU32LE(file.word3);
    out.WriteU32LE(uint32_t(file.vertices.size()));
    for (const Point& p : file.vertices) WritePoint(out, p);
    for (const Block& block : file.blocks) WriteBlock(out, block);
    out.WriteU32LE(kTagEnd);
    return out.Take();
}

}  // namespace binmesh
