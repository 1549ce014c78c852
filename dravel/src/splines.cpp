// Splines: reference lists over shared spline vertices.
#include "dravel/splines.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "dravel/view.h"

// ---- tVertReference ----

tVertReference::~tVertReference() { DeleteList(); }

void tVertReference::SetName(const char* text) { std::snprintf(name, sizeof(name), "%s", text ? text : ""); }

tSplineNode* tVertReference::GetLastNode() const {
    tSplineNode* n = first;
    while (n && n->next) n = n->next;
    return n;
}

tSplineVertex* tVertReference::AddVertex(const tPOINT& p) {
    if (!owner) return nullptr;
    return AddVertex(owner->NewVertex(p));
}

// Appends a node that only refers to the vertex. Vertices belong to the tSplines object, so one
// vertex may sit in several splines, and moving it moves them all.
tSplineVertex* tVertReference::AddVertex(tSplineVertex* shared) {
    if (!shared) return nullptr;
    tSplineNode* node = new tSplineNode;
    node->vertex = shared;
    if (tSplineNode* last = GetLastNode())
        last->next = node;
    else
        first = node;
    return shared;
}

// Puts a new vertex behind the first node that refers to after, or at the end when after is null.
tSplineVertex* tVertReference::InsertAfter(tSplineVertex* after, const tPOINT& p, int mark) {
    if (!owner) return nullptr;
    tSplineNode* at = after ? GetNode(after) : GetLastNode();
    // Checked before NewVertex, so a failed insert leaves no unlinked vertex in the owner.
    if (after && !at) return nullptr;
    tSplineVertex* v = owner->NewVertex(p);
    if (mark) v->Mark();
    tSplineNode* node = new tSplineNode;
    node->vertex = v;
    if (at) {
        node->next = at->next;
        at->next = node;
    } else {
        first = node;
    }
    return v;
}

// Unlinks every node that refers to v and returns how many there were. The vertex itself stays
// with the owner until SafeDelete finds it unused.
int tVertReference::RemoveVertex(tSplineVertex* v) {
    int n = 0;
    // Holding the address of the link, not the node, makes removing the head the same as removing
    // an inner node.
    tSplineNode** link = &first;
    while (*link) {
        if ((*link)->vertex == v) {
            tSplineNode* dead = *link;
            *link = dead->next;
            delete dead;
            ++n;
        } else {
            link = &(*link)->next;
        }
    }
    return n;
}

tSplineVertex* tVertReference::GetFirst() const { return first ? first->vertex : nullptr; }

tSplineVertex* tVertReference::GetLast() const {
    tSplineNode* n = GetLastNode();
    return n ? n->vertex : nullptr;
}

tSplineNode* tVertReference::GetNode(tSplineVertex* v) const {
    for (tSplineNode* n = first; n; n = n->next)
        if (n->vertex == v) return n;
    return nullptr;
}

// Rotates the list so that node becomes its head: for A B C D, SetFirst(C) gives C D A B. The
// cyclic order is kept, so a closed spline keeps its shape.
void tVertReference::SetFirst(tSplineNode* node) {
    if (!node || node == first) return;
    tSplineNode* prev = first;
    while (prev && prev->next != node) prev = prev->next;
    if (!prev) return;  // not in this list
    // The tail has to be found before the cut. Afterwards the walk from first would end at prev,
    // and linking that to first would form a cycle.
    tSplineNode* last = GetLastNode();
    prev->next = nullptr;
    last->next = first;
    first = node;
}

int tVertReference::Count() const {
    int n = 0;
    for (tSplineNode* p = first; p; p = p->next) ++n;
    return n;
}

// Reverses the links in place, so nodes and vertices keep their addresses and the former last node
// becomes the head.
void tVertReference::Reorient() {
    tSplineNode* prev = nullptr;
    tSplineNode* cur = first;
    while (cur) {
        tSplineNode* next = cur->next;
        cur->next = prev;
        prev = cur;
        cur = next;
    }
    first = prev;
}

void tVertReference::UnMarkList() {
    for (tSplineNode* n = first; n; n = n->next) n->vertex->UnMark();
}

