// The creation tools of the toolbar "Geometry": left clicks in an editing
// view fix a centre and radii (rubber circles follow the mouse), the name
// and the subdivision counts are confirmed in the host's object-name
// dialog, and the object is added as one undoable creation.
#pragma once
#include "sdk/procparams.h"

namespace primitives {

// The messages of a size that is too small, and of counts an object cannot hold.
inline constexpr const char* kTooSmallCube = "Too small cube!";
inline constexpr const char* kTooSmallSphere = "Too small sphere!";
inline constexpr const char* kTooSmallCylinder = "Too small Cylinder!";
inline constexpr const char* kTooSmallCone = "Too small Cone!";
extern const char* const kTooManySubdivisions;

// PreModes: the step back to idle and the numeric bars labelled.
DWORD CubePreMode(tProcParams* p);  // also the right click of the two-click tools
DWORD SpherePreMode(tProcParams* p);
DWORD CylinderPreMode(tProcParams* p);
DWORD ConePreMode(tProcParams* p);
DWORD TorusPreMode(tProcParams* p);
DWORD TubePreMode(tProcParams* p);

DWORD CubeOnLButtonDown(tProcParams* p);
DWORD SphereOnLButtonDown(tProcParams* p);
DWORD CylinderOnLButtonDown(tProcParams* p);
DWORD ConeOnLButtonDown(tProcParams* p);
DWORD TorusOnLButtonDown(tProcParams* p);
DWORD TubeOnLButtonDown(tProcParams* p);

// Rubber bands while a creation is in progress.
DWORD CubeOnMouseMove(tProcParams* p);
DWORD RoundOnMouseMove(tProcParams* p);  // Sphere, Cylinder and Cone
DWORD TorusOnMouseMove(tProcParams* p);
DWORD TubeOnMouseMove(tProcParams* p);

// A right click abandons the torus or tube in progress.
DWORD CancelWithRedraw(tProcParams* p);

}  // namespace primitives
