/*
 * Answers the host's hierarchy requests by translating machine words into names and calling the
 * link store. NextRequest hands out the codes one by one together with Handler, which passes each
 * request to Serve with the plug-in's own store. Serve takes the store as a parameter, so it works
 * on another one as well. Results follow two conventions: NextChild and GetParent return 0 for
 * success and 1 for nothing found, whereas the queries return a count, or 1 for yes.
 */
#include "lineage/logic/requests.h"

#include <cstdlib>
#include <cstring>
#include "lineage/logic/link_store.h"
#include "lineage/logic/plugin_state.h"

namespace lineage {

namespace {

const char* Text(uintptr_t word) { return reinterpret_cast<const char*>(word); }
// Only a zero word means no parent; a pointer to an empty string gives a name of length zero,
// which is not equal to none.
tName Name(uintptr_t word) { return word ? tName(Text(word)) : std::nullopt; }
char* Copy(const tName& name) { return name ? strdup(name->c_str()) : nullptr; }

// *out gets `value`; an old string there is freed first when `freeOld`.
void Hand(char** out, char* value, bool freeOld) {
    // With nowhere to store it, the copy is freed here because the caller never sees it.
    if (!out) {
        std::free(value);
        return;
    }
    if (freeOld) std::free(*out);
    *out = value;
}

// The walk keeps its place only in *previous, which starts as NULL. With wheel and door under car,
// successive calls give wheel, then door, then NULL with the result 1.
uintptr_t NextChild(const tLinkStore& store, char** previous, const tName& parent) {
    if (!previous) return 1;
    const auto& links = store.Links();
    size_t i = 0;
    if (*previous) {
        const std::string prev(*previous);
        while (i < links.size() && !(links[i].parent == parent && links[i].child == prev)) ++i;
        if (i == links.size()) {
            *previous = nullptr;  // not a child of parent: the walk ends
            return 1;
        }
        ++i;
    }
    for (; i < links.size(); ++i) {
        if (links[i].parent != parent) continue;
        // The old string is freed here, so *previous must be NULL or a malloc-style string, not a
        // literal.
        Hand(previous, strdup(links[i].child.c_str()), true);
        return 0;
    }
    *previous = nullptr;
    return 1;
}

uintptr_t GetParent(const tLinkStore& store, uintptr_t child, char** out) {
    const size_t at = child ? store.FindChild(Text(child)) : tLinkStore::npos;
    if (at == tLinkStore::npos) {
        if (out) *out = nullptr;
        return 1;
    }
    // The same holds for *out, which must be initialised before the call.
    Hand(out, Copy(store.Links()[at].parent), true);
    return 0;
}

uintptr_t Handler(DWORD code, uintptr_t, uintptr_t, uintptr_t a4, uintptr_t a5) {
    return Serve(lineage::Store(), code, a4, a5);
}

}  // namespace

uintptr_t Serve(tLinkStore& store, DWORD code, uintptr_t a4, uintptr_t a5) {
    switch (code) {
        case SR_HIER_SET_PARENT:
            if (a4) store.SetParent(Text(a4), Name(a5));
            return 0;
        case SR_HIER_UNLINK:
            if (a4) store.Unlink(Text(a4), Name(a5));
            return 0;
        case SR_HIER_NEXT_CHILD: return NextChild(store, reinterpret_cast<char**>(a4), Name(a5));
        case SR_HIER_GET_PARENT: return GetParent(store, a4, reinterpret_cast<char**>(a5));
        case SR_HIER_IS_LEAF: return store.IsLeaf(Name(a5)) ? 1 : 0;
        case SR_HIER_COUNT_CHILDREN: return store.CountChildren(Name(a5));
        case SR_HIER_COUNT_DESCENDANTS: return store.CountDescendants(Name(a5));
        // Zero is meaningful on both sides here, so a4 is not tested: a zero a4 puts all root
        // links under a5, and a zero a5 turns the children of a4 into roots.
        case SR_HIER_RENAME_PARENT: store.RenameParent(Name(a4), Name(a5)); return 0;
        case SR_HIER_RELINK:
            if (a4) store.Relink(Text(a4), Name(a5));
            return 0;
        case SR_HIER_IS_PARENT: return (a4 && store.FindLink(Text(a4), Name(a5)) != tLinkStore::npos) ? 1 : 0;
        case SR_HIER_IS_ANCESTOR: return (a4 && store.IsAncestor(Text(a4), Name(a5))) ? 1 : 0;
        default: return 0;  // the reserved codes and anything else
    }
}

tSystemRequest NextRequest(DWORD* code) {
    if (!code) return nullptr;
    if (*code == 0) {
        *code = SR_HIER_SET_PARENT;
        return &Handler;
    }
    // The upper test is strict because the code is raised afterwards. Reserved codes in between
    // are handed out too, and Serve answers them with 0.
    if (*code >= SR_HIER_SET_PARENT && *code < SR_HIER_IS_ANCESTOR) {
        ++*code;
        return &Handler;
    }
    return nullptr;
}

}  // namespace lineage
