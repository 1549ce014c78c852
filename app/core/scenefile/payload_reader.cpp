#include "core/scenefile/payload_reader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include "core/scenefile/chunk_io.h"
#include "core/scenefile/messages.h"
#include "core/scenefile/visual_catalog.h"
#include "dravel/objectset.h"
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

uint32_t ReadIndex(ByteReader& in, size_t width) {
    if (width == 1) return in.ReadU8();
    if (width == 2) return in.ReadU16LE();
    return in.ReadU32LE();
}

tPOINT ReadPoint(ByteReader& in) {
    tPOINT p;
    p.x = in.ReadF32LE();
    p.y = in.ReadF32LE();
    p.z = in.ReadF32LE();
    return p;
}

class tPayloadParser {
public:
    tPayloadParser(std::span<const uint8_t> payload, const tSceneTargets& targets,
                   const tSceneFileContext& context, tStagedScene& staged,
                   const std::function<void(const char*)>& show)
        : payload_(payload), t_(targets), ctx_(context), s_(staged), show_(show) {}

    const char* Parse();

private:
    bool Fail(const char* message) {
        if (!error_) error_ = message;
        return false;
    }
    bool Corrupted() { return Fail(msg::kCorrupted); }

    bool TopChunk(const tChunkHead& head, ByteReader& chunk, size_t offset, size_t after);
    bool MeshesDesc(ByteReader& chunk, size_t after);
    bool MaterialDesc(ByteReader& chunk, size_t after);
    bool Material(ByteReader& chunk, tStagedMaterial& m);
    bool Object(ByteReader& chunk, tObject& o);
    bool ObjectSubChunk(const tChunkHead& head, ByteReader& sub, size_t after, tObject& o);
    bool VertsData(ByteReader& sub, tObject& o);
    bool FaceData(ByteReader& sub, tObject& o);
    bool Splines(ByteReader& chunk);
    bool Unrecognized(ByteReader& chunk);
    bool Views(ByteReader& chunk);
    bool CheckFaces();

    std::span<const uint8_t> payload_;
    const tSceneTargets& t_;
    const tSceneFileContext& ctx_;
    tStagedScene& s_;
    const std::function<void(const char*)>& show_;
    const char* error_ = nullptr;

    // Per object: the vertex and face descriptors met so far.
    bool vertsSeen_ = false;
    bool facesSeen_ = false;
    tElementDesc verts_;
    tFaceDesc faces_;
};

const char* tPayloadParser::Parse() {
    s_.materialOffset = t_.engine ? t_.engine->materials.count() : 0;
    ByteReader in(payload_);
    while (!in.AtEnd()) {
        const size_t start = in.Position();
        tChunkHead head;
        ByteReader chunk;
        if (!ReadChunk(in, head, chunk)) {
            Corrupted();
            return error_;
        }
        if (!TopChunk(head, chunk, start + kChunkHeadSize, in.Remaining())) return error_;
    }
    if (!CheckFaces()) return error_;
    return nullptr;
}

bool tPayloadParser::TopChunk(const tChunkHead& head, ByteReader& chunk, size_t offset, size_t after) {
    switch (head.id) {
    case CH_MESHES_DESC:
        return MeshesDesc(chunk, after);
    case CH_OBJECT:
        if (!s_.meshesSeen) return Fail(msg::kObjectBeforeMeshes);
        if (!t_.objects || s_.nextObject >= s_.objects.size()) return true;
        if (!Object(chunk, s_.objects[s_.nextObject])) return false;
        s_.objects[s_.nextObject].UpdateBox();
        ++s_.nextObject;
        return true;
    case CH_SPLINES:
        if (!t_.splines || !(ctx_.options & OPT_SAVE_SPLINES)) return true;
        return Splines(chunk);
    case CH_TEXTURE_PATH:
    case CH_TEXTURE_NAME:
        if (t_.engine) {
            const bool path = head.id == CH_TEXTURE_PATH;
            s_.textures.push_back({path, ReadText(chunk, path ? kTexturePathBuffer : kTextureNameBuffer)});
        }
        return true;
    case CH_MATERIAL_DESC:
        return MaterialDesc(chunk, after);
    case CH_MATERIAL:
        if (!s_.materialsSeen) return Fail(msg::kMaterialBeforeDesc);
        if (!t_.engine || s_.nextMaterial >= s_.materials.size()) return true;
        return Material(chunk, s_.materials[s_.nextMaterial++]);
    case CH_VIEWS_LAYOUT:
        if (!(ctx_.options & OPT_SAVE_VIEWS)) return true;
        return Views(chunk);
    case CH_UNRECOGNIZED_DATA:
        if (!t_.data || !(ctx_.options & OPT_SAVE_UNRECOGNIZED)) return true;
        return Unrecognized(chunk);
    default:
        s_.pluginChunks.push_back({head.id, offset, head.size});
        return true;
    }
}

