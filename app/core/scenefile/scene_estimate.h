// What a scene file will build in memory, worked out from its descriptors
// before anything is built, and the budget past which the user is asked.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include "sdk/types.h"

namespace qlm {

// The elements a file's descriptors make, each count no larger than the
// bytes after its descriptor can hold.
struct tSceneEstimate {
    uint64_t objects = 0;
    uint64_t vertices = 0;
    uint64_t faces = 0;
    uint64_t materials = 0;
};

// Bytes the elements take once the scene is built and drawn: the tables and
// the solid and wire blocks of every face and vertex.
uint64_t EstimatedBytes(const tSceneEstimate& estimate);

// A share of the machine's physical memory, at most 1 GiB.
uint64_t SceneMemoryBudget();

// "The file builds a scene of N faces (about X GB). <action> it anyway?"
std::string SizeQuestion(const tSceneEstimate& estimate, const char* action);

// Walks the chunk framing of a payload as it becomes available (while it is
// being inflated) and adds up the counts of the descriptors it meets.  It
// reads no records: only chunk heads and descriptor counts.
class tSceneSizeScan {
public:
    // `objects` / `materials`: whether the read builds objects / materials.
    tSceneSizeScan(bool objects, bool materials) : objects_(objects), materials_(materials) {}

    // `available`: the payload's first bytes (each call at least as many as
    // the one before); `total`: the length the payload will have.
    void Feed(std::span<const uint8_t> available, uint64_t total);
    const tSceneEstimate& Estimate() const { return estimate_; }

private:
    enum class tPlace { top, objectName, objectWords, objectChunks };
    // Adds min(count, what the bytes after `at` hold at `record` bytes each).
    static uint64_t Bounded(uint64_t count, size_t record, uint64_t at, uint64_t total);

    const bool objects_;
    const bool materials_;
    tSceneEstimate estimate_;
    tPlace place_ = tPlace::top;
    uint64_t at_ = 0;         // the next byte to look at
    uint64_t objectEnd_ = 0;  // inside an object: where it ends
    DWORD meshesDiffers_ = 0;
};

}  // namespace qlm
