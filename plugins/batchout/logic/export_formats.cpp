/*
 * Asks the host for its plug-ins, gathers the multiple-export formats their filters describe and
 * lists the objects a format can work on. A format refers to its plug-in by index into the host's
 * array, which is neither copied nor owned here, so that array has to stay valid and in the same
 * order from collecting to releasing. The helpers at the end give the export run its file
 * extension and the name under which a format's entry is looked up.
 */
#include "batchout/logic/export_formats.h"

#include <strings.h>
#include <algorithm>
#include <cstdlib>
#include "dravel/names.h"
#include "dravel/objectset.h"
#include "sdk/requests.h"

namespace batchout {

namespace {

std::optional<std::string> Copy(const char* text) { return text ? std::optional<std::string>(text) : std::nullopt; }

// SR_HIER_GET_PARENT: 0 with a name (parent) or NULL (root link); non-zero
// without a link.  Both NULL and no link make a root.
bool IsRoot(tSystemRequest request, tObjectSet* set, const char* name) {
    if (!request) return true;
    char* parent = nullptr;
    const uintptr_t missing = request(SR_HIER_GET_PARENT, reinterpret_cast<uintptr_t>(set), 0,
                                      reinterpret_cast<uintptr_t>(name), reinterpret_cast<uintptr_t>(&parent));
    const bool root = missing != 0 || parent == nullptr;
    // The parent's name is malloc'ed memory that the caller owns; for a root the pointer is null
    // and free does nothing.
    std::free(parent);
    return root;
}

// One matching state is enough: with ME_SELECT and ME_HIDE_OTHERS both set, an unselected object
// that is visible starts out chosen.
bool InitiallyChosen(DWORD flags, const tObject& o) {
    if (flags & ME_PER_ROOT) return true;
    if (!(flags & ME_USE_SELECTION)) return false;
    return ((flags & ME_SELECT) && o.Selected()) || ((flags & ME_HIDE_OTHERS) && !o.Hidden()) ||
           ((flags & ME_DISABLE_OTHERS) && !o.Disabled());
}

}  // namespace

tPluginArray GetPluginArray(tSystemRequest request) {
    tPluginArray out;
    if (request)
        request(SR_GET_PLUGINS, 0, 0, reinterpret_cast<uintptr_t>(&out.plugins),
                reinterpret_cast<uintptr_t>(&out.count));
    // A missing array or a negative count becomes the empty array, over which the loops below run
    // zero times.
    if (!out.plugins || out.count < 0) out = {};
    return out;
}

std::vector<tExportFormat> CollectExportFormats(const tPluginArray& plugins) {
    std::vector<tExportFormat> formats;
    for (int p = 0; p < plugins.count; ++p) {
        sPlugin& plugin = plugins.plugins[p];
        if (!(plugin.supports & SUP_EXPORT) || !plugin.Preload(0)) continue;
        auto info = reinterpret_cast<tMultipleExportInfoProc>(plugin.GetProc(ql_export::MultipleExportInfo));
        auto title = reinterpret_cast<tMultipleExportTextProc>(plugin.GetProc(ql_export::MultipleExportTitle));
        auto hint = reinterpret_cast<tMultipleExportTextProc>(plugin.GetProc(ql_export::MultipleExportHint));
        auto mask = reinterpret_cast<tMultipleExportTextProc>(plugin.GetProc(ql_export::MultipleExportMask));
        if (!info || !title) continue;
        // A filter's formats end at the first index whose flags are 0.
        for (DWORD i = 0; DWORD flags = info(i); ++i) {
            const char* text = title(i);
            if (!text) break;  // a format must have a title
            tExportFormat f{p, flags, text, hint ? Copy(hint(i)) : std::nullopt, mask ? Copy(mask(i)) : std::nullopt};
            // Inserting in front reverses the order: plug-in 0 with formats A and B and plug-in 1
            // with C give C, B, A.
            formats.insert(formats.begin(), std::move(f));
        }
    }
    return formats;
}

// Filters that were preloaded but offered no usable format are released as well.
void ReleaseExportPlugins(const tPluginArray& plugins) {
    for (int p = 0; p < plugins.count; ++p)
        if (plugins.plugins[p].supports & SUP_EXPORT) plugins.plugins[p].Release(0);
}

std::vector<tListEntry> ListObjects(DWORD flags, tObjectSet* set, tSystemRequest request) {
    std::vector<tListEntry> out;
    if (!set || !(flags & (ME_USE_SELECTION | ME_PER_ROOT))) return out;
    for (int i = 0; i < set->count; ++i) {
        const tObject& o = set->objects[i];
        if (o.IsMapperObject()) continue;
        if ((flags & ME_PER_ROOT) && !IsRoot(request, set, o.name)) continue;
        out.push_back({o.name, i, InitiallyChosen(flags, o)});
    }
    // Each entry already carries its object index, so sorting loses nothing; names equal but for
    // case keep their object order.
    std::stable_sort(out.begin(), out.end(), [](const tListEntry& a, const tListEntry& b) {
        return strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
    });
    return out;
}

std::string FirstExtension(sPlugin& plugin) {
    const char* list = plugin.filterExtension;
    if (!list) {
        auto get = reinterpret_cast<tIndexTextProc>(plugin.GetProc(ql_export::GetFilterExtension));
        list = get ? get(0) : nullptr;
    }
    std::string ext = list ? list : "";
    // "mx;mxa" gives "mx"; without a ';' find returns npos and the whole text stays.
    return ext.substr(0, ext.find(';'));
}

std::string EntryName(const std::string& title) { return ql_export::MultipleExportPrefix + GetValidProcName(title); }

}  // namespace batchout
