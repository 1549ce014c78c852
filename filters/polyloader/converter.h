// Turns a loaded LightWave object into one scene object: the layers' points
// one after the other, and each polygon of n corners as n - 2 triangles
// fanned from its first corner.  Points and lines give no face.
//
// LightWave's axes are left-handed (x right, y up, z away from the viewer),
// the scene's right-handed, so a point (x, y, z) comes in as (x, y, -z): the
// shape the file describes, not its mirror image.  Both take the side a
// polygon's corners run clockwise on as its front, so the corner order stays
// and a closed object faces out.  The file carries no vertex normals; they
// are computed from the faces.
#pragma once
#include <memory>
#include <string>

#include "polyloader/lwo.h"

class tObject;

namespace polyloader {

struct Counts {
    long vertices = 0;
    long polygons = 0;   // as the file holds them
    long triangles = 0;  // faces made
};

Counts CountLightWaveObject(const LwoObject& object);

// The object named `name`; its bounding box refreshed.
std::unique_ptr<tObject> BuildSceneObject(const LwoObject& object, const std::string& name);

}  // namespace polyloader