// The indices hold only until the list changes, as inserting, removing and reordering do not
// update them.
void tVertReference::Indexate() {
    int i = 0;
    for (tSplineNode* n = first; n; n = n->next) n->index = i++;
}

int tVertReference::GetLastIndex() const { return Count() - 1; }

float tVertReference::GetReferenceLength() const {
    float len = 0.0f;
    for (tSplineNode* n = first; n && n->next; n = n->next)
        len += Dist3D(n->vertex->position, n->next->vertex->position);
    // The closing edge counts even with two points, so a closed spline with points 3 apart
    // measures 6.
    if (closed && first && first->next) len += Dist3D(GetLast()->position, first->vertex->position);
    return len;
}

// Frees the nodes only; the vertices may still be used by other splines.
void tVertReference::DeleteList() {
    while (first) {
        tSplineNode* next = first->next;
        delete first;
        first = next;
    }
}

// ---- rings ----

namespace {

// The direction toward the viewer of the view (the Front view for NULL).
tPOINT Toward(const qlmViewDescriptor* view) { return ViewDepth(view ? view->viewMode : VM_FRONT); }

// Twice the area of the triangle a, b, c in the pixel coordinates of the
// view whose viewer sits along d: ((c - a) x (b - a)) . d, positive when the
// triangle faces that viewer (counter-clockwise in x across, y down; see
// IsFaceVisible).  In double precision, so that the sign of thin triangles
// is kept.
double Turn(const tPOINT& a, const tPOINT& b, const tPOINT& c, const tPOINT& d) {
    // Each coordinate is widened before the subtraction. For a (0,0,0), b (0,1,0), c (1,0,0) and d
    // (0,0,1), u is (1,0,0), v is (0,1,0), and the result is +1.
    const double ux = double(c.x) - a.x, uy = double(c.y) - a.y, uz = double(c.z) - a.z;
    const double vx = double(b.x) - a.x, vy = double(b.y) - a.y, vz = double(b.z) - a.z;
    return (uy * vz - uz * vy) * d.x + (uz * vx - ux * vz) * d.y + (ux * vy - uy * vx) * d.z;
}

}  // namespace

// Treats the list as a ring whatever closed says: the last node leads back to the first, and a
// single node leads to itself.
tSplineNode* tVertReference::RingNext(const tSplineNode* node) const {
    if (!node) return nullptr;
    return node->next ? node->next : first;
}

// Tells whether the triangle of a and its two followers can be cut off the ring by dropping the
// middle node. The ring must turn the positive way in this view, which UnClockWiseSpline arranges.
// ExcludeSecond then does the removal.
int tVertReference::CanExcludeSecond(const tSplineNode* a, const qlmViewDescriptor* view) const {
    tSplineNode* b = RingNext(a);
    tSplineNode* c = RingNext(b);
    if (!a || !b || !c || b == a || c == a || c == b) return 0;
    if (!a->vertex || !b->vertex || !c->vertex) return 0;
    const tPOINT d = Toward(view);
    const tPOINT pa = a->vertex->position, pb = b->vertex->position, pc = c->vertex->position;
    // A zero or negative turn means the corner is flat or reflex; the negated form also rejects
    // NaN.
    if (!(Turn(pa, pb, pc, d) > 0.0)) return 0;
    for (const tSplineNode* n = first; n; n = n->next) {
        if (n == a || n == b || n == c || !n->vertex) continue;
        const tPOINT p = n->vertex->position;
        // Points that coincide with a corner do not block the cut, so a ring may pass through the
        // same place twice.
        if (p == pa || p == pb || p == pc) continue;
        // Three non-negative turns put p inside the triangle or on its border, and then the cut
        // would run across other parts of the ring.
        if (Turn(pa, pb, p, d) >= 0.0 && Turn(pb, pc, p, d) >= 0.0 && Turn(pc, pa, p, d) >= 0.0) return 0;
    }
    return 1;
}

