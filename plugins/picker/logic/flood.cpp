/*
 * Grows a selection from seed elements over the connected mesh of one object. TakeSeeds strips the
 * seeds of their states and lists their indices; that list is also the work queue, and a parallel
 * array of member flags keeps an element from entering twice. SelectGroup then selects the
 * finished list in one pass.
 */
#include "picker/logic/flood.h"

#include <vector>

#include "dravel/face_adjacency.h"

namespace picker {

namespace {

bool Usable(const tAbstract& e) { return !e.Disabled() && !e.Hidden(); }

// The seeds of a table, taken out of their states; `in` marks members.
template <class T>
std::vector<int> TakeSeeds(tElementTable<T>& table, bool selectedMode, std::vector<char>& in) {
    std::vector<int> group;
    in.assign(static_cast<size_t>(table.count), 0);
    for (int i = 0; i < table.count; ++i) {
        T& e = table.items[i];
        if (!(e.Marked() || (selectedMode && e.Selected())) || !Usable(e)) continue;
        in[static_cast<size_t>(i)] = 1;
        group.push_back(i);
        e.UnMark();
        e.UnSelect();
    }
    return group;
}

template <class T>
void SelectGroup(tElementTable<T>& table, const std::vector<int>& group) {
    for (int i : group) table.items[i].Select();
}

}  // namespace

void FloodVertices(tObject& o, bool deselect, bool selectedMode) {
    if (!o.AllowLowLevelEdit()) return;
    tVertexTable& vertices = o.vertices;
    // With A, B and C selected and a group of A and B, the first turn clears all three, the flood
    // selects A and B, and the second turn leaves C alone selected.
    if (deselect) vertices.ToAllChangeFlag(0, 1, 0, 0);
    std::vector<char> in;
    std::vector<int> group = TakeSeeds(vertices, selectedMode, in);
    const tMeshRows around = BuildVertexFaces(o.faces, vertices.count);
    // The group grows while it is walked: every member's faces are visited once.
    for (size_t k = 0; k < group.size(); ++k) {
        const int v = group[k];
        for (const int* f = around.Begin(v); f != around.End(v); ++f) {
            for (int corner : o.faces.items[*f].vertexIndex) {
                // An unusable vertex also stops the growth. With faces (0,1,2) and (2,3,4) and
                // seed 0, the group becomes 0, 1, 2, 3, 4; if 2 is hidden, it ends at 0 and 1.
                if (in[static_cast<size_t>(corner)] || !Usable(vertices.items[corner])) continue;
                in[static_cast<size_t>(corner)] = 1;
                group.push_back(corner);
            }
        }
    }
    SelectGroup(vertices, group);
    if (deselect) vertices.ToAllChangeFlag(0, 1, 0, 0);
    o.requireFlags = RQ_UPDATE;
}

void FloodFaces(tObject& o, bool deselect, bool selectedMode) {
    if (!o.AllowLowLevelEdit()) return;
    tFaceTable& faces = o.faces;
    if (deselect) faces.ToAllChangeFlag(0, 1, 0, 0);
    std::vector<char> in;
    std::vector<int> group = TakeSeeds(faces, selectedMode, in);
    // Faces that touch at a single vertex are not neighbours here, so the group can be smaller
    // than the one FloodVertices reaches.
    const tMeshRows next = BuildFaceAdjacency(faces, o.vertices.count);
    for (size_t k = 0; k < group.size(); ++k) {
        const int a = group[k];
        for (const int* b = next.Begin(a); b != next.End(a); ++b) {
            if (in[static_cast<size_t>(*b)] || !Usable(faces.items[*b])) continue;
            in[static_cast<size_t>(*b)] = 1;
            group.push_back(*b);
        }
    }
    SelectGroup(faces, group);
    if (deselect) faces.ToAllChangeFlag(0, 1, 0, 0);
    o.requireFlags = RQ_UPDATE;
}

}  // namespace picker
