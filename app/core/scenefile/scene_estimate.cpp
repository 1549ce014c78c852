#include "core/scenefile/scene_estimate.h"

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include "core/scenefile/descriptors.h"
#include "core/scenefile/format.h"
#include "dravel/object.h"
#include "fennick/blocks.h"
#include "fennick/material.h"

namespace qlm {

namespace {

constexpr uint64_t kBudgetCap = uint64_t(1) << 30;
// The share of physical memory one scene may take without a question.
constexpr uint64_t kBudgetShare = 4;

uint32_t Word(std::span<const uint8_t> bytes, uint64_t at) { return LoadU32LE(bytes.data() + size_t(at)); }

}  // namespace

uint64_t EstimatedBytes(const tSceneEstimate& e) {
    // A face is drawn as three corners in a solid block and three in the
    // wire block; a vertex may show as a marker point.
    const uint64_t face = sizeof(tFace) + 6 * sizeof(tBlockVertex);
    const uint64_t vertex = sizeof(tNormalVertex) + sizeof(tBlockVertex);
    return e.faces * face + e.vertices * vertex + e.objects * sizeof(tObject) + e.materials * sizeof(tMaterialRecord);
}

uint64_t SceneMemoryBudget() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long size = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || size <= 0) return kBudgetCap;
    return std::min(kBudgetCap, uint64_t(pages) * uint64_t(size) / kBudgetShare);
}

std::string SizeQuestion(const tSceneEstimate& estimate, const char* action) {
    // Whole numbers and one decimal place, whatever the locale.
    const double gb = double(EstimatedBytes(estimate)) / 1e9;
    const unsigned tenths = unsigned(gb * 10.0 + 0.5);
    char text[160];
    std::snprintf(text, sizeof(text), "The file builds a scene of %llu faces (about %u.%u GB). %s it anyway?",
                  static_cast<unsigned long long>(estimate.faces), tenths / 10, tenths % 10, action);
    return text;
}

uint64_t tSceneSizeScan::Bounded(uint64_t count, size_t record, uint64_t at, uint64_t total) {
    const uint64_t room = total > at ? (total - at) / record : 0;
    return std::min(count, room);
}

void tSceneSizeScan::Feed(std::span<const uint8_t> bytes, uint64_t total) {
    const uint64_t have = bytes.size();
    // Every step needs a chunk head (or the object's words) in hand; a step
    // that skips a chunk's payload may move beyond what is available.
    while (true) {
        if (place_ != tPlace::top && at_ >= objectEnd_) {
            at_ = objectEnd_;
            place_ = tPlace::top;
        }
        if (place_ == tPlace::objectWords) {
            at_ += 4 * uint64_t(StoredElementWords(meshesDiffers_));
            place_ = tPlace::objectChunks;
            continue;
        }
        if (at_ + kChunkHeadSize > have) return;
        const DWORD id = Word(bytes, at_);
        const uint64_t size = Word(bytes, at_ + 4);
        const uint64_t body = at_ + kChunkHeadSize;
        const uint64_t end = body + size;
        switch (place_) {
            case tPlace::top:
                if (id == CH_OBJECT) {
                    place_ = tPlace::objectName;
                    objectEnd_ = end;
                    at_ = body;
                    continue;
                }
                if ((id == CH_MESHES_DESC && size == kElementDescSize) ||
                    (id == CH_MATERIAL_DESC && size == kMaterialDescSize)) {
                    if (body + 8 > have) return;
                    const uint64_t count = Word(bytes, body);
                    if (id == CH_MESHES_DESC) {
                        meshesDiffers_ = Word(bytes, body + 4);
                        if (objects_) estimate_.objects += Bounded(count, kMinObjectBytes, end, total);
                    } else if (materials_) {
                        estimate_.materials += Bounded(count, kMinMaterialBytes, end, total);
                    }
                }
                break;
            case tPlace::objectName:
                // The first sub-chunk is the name (or skipped like one).
                place_ = tPlace::objectWords;
                break;
            case tPlace::objectChunks:
                if (end > objectEnd_) {
                    at_ = objectEnd_;  // the reader skips the rest of the object
                    continue;
                }
                if (objects_ && ((id == CH_VERTS_DESC && size == kElementDescSize) ||
                                 (id == CH_FACES_DESC && size == kFacesDescSize))) {
                    if (body + 4 > have) return;
                    const uint64_t count = Word(bytes, body);
                    if (id == CH_VERTS_DESC)
                        estimate_.vertices += Bounded(count, kVertexBaseSize, end, total);
                    else
                        estimate_.faces += Bounded(count, kMinFaceBytes, end, total);
                }
                break;
            case tPlace::objectWords: break;
        }
        at_ = end;
    }
}

}  // namespace qlm
