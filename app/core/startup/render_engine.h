// The program's one render engine, owned by the application object.  Kept in
// its own file so the start-up code needs no render-engine headers.
#pragma once
#include <memory>

class CDirect3D;

struct tRenderEngineDeleter {
    void operator()(CDirect3D* engine) const;
};
using tRenderEngineOwner = std::unique_ptr<CDirect3D, tRenderEngineDeleter>;

tRenderEngineOwner CreateRenderEngine();
// Cleanup3DEnvironment on the engine (the application's exit).
void CleanupRenderEngine(CDirect3D& engine);
