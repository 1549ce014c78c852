// The program's one render engine, owned by the application object.  Kept in
// its own file so the start-up code needs no render-engine headers.
#pragma once
#include <memory>

class CDirect3D;
class CPluginManager;

struct tRenderEngineDeleter {
    void operator()(CDirect3D* engine) const;
};
using tRenderEngineOwner = std::unique_ptr<CDirect3D, tRenderEngineDeleter>;

// The engine, reading plug-in resources through the platform's module
// resources (CreateTextureFromResource).
tRenderEngineOwner CreateRenderEngine();
// Installs the plug-ins' texture loaders into the engine's texture set
// (start-up, after the plug-in search); returns how many.
int InstallPluginTextureLoaders(CDirect3D& engine, CPluginManager& plugins);
// Removes them again, before the plug-in manager goes.
void RemovePluginTextureLoaders(CDirect3D& engine);
// Cleanup3DEnvironment on the engine (the application's exit).
void CleanupRenderEngine(CDirect3D& engine);