// Removes the node after a and returns the one that now follows, so a caller can go on from the
// same a. A ring of one node, or an a outside this list, gives null. The vertex stays with the
// owner.
tSplineNode* tVertReference::ExcludeSecond(tSplineNode* a) {
    if (!a) return nullptr;
    bool inList = false;
    for (tSplineNode* n = first; n && !inList; n = n->next) inList = n == a;
    tSplineNode* b = RingNext(a);
    if (!inList || !b || b == a) return nullptr;
    if (a->next == b)
        a->next = b->next;
    else
        first = b->next;  // b was the head, a the last node
    delete b;
    return RingNext(a);
}

int tSplines::UnClockWiseSpline(tVertReference* spline, const qlmViewDescriptor* view) {
    if (!spline || !spline->first) return 0;
    const tPOINT d = Toward(view);
    // Twice the ring's area as seen in the view, a fan from the first point.
    const tSplineNode* head = spline->first;
    if (!head->vertex) return 0;
    // The signed triangles cancel where the fan leaves the outline, so concave rings work too.
    // With d (0,0,1), the unit square (0,0), (0,1), (1,1), (1,0) sums to 1 + 1 = 2 and stays; in
    // reverse it gives -2 and is turned round.
    double area = 0.0;
    for (const tSplineNode* n = head->next; n && n->next; n = n->next)
        if (n->vertex && n->next->vertex)
            area += Turn(head->vertex->position, n->vertex->position, n->next->vertex->position, d);
    if (!(area < 0.0)) return 0;
    spline->Reorient();
    return 1;
}

// ---- tSplines ----

tSplines::tSplines(const tSplines& other) { *this = other; }

tSplines& tSplines::operator=(const tSplines& other) {
    if (this == &other) return *this;
    Clear();
    // A deep copy that keeps every state; hits and operands map over.
    std::unordered_map<const tSplineVertex*, tSplineVertex*> vmap;
    // Vertices are copied first, because the spline nodes below are rebuilt by looking up their
    // counterparts in the map.
    for (const tSplineVertex* v : other.vertices) {
        tSplineVertex* c = new tSplineVertex(*v);
        vertices.push_back(c);
        vmap[v] = c;
    }
    std::unordered_map<const tVertReference*, tVertReference*> smap;
    for (const tVertReference* sp : other.splines) {
        tVertReference* c = new tVertReference;
        // Assigns just the base part; the node list must not be copied as pointers, or both
        // splines would delete the same nodes.
        static_cast<tAbstract&>(*c) = *sp;
        c->owner = this;
        std::memcpy(c->name, sp->name, sizeof(c->name));
        c->word = sp->word;
        c->closed = sp->closed;
        for (tSplineNode* n = sp->first; n; n = n->next) {
            auto it = vmap.find(n->vertex);
            if (it != vmap.end()) c->AddVertex(it->second);
        }
        splines.push_back(c);
        smap[sp] = c;
    }
    // A pointer without a counterpart, null included, becomes null, so the copy does not point
    // into the other object.
    auto vfind = [&vmap](const tSplineVertex* v) -> tSplineVertex* {
        auto it = vmap.find(v);
        return it == vmap.end() ? nullptr : it->second;
    };
    auto sfind = [&smap](const tVertReference* sp) -> tVertReference* {
        auto it = smap.find(sp);
        return it == smap.end() ? nullptr : it->second;
    };
    clickedVertex = vfind(other.clickedVertex);
    clickedSpline = sfind(other.clickedSpline);
    for (int i = 0; i < 4; ++i) operands[i] = sfind(other.operands[i]);
    redraw = other.redraw;
    return *this;
}

tSplines::~tSplines() { Clear(); }

void tSplines::Clear() {
    for (tVertReference* s : splines) delete s;
    for (tSplineVertex* v : vertices) delete v;
    splines.clear();
    vertices.clear();
    clickedVertex = nullptr;
    clickedSpline = nullptr;
    ResetOperands();
}

// The new vertex is owned here but not yet linked. Unless a spline refers to it by then, the next
// SafeDelete removes it.
tSplineVertex* tSplines::NewVertex(const tPOINT& p) {
    tSplineVertex* v = new tSplineVertex;
    v->position = p;
    vertices.push_back(v);
    return v;
}

