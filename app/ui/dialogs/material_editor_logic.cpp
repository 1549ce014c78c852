/*
 * Holds the state and rules behind the material editor: edits go straight into the engine's
 * current record, and view_ keeps what the controls should show. Setup has to run first, as it
 * takes snapshots of the materials and face assignments and fills the lists; Show then loads the
 * first material through SelectMaterial and Load. The setters write record and view together,
 * while Delete, Copy and AssignToSelection also change the material list or the faces. OnOK
 * therefore has nothing left to store, and OnCancel puts the opening snapshots back and removes
 * the undo blocks counted in blocksAdded_.
 */
#include "ui/dialogs/material_editor_logic.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "core/materials/material_assign.h"
#include "dravel/objectset.h"
#include "dravel/state.h"
#include "dravel/undo.h"
#include "fennick/backup.h"
#include "fennick/direct3d.h"
#include "platform/prompt.h"
#include "sdk/requests.h"
#include "sdk/results.h"

using qlm::CMaterialEditorLogic;

// Turns the dialog's map number into the record's texture slot. The view's arrays are indexed by
// map, but textureIndex and textureOp by slot, so an access that skips this table would mix up the
// maps.
const std::array<int, MATERIAL_MAPS> kMapSlots = {TS_PRIMARY, TS_REFLECTION, TS_BUMP, TS_FOURTH};

