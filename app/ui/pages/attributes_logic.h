// "Attributes" (dialog 160) without its widgets: what is selected at the
// current level - name, counts, material, size, the hidden, disabled and
// miscellaneous flag states - and the states written back on OK.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/plugins/misc_flag_names.h"
#include "ui/pages/three_state.h"

class tMaterials;
class tObjectSet;

constexpr int IDD_ATTRIBUTES_PAGE = 160;
constexpr int IDC_ATTR_NAME = 1037;
constexpr int IDC_ATTR_VERTICES = 1042;
constexpr int IDC_ATTR_FACES = 1043;
constexpr int IDC_ATTR_HIDE = 1044;
constexpr int IDC_ATTR_DISABLE = 1045;
constexpr int IDC_ATTR_MATERIAL = 1073;
constexpr int IDC_ATTR_FLAG1 = 1053;
constexpr int IDC_ATTR_FLAG2 = 1054;
constexpr int IDC_ATTR_FLAG3 = 1055;
constexpr int IDC_ATTR_FLAG4 = 1057;
constexpr int IDC_ATTR_WIDTH = 1046;
constexpr int IDC_ATTR_HEIGHT = 1047;
constexpr int IDC_ATTR_LENGTH = 1048;
constexpr int IDC_ATTR_MEANING = 1199;
constexpr std::array<int, 4> kAttributeFlagIds = {IDC_ATTR_FLAG1, IDC_ATTR_FLAG2, IDC_ATTR_FLAG3, IDC_ATTR_FLAG4};

constexpr const char* kAttributesBranch = "Quillon\\Attributes";
constexpr const char* kAttributesPopups = "::/popups/attribdlg.txt";
constexpr const char* kMultipleMaterials = "<Multiple Materials>";
constexpr const char* kUnsupportedFlag = "< unsupported >";
constexpr int kMultipleMaterialsData = -1;

struct tMaterialItem {
    std::string text;
    int data = 0;  // material index, kMultipleMaterialsData for the mixed item
};

// What the page shows after set-up.
struct tAttributesView {
    std::string error;  // non-empty: the box to show; the sheet then ends with Cancel
    std::string name;
    bool nameEditable = false;
    int vertices = 0;
    int faces = 0;
    tThreeState hide = TS_UNCHECKED;
    tThreeState disable = TS_UNCHECKED;
    std::array<tThreeState, 4> misc{};
    std::vector<tMaterialItem> materials;
    int materialSelection = -1;  // item index
    bool materialsEnabled = false;
    std::array<std::string, 3> dimensions;  // x, y, z
};

// What the user left in the page.
struct tAttributesEdits {
    std::string name;
    tThreeState hide = TS_UNCHECKED;
    tThreeState disable = TS_UNCHECKED;
    std::array<tThreeState, 4> misc{};
    int materialData = kMultipleMaterialsData;  // item data of the material chosen
};

struct tFlagLabel {
    std::string text;
    bool enabled = false;
};

namespace qlm {

class CAttributesLogic {
public:
    // `unitFactor` scales the dimensions (GlobalResources.unitFactor).
    tAttributesView Setup(tObjectSet* objects, int level, const tMaterials* materials, float unitFactor);

    // The labels of Flag1-Flag4 for a "Meaningful for:" block at this level.
    std::array<tFlagLabel, 4> FlagLabels(const tMiscFlagNames& names) const;

    // OK: the edits go to every selected element of the level.
    void OnOK(const tAttributesEdits& edits);

    int Units() const { return units_; }

private:
    tObjectSet* objects_ = nullptr;
    int level_ = 0;       // the level scanned: objects, vertices or faces
    int labelLevel_ = 0;  // the level as given, which names the flags
    int units_ = 0;
};

}  // namespace qlm
