#include "core/startup/render_engine.h"

#include "fennick/direct3d.h"

void tRenderEngineDeleter::operator()(CDirect3D* engine) const { delete engine; }

tRenderEngineOwner CreateRenderEngine() { return tRenderEngineOwner(new CDirect3D()); }

void CleanupRenderEngine(CDirect3D& engine) { engine.Cleanup3DEnvironment(); }
