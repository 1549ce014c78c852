#include "polyloader/lwo_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "dravel/bytes.h"

namespace {

constexpr uint32_t kForm = LwoId("FORM"), kLwo2 = LwoId("LWO2"), kLwob = LwoId("LWOB");
constexpr uint32_t kLayr = LwoId("LAYR"), kPnts = LwoId("PNTS"), kBbox = LwoId("BBOX"), kPols = LwoId("POLS"),
                   kPtag = LwoId("PTAG"), kTags = LwoId("TAGS"), kSrfs = LwoId("SRFS"), kFace = LwoId("FACE"),
                   kSurf = LwoId("SURF"), kPart = LwoId("PART"), kSmgp = LwoId("SMGP");

class Reader {
public:
    Reader(std::span<const uint8_t> bytes, bool lwob, LwoPolygons polygons)
        : bytes_(bytes), lwob_(lwob), keep_(polygons == LwoPolygons::Kept) {}

    bool Run(uint32_t formEnd, uint32_t& failId, uint32_t& failPosition) {
        object_.layers.emplace_back(arena_);
        ByteReader in(bytes_);
        in.Seek(12);
        while (in.Position() < formEnd) {
            const size_t at = in.Position();
            const uint32_t id = in.ReadU32BE(), size = in.ReadU32BE();
            failId = id;
            if (!in.Ok() || in.Position() > formEnd || size > formEnd - in.Position()) {
                failPosition = uint32_t(at);
                return false;
            }
            ByteReader chunk = in.ReadSub(size);
            if (!Chunk(id, chunk) || !chunk.Ok()) {
                failPosition = uint32_t(at + 8 + chunk.Position());
                return false;
            }
            if ((size & 1) && in.Position() < formEnd) in.Skip(1);
        }
        failId = 0;
        if (!Finish()) {
            failPosition = uint32_t(formEnd);
            return false;
        }
        return true;
    }

    LwoObject& Object() { return object_; }
    // After a refused read of the corners alone: the tags polygons name must
    // be looked at polygon by polygon, so only a read that keeps them can tell.
    bool NeedsPolygons() const { return needsPolygons_; }

private:
    LwoLayer& Layer() { return object_.layers.back(); }

    // A zero-terminated string padded to an even length.
    static std::string ReadString(ByteReader& in) {
        const size_t start = in.Position();
        std::string text = in.ReadCString(in.Remaining());
        if (((in.Position() - start) & 1) && !in.AtEnd()) in.Skip(1);
        return text;
    }
    bool Chunk(uint32_t id, ByteReader& in) {
        if (id == kPnts) return Points(in);
        if (id == kPols) return lwob_ ? PolygonsLwob(in) : Polygons(in);
        if (id == kTags || id == kSrfs) {
            while (!in.AtEnd() && in.Ok()) object_.tags.push_back(ReadString(in));
            return in.Ok();
        }
        if (lwob_) return true;  // surfaces and the rest lie inside their chunks
        if (id == kLayr) return LayerChunk(in);
        if (id == kBbox) {
            for (float& f : Layer().bbox) f = in.ReadF32BE();
            return in.Ok();
        }
        if (id == kPtag) return Tags(in);
        return true;
    }

    bool LayerChunk(ByteReader& in) {
        if (seenLayer_) object_.layers.emplace_back(arena_);
        seenLayer_ = true;
        LwoLayer& layer = Layer();
        layer.number = in.ReadU16BE();
        layer.flags = in.ReadU16BE();
        for (float& f : layer.pivot) f = in.ReadF32BE();
        layer.name = ReadString(in);
        if (in.Remaining() >= 2) layer.parent = in.ReadU16BE();
        return in.Ok();
    }

    bool Points(ByteReader& in) {
        LwoLayer& layer = Layer();
        layer.firstPoint = uint32_t(layer.points.size());
        const size_t n = in.Size() / 12;
        Grow(layer.points, n);
        const std::span<const uint8_t> raw = in.ReadSpan(n * 12);
        for (size_t i = 0; i < n; ++i) {
            LwoPoint p;
            for (int k = 0; k < 3; ++k) {
                const uint8_t* b = raw.data() + i * 12 + size_t(k) * 4;
                const uint32_t bits = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
                std::memcpy(&p.position[k], &bits, 4);
            }
            layer.points.push_back(p);
        }
        return in.Ok();
    }

