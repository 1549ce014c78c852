#include "core/scenefile/payload_reader.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>
#include "core/scenefile/chunk_io.h"
#include "core/scenefile/messages.h"
#include "core/scenefile/visual_catalog.h"
#include "dravel/objectset.h"
#include "dravel/table_room.h"
#include "fennick/direct3d.h"
#include "sdk/levels.h"

namespace qlm {

namespace {

// Texture slots in the order their names follow a material.
constexpr int kNameOrder[TEXTURE_SLOTS] = {TS_PRIMARY, TS_REFLECTION, TS_BUMP, TS_FOURTH};
// Render preset flag: objects using the preset may be edited generically.
constexpr DWORD kPresetEditable = 0x1;

// A default face given the descriptor's values where the differs bits are clear.
tFace FaceFromDesc(const tFaceDesc& d) {
    const tFace& s = d.face;
    tFace f;
    if (!(d.differs & FD_FLAGS)) f.flags = s.flags;
    for (int k = 0; k < 4; ++k)
        if (!(d.differs & DiffersMisc(k))) f.miscFlags[k] = s.miscFlags[k];
    if (!(d.differs & FD_MATERIAL)) f.materialIndex = s.materialIndex;
    if (!(d.differs & FD_UV))
        for (int c = 0; c < 3; ++c) {
            f.u[c] = s.u[c];
            f.v[c] = s.v[c];
        }
    if (!(d.differs & FD_EXTRA)) f.extra = s.extra;
    if (!(d.differs & FD_RENDER)) {
        f.renderFlags = s.renderFlags;
        f.renderWords[0] = s.renderWords[0];
        f.renderWords[1] = s.renderWords[1];
    }
    if (!(d.differs & FD_EXTRA2))
        for (int k = 0; k < 3; ++k) f.extra2[k] = s.extra2[k];
    return f;
}

uint32_t LoadIndex(const uint8_t* p, size_t width) {
    if (width == 1) return p[0];
    if (width == 2) return uint32_t(p[0]) | uint32_t(p[1]) << 8;
    return LoadU32LE(p);
}

tPOINT LoadPoint(const uint8_t* p) { return tPOINT{LoadF32LE(p), LoadF32LE(p + 4), LoadF32LE(p + 8)}; }

tPOINT ReadPoint(ByteReader& in) {
    tPOINT p;
    p.x = in.ReadF32LE();
    p.y = in.ReadF32LE();
    p.z = in.ReadF32LE();
    return p;
}

// Reading goes on with the next chunk, leaves the rest of this one, stops
// (what was read is kept), or refuses the file (nothing is kept).
enum class tFlow { next, stop, refuse };

class tPayloadParser {
public:
    tPayloadParser(std::span<const uint8_t> payload, bool damaged, const tSceneTargets& targets,
                   const tSceneFileContext& context, tStagedScene& staged, const std::function<void(const char*)>& show,
                   const tPayloadWait& wait)
        : payload_(payload),
          cut_(damaged),
          warned_(damaged),
          t_(targets),
          ctx_(context),
          s_(staged),
          show_(show),
          wait_(wait),
          ready_(wait ? payload.data() : payload.data() + payload.size()) {}