bool tPayloadParser::MeshesDesc(ByteReader& chunk, size_t after) {
    if (chunk.Size() != kElementDescSize) return Corrupted();
    const tElementDesc d = ReadElementDesc(chunk);
    // Every object needs a chunk of its own after this one.
    if (!FitsCount(d.count, kMinObjectBytes, after)) return Corrupted();
    s_.meshesSeen = true;
    s_.meshes = d;
    if (!t_.objects) return true;
    s_.replaceObjects = true;
    s_.objects.clear();
    s_.objects.resize(d.count);
    for (tObject& o : s_.objects) {
        ApplyElementDesc(o, d);
        o.requireFlags = RQ_REBUILD;
        o.visual = {};
    }
    s_.nextObject = 0;
    return true;
}

bool tPayloadParser::MaterialDesc(ByteReader& chunk, size_t after) {
    if (chunk.Size() != kMaterialDescSize) return Corrupted();
    const tMaterialDesc d = ReadMaterialDesc(chunk);
    // Every material still waiting for its chunk needs one after this one.
    const uint64_t waiting = uint64_t(s_.materials.size() - s_.nextMaterial) + d.count;
    if (!FitsCount(waiting, kMinMaterialBytes, after)) return Corrupted();
    if (t_.engine && uint64_t(s_.materialOffset) + s_.materials.size() + d.count > uint64_t(INT_MAX))
        return Corrupted();
    s_.materialsSeen = true;
    s_.materialDesc = d;
    if (t_.engine) s_.materials.resize(s_.materials.size() + d.count);
    return true;
}

bool tPayloadParser::Material(ByteReader& chunk, tStagedMaterial& m) {
    const tMaterialDesc& d = s_.materialDesc;
    tMaterialRecord r = d.record;
    tChunkHead head;
    ByteReader sub;
    if (!ReadChunk(chunk, head, sub)) return Corrupted();
    SetMaterialName(r, ReadText(sub, MATERIAL_NAME_SIZE).c_str());
    if ((d.differs & MD_COLOUR) && !ReadColourBlock(chunk, r)) return Corrupted();
    if ((d.differs & MD_TEXTURE_BLEND) && !ReadTextureBlendBlock(chunk, r)) return Corrupted();
    for (int slot : kNameOrder) {
        if (r.textureIndex[slot] == NO_TEXTURE) continue;
        if (!ReadChunk(chunk, head, sub)) return Corrupted();
        m.slotName[slot] = ReadText(sub, kMaterialTextureBuffer);
    }
    if (!chunk.AtEnd()) return Corrupted();
    m.record = r;
    m.filled = true;
    return true;
}

bool tPayloadParser::Object(ByteReader& chunk, tObject& o) {
    vertsSeen_ = false;
    facesSeen_ = false;
    verts_ = {};
    faces_ = {};
    // The first sub-chunk is the name; another kind is skipped.
    if (!chunk.AtEnd()) {
        tChunkHead head;
        ByteReader sub;
        if (!ReadChunk(chunk, head, sub)) return Corrupted();
        if (head.id == CH_NAME) o.SetName(ReadText(sub, OBJECT_NAME_SIZE).c_str());
    }
    const DWORD differs = s_.meshes.differs;
    if (!FitsCount(StoredElementWords(differs), 4, chunk.Remaining())) return Corrupted();
    ReadElementWords(chunk, o, differs);
    while (!chunk.AtEnd()) {
        tChunkHead head;
        ByteReader sub;
        if (!ReadChunk(chunk, head, sub)) return Corrupted();
        if (!ObjectSubChunk(head, sub, chunk.Remaining(), o)) return false;
    }
    // A later vertex descriptor may have shrunk the table under the faces.
    for (int i = 0; i < o.faces.count; ++i)
        for (int c = 0; c < 3; ++c)
            if (o.faces.items[i].vertexIndex[c] >= o.vertices.count) return Corrupted();
    return true;
}