    // Adds one corner to the polygon being read (the latest of the layer).
    bool AddCorner(LwoLayer& layer, LwoPolygon& polygon, uint32_t index) {
        if (index >= layer.points.size()) return false;
        layer.corners.push_back(index);
        ++polygon.cornerCount;
        return true;
    }

    // Appends a read polygon: its corners are already at the array's end and
    // name points the layer holds (which never move), so its normal (when
    // the polygon is kept) is final now.
    void AddPolygon(LwoLayer& layer, LwoPolygon& polygon) const {
        if (polygon.cornerCount >= 3) {
            layer.triangles += long(polygon.cornerCount) - 2;
            if (keep_) Normal(layer, polygon);
        }
        layer.cornerCounts.push_back(polygon.cornerCount);
        if (keep_) layer.polygons.push_back(polygon);
    }

    // Drops the corners of a polygon that was cut short.
    static void DropCorners(LwoLayer& layer, const LwoPolygon& polygon) { layer.corners.resize(polygon.firstCorner); }

    // Sizes the layer's lists once for a chunk: a pass that only counts the
    // polygons and corners the chunk holds (what does not fit is left to
    // the reading pass to refuse); returns the corners counted.
    size_t ReserveFor(LwoLayer& layer, ByteReader scan, bool lwob) const {
        const uint8_t* data = scan.Data();
        size_t at = scan.Position();
        const size_t end = scan.Size();
        size_t polygons = 0, corners = 0;
        while (end - at >= 2) {
            const uint16_t word = uint16_t(data[at] << 8 | data[at + 1]);
            at += 2;
            const size_t n = lwob ? word : (word & 0x3FFu);
            size_t c = 0;
            for (; c < n && at < end; ++c) at += (!lwob && data[at] == 0xFF) ? 4 : 2;
            if (c < n || at > end) break;
            corners += n;
            ++polygons;
            if (lwob) {
                if (end - at < 2) break;
                const bool detail = data[at] & 0x80;
                at += detail ? 4 : 2;
                if (at > end) break;
            }
        }
        if (keep_) Grow(layer.polygons, polygons);
        Grow(layer.cornerCounts, polygons);
        Grow(layer.corners, corners);
        return corners;
    }

    // Room for `more` elements; many chunks into one layer still grow the
    // list geometrically.
    template <class T, class Allocator>
    static void Grow(std::vector<T, Allocator>& list, size_t more) {
        const size_t needed = list.size() + more;
        if (needed > list.capacity()) list.reserve(std::max(needed, list.capacity() * 2));
    }

    // Stops a chunk read straight from its bytes: the read at `at` did not
    // fit, so the reader fails there as its own read would.
    static bool Cut(ByteReader& in, size_t at) {
        in.Seek(at);
        in.Skip(in.Remaining() + 1);
        return false;
    }

    // A variable-length index at `at` of bytes ending at `end`: 2 bytes, or 4
    // when the first is 0xFF (the lower 24 bits); false when it does not fit.
    static bool TakeIndex(const uint8_t* data, size_t end, size_t& at, uint32_t& index) {
        if (end - at >= 4 && data[at] == 0xFF) {
            index = uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 | data[at + 3];
            at += 4;
            return true;
        }
        if (end - at >= 2 && data[at] != 0xFF) {
            index = uint32_t(data[at]) << 8 | data[at + 1];
            at += 2;
            return true;
        }
        return false;
    }

