#include "core/document/scene_probe.h"

#include "dravel/objectset.h"
#include "dravel/splines.h"
#include "dravel/undata.h"
#include "fennick/direct3d.h"
#include "platform/scripted.h"

bool ProbeSceneBytes(std::span<const uint8_t> file, const tSceneFileContext& context, std::string& refusal) {
    tObjectSet objects;
    tSplines splines;
    tUnDataSet data;
    CDirect3D engine;
    tSceneTargets targets;
    targets.objects = &objects;
    targets.splines = &splines;
    targets.data = &data;
    targets.engine = &engine;
    tSceneFileContext quiet = context;
    quiet.plugins = nullptr;
    quiet.views = nullptr;

    // The real read shows the reader's messages; this one keeps them.
    platform::ScriptedBackend silent;
    tSceneFileResult result;
    {
        platform::BackendScope scope(&silent);
        result = ReadSceneBytes(file, targets, quiet);
    }
    // A damaged file that opens with what it holds is not refused.
    if (result.refused) refusal = result.error.empty() ? "The scene file cannot be read." : result.error;
    return !result.refused;
}
