#include "core/scenefile/scene_estimate.h"

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "core/scenefile/descriptors.h"
#include "core/scenefile/format.h"
#include "core/scenefile/plugin_chunks.h"
#include "core/scenefile/staged_scene.h"
#include "dravel/object.h"
#include "dravel/objectset.h"
#include "dravel/splines.h"
#include "dravel/undata.h"
#include "fennick/blocks.h"
#include "fennick/materials.h"
#include "platform/prompt.h"

namespace qlm {

namespace {

constexpr uint64_t kBudgetCap = uint64_t(1) << 30;
// The share of physical memory one scene may take without a question.
constexpr uint64_t kBudgetShare = 4;
// What the heap adds to every block it hands out, near enough.
constexpr uint64_t kHeapBlock = 16;

// What one record of each kind costs at the peak of an open.
//
// Objects: the staged list grows by doubling while the file is read, then
// the set's array is made; an empty object's tables and name come on top.
constexpr uint64_t kObjectCost = 3 * sizeof(tObject);
// Materials: the staged copy (record and texture names, in a list grown by
// doubling) and the engine's record and its extra data.
constexpr uint64_t kMaterialCost = 2 * sizeof(tStagedMaterial) + sizeof(tMaterialRecord) + sizeof(tMaterialInfo);
// A face is drawn as three corners in a solid block and three in the wire
// block; a vertex may show as a marker point.
constexpr uint64_t kFaceCost = sizeof(tFace) + 6 * sizeof(tBlockVertex);
constexpr uint64_t kVertexCost = sizeof(tNormalVertex) + sizeof(tBlockVertex);
// The staged text and the texture entry, each with its own copy of the text.
constexpr uint64_t kTextureCost = sizeof(tStagedTexture) + sizeof(tTexture) + 2 * kHeapBlock;
// Splines: the stored form (points, records, index lists), then one vertex a
// point, one spline a record and one node an index, each its own block.
constexpr uint64_t kSplinePointCost = sizeof(tPOINT) + sizeof(tSplineVertex) + kHeapBlock + 2 * sizeof(void*);
constexpr uint64_t kSplineRecordCost = sizeof(tSplineRecord) + sizeof(tVertReference) + kHeapBlock + sizeof(void*);
constexpr uint64_t kSplineIndexCost = sizeof(DWORD) + sizeof(tSplineNode) + kHeapBlock;
// An unrecognized-data record: its object, its own copy of the data and
// the staged and kept lists of them.
constexpr uint64_t kDataRecordCost = sizeof(tUnrecognizedData) + 2 * kHeapBlock + 3 * sizeof(void*);
// A chunk kept for the plug-ins: its entry (a list grown by doubling) and a
// copy of its payload.
constexpr uint64_t kChunkCost = 2 * sizeof(tPluginChunk);

uint32_t Word(const uint8_t* p) { return LoadU32LE(p); }

// The kinds a question can name, with what each takes.
struct tKindCost {
    uint64_t count;
    uint64_t bytes;
    const char* one;
    const char* many;
};

}  // namespace

uint64_t EstimatedBytes(const tSceneEstimate& e) {
    return e.payload + e.objects * kObjectCost + e.materials * kMaterialCost + e.faces * kFaceCost +
           e.vertices * kVertexCost + e.textures * kTextureCost + 2 * e.textureBytes +
           e.splinePoints * kSplinePointCost + e.splineRecords * kSplineRecordCost +
           e.splineIndices * kSplineIndexCost + e.dataRecords * kDataRecordCost + e.dataBytes + e.chunks * kChunkCost +
           e.chunkBytes + e.beside;
}

uint64_t ObjectCopyBytes(const tObjectSet& objects) {
    uint64_t bytes = uint64_t(objects.count) * sizeof(tObject);
    for (int i = 0; i < objects.count; ++i) {
        const tObject& o = objects.objects[i];
        bytes += uint64_t(o.vertices.count) * sizeof(tNormalVertex) + uint64_t(o.faces.count) * sizeof(tFace) +
                 2 * kHeapBlock;
    }
    return bytes;
}

uint64_t SceneMemoryBudget() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long size = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || size <= 0) return kBudgetCap;
    return std::min(kBudgetCap, uint64_t(pages) * uint64_t(size) / kBudgetShare);
}

