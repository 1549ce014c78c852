/*
 * Finds the object whose selected faces the bar shows, sums up their flag bits as three states,
 * and turns such states back into flag changes. The states go through MasksOf to ApplyFaceBits.
 * Reading and writing apply the same test to a face, selected and neither hidden nor disabled, and
 * the two must stay alike or the bar would change faces it did not count.
 */
#include "rallytwo/faces_settings.h"

#include "dravel/objectset.h"
#include "dravel/textfile.h"
#include "sdk/levels.h"

namespace rallytwo {
namespace {

bool Counts(const tAbstract& e) { return !e.Hidden() && !e.Disabled(); }

}  // namespace

ShownFaces FindShownFaces(const tObjectSet& objects, int level) {
    ShownFaces shown;
    if (level != LV_FACES) return shown;
    for (int i = 0; i < objects.count; ++i) {
        const tObject& o = objects.objects[i];
        if (!o.Marked() || !Counts(o)) continue;
        if (shown.object >= 0) {
            shown.multiple = 1;
            continue;
        }
        // Only the first qualifying object has its faces counted; later ones just set `multiple`.
        shown.object = i;
        for (int j = 0; j < o.faces.count; ++j)
            if (o.faces.items[j].Selected() && Counts(o.faces.items[j])) ++shown.selected;
    }
    return shown;
}

std::array<BitState, FACE_BITS> FaceBitStates(const tObject& object, int selected) {
    std::array<BitState, FACE_BITS> states{};
    for (int bit = 0; bit < FACE_BITS; ++bit) {
        int n = 0;
        for (int j = 0; j < object.faces.count; ++j) {
            const tFace& f = object.faces.items[j];
            if (f.Selected() && Counts(f) && (f.GetMiscFlag(0) & (1u << bit))) ++n;
        }
        // Zero is tested first, so an empty selection gives BIT_NONE and not BIT_ALL. With 5 faces
        // selected, 2 having the bit give BIT_SOME.
        states[size_t(bit)] = n == 0 ? BIT_NONE : n == selected ? BIT_ALL : BIT_SOME;
    }
    return states;
}

BitMasks MasksOf(const std::array<BitState, FACE_BITS>& states) {
    BitMasks m;
    for (int bit = 0; bit < FACE_BITS; ++bit) {
        if (states[size_t(bit)] == BIT_ALL) m.set |= 1u << bit;
        if (states[size_t(bit)] == BIT_NONE) m.clear |= 1u << bit;
    }
    return m;
}

void ApplyFaceBits(tObject& object, const BitMasks& masks) {
    for (int j = 0; j < object.faces.count; ++j) {
        tFace& f = object.faces.items[j];
        // With set = 1 and clear = 2, a word of 6 becomes 1 | (6 & ~2) = 5; bits in neither mask,
        // and those above bit 10, keep their values.
        if (f.Selected() && Counts(f)) f.SetMiscFlag(0, masks.set | (f.GetMiscFlag(0) & ~masks.clear));
    }
    object.requireFlags = RQ_REBUILD;
}

bool HasWheelLabels(const char* name) {
    if (!name) return false;
    // Two characters are read so that a name starting with "12" is not taken for wheel 1.
    const std::string first(name, strnlen(name, 2));
    const int32_t n = String2Int(first.c_str());
    return n >= 1 && n <= 4;
}

LevelView ViewForLevel(int level, int multiple, int selected) {
    if (!multiple && selected != 0) {
        if (level == LV_FACES) return {true, "Selected"};
        return {false, "select faces"};
    }
    if (multiple) return {false, "<Multiple>"};
    if (selected == 0) return {false, "<Nothing>"};
    return {false, "<Unsupported>"};
}

}  // namespace rallytwo
