#include "curvework/logic/edit_tools.h"

#include "curvework/logic/rules.h"
#include "dravel/state.h"
#include "dravel/view.h"
#include "fennick/splinedraw.h"
#include "sdk/levels.h"
#include "sdk/results.h"

namespace curvework {

namespace {

constexpr const char* kConnectName = "Connect spline";

// Insert and Connect handle the right button at the edge level too.
bool CancelAllowed(const tProcParams* p) {
    if (!p || !p->splines || !InPlaneView(p) || CurrentState.IsState(ST_IDLE)) return false;
    return AtSplineLevel() || CurrentState.IsLevel(LV_EDGES);
}

// Mouse moves of Insert and Connect while a step is in progress.
bool MoveAllowed(const tProcParams* p) {
    return HasEvent(p) && AtSplineLevel() && !CurrentState.IsState(ST_IDLE) && InPlaneView(p);
}

void ForgetHits(tSplines& s) {
    s.clickedVertex = nullptr;
    s.clickedSpline = nullptr;
}

// Connect's first pick, still as it was chosen: an end of an open spline of
// the set.
bool FirstPickValid(const tSplines& s) {
    const tVertReference* r = s.clickedSpline;
    if (!s.Contains(r) || r->IsClosed() || r->IsEmpty()) return false;
    return s.clickedVertex == r->GetFirst() || s.clickedVertex == r->GetLast();
}

// The node list of `from` appended to `to`; `from` is left empty.
void Append(tVertReference& to, tVertReference& from) {
    tSplineNode* last = to.GetLastNode();
    if (last)
        last->next = from.first;
    else
        to.first = from.first;
    from.first = nullptr;
}

}  // namespace

DWORD OpenPreMode(tProcParams*) {
    if (CurrentState.IsLevel(LV_SPLINES)) return 0;
    CurrentState.toolLevel = LV_SPLINES;
    CurrentState.SetLevel(LV_SPLINES);
    return PR_LEVEL_CHANGED;
}

// ---- Insert ----

toolcommon::tEditResult InsertClick(const toolcommon::tToolEvent& ev) {
    tProcParams* p = ev.params;
    tSplines& s = *p->splines;
    NoteSnapshot(p);
    // A pending insert goes on only while its floating vertex is still there.
    if (!CurrentState.IsState(ST_PENDING) || !s.GetIntermediate()) {
        CurrentState.SetState(ST_IDLE);
        s.clickedVertex = s.EdgeClick(s.clickedSpline, p->mousePoint, p->view);
        if (!s.clickedVertex || !s.clickedSpline) {
            ForgetSnapshot(p);
            Message("Click on a vertex or an edge of any spline to insert the vertex.");
            return toolcommon::Unchanged();
        }
        CurrentState.SetState(ST_PENDING);
    }
    s.clickedSpline->UnMarkList();
    s.clickedVertex = s.clickedSpline->InsertAfter(s.clickedVertex, *p->cursorPoint, 1);
    return {PR_REDRAW};
}

DWORD InsertMove(tProcParams* p) {
    if (!MoveAllowed(p)) return 0;
    if (!p->splines->MoveIntermediate(ConvertFromScreen(p->mousePoint->x, p->mousePoint->y, p->view))) return 0;
    p->splines->redraw = 1;
    return PR_REDRAW | PR_NO_HOVER;
}

DWORD InsertCancel(tProcParams* p) {
    if (!CancelAllowed(p)) return 0;
    tSplines& s = *p->splines;
    if (CurrentState.IsState(ST_PENDING)) {
        // Only the floating vertex goes, with the snapshot of the click that made it.
        if (tSplineVertex* v = s.GetIntermediate()) {
            s.clickedSpline->RemoveVertex(v);
            s.SafeDelete();
            DropSnapshot(p, kInsertUndo.name);
        }
        CurrentState.SetState(ST_IDLE);
    }
    ForgetHits(s);
    return kCancelResult;
}

// ---- Open ----

toolcommon::tEditResult OpenClick(const toolcommon::tToolEvent& ev) {
    tProcParams* p = ev.params;
    tSplines& s = *p->splines;
    NoteSnapshot(p);
    auto refuse = [p](const char* text) {
        ForgetSnapshot(p);
        Message(text);
        return toolcommon::Unchanged();
    };
    tVertReference* spline = nullptr;
    tSplineVertex* v = s.EdgeClick(spline, p->mousePoint, p->view);
    if (!v || !spline) return refuse("Click on an edge of any spline to open it.");
    if (spline->IsSingle() || spline->IsEmpty()) return refuse("Spline requres at least one edge to be opened.");
    tSplineNode* n = spline->GetNode(v);
    // The end of an open spline starts no edge.
    const bool cut = spline->IsClosed() || n->next;
    if (spline->IsClosed()) {
        // The list now starts after the cut edge and ends at its first vertex.
        if (n->next) spline->SetFirst(n->next);
        spline->closed = 0;
    } else if (n->next) {
        tVertReference* tail = s.CreateNewSpline();
        if (tail) {
            tail->first = n->next;
            n->next = nullptr;
        }
    }
    s.DeleteEmptySplines();
    if (!cut) ForgetSnapshot(p);
    return {PR_REDRAW, cut};
}

// ---- Connect ----

DWORD ConnectClick(tProcParams* p) {
    if (!ButtonAllowed(p)) return 0;
    tSplines& s = *p->splines;
    tVertReference* hit = nullptr;
    tSplineVertex* v = s.FindCloseMatch(hit, p->mousePoint, p->view, 0);
    if (!v || !hit) {
        Message("Click on start or end vertex.");
        return 0;
    }
    if (hit->IsClosed()) {
        Message("Can not connect to closed splines");
        return 0;
    }
    if (!CurrentState.IsState(ST_PENDING) || !FirstPickValid(s)) {
        // The first pick: the chosen end (a middle vertex picks the last one).
        // The spline is turned only when the connection is made.
        s.clickedSpline = hit;
        s.clickedVertex = v == hit->GetFirst() && !hit->IsSingle() ? v : hit->GetLast();
        CurrentState.SetState(ST_PENDING);
        return PR_REDRAW;
    }
    TakeSnapshot(p, kConnectName);
    tVertReference* first = s.clickedSpline;
    if (hit == first) {
        first->closed = 1;
    } else {
        // The chosen end of the first spline becomes its last vertex, the
        // chosen end of the other one its first.
        if (s.clickedVertex == first->GetFirst() && !first->IsSingle()) first->Reorient();
        if (v == hit->GetLast() && !hit->IsSingle()) hit->Reorient();
        Append(*first, *hit);
        s.DeleteSpline(hit);
    }
    ForgetHits(s);
    CurrentState.SetState(ST_IDLE);
    return PR_REDRAW;
}

DWORD ConnectMove(tProcParams* p) {
    if (!MoveAllowed(p)) return 0;
    if (p->dc) DrawRubberLine(*p->dc, PixelOf(p, *p->pressPoint), *p->mousePoint);
    p->splines->redraw = 1;
    return PR_OVERLAY;
}

DWORD ConnectCancel(tProcParams* p) {
    if (!CancelAllowed(p)) return 0;
    if (CurrentState.IsState(ST_PENDING)) CurrentState.SetState(ST_IDLE);
    ForgetHits(*p->splines);
    return kCancelResult;
}

}  // namespace curvework
