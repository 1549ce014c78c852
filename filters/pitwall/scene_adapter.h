// Between the ".gp4" records and the scene: the file's x axis is the scene's
// mirrored (x of positions, normals and box corners negated both ways), file
// texture v is 1 - v in the scene.
#pragma once
#include <string>

#include "pitwall/gp4.h"

class tObjectSet;
class CDirect3D;

namespace pitwall {

// The name of the material made for a texture of the file: its extension
// replaced as a whole by "TGA" (".TEX" becomes ".TGA", ".bmp" becomes
// ".tga": the case follows the old extension's), or ".TGA" appended when it
// has none.
std::string TgaTextureName(const std::string& name);

// One material per texture name of the file, then one object per group of
// each mesh block that has triangles.  The file must have passed the
// reader's checks.
void AddGp4Scene(const gp4::File& file, tObjectSet& objects, CDirect3D& engine);

// True when AddGp4Scene would add at least one object: some group of a mesh
// block names triangles.
bool Gp4FileHasObjects(const gp4::File& file);

// The whole scene as one version-7 file with one mesh block, with a planar
// light-map projection over the scene's box.  False with `error` when a face
// uses a vertex its object lacks.
bool BuildGp4File(const tObjectSet& objects, const CDirect3D& engine, gp4::File& file, std::string& error);

}  // namespace pitwall
