// A scene file read but not yet applied: the reader fills this from the
// payload, one whole element at a time, and hands it to the targets unless
// the file is refused.  Objects and materials are made as their chunks are
// met, never ahead from a descriptor's count; an object's tables are sized
// once, by their data chunks (or by a descriptor the object's bytes hold).
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "core/scenefile/descriptors.h"
#include "core/scenefile/left_out.h"
#include "core/scenefile/plugin_chunks.h"
#include "dravel/object.h"
#include "dravel/splines.h"
#include "dravel/undata.h"
#include "sdk/viewdesc.h"

namespace qlm {

// A material of the file.  Unless a CH_MATERIAL filled it whole, it stays
// the placeholder material; slot names replace the writer's texture indices.
struct tStagedMaterial {
    bool filled = false;
    tMaterialRecord record{};
    std::string slotName[TEXTURE_SLOTS];
};

// A texture search path or texture name, in file order.
struct tStagedTexture {
    bool isPath = false;
    std::string text;
};

struct tStagedScene {
    // Objects: set by CH_MESHES_DESC (replacing the target's objects).
    bool meshesSeen = false;
    tElementDesc meshes;
    bool replaceObjects = false;
    std::vector<tObject> objects;
    uint64_t objectLimit = 0;  // the objects the descriptor declared
    uint64_t nextObject = 0;

    // Materials and textures (only read with an engine).
    bool materialsSeen = false;
    tMaterialDesc materialDesc;
    std::vector<tStagedMaterial> materials;  // by index; placeholders where a chunk was damaged
    uint64_t materialLimit = 0;              // the materials the descriptors declared

    int materialOffset = 0;  // materials the engine held when parsing (bounds the indices)
    std::vector<tStagedTexture> textures;

    bool hasSplines = false;
    tSplinesStorage splines;

    std::vector<std::unique_ptr<tUnrecognizedData>> unrecognized;

    bool hasViews = false;
    qlmViewDescriptor views[kViewCount] = {};

    std::vector<tPluginChunk> pluginChunks;

    // Whether any chunk was read: one of the program's own, or a chunk with
    // a payload a plug-in may take.  A file without one holds nothing.
    bool anyChunk = false;
    tLeftOut leftOut;
};

}  // namespace qlm