tVertReference* tSplines::GetSpline(int i) const { return (i >= 0 && i < Count()) ? splines[i] : nullptr; }

int tSplines::IndexOf(const tVertReference* s) const {
    for (int i = 0; i < Count(); ++i)
        if (splines[i] == s) return i;
    return -1;
}

tVertReference* tSplines::CreateNewSpline() {
    tVertReference* s = new tVertReference;
    s->owner = this;
    char name[SPLINE_NAME_SIZE];
    std::snprintf(name, sizeof(name), "Spline%d", Count() + 1);
    s->SetName(name);
    splines.push_back(s);
    return s;
}

tVertReference* tSplines::GetLastSpline() const { return splines.empty() ? nullptr : splines.back(); }

// A pointer that is not in the set is ignored. The spline leaves the list before SafeDelete, so
// vertices that only it used count as unused.
void tSplines::DeleteSpline(tVertReference* s) {
    auto it = std::find(splines.begin(), splines.end(), s);
    if (it == splines.end()) return;
    splines.erase(it);
    delete s;
    SafeDelete();
}

void tSplines::DeleteLastSpline() {
    if (!splines.empty()) DeleteSpline(splines.back());
}

int tSplines::DeleteEmptySplines() {
    int n = 0;
    for (size_t i = 0; i < splines.size();) {
        if (splines[i]->IsEmpty()) {
            delete splines[i];
            splines.erase(splines.begin() + static_cast<long>(i));
            ++n;
        } else {
            ++i;
        }
    }
    // One sweep after the loop is enough, and it also clears operands or a clicked spline that
    // were just deleted.
    if (n) SafeDelete();
    return n;
}

// Deletes vertices that no spline refers to and clears stale pointers. A vertex shared by two
// splines thus survives the deletion of one. Run it after splines or nodes are removed.
void tSplines::SafeDelete() {
    std::unordered_map<tSplineVertex*, int> used;
    for (tVertReference* s : splines)
        for (tSplineNode* n = s->first; n; n = n->next) used[n->vertex] = 1;
    std::vector<tSplineVertex*> kept;
    for (tSplineVertex* v : vertices) {
        if (used.count(v))
            kept.push_back(v);
        else {
            if (clickedVertex == v) clickedVertex = nullptr;
            delete v;
        }
    }
    vertices.swap(kept);
    // Compares addresses only, since the spline in question may already have been deleted.
    auto alive = [this](tVertReference* s) { return IndexOf(s) >= 0; };
    if (clickedSpline && !alive(clickedSpline)) clickedSpline = nullptr;
    for (tVertReference*& op : operands)
        if (op && !alive(op)) op = nullptr;
}

// Replaces vertex pointers by positions in the points array, so sharing between splines survives
// the round trip. Marks, selection, operands and clicked items are not stored. The result is
// released with FreeSplinesStorage.
tSplinesStorage* tSplines::StoreSplines() const {
    tSplinesStorage* s = new tSplinesStorage;
    std::unordered_map<const tSplineVertex*, DWORD> index;
    s->points.reserve(vertices.size());
    for (const tSplineVertex* v : vertices) {
        index[v] = static_cast<DWORD>(s->points.size());
        s->points.push_back(v->position);
    }
    s->count = static_cast<DWORD>(splines.size());
    // One more record than splines is made; it keeps its initial values and no indices.
    s->records.resize(splines.size() + 1);
    for (size_t i = 0; i < splines.size(); ++i) {
        const tVertReference* sp = splines[i];
        tSplineRecord& r = s->records[i];
        std::memcpy(r.name, sp->name, sizeof(r.name));
        r.name[sizeof(r.name) - 1] = '\0';
        r.word = sp->word;
        r.flag = sp->closed ? 1 : 0;
        for (tSplineNode* n = sp->first; n; n = n->next) r.indices.push_back(index[n->vertex]);
    }
    return s;
}

