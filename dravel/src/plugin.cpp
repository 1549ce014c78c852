// Plug-in records and module loading.
#include "dravel/plugin.h"

#include <cstdlib>
#include <cstring>

#include "platform/module.h"

// On a missing path it fills error itself and returns null; otherwise the platform loader receives
// error.
QLModule LoadModule(const char* path, std::string& error) {
    if (!path || !*path) {
        error = "no path";
        return nullptr;
    }
    return platform::loadModule(path, error);
}

void UnloadModule(QLModule module) {
    if (module) platform::unloadModule(module);
}

void* GetModuleProc(QLModule module, const char* exportName) { return platform::moduleExport(module, exportName); }

// The field owns a heap string, released here with free; null text leaves it null.
static void SetText(char*& field, const char* text) {
    std::free(field);
    field = text ? strdup(text) : nullptr;
}

// Own first clears this object, so the members must already hold their empty initial values here.
sPlugin::sPlugin(sPlugin&& other) noexcept { Own(other); }

sPlugin& sPlugin::operator=(sPlugin&& other) noexcept {
    if (this != &other) Own(other);
    return *this;
}

sPlugin::~sPlugin() { Clear(); }

void sPlugin::SetPath(const char* text) { SetText(path, text); }
void sPlugin::SetFilterMask(const char* text) { SetText(filterMask, text); }
void sPlugin::SetFilterExtension(const char* text) { SetText(filterExtension, text); }
void sPlugin::SetTextureExtensions(const char* text) { SetText(textureExtensions, text); }

int sPlugin::Preload(int probing) {
    std::string error;
    return Preload(probing, error);
}

// Loads the module only once and returns 1 when it is available. Uses are counted just for dynamic
// plug-ins and real calls, so a probing load leaves the count as it was.
int sPlugin::Preload(int probing, std::string& error) {
    if (!module) module = LoadModule(path, error);
    if (!module) return 0;
    if (dynamic && !probing) ++uses;
    return 1;
}

// Two counted Preload calls need two plain Release calls: the first leaves uses at 1 and returns,
// the second reaches 0 and unloads. A non-dynamic module stays loaded unless force is set, which
// ignores the count.
void sPlugin::Release(int force) {
    if (!module) return;
    if (!force) {
        if (!dynamic) return;
        if (uses > 0) --uses;
        if (uses > 0) return;
    }
    UnloadModule(module);
    module = nullptr;
    uses = 0;
    // Entry pointers into the unloaded module would dangle, so they go with it.
    ClearEntries();
}

void* sPlugin::GetProc(const char* exportName) const { return GetModuleProc(module, exportName); }

void sPlugin::ClearEntries() {
    loadTexture = nullptr;
    readChunk = nullptr;
    writeChunks = nullptr;
    importProc = nullptr;
    exportProc = nullptr;
}

// Takes over the module handle and the strings without copying them, together with the use count.
void sPlugin::Own(sPlugin& other) {
    if (&other == this) return;
    Clear();
    supports = other.supports;
    module = other.module;
    loadTexture = other.loadTexture;
    readChunk = other.readChunk;
    writeChunks = other.writeChunks;
    importProc = other.importProc;
    exportProc = other.exportProc;
    dynamic = other.dynamic;
    path = other.path;
    filterMask = other.filterMask;
    filterExtension = other.filterExtension;
    textureExtensions = other.textureExtensions;
    uses = other.uses;
    // The source must let go of the handle and strings, or its destructor would unload and free
    // them a second time.
    other.module = nullptr;
    other.path = other.filterMask = other.filterExtension = other.textureExtensions = nullptr;
    other.ClearEntries();
    other.supports = 0;
    other.dynamic = 0;
    other.uses = 0;
}

// Unloads whatever the use count says. It leaves supports and dynamic alone; Own overwrites both
// right afterwards.
void sPlugin::Clear() {
    if (module) UnloadModule(module);
    module = nullptr;
    ClearEntries();
    SetText(path, nullptr);
    SetText(filterMask, nullptr);
    SetText(filterExtension, nullptr);
    SetText(textureExtensions, nullptr);
    uses = 0;
}
