// The object list of a format: which objects it shows and which start
// chosen, with and without a server of the parent links.
#include <gtest/gtest.h>

#include <cstring>
#include "batchout/logic/export_formats.h"
#include "dravel/objectset.h"
#include "sdk/requests.h"

namespace {

using batchout::ListObjects;
using batchout::tListEntry;

// No plug-in serves the parent links: every request answers 0.
uintptr_t NoServer(DWORD, uintptr_t, uintptr_t, uintptr_t, uintptr_t) { return 0; }

// "wheel" has the parent "car"; "lamp" a root link; the others no link.
uintptr_t Links(DWORD code, uintptr_t, uintptr_t, uintptr_t a4, uintptr_t a5) {
    if (code != SR_HIER_GET_PARENT) return 0;
    const char* name = reinterpret_cast<const char*>(a4);
    char** parent = reinterpret_cast<char**>(a5);
    if (std::strcmp(name, "wheel") == 0)
        *parent = strdup("car");
    else if (std::strcmp(name, "lamp") != 0)
        return 1;
    return 0;
}

tObjectSet Scene() {
    tObjectSet set;
    const std::pair<const char*, DWORD> objects[] = {
        {"wheel", EF_SELECTED}, {"Car", 0}, {UV_MAPPER_NAME, 0}, {"lamp", EF_HIDDEN}, {"axle", EF_DISABLED}};
    for (const auto& [name, flags] : objects) {
        tObject o(name);
        o.flags = flags;
        set.AddObject(&o);
    }
    return set;
}

std::string Text(const std::vector<tListEntry>& entries) {
    std::string out;
    for (const tListEntry& e : entries) out += e.name + (e.chosen ? "* " : " ");
    return out;
}

TEST(ObjectList, ChosenByTheFormatsFlags) {
    tObjectSet set = Scene();
    EXPECT_EQ(Text(ListObjects(0, &set, &NoServer)), "") << "no list without selection or roots";
    EXPECT_EQ(Text(ListObjects(ME_USE_SELECTION, &set, &NoServer)), "axle Car lamp wheel ");
    EXPECT_EQ(Text(ListObjects(ME_USE_SELECTION | ME_SELECT, &set, &NoServer)), "axle Car lamp wheel* ");
    EXPECT_EQ(Text(ListObjects(ME_USE_SELECTION | ME_HIDE_OTHERS, &set, &NoServer)), "axle* Car* lamp wheel* ");
    EXPECT_EQ(Text(ListObjects(ME_USE_SELECTION | ME_DISABLE_OTHERS, &set, &NoServer)), "axle Car* lamp* wheel* ");
    const std::vector<tListEntry> entries = ListObjects(ME_USE_SELECTION, &set, &NoServer);
    EXPECT_EQ(entries[1].objectIndex, 1);
    EXPECT_EQ(entries[3].objectIndex, 0);
}

TEST(ObjectList, RootsWithAndWithoutTheLinkServer) {
    tObjectSet set = Scene();
    EXPECT_EQ(Text(ListObjects(ME_PER_ROOT, &set, &Links)), "axle* Car* lamp* ");
    EXPECT_EQ(Text(ListObjects(ME_PER_ROOT, &set, &NoServer)), "axle* Car* lamp* wheel* ")
        << "without lineage every object is a root";
}

}  // namespace
