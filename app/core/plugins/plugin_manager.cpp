/*
 * Probes plug-in libraries one file at a time and afterwards drives the accepted ones through
 * their exports. ProbePlugin turns a file into a record; SafeLoadAll walks the records collected
 * so far, so it belongs after the probing, and UnloadAll closes the run. Later work goes through
 * ForEachLoaded, which holds a CPluginUse around each callback so that a dynamic plug-in is in
 * memory while it is called. The vectors plugins_ and nothingToStart_ share their indexes. A null
 * params argument of these passes is replaced by CurrentState.params.
 */
#include "core/plugins/plugin_manager.h"

#include <cstdio>

#include "core/startup/debug_log.h"
#include "dravel/state.h"
#include "dravel/version.h"
#include "sdk/plugin.h"

using qlm::CDescriptorList;
using qlm::CPluginUse;

namespace {

tProcParams* OrCurrent(tProcParams* params) { return params ? params : &CurrentState.params; }

std::string HexWord(DWORD word) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(word));
    return text;
}

template <typename T>
T* MakeDescriptor(const char* name, int kind) {
    auto* d = new T(name);
    d->kind = kind;
    return d;
}

}  // namespace

// The entries are addresses inside the module, so they go stale when a dynamic plug-in is unloaded
// and may differ after the next load. A record without a module keeps the fields it had, and kinds
// whose bit the probe cleared are not looked up again.
void RefreshPluginEntries(sPlugin& record) {
    if (!record.module) return;
    const DWORD kinds = record.supports;
    if (kinds & SUP_TEXTURES)
        record.loadTexture = reinterpret_cast<decltype(sPlugin::loadTexture)>(record.GetProc(ql_export::LoadTexture));
    if (kinds & SUP_CHUNKS) {
        record.readChunk = reinterpret_cast<tProcedure>(record.GetProc(ql_export::ReadChunk));
        record.writeChunks = reinterpret_cast<tProcedure>(record.GetProc(ql_export::WriteChunks));
    }
    if (kinds & SUP_IMPORT) record.importProc = reinterpret_cast<tFilterProc>(record.GetProc(ql_export::Import));
    if (kinds & SUP_EXPORT) record.exportProc = reinterpret_cast<tFilterProc>(record.GetProc(ql_export::Export));
}

CPluginUse::CPluginUse(sPlugin& record, tProcParams* params) : record_(record) {
    // Must be read before Preload: only a fresh load needs its entries looked up again.
    const bool wasLoaded = record.module != nullptr;
    loaded_ = record.Preload(0) != 0;
    if (!loaded_) return;
    if (!wasLoaded) RefreshPluginEntries(record);
    OrCurrent(params)->pluginInstance = record.module;
}

CPluginUse::~CPluginUse() {
    // Balances the constructor's Preload; a failed load has nothing to give back.
    if (loaded_) record_.Release(0);
}

CPluginManager::CPluginManager() {
    plugins_.reserve(kInitialRoom);
    AddBuiltInDescriptors();
}

CPluginManager::~CPluginManager() = default;

void CPluginManager::AddBuiltInDescriptors() {
    // Both program builders are builder 1 (solid and wire kinds).
    auto* solid = MakeDescriptor<qlmVisualUpdatersDescriptor>("Quillon's internal solid builder", 0);
    solid->id = 1;
    AddBuilder(solid);
    auto* wire = MakeDescriptor<qlmVisualUpdatersDescriptor>("Quillon's internal wire builder", 1);
    wire->id = 1;
    AddBuilder(wire);
    AddRender(MakeDescriptor<qlmVisualRenderDescriptor>("Quillon's internal view's solid render", 2));
    AddRender(MakeDescriptor<qlmVisualRenderDescriptor>("Quillon's internal view's wire render", 3));
    AddRender(MakeDescriptor<qlmVisualRenderDescriptor>("Quillon's internal 3D solid render", 4));
    AddRender(MakeDescriptor<qlmVisualRenderDescriptor>("Quillon's internal 3D wire render", 5));
    auto* preset = new qlmRenderPresetDescriptor("<Generic Quillon's editable object>");
    preset->visual.presetId = 1;
    preset->visual.wireBuilderId = 1;
    // Objects given the program's own preset stay open to generic edits.
    preset->flags = 1;
    AddPreset(preset);
}

sPlugin* CPluginManager::Plugin(int index) {
    return (index >= 0 && index < Count()) ? &plugins_[static_cast<size_t>(index)] : nullptr;
}