    // The polygons are read straight from the chunk's bytes: each read
    // checks the bytes left once, and a failure leaves the reader where its
    // own read would have left it.
    bool Polygons(ByteReader& in) {
        LwoLayer& layer = Layer();
        layer.firstPolygon = uint32_t(layer.PolygonCount());
        const uint32_t type = in.ReadU32BE();
        if (!in.Ok()) return false;
        // The corners go straight into the room the counting pass made;
        // what a chunk that fails leaves behind goes with the object.
        const size_t held = layer.corners.size();
        layer.corners.resize(held + ReserveFor(layer, in, false));
        uint32_t* out = layer.corners.data() + held;
        const uint32_t* room = layer.corners.data() + layer.corners.size();
        const uint8_t* data = in.Data();
        const size_t end = in.Size();
        const uint32_t first = layer.firstPoint;
        const size_t points = layer.points.size();
        size_t at = in.Position();
        while (at < end) {
            if (end - at < 2) return Cut(in, at);
            const uint16_t word = uint16_t(data[at] << 8 | data[at + 1]);
            at += 2;
            const uint32_t corners = word & 0x3FFu;
            if (corners > size_t(room - out)) {  // never when the counting pass read as this one does
                const size_t used = size_t(out - layer.corners.data());
                layer.corners.resize(used + corners);
                out = layer.corners.data() + used;
                room = layer.corners.data() + layer.corners.size();
            }
            LwoPolygon polygon;
            polygon.type = type;
            polygon.flags = uint16_t(word >> 10);
            polygon.firstCorner = uint32_t(out - layer.corners.data());
            polygon.cornerCount = uint16_t(corners);
            for (uint32_t c = 0; c < corners; ++c) {
                uint32_t index = 0;
                if (!TakeIndex(data, end, at, index)) return Cut(in, at);
                index += first;
                if (index >= points) {
                    in.Seek(at);
                    return false;
                }
                *out++ = index;
            }
            AddPolygon(layer, polygon);
        }
        layer.corners.resize(size_t(out - layer.corners.data()));
        in.Seek(end);
        return true;
    }

    bool PolygonsLwob(ByteReader& in) {
        LwoLayer& layer = Layer();
        layer.firstPolygon = uint32_t(layer.PolygonCount());
        ReserveFor(layer, in, true);
        while (in.Ok() && !in.AtEnd()) {
            LwoPolygon polygon;
            polygon.type = kFace;
            polygon.firstCorner = uint32_t(layer.corners.size());
            const uint16_t corners = in.ReadU16BE();
            for (int c = 0; c < corners && in.Ok(); ++c) {
                const uint16_t index = in.ReadU16BE();
                if (in.Ok() && !AddCorner(layer, polygon, index + layer.firstPoint)) return false;
            }
            int16_t surface = in.ReadI16BE();
            if (surface < 0) {
                in.ReadU16BE();  // the count of detail polygons, which follow as ordinary ones
                surface = int16_t(-surface);
            }
            polygon.surface = surface - 1;
            highestTag_ = std::max<int64_t>(highestTag_, polygon.surface);
            if (in.Ok())
                AddPolygon(layer, polygon);
            else
                DropCorners(layer, polygon);
        }
        return in.Ok();
    }

    // The tag pairs, read straight from the chunk's bytes as the polygons are.
    bool Tags(ByteReader& in) {
        LwoLayer& layer = Layer();
        const uint32_t type = in.ReadU32BE();
        if (type != kSurf && type != kPart && type != kSmgp) return in.Ok();
        const uint8_t* data = in.Data();
        const size_t end = in.Size();
        const size_t polygons = layer.PolygonCount();
        size_t at = in.Position();
        int64_t highest = highestTag_;
        while (at < end) {
            uint32_t polygon = 0;
            if (!TakeIndex(data, end, at, polygon)) return Cut(in, at);
            if (end - at < 2) return Cut(in, at);
            const uint16_t tag = uint16_t(data[at] << 8 | data[at + 1]);
            at += 2;
            polygon += layer.firstPolygon;
            if (polygon >= polygons) {
                in.Seek(at);
                return false;
            }
            if (type == kSmgp) {
                if (keep_) layer.polygons[polygon].smoothingGroup = tag;
                continue;
            }
            if (keep_) {
                LwoPolygon& p = layer.polygons[polygon];
                if (type == kSurf)
                    p.surface = tag;
                else
                    p.part = tag;
            }
            highest = std::max<int64_t>(highest, tag);
        }
        highestTag_ = highest;
        in.Seek(end);
        return true;
    }