    tParseOutcome Parse();

private:
    tFlow Refuse(const char* message) {
        outcome_.refusal = message;
        return tFlow::refuse;
    }
    tFlow Stop(const char* message) {
        show_(message);
        outcome_.stop = message;
        return tFlow::stop;
    }
    // A sub-chunk reaching past its object: the object's bytes were not
    // read as its size says, so the size mismatch follows.
    void Overrun() {
        show_(msg::kCorrupted);
        show_(msg::kChunkSizeMismatch);
    }
    // Damage read around: the message once per file, the element dropped.
    void Damaged() {
        if (!warned_) show_(msg::kWrittenWithErrors);
        warned_ = true;
    }
    // A descriptor's count must fit the bytes left at the smallest record
    // size; a payload known to be cut short may promise more.
    bool CountFits(uint64_t count, size_t recordSize, size_t available) const {
        return cut_ || FitsCount(count, recordSize, available);
    }
    // True when the payload's bytes before `end` are there (waited for while
    // it is being inflated); false, the parse cut, when they never will be.
    bool Ready(const uint8_t* end) {
        if (end <= ready_) return true;
        const size_t there = wait_(size_t(end - payload_.data()));
        ready_ = payload_.data() + std::min(there, payload_.size());
        if (end <= ready_) return true;
        outcome_.cut = true;
        return false;
    }
    // The next `count` bytes of `in` (as many as it holds).
    bool Ready(const ByteReader& in, size_t count) {
        return Ready(in.Data() + in.Position() + std::min(count, in.Remaining()));
    }
    // The bytes from `p` a step ahead (to `end` at most), once fewer than a
    // record's worth are there.
    bool ReadyAhead(const uint8_t* p, const uint8_t* end) {
        if (ready_ - p >= std::ptrdiff_t(kRecordRoom) || ready_ >= end) return true;
        return Ready(end - p > std::ptrdiff_t(kWaitStep) ? p + kWaitStep : end);
    }
    static constexpr size_t kRecordRoom = 4096;     // more than any vertex or face record
    static constexpr size_t kWaitStep = 256 << 10;  // bytes of records waited for at once

    tFlow TopChunk(const tChunkHead& head, ByteReader& chunk, size_t offset, size_t after);
    tFlow MeshesDesc(ByteReader& chunk, size_t after);
    tFlow MaterialDesc(ByteReader& chunk, size_t after);
    bool Material(ByteReader& chunk, tStagedMaterial& m);
    tFlow Object(ByteReader& chunk, tObject& o);
    tFlow ObjectSubChunk(const tChunkHead& head, ByteReader& sub, size_t after, tObject& o);
    bool VertsData(ByteReader& sub, tObject& o);
    bool FaceData(ByteReader& sub, tObject& o);
    void FinishObject(tObject& o);
    bool Splines(ByteReader& chunk);
    void Unrecognized(ByteReader& chunk);
    tFlow FaceMaterials();

    std::span<const uint8_t> payload_;
    const bool cut_;
    bool warned_;
    const tSceneTargets& t_;
    const tSceneFileContext& ctx_;
    tStagedScene& s_;
    const std::function<void(const char*)>& show_;
    const tPayloadWait& wait_;
    const uint8_t* ready_;  // the payload's bytes before it are there
    tParseOutcome outcome_;

