#include "rawmesh/bin_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "dravel/bytes.h"

namespace binmesh {
namespace {

static_assert(std::endian::native == std::endian::little);

uint32_t Word(const uint8_t* p) {
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

Point ReadPoint(ByteReader& in) {
    Point p;
    p.x = in.ReadI32LE();
    p.y = in.ReadI32LE();
    p.z = in.ReadI32LE();
    return p;
}

// The points' 12-byte records (three little-endian words, as a Point holds
// them), copied from one view of their bytes.
List<Point> ReadPoints(ByteReader& in, uint32_t count, const char* what) {
    static_assert(sizeof(Point) == 12);
    List<Point> points;
    if (!in.CheckCount(count, 12, what)) return points;
    points.resize(count);
    const std::span<const uint8_t> bytes = in.ReadSpan(size_t(count) * 12);
    if (!bytes.empty()) std::memcpy(points.data(), bytes.data(), bytes.size());
    return points;
}

bool CornersFit(ByteReader& in, const Polygon& polygon, size_t vertexCount) {
    for (uint32_t k = 0; k < polygon.cornerCount; ++k) {
        const uint32_t vertex = polygon.corners[k].vertex;
        if (vertex >= vertexCount) {
            in.Fail("a polygon uses vertex " + std::to_string(vertex) + " of " + std::to_string(vertexCount));
            return false;
        }
    }
    return true;
}

// A polygon whose 20-byte header and corners are all there, decoded from
// one view of its bytes; false (nothing read) when they are not all there.
bool ReadWholePolygon(ByteReader& in, bool textured, size_t vertexCount, Polygon& polygon) {
    if (in.Remaining() < 20) return false;
    const uint8_t* p = in.Data() + in.Position();
    const uint32_t n = Word(p);
    const size_t cornerSize = textured ? 12 : 4;
    if ((n != 3 && n != 4) || in.Remaining() - 20 < n * cornerSize) return false;
    polygon.cornerCount = n;
    polygon.normal = {int32_t(Word(p + 4)), int32_t(Word(p + 8)), int32_t(Word(p + 12))};
    polygon.plane = int32_t(Word(p + 16));
    p += 20;
    for (uint32_t k = 0; k < n; ++k, p += cornerSize) {
        Corner& c = polygon.corners[k];
        c.vertex = Word(p);
        if (textured) {
            c.u = Word(p + 4);
            c.v = Word(p + 8);
        }
    }
    in.Skip(20 + n * cornerSize);
    CornersFit(in, polygon, vertexCount);
    return true;
}

// The 20-byte header, then the corners.  A polygon cut short is read field
// by field, so that the error names the first field that is missing.
void ReadPolygon(ByteReader& in, uint32_t tag, size_t vertexCount, Polygon& polygon) {
    const bool textured = IsTexturedPolygonTag(tag);
    if (ReadWholePolygon(in, textured, vertexCount, polygon)) return;
    const uint32_t n = in.ReadU32LE();
    polygon.normal = ReadPoint(in);
    polygon.plane = in.ReadI32LE();
    if (!in.Ok()) return;
    if (n != 3 && n != 4) {
        in.Fail("a polygon with " + std::to_string(n) + " corners");
        return;
    }
    polygon.cornerCount = n;
    for (uint32_t k = 0; k < n; ++k) {
        Corner& c = polygon.corners[k];
        c.vertex = in.ReadU32LE();
        if (textured) {
            c.u = in.ReadU32LE();
            c.v = in.ReadU32LE();
        }
        if (in.Ok() && c.vertex >= vertexCount) {
            in.Fail("a polygon uses vertex " + std::to_string(c.vertex) + " of " + std::to_string(vertexCount));
            return;
        }
    }
}

void ReadAnimation(ByteReader& in, Block& block) {
    in.ReadBytes(block.animation.data(), block.animation.size());
    const uint32_t frames = uint32_t(block.animation[4]) | uint32_t(block.animation[5]) << 8 |
                            uint32_t(block.animation[6]) << 16 | uint32_t(block.animation[7]) << 24;
    if (!in.CheckCount(frames, kFrameNameSize, "frame count")) return;
    block.frames.resize(frames);
    for (std::string& name : block.frames) name = in.ReadFixedString(kFrameNameSize);
}

// What follows a tag 0 that ends the blocks before any polygon: bytes that
// are not all zero are blocks cut off by a tag gone wrong (a file of
// vertices only ends there, or holds zeros after).
bool PolygonsCutOff(const File& file, std::span<const uint8_t> after) {
    const bool polygons =
        std::any_of(file.blocks.begin(), file.blocks.end(), [](const Block& b) { return IsPolygonTag(b.tag); });
    return !polygons && std::any_of(after.begin(), after.end(), [](uint8_t b) { return b != 0; });
}

// The room the blocks from `at` on take: the records of the blocks, a run
// of polygons of one tag one record, and the polygons; counted by their
// tags and sizes as the reader reads them, up to the first it would stop
// at, so that room for them is taken once.
struct BlockRoom {
    size_t blocks = 0, polygons = 0;
};

BlockRoom CountBlocks(std::span<const uint8_t> bytes, size_t at) {
    auto word = [&bytes](size_t from) {
        uint32_t w = 0;
        for (int k = 0; k < 4; ++k) w |= uint32_t(bytes[from + size_t(k)]) << (8 * k);
        return w;
    };
    BlockRoom room;
    uint32_t previous = kTagEnd;
    while (bytes.size() - at >= 4) {
        const uint32_t tag = word(at);
        at += 4;
        const size_t left = bytes.size() - at;
        uint64_t size = 0;
        if (tag == kTagNormals)
            size = left >= 8 ? 8 + uint64_t(word(at + 4)) * 12 : 8;
        else if (tag == kTagColour)
            size = 4;
        else if (tag == kTagTexture)
            size = 4 + kTextureNameSize;
        else if (tag == kTagAnimation)
            size = left >= kAnimationHeaderSize ? kAnimationHeaderSize + uint64_t(word(at + 4)) * kFrameNameSize
                                                : kAnimationHeaderSize;
        else if (tag == kTagSkipped)
            size = 8;
        else if (IsPolygonTag(tag))
            size = left >= 4 ? 20 + uint64_t(word(at)) * (IsTexturedPolygonTag(tag) ? 12 : 4) : 20;
        else
            break;
        if (size > left) break;
        at += size_t(size);
        if (!IsPolygonTag(tag) || tag != previous) ++room.blocks;
        if (IsPolygonTag(tag)) ++room.polygons;
        previous = tag;
    }
    return room;
}

}  // namespace

ReadResult ReadBinFile(std::span<const uint8_t> bytes) {
    ReadResult result;
    ByteReader in(bytes);
    File& file = result.file;
    if (in.ReadU32LE() != kMagic || !in.Ok())
        return filterkit::Refuse<File>("not the 3d-mesh BIN file", ReadKind::notBin);
    file.scaleWord = in.ReadU32LE();
    file.word2 = in.ReadU32LE();
    file.word3 = in.ReadU32LE();
    const uint32_t vertices = in.ReadU32LE();
    if (in.Ok()) file.vertices = ReadPoints(in, vertices, "vertex count");
    if (in.Ok()) {
        const BlockRoom room = CountBlocks(bytes, in.Position());
        file.blocks.reserve(room.blocks);
        file.polygons.reserve(room.polygons);
    }
    while (in.Ok() && !in.AtEnd()) {
        const size_t at = in.Position();
        const uint32_t tag = in.ReadU32LE();
        if (in.Ok() && IsPolygonTag(tag)) {
            Polygon polygon;
            ReadPolygon(in, tag, file.vertices.size(), polygon);
            if (in.Ok()) AddPolygon(file, tag, polygon);
            continue;
        }
        Block block;
        block.tag = tag;
        if (in.Ok() && block.tag == kTagEnd && PolygonsCutOff(file, bytes.subspan(in.Position())))
            return filterkit::Refuse<File>("the blocks end before the first polygon, though " +
                                               std::to_string(in.Remaining()) + " bytes follow their end",
                                           ReadKind::damaged);
        if (!in.Ok() || block.tag == kTagEnd) break;
        if (block.tag == kTagNormals) {
            block.word = in.ReadU32LE();
            const uint32_t count = in.ReadU32LE();
            if (in.Ok() && count != file.vertices.size())
                return filterkit::Refuse<File>("Amount of normals != amount of vertices", ReadKind::normalCount);
            block.normals = ReadPoints(in, count, "normal count");
        } else if (block.tag == kTagColour) {
            block.word = in.ReadU32LE();
        } else if (block.tag == kTagTexture) {
            block.word = in.ReadU32LE();
            block.name = in.ReadFixedString(kTextureNameSize);
        } else if (block.tag == kTagAnimation) {
            ReadAnimation(in, block);
        } else if (block.tag == kTagSkipped) {
            block.pair[0] = in.ReadU32LE();
            block.pair[1] = in.ReadU32LE();
        } else {
            // The message's text as the user sees it, leading blank and all.
            return filterkit::Refuse<File>(" Unknown block found in BIN file at position " + std::to_string(at),
                                           ReadKind::unknownBlock);
        }
        if (in.Ok()) file.blocks.push_back(std::move(block));
    }
    if (!in.Ok()) {
        result.error = in.Error();
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace binmesh
