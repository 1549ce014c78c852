// CPluginManager: the plug-in libraries found at start-up, probed through
// their named exports and kept as sPlugin records for the whole run; the
// start-up and unload passes; the request codes plug-ins serve; and the
// lists of block builders, render procedures and render presets.
//
// Libraries are opened by absolute path only.  A plug-in that declares
// dynamic loading is loaded around each use (CPluginUse) and its entries are
// looked up again after each load.  One that hands the host code to keep -
// descriptors or request handlers - stays loaded, since those point into it.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/plugins/descriptor_list.h"
#include "core/plugins/misc_flag_names.h"
#include "core/plugins/request_map.h"
#include "dravel/plugin.h"
#include "dravel/visual.h"
#include "sdk/procparams.h"

struct tPluginCounters {
    int accepted = 0;
    int rejected = 0;        // kept by the search
    int tools = 0;           // SUP_TOOLS
    int filters = 0;         // both filter texts found
    int textureLoaders = 0;  // both texture exports found
    int chunks = 0;          // SUP_CHUNKS seen, even when cleared afterwards
    int mainMenuProcs = 0;   // the procedure loader's
    int popupProcs = 0;
    int toolbars = 0;
    int floatBarIds = 0;
    int procIds = 0;  // ownerId values handed out
};

class CPluginManager {
public:
    static constexpr size_t kInitialRoom = 100;
    // Upper bound of calls of one enumerator (descriptors, request codes), so
    // a plug-in that never answers NULL cannot hang the start-up.
    static constexpr int kEnumerationLimit = 65536;

    // Makes the program's own descriptors.
    CPluginManager();
    ~CPluginManager();
    CPluginManager(const CPluginManager&) = delete;
    CPluginManager& operator=(const CPluginManager&) = delete;

    // Probes folder + file (folder absolute, ending in a separator); 1 when
    // the plug-in was accepted and its record added, 0 when rejected.
    // `params` is the parameter block handed to the plug-in (CurrentState's
    // by default).
    int ProbePlugin(const std::string& folder, const std::string& file, tProcParams* params = nullptr);
    // Why the last probe rejected its file (the loader's text, the missing
    // export, the version), empty after an accepted one.
    const std::string& LastRejection() const { return lastRejection_; }
    // Appends a record (taking its content).
    void AddPlugin(sPlugin& record);

    // The start-up pass: PluginSafeLoad and the request codes of each
    // plug-in.  The plug-ins that serve requests (SUP_SYSREQUESTS) go first,
    // in record order, then the others, so that every code is registered
    // before a plug-in without codes of its own starts.
    void SafeLoadAll(tProcParams* params = nullptr);
    // The unload pass at closing: PluginUnload of each plug-in.
    void UnloadAll(tProcParams* params = nullptr);

    void AddSystemRequest(DWORD code, tSystemRequest handler) { requests_.Add(code, handler); }
    tSystemRequest FindSystemRequest(DWORD code) const { return requests_.Find(code); }
    const qlm::CRequestMap& RequestMap() const { return requests_; }

    void AddBuilder(qlmVisualUpdatersDescriptor* d) { builders_.Push(d); }
    void AddRender(qlmVisualRenderDescriptor* d) { renders_.Push(d); }
    void AddPreset(qlmRenderPresetDescriptor* d) { presets_.Push(d); }
    qlmVisualUpdatersDescriptor* FindBuilder(DWORD id) const;
    qlmRenderPresetDescriptor* FindPreset(DWORD id) const;
    // The first render descriptor whose procedure answers (NULL, NULL) with
    // the id; one without a procedure answers 1.
    qlmVisualRenderDescriptor* FindRender(DWORD id) const;
    const qlm::CDescriptorList<qlmVisualUpdatersDescriptor>& GetBuilderList() const { return builders_; }
    const qlm::CDescriptorList<qlmVisualRenderDescriptor>& GetRenderList() const { return renders_; }
    const qlm::CDescriptorList<qlmRenderPresetDescriptor>& GetPresetList() const { return presets_; }
    void ReleaseBuilderDialogs() { builders_.ReleaseDialogs(); }
    void ReleaseRenderDialogs() { renders_.ReleaseDialogs(); }
    void ReleasePresetDialogs() { presets_.ReleaseDialogs(); }