// Both vectors must grow together, since SafeLoadAll reads them by the same index; false means
// that the record gets its start-up call. Growth beyond the reserved room moves the records, so a
// pointer from Plugin or Plugins must not be kept across this call.
void CPluginManager::AddPlugin(sPlugin& record) {
    plugins_.emplace_back();
    plugins_.back().Own(record);
    nothingToStart_.push_back(false);
}

qlmVisualUpdatersDescriptor* CPluginManager::FindBuilder(DWORD id) const {
    return builders_.FindIf([id](const qlmVisualUpdatersDescriptor& d) { return d.id == id; });
}

qlmRenderPresetDescriptor* CPluginManager::FindPreset(DWORD id) const {
    return presets_.FindIf([id](const qlmRenderPresetDescriptor& d) { return d.visual.presetId == id; });
}

qlmVisualRenderDescriptor* CPluginManager::FindRender(DWORD id) const {
    return renders_.FindIf([id](const qlmVisualRenderDescriptor& d) { return RenderIdentity(d.render) == id; });
}

// Asks for descriptor 0, 1, 2 and so on through params->intArg until the plug-in answers NULL or
// the limit is reached. With answers for 0 and 1 and NULL for 2, two descriptors are pushed, 2 is
// returned and intArg is left at 2. A missing export gives 0 and is no reason to reject.
template <typename T>
int CPluginManager::Enumerate(sPlugin& record, const char* name, tProcParams* params, CDescriptorList<T>& list) {
    using Enumerator = T* (*)(tProcParams*);
    auto next = reinterpret_cast<Enumerator>(record.GetProc(name));
    if (!next) return 0;
    int count = 0;
    for (int i = 0; i < kEnumerationLimit; ++i) {
        params->intArg = i;
        T* d = next(params);
        if (!d) break;
        // A module that the plug-in filled in itself is kept.
        if (!d->module) d->module = record.module;
        list.Push(d);
        ++count;
    }
    return count;
}