std::string SizeQuestion(const tSceneEstimate& e, const char* action) {
    // The records the file builds, and the payload itself when it alone
    // takes more than any of them.
    const tKindCost kinds[] = {
        {e.faces, e.faces * kFaceCost, "face", "faces"},
        {e.vertices, e.vertices * kVertexCost, "vertex", "vertices"},
        {e.objects, e.objects * kObjectCost, "object", "objects"},
        {e.materials, e.materials * kMaterialCost, "material", "materials"},
        {e.textures, e.textures * kTextureCost + 2 * e.textureBytes, "texture name", "texture names"},
        {e.splinePoints, e.splinePoints * kSplinePointCost, "spline point", "spline points"},
        {e.splineRecords, e.splineRecords * kSplineRecordCost + e.splineIndices * kSplineIndexCost, "spline",
         "splines"},
        {e.dataRecords, e.dataRecords * kDataRecordCost + e.dataBytes, "unrecognized-data record",
         "unrecognized-data records"},
        {e.chunks, e.chunks * kChunkCost + e.chunkBytes, "plug-in chunk", "plug-in chunks"},
        {e.payload, e.payload, "byte of unpacked data", "bytes of unpacked data"},
    };
    const tKindCost* largest = &kinds[0];
    for (const tKindCost& k : kinds)
        if (k.bytes > largest->bytes) largest = &k;

    // Whole numbers and one decimal place, whatever the locale.
    const double gb = double(EstimatedBytes(e)) / 1e9;
    const unsigned long long tenths = static_cast<unsigned long long>(gb * 10.0 + 0.5);
    char text[200];
    std::snprintf(text, sizeof(text), "The file builds a scene of %llu %s (about %llu.%llu GB). %s it anyway?",
                  static_cast<unsigned long long>(largest->count), largest->count == 1 ? largest->one : largest->many,
                  tenths / 10, tenths % 10, action);
    return text;
}

