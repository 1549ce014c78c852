// Between a car's records and the scene.  The file's x axis is mirrored
// against the scene's, so file corners (A, B, C) are the face's (A, C, B);
// file vertices are relative to their part's position, scene vertices are in
// scene coordinates with the part's origin in the object's matrix.
#pragma once
#include <string>
#include <vector>

#include "highstakes/fce.h"

class tObjectSet;
class tUnDataSet;
class tUnrecognizedData;
class CDirect3D;

namespace highstakes {

constexpr const char* kDummyPrefix = "Dummy:";
constexpr const char* kDamagedMark = "[D]";
constexpr int kColourRecordId = 2;

// The texture base name: the path without its file name's extension (the
// text from the last '.' after the last separator); the whole path when the
// file name has none.
std::string TextureBaseName(const std::string& path);
// The Targa file of a texture page: base name, page (two digits at least), ".tga".
std::string PageTextureName(const std::string& baseName, unsigned page);

// Adds the car to the set: a hidden marker per dummy, then per part its
// object and, with `damaged`, its hidden "[D]" copy.  One material per
// texture page used, textures named from `baseName`.  A part without
// triangles adds no object; the names of those left out are returned.
std::vector<std::string> AddCarToScene(const fce::Car& car, bool damaged, const std::string& baseName,
                                       tObjectSet& objects, CDirect3D& engine);

// The document's record of the colours read from the file at `path`.
void AddColourRecord(tUnDataSet& data, const std::string& path, const fce::FceColourRecord& colours);
// The eight colours of the default set.
fce::FceColourRecord DefaultColours();
// The colours of a document record: its bytes as far as it has them (at
// most the record's size), the rest zero.
fce::FceColourRecord ColoursOfRecord(const tUnrecognizedData* record);

// What an export met that the user is told about.
struct ExportNotes {
    int facelessParts = 0;        // parts without faces (written all the same)
    bool tooManyDummies = false;  // dummies beyond 16 were left out
};

// The car of the set's objects.  False with `error` for a scene the file
// cannot hold (more than 64 parts, a face corner outside its object).
bool BuildCar(const tObjectSet& objects, const CDirect3D& engine, uint32_t version, const fce::FceColourRecord& colours,
              fce::Car& car, ExportNotes& notes, std::string& error);

}  // namespace highstakes