// Checks a file in stages: load, version, kinds, then the exports each kind needs. A rejection
// after the load goes through `reject`; the record reaches plugins_ only once no stage has
// rejected it.
int CPluginManager::ProbePlugin(const std::string& folder, const std::string& file, tProcParams* params) {
    params = OrCurrent(params);
    lastRejection_.clear();
    sPlugin record;
    const std::string path = folder + file;
    record.SetPath(path.c_str());
    // Only absolute paths: a relative one would be looked up from the
    // current folder or the library search path.
    std::string loadError = "not an absolute path";
    // The tests short-circuit, so Preload runs for an absolute path only and loadError keeps its
    // first text for a path refused before that.
    if (path.empty() || path.front() != '/' || !record.Preload(1, loadError)) {
        PluginLog("\n Plug: " + path);
        lastRejection_ = "cannot load: " + loadError;
        return 0;
    }

    // Valid only after a successful Preload, because it gives that load back. It returns 0 so that
    // a failed check can end the probe in one statement.
    auto reject = [this, &record](std::string why) {
        lastRejection_ = std::move(why);
        record.Release(1);
        return 0;
    };
    auto missing = [](const char* name) { return std::string("no \"") + name + "\" export"; };
    params->pluginInstance = record.module;
    PluginLog("\n Plug: " + path);

    auto capabilities = reinterpret_cast<tIndexWordProc>(record.GetProc(ql_export::Capabilities));
    auto supports = reinterpret_cast<tIndexWordProc>(record.GetProc(ql_export::Supports));
    // Without a Capabilities export the version counts as 0 and still goes through the acceptance
    // test.
    const DWORD version = capabilities ? capabilities(0) : 0;
    if (!IsVersionAccepted(version, GetQLVersion()))
        return reject("made for version " + HexWord(version) + ", this is " + HexWord(GetQLVersion()));
    if (!supports) return reject(missing(ql_export::Supports));
    PluginLog(" - Valid Version ");
    record.supports = supports(0);

    // Both filter texts are required here, while a missing Import or Export does not reject yet:
    // their bits are settled after the descriptors.
    if (record.supports & (SUP_IMPORT | SUP_EXPORT)) {
        PluginLog(", Imp/Exp ");
        auto mask = reinterpret_cast<tIndexTextProc>(record.GetProc(ql_export::GetFilterMask));
        if (!mask) return reject(missing(ql_export::GetFilterMask));
        record.SetFilterMask(mask(0));
        auto extension = reinterpret_cast<tIndexTextProc>(record.GetProc(ql_export::GetFilterExtension));
        if (!extension) return reject(missing(ql_export::GetFilterExtension));
        record.SetFilterExtension(extension(0));
        ++counts.filters;
        record.importProc = reinterpret_cast<tFilterProc>(record.GetProc(ql_export::Import));
        record.exportProc = reinterpret_cast<tFilterProc>(record.GetProc(ql_export::Export));
    }
    if (record.supports & SUP_TEXTURES) {
        PluginLog(", Textures ");
        record.loadTexture = reinterpret_cast<decltype(sPlugin::loadTexture)>(record.GetProc(ql_export::LoadTexture));
        if (!record.loadTexture) return reject(missing(ql_export::LoadTexture));
        auto extensions = reinterpret_cast<tIndexTextProc>(record.GetProc(ql_export::GetTextureExtensions));
        if (!extensions) return reject(missing(ql_export::GetTextureExtensions));
        record.SetTextureExtensions(extensions(0));
        ++counts.textureLoaders;
    }
    if (record.supports & SUP_CHUNKS) {
        PluginLog(", OpenSave ");
        record.readChunk = reinterpret_cast<tProcedure>(record.GetProc(ql_export::ReadChunk));
        record.writeChunks = reinterpret_cast<tProcedure>(record.GetProc(ql_export::WriteChunks));
        // Reading and writing go together: if one entry is missing, both pointers and the kind bit
        // are dropped, yet the plug-in can still be accepted for its other kinds.
        if (!record.readChunk || !record.writeChunks) {
            record.supports &= ~SUP_CHUNKS;
            record.readChunk = nullptr;
            record.writeChunks = nullptr;
            PluginLog(", Failed. Open/Save is no longer supported.");
        }
        ++counts.chunks;
    }
    int descriptors = 0;
    // Descriptors go straight into the shared lists, and `reject` does not take them out again.
    // The checks above have therefore all passed by now, and the one below needs supports to be 0,
    // which cannot happen while a builder or render bit is set.
    if (record.supports & SUP_BUILDERS) {
        descriptors += Enumerate(record, ql_export::GetBlocksProcessorDesc, params, builders_);
        descriptors += Enumerate(record, ql_export::GetWireProcessorDesc, params, builders_);
    }
    if (record.supports & SUP_RENDERS) {
        descriptors += Enumerate(record, ql_export::GetRenderingDescriptor, params, renders_);
        descriptors += Enumerate(record, ql_export::GetRenderingPresets, params, presets_);
    }
    if (record.supports & SUP_TOOLS) ++counts.tools;

    auto dynamicLoading = reinterpret_cast<tIndexWordProc>(record.GetProc(ql_export::DynamicLoading));
    // Only the exact answer 1 makes a plug-in dynamic; a missing export or another value keeps it
    // resident.
    record.dynamic = (dynamicLoading && dynamicLoading(0) == 1) ? 1 : 0;
    // The descriptors hold the plug-in's procedures: it must stay loaded.
    if (descriptors > 0) record.dynamic = 0;

    // Each direction stands alone: a filter announcing both but exporting just Import keeps
    // SUP_IMPORT and loses SUP_EXPORT. One that loses its last bit this way is rejected below.
    if (record.supports & SUP_IMPORT) {
        record.importProc = reinterpret_cast<tFilterProc>(record.GetProc(ql_export::Import));
        if (!record.importProc) record.supports &= ~SUP_IMPORT;
    }
    if (record.supports & SUP_EXPORT) {
        record.exportProc = reinterpret_cast<tFilterProc>(record.GetProc(ql_export::Export));
        if (!record.exportProc) record.supports &= ~SUP_EXPORT;
    }
    if (record.supports == 0) return reject("no kind of plug-in left to use");

    // Worked out before AddPlugin, which takes the record's content, and while the library is
    // still loaded so that GetProc can look for the export.
    const bool nothingToStart =
        record.dynamic && !(record.supports & SUP_SYSREQUESTS) && !record.GetProc(ql_export::PluginSafeLoad);
    AddPlugin(record);
    nothingToStart_.back() = nothingToStart;
    // Ends the probe's own use on the stored record, since the local one has handed its content
    // over; a dynamic plug-in can be unloaded from here on.
    plugins_.back().Release(0);
    ++counts.accepted;
    return 1;
}

