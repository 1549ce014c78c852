/*
 * Turns clicks in an editing view into new scene objects. CurrentState carries the progress
 * between calls: a PreMode sets it to idle, each accepted click moves it one step on, and the last
 * click measures the size, builds the object and hands it to Finish. Except for the cube, the last
 * click first asks for a name and counts through AskCounts. Torus and tube keep their earlier
 * clicks in Clicks(), while the two-click tools read the centre back from pressPoint. The
 * mouse-move handlers read the same state to choose what rubber band to draw.
 */
#include "primitives/logic/tools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "dravel/global.h"
#include "dravel/objectset.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "dravel/view.h"
#include "fennick/dc.h"
#include "fennick/splinedraw.h"
#include "platform/prompt.h"
#include "primitives/logic/shapes.h"
#include "sdk/requests.h"
#include "sdk/results.h"

namespace primitives {

const char* const kTooManySubdivisions =
    "Too many subdivisions: the object would have more than 16777216 vertices or faces.";

namespace {

constexpr DWORD kCancelled = PR_VIEW_ONLY | PR_REDRAW;
constexpr DWORD kRubberBand = PR_OVERLAY | PR_NO_HOVER;
// Half the cube's edge per unit of click distance, 1 / 1.42. A face's corner then lies 0.704 *
// 1.414 = 0.996 of the distance from the centre, so almost as far out as the cursor.
constexpr float kCubeHalf = 0.70422536f;
// The name request passes the buffer's address without a length, so the side that answers it has
// to keep to this size.
constexpr int kNameSize = 64;

// Clicks of the three- and four-click tools, kept between clicks.
struct tClicks {
    // Scene coordinates; the centres are stored because pressPoint moves on with each further
    // click.
    tPOINT torusCentre = {0, 0, 0};
    float torusMajor = 0;
    float torusMinor = 0;
    tPOINT tubeCentre = {0, 0, 0};
    float tubeA = 0;
    float tubeB = 0;
    float tubeLength = 0;
};
// One instance serves every view. Its fields mean something only together with CurrentState: a new
// creation overwrites them step by step, so values left by an abandoned one are not used.
tClicks& Clicks() {
    static tClicks clicks;
    return clicks;
}

uintptr_t W(const void* p) { return reinterpret_cast<uintptr_t>(p); }

bool HasHost(const tProcParams* p) { return p && p->systemRequest; }

// Covers what the click and move handlers dereference unasked. The dc, mousePoint and objectSet
// are not covered and are tested where they are used.
bool Usable(const tProcParams* p) {
    return p && p->view && p->cursorPoint && p->pressPoint && p->view->viewMode != VM_UVMAPPER;
}

// The value and the bar number travel by address, valid only during the call. Bars count from 1
// here, and bar 1 is requested with 0 in place of an address.
void SetBar(tProcParams* p, const char* label, int value, int bar) {
    if (!HasHost(p)) return;
    p->systemRequest(SR_SET_BAR, 0, W(label), W(&value), bar > 1 ? W(&bar) : 0);
}

// Counts bars from 0, unlike SetBar. The cast through DWORD keeps the low 32 bits, so a negative
// entry such as -3 comes back as -3 and can be raised to its minimum later.
int BarValue(tProcParams* p, int index) {
    if (!HasHost(p)) return 0;
    return static_cast<int>(static_cast<DWORD>(p->systemRequest(SR_GET_BAR_VALUE, 0, 0, W(&index), 0)));
}

// The name dialog with the name and the counts; true on OK.
bool AskName(tProcParams* p, char (&name)[kNameSize], int* first, int* second) {
    // The host writes the name and counts back through these pointers; second is null for a shape
    // with one count.
    if (!HasHost(p)) return false;
    return p->systemRequest(SR_NAME_OBJECT, W(p->objectSet), W(name), W(first), W(second)) == 1;
}

void Message(const char* text) { platform::appMessageBox(text, MB_OK); }

// One undoable creation: the snapshot, then the copy into the scene.
DWORD Finish(tProcParams* p, const char* undoName, const tObject& o) {
    // Idle comes first, so the tool is ready for a new object even when there is no object set to
    // add to.
    CurrentState.SetState(ST_IDLE);
    if (!p->objectSet) return 0;
    // The snapshot has to precede AddObject, or undo would return to a scene that already holds
    // the object.
    Backup(BT_CREATE, undoName, 0, p);
    p->objectSet->AddObject(&o);
    return PR_REDRAW;
}

// Pixels of a scene length in the view.
float LengthInPixels(const qlmViewDescriptor& v, float d, float divisor = 1.0f) {
    if (v.viewMode == VM_USER) {
        const float height = static_cast<float>(v.rect.bottom - v.rect.top);
        // The factor is 1 / 360: degrees to radians and halved. With a field of view of 90 the
        // tangent is 1, so at height 300 and scale 3 a length of 1 gives 300 / 6 = 50 pixels.
        const float t = std::tan(v.engineState.fieldOfView * static_cast<float>(M_PI) * 0.0027777778f);
        const float denominator = t * v.scale * 2.0f * divisor;
        return denominator != 0 ? d * height / denominator : 0;
    }
    // Here the scale is pixels per scene unit: 0.5 at scale 100 is 50 pixels.
    return d * v.scale / divisor;
}

POINT PixelOf(const tProcParams* p, const tPOINT& q) { return ConvertToScreen(q.x, q.y, q.z, p->view); }

void Circle(tProcParams* p, const POINT& at, float radius) {
    // Converting a float outside int's range is undefined, so NaN, infinite and huge radii are
    // dropped before the cast.
    if (!p->dc || !std::isfinite(radius) || radius > 1e6f) return;
    SelectRubberBand(*p->dc);
    const int r = static_cast<int>(radius);
    p->dc->Ellipse(at.x - r, at.y - r, at.x + r, at.y + r);
    p->dc->SetPen(0);
}

// Counts from the bars through the name dialog, raised to their minimums
// and checked; false when abandoned (after the message for counts that
// do not fit).
template <class CountsOf>
bool AskCounts(tProcParams* p, char (&name)[kNameSize], int* first, int minFirst, int* second, int minSecond,
               CountsOf counts) {
    *first = BarValue(p, 0);
    if (second) *second = BarValue(p, 1);
    if (!AskName(p, name, first, second)) return false;
    *first = std::max(*first, minFirst);
    // Raised after the dialog, since its answer may be below the minimum too: a cylinder answered
    // with 2 and -3 is built with 3 and 0.
    if (second) *second = std::max(*second, minSecond);
    // The callers' lambdas capture the counts by reference, so this checks the raised values, not
    // the ones from the bars.
    if (!counts().Fits()) {
        Message(kTooManySubdivisions);
        return false;
    }
    return true;
}

// Taking the array by reference keeps sizeof at 64; a plain pointer would give the pointer's size.
void InitName(char (&name)[kNameSize], const char* text) { std::snprintf(name, sizeof name, "%s", text); }

// Cylinder and cone stand up along the view's depth axis: the global
// centre point is their centre while they turn.
void OrientColumn(tProcParams* p, tObject& o, const tPOINT& c) {
    Axis = c;
    OrientForView(o, tOrientation::Column, p->view->viewMode, c, p->view);
}

// The second click of the two-click tools: the centre is the first click.
enum class tRound { Sphere, Cylinder, Cone };

DWORD SecondRoundClick(tProcParams* p, tRound kind) {
    // During the second click pressPoint still holds the first one.
    const tPOINT c = *p->pressPoint;
    const float r = Dist3D(*p->cursorPoint, c);
    const char* tooSmall = kind == tRound::Sphere     ? kTooSmallSphere
                           : kind == tRound::Cylinder ? kTooSmallCylinder
                                                      : kTooSmallCone;
    // Written as a negation so that NaN is refused as well. The state stays at ST_STEP1, so the
    // next click tries the size again.
    if (!(r >= MINFLOAT)) {
        Message(tooSmall);
        return 0;
    }
    const DWORD cancelled = kind == tRound::Cone ? 0 : kCancelled;
    char name[kNameSize];
    int a = 0, b = 0;
    switch (kind) {
        case tRound::Sphere: {
            InitName(name, "Sphere");
            if (!AskCounts(p, name, &a, 4, &b, 4, [&] { return SphereCounts(a, b); })) break;
            return Finish(p, "Create Sphere", BuildSphere(name, c, r, a, b));
        }
        case tRound::Cylinder: {
            InitName(name, "Cylinder");
            if (!AskCounts(p, name, &a, 3, &b, 0, [&] { return CylinderCounts(a, b); })) break;
            tObject o = BuildCylinder(name, c, r, a, b);
            OrientColumn(p, o, c);
            return Finish(p, "Create Cylinder", o);
        }
        case tRound::Cone: {
            InitName(name, "Cone");
            if (!AskCounts(p, name, &a, 3, nullptr, 0, [&] { return ConeCounts(a); })) break;
            tObject o = BuildCone(name, c, r, a);
            OrientColumn(p, o, c);
            return Finish(p, "Create Cone", o);
        }
    }
    // Reached only through the breaks above, when AskCounts gave up; a finished object returns
    // through Finish.
    CurrentState.SetState(ST_IDLE);
    return cancelled;
}

// The first click stores nothing but the step, as the centre is read from pressPoint later.
DWORD RoundClick(tProcParams* p, tRound kind) {
    if (!Usable(p)) return 0;
    if (CurrentState.IsState(ST_IDLE)) {
        CurrentState.SetState(ST_STEP1);
        return 0;
    }
    return SecondRoundClick(p, kind);
}

}  // namespace

// Leaves the bars alone, so a right click in a two-click tool keeps the counts already entered
// there.
DWORD CubePreMode(tProcParams*) {
    CurrentState.SetState(ST_IDLE);
    return 0;
}

// Bar 1 becomes the first count and bar 2 the second in AskCounts, so the order here must match
// the arguments of BuildSphere.
DWORD SpherePreMode(tProcParams* p) {
    CurrentState.SetState(ST_IDLE);
    SetBar(p, " Parallels", 16, 1);
    SetBar(p, " Medians", 8, 2);
    return 0;
}

DWORD CylinderPreMode(tProcParams* p) {
    CurrentState.SetState(ST_IDLE);
    SetBar(p, " Sides", 16, 1);
    SetBar(p, " Segments", 1, 2);
    return 0;
}

DWORD ConePreMode(tProcParams* p) {
    CurrentState.SetState(ST_IDLE);
    SetBar(p, " Segments", 16, 1);
    return 0;
}

DWORD TorusPreMode(tProcParams* p) {
    CurrentState.SetState(ST_IDLE);
    SetBar(p, " Straight", 8, 1);
    SetBar(p, " Cross", 16, 2);
    return 0;
}

DWORD TubePreMode(tProcParams* p) {
    CurrentState.SetState(ST_IDLE);
    SetBar(p, " Circle-rays", 16, 1);
    SetBar(p, " Cross Seg.", 4, 2);
    return 0;
}

DWORD CubeOnLButtonDown(tProcParams* p) {
    if (!Usable(p)) return 0;
    if (CurrentState.IsState(ST_IDLE)) {
        CurrentState.SetState(ST_STEP1);
        return 0;
    }
    const tPOINT c = *p->pressPoint;
    const float h = Dist3D(*p->cursorPoint, c) * kCubeHalf;
    if (!(h >= MINFLOAT)) {
        Message(kTooSmallCube);
        return 0;
    }
    return Finish(p, "Create Cube", BuildCube("Cube", c, h));
}

DWORD SphereOnLButtonDown(tProcParams* p) { return RoundClick(p, tRound::Sphere); }
DWORD CylinderOnLButtonDown(tProcParams* p) { return RoundClick(p, tRound::Cylinder); }
DWORD ConeOnLButtonDown(tProcParams* p) { return RoundClick(p, tRound::Cone); }

// Three clicks: centre, major radius, minor radius. At 100 pixels per unit, clicks at x = 150, 250
// and 270 give a major radius of 1 and a minor one of 0.2.
DWORD TorusOnLButtonDown(tProcParams* p) {
    if (!Usable(p)) return 0;
    tClicks& k = Clicks();
    if (CurrentState.IsState(ST_IDLE)) {
        k.torusCentre = *p->cursorPoint;
        CurrentState.SetState(ST_STEP1);
        return 0;
    }
    if (CurrentState.IsState(ST_STEP1)) {
        k.torusMajor = Dist3D(*p->cursorPoint, k.torusCentre);
        CurrentState.SetState(ST_STEP2);
        return 0;
    }
    // Measured from the second click, which pressPoint holds by now, not from the centre.
    k.torusMinor = Dist3D(*p->cursorPoint, *p->pressPoint);
    // Set before the dialog, so each way out below leaves the tool idle.
    CurrentState.SetState(ST_IDLE);
    char name[kNameSize];
    InitName(name, "Torus");
    int a = 0, s = 0;
    if (!AskCounts(p, name, &a, 3, &s, 4, [&] { return TorusCounts(a, s); })) return kCancelled;
    tObject o = BuildTorus(name, k.torusCentre, k.torusMajor, k.torusMinor, a, s);
    OrientForView(o, tOrientation::Ring, p->view->viewMode, k.torusCentre, p->view);
    return Finish(p, "Create Torus", o);
}

// Four clicks, the last three all measured from the centre: x = 150, 200, 250 and 350 at 100
// pixels per unit give 0.5, 1 and a length of 2.
DWORD TubeOnLButtonDown(tProcParams* p) {
    if (!Usable(p)) return 0;
    tClicks& k = Clicks();
    const float d = Dist3D(*p->cursorPoint, k.tubeCentre);
    if (CurrentState.IsState(ST_IDLE)) {
        k.tubeCentre = *p->cursorPoint;
        CurrentState.SetState(ST_STEP1);
        return 0;
    }
    if (CurrentState.IsState(ST_STEP1)) {
        k.tubeA = d;
        CurrentState.SetState(ST_STEP2);
        return 0;
    }
    if (CurrentState.IsState(ST_STEP2)) {
        k.tubeB = d;
        CurrentState.SetState(ST_STEP3);
        return 0;
    }
    k.tubeLength = d;
    CurrentState.SetState(ST_IDLE);
    char name[kNameSize];
    InitName(name, "Tube");
    int q = 0, segments = 0;
    if (!AskCounts(p, name, &q, 4, &segments, 0, [&] { return TubeCounts(q, segments); })) return kCancelled;
    tObject o = BuildTube(name, k.tubeCentre, k.tubeA, k.tubeB, k.tubeLength, q, segments);
    OrientForView(o, tOrientation::Tube, p->view->viewMode, k.tubeCentre, p->view);
    return Finish(p, "Create Tube", o);
}

DWORD CubeOnMouseMove(tProcParams* p) {
    if (!Usable(p) || !CurrentState.IsState(ST_STEP1)) return 0;
    if (p->dc) {
        const POINT c = PixelOf(p, *p->pressPoint);
        const float d = Dist3D(*p->cursorPoint, *p->pressPoint);
        // 2.84 / 2 = 1.42 divides by what kCubeHalf multiplies with, so both branches show the
        // cube's size.
        const float h = p->view->viewMode == VM_USER ? LengthInPixels(*p->view, d, 2.84f / 2.0f)
                                                     : LengthInPixels(*p->view, d * kCubeHalf);
        if (std::isfinite(h) && h < 1e6f) {
            const int s = static_cast<int>(h);
            DrawRubberRectangle(*p->dc, c.x - s, c.y - s, c.x + s, c.y + s);
        }
    }
    return kRubberBand;
}

DWORD RoundOnMouseMove(tProcParams* p) {
    if (!Usable(p) || !CurrentState.IsState(ST_STEP1)) return 0;
    Circle(p, PixelOf(p, *p->pressPoint), LengthInPixels(*p->view, Dist3D(*p->cursorPoint, *p->pressPoint)));
    return kRubberBand;
}

DWORD TorusOnMouseMove(tProcParams* p) {
    if (!Usable(p)) return 0;
    const bool step1 = CurrentState.IsState(ST_STEP1), step2 = CurrentState.IsState(ST_STEP2);
    if (!step1 && !step2) return 0;
    Circle(p, PixelOf(p, *p->pressPoint), LengthInPixels(*p->view, Dist3D(*p->cursorPoint, *p->pressPoint)));
    // In the second step pressPoint is the second click, so the circle above shows the minor
    // radius and this one the fixed major radius.
    if (step2) Circle(p, PixelOf(p, Clicks().torusCentre), LengthInPixels(*p->view, Clicks().torusMajor));
    return kRubberBand;
}

DWORD TubeOnMouseMove(tProcParams* p) {
    if (!Usable(p) || CurrentState.IsState(ST_IDLE)) return 0;
    tClicks& k = Clicks();
    const float d = Dist3D(*p->cursorPoint, k.tubeCentre);
    // The moves write the radius being dragged into the shared clicks; the click that ends the
    // step overwrites it with its own distance.
    if (CurrentState.IsState(ST_STEP1)) k.tubeA = d;
    if (CurrentState.IsState(ST_STEP2)) k.tubeB = d;
    const POINT c = PixelOf(p, k.tubeCentre);
    Circle(p, c, LengthInPixels(*p->view, k.tubeA));
    if (CurrentState.IsState(ST_STEP2) || CurrentState.IsState(ST_STEP3))
        Circle(p, c, LengthInPixels(*p->view, k.tubeB));
    // The length is shown as a line in pixels from the centre to the mouse.
    if (CurrentState.IsState(ST_STEP3) && p->dc && p->mousePoint) {
        DrawRubberLine(*p->dc, c, *p->mousePoint);
    }
    return kRubberBand;
}

DWORD CancelWithRedraw(tProcParams*) {
    CurrentState.SetState(ST_IDLE);
    return kCancelled;
}

}  // namespace primitives
