// Turns a loaded LightWave object into one scene object: the layers' points
// one after the other, as stored (no axis change), and each polygon of n
// corners as n - 2 triangles fanned from its first corner.  Points and
// lines give no face.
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
