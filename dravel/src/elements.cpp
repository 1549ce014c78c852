// Selector rules and element operations.
#include "dravel/elements.h"

#include <utility>

int QualifiesFlags(DWORD flags, const tSelector& has, const tSelector& hasNot) {
    return (flags & has.Bits()) != 0 && (flags & hasNot.Bits()) == 0;
}

int ChangeFlagsBy(DWORD& flags, const tSelector& has, const tSelector& hasNot, const tSelector& e) {
    if (!QualifiesFlags(flags, has, hasNot)) return 0;
    flags ^= e.Bits();
    return 1;
}

int SetFlagsBy(DWORD& flags, const tSelector& has, const tSelector& hasNot, const tSelector& e) {
    if (!QualifiesFlags(flags, has, hasNot)) return 0;
    flags = (flags & ~EF_STATES) | e.Bits();
    return 1;
}

int tAbstract::ToHasFlagChangeFlag(int hm, int hs, int hd, int hh, int nm, int ns, int nd, int nh,
                                   int em, int es, int ed, int eh) {
    return ChangeFlagsBy(flags, {hm, hs, hd, hh}, {nm, ns, nd, nh}, {em, es, ed, eh});
}

int tAbstract::ToHasFlagSetFlag(int hm, int hs, int hd, int hh, int nm, int ns, int nd, int nh,
                                int em, int es, int ed, int eh) {
    return SetFlagsBy(flags, {hm, hs, hd, hh}, {nm, ns, nd, nh}, {em, es, ed, eh});
}

int tAbstract::HasFlags(int hm, int hs, int hd, int hh, int nm, int ns, int nd, int nh) const {
    return QualifiesFlags(flags, {hm, hs, hd, hh}, {nm, ns, nd, nh});
}

void tFace::Reorient() {
    std::swap(vertexIndex[1], vertexIndex[2]);
    std::swap(u[1], u[2]);
    std::swap(v[1], v[2]);
}

int tFaceTable::DeleteFaces(int m, int s, int d, int h) {
    DWORD bits = tSelector{m, s, d, h}.Bits();
    int kept = 0;
    for (int i = 0; i < count; ++i)
        if (!(items[i].flags & bits)) items[kept++] = items[i];
    int removed = count - kept;
    for (int i = kept; i < count; ++i) items[i] = tFace();
    count = kept;
    return removed;
}

int tFaceTable::ReorientFaces(int m, int s, int d, int h) {
    DWORD bits = tSelector{m, s, d, h}.Bits();
    int n = 0;
    for (int i = 0; i < count; ++i)
        if (items[i].flags & bits) {
            items[i].Reorient();
            ++n;
        }
    return n;
}
