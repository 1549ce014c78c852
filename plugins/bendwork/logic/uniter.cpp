/*
 * Unites vertices of one marked object that lie close together and have similar normals.
 * FindUniterGroups gives each vertex a record vertex to merge into, and PerformUniting has the
 * groups confirmed, then rebuilds the vertex table and the face corners. A run starts from the
 * dialog's hook or from the resident mouse-up handler, which puts it off to the event loop when
 * questions are to be asked. These paths share gSettings, which is read from the profile at load
 * and written back at unload.
 */
#include "bendwork/logic/uniter.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "bendwork/logic/dialogs.h"
#include "common/announce.h"
#include "dravel/global.h"
#include "dravel/math.h"
#include "dravel/objectset.h"
#include "dravel/procslist.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "platform/profile.h"
#include "sdk/eventlists.h"
#include "sdk/results.h"

namespace bendwork {

namespace {

tUniterSettings gSettings;

bool Visible(const tNormalVertex& v) { return !v.Hidden() && !v.Disabled(); }

int Clamped(int v, int lo, int hi) { return std::clamp(v, lo, hi); }

// The grid cell of a coordinate; far coordinates share the outermost cells
// (that only widens the candidates, the distance test decides).
int64_t CellOf(float c, double cell) {
    // Floor, not truncation, keeps the cells around zero as wide as the others: with a cell of
    // 0.5, -0.2 falls in cell -1 and 0.2 in cell 0. The clamp comes before the cast because
    // converting an out-of-range double to an integer is undefined, and it leaves room for the
    // neighbour offsets.
    const double q = std::floor(double(c) / cell);
    return static_cast<int64_t>(std::clamp(q, -1.0e15, 1.0e15));
}

// A vertex in its grid cell; sorted by cell, then by vertex index.
struct tCellEntry {
    int64_t x, y, z;
    int index;
    bool operator<(const tCellEntry& o) const {
        if (x != o.x) return x < o.x;
        if (y != o.y) return y < o.y;
        if (z != o.z) return z < o.z;
        // The index as last key keeps the entries of a cell ascending, which the early break in
        // FindUniterGroups depends on.
        return index < o.index;
    }
};

// Lexicographic order of cells (x, y, z).
bool CellBefore(const tCellEntry& e, int64_t x, int64_t y, int64_t z) {
    if (e.x != x) return e.x < x;
    if (e.y != y) return e.y < y;
    return e.z < z;
}

// A NaN would pass through the clamp in CellOf and has no defined integer value, so such vertices
// must be sorted out before they get a cell.
bool Finite(const tPOINT& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Puts back each vertex's own saved flags, the disabled bit as it is now.
void RestoreFlags(tVertexTable& t, const std::vector<DWORD>& saved) {
    // Needs one saved word per vertex in the table's present order, so it can only be used before
    // the table is rebuilt.
    for (int j = 0; j < t.count; ++j)
        t.items[j].flags = (saved[static_cast<size_t>(j)] & ~EF_DISABLED) | (t.items[j].flags & EF_DISABLED);
}

// Files the request and has it carried out at once, where RequireRefresh only files it.
void Refresh(tObject& o) {
    o.requireFlags = RQ_UPDATE | RQ_REFRESH;
    o.DoWhatRequire(RQ_NONE);
}

}  // namespace

// Runs linearly from 0.0001 at radius 0 to 0.1 at radius 100; the default radius 5 gives 0.0001 +
// 0.0999 * 0.05 = 0.005095. The result is a display length, which PerformUniting converts with
// SceneLength.
float tUniterSettings::DistanceThreshold() const { return 0.0001f + (0.1f - 0.0001f) * 0.01f * float(radius); }

tUniterSettings& UniterSettings() { return gSettings; }

tUniterSettings ReadUniterSettings(const platform::Profile& profile) {
    tUniterSettings s;
    // The key's spelling has to stay the same here and in WriteUniterSettings, or stored values
    // are no longer found. Only the value 1 counts as on.
    s.surpress = profile.GetProfileInt(kUniterSection, "Surpress", 0) == 1;
    s.resident = profile.GetProfileInt(kUniterSection, "Resident", 0) == 1;
    s.calculate = profile.GetProfileInt(kUniterSection, "Calculate", 0) == 1;
    s.radius = Clamped(profile.GetProfileInt(kUniterSection, "Radius", 5), 0, 100);
    s.angle = Clamped(profile.GetProfileInt(kUniterSection, "Angle", 15), 0, 180);
    return s;
}

void WriteUniterSettings(platform::Profile& profile, const tUniterSettings& s) {
    profile.WriteProfileInt(kUniterSection, "Surpress", s.surpress ? 1 : 0);
    profile.WriteProfileInt(kUniterSection, "Resident", s.resident ? 1 : 0);
    profile.WriteProfileInt(kUniterSection, "Calculate", s.calculate ? 1 : 0);
    profile.WriteProfileInt(kUniterSection, "Radius", Clamped(s.radius, 0, 100));
    profile.WriteProfileInt(kUniterSection, "Angle", Clamped(s.angle, 0, 180));
}

float SceneLength(float displayLength) {
    // A factor of 2 turns 0.1 into 0.05. A zero, negative or non-finite factor counts as 1, so the
    // division always has a usable divisor.
    const float f = Global.unitFactor;
    return displayLength / (std::isfinite(f) && f > 0 ? f : 1.0f);
}

bool MatchUniterRecord(const tPOINT& rPosition, const tPOINT& rNormal, const tPOINT& position, const tPOINT& normal,
                       float distance, float angle) {
    // Written as a negated "less than" so that a NaN distance is refused as well.
    if (!(Dist3D(rPosition, position) < distance)) return false;
    const float degrees = std::acos(GetCosAB(rNormal, normal)) * static_cast<float>(180.0 / M_PI);
    // The limit is strict, so an angle of 0 matches no pair, not even equal normals.
    return degrees < angle;
}

// Gives each vertex the lowest-indexed vertex, up to itself, that it matches. Matches are not
// chained: with distance 1, equal normals and x = 0, 0.8 and 1.6, vertex 1 goes to 0 but vertex 2
// goes to 1, because 0 is too far away. So a record may itself belong to another group, and
// members counts the vertices that chose a record, whether or not it chose itself.
tUniterGroups FindUniterGroups(const tVertexTable& t, float distance, float angle) {
    const int n = t.count;
    tUniterGroups g;
    g.group.resize(static_cast<size_t>(n));
    g.members.assign(static_cast<size_t>(n), 0);
    for (int j = 0; j < n; ++j) g.group[static_cast<size_t>(j)] = j;
    if (!(distance > 0) || !std::isfinite(distance)) return g;  // nothing is closer than that
    // A little wider than the distance, so a pair closer than it never lies
    // more than one cell apart on any axis after rounding.
    const double cell = double(distance) * 1.0001;
    std::vector<tCellEntry> entries;
    entries.reserve(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) {
        const tNormalVertex& v = t.items[j];
        if (!Visible(v) || !Finite(v.position)) continue;  // a non-finite position matches nothing
        entries.push_back({CellOf(v.position.x, cell), CellOf(v.position.y, cell), CellOf(v.position.z, cell), j});
    }
    std::sort(entries.begin(), entries.end());
    // Where each occupied cell begins in the sorted entries (and the end).
    std::vector<uint32_t> starts;
    for (size_t i = 0; i < entries.size(); ++i)
        if (i == 0 || CellBefore(entries[i - 1], entries[i].x, entries[i].y, entries[i].z))
            starts.push_back(static_cast<uint32_t>(i));
    // Counted before the end mark is added. With that mark starts[c + 1] is valid for the last
    // cell too, but key() may only be called below this count.
    const size_t cells = starts.size();
    starts.push_back(static_cast<uint32_t>(entries.size()));
    auto key = [&](size_t c) -> const tCellEntry& { return entries[starts[c]]; };

    // The cells are visited in order, so the first neighbour cell of each
    // of the nine rows (x + dx, y + dy, z - 1 .. z + 1) only moves forward.
    size_t row[9] = {};
    // Nine rows with at most three occupied cells each, z - 1 to z + 1, make 27.
    size_t near[27];
    for (size_t c = 0; c < cells; ++c) {
        const tCellEntry& here = key(c);
        size_t found = 0;
        for (int r = 0; r < 9; ++r) {
            // The row number holds both offsets: r = 5 gives 5 / 3 - 1 = 0 for x and 5 % 3 - 1 = 1
            // for y.
            const int64_t x = here.x + (r / 3 - 1), y = here.y + (r % 3 - 1);
            size_t& p = row[r];
            while (p < cells && CellBefore(key(p), x, y, here.z - 1)) ++p;
            // Scans with its own q and leaves p in place, since the next cell may need the same
            // neighbours again.
            for (size_t q = p; q < cells && CellBefore(key(q), x, y, here.z + 2); ++q) near[found++] = q;
        }
        for (uint32_t e = starts[c]; e < starts[c + 1]; ++e) {
            const int j = entries[e].index;
            const tNormalVertex& v = t.items[j];
            int best = -1;
            for (size_t i = 0; i < found; ++i)
                for (uint32_t m = starts[near[i]]; m < starts[near[i] + 1]; ++m) {
                    const int k = entries[m].index;  // ascending: stop at the best so far
                    if ((best >= 0 && k >= best) || k > j) break;
                    const tNormalVertex& r = t.items[k];
                    if (MatchUniterRecord(r.position, r.normal, v.position, v.normal, distance, angle)) best = k;
                }
            // A vertex that does not even match itself stays its own group and is not counted.
            if (best < 0) continue;
            g.group[static_cast<size_t>(j)] = best;
            ++g.members[static_cast<size_t>(best)];
        }
    }
    return g;
}

// Works in stages: find the groups, confirm them, number the survivors, then rebuild. The geometry
// is untouched until all the answers are in. Returns 0 when there is nothing to work on, otherwise
// the flags the caller has to announce.
DWORD PerformUniting(tProcParams* params, const tUniterSettings& settings, const tUniterAsk& ask) {
    if (!params || !params->objectSet) return 0;
    if (!CurrentState.IsLevel(LV_VERTICES) && !CurrentState.IsLevel(LV_EDGES)) return 0;
    const DWORD savedMode = CurrentState.GetMode();
    // The questions show each group as a selection, so the mode is switched for their duration;
    // every return from here on must come after savedMode is put back.
    CurrentState.SetMode(MODE_SELECTED);
    tObjectSet& set = *params->objectSet;
    tObject* target = nullptr;
    // Only the first marked object that has vertices is treated; further marked objects are left
    // as they are.
    for (int i = 0; i < set.count && !target; ++i)
        if (set.objects[i].Marked() && set.objects[i].vertices.count > 0) target = &set.objects[i];
    if (!target) {
        CurrentState.SetMode(savedMode);
        return 0;
    }
    tVertexTable& t = target->vertices;
    const int n = t.count;
    std::vector<DWORD> saved(static_cast<size_t>(n));
    // Taken before the loop below borrows the selection state to show the groups.
    for (int j = 0; j < n; ++j) saved[static_cast<size_t>(j)] = t.items[j].flags;
    target->requireFlags = RQ_UPDATE | RQ_REFRESH;

    tUniterGroups groups = FindUniterGroups(t, SceneLength(settings.DistanceThreshold()), settings.AngleThreshold());
    std::vector<int>& group = groups.group;

    // Confirmation, group by group.
    int answer = 2;
    bool nothingFound = true;
    std::vector<bool> accepted(static_cast<size_t>(n), false);
    for (int r = 0; r < n && answer != 4; ++r) {
        // One member means a vertex with no partner, or a lone vertex whose record went to another
        // group; neither is worth a question.
        if (groups.members[static_cast<size_t>(r)] < 2) continue;
        nothingFound = false;
        t.UnSelectAll();
        if (settings.surpress) {
            accepted[static_cast<size_t>(r)] = true;
            continue;
        }
        for (int j = 0; j < n; ++j)
            if (group[static_cast<size_t>(j)] == r && Visible(t.items[j])) t.items[j].Select();
        // An earlier answer of 1 holds for all the groups that follow, without asking again.
        if (answer == 1) {
            accepted[static_cast<size_t>(r)] = true;
            continue;
        }
        Refresh(*target);
        toolcommon::Announce(params, PR_SELECTION_CHANGED);
        // The answers act as follows: 1 accepts this group and all later ones, 2 accepts this one,
        // 4 ends the run, 8 declines and disables the members, and anything else just declines.
        // Without an ask function each group is accepted.
        answer = ask ? ask(kUniteQuestion) : 2;
        accepted[static_cast<size_t>(r)] = answer == 1 || answer == 2;
        if (answer == 8)
            for (int j = 0; j < n; ++j)
                if (group[static_cast<size_t>(j)] == r) t.items[j].Disable();
    }
    CurrentState.SetMode(savedMode);
    t.UnSelectAll();
    // Answer 4 also drops the groups accepted before it, as nothing has been merged yet. Vertices
    // disabled by an earlier answer 8 stay disabled.
    if (nothingFound || answer == 4) {
        RestoreFlags(t, saved);
        return PR_SELECTION_CHANGED | PR_REBUILD;
    }
    if (!settings.surpress) {
        target->DoWhatRequire(RQ_NONE);
        toolcommon::Announce(params, PR_SELECTION_CHANGED);
    }

    // Declined groups dissolve; survivors get their new indices.
    for (int j = 0; j < n; ++j) {
        const int g = group[static_cast<size_t>(j)];
        if (g != j && !accepted[static_cast<size_t>(g)]) group[static_cast<size_t>(j)] = j;
    }
    std::vector<int> newIndex(static_cast<size_t>(n), -1);
    std::vector<bool> survives(static_cast<size_t>(n), false);
    for (int i = 0; i < n; ++i) survives[static_cast<size_t>(group[static_cast<size_t>(i)])] = true;
    // Survivors are numbered in ascending order: groups {0, 0, 2, 0} leave vertices 0 and 2, which
    // become 0 and 1, so m is 2.
    int m = 0;
    for (int j = 0; j < n; ++j)
        if (survives[static_cast<size_t>(j)]) newIndex[static_cast<size_t>(j)] = m++;

    // Every vertex has its own flags back, the disabled bit as the answers
    // left it; the block below holds the object so, after the questions, and
    // Undo keeps the vertices "No, disable them" disabled.
    RestoreFlags(t, saved);
    // With every group declined m equals n, and there is neither an undo block nor a rebuild.
    // Otherwise the backup has to come before the table is exchanged.
    if (m < n) {
        if (CurrentState.undoDepth > 0) Backup(BT_MESH, kUniteUndoName, 0, params);
        // The loop reads the old items throughout, also those of records further back, so the new
        // array is filled completely before t.Init and the change of pointer.
        tNormalVertex* fresh = new tNormalVertex[static_cast<size_t>(m)];
        for (int j = 0; j < n; ++j) {
            const int g = group[static_cast<size_t>(j)];
            tNormalVertex& out = fresh[newIndex[static_cast<size_t>(g)]];
            // The members of a group write the same slot in turn, so the last one supplies the
            // remaining fields while the record supplies position and normal.
            out = t.items[j];
            if (g != j) {
                out.position = t.items[g].position;  // records keep the positions before the run
                out.normal = t.items[g].normal;
            }
        }
        // Goes through the group to the record and from there to its new number: the groups {0, 0,
        // 2, 0} give {0, 0, 1, 0}.
        std::vector<int> oldToNew(static_cast<size_t>(n));
        for (int j = 0; j < n; ++j)
            oldToNew[static_cast<size_t>(j)] = newIndex[static_cast<size_t>(group[static_cast<size_t>(j)])];
        t.Init(0, 0);
        t.items = fresh;
        t.count = m;
        for (int f = 0; f < target->faces.count; ++f) {
            int* c = target->faces.items[f].vertexIndex;
            // Corner indices outside the old table are left as they are, since oldToNew has no
            // entry for them.
            for (int k = 0; k < 3; ++k)
                if (c[k] >= 0 && c[k] < n) c[k] = oldToNew[static_cast<size_t>(c[k])];
        }
        if (settings.calculate) {
            t.MarkAll();
            target->CalculateNormals(1, 0, 0);
        }
        // Runs after MarkAll, whose marks must not remain. Where several old vertices share a new
        // one, the flags of the last count, with the disabled bit the new vertex already has.
        for (int j = 0; j < n; ++j) {
            tNormalVertex& v = t.items[oldToNew[static_cast<size_t>(j)]];
            v.flags = (saved[static_cast<size_t>(j)] & ~EF_DISABLED) | (v.flags & EF_DISABLED);
        }
    }
    Refresh(*target);
    return PR_SELECTION_CHANGED;
}

// ---- the resident procedure ----

void RegisterResident(tProcParams* params, tProcedure proc) {
    if (!params || !params->procLists) return;
    // Message and name must be the same as in RemoveResident, which finds the entry by them.
    params->procLists->AddProc(HM_LBUTTONUP, kUniterProcName, nullptr, proc, nullptr, nullptr, params,
                               params->pluginInstance);
}

void RemoveResident(tProcParams* params) {
    if (!params || !params->procLists) return;
    params->procLists->RemoveProc(HM_LBUTTONUP, kUniterProcName, params);
}

namespace {

// The queued run of a resident call that wants to ask: the context object
// owns the queued call, so dropping it drops the call.
QObject* gQueueContext = nullptr;
// True from the posting of a run until it starts, so several mouse releases in a row lead to one
// run.
bool gQueued = false;

int AskModal(const char* text, tProcParams* params) {
    return AskUniterQuestion(text, 0x11111, params ? params->systemRequest : nullptr);
}

DWORD RunWithQuestions(tProcParams* params) {
    return PerformUniting(params, gSettings, [params](const char* text) { return AskModal(text, params); });
}

}  // namespace

bool RunQueuedUniting() {
    if (!gQueued) return false;
    // Cleared before the run, as the flag stands for the waiting only; a further call finds
    // nothing queued and returns false.
    gQueued = false;
    // The run takes the current parameters, because the pointer the resident call received may no
    // longer be valid once the event is over.
    tProcParams* params = &CurrentState.params;
    const DWORD r = RunWithQuestions(params);
    // Nobody receives a return value from a queued run, so it announces its result itself.
    if (r) toolcommon::Announce(params, r);
    return true;
}

void DropQueuedUniting() {
    gQueued = false;
    // A single-shot timer bound to a context object does not fire once that object is gone.
    // Clearing the pointer lets the next resident call create a new one.
    delete gQueueContext;
    gQueueContext = nullptr;
}

DWORD UniterResident(tProcParams* params) {
    if (!params) return 0;
    if (!CurrentState.IsLevel(LV_VERTICES) && !CurrentState.IsLevel(LV_EDGES)) return 0;
    // With no questions to ask the run needs no event loop, so it happens inside the event and its
    // result goes back to the caller.
    if (gSettings.surpress) return PerformUniting(params, gSettings, nullptr);
    // The questions are modal dialogs: they wait until the event that
    // brought us here has been dispatched.
    // Without an event loop there is nobody to ask, and nothing is queued.
    if (gQueued || !QCoreApplication::instance()) return 0;
    gQueued = true;
    if (!gQueueContext) gQueueContext = new QObject();
    QTimer::singleShot(0, gQueueContext, [] { RunQueuedUniting(); });
    return 0;
}

// ---- the menu procedure ----

DWORD UniterOnLoad(tProcParams* params, tProcedure residentProc) {
    if (!params || !params->app) return PR_MENU_ENABLED;
    const platform::Profile profile;
    gSettings = ReadUniterSettings(profile);
    if (gSettings.resident) RegisterResident(params, residentProc);
    return PR_MENU_ENABLED;
}

DWORD UniterUnload(tProcParams* params) {
    // Without an application UniterOnLoad has read nothing, and writing here would put the
    // defaults over the stored settings.
    if (!params || !params->app) return 0;
    platform::Profile profile;
    WriteUniterSettings(profile, gSettings);
    // The registered handler and a waiting call both lead into this plug-in, so neither may remain
    // after the unload.
    RemoveResident(params);
    DropQueuedUniting();
    return 0;
}

DWORD UniterActivate(tProcParams* params, tProcedure residentProc) {
    tUniterDialogHooks hooks;
    hooks.performEnabled = CurrentState.IsLevel(LV_VERTICES) || CurrentState.IsLevel(LV_EDGES);
    hooks.residentChanged = [residentProc](bool on) {
        if (on)
            RegisterResident(&CurrentState.params, residentProc);
        else
            RemoveResident(&CurrentState.params);
    };
    auto undoOnTop = [] {
        // Compares the text of the name, not its address. A missing stack or name gives false,
        // which is why the undo hook may use undoStack without a test of its own.
        const tUndoStack* u = CurrentState.params.undoStack;
        const char* name = u ? u->GetUndoName() : nullptr;
        return name && std::string(name) == kUniteUndoName;
    };
    hooks.perform = [undoOnTop] {
        RunWithQuestions(&CurrentState.params);
        toolcommon::Announce(&CurrentState.params, PR_SELECTION_CHANGED);
        // Tells whether a uniting is on top of the undo stack, which can also be an earlier one
        // when this run merged nothing.
        return undoOnTop();
    };
    hooks.undo = [undoOnTop] {
        // Checked again at the moment of the undo, so that a different step that has come on top
        // since is not undone from this dialog.
        if (undoOnTop()) CurrentState.params.undoStack->PerformUndo(&CurrentState.params);
        toolcommon::Announce(&CurrentState.params, PR_SELECTION_CHANGED);
        return undoOnTop();
    };
    RunUniterDialog(gSettings, hooks, params ? params->systemRequest : nullptr);
    return PR_REDRAW;
}

}  // namespace bendwork
