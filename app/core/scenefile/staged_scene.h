// A scene file read but not yet applied: the reader fills this from the
// payload and hands it to the targets only when the whole file checked out.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "core/scenefile/descriptors.h"
#include "core/scenefile/plugin_chunks.h"
#include "dravel/object.h"
#include "dravel/splines.h"
#include "dravel/undata.h"
#include "sdk/viewdesc.h"

namespace qlm {

// A material of the file.  Until a CH_MATERIAL fills it, it stays the
// placeholder material; slot names replace the writer's texture indices.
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
    size_t nextObject = 0;

    // Materials and textures (only read with an engine).
    bool materialsSeen = false;
    tMaterialDesc materialDesc;
    std::vector<tStagedMaterial> materials;
    size_t nextMaterial = 0;
    int materialOffset = 0;  // materials the engine held before
    std::vector<tStagedTexture> textures;

    bool hasSplines = false;
    tSplinesStorage splines;

    std::vector<std::unique_ptr<tUnrecognizedData>> unrecognized;

    bool hasViews = false;
    qlmViewDescriptor views[kViewCount] = {};

    std::vector<tPluginChunk> pluginChunks;
};

}  // namespace qlm
