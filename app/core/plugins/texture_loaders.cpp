/*
 * Hands the engine one callback per texture plug-in, which loads the plug-in, calls its loader and
 * releases it again.
 */
#include "core/plugins/texture_loaders.h"

#include <algorithm>
#include <cstdint>

#include "core/plugins/plugin_manager.h"
#include "fennick/textureset.h"

using qlm::CPluginUse;

int InstallTextureLoaders(CPluginManager& plugins, tTextureSet& textures) {
    int installed = 0;
    for (int i = 0; i < plugins.Count(); ++i) {
        const sPlugin& record = *plugins.Plugin(i);
        if (!(record.supports & SUP_TEXTURES) || !record.textureExtensions) continue;
        // Captures the index, not the record's address, because the manager's vector may move its
        // records; the record is looked up on each call.
        textures.AddLoader(record.textureExtensions, [&plugins, &textures, i](const char* path) -> tTextureRecord* {
            sPlugin* plugin = plugins.Plugin(i);
            if (!plugin) return nullptr;
            CPluginUse use(*plugin);
            if (!use.Loaded()) return nullptr;
            // A loader that takes the budget's rest refuses a larger image
            // before it decodes it.
            if (auto within = reinterpret_cast<tLoadTextureWithinProc>(plugin->GetProc(ql_export::LoadTextureWithin)))
                return within(path, DWORD(std::min<uint64_t>(textures.ImageBudgetLeft(), MAX_TEXTURE_PIXELS)));
            if (!plugin->loadTexture) return nullptr;
            return plugin->loadTexture(path);
        });
        ++installed;
    }
    return installed;
}
