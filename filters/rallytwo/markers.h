// The companion file's points in the scene: each dummy and camera is a
// hidden marker object ("Dummy:" or "Camera:" and its two-letter code)
// linked to the model's root part.
#pragma once
#include <string>

#include "rallytwo/cin.h"
#include "sdk/procparams.h"

class tObjectSet;
class CDirect3D;

namespace rallytwo {

// The four glow materials, then a marker per dummy and per camera, each
// linked to `parent` ("" links nothing).
void AddCinMarkers(const cin::File& file, tObjectSet& objects, CDirect3D& engine, const std::string& parent,
                   tSystemRequest request);

// The companion file of the scene's markers: the objects whose lower-cased
// names begin with "dummy" (in set order) and the cameras "camera?ho",
// "camera?bu" and "camera?re"; a missing camera is (0, 0, 0).
cin::File BuildCinFile(const tObjectSet& objects);

}  // namespace rallytwo
