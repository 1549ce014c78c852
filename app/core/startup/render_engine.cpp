/*
 * Creates, equips, cleans up and deletes the render engine for callers that see only its forward
 * declaration.
 */
#include "core/startup/render_engine.h"

#include "core/plugins/texture_loaders.h"
#include "fennick/direct3d.h"
#include "platform/resource.h"

// Deletion needs the complete type, included here; unique_ptr's default deleter would not compile
// where CDirect3D is only declared.
void tRenderEngineDeleter::operator()(CDirect3D* engine) const { delete engine; }

tRenderEngineOwner CreateRenderEngine() {
    tRenderEngineOwner engine(new CDirect3D());
    engine->resourceReader = platform::readModuleResource;
    return engine;
}

int InstallPluginTextureLoaders(CDirect3D& engine, CPluginManager& plugins) {
    return InstallTextureLoaders(plugins, engine.materials.textures);
}

void RemovePluginTextureLoaders(CDirect3D& engine) { engine.materials.textures.ClearLoaders(); }

void CleanupRenderEngine(CDirect3D& engine) { engine.Cleanup3DEnvironment(); }
