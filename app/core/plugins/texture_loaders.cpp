#include "core/plugins/texture_loaders.h"

#include "core/plugins/plugin_manager.h"
#include "fennick/textureset.h"

using qlm::CPluginUse;

int InstallTextureLoaders(CPluginManager& plugins, tTextureSet& textures) {
    int installed = 0;
    for (int i = 0; i < plugins.Count(); ++i) {
        const sPlugin& record = *plugins.Plugin(i);
        if (!(record.supports & SUP_TEXTURES) || !record.textureExtensions) continue;
        textures.AddLoader(record.textureExtensions, [&plugins, i](const char* path) -> tTextureRecord* {
            sPlugin* plugin = plugins.Plugin(i);
            if (!plugin) return nullptr;
            CPluginUse use(*plugin);
            if (!use.Loaded() || !plugin->loadTexture) return nullptr;
            return plugin->loadTexture(path);
        });
        ++installed;
    }
    return installed;
}
