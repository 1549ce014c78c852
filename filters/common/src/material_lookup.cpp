/*
 * Finds a material by name: exact matches go to the engine's own search, the others walk the
 * records and give the lowest matching index. An empty text is contained in every name, so those
 * modes then answer the first material.
 */
#include "filtercommon/material_lookup.h"

#include <cctype>
#include <cstring>
#include <string>

#include "fennick/direct3d.h"

namespace filterkit {
namespace {

std::string UpperCase(const char* s) {
    std::string upper = s;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

bool Matches(const char* name, const char* text, NameMatch match) {
    switch (match) {
        case NameMatch::Contains: return std::strstr(name, text) != nullptr;
        // Only the name is raised, so `text` must come in upper case: "GLASS" finds "Glass01",
        // "glass" does not.
        case NameMatch::UpperCaseContains: return UpperCase(name).find(text) != std::string::npos;
        case NameMatch::Exact: break;
    }
    return false;
}

}  // namespace

int FindMaterialByName(const CDirect3D& engine, const char* text, NameMatch match) {
    if (!text) return -1;
    if (match == NameMatch::Exact)
        return engine.FindMaterial(FM_NAME, nullptr, nullptr, nullptr, nullptr, 0, text, 0, 0, 0, 0, 0);
    for (int m = 0; m < engine.materials.count(); ++m)
        if (Matches(engine.materials.records[size_t(m)].name, text, match)) return m;
    return -1;
}

}  // namespace filterkit