    // Per object: the vertex and face descriptors met so far, and whether
    // their tables still wait for a data chunk.
    bool vertsSeen_ = false;
    bool facesSeen_ = false;
    bool vertsPending_ = false;
    bool facesPending_ = false;
    tElementDesc verts_;
    tFaceDesc faces_;
    // Per object: whether its box was taken while its vertices were read,
    // and whether its faces are the ones their data chunk gave, with one
    // past the highest corner they name and the highest material.
    bool boxRead_ = false;
    bool facesRead_ = false;
    uint64_t cornerEnd_ = 0;
    int64_t highestMaterial_ = -1;
    // The highest material the faces of each staged object name (-1: none).
    std::vector<int64_t> objectMaterials_;
};

tParseOutcome tPayloadParser::Parse() {
    s_.materialOffset = t_.engine ? t_.engine->materials.count() : 0;
    ByteReader in(payload_);
    while (in.Remaining() >= kChunkHeadSize) {
        const size_t start = in.Position();
        tChunkHead head;
        ByteReader chunk;
        if (!Ready(in, kChunkHeadSize)) return outcome_;
        if (!ReadChunk(in, head, chunk)) {
            // A chunk cut off by the end: nothing of it is taken, and
            // nothing follows it.
            show_(msg::kCorrupted);
            break;
        }
        // An object's chunk is read sub-chunk by sub-chunk as it comes.
        if (head.id != CH_OBJECT && !Ready(chunk, chunk.Size())) return outcome_;
        const tFlow flow = TopChunk(head, chunk, start + kChunkHeadSize, in.Remaining());
        if (flow == tFlow::refuse) return outcome_;
        if (flow == tFlow::stop) break;
    }
    FaceMaterials();
    if (!outcome_.refusal && !outcome_.cut) {
        const std::string left = LeftOutMessage(s_.leftOut);
        if (!left.empty()) show_(left.c_str());
    }
    return outcome_;
}

tFlow tPayloadParser::TopChunk(const tChunkHead& head, ByteReader& chunk, size_t offset, size_t after) {
    // A chunk of no kind the program reads and without payload is nobody's.
    if (IsProgramChunk(head.id) || head.size > 0) s_.anyChunk = true;
    switch (head.id) {
        case CH_MESHES_DESC: return MeshesDesc(chunk, after);
        case CH_OBJECT: {
            if (!s_.meshesSeen) return Stop(msg::kObjectBeforeMeshes);
            if (!t_.objects) return tFlow::next;
            if (s_.nextObject >= s_.objectLimit) {
                ++s_.leftOut.objectsBeyond;
                s_.leftOut.declaredObjects = s_.objectLimit;
                return tFlow::next;
            }
            ++s_.nextObject;
            if (head.size == 0 && s_.leftOut.emptyObjects++ == 0) s_.leftOut.firstEmpty = s_.nextObject;
            tObject o;
            ApplyElementDesc(o, s_.meshes);
            o.requireFlags = RQ_REBUILD;
            o.visual = {};
            if (Object(chunk, o) == tFlow::refuse) return tFlow::refuse;
            if (!boxRead_) o.UpdateBox();
            s_.objects.push_back(std::move(o));
            objectMaterials_.push_back(highestMaterial_);
            return tFlow::next;
        }
        case CH_SPLINES:
            if (t_.splines && (ctx_.options & OPT_SAVE_SPLINES) && !Splines(chunk)) Damaged();
            return tFlow::next;
        case CH_TEXTURE_PATH:
        case CH_TEXTURE_NAME:
            if (t_.engine) {
                const bool path = head.id == CH_TEXTURE_PATH;
                s_.textures.push_back({path, ReadText(chunk, path ? kTexturePathBuffer : kTextureNameBuffer)});
            }
            return tFlow::next;
        case CH_MATERIAL_DESC: return MaterialDesc(chunk, after);
        case CH_MATERIAL: {
            if (!s_.materialsSeen) return Stop(msg::kMaterialBeforeDesc);
            if (!t_.engine || s_.materials.size() >= s_.materialLimit) return tFlow::next;
            // A damaged material keeps its index as a placeholder.
            tStagedMaterial m;
            if (!Material(chunk, m)) {
                Damaged();
                m = tStagedMaterial{};
            }
            s_.materials.push_back(std::move(m));
            return tFlow::next;
        }
        case CH_VIEWS_LAYOUT:
            if (!(ctx_.options & OPT_SAVE_VIEWS)) return tFlow::next;
            if (chunk.Size() != kViewsLayoutSize) {
                Damaged();
                return tFlow::next;
            }
            // Stored whole, byte for byte.
            chunk.ReadBytes(s_.views, sizeof(s_.views));
            s_.hasViews = true;
            return tFlow::next;
        case CH_UNRECOGNIZED_DATA:
            if (t_.data && (ctx_.options & OPT_SAVE_UNRECOGNIZED)) Unrecognized(chunk);
            return tFlow::next;
        default:
            if (ctx_.plugins) s_.pluginChunks.push_back({head.id, offset, head.size});
            return tFlow::next;
    }
}

tFlow tPayloadParser::MeshesDesc(ByteReader& chunk, size_t after) {
    if (chunk.Size() != kElementDescSize) {
        Damaged();
        return tFlow::next;
    }
    const tElementDesc d = ReadElementDesc(chunk);
    // Every object needs a chunk of its own after this one.
    if (!CountFits(d.count, kMinObjectBytes, after)) return Refuse(msg::kCorrupted);
    s_.meshesSeen = true;
    s_.meshes = d;
    if (!t_.objects) return tFlow::next;
    s_.replaceObjects = true;
    s_.objects.clear();
    objectMaterials_.clear();
    s_.objectLimit = d.count;
    s_.nextObject = 0;
    return tFlow::next;
}

tFlow tPayloadParser::MaterialDesc(ByteReader& chunk, size_t after) {
    if (chunk.Size() != kMaterialDescSize) {
        Damaged();
        return tFlow::next;
    }
    const tMaterialDesc d = ReadMaterialDesc(chunk);
    // Every material still waiting for its chunk needs one after this one.
    const uint64_t waiting = s_.materialLimit - s_.materials.size() + d.count;
    if (!CountFits(waiting, kMinMaterialBytes, after)) return Refuse(msg::kCorrupted);
    if (t_.engine && uint64_t(s_.materialOffset) + s_.materialLimit + d.count > uint64_t(INT_MAX))
        return Refuse(msg::kCorrupted);
    s_.materialsSeen = true;
    s_.materialDesc = d;
    s_.materialLimit += d.count;
    return tFlow::next;
}

bool tPayloadParser::Material(ByteReader& chunk, tStagedMaterial& m) {
    const tMaterialDesc& d = s_.materialDesc;
    tMaterialRecord r = d.record;
    tChunkHead head;
    ByteReader sub;
    if (!ReadChunk(chunk, head, sub)) return false;
    SetMaterialName(r, ReadText(sub, MATERIAL_NAME_SIZE).c_str());
    if ((d.differs & MD_COLOUR) && !ReadColourBlock(chunk, r)) return false;
    if ((d.differs & MD_TEXTURE_BLEND) && !ReadTextureBlendBlock(chunk, r)) return false;
    for (int slot : kNameOrder) {
        if (r.textureIndex[slot] == NO_TEXTURE) continue;
        if (!ReadChunk(chunk, head, sub)) return false;
        m.slotName[slot] = ReadText(sub, kMaterialTextureBuffer);
    }
    if (!chunk.AtEnd()) return false;
    m.record = r;
    m.filled = true;
    return true;
}

tFlow tPayloadParser::Object(ByteReader& chunk, tObject& o) {
    vertsSeen_ = facesSeen_ = vertsPending_ = facesPending_ = false;
    boxRead_ = facesRead_ = false;
    highestMaterial_ = -1;
    verts_ = {};
    faces_ = {};
    // The first sub-chunk is the name; another kind is skipped.
    if (!chunk.AtEnd()) {
        tChunkHead head;
        ByteReader sub;
        if (!Ready(chunk, kChunkHeadSize)) return tFlow::refuse;
        if (!ReadChunk(chunk, head, sub)) {
            Overrun();
            return tFlow::next;
        }
        if (!Ready(sub, sub.Size())) return tFlow::refuse;
        if (head.id == CH_NAME) o.SetName(ReadText(sub, OBJECT_NAME_SIZE).c_str());
    }
    const DWORD differs = s_.meshes.differs;
    if (!FitsCount(StoredElementWords(differs), 4, chunk.Remaining())) {
        Damaged();
        return tFlow::next;
    }
    if (!Ready(chunk, 4 * size_t(StoredElementWords(differs)))) return tFlow::refuse;
    ReadElementWords(chunk, o, differs);
    while (!chunk.AtEnd()) {
        tChunkHead head;
        ByteReader sub;
        if (!Ready(chunk, kChunkHeadSize)) return tFlow::refuse;
        if (!ReadChunk(chunk, head, sub)) {
            // The rest of the object is skipped; what it holds so far is whole.
            Overrun();
            break;
        }
        // The records of the tables are read as they come.
        if (head.id != CH_VERTS_DATA && head.id != CH_FACE_DATA && !Ready(sub, sub.Size())) return tFlow::refuse;
        if (ObjectSubChunk(head, sub, chunk.Remaining(), o) == tFlow::refuse) return tFlow::refuse;
    }
    FinishObject(o);
    return tFlow::next;
}

tFlow tPayloadParser::ObjectSubChunk(const tChunkHead& head, ByteReader& sub, size_t after, tObject& o) {
    switch (head.id) {
        case CH_VERTS_DESC: {
            if (sub.Size() != kElementDescSize) {
                Damaged();
                return tFlow::next;
            }
            const tElementDesc d = ReadElementDesc(sub);
            if (!FitsCount(d.count, kVertexBaseSize, after)) return Refuse(msg::kCorrupted);
            o.vertices.Free();
            boxRead_ = false;
            verts_ = d;
            vertsSeen_ = vertsPending_ = true;
            return tFlow::next;
        }
        case CH_VERTS_DATA:
            if (!vertsSeen_)
                show_(msg::kVertsDataBeforeDesc);
            else if (!VertsData(sub, o))
                return tFlow::refuse;
            return tFlow::next;
        case CH_FACES_DESC: {
            if (sub.Size() != kFacesDescSize) {
                Damaged();
                return tFlow::next;
            }
            const tFaceDesc d = ReadFaceDesc(sub);
            if (!FitsCount(d.count, kMinFaceBytes, after)) return Refuse(msg::kCorrupted);
            o.faces.Free();
            facesRead_ = false;
            faces_ = d;
            facesSeen_ = facesPending_ = true;
            return tFlow::next;
        }
        case CH_FACE_DATA:
            if (!facesSeen_)
                show_(msg::kFaceDataBeforeDesc);
            else if (!FaceData(sub, o))
                return tFlow::refuse;
            return tFlow::next;
        case CH_OBJECT_MATRIX:
            if (sub.Size() != kMatrixSize) {
                Damaged();
                return tFlow::next;
            }
            for (auto& row : o.matrix.m)
                for (float& x : row) x = sub.ReadF32LE();
            return tFlow::next;
        case CH_OBJECT_RENDER: {
            if (sub.Size() != kObjectRenderSize) {
                Damaged();
                return tFlow::next;
            }
            DWORD words[6];
            for (DWORD& w : words) w = sub.ReadU32LE();
            if (ctx_.catalog) ApplyObjectRender(*ctx_.catalog, words, o.visual);
            return tFlow::next;
        }
        case CH_OBJECT_PRESET: {
            if (sub.Size() != kObjectPresetSize) {
                Damaged();
                return tFlow::next;
            }
            const DWORD id = sub.ReadU32LE();
            const qlmRenderPresetDescriptor* preset = ctx_.catalog ? FindPreset(*ctx_.catalog, id) : nullptr;
            if (preset) {
                o.visual = preset->visual;
                if (preset->flags & kPresetEditable) o.SetFlag(AF_PRESET_EDITABLE);
            }
            return tFlow::next;
        }
        default: return tFlow::next;
    }
}

// The vertex records in one array: its size checked once, the table sized
// once; short data keeps the whole records present.
bool tPayloadParser::VertsData(ByteReader& sub, tObject& o) {
    const DWORD differs = verts_.differs;
    const size_t stride = kVertexBaseSize + 4 * size_t(StoredElementWords(differs));
    const uint64_t count = std::min<uint64_t>(verts_.count, sub.Size() / stride);
    if (uint64_t(sub.Size()) != stride * uint64_t(verts_.count)) Damaged();
    const std::span<const uint8_t> bytes = sub.ReadSpan(size_t(count) * stride);
    // Each vertex is written once, whole: the room is not filled with
    // defaults first.
    InitForOverwrite(o.vertices, int(count), BlockRoom::grown);
    tNormalVertex base;
    ApplyElementDesc(base, verts_);
    const uint8_t* p = bytes.data();
    const uint8_t* const end = p + bytes.size();
    // The object's box is taken on the way, as tObject::UpdateBox takes it.
    tPOINT hi = {0, 0, 0}, lo = {0, 0, 0};
    for (int i = 0; i < int(count); ++i) {
        if (!ReadyAhead(p, end)) {
            o.vertices.count = i;  // the vertices written so far
            return false;
        }
        tNormalVertex& v = *new (&o.vertices.items[i]) tNormalVertex(base);
        v.position = LoadPoint(p);
        v.normal = LoadPoint(p + 12);
        p = differs ? DecodeElementWords(p + kVertexBaseSize, v, differs) : p + kVertexBaseSize;
        const tPOINT& q = v.position;
        if (i == 0) {
            hi = lo = q;
            continue;
        }
        WidenBox(hi, lo, q);
    }
    o.boxMax = hi;
    o.boxMin = lo;
    boxRead_ = true;
    vertsPending_ = false;
    return true;
}

// The face records: each checked once for its fixed part and once for the
// fields its mask stores.  Reading ends at the first record that does not
// fit; the faces before it are kept.
bool tPayloadParser::FaceData(ByteReader& sub, tObject& o) {
    const uint64_t vertexCount = vertsSeen_ ? verts_.count : uint64_t(o.vertices.count);
    const size_t width = FaceIndexWidth(vertexCount);
    const size_t fixed = 3 * width + 4;
    const uint64_t room = std::min<uint64_t>(faces_.count, sub.Size() / fixed);
    // Each face kept is written once, whole: the room is not filled with
    // defaults first, and only the faces before `kept` count.
    InitForOverwrite(o.faces, int(room), BlockRoom::grown);
    o.faces.count = 0;
    const uint8_t* p = sub.Data();
    size_t left = sub.Size();
    int kept = 0;
    bool whole = true;
    const uint8_t* const end = p + left;
    DWORD lastMask = 0;
    size_t fields = 4 * size_t(StoredFaceWords(lastMask));
    uint32_t topCorner = 0;
    int64_t topMaterial = -1;
    for (uint64_t i = 0; i < faces_.count; ++i) {
        if (!ReadyAhead(p, end)) {
            o.faces.count = kept;
            return false;
        }
        if (left < fixed) {
            whole = false;
            break;
        }
        // Built in its slot (kept < room: each face kept took `fixed` bytes
        // or more); counted once whole.
        tFace& f = *new (&o.faces.items[kept]) tFace(faces_.face);
        for (int c = 0; c < 3; ++c) f.vertexIndex[c] = int(LoadIndex(p + size_t(c) * width, width));
        const DWORD mask = LoadU32LE(p + 3 * width);
        if (mask != lastMask) {
            // Most faces of an object store the same fields: counted once a mask.
            lastMask = mask;
            fields = 4 * size_t(StoredFaceWords(mask));
        }
        if ((mask & ~FD_KNOWN) || left - fixed < fields) {
            whole = false;
            break;
        }
        p = DecodeFaceFields(p + fixed, f, mask);
        left -= fixed + fields;
        for (int c = 0; c < 3; ++c) topCorner = std::max(topCorner, uint32_t(f.vertexIndex[c]));
        topMaterial = std::max<int64_t>(topMaterial, f.materialIndex);
        ++kept;
    }
    if (!whole || left != 0) Damaged();
    o.faces.count = kept;
    facesPending_ = false;
    facesRead_ = true;
    cornerEnd_ = kept ? uint64_t(topCorner) + 1 : 0;
    highestMaterial_ = topMaterial;
    return true;
}

// Tables whose data chunk never came get their descriptor's defaults; faces
// whose corners name missing vertices are dropped.  The faces' highest
// material is kept for FaceMaterials.
void tPayloadParser::FinishObject(tObject& o) {
    if (vertsPending_) {
        o.vertices.Init(int(verts_.count), 0);
        for (int i = 0; i < o.vertices.count; ++i) ApplyElementDesc(o.vertices.items[i], verts_);
        boxRead_ = false;
    }
    if (facesPending_) {
        o.faces.Init(int(faces_.count), 0);
        const tFace initial = FaceFromDesc(faces_);
        for (int i = 0; i < o.faces.count; ++i) o.faces.items[i] = initial;
        facesRead_ = false;
    }
    const int vertices = o.vertices.count;
    // Faces of a data chunk whose corners all name vertices stay as read.
    if (facesRead_ && cornerEnd_ <= uint64_t(vertices)) return;
    int kept = 0;
    int64_t topMaterial = -1;
    for (int i = 0; i < o.faces.count; ++i) {
        const tFace& f = o.faces.items[i];
        bool valid = true;
        for (int c = 0; c < 3; ++c) valid = valid && f.vertexIndex[c] >= 0 && f.vertexIndex[c] < vertices;
        if (!valid) continue;
        topMaterial = std::max<int64_t>(topMaterial, f.materialIndex);
        if (kept != i) o.faces.items[kept] = f;
        ++kept;
    }
    if (kept != o.faces.count) Damaged();
    o.faces.count = kept;
    highestMaterial_ = topMaterial;
}

bool tPayloadParser::Splines(ByteReader& chunk) {
    tSplinesStorage storage;
    const DWORD records = chunk.ReadU32LE();
    const DWORD points = chunk.ReadU32LE();
    if (!chunk.Ok() || records == 0) return false;
    if (!FitsCount(points, 12, chunk.Remaining())) return false;
    storage.points.resize(points);
    for (tPOINT& p : storage.points) p = ReadPoint(chunk);
    if (!FitsCount(records, kSplineRecordHeadSize, chunk.Remaining())) return false;
    storage.records.resize(records);
    for (tSplineRecord& r : storage.records) {
        const std::string name = chunk.ReadFixedString(kNameFieldSize);
        std::memcpy(r.name, name.data(), std::min(name.size(), size_t(SPLINE_NAME_SIZE - 1)));
        r.word = chunk.ReadU32LE();
        r.flag = chunk.ReadU32LE() == 1 ? 1 : 0;
        const DWORD m = chunk.ReadU32LE();
        if (!chunk.Ok() || !FitsCount(m, 4, chunk.Remaining())) return false;
        r.indices.resize(m);
        for (DWORD& index : r.indices) {
            index = chunk.ReadU32LE();
            if (index >= points) return false;
        }
    }
    if (!chunk.Ok() || !chunk.AtEnd()) return false;
    storage.count = records - 1;
    s_.splines = std::move(storage);
    s_.hasSplines = true;
    return true;
}

// The records read whole before any damage are kept.
void tPayloadParser::Unrecognized(ByteReader& chunk) {
    const DWORD count = chunk.ReadU32LE();
    if (!chunk.Ok() || !FitsCount(count, kUnDataRecordHeadSize, chunk.Remaining())) {
        Damaged();
        return;
    }
    for (DWORD i = 0; i < count; ++i) {
        const std::string name = chunk.ReadFixedString(kNameFieldSize);
        const DWORD id = chunk.ReadU32LE();
        const DWORD word = chunk.ReadU32LE();
        const DWORD size = chunk.ReadU32LE();
        if (!chunk.Ok() || size > chunk.Remaining()) {
            Damaged();
            return;
        }
        const std::span<const uint8_t> data = chunk.ReadSpan(size);
        s_.unrecognized.push_back(std::make_unique<tUnrecognizedData>(name.c_str(), id, word, data.data(), size));
    }
    if (!chunk.AtEnd()) Damaged();
}

// Faces may name materials whose chunks the file does not hold: those the
// descriptors declare become placeholders, up to the highest index named.
// A face naming a material beyond the declared ones keeps its index, and
// no material is made for it.  (The indices move past the engine's
// materials when applied.)
tFlow tPayloadParser::FaceMaterials() {
    if (!t_.engine) return tFlow::next;
    const int64_t declared = int64_t(std::max<uint64_t>(s_.materialLimit, s_.materials.size()));
    int64_t needed = 0;
    for (size_t k = 0; k < s_.objects.size(); ++k) {
        const tObject& o = s_.objects[k];
        // Every face below the declared materials: none is missing, and the
        // declared count keeps every index within INT_MAX past the offset.
        if (k < objectMaterials_.size() && objectMaterials_[k] < declared) {
            needed = std::max(needed, objectMaterials_[k] + 1);
            continue;
        }
        for (int i = 0; i < o.faces.count; ++i) {
            const int64_t m = o.faces.items[i].materialIndex;
            if (s_.materialOffset + m > int64_t(INT_MAX)) return Refuse(msg::kTooManyMaterials);
            if (m < declared) {
                needed = std::max(needed, m + 1);
                continue;
            }
            ++s_.leftOut.missingMaterialFaces;
            s_.leftOut.highestMissing = std::max(s_.leftOut.highestMissing, m);
        }
    }
    if (needed > int64_t(s_.materials.size())) s_.materials.resize(size_t(needed));
    return tFlow::next;
}

}  // namespace

tParseOutcome ParsePayload(std::span<const uint8_t> payload, bool damaged, const tSceneTargets& targets,
                           const tSceneFileContext& context, tStagedScene& staged,
                           const std::function<void(const char*)>& show, const tPayloadWait& wait) {
    tPayloadParser parser(payload, damaged, targets, context, staged, show, wait);
    return parser.Parse();
}

void ApplyStagedScene(tStagedScene& s, const tSceneTargets& t, const tSceneFileContext& ctx) {
    if (CDirect3D* engine = t.engine) {
        // Face materials move past the materials the engine holds now.
        const int offset = engine->materials.count();
        if (offset != 0)
            for (tObject& o : s.objects)
                for (int i = 0; i < o.faces.count; ++i) {
                    int& m = o.faces.items[i].materialIndex;
                    if (m >= 0) m += offset;
                }
        tTextureSet& textures = engine->materials.textures;
        for (const tStagedTexture& x : s.textures) {
            if (x.isPath)
                textures.AddPath(x.text.c_str());
            else
                textures.AddTexture(x.text.c_str(), 0);
        }
        for (tStagedMaterial& m : s.materials) {
            const int index =
                engine->CreateMaterial({.specular = 1.0f,
                                        .name = "Dummy material",
                                        .flags = 0,
                                        .ops = {D3DTOP_DISABLE, D3DTOP_DISABLE, D3DTOP_DISABLE, D3DTOP_DISABLE},
                                        .srcBlend = D3DBLEND_ONE,
                                        .destBlend = D3DBLEND_ZERO,
                                        .alphaRef = 0,
                                        .alphaFunc = 0,
                                        .option = 0});
            if (!m.filled) continue;
            for (int slot : kNameOrder) {
                int32_t& ti = m.record.textureIndex[slot];
                if (ti == NO_TEXTURE) continue;
                const int added = textures.AddTexture(m.slotName[slot].c_str(), 0);
                // A disabled slot keeps the bitwise NOT of its texture.
                ti = (ti < NO_TEXTURE && added >= 0) ? ~added : added;
            }
            if (tMaterialRecord* r = engine->materials.Get(index)) *r = m.record;
        }
    }
    if (t.objects && s.replaceObjects) {
        // The new array is whole before the old objects go.
        const size_t count = s.objects.size();
        std::unique_ptr<tObject[]> fresh(count ? new tObject[count] : nullptr);
        for (size_t i = 0; i < count; ++i) fresh[i] = std::move(s.objects[i]);
        t.objects->DeleteSet();
        t.objects->objects = fresh.release();
        t.objects->count = int(count);
    }
    if (t.splines && s.hasSplines) t.splines->RestoreSplines(&s.splines);
    if (t.data)
        for (auto& r : s.unrecognized) t.data->AddRec(r.release());
    if (s.hasViews && ctx.views) ctx.views->SetLayout(s.views);
}

}  // namespace qlm