    // The records, in the order they were accepted (contiguous, for the
    // request that hands the array to plug-ins).
    int Count() const { return static_cast<int>(plugins_.size()); }
    sPlugin* Plugins() { return plugins_.data(); }
    sPlugin* Plugin(int index);
    // Accepted plug-ins that import or export (counts.filters also counts
    // plug-ins that gave both filter texts but were rejected afterwards).
    int FilterPluginCount() const;

    // Calls fn for every plug-in whose kind bits include any of `kinds` (0:
    // every plug-in), in record order, each while it is loaded (CPluginUse)
    // with pluginInstance set to its module; stops when fn returns false.
    void ForEachLoaded(DWORD kinds, tProcParams* params, const std::function<bool(sPlugin&)>& fn);

    // The names of the miscellaneous flags for the attributes page: the
    // standard block, then every block the plug-ins with SUP_MISCFLAGS give
    // (asked anew on each call, each plug-in loaded while it is asked).
    std::vector<tMiscFlagNames> MiscFlagNames(tProcParams* params = nullptr) {
        return CollectMiscFlagNames(*this, params);
    }

    // The scene file's chunk protocol.  OfferChunk gives a chunk the host
    // does not know (params->file at its payload, chunkSize, intArg = id) to
    // each chunk plug-in in turn, calling `rewind` before every offer after
    // the first; the first non-zero result (bytes read) is returned, 0 when
    // no plug-in took it.  WriteAllChunks lets every chunk plug-in append its
    // chunks to params->file.
    DWORD OfferChunk(tProcParams* params, const std::function<void()>& rewind = {});
    void WriteAllChunks(tProcParams* params);

    tPluginCounters counts;

private:
    void AddBuiltInDescriptors();
    // Runs the descriptor enumerator `name` into the list; returns how many
    // descriptors it gave.
    template <typename T>
    int Enumerate(sPlugin& record, const char* name, tProcParams* params, qlm::CDescriptorList<T>& list);
    int CollectRequests(sPlugin& record);
    void SafeLoad(sPlugin& record, tProcParams* params);

    // The records come first so that they are destroyed last: descriptors
    // and handlers may point into plug-ins that are still loaded then.
    std::vector<sPlugin> plugins_;
    // Per record: a dynamic plug-in the probe found with neither
    // PluginSafeLoad nor request codes.  The start-up pass would load it
    // only to call nothing, so it leaves it unloaded.
    std::vector<bool> nothingToStart_;
    std::string lastRejection_;
    qlm::CRequestMap requests_;
    qlm::CDescriptorList<qlmVisualUpdatersDescriptor> builders_;
    qlm::CDescriptorList<qlmVisualRenderDescriptor> renders_;
    qlm::CDescriptorList<qlmRenderPresetDescriptor> presets_;
};

// Looks the entries of a loaded plug-in up again (after a dynamic plug-in
// was loaded anew): texture loader, chunk entries, Import and Export, each
// as its kind bits announce it.
void RefreshPluginEntries(sPlugin& record);

namespace qlm {

// One use of a plug-in: loads it when needed, sets pluginInstance, and ends
// the use (unloading a dynamic plug-in) when it goes.
class CPluginUse {
public:
    explicit CPluginUse(sPlugin& record, tProcParams* params = nullptr);
    ~CPluginUse();
    CPluginUse(const CPluginUse&) = delete;
    CPluginUse& operator=(const CPluginUse&) = delete;

    bool Loaded() const { return loaded_; }
    template <typename F>
    F Proc(const char* exportName) const {
        return loaded_ ? reinterpret_cast<F>(record_.GetProc(exportName)) : nullptr;
    }

private:
    sPlugin& record_;
    bool loaded_ = false;
};

}  // namespace qlm
