#include "filtercommon/finite.h"

#include <cstdint>
#include <cstring>

#include "dravel/objectset.h"

namespace filterkit {
namespace {

// Whether the float is not finite: its exponent bits all set (an infinity
// or a NaN).  Without a branch, so that a whole record is looked at in one go.
bool NotFinite(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return (bits & 0x7F800000u) == 0x7F800000u;
}

bool NotFinite(const tPOINT& p) { return NotFinite(p.x) | NotFinite(p.y) | NotFinite(p.z); }

}  // namespace

bool VerticesFinite(const tObject& object) {
    for (int i = 0; i < object.vertices.count; ++i) {
        const tNormalVertex& v = object.vertices.items[i];
        if (NotFinite(v.position) | NotFinite(v.normal)) return false;
    }
    return true;
}

bool AllFinite(const tObject& object) {
    if (!VerticesFinite(object)) return false;
    for (int i = 0; i < object.faces.count; ++i) {
        const tFace& f = object.faces.items[i];
        bool bad = false;
        for (int c = 0; c < 3; ++c) bad |= NotFinite(f.u[c]) | NotFinite(f.v[c]);
        if (bad) return false;
    }
    return true;
}

int FirstNotFinite(const tObjectSet& objects) {
    for (int i = 0; i < objects.count; ++i)
        if (!AllFinite(objects.objects[i])) return i;
    return -1;
}

std::string NotFiniteReason(const tObject& object) {
    return std::string("the object \"") + object.name + "\" holds a number that is not finite (NaN or infinity)";
}

std::string UnwritableMeshReason(const tObject& object) {
    if (object.faces.count <= 0) return "the object " + std::string(object.name) + " has no faces";
    if (!AllFinite(object)) return NotFiniteReason(object);
    return {};
}

}  // namespace filterkit
