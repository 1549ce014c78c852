// "Material Editor" (template 175) without its widgets: the engine's
// material records edited in place, the lists of the expert and the plain
// mode, map slots, copy, delete, assignment to the selection and the undo
// bookkeeping of a session.
//
// Every call that changes something writes only the fields its own control
// stands for, so that loading a material, or touching one slider, never
// rewrites the other values from their rounded slider positions.  What the
// dialog shows is View(), refreshed after every call.
//
// A session records the material backup when it opens (and the assignment
// blocks it makes; Delete records the faces' materials before it renumbers
// them).  OK keeps the changes and those blocks; Cancel puts back
// every material record and every face material the session changed and
// removes the blocks it put on the undo stack.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "sdk/procparams.h"
#include "sdk/types.h"

class CDirect3D;
class tObjectSet;
class tUndoStack;
struct tDefaultUndoBlock;
struct tMaterialRecord;

constexpr int IDD_MATERIAL_EDITOR = 175;
// Controls of the dialog.
constexpr int IDC_MAT_APPLY = 3;
constexpr int IDC_MAT_HELP = 9;
constexpr int IDC_MAT_NAME = 1037;
constexpr int IDC_MAT_PREVIEW_FRAME = 1074;
constexpr int IDC_MAT_LIST = 1081;
constexpr int IDC_MAT_DELETE = 1082;
constexpr int IDC_MAT_COPY = 1083;
constexpr int IDC_MAT_ASSIGN = 1084;
constexpr int IDC_MAT_CURVE = 1098;
constexpr int IDC_MAT_COLOUR = 1099;
constexpr int IDC_MAT_RED = 1100;
constexpr int IDC_MAT_GREEN = 1101;
constexpr int IDC_MAT_BLUE = 1102;
constexpr int IDC_MAT_SIZE = 1103;
constexpr int IDC_MAT_SHINE = 1104;
constexpr int IDC_MAT_OPACITY = 1105;
constexpr int IDC_MAT_ALPHA_REF = 1106;
constexpr int IDC_MAT_OP_PRIMARY = 1150;  // 1150-1153: the maps' operation lists
constexpr int IDC_MAT_ALPHA_TYPE = 1154;
constexpr int IDC_MAT_COMPARE = 1155;
constexpr int IDC_MAT_SRC_BLEND = 1156;
constexpr int IDC_MAT_DEST_BLEND = 1157;
constexpr int IDC_MAT_BLEND_LABEL = 1158;  // 1158-1161: the maps' "Blend type:" labels
constexpr int IDC_MAT_SRC_LABEL = 1162;
constexpr int IDC_MAT_DEST_LABEL = 1163;
constexpr int IDC_MAT_ALPHA_BAR = 1164;
constexpr int IDC_MAT_USE_ALPHA = 1166;
constexpr int IDC_MAT_KEY_LOW_SWATCH = 1176;
constexpr int IDC_MAT_KEY_LOW_COLOR = 1177;
constexpr int IDC_MAT_KEY_HIGH_SWATCH = 1178;
constexpr int IDC_MAT_KEY_HIGH_COLOR = 1179;
constexpr int IDC_MAT_SPHERE = 1197;
constexpr int IDC_MAT_CYLINDER = 1198;
constexpr int IDC_MAT_CUBE = 1199;
constexpr int IDC_MAT_KEY_TEXT = 4575;
constexpr int IDC_MAT_KEY_HIGH_TEXT = 4580;
constexpr int IDC_MAT_PREVIEW = 59649;

// The maps in the dialog's order: primary, reflection, bumpness, reserved.
constexpr int MATERIAL_MAPS = 4;
constexpr std::array<int, MATERIAL_MAPS> kMapCheckIds = {1090, 1091, 1092, 1096};
constexpr std::array<int, MATERIAL_MAPS> kMapButtonIds = {1085, 1093, 1094, 1097};
// The record's texture slot of each map.
extern const std::array<int, MATERIAL_MAPS> kMapSlots;

constexpr const char* kMaterialEditorBranch = "Quillon\\Material Editor";
constexpr const char* kLoadMapText = "Load Map...";
constexpr const char* kPickTextureCaption = "Select or load texture";
constexpr const char* kMaterialEditorHelpTopic = "::/html/interface/dialogs/mateditor.htm";
constexpr const char* kMaterialEditorPopups = "::/popups/mateditor.txt";
constexpr const char* kCapsErrorCaption = "3D rendering capabilities error:";

// The device's capability bits the lists are checked against (D3DPCMPCAPS_,
// D3DPBLENDCAPS_, D3DTEXOPCAPS_ numbering: bit n-1 for value n).  OpenGL's
// fixed-function pipeline has every one of them.
struct tMaterialCaps {
    DWORD compare = 0xFF;
    DWORD sourceBlend = 0x1FFF;
    DWORD destBlend = 0x1FFF;
    DWORD textureOps = 0xFFFFFF;
};

// The plain mode's "Use Alpha" presets: pairs of blend factors.  The first
// keeps the record's pair.
struct tBlendPreset {
    const char* text;
    DWORD source;
    DWORD dest;
};
extern const std::array<tBlendPreset, 6> kBlendPresets;