bool tPayloadParser::ObjectSubChunk(const tChunkHead& head, ByteReader& sub, size_t after, tObject& o) {
    switch (head.id) {
    case CH_VERTS_DESC: {
        if (sub.Size() != kElementDescSize) return Corrupted();
        const tElementDesc d = ReadElementDesc(sub);
        if (!FitsCount(d.count, kVertexBaseSize, after)) return Corrupted();
        o.vertices.Init(int(d.count), 0);
        for (int i = 0; i < o.vertices.count; ++i) ApplyElementDesc(o.vertices.items[i], d);
        verts_ = d;
        vertsSeen_ = true;
        return true;
    }
    case CH_VERTS_DATA:
        if (!vertsSeen_) {
            show_(msg::kVertsDataBeforeDesc);
            return true;
        }
        return VertsData(sub, o);
    case CH_FACES_DESC: {
        if (sub.Size() != kFacesDescSize) return Corrupted();
        const tFaceDesc d = ReadFaceDesc(sub);
        if (!FitsCount(d.count, kMinFaceBytes, after)) return Corrupted();
        o.faces.Init(int(d.count), 0);
        const tFace initial = FaceFromDesc(d);
        for (int i = 0; i < o.faces.count; ++i) o.faces.items[i] = initial;
        faces_ = d;
        facesSeen_ = true;
        return true;
    }
    case CH_FACE_DATA:
        if (!facesSeen_) {
            show_(msg::kFaceDataBeforeDesc);
            return true;
        }
        return FaceData(sub, o);
    case CH_OBJECT_MATRIX:
        if (sub.Size() != kMatrixSize) return Corrupted();
        for (auto& row : o.matrix.m)
            for (float& x : row) x = sub.ReadF32LE();
        return true;
    case CH_OBJECT_RENDER: {
        if (sub.Size() != kObjectRenderSize) return Corrupted();
        DWORD words[6];
        for (DWORD& w : words) w = sub.ReadU32LE();
        if (ctx_.catalog) ApplyObjectRender(*ctx_.catalog, words, o.visual);
        return true;
    }
    case CH_OBJECT_PRESET: {
        if (sub.Size() != kObjectPresetSize) return Corrupted();
        const DWORD id = sub.ReadU32LE();
        const qlmRenderPresetDescriptor* preset = ctx_.catalog ? FindPreset(*ctx_.catalog, id) : nullptr;
        if (preset) {
            o.visual = preset->visual;
            if (preset->flags & kPresetEditable) o.SetFlag(AF_PRESET_EDITABLE);
        }
        return true;
    }
    default:
        return true;
    }
}

bool tPayloadParser::VertsData(ByteReader& sub, tObject& o) {
    const uint64_t stride = kVertexBaseSize + 4 * uint64_t(StoredElementWords(verts_.differs));
    if (uint64_t(sub.Size()) != stride * uint64_t(o.vertices.count)) return Corrupted();
    for (int i = 0; i < o.vertices.count; ++i) {
        tNormalVertex& v = o.vertices.items[i];
        v.position = ReadPoint(sub);
        v.normal = ReadPoint(sub);
        ReadElementWords(sub, v, verts_.differs);
    }
    return sub.Ok() || Corrupted();
}

bool tPayloadParser::FaceData(ByteReader& sub, tObject& o) {
    const uint32_t vertexCount = uint32_t(o.vertices.count);
    const size_t width = FaceIndexWidth(vertexCount);
    if (!FitsCount(uint64_t(o.faces.count), 3 * width + 4, sub.Size())) return Corrupted();
    for (int i = 0; i < o.faces.count; ++i) {
        tFace f = faces_.face;
        for (int c = 0; c < 3; ++c) {
            const uint32_t index = ReadIndex(sub, width);
            if (index >= vertexCount) return Corrupted();
            f.vertexIndex[c] = int(index);
        }
        const DWORD mask = sub.ReadU32LE();
        if (mask & ~FD_KNOWN) return Corrupted();
        ReadFaceFields(sub, f, mask);
        if (!sub.Ok()) return Corrupted();
        o.faces.items[i] = f;
    }
    return sub.AtEnd() || Corrupted();
}