bool AskSceneSize(const tSceneEstimate& estimate, const char* action) {
    // Return must never open a file that may take the machine.
    return platform::appMessageBox(SizeQuestion(estimate, action).c_str(),
                                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

tSceneSizeScan::tSceneSizeScan(const tSceneReads& reads, uint64_t length) : reads_(reads), length_(length) {}

tSceneEstimate tSceneSizeScan::Estimate() const {
    tSceneEstimate e = counts_;
    e.payload = fed_;
    return e;
}

void tSceneSizeScan::Want(tItem item, uint64_t at, size_t size) {
    item_ = item;
    at_ = at;
    need_ = size;
    have_ = 0;
}

void tSceneSizeScan::Feed(std::span<const uint8_t> bytes) {
    const uint64_t start = fed_;
    const uint64_t end = fed_ + bytes.size();
    fed_ = end;
    // Every item taken moves at_ forward past its own bytes.
    while (item_ != tItem::done && at_ + have_ < end) {
        // The next byte wanted: never before this piece, as every earlier
        // piece was taken up to its end.
        const uint64_t from = at_ + have_;
        const size_t offset = size_t(from - start);
        const size_t take = std::min<size_t>(need_ - have_, bytes.size() - offset);
        if (have_ == 0 && take == need_) {
            Take(bytes.data() + offset);
            continue;
        }
        std::memcpy(held_ + have_, bytes.data() + offset, take);
        have_ += take;
        if (have_ < need_) return;
        Take(held_);
    }
}

void tSceneSizeScan::Take(const uint8_t* p) {
    const uint64_t at = at_;
    switch (item_) {
        case tItem::chunk: {
            const uint64_t body = at + kChunkHeadSize;
            const uint64_t size = Word(p + 4);
            // A chunk cut off by the end is not read, nor anything after it.
            if (body + size > length_) {
                item_ = tItem::done;
                return;
            }
            chunkEnd_ = body + size;
            TopChunk(Word(p), body, size);
            return;
        }
        case tItem::meshesDesc:
            meshesSeen_ = true;
            meshesDiffers_ = Word(p + 4);
            if (reads_.objects) {
                // A new descriptor replaces the objects made so far.
                objectLimit_ = Word(p);
                objectsMade_ = 0;
            }
            NextTop();
            return;
        case tItem::materialDesc:
            materialsSeen_ = true;
            materialLimit_ += Word(p);
            NextTop();
            return;
        case tItem::splineCounts: {
            // Points, then record heads, then index lists fill the rest.
            const uint64_t room = chunkEnd_ - (at + 8);
            const uint64_t points = std::min<uint64_t>(Word(p + 4), room / sizeof(tPOINT));
            const uint64_t left = room - points * sizeof(tPOINT);
            const uint64_t records = std::min<uint64_t>(Word(p), left / kSplineRecordHeadSize);
            counts_.splinePoints += points;
            counts_.splineRecords += records;
            counts_.splineIndices += (left - records * kSplineRecordHeadSize) / sizeof(DWORD);
            NextTop();
            return;
        }
        case tItem::dataCount:
            dataLeft_ = Word(p);
            if (dataLeft_ > 0 && at + 4 + kUnDataRecordHeadSize <= chunkEnd_)
                Want(tItem::dataRecord, at + 4, kUnDataRecordHeadSize);
            else
                NextTop();
            return;
        case tItem::dataRecord: {
            const uint64_t data = at + kUnDataRecordHeadSize;
            const uint64_t size = Word(p + kNameFieldSize + 8);
            // A record that claims more than its chunk holds ends the reading.
            if (size > chunkEnd_ - data) {
                NextTop();
                return;
            }
            ++counts_.dataRecords;
            counts_.dataBytes += size;
            if (--dataLeft_ > 0 && data + size + kUnDataRecordHeadSize <= chunkEnd_)
                Want(tItem::dataRecord, data + size, kUnDataRecordHeadSize);
            else
                NextTop();
            return;
        }
        case tItem::objectName: {
            const uint64_t end = at + kChunkHeadSize + Word(p + 4);
            if (end > objectEnd_) {
                NextTop();  // the object ends with what it holds
                return;
            }
            AfterObjectName(end);
            return;
        }
        case tItem::objectChunk: {
            const uint64_t body = at + kChunkHeadSize;
            const uint64_t size = Word(p + 4);
            if (body + size > objectEnd_) {
                NextTop();  // the rest of the object is skipped
                return;
            }
            ObjectChunk(Word(p), body, size);
            return;
        }
        case tItem::elementCount: {
            // Every element needs its smallest record in the object's bytes
            // after the descriptor.
            const uint64_t end = at + (elementId_ == CH_VERTS_DESC ? kElementDescSize : kFacesDescSize);
            const uint64_t room = objectEnd_ - end;
            if (elementId_ == CH_VERTS_DESC)
                counts_.vertices += std::min<uint64_t>(Word(p), room / kVertexBaseSize);
            else
                counts_.faces += std::min<uint64_t>(Word(p), room / kMinFaceBytes);
            NextInObject(end);
            return;
        }
        case tItem::done: return;
    }
}

void tSceneSizeScan::TopChunk(DWORD id, uint64_t body, uint64_t size) {
    switch (id) {
        case CH_MESHES_DESC:
            if (size == kElementDescSize) return Want(tItem::meshesDesc, body, 8);
            break;
        case CH_MATERIAL_DESC:
            if (size == kMaterialDescSize) return Want(tItem::materialDesc, body, 4);
            break;
        case CH_OBJECT:
            if (!meshesSeen_) {
                item_ = tItem::done;  // reading stops here
                return;
            }
            if (!reads_.objects || objectsMade_ >= objectLimit_) break;
            ++objectsMade_;
            counts_.objects = std::max(counts_.objects, objectsMade_);
            objectEnd_ = body + size;
            if (size < kChunkHeadSize) break;
            return Want(tItem::objectName, body, kChunkHeadSize);
        case CH_MATERIAL:
            if (!materialsSeen_) {
                item_ = tItem::done;
                return;
            }
            if (reads_.materials && counts_.materials < materialLimit_) ++counts_.materials;
            break;
        case CH_TEXTURE_PATH:
        case CH_TEXTURE_NAME:
            if (reads_.materials) {
                ++counts_.textures;
                counts_.textureBytes += std::min<uint64_t>(size, kTextureNameBuffer);
            }
            break;
        case CH_SPLINES:
            if (reads_.splines && size >= 8) return Want(tItem::splineCounts, body, 8);
            break;
        case CH_UNRECOGNIZED_DATA:
            if (reads_.data && size >= 4) return Want(tItem::dataCount, body, 4);
            break;
        case CH_VIEWS_LAYOUT: break;
        default:
            if (reads_.plugins) {
                ++counts_.chunks;
                counts_.chunkBytes += size;
            }
            break;
    }
    NextTop();
}

void tSceneSizeScan::AfterObjectName(uint64_t at) {
    // The object's stored words follow its name; without room for them the
    // object ends there.
    const uint64_t words = 4 * uint64_t(StoredElementWords(meshesDiffers_));
    if (objectEnd_ - at < words) return NextTop();
    NextInObject(at + words);
}

void tSceneSizeScan::NextInObject(uint64_t at) {
    if (objectEnd_ - at < kChunkHeadSize) return NextTop();
    Want(tItem::objectChunk, at, kChunkHeadSize);
}

void tSceneSizeScan::ObjectChunk(DWORD id, uint64_t body, uint64_t size) {
    if ((id == CH_VERTS_DESC && size == kElementDescSize) || (id == CH_FACES_DESC && size == kFacesDescSize)) {
        elementId_ = id;
        return Want(tItem::elementCount, body, 4);
    }
    NextInObject(body + size);
}

}  // namespace qlm