// The highlight curve of the picture control 1098 for shine and size: the
// right half, then the left half, each as the points of one polyline.
struct tHighlightCurve {
    std::vector<POINT> right;
    std::vector<POINT> left;
};
tHighlightCurve HighlightCurve(int shine, int size);
// The alpha bar's rejected range for a compare function (D3DCMP_) and a
// reference: rectangles to fill, or one line (a rectangle of width 0).
std::vector<RECT> AlphaBarMarks(DWORD compare, int reference);

// One list as shown: its items, each item's data (the index of the item
// whose value is stored), the selection (-1 none) and its state.
struct tMaterialListView {
    std::vector<std::string> items;
    std::vector<int> data;
    int selection = -1;
    bool enabled = true;
    bool visible = true;
};

struct tMaterialEditorView {
    std::vector<std::string> materialNames;
    int materialSelection = -1;
    std::string name;
    // Sliders: red, green, blue, opacity and alpha reference 0-255; shine
    // and size 0-100.
    int red = 0, green = 0, blue = 0, size = 0, shine = 0, opacity = 0, alphaRef = 0;
    bool alphaRefEnabled = false;
    tMaterialListView alphaType, compare, sourceBlend, destBlend, useAlpha;
    std::array<tMaterialListView, MATERIAL_MAPS> mapOps;
    std::array<bool, MATERIAL_MAPS> mapChecked{};
    std::array<std::string, MATERIAL_MAPS> mapButtonText;
    // Labels: "Blend type:" or "Apply As:", "Src. blend:" or "Use Alpha:".
    std::string blendTypeLabel;
    std::string sourceLabel;
    bool sourceLabelVisible = true;
    bool destLabelVisible = true;
    bool alphaBarVisible = false;
    bool colorKeyVisible = false;  // 4575, 1176 and 1177; the high colour's controls never show
    DWORD colorKeyLow = 0;
    DWORD colorKeyHigh = 0;
    bool assignEnabled = false;
    int body = 0;  // 0 sphere, 1 cylinder, 2 cube
};

namespace qlm {

class CMaterialEditorLogic {
public:
    struct tEnvironment {
        CDirect3D* engine = nullptr;
        tObjectSet* objects = nullptr;
        tUndoStack* undo = nullptr;
        // The shared parameter block the undo callbacks get (engine, objects
        // and undo stack are put into it).
        tProcParams* params = nullptr;
        int level = 0;
        bool expert = false;  // MODE_PROGRAMMING
        tMaterialCaps caps;
        // A text of the dialog's language branch (the kept translation).
        std::function<std::string(const char*)> translate;
        // An export of the program's own module by name (NULL: none).
        std::function<void*(const char*)> findExport;
        // The request service (the textures picker).
        std::function<uintptr_t(DWORD, uintptr_t, uintptr_t, uintptr_t, uintptr_t)> request;
        // CScene::UpdateScene, CScene::NotifyChanged and the frame's redraw.
        std::function<void(DWORD)> updateScene;
        std::function<void()> notifyChanged;
        std::function<void()> redrawViews;
        // The Edit menu's Undo and Redo items shown as the stack stands,
        // without marking the scene changed (CScene::ShowUndoState).
        std::function<void()> showUndoState;
    };

    // `result` is the caller's in/out index (may be NULL).
    CMaterialEditorLogic(tEnvironment environment, int* result);
    ~CMaterialEditorLogic();
    CMaterialEditorLogic(const CMaterialEditorLogic&) = delete;
    CMaterialEditorLogic& operator=(const CMaterialEditorLogic&) = delete;

    // The set-up: backup, lists, capability checks.  False when a check
    // failed (its box was shown): the dialog then opens without translation
    // and preview.
    bool Setup();
    // The dialog is shown: the default material is loaded.
    void Show();
    const tMaterialEditorView& View() const { return view_; }
    int Current() const { return current_; }
    CDirect3D* Engine() const { return env_.engine; }

    // ---- controls ----
    void SelectMaterial(int listIndex);
    void SetSlider(int id, int value);
    void SelectListItem(int id, int item);
    void SetColour(int red, int green, int blue);
    void SetMapChecked(int map, bool checked);
    void LoadMap(int map);
    void SetColorKeyLow(DWORD colour);
    void SetName(const std::string& text);
    void SetBody(int body) { view_.body = body >= 0 && body <= 2 ? body : 0; }
    void Delete();
    void Copy();
    void AssignToSelection();
    void ApplyChanges();

    // End codes.
    int OnOK();
    int OnCancel();

private:
    bool FillLists();
    void Load();
    void ShowAlphaType();
    void ShowMap(int map);
    void RefreshNames();
    std::string TextureText(int slotValue) const;
    void FacesChanged();
    void RecordFacesBeforeDelete();
    tMaterialRecord* Record();
    // The session ends: the scene is marked changed when the materials, their
    // textures or the faces' materials differ from the opening's, and the
    // Edit menu shows the undo stack as the session left it.
    void ShowEnd();

    tEnvironment env_;
    int* result_;
    int current_ = 0;
    tMaterialEditorView view_;
    // What Cancel puts back, and the blocks the session put on the stack.
    tDefaultUndoBlock* materialsAtOpening_ = nullptr;
    tDefaultUndoBlock* facesAtOpening_ = nullptr;
    bool facesChanged_ = false;
    int blocksAdded_ = 0;
    // The materials and the texture set at opening, as bytes to compare.
    std::string materialsImageAtOpening_;
};

}  // namespace qlm
