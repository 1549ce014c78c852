#include "rawmesh/bin_reader.h"

#include <algorithm>

#include "dravel/bytes.h"

namespace binmesh {
namespace {

Point ReadPoint(ByteReader& in) {
    Point p;
    p.x = in.ReadI32LE();
    p.y = in.ReadI32LE();
    p.z = in.ReadI32LE();
    return p;
}

std::vector<Point> ReadPoints(ByteReader& in, uint32_t count, const char* what) {
    std::vector<Point> points;
    if (!in.CheckCount(count, 12, what)) return points;
    points.resize(count);
    for (Point& p : points) p = ReadPoint(in);
    return points;
}

// The 20-byte header, then the corners.
void ReadPolygon(ByteReader& in, uint32_t tag, size_t vertexCount, Polygon& polygon) {
    const uint32_t n = in.ReadU32LE();
    polygon.normal = ReadPoint(in);
    polygon.plane = in.ReadI32LE();
    if (!in.Ok()) return;
    if (n != 3 && n != 4) {
        in.Fail("a polygon with " + std::to_string(n) + " corners");
        return;
    }
    const bool textured = IsTexturedPolygonTag(tag);
    polygon.corners.resize(n);
    for (Corner& c : polygon.corners) {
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

bool IsPolygonTag(uint32_t tag) { return IsTexturedPolygonTag(tag) || tag == kTagColourPolygon; }

// What follows a tag 0 that ends the blocks before any polygon: bytes that
// are not all zero are blocks cut off by a tag gone wrong (a file of
// vertices only ends there, or holds zeros after).
bool PolygonsCutOff(const File& file, std::span<const uint8_t> after) {
    const bool polygons =
        std::any_of(file.blocks.begin(), file.blocks.end(), [](const Block& b) { return IsPolygonTag(b.tag); });
    return !polygons && std::any_of(after.begin(), after.end(), [](uint8_t b) { return b != 0; });
}

// The blocks from `at` on, counted by their tags and sizes as the reader
// reads them, up to the first it would stop at: room for them is taken once.
size_t CountBlocks(std::span<const uint8_t> bytes, size_t at) {
    auto word = [&bytes](size_t from) {
        uint32_t w = 0;
        for (int k = 0; k < 4; ++k) w |= uint32_t(bytes[from + size_t(k)]) << (8 * k);
        return w;
    };
    size_t count = 0;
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
        ++count;
    }
    return count;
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
    if (in.Ok()) file.blocks.reserve(CountBlocks(bytes, in.Position()));
    while (in.Ok() && !in.AtEnd()) {
        const size_t at = in.Position();
        Block block;
        block.tag = in.ReadU32LE();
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
        } else if (IsPolygonTag(block.tag)) {
            ReadPolygon(in, block.tag, file.vertices.size(), block.polygon);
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