bool tPayloadParser::Splines(ByteReader& chunk) {
    tSplinesStorage storage;
    const DWORD records = chunk.ReadU32LE();
    const DWORD points = chunk.ReadU32LE();
    if (!chunk.Ok() || records == 0) return Corrupted();
    if (!FitsCount(points, 12, chunk.Remaining())) return Corrupted();
    storage.points.resize(points);
    for (tPOINT& p : storage.points) p = ReadPoint(chunk);
    if (!FitsCount(records, kSplineRecordHeadSize, chunk.Remaining())) return Corrupted();
    storage.records.resize(records);
    for (tSplineRecord& r : storage.records) {
        const std::string name = chunk.ReadFixedString(kNameFieldSize);
        std::memcpy(r.name, name.data(), std::min(name.size(), size_t(SPLINE_NAME_SIZE - 1)));
        r.word = chunk.ReadU32LE();
        r.flag = chunk.ReadU32LE() == 1 ? 1 : 0;
        const DWORD m = chunk.ReadU32LE();
        if (!chunk.Ok() || !FitsCount(m, 4, chunk.Remaining())) return Corrupted();
        r.indices.resize(m);
        for (DWORD& index : r.indices) {
            index = chunk.ReadU32LE();
            if (index >= points) return Corrupted();
        }
    }
    if (!chunk.Ok() || !chunk.AtEnd()) return Corrupted();
    storage.count = records - 1;
    s_.splines = std::move(storage);
    s_.hasSplines = true;
    return true;
}

bool tPayloadParser::Unrecognized(ByteReader& chunk) {
    const DWORD count = chunk.ReadU32LE();
    if (!chunk.Ok() || !FitsCount(count, kUnDataRecordHeadSize, chunk.Remaining())) return Corrupted();
    std::vector<std::unique_ptr<tUnrecognizedData>> records;
    records.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        const std::string name = chunk.ReadFixedString(kNameFieldSize);
        const DWORD id = chunk.ReadU32LE();
        const DWORD word = chunk.ReadU32LE();
        const DWORD size = chunk.ReadU32LE();
        if (!chunk.Ok() || size > chunk.Remaining()) return Corrupted();
        const std::span<const uint8_t> data = chunk.ReadSpan(size);
        records.push_back(std::make_unique<tUnrecognizedData>(name.c_str(), id, word, data.data(), size));
    }
    if (!chunk.AtEnd()) return Corrupted();
    for (auto& r : records) s_.unrecognized.push_back(std::move(r));
    return true;
}

bool tPayloadParser::Views(ByteReader& chunk) {
    if (chunk.Size() != kViewsLayoutSize) return Corrupted();
    // Stored whole, byte for byte.
    chunk.ReadBytes(s_.views, sizeof(s_.views));
    s_.hasViews = true;
    return true;
}

// Face materials must name materials of the file; they then move past the
// materials the engine already held.
bool tPayloadParser::CheckFaces() {
    if (!t_.engine) return true;
    const int64_t declared = int64_t(s_.materials.size());
    for (tObject& o : s_.objects)
        for (int i = 0; i < o.faces.count; ++i) {
            int& m = o.faces.items[i].materialIndex;
            if (m < 0 || m >= declared) return Corrupted();
            m += s_.materialOffset;
        }
    return true;
}

}  // namespace

const char* ParsePayload(std::span<const uint8_t> payload, const tSceneTargets& targets,
                         const tSceneFileContext& context, tStagedScene& staged,
                         const std::function<void(const char*)>& show) {
    tPayloadParser parser(payload, targets, context, staged, show);
    return parser.Parse();
}

void ApplyStagedScene(tStagedScene& s, const tSceneTargets& t, const tSceneFileContext& ctx) {
    if (CDirect3D* engine = t.engine) {
        tTextureSet& textures = engine->materials.textures;
        for (const tStagedTexture& x : s.textures) {
            if (x.isPath)
                textures.AddPath(x.text.c_str());
            else
                textures.AddTexture(x.text.c_str(), 0);
        }
        for (tStagedMaterial& m : s.materials) {
            const int index = engine->CreateMaterial(1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 50.0f, "", "", "", "",
                                                     "Dummy material", 0, D3DTOP_DISABLE, D3DTOP_DISABLE,
                                                     D3DTOP_DISABLE, D3DTOP_DISABLE, D3DBLEND_ONE,
                                                     D3DBLEND_ZERO, 0, 0, 0, 0, 0, 0);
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
        t.objects->DeleteSet();
        for (tObject& o : s.objects) t.objects->AddObjectMove(std::move(o));
    }
    if (t.splines && s.hasSplines) t.splines->RestoreSplines(&s.splines);
    if (t.data)
        for (auto& r : s.unrecognized) t.data->AddRec(r.release());
    if (s.hasViews && ctx.views) ctx.views->SetLayout(s.views);
}

}  // namespace qlm
