// sPlugin: the record of one plug-in library.
#pragma once
#include <string>
#include "sdk/plugin.h"

// The texture loader entry of a plug-in; the record type belongs to the
// render engine (the same alias as the engine's texture set declares).
struct tTextureRecord;
using tLoadTextureProc = tTextureRecord* (*)(const char* path);

struct QL_API sPlugin {
    DWORD supports = 0;         // kind bits after the probe
    QLModule module = nullptr;  // library handle, NULL while not loaded
    tLoadTextureProc loadTexture = nullptr;
    tProcedure readChunk = nullptr;
    tProcedure writeChunks = nullptr;
    tFilterProc importProc = nullptr;
    tFilterProc exportProc = nullptr;
    int dynamic = 0;       // 1: loaded around each use
    char* path = nullptr;  // own copies of the texts
    char* filterMask = nullptr;
    char* filterExtension = nullptr;
    char* textureExtensions = nullptr;
    int uses = 0;  // open Preload calls of a dynamic plug-in

    sPlugin() = default;
    sPlugin(const sPlugin&) = delete;
    sPlugin& operator=(const sPlugin&) = delete;
    sPlugin(sPlugin&& other) noexcept;
    sPlugin& operator=(sPlugin&& other) noexcept;
    ~sPlugin();

    void SetPath(const char* text);
    void SetFilterMask(const char* text);
    void SetFilterExtension(const char* text);
    void SetTextureExtensions(const char* text);

    // Makes the module available: loads it when it is not loaded (probing,
    // or a dynamic plug-in).  Returns 1 when the module is loaded.
    int Preload(int probing);
    // The same; when the library cannot be loaded, `error` gets the reason.
    int Preload(int probing, std::string& error);
    // Ends a use: a dynamic plug-in is unloaded when its last use ends
    // (its entry addresses are cleared, to be looked up after the next
    // Preload); force = 1 unloads any plug-in.
    void Release(int force);
    // Address of an export of the loaded module, or NULL.
    void* GetProc(const char* exportName) const;
    // Takes over other's content; other is left empty.
    void Own(sPlugin& other);
    // Unloads the module and frees the texts.
    void Clear();

private:
    void ClearEntries();
};

// Module loading by absolute path, through the platform's loader: a file
// that is not a whole shared object for this machine is refused before
// dlopen sees it.  NULL on failure, with the reason in `error`.
QL_API QLModule LoadModule(const char* path, std::string& error);
QL_API void UnloadModule(QLModule module);
QL_API void* GetModuleProc(QLModule module, const char* exportName);
