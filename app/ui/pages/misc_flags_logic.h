// "Misc." (dialog 182) without its widgets: the four miscellaneous values
// of the selected elements at the current level, edited bit by bit, and at
// the faces level their custom rendering flags.  Edits stay in the page's
// copies until OK writes them back.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "sdk/types.h"
#include "ui/pages/three_state.h"

class tAbstract;
class tFace;
class tObjectSet;

constexpr int IDD_MISC_FLAGS_PAGE = 182;
constexpr int IDC_MISC_VALUE_INDEX = 1142;
constexpr int IDC_MISC_TREAT_AS = 1100;
constexpr int IDC_MISC_FIRST_BIT = 1101;  // 1101-1132: bits 0-31
constexpr int IDC_MISC_LONG = 1139;
constexpr int IDC_MISC_DWORD = 1141;
constexpr int IDC_MISC_FLOAT = 1140;
constexpr int IDC_MISC_WORD1 = 1137;
constexpr int IDC_MISC_WORD2 = 1138;
constexpr int IDC_MISC_BYTE1 = 1133;  // 1133-1136
constexpr int IDC_MISC_CULL = 1156;
constexpr int IDC_MISC_SEMI_TRANSPARENT = 1155;
constexpr int IDC_MISC_NO_TRANSPARENCY = 1159;
constexpr int IDC_MISC_NO_BLEND = 1160;
constexpr int IDC_MISC_HIGH_BLEND = 1161;
constexpr int IDC_MISC_WRAP_X = 1157;
constexpr int IDC_MISC_WRAP_Y = 1158;

constexpr const char* kMiscFlagsBranch = "Quillon\\Miscellaneous";
constexpr const char* kMiscFlagsPopups = "::/popups/flagsdlg.txt";
constexpr const char* kMiscFlagsTopic = "::/html/working/dialogs/miscflags.htm";

// Face render flag bits the page edits.
constexpr DWORD RF_CULL_MASK = 0x3;  // 0 default, 1 clockwise, 2 none
constexpr DWORD RF_SEMI_TRANSPARENT = 0x10;
constexpr DWORD RF_NO_BLEND = 0x20;
constexpr DWORD RF_HIGH_BLEND = 0x40;
constexpr DWORD RF_NO_TRANSPARENCY = 0x80;
// The four flag boxes in the order semi-transparent, no transparency, don't
// blend, high blending (ids 1155, 1159, 1160, 1161).
constexpr std::array<DWORD, 4> kRenderFlagBits = {RF_SEMI_TRANSPARENT, RF_NO_TRANSPARENCY, RF_NO_BLEND, RF_HIGH_BLEND};

// "Cull:" items.
enum tCullChoice : int { CULL_CURRENT = 0, CULL_DEFAULT = 1, CULL_CW = 2, CULL_NONE = 3 };
// The "Treat AS:" item the page stays on.
constexpr int kTreatAsBits = 5;

// What the boxes show for the value shown.
struct tMiscFlagsView {
    std::array<tThreeState, 32> bits{};
    std::array<tThreeState, 4> renderFlags{};
    int cull = CULL_CURRENT;
};

namespace qlm {

class CMiscFlagsLogic {
public:
    // Set-up: the elements in scan order and copies of their values.
    void Setup(tObjectSet* objects, int level);

    int ElementCount() const { return int(elements_.size()); }
    bool FacesLevel() const { return faces_; }
    int Shown() const { return shown_; }
    tMiscFlagsView Show() const;
    // The user's boxes into the copies: bit boxes only while "Treat AS:"
    // shows the bit sequence; at the faces level the rendering controls.
    void Apply(const tMiscFlagsView& edits, int treatAs = kTreatAsBits);
    // "FLAG:" selection change (after Apply).
    void SetShown(int index);
    // OK (after Apply): the copies go back to the elements.
    void WriteBack();
    void Clear();

    DWORD Value(int element, int index) const { return values_[size_t(element)][size_t(index)]; }
    DWORD RenderFlags(int element) const { return renderFlags_[size_t(element)]; }

private:
    std::vector<tAbstract*> elements_;
    std::vector<tFace*> faceElements_;
    std::vector<std::array<DWORD, 4>> values_;
    std::vector<DWORD> renderFlags_;
    bool faces_ = false;
    int shown_ = 0;
};

}  // namespace qlm

// The "Long Int:" field's own filter: digits only, with a leading "-" when
// the text had one anywhere.
std::string FilterLongIntText(const std::string& text);