// The map gets no index, so the plug-in has to step through its own codes: each call writes one
// code and returns its handler, and NULL ends the list.
int CPluginManager::CollectRequests(sPlugin& record) {
    auto map = reinterpret_cast<tSystemRequestMapProc>(record.GetProc(ql_export::SystemRequestMap));
    if (!map) return 0;
    PluginLog(", SysRequests");
    DWORD code = 0;
    int added = 0;
    for (int i = 0; i < kEnumerationLimit; ++i) {
        tSystemRequest handler = map(&code);
        if (!handler) break;
        AddSystemRequest(code, handler);
        ++added;
    }
    return added;
}

void CPluginManager::SafeLoadAll(tProcParams* params) {
    params = OrCurrent(params);
    // Plug-ins that serve requests start first, each registering its codes
    // right after its own start-up, so that a plug-in of any folder that
    // posts one of those codes from its PluginSafeLoad finds its server ready.
    for (const bool servers : {true, false}) {
        // With records A (no requests), B (requests) and C (no requests), the first pass starts B
        // and the second A, then C.
        for (size_t i = 0; i < plugins_.size(); ++i) {
            sPlugin& record = plugins_[i];
            if (((record.supports & SUP_SYSREQUESTS) != 0) != servers || nothingToStart_[i]) continue;
            SafeLoad(record, params);
        }
    }
}

void CPluginManager::SafeLoad(sPlugin& record, tProcParams* params) {
    CPluginUse use(record, params);
    if (!use.Loaded()) return;
    if (auto safeLoad = use.Proc<tProcedure>(ql_export::PluginSafeLoad)) safeLoad(params);
    // The order of the tests matters: CollectRequests has to run for resident plug-ins too, so it
    // stands before the test of `dynamic`.
    if ((record.supports & SUP_SYSREQUESTS) && CollectRequests(record) > 0 && record.dynamic) {
        // The handlers point into the plug-in: keep it loaded from now on.
        record.dynamic = 0;
        record.uses = 0;
    }
}

// A dynamic plug-in that is not in memory is loaded once more for its PluginUnload and released
// right after it.
void CPluginManager::UnloadAll(tProcParams* params) {
    params = OrCurrent(params);
    for (sPlugin& record : plugins_) {
        CPluginUse use(record, params);
        if (!use.Loaded()) continue;
        if (auto unload = use.Proc<tProcedure>(ql_export::PluginUnload)) unload(params);
    }
}

// Goes by the bits left after the probe, so a plug-in accepted for other kinds that lost both
// Import and Export is not counted.
int CPluginManager::FilterPluginCount() const {
    int n = 0;
    for (const sPlugin& record : plugins_)
        if (record.supports & (SUP_IMPORT | SUP_EXPORT)) ++n;
    return n;
}

// A plug-in that fails to load is passed over without ending the walk. Each use ends before the
// next begins, so fn must not keep pointers into a dynamic plug-in.
void CPluginManager::ForEachLoaded(DWORD kinds, tProcParams* params, const std::function<bool(sPlugin&)>& fn) {
    params = OrCurrent(params);
    for (size_t i = 0; i < plugins_.size(); ++i) {
        sPlugin& record = plugins_[i];
        if (kinds != 0 && (record.supports & kinds) == 0) continue;
        CPluginUse use(record, params);
        if (!use.Loaded()) continue;
        if (!fn(record)) break;
    }
}

DWORD CPluginManager::OfferChunk(tProcParams* params, const std::function<void()>& rewind) {
    params = OrCurrent(params);
    DWORD taken = 0;
    bool first = true;
    ForEachLoaded(SUP_CHUNKS, params, [&](sPlugin& record) {
        if (!record.readChunk) return true;
        // `first` changes only when readChunk is about to be called, so a plug-in without that
        // entry causes no rewind. If A declines and B returns 40, there is one rewind, before B,
        // 40 is returned and C is not asked. Nothing rewinds after the last refusal.
        if (!first && rewind) rewind();
        first = false;
        taken = record.readChunk(params);
        return taken == 0;
    });
    return taken;
}

void CPluginManager::WriteAllChunks(tProcParams* params) {
    params = OrCurrent(params);
    ForEachLoaded(SUP_CHUNKS, params, [params](sPlugin& record) {
        if (record.writeChunks) record.writeChunks(params);
        return true;
    });
}