    // After the form: boxes of layers without one, and the tags polygons
    // name checked against the tag list (only looked at polygon by polygon
    // when a tag beyond the list was ever given: a later tag pair may have
    // replaced it).
    bool Finish() {
        const bool check = highestTag_ >= int64_t(object_.tags.size());
        for (LwoLayer& layer : object_.layers) {
            bool empty = true;
            for (float f : layer.bbox) empty = empty && f == 0.0f;
            if (empty && !layer.points.empty()) {
                for (int k = 0; k < 3; ++k) {
                    layer.bbox[k] = 1e20f;
                    layer.bbox[k + 3] = -1e20f;
                }
                for (const LwoPoint& p : layer.points)
                    for (int k = 0; k < 3; ++k) {
                        layer.bbox[k] = Lower(layer.bbox[k], p.position[k]);
                        layer.bbox[k + 3] = Higher(layer.bbox[k + 3], p.position[k]);
                    }
            }
            if (check && !keep_) {
                needsPolygons_ = true;
                return false;
            }
            if (check)
                for (const LwoPolygon& polygon : layer.polygons)
                    if (polygon.surface >= int64_t(object_.tags.size()) || polygon.part >= int64_t(object_.tags.size()))
                        return false;
        }
        return true;
    }

    // fmin and fmax, with the call kept for equal values and NaNs (where
    // they tell signed zeros and signalling NaNs apart).
    static float Lower(float low, float f) { return low < f ? low : std::fmin(low, f); }
    static float Higher(float high, float f) { return high > f ? high : std::fmax(high, f); }

    static void Normal(const LwoLayer& layer, LwoPolygon& polygon) {
        const std::span<const uint32_t> corners = layer.Corners(polygon);
        const float* a = layer.points[corners.front()].position;
        const float* b = layer.points[corners[1]].position;
        const float* c = layer.points[corners.back()].position;
        const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (length > 0)
            for (int k = 0; k < 3; ++k) polygon.normal[k] = n[k] / length;
    }

    std::span<const uint8_t> bytes_;
    bool lwob_;
    bool keep_;
    bool needsPolygons_ = false;
    bool seenLayer_ = false;
    int64_t highestTag_ = -1;  // the highest surface or part tag index any polygon was given
    std::shared_ptr<filterkit::ListArena> arena_ = std::make_shared<filterkit::ListArena>();
    LwoObject object_;
};

}  // namespace

std::unique_ptr<LwoObject> ReadLightWaveObject(std::span<const uint8_t> bytes, uint32_t* failId, uint32_t* failPosition,
                                               LwoPolygons polygons) {
    uint32_t id = 0, position = 0;
    auto fail = [&]() -> std::unique_ptr<LwoObject> {
        if (failId) *failId = id;
        if (failPosition) *failPosition = position;
        return nullptr;
    };
    ByteReader in(bytes);
    const uint32_t form = in.ReadU32BE(), size = in.ReadU32BE(), type = in.ReadU32BE();
    if (!in.Ok()) return fail();
    if (form != kForm || (type != kLwo2 && type != kLwob) || size < 4) {
        position = 12;
        return fail();
    }
    // The form's end as its size gives it; a form running past the bytes is cut.
    const uint64_t formEnd = uint64_t(size) + 8;
    if (formEnd > bytes.size()) {
        position = uint32_t(bytes.size());
        return fail();
    }
    Reader reader(bytes, type == kLwob, polygons);
    if (!reader.Run(uint32_t(formEnd), id, position)) {
        if (reader.NeedsPolygons()) return ReadLightWaveObject(bytes, failId, failPosition, LwoPolygons::Kept);
        return fail();
    }
    return std::make_unique<LwoObject>(std::move(reader.Object()));
}

std::unique_ptr<LwoObject> LoadLightWaveObject(const std::string& path, uint32_t* failId, uint32_t* failPosition) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (failId) *failId = 0;
        if (failPosition) *failPosition = 0;
        return nullptr;
    }
    // The whole file in one read; a file whose size cannot be told is read
    // as a stream.
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    if (size > 0 && file) {
        // Not zeroed first: the read fills it, and only what it filled is read.
        struct Free {
            void operator()(uint8_t* block) const { FreeBigBlock(block); }
        };
        const std::unique_ptr<uint8_t, Free> bytes(static_cast<uint8_t*>(AllocateBigBlock(size_t(size))));
        file.read(reinterpret_cast<char*>(bytes.get()), std::streamsize(size));
        return ReadLightWaveObject({bytes.get(), size_t(file.gcount())}, failId, failPosition);
    }
    file.clear();
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return ReadLightWaveObject(bytes, failId, failPosition);
}

void FreeLightWaveObject(std::unique_ptr<LwoObject>& object) { object.reset(); }
