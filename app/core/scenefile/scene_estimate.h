// What a scene file will build in memory, worked out from its chunk framing
// before anything is built, and the budget past which the user is asked.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include "sdk/types.h"

class tObjectSet;

namespace qlm {

// Every kind of record a file's payload makes the reader build, each count
// no larger than the bytes that carry it can hold.
struct tSceneEstimate {
    uint64_t objects = 0;
    uint64_t vertices = 0;
    uint64_t faces = 0;
    uint64_t materials = 0;
    uint64_t textures = 0;      // texture search paths and names
    uint64_t textureBytes = 0;  // their texts
    uint64_t splinePoints = 0;
    uint64_t splineRecords = 0;
    uint64_t splineIndices = 0;
    uint64_t dataRecords = 0;  // unrecognized-data records
    uint64_t dataBytes = 0;    // what they hold
    uint64_t chunks = 0;       // plug-in and unknown chunks kept for the plug-ins
    uint64_t chunkBytes = 0;   // their payloads
    uint64_t payload = 0;      // the payload itself, held while it is read
    // What the operation holds beside the file's scene while it is built
    // (Merge: the undo copy of the objects already open).
    uint64_t beside = 0;
};

// Bytes opening the file takes at its peak: the payload, the records staged
// from it and the scene they become, drawn (the solid and wire blocks of
// every face and vertex).
uint64_t EstimatedBytes(const tSceneEstimate& estimate);

// What a copy of these objects takes (without their drawing blocks), as an
// undo block of them holds it.
uint64_t ObjectCopyBytes(const tObjectSet& objects);

// A share of the machine's physical memory, at most 1 GiB.
uint64_t SceneMemoryBudget();

// "The file builds a scene of N <kind> (about X GB). <action> it anyway?",
// naming the kind of record that takes the most of the estimate.
std::string SizeQuestion(const tSceneEstimate& estimate, const char* action);

// Asks SizeQuestion in a Yes/No box whose default button is No; true: Yes.
bool AskSceneSize(const tSceneEstimate& estimate, const char* action);

// What a read builds: records whose target is missing cost nothing.
struct tSceneReads {
    bool objects = false;    // an object set
    bool materials = false;  // an engine: materials and textures
    bool splines = false;    // splines, with OPT_SAVE_SPLINES
    bool data = false;       // an unrecognized-data set, with OPT_SAVE_UNRECOGNIZED
    bool plugins = false;    // plug-ins that keep scene chunks
};

// Walks the chunk framing of a payload as its bytes arrive, in order and in
// pieces of any size (the whole payload at once, or a window of it while it
// is being inflated, which need not be kept), and counts what the reader
// would build.  It looks only at chunk heads, descriptor counts and record
// heads, and follows the reader's rules for chunks it would skip or stop at.
class tSceneSizeScan {
public:
    // `length`: the bytes the payload holds at most (chunks reaching beyond
    // it are not read).
    tSceneSizeScan(const tSceneReads& reads, uint64_t length);

    // The payload's next bytes, following the ones fed before.
    void Feed(std::span<const uint8_t> bytes);
    // The counts so far; `payload` is the number of bytes fed.
    tSceneEstimate Estimate() const;

private:
    // What the bytes at at_ are.
    enum class tItem {
        chunk,         // a top-level chunk head
        meshesDesc,    // CH_MESHES_DESC: count and differs
        materialDesc,  // CH_MATERIAL_DESC: count
        splineCounts,  // CH_SPLINES: records and points
        dataCount,     // CH_UNRECOGNIZED_DATA: record count
        dataRecord,    // one record head
        objectName,    // an object's first sub-chunk head
        objectChunk,   // an object's later sub-chunk head
        elementCount,  // CH_VERTS_DESC / CH_FACES_DESC: count
        done,          // the reader reads no further
    };

    void Want(tItem item, uint64_t at, size_t size);
    void Take(const uint8_t* bytes);
    void TopChunk(DWORD id, uint64_t body, uint64_t size);
    void ObjectChunk(DWORD id, uint64_t body, uint64_t size);
    void AfterObjectName(uint64_t at);
    void NextTop() { Want(tItem::chunk, chunkEnd_, 8); }
    void NextInObject(uint64_t at);

    const tSceneReads reads_;
    const uint64_t length_;
    tSceneEstimate counts_;
    uint64_t fed_ = 0;

    tItem item_ = tItem::chunk;
    uint64_t at_ = 0;  // where the wanted bytes begin
    size_t need_ = 8;  // how many are wanted
    uint8_t held_[80] = {};
    size_t have_ = 0;  // wanted bytes held from an earlier piece

    uint64_t chunkEnd_ = 0;   // the top-level chunk being looked into
    uint64_t objectEnd_ = 0;  // inside an object: where it ends
    DWORD elementId_ = 0;     // the descriptor elementCount reads
    uint64_t dataLeft_ = 0;   // records still to come in CH_UNRECOGNIZED_DATA

    bool meshesSeen_ = false;
    bool materialsSeen_ = false;
    DWORD meshesDiffers_ = 0;
    uint64_t objectLimit_ = 0;
    uint64_t objectsMade_ = 0;
    uint64_t materialLimit_ = 0;
};

}  // namespace qlm
