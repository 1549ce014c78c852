// How a filter takes its arguments and hands objects, materials and textures
// over to the scene.
//
// The path arrives as a C text the filter copies.  Window and module handles
// are opaque; switching the resource module around a filter's dialogs is no
// work on this platform (the dialogs are built in code), so the module
// arguments are not needed by the helpers below.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class tObject;
class tObjectSet;
class CDirect3D;

// The filter's own copy of the path argument ("" for NULL).
std::string CopyFilterPath(const char* path);

// The file's folder: the path up to, not including, its last '\\' or '/';
// "" when the path has no separator after its first character.
std::string FilterFileFolder(const std::string& path);

// Adds the file's folder to the engine texture set's search paths, so that
// bare texture names are found beside the model.  Nothing for "" or NULL engine.
void AddFileFolderToTexturePaths(CDirect3D* engine, const std::string& path);

// Vertex normals of an imported object from its faces: every vertex selected,
// normals calculated (angle weighted) and normalised, the selection cleared.
// A face's normal is GetNormal of its corners in order (dravel/math.h), so the
// faces must wind as the program's facing rule says (stated at IsFaceVisible,
// dravel/view.h): corners clockwise seen from the side the face faces.  A face
// wound the other way gets vertex normals pointing into the model.
void CalculateImportedNormals(tObject& object);

// Hands a finished object to the set: require flags RQ_REBUILD, the set
// takes its content over (no copy of big meshes), the filter's object is
// destroyed.  Returns the new index
// (-1 for NULL object or set).
int HandOverObject(tObjectSet* objects, std::unique_ptr<tObject> object);

// The name the engine's texture set gives texture `index` (NULL when none).
const char* EngineTextureName(const CDirect3D& engine, int index);