// "Semi-transparent glowing for Depth-test" adds the colour weighted by its
// alpha: glowing like the illumination preset (destination kept whole) and
// fading with the texture's alpha like the standard one, without the
// back-to-front order plain transparency needs.
const std::array<tBlendPreset, 6> kBlendPresets = {{
    {"Disabled blending", 0, 0},
    {"Standard Alpha Glow transparency", D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
    {"Alpha Glow with illumination effect", D3DBLEND_ONE, D3DBLEND_ONE},
    {"Semi-transparent glowing for Depth-test", D3DBLEND_SRCALPHA, D3DBLEND_ONE},
    {"Non-alpha glowing", D3DBLEND_SRCCOLOR, D3DBLEND_INVSRCCOLOR},
    {"Non-alpha illumination effect", D3DBLEND_ONE, D3DBLEND_INVSRCCOLOR},
}};

namespace {

// The material records (a fixed layout without padding) and the texture
// set's names and folders as one string of bytes: two are equal when the
// scene file would hold the same materials and textures.
std::string MaterialsImage(const tMaterials& materials) {
    std::string image(reinterpret_cast<const char*>(materials.records.data()),
                      materials.records.size() * sizeof(tMaterialRecord));
    const tTextureSet& textures = materials.textures;
    for (int i = 0; i < textures.GetCount(); ++i) {
        const char* name = textures.GetName(i);
        // The explicit length keeps the leading zero byte, at which a plain C string would end.
        // Names cannot contain that byte, so "ab" then "c" gives a different image from "a" then
        // "bc".
        image += std::string("\0t", 2) + (name ? name : "");
    }
    // The folders carry a "p" mark instead of "t", so a text moving from the names to the folders
    // still changes the image.
    for (int i = 0; i < textures.GetPathCount(); ++i) {
        const char* path = textures.GetPaths(i);
        image += std::string("\0p", 2) + (path ? path : "");
    }
    return image;
}

// One list entry: the text shown and the value the record stores for it.
struct tItem {
    const char* text;
    DWORD value;
};

// In both alpha type lists an entry's position equals its value. Load and SelectListItem rely on
// this and use the record's kind as the item number without a lookup, so the order must not
// change.
constexpr tItem kExpertAlphaTypes[] = {{"Unused", 0}, {"Blend", 1}, {"Test", 2}, {"Color Key", 3}};
constexpr tItem kPlainAlphaTypes[] = {{"Unused", 0}, {"Glowing", 1}, {"Testing", 2}, {"Color Key", 3}};
// The fallback numbers FillLists passes for this table are positions, not D3DCMP values: 0 is
// "Never" and 7 is "Always".
constexpr tItem kCompares[] = {{"Never", D3DCMP_NEVER},     {"<", D3DCMP_LESS},       {"==", D3DCMP_EQUAL},
                               {"<=", D3DCMP_LESSEQUAL},    {">", D3DCMP_GREATER},    {"!=", D3DCMP_NOTEQUAL},
                               {">=", D3DCMP_GREATEREQUAL}, {"Always", D3DCMP_ALWAYS}};
// Position and value part ways near the end: D3DBLEND_SRCALPHASAT has no entry, so "Both Source
// Alpha" is at position 10 but has the value 12. Convert with ValueOf and ItemOf, not by adding
// one.
constexpr tItem kBlends[] = {{"Zero", D3DBLEND_ZERO},
                             {"One", D3DBLEND_ONE},
                             {"Source Color", D3DBLEND_SRCCOLOR},
                             {"Inv. Source Color", D3DBLEND_INVSRCCOLOR},
                             {"Source Alpha", D3DBLEND_SRCALPHA},
                             {"Inv. Source Alpha", D3DBLEND_INVSRCALPHA},
                             {"Dest. Alpha", D3DBLEND_DESTALPHA},
                             {"Inv. Dest. Alpha", D3DBLEND_INVDESTALPHA},
                             {"Dest. Color", D3DBLEND_DESTCOLOR},
                             {"Inv. Dest. Color", D3DBLEND_INVDESTCOLOR},
                             {"Both Source Alpha", D3DBLEND_BOTHSRCALPHA},
                             {"Both Inv. Source Alpha", D3DBLEND_BOTHINVSRCALPHA}};
// The first three entries double as the fallbacks for operations the device lacks.
constexpr tItem kOperations[] = {
    {"DISABLE", D3DTOP_DISABLE},   {"SELECTARG1", D3DTOP_SELECTARG1}, {"SELECTARG2", D3DTOP_SELECTARG2},
    {"MODULATE", D3DTOP_MODULATE}, {"MODULATE2X", D3DTOP_MODULATE2X}, {"MODULATE4X", D3DTOP_MODULATE4X},
    {"ADD", D3DTOP_ADD},           {"ADDSIGNED", D3DTOP_ADDSIGNED},   {"ADDSIGNED2X", D3DTOP_ADDSIGNED2X},
    {"SUBTRACT", D3DTOP_SUBTRACT}};
// The plain mode's "Apply As" lists; the first keeps the operation.
constexpr tItem kApplyAs[] = {
    {"Unknown", 0}, {"Disabled", D3DTOP_DISABLE}, {"Mix with color", D3DTOP_MODULATE}, {"Light map", D3DTOP_ADD}};

constexpr const char* kCompareCapsText =
    "Your device doesn't support any of alpha compare functions and\nmight crash the program. Switch to software "
    "mode and try again.";
constexpr const char* kSourceCapsText =
    "Your device doesn't support any of SourceBlend factors and\nmight crash the program. Switch to software mode "
    "and try again.";
constexpr const char* kDestCapsText =
    "Your device doesn't support any of Destination Blend factors and\nmight crash the program. Switch to software "
    "mode and try again.";
constexpr const char* kOpsCapsText =
    "Your device doesn't support any of Texture Blend factors and\nmight crash the program. Switch to software mode "
    "and try again.";

constexpr const char* kDeleteCaption = "Delete";
constexpr const char* kDefaultNotDeletedText = "The Default Material Can not be Deleted!";
constexpr const char* kDeleteQuestion =
    "Are You sure you want to delete this material?\nAll faces that use this material will be assigned to Default "
    "Material";
constexpr const char* kDeleteMaterialUndoName = "Delete Material";
constexpr const char* kNoUndoProcText = "No undo proc address!!!";
constexpr const char* kNoReleaseProcText = "No undo release proc address!!!";

// Refills the list so that each item's data is its own index in the table, which ValueOf later
// follows back to the stored value.
template <size_t N>
void FillPlain(tMaterialListView& list, const tItem (&items)[N]) {
    list.items.clear();
    list.data.clear();
    for (size_t i = 0; i < N; ++i) {
        list.items.emplace_back(items[i].text);
        list.data.push_back(static_cast<int>(i));
    }
}

// Expert lists: each item's data is its own index when the device has its
// capability bit (1 << (value - 1)), else the first supported fallback's.
// False when no fallback is supported.
template <size_t N>
bool FillChecked(tMaterialListView& list, const tItem (&items)[N], DWORD caps, std::initializer_list<int> fallbacks) {
    // Values must start at 1 here, since a 0 would shift by a negative count. D3DCMP_GREATER, for
    // example, is 5 and is tested in bit 4.
    const auto supported = [&](int i) { return (caps >> (items[i].value - 1)) & 1; };
    int fallback = -1;
    for (int f : fallbacks)
        if (supported(f)) {
            fallback = f;
            break;
        }
    // Leaves before the list is touched, so a failed check keeps its earlier contents.
    if (fallback < 0) return false;
    FillPlain(list, items);
    // The text stays and only the data is redirected. If the device lacks "Never" and "<" but has
    // "Always", the fallback is 7, and picking "<" stores D3DCMP_ALWAYS.
    for (size_t i = 0; i < N; ++i)
        if (!supported(static_cast<int>(i))) list.data[i] = fallback;
    return true;
}

// Looks up the value in two steps, item to data and data to table, so that a redirected item
// yields its fallback's value. An item or index out of range gives 0.
template <size_t N>
DWORD ValueOf(const tMaterialListView& list, const tItem (&items)[N], int item) {
    if (item < 0 || item >= static_cast<int>(list.data.size())) return 0;
    const int named = list.data[static_cast<size_t>(item)];
    return named >= 0 && named < static_cast<int>(N) ? items[named].value : 0;
}

// Searches by stored value and ignores the device's capabilities, so a record holding an
// unsupported value is still shown under its own name. A value not in the table gives -1, meaning
// no selection.
template <size_t N>
int ItemOf(const tItem (&items)[N], DWORD value) {
    for (size_t i = 0; i < N; ++i)
        if (items[i].value == value) return static_cast<int>(i);
    return -1;
}

// Takes a long because std::lround returns one; the range is applied before narrowing to int.
int Clamp(long v, int low, int high) { return static_cast<int>(std::clamp<long>(v, low, high)); }

// Slider positions shown for stored values: the nearest position, so that a
// value written from a position reads back as that position.
int ToByte(float v) { return std::isfinite(v) ? Clamp(std::lround(double(v) * 255.0), 0, 255) : 0; }
// NaN and infinity give 0, as rounding them to an integer has no defined result.
int ToPercent(float v) { return std::isfinite(v) ? Clamp(std::lround(double(v) * 100.0), 0, 100) : 0; }
// Inverse of the size slider's formula, power = e^(10 - size/10). A power of about 148.4 has the
// logarithm 5, so the size is (10 - 5) * 10 = 50. The negated test also catches NaN; it, zero and
// negative powers, which have no usable logarithm, show as 100.
int SizeOf(float power) {
    if (!(power > 0.0f)) return 100;
    const double size = (10.0 - std::log(double(power))) * 10.0;
    return std::isfinite(size) ? Clamp(std::lround(size), 0, 100) : 0;
}

// Reduces a texture path to a short lower-case label: "Maps\Brick.BMP" becomes "brick", and
// "a.b.tga" becomes "a.b" because only the last extension goes. A name that is nothing but an
// extension comes out empty.
std::string Stem(const char* name) {
    std::string s = name ? name : "";
    const size_t slash = s.find_last_of("\\/");
    if (slash != std::string::npos) s.erase(0, slash + 1);
    const size_t dot = s.rfind('.');
    if (dot != std::string::npos) s.erase(dot);
    if (s.size() > 63) s.resize(63);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which accented letters can have where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// Builds the highlight's outline as two lines that start at the peak in the middle and run
// outwards. Shine sets the height and size the width.
tHighlightCurve HighlightCurve(int shine, int size) {
    constexpr int kRight = 48;
    constexpr int kBottom = 47;
    const double s = shine, z = size;
    tHighlightCurve c;
    // The y axis points down, so a higher peak has a smaller y: shine 100 gives 47 - 45 - 1 = 1,
    // and shine 0 gives 46, a flat line at the bottom.
    const int top = kBottom - static_cast<int>(s * (kBottom - 2) * 0.01) - 1;
    c.right.push_back({kRight / 2 + 1, top});
    c.left.push_back({kRight / 2 + 1, top});
    for (int e = 0; e < 48; ++e) {
        const double t = e / 48.0;
        // Size 100 makes the exponent 0 and leaves the plain cosine, the widest shape. Size 0
        // makes it 10, so the curve drops steeply beside the peak.
        const double h = std::pow(std::exp(-t), (100.0 - z) * 0.1) * std::cos(t * M_PI / 2) * (kBottom - 2) * s * 0.01;
        const int y = kBottom - static_cast<int>(h) - 1;
        const int x = kRight / 2 + e / 2 + 1;
        c.right.push_back({x, y});
        // Mirrors the point about x = 25, the peak's column: x = 48 on the right becomes 2 on the
        // left.
        c.left.push_back({kRight - x + 2, y});
    }
    return c;
}

// The marks cover the part of the bar whose alpha values the comparison rejects. D3DCMP_NEVER
// marks the full bar, and D3DCMP_GREATER with r = 100 marks from 0 to 100. D3DCMP_ALWAYS and
// unknown values give no marks.
std::vector<RECT> AlphaBarMarks(DWORD compare, int r) {
    switch (compare) {
        case D3DCMP_NEVER: return {{0, 1, 256, 13}};
        case D3DCMP_LESS: return {{r + 2, 1, 257, 13}};
        case D3DCMP_EQUAL: return {{0, 1, r, 13}, {r + 2, 1, 257, 13}};
        case D3DCMP_LESSEQUAL: return {{r + 1, 1, 257, 13}};
        case D3DCMP_GREATER: return {{0, 1, r, 13}};
        case D3DCMP_NOTEQUAL: return {{r, 0, r, 12}};
        case D3DCMP_GREATEREQUAL: return {{0, 1, r + 1, 13}};
        default: return {};
    }
}

// The starting index comes from *result, or is 0 without a result pointer. Show replaces it with
// the first material.
CMaterialEditorLogic::CMaterialEditorLogic(tEnvironment environment, int* result)
    : env_(std::move(environment)), result_(result) {
    if (!env_.translate) env_.translate = [](const char* text) { return std::string(text); };
    if (!env_.findExport) env_.findExport = [](const char*) -> void* { return nullptr; };
    if (!env_.updateScene) env_.updateScene = [](DWORD) {};
    if (!env_.notifyChanged) env_.notifyChanged = [] {};
    if (!env_.redrawViews) env_.redrawViews = [] {};
    if (!env_.showUndoState) env_.showUndoState = [] {};
    current_ = result_ ? *result_ : 0;
    // These pointers are written into the caller's own parameter block, since BackupMaterials and
    // the assign call receive that block later.
    if (env_.params) {
        env_.params->engine = env_.engine;
        env_.params->objectSet = env_.objects;
        env_.params->undoStack = env_.undo;
    }
}

// The two opening snapshots belong to this object and are freed however the session ended. Blocks
// handed to the undo stack are not freed here.
CMaterialEditorLogic::~CMaterialEditorLogic() {
    if (materialsAtOpening_) MaterialsUndoRelease(materialsAtOpening_);
    if (facesAtOpening_) MaterialAssignUndoRelease(facesAtOpening_);
}

// Looks the record up by index on every call, and gives null without an engine. Don't keep the
// pointer across calls that can add or remove materials, as the records may move.
tMaterialRecord* CMaterialEditorLogic::Record() { return env_.engine ? env_.engine->materials.Get(current_) : nullptr; }

// Snapshots come before anything can be edited, since OnCancel and ShowEnd measure against them.
// Returns false when FillLists finds the device unable to serve a list.
bool CMaterialEditorLogic::Setup() {
    if (env_.params && env_.engine) {
        // The snapshot call gets a copy, so whatever it writes into the parameters does not reach
        // the caller's block.
        tProcParams snapshot = *env_.params;
        materialsAtOpening_ = MaterialsCreateRedo(&snapshot);
        materialsImageAtOpening_ = MaterialsImage(env_.engine->materials);
        if (env_.undo) {
            BackupMaterials(env_.params);
            // Counted so that OnCancel knows how many blocks to take off the stack again.
            ++blocksAdded_;
        }
    }
    // Taken even without an undo stack, because cancelling must still be able to restore the
    // faces.
    facesAtOpening_ = RecordFaceMaterials(env_.objects);
    RefreshNames();
    view_.assignEnabled = env_.objects && HasAssignableSelection(*env_.objects, env_.level);
    view_.blendTypeLabel = env_.translate(env_.expert ? "Blend type:" : "Apply As:");
    view_.sourceLabel = env_.translate(env_.expert ? "Src. blend:" : "Use Alpha:");
    for (std::string& text : view_.mapButtonText) text = env_.translate(kLoadMapText);
    return FillLists();
}

// Stops at the first list the device cannot serve, after showing its message. The plain mode
// checks only the compare functions; the expert mode also checks both blend factors and the
// texture operations.
bool CMaterialEditorLogic::FillLists() {
    const auto fail = [](const char* text) {
        platform::messageBox(nullptr, text, kCapsErrorCaption, MB_OK | MB_ICONWARNING);
        return false;
    };
    if (env_.expert)
        FillPlain(view_.alphaType, kExpertAlphaTypes);
    else
        FillPlain(view_.alphaType, kPlainAlphaTypes);
    if (!FillChecked(view_.compare, kCompares, env_.caps.compare, {0, 7})) return fail(kCompareCapsText);
    if (!env_.expert) {
        view_.useAlpha.items.clear();
        view_.useAlpha.data.clear();
        for (size_t i = 0; i < kBlendPresets.size(); ++i) {
            view_.useAlpha.items.emplace_back(kBlendPresets[i].text);
            view_.useAlpha.data.push_back(static_cast<int>(i));
        }
        for (tMaterialListView& ops : view_.mapOps) FillPlain(ops, kApplyAs);
        // The source label is left alone because it serves both modes: here it captions the "Use
        // Alpha" list, in expert mode the source blend list.
        view_.sourceBlend.visible = view_.destBlend.visible = view_.destLabelVisible = false;
        return true;
    }
    view_.useAlpha.visible = false;
    if (!FillChecked(view_.sourceBlend, kBlends, env_.caps.sourceBlend, {0, 1})) return fail(kSourceCapsText);
    if (!FillChecked(view_.destBlend, kBlends, env_.caps.destBlend, {0, 1})) return fail(kDestCapsText);
    for (tMaterialListView& ops : view_.mapOps)
        if (!FillChecked(ops, kOperations, env_.caps.textureOps, {0, 1, 2})) return fail(kOpsCapsText);
    return true;
}

// Must run after the number of materials changes and before SelectMaterial, which checks its index
// against this list. The length is bounded because a name may fill its field without a terminating
// zero.
void CMaterialEditorLogic::RefreshNames() {
    view_.materialNames.clear();
    if (!env_.engine) return;
    for (int i = 0; i < env_.engine->materials.count(); ++i) {
        const char* name = env_.engine->materials.GetMaterialName(i);
        view_.materialNames.emplace_back(name ? std::string(name, strnlen(name, MATERIAL_NAME_SIZE)) : "");
    }
}

void CMaterialEditorLogic::Show() {
    view_.body = 0;
    SelectMaterial(0);
}

// Slots below NO_TEXTURE hold the bitwise inverse of a texture index, written when a map is
// unchecked. A slot of -6 means texture 5, so the button goes on naming the texture of a map that
// is switched off.
std::string CMaterialEditorLogic::TextureText(int slot) const {
    const int texture = slot < NO_TEXTURE ? ~slot : slot;
    const char* name = env_.engine && texture >= 0 ? env_.engine->materials.textures.GetName(texture) : nullptr;
    const std::string stem = name ? Stem(name) : std::string();
    return stem.empty() ? env_.translate(kLoadMapText) : stem;
}

// An index out of range falls back to material 0. With no materials the list shows no selection.
void CMaterialEditorLogic::SelectMaterial(int listIndex) {
    const int count = static_cast<int>(view_.materialNames.size());
    current_ = listIndex >= 0 && listIndex < count ? listIndex : 0;
    view_.materialSelection = count ? current_ : -1;
    Load();
}

// Shows the record as it is; nothing is written back.
void CMaterialEditorLogic::Load() {
    const tMaterialRecord* r = Record();
    if (!r) return;
    const D3DMATERIAL7& m = r->material;
    view_.red = ToByte(m.ambient.r);
    view_.green = ToByte(m.ambient.g);
    view_.blue = ToByte(m.ambient.b);
    view_.opacity = ToByte(m.ambient.a);
    view_.size = SizeOf(m.power);
    view_.shine = ToPercent(r->shine);
    view_.name = std::string(r->name, strnlen(r->name, MATERIAL_NAME_SIZE));
    view_.alphaRef = r->alpha.reference;
    // A kind outside the known range is shown as no selection, and the record keeps it.
    view_.alphaType.selection = r->alpha.kind <= ALPHA_COLOR_KEY ? r->alpha.kind : -1;
    view_.compare.selection = ItemOf(kCompares, r->alpha.func);
    if (env_.expert) {
        view_.sourceBlend.selection = ItemOf(kBlends, r->blend.source);
        view_.destBlend.selection = ItemOf(kBlends, r->blend.dest);
    } else {
        // "Disabled blending" stands for any pair that matches no preset, so the search starts at
        // 1. SRCALPHA with ONE, for example, selects item 3.
        view_.useAlpha.selection = 0;
        for (size_t i = 1; i < kBlendPresets.size(); ++i)
            if (kBlendPresets[i].source == r->blend.source && kBlendPresets[i].dest == r->blend.dest)
                view_.useAlpha.selection = static_cast<int>(i);
    }
    for (int map = 0; map < MATERIAL_MAPS; ++map) {
        const DWORD op = r->textureOp[kMapSlots[size_t(map)]];
        const int item = env_.expert ? ItemOf(kOperations, op) : ItemOf(kApplyAs, op);
        // In plain mode an operation outside the short list, such as D3DTOP_MODULATE2X, appears as
        // "Unknown". Expert mode keeps the -1 and shows no selection.
        view_.mapOps[size_t(map)].selection = env_.expert ? item : (item > 0 ? item : 0);
        ShowMap(map);
    }
    view_.colorKeyLow = r->colorKey.low;
    view_.colorKeyHigh = r->colorKey.high;
    ShowAlphaType();
}

// A slot of 0 or more is a map in use; negative values are switched off or empty, and they disable
// the operation list.
void CMaterialEditorLogic::ShowMap(int map) {
    const tMaterialRecord* r = Record();
    if (!r) return;
    const int slot = r->textureIndex[kMapSlots[size_t(map)]];
    view_.mapChecked[size_t(map)] = slot >= 0;
    view_.mapOps[size_t(map)].enabled = slot >= 0;
    view_.mapButtonText[size_t(map)] = TextureText(slot);
}

// Decides from the record's alpha kind which controls are shown and which can be used. An unknown
// kind is treated as ALPHA_NONE.
void CMaterialEditorLogic::ShowAlphaType() {
    const tMaterialRecord* r = Record();
    const int kind = r && r->alpha.kind <= ALPHA_COLOR_KEY ? r->alpha.kind : ALPHA_NONE;
    const bool test = kind == ALPHA_TEST;
    view_.alphaRefEnabled = test;
    view_.compare.enabled = test;
    view_.alphaBarVisible = test;
    view_.colorKeyVisible = kind == ALPHA_COLOR_KEY;
    // With ALPHA_NONE the blend controls stay visible but disabled; the test and colour key kinds
    // hide them.
    const bool blendShown = kind == ALPHA_NONE || kind == ALPHA_BLEND;
    if (env_.expert) {
        for (tMaterialListView* list : {&view_.sourceBlend, &view_.destBlend}) {
            list->enabled = kind == ALPHA_BLEND;
            list->visible = blendShown;
        }
        view_.sourceLabelVisible = view_.destLabelVisible = blendShown;
    } else {
        view_.useAlpha.enabled = kind == ALPHA_BLEND;
        view_.useAlpha.visible = blendShown;
        view_.sourceLabelVisible = blendShown;
    }
}

// Clamps the value and writes it to the view and the record together. Unknown ids and a missing
// record are ignored.
void CMaterialEditorLogic::SetSlider(int id, int value) {
    tMaterialRecord* r = Record();
    if (!r) return;
    D3DMATERIAL7& m = r->material;
    switch (id) {
        // The other two channels are passed as they are shown, which SetColour recognises as
        // unchanged and leaves alone.
        case IDC_MAT_RED: SetColour(value, view_.green, view_.blue); return;
        case IDC_MAT_GREEN: SetColour(view_.red, value, view_.blue); return;
        case IDC_MAT_BLUE: SetColour(view_.red, view_.green, value); return;
        case IDC_MAT_OPACITY:
            view_.opacity = Clamp(value, 0, 255);
            m.diffuse.a = m.ambient.a = m.specular.a = m.emissive.a = float(view_.opacity) / 255.0f;
            return;
        case IDC_MAT_SHINE:
            view_.shine = Clamp(value, 0, 100);
            r->shine = float(view_.shine) / 100.0f;
            // The specular colour follows the shine as a grey, so a coloured specular in the
            // record is lost once this slider is set.
            m.specular.r = m.specular.g = m.specular.b = r->shine;
            return;
        case IDC_MAT_SIZE:
            view_.size = Clamp(value, 0, 100);
            // Size 0 gives e^10, about 22026, a tight highlight; size 100 gives e^0 = 1, a broad
            // one. SizeOf turns the result back into the same position.
            m.power = float(std::exp(10.0 - view_.size / 10.0));
            return;
        case IDC_MAT_ALPHA_REF:
            view_.alphaRef = Clamp(value, 0, 255);
            r->alpha.reference = static_cast<BYTE>(view_.alphaRef);
            return;
        default: return;
    }
}

void CMaterialEditorLogic::SetColour(int red, int green, int blue) {
    tMaterialRecord* r = Record();
    if (!r) return;
    D3DMATERIAL7& m = r->material;
    const auto write = [](int& shown, int value, float& diffuse, float& ambient) {
        value = Clamp(value, 0, 255);
        // A stored 0.5 is shown as 128; writing that back would turn it into 128/255, about 0.502,
        // although the user had moved another slider.
        if (value == shown) return;  // an untouched channel keeps its stored value
        shown = value;
        diffuse = ambient = float(value) / 255.0f;
    };
    write(view_.red, red, m.diffuse.r, m.ambient.r);
    write(view_.green, green, m.diffuse.g, m.ambient.g);
    write(view_.blue, blue, m.diffuse.b, m.ambient.b);
}

// Handles the drop-down lists of both modes; ids belonging to the other mode fall through without
// effect. A negative item, meaning no selection, changes nothing.
void CMaterialEditorLogic::SelectListItem(int id, int item) {
    tMaterialRecord* r = Record();
    if (!r || item < 0) return;
    if (id == IDC_MAT_ALPHA_TYPE) {
        if (item > ALPHA_COLOR_KEY) return;
        view_.alphaType.selection = item;
        r->alpha.kind = static_cast<BYTE>(item);
        ShowAlphaType();
    } else if (id == IDC_MAT_COMPARE) {
        if (item >= static_cast<int>(view_.compare.items.size())) return;
        view_.compare.selection = item;
        // Goes through the list's data, so on a device without this function the fallback's value
        // is stored while the list still shows the chosen text.
        r->alpha.func = static_cast<BYTE>(ValueOf(view_.compare, kCompares, item));
    } else if (env_.expert && (id == IDC_MAT_SRC_BLEND || id == IDC_MAT_DEST_BLEND)) {
        tMaterialListView& list = id == IDC_MAT_SRC_BLEND ? view_.sourceBlend : view_.destBlend;
        if (item >= static_cast<int>(list.items.size())) return;
        list.selection = item;
        (id == IDC_MAT_SRC_BLEND ? r->blend.source : r->blend.dest) = ValueOf(list, kBlends, item);
    } else if (!env_.expert && id == IDC_MAT_USE_ALPHA) {
        if (item >= static_cast<int>(kBlendPresets.size())) return;
        view_.useAlpha.selection = item;
        if (item == 0) return;  // "Disabled blending" keeps the pair
        r->blend.source = kBlendPresets[size_t(item)].source;
        r->blend.dest = kBlendPresets[size_t(item)].dest;
    } else if (id >= IDC_MAT_OP_PRIMARY && id < IDC_MAT_OP_PRIMARY + MATERIAL_MAPS) {
        // The operation lists have consecutive ids, so the distance from the first one is the map
        // number.
        const int map = id - IDC_MAT_OP_PRIMARY;
        tMaterialListView& list = view_.mapOps[size_t(map)];
        if (item >= static_cast<int>(list.items.size())) return;
        list.selection = item;
        DWORD& op = r->textureOp[kMapSlots[size_t(map)]];
        if (env_.expert)
            op = ValueOf(list, kOperations, item);
        else if (item > 0)  // "Unknown" keeps the operation
            op = ValueOf(list, kApplyAs, item);
    }
}

void CMaterialEditorLogic::SetMapChecked(int map, bool checked) {
    tMaterialRecord* r = Record();
    if (!r || map < 0 || map >= MATERIAL_MAPS) return;
    int32_t& slot = r->textureIndex[kMapSlots[size_t(map)]];
    // Inverting twice gives the old index back: 5 becomes -6 and then 5 again. The sign tests make
    // a repeated call with the same state harmless.
    if (checked && slot < 0) slot = ~slot;
    if (!checked && slot >= 0) slot = ~slot;
    ShowMap(map);
}

void CMaterialEditorLogic::LoadMap(int map) {
    if (!Record() || map < 0 || map >= MATERIAL_MAPS || !env_.request) return;
    const int slot = kMapSlots[size_t(map)];
    const int material = current_;
    // The browser gets an index of its own: the record may move while it runs.
    int texture = Record()->textureIndex[slot];
    env_.request(SR_PICK_TEXTURE, 0, reinterpret_cast<uintptr_t>(kPickTextureCaption), 0,
                 reinterpret_cast<uintptr_t>(&texture));
    // The request may have run other code meanwhile, so the index is put back and the record
    // looked up afresh rather than reused.
    current_ = material;
    tMaterialRecord* r = Record();
    if (!r) return;
    // The request's return value is not consulted. If the browser leaves the index alone, the old
    // value is simply written back.
    r->textureIndex[slot] = texture;
    ShowMap(map);
}

void CMaterialEditorLogic::SetColorKeyLow(DWORD colour) {
    if (tMaterialRecord* r = Record()) {
        r->colorKey.low = colour;
        view_.colorKeyLow = colour;
    }
}

void CMaterialEditorLogic::SetName(const std::string& text) {
    tMaterialRecord* r = Record();
    if (!r) return;
    // Cuts the text one short of the field size to leave room for the terminating zero. The view
    // then reads the name back, so it shows what was really stored.
    SetMaterialName(*r, text.substr(0, MATERIAL_NAME_SIZE - 1).c_str());
    view_.name = std::string(r->name, strnlen(r->name, MATERIAL_NAME_SIZE));
    if (current_ < static_cast<int>(view_.materialNames.size())) view_.materialNames[size_t(current_)] = view_.name;
}

void CMaterialEditorLogic::FacesChanged() { facesChanged_ = true; }

// The faces' materials before Delete renumbers them, so that undoing the
// material backup afterwards finds every face on its own material again.
void CMaterialEditorLogic::RecordFacesBeforeDelete() {
    // With undo switched off or no stack, Delete goes ahead without a face record.
    if (!env_.undo || CurrentState.undoDepth <= 0) return;
    auto undo = reinterpret_cast<tUndoProc>(env_.findExport("MaterialAssignUndo"));
    auto release = reinterpret_cast<tUndoReleaseProc>(env_.findExport("MaterialAssignUndoRelease"));
    tDefaultUndoBlock* block = RecordFaceMaterials(env_.objects);
    if (!block) return;
    // Without both procedures the stack could not undo or free the block, so it is released here,
    // where it still has its only owner.
    if (!undo || !release) {
        MaterialAssignUndoRelease(block);
        return;
    }
    env_.undo->Add(kDeleteMaterialUndoName, undo, release, MaterialAssignSnapshot, block);
    ++blocksAdded_;
}

// Material 0 cannot be deleted, because faces that lose their material are moved to it.
void CMaterialEditorLogic::Delete() {
    if (!Record()) return;
    if (current_ == 0) {
        platform::messageBox(nullptr, kDefaultNotDeletedText, kDeleteCaption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (platform::messageBox(nullptr, kDeleteQuestion, kDeleteCaption, MB_YESNO) != IDYES) return;
    const int gone = current_;
    RecordFacesBeforeDelete();
    // Indices above the deleted one move down to match the shortened list. After deleting 2, faces
    // on 2 go to 0, those on 3 go to 2, and those on 1 stay.
    if (env_.objects)
        for (int i = 0; i < env_.objects->count; ++i) {
            tFaceTable& faces = env_.objects->objects[i].faces;
            for (int f = 0; f < faces.count; ++f) {
                int& m = faces.items[f].materialIndex;
                if (m == gone)
                    m = 0;
                else if (m > gone)
                    --m;
            }
        }
    FacesChanged();
    env_.engine->materials.DeleteMaterial(gone);
    RefreshNames();
    // Keeps the position, so the next material moves into view. Deleting the last of five gives
    // min(4, 3) = 3, the new last one.
    SelectMaterial(std::min(gone, env_.engine->materials.count() - 1));
    env_.updateScene(PR_REBUILD);
    env_.redrawViews();
}

void CMaterialEditorLogic::Copy() {
    const tMaterialRecord* r = Record();
    if (!r) return;
    // Record and texture names are copied by value first, since creating a material can enlarge
    // the tables and move what the pointer refers to.
    const tMaterialRecord source = *r;
    std::string maps[TEXTURE_SLOTS];
    for (int k = 0; k < TEXTURE_SLOTS; ++k)
        if (const char* name = env_.engine->materials.textures.GetName(source.textureIndex[k])) maps[k] = name;
    const D3DMATERIAL7& m = source.material;
    const std::string name(source.name, strnlen(source.name, MATERIAL_NAME_SIZE));
    env_.engine->CreateMaterial(m.ambient.r, m.ambient.g, m.ambient.b, m.ambient.a, m.specular.r, m.power,
                                maps[TS_PRIMARY].c_str(), maps[TS_BUMP].c_str(), maps[TS_REFLECTION].c_str(),
                                maps[TS_FOURTH].c_str(), name.c_str(), 0, source.textureOp[0], source.textureOp[1],
                                source.textureOp[2], source.textureOp[3], source.blend.source, source.blend.dest,
                                source.alpha.kind, source.alpha.reference, source.alpha.func, 0, 0, 0);
    RefreshNames();
    // The selection stays on the material that was copied; reloading only refreshes the view.
    SelectMaterial(current_);
}

void CMaterialEditorLogic::AssignToSelection() {
    if (!env_.params) return;
    env_.params->intArg = current_;
    tDefaultUndoBlock* block = MaterialAssignCreateRedo(env_.params);
    if (block) FacesChanged();
    // The faces have already been given the material at this point. A missing procedure therefore
    // costs the undo step and shows a message, but the assignment stands.
    auto undo = reinterpret_cast<tUndoProc>(env_.findExport("MaterialAssignUndo"));
    auto release = reinterpret_cast<tUndoReleaseProc>(env_.findExport("MaterialAssignUndoRelease"));
    env_.params->file = nullptr;
    if (!undo) {
        platform::appMessageBox(kNoUndoProcText);
    } else if (!release) {
        platform::appMessageBox(kNoReleaseProcText);
    } else if (block && env_.undo) {
        // Undo and Redo snapshot the faces without assigning again: the
        // create-redo export would give the material to whatever is selected
        // by then.
        env_.undo->Add(MATERIAL_ASSIGN_UNDO_NAME, undo, release, MaterialAssignSnapshot, block);
        ++blocksAdded_;
        // The stack owns the block now; clearing the pointer keeps the release below from freeing
        // it a second time.
        block = nullptr;
    }
    // A block nobody took is freed here.
    if (block) MaterialAssignUndoRelease(block);
    env_.updateScene(PR_REBUILD);
    env_.notifyChanged();
    env_.redrawViews();
}

// The setters have already written every edit to the record, so only the views need redrawing.
void CMaterialEditorLogic::ApplyChanges() { env_.redrawViews(); }

// Materials are compared by content, so an edit that was set back counts as no change. Faces are
// tracked only by the flag.
void CMaterialEditorLogic::ShowEnd() {
    const bool materialsChanged = env_.engine && MaterialsImage(env_.engine->materials) != materialsImageAtOpening_;
    if (materialsChanged || facesChanged_)
        env_.notifyChanged();
    else
        env_.showUndoState();
}

// Hands the current material's index back to the caller, if a result pointer was given.
int CMaterialEditorLogic::OnOK() {
    if (result_) *result_ = current_;
    ShowEnd();
    return IDOK;
}

// Restores materials before faces, because the recorded face indices refer to the material list as
// it was at opening.
int CMaterialEditorLogic::OnCancel() {
    if (materialsAtOpening_ && env_.params) {
        tProcParams params = *env_.params;
        params.engine = env_.engine;
        MaterialsUndo(materialsAtOpening_, &params);
    }
    const bool facesRestored = facesChanged_ && facesAtOpening_ && env_.objects;
    if (facesRestored) RestoreFaceMaterials(facesAtOpening_, *env_.objects);
    // The blocks are released from the top, so this relies on nothing else having added to the
    // stack during the session. The smaller count guards against a stack that holds fewer blocks
    // than were added.
    if (env_.undo)
        for (int n = std::min(blocksAdded_, env_.undo->UndoCount()); n > 0; --n) env_.undo->ReleaseTopBlock();
    blocksAdded_ = 0;
    // Has to test the flag before it is cleared below, or the scene would not be rebuilt after the
    // faces were restored.
    if (facesChanged_) env_.updateScene(PR_REBUILD);
    // The faces have their materials back; a texture loaded meanwhile stays.
    if (facesRestored) facesChanged_ = false;
    ShowEnd();
    // -1 tells the caller that no material was chosen.
    if (result_) *result_ = -1;
    return IDCANCEL;
}