// Replaces the whole content; null storage just leaves the set empty. Vertices are created in
// stored order, so an index leads straight to its vertex.
void tSplines::RestoreSplines(const tSplinesStorage* storage) {
    Clear();
    if (!storage) return;
    std::vector<tSplineVertex*> byIndex;
    byIndex.reserve(storage->points.size());
    for (const tPOINT& p : storage->points) byIndex.push_back(NewVertex(p));
    // count + 1 records are stored; the last one is restored only when it
    // holds points, so that storages written with either convention keep
    // every spline.
    size_t n = std::min<size_t>(storage->records.size(), static_cast<size_t>(storage->count) + 1);
    for (size_t i = 0; i < n; ++i) {
        const tSplineRecord& r = storage->records[i];
        if (i == storage->count && r.indices.empty()) break;
        tVertReference* sp = CreateNewSpline();
        char name[SPLINE_NAME_SIZE];
        std::memcpy(name, r.name, sizeof(name));
        // Terminates the local copy, as the stored bytes may fill the whole array.
        name[sizeof(name) - 1] = '\0';
        sp->SetName(name);
        sp->word = r.word;
        sp->closed = r.flag ? 1 : 0;
        // Linked at the tail as they come: a long spline costs no more
        // than its nodes.
        tSplineNode** tail = &sp->first;
        while (*tail) tail = &(*tail)->next;
        for (DWORD k : r.indices) {
            // An index beyond the stored points is skipped, and the spline continues with the next
            // one.
            if (k >= byIndex.size()) continue;
            tSplineNode* node = new tSplineNode;
            node->vertex = byIndex[k];
            *tail = node;
            tail = &node->next;
        }
    }
}

void FreeSplinesStorage(tSplinesStorage* storage) { delete storage; }

// ---- hit tests and edits ----

