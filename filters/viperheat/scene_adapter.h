// The mod image in the scene: the numbered groups as objects named
// "<file>[<group>]" and the marker records as marker objects named
// "<file>:<marker>"; the file's x axis is mirrored.
#pragma once
#include <string>
#include <vector>

#include "viperheat/mod_file.h"

class tObjectSet;
class CDirect3D;

namespace viperheat {

enum Game { kViperRacing = 0, kNascarHeat = 1 };

// The base name of imported objects: the path lower-cased, without folder
// and without its last four characters, cut so that a group mark ("[99]")
// still fits an object name.
std::string ImportBaseName(const std::string& path);

// True when the image gives at least one object: a group with vertices and
// triangles, or a marker.
bool ImageBuildsAnObject(const modfile::Image& image);

// Adds one material per part, the groups' objects (groups 12 and above
// hidden) and the markers.
void AddModImage(const modfile::Image& image, const std::string& baseName, tObjectSet& objects, CDirect3D& engine);

// The images of the objects selected in set order, one per base name (the
// name before its first "["): the groups 0 to 60 of that name, written
// groups are unselected as they are taken.  False (with the reason) when a
// car does not fit the layout or holds neither faces nor markers.
bool BuildModImages(tObjectSet& objects, const CDirect3D& engine, Game game, std::vector<uint8_t>& bytes,
                    std::string& error);

}  // namespace viperheat
