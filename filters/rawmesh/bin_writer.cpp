/*
 * Serialises a File of mesh records into BIN bytes in memory. WriteBinFile first adds up the size
 * so that the buffer can be reserved in one go, then writes header, vertices and blocks in stored
 * order. Polygon blocks take their own path: RunOf finds their polygons in File::polygons, and
 * each goes out as a complete block with the tag repeated. BlockSize has to follow any change to
 * the layout in WriteBlock or WritePolygon.
 */
#include "rawmesh/bin_writer.h"

#include <algorithm>
#include <span>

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
        // The count comes from the list itself, so the number in the file agrees with the points
        // after it.
        out.WriteU32LE(uint32_t(block.normals.size()));
        for (const Point& p : block.normals) WritePoint(out, p);
    } else if (block.tag == kTagColour) {
        out.WriteU32LE(block.word);
    } else if (block.tag == kTagTexture) {
        out.WriteU32LE(block.word);
        WriteName(out, block.name, kTextureNameSize);
    } else if (block.tag == kTagAnimation) {
        // Bytes 4 to 7 of a copy of the stored header are replaced with the real frame count,
        // lowest byte first: 300 frames give 2C 01 00 00.
        std::array<uint8_t, kAnimationHeaderSize> head = block.animation;
        const uint32_t frames = uint32_t(block.frames.size());
        for (int i = 0; i < 4; ++i) head[size_t(4 + i)] = uint8_t(frames >> (8 * i));
        out.WriteBytes(head.data(), head.size());
        for (const std::string& name : block.frames) WriteName(out, name, kFrameNameSize);
    } else if (block.tag == kTagSkipped) {
        out.WriteU32LE(block.pair[0]);
        out.WriteU32LE(block.pair[1]);
    }
}

// A polygon block of `tag`: its tag, its 20-byte header, then the corners.
void WritePolygon(ByteWriter& out, uint32_t tag, const Polygon& p) {
    out.WriteU32LE(tag);
    out.WriteU32LE(p.cornerCount);
    WritePoint(out, p.normal);
    out.WriteI32LE(p.plane);
    const bool textured = IsTexturedPolygonTag(tag);
    for (uint32_t k = 0; k < p.cornerCount; ++k) {
        const Corner& c = p.corners[k];
        out.WriteU32LE(c.vertex);
        if (textured) {
            out.WriteU32LE(c.u);
            out.WriteU32LE(c.v);
        }
    }
}

// The polygons of a run block, each a block of the run's tag (those of
// File::polygons it names).
std::span<const Polygon> RunOf(const File& file, const Block& block) {
    // The start is clamped first because the room left depends on it: with 10 polygons, a start of
    // 8 and a count of 5 give the last 2, and a start past the end gives an empty run.
    const size_t first = std::min<size_t>(block.firstPolygon, file.polygons.size());
    const size_t count = std::min<size_t>(block.polygonCount, file.polygons.size() - first);
    return std::span<const Polygon>(file.polygons).subspan(first, count);
}

// The bytes WriteBlock writes for `block`.
size_t BlockSize(const File& file, const Block& block) {
    switch (block.tag) {
        case kTagNormals: return 12 + block.normals.size() * 12;
        case kTagColour: return 8;
        case kTagTexture: return 8 + kTextureNameSize;
        case kTagAnimation: return 4 + kAnimationHeaderSize + block.frames.size() * kFrameNameSize;
        case kTagSkipped: return 12;
        default: {
            size_t size = 0;
            // 24 is the tag and the 20-byte header; a corner takes 12 bytes with u and v, 4
            // without. A textured polygon of four corners is thus 72 bytes.
            for (const Polygon& p : RunOf(file, block))
                size += 24 + p.cornerCount * (IsTexturedPolygonTag(block.tag) ? 12 : 4);
            return size;
        }
    }
}

}  // namespace

std::vector<uint8_t> WriteBinFile(const File& file) {
    ByteWriter out;
    // Five header words and the closing tag make the 24.
    size_t size = 24 + file.vertices.size() * 12;
    for (const Block& block : file.blocks) size += BlockSize(file, block);
    out.Reserve(size);
    out.WriteU32LE(kMagic);
    out.WriteU32LE(file.scaleWord);
    out.WriteU32LE(file.word2);
    out.WriteU32LE(file.word3);
    out.WriteU32LE(uint32_t(file.vertices.size()));
    for (const Point& p : file.vertices) WritePoint(out, p);
    for (const Block& block : file.blocks) {
        if (!IsPolygonTag(block.tag)) {
            WriteBlock(out, block);
            continue;
        }
        for (const Polygon& p : RunOf(file, block)) WritePolygon(out, block.tag, p);
    }
    out.WriteU32LE(kTagEnd);
    return out.Take();
}

}  // namespace binmesh
