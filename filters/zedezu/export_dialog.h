// The export configuration dialog (dialog 101): its logic as a plain class
// the tests drive, and the dialog that shows it.
#pragma once
#include <string>
#include <vector>

#include "sdk/procparams.h"
#include "zedezu/vehicle_export.h"

class QWidget;
class tObjectSet;
class CDirect3D;

namespace zedezu {

constexpr int IDD_ZEDEZU_EXPORT = 101;
constexpr int IDC_PART = 1004, IDC_KIND = 1005, IDC_FILE_NAME = 1006, IDC_LOD = 1011, IDC_INSTANCE = 1012,
              IDC_LOD_AVAILABLE = 1013, IDC_SHADOW = 1014, IDC_AVAILABLE = 1015, IDC_ADD = 1016;

// Which controls of the part and slot view are enabled.
struct ExportEnabling {
    bool fileName = false, lod = false, lodAvailable = false, instance = false, shadow = false;
};

class ExportConfig {
public:
    explicit ExportConfig(std::vector<ExportPart> parts) : parts_(std::move(parts)) {}

    const std::vector<ExportPart>& Parts() const { return parts_; }
    // Parts in list order: the most recently created first.
    std::vector<int> ListOrder() const;
    ExportPart* Current() { return part_ >= 0 ? &parts_[size_t(part_)] : nullptr; }
    int Slot() const { return slot_; }

    void ChoosePart(int index);  // also selects slot 0
    void ChooseSlot(int slot);
    void SetKind(int kind);
    void SetAvailable(bool on);
    void SetFileName(const std::string& text);  // cut to 31 characters
    void SetInstance(int listIndex);            // 0 = none, else object index + 1
    void SetShadow(int listIndex);
    // Adds a part of kind FFF and chooses it; returns its index.
    int AddPart(const std::string& name);
    // The enabling with the "This LOD is available" box as shown.
    ExportEnabling Enabling(bool lodBoxTicked) const;

private:
    std::vector<ExportPart> parts_;
    int part_ = -1;
    int slot_ = 0;
};

// Runs the dialog for the chosen file; on Export writes the vehicle's
// files.  Cancel writes nothing.
void RunExportDialog(const std::string& chosenPath, QWidget* frame, tObjectSet& objects, CDirect3D& engine,
                     tSystemRequest request);

}  // namespace zedezu
