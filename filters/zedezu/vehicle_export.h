// Export of Zedezu vehicles.  A ".fff" path writes one chosen object; any
// other path is the vehicle's placement list, and the export dialog groups
// the scene's objects into parts with five level-of-detail levels and writes
// their FFF meshes, .gem lists and physics pair beside it.  File names made
// from object and part names are one file name in the chosen file's folder.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "dravel/math.h"
#include "sdk/procparams.h"

class QWidget;
class tObject;
class tObjectSet;
class CDirect3D;

namespace zedezu {

enum ExportKind : int { KIND_FFF = 0, KIND_GEM = 1, KIND_VHD = 2 };
constexpr int kSlots = 5;
// Level-of-detail numbers of the levels "Maximum" ... "Minimum".
constexpr std::array<uint16_t, kSlots> kSlotNumbers = {2, 6, 16, 64, 127};

struct ExportSlot {
    uint16_t available = 0;
    uint16_t number = 2;
    uint16_t instance = 0;  // 1-based object index, 0 none
    uint16_t shadow = 0;
};

struct ExportPart {
    std::string name;  // the part word the objects were grouped by
    int kind = KIND_GEM;
    int available = 1;
    std::string fileName;  // at most 31 characters
    std::array<ExportSlot, kSlots> levels;
};

// The object's name after the first ")", cut at the first "{" and ":".
std::string DisplayName(const char* name);
// The digits after the last ":" (4 without one).
int LodNumberOf(const char* name);
int SlotOfLod(int number);
// The parts of the scene's objects, in the order they were met.
std::vector<ExportPart> GroupSceneObjects(const tObjectSet& objects);
ExportPart NewFffPart(const std::string& name);

// The files of one vehicle export: file name (in the chosen folder) and
// bytes, the placement list under the chosen file's own name.
struct ExportFiles {
    std::map<std::string, std::string> files;
    std::vector<std::string> notes;  // what could not be written, and why
    bool refused = false;            // nothing to write: `files` is empty, the first note says why
};
ExportFiles BuildVehicleExport(std::vector<ExportPart> parts, const tObjectSet& objects, const CDirect3D& engine,
                               const std::string& chosenPath);
// One information box for what an export left out, when there is anything;
// `nothingWritten` when the export wrote no file.
void ShowExportNotes(QWidget* frame, const std::vector<std::string>& notes, bool nothingWritten = false);
// Writes the files beside the chosen file; notes what failed.
void WriteExportFiles(const std::string& chosenPath, ExportFiles& files);

// The Export entry's work (the result word is the caller's).
void ExportVehicleFile(const std::string& path, QWidget* frame, tObjectSet& objects, CDirect3D& engine,
                       tSystemRequest request);

// The FFF bytes of one object (see BuildFffMesh); false, with the reason as
// the last note, for an object without faces, one holding a number that is
// not finite, or a mesh that does not fit the format.
bool FffBytesOf(const tObject& object, const tObject* reference, const CDirect3D& engine, tPOINT* pivot,
                std::vector<uint8_t>& bytes, std::vector<std::string>& notes);

}  // namespace zedezu