namespace {

float DistToSegment2D(const tPOINT2D& p, const tPOINT2D& a, const tPOINT2D& b) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float len2 = dx * dx + dy * dy;
    // The position along the segment is clamped to its ends: for a (0,0), b (10,0) and p (13,4), t
    // is 1.3, becomes 1, and the distance is 5. A zero-length segment uses t = 0, the distance to
    // a.
    float t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

// Finds the edge nearest to the mouse within radius and returns its starting vertex, which can be
// passed to InsertAfter to split that edge. On a miss, both the result and spline are null. Of
// equally near edges, the later one wins.
tSplineVertex* tSplines::EdgeClick(tVertReference*& spline, const POINT* mouse, const qlmViewDescriptor* view,
                                   int radius) const {
    spline = nullptr;
    if (!mouse || !view) return nullptr;
    tPOINT2D m = {static_cast<float>(mouse->x), static_cast<float>(mouse->y)};
    float best = static_cast<float>(radius);
    tSplineVertex* hit = nullptr;
    for (tVertReference* s : splines) {
        for (tSplineNode* n = s->first; n; n = n->next) {
            // A closed spline gets an edge from its last node back to the first, unless it has
            // just one node. Without a following node, the point itself is tested.
            tSplineNode* next = n->next ? n->next : (s->closed && n != s->first ? s->first : nullptr);
            tPOINT2D a = ConvertToScreenF(n->vertex->position, view);
            float d;
            if (next)
                d = DistToSegment2D(m, a, ConvertToScreenF(next->vertex->position, view));
            else
                d = std::hypot(a.x - m.x, a.y - m.y);
            if (d <= best) {
                best = d;
                hit = n->vertex;
                spline = s;
            }
        }
    }
    return hit;
}

tSplineVertex* tSplines::FindCloseMatch(tVertReference*& spline, const POINT* mouse, const qlmViewDescriptor* view,
                                        int marked, int radius) const {
    spline = nullptr;
    if (!mouse || !view) return nullptr;
    float best = static_cast<float>(radius);
    tSplineVertex* hit = nullptr;
    for (tVertReference* s : splines)
        for (tSplineNode* n = s->first; n; n = n->next) {
            if (marked && !n->vertex->Marked()) continue;
            tPOINT2D a = ConvertToScreenF(n->vertex->position, view);
            float d = std::hypot(a.x - static_cast<float>(mouse->x), a.y - static_cast<float>(mouse->y));
            if (d <= best) {
                best = d;
                hit = n->vertex;
                spline = s;
            }
        }
    return hit;
}

// Leaves the vertex under the mouse as the only marked one, so a miss unmarks them all. It returns
// 1 only if some mark changed.
DWORD tSplines::HoverTest(const POINT* mouse, const qlmViewDescriptor* view, int radius) {
    tVertReference* s = nullptr;
    tSplineVertex* hit = FindCloseMatch(s, mouse, view, 0, radius);
    DWORD changed = 0;
    for (tSplineVertex* v : vertices) {
        bool want = v == hit;
        if (want != (v->Marked() != 0)) {
            changed = 1;
            if (want)
                v->Mark();
            else
                v->UnMark();
        }
    }
    return changed;
}

void tSplines::MoveOffset(const tPOINT* d, int verticesToo, int splinesToo) {
    if (!d) return;
    // Collecting the vertices first moves each one once: a vertex shared by two selected splines
    // shifts by d, not by twice d.
    std::unordered_map<tSplineVertex*, int> moving;
    if (verticesToo)
        for (tSplineVertex* v : vertices)
            if (v->Marked() || v->Selected()) moving[v] = 1;
    if (splinesToo)
        for (tVertReference* s : splines)
            if (s->Marked() || s->Selected())
                for (tSplineNode* n = s->first; n; n = n->next) moving[n->vertex] = 1;
    for (auto& [v, one] : moving) v->position += *d;
}

// Returns the number of nodes removed, so one marked vertex used by two splines counts as 2.
// Splines that end up empty stay until DeleteEmptySplines.
int tSplines::DeleteVertexFromSplines(int marked, int selected) {
    int n = 0;
    for (tSplineVertex* v : vertices)
        if ((marked && v->Marked()) || (selected && v->Selected()))
            for (tVertReference* s : splines) n += s->RemoveVertex(v);
    // Runs after the loop because it replaces the vertex list being iterated.
    if (n) SafeDelete();
    return n;
}

int tSplines::DeleteSplines(int marked, int selected) {
    int n = 0;
    for (size_t i = 0; i < splines.size();) {
        tVertReference* s = splines[i];
        if ((marked && s->Marked()) || (selected && s->Selected())) {
            delete s;
            splines.erase(splines.begin() + static_cast<long>(i));
            ++n;
        } else {
            ++i;
        }
    }
    if (n) SafeDelete();
    return n;
}

void tSplines::UnMarkAll() {
    for (tSplineVertex* v : vertices) v->UnMark();
    for (tVertReference* s : splines) s->UnMark();
}

void tSplines::ResetOperands() {
    for (tVertReference*& op : operands) op = nullptr;
}

// The pointer is stored unchecked; IsValidOperands tests it against the current splines before
// use.
void tSplines::SetOperands(int slot, tVertReference* s) {
    if (slot >= 0 && slot < 4) operands[slot] = s;
}

// Checks the first needed slots only, so 0 succeeds without looking at an operand.
int tSplines::IsValidOperands(int needed) const {
    if (needed < 0 || needed > 4) return 0;
    for (int i = 0; i < needed; ++i)
        if (!operands[i] || IndexOf(operands[i]) < 0) return 0;
    return 1;
}

int tSplines::Contains(const tVertReference* s) const { return s && IndexOf(s) >= 0 ? 1 : 0; }

int tSplines::Contains(const tSplineVertex* v) const {
    return v && std::find(vertices.begin(), vertices.end(), v) != vertices.end() ? 1 : 0;
}

// Returns the clicked vertex only while it is marked and still belongs to the clicked spline. The
// spline is looked up in the set before it is dereferenced.
tSplineVertex* tSplines::GetIntermediate() const {
    if (!clickedVertex || !clickedVertex->Marked() || !Contains(clickedSpline)) return nullptr;
    return clickedSpline->GetNode(clickedVertex) ? clickedVertex : nullptr;
}

int tSplines::MoveIntermediate(const tPOINT& p) {
    tSplineVertex* v = GetIntermediate();
    if (!v) return 0;
    // Each spline that shares this vertex changes with it.
    v->position = p;
    return 1;
}
