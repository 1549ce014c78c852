// CDirect3D: the render engine, one per program run.
//
// The data side (device flags, render state, materials, textures) needs no
// graphics context.  Drawing and camera calls go to the installed backend;
// the default one draws nothing, so they are safe without OpenGL.
#pragma once
#include <functional>
#include <memory>
#include <vector>
#include "fennick/device.h"
#include "fennick/materials.h"
#include "sdk/procparams.h"
#include "sdk/types.h"
#include "sdk/viewdesc.h"

class CDC;
class QWidget;
struct tRenderBlock;
struct tWireBlock;

// Device flags (CDirect3D.deviceFlags).
constexpr DWORD ENG_CLEAR_DEPTH = 0x1;
constexpr DWORD ENG_SOFTWARE = 0x20;
constexpr DWORD ENG_SHADING_MASK = 0x600;
constexpr DWORD ENG_SHADING_WIRE = 0x0;
constexpr DWORD ENG_SHADING_SMOOTH = 0x400;
constexpr DWORD ENG_SHADING_FLAT = 0x600;
constexpr DWORD ENG_MATERIAL_BLOCKS = 0x800000;  // one render block per material

// A marker word (pointMarks, normalMarks) is on when one of these bits is set.
constexpr DWORD MARKS_ON_MASK = 0xC0000000;
inline bool MarksOn(DWORD word) { return (word & MARKS_ON_MASK) != 0; }

// FindMaterial: which properties must match.
constexpr DWORD FM_NAME = 0x1;         // the name, exactly
constexpr DWORD FM_COLOUR = 0x2;       // diffuse colour as a D3DCOLOR word 0xAARRGGBB
constexpr DWORD FM_TEXTURES = 0x8;     // the four texture file names (NULL or "" = none)
constexpr DWORD FM_OPERATIONS = 0x10;  // the four texture operations and the alpha kind

// A material as CreateMaterial takes it.  The defaults are the default
// material's (record 0 of a new document) but for its name: set the fields a
// material differs in.  Texture names: NULL or "" = none.
struct tMaterialDesc {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float alpha = 1.0f;
    float specular = 0.5f;  // specular level, also the record's shine
    float power = 50.0f;
    const char* primary = nullptr;
    const char* bump = nullptr;
    const char* reflection = nullptr;
    const char* fourth = nullptr;
    const char* name = nullptr;  // NULL = ""
    DWORD flags = 0x40;          // creation flags, kept in the tMaterialInfo
    DWORD ops[TEXTURE_SLOTS] = {D3DTOP_MODULATE, D3DTOP_DISABLE, D3DTOP_ADD, D3DTOP_DISABLE};
    DWORD srcBlend = D3DBLEND_SRCALPHA;
    DWORD destBlend = D3DBLEND_INVSRCALPHA;
    DWORD alphaKind = 0;
    DWORD alphaRef = 0x80;
    DWORD alphaFunc = D3DCMP_ALWAYS;
    DWORD colorKeyLow = 0;
    DWORD colorKeyHigh = 0;
    int option = 1;  // the last (integer) argument, kept in the tMaterialInfo
};

// Reads resource `id` of a module into `bytes`; false when there is none.
using tResourceReader = std::function<bool(QLModule module, int id, std::vector<uint8_t>& bytes)>;

class QL_API CDirect3D {
public:
    CDirect3D();
    ~CDirect3D();
    CDirect3D(const CDirect3D&) = delete;
    CDirect3D& operator=(const CDirect3D&) = delete;

    // The per-view render state every qlmViewDescriptor mirrors word for word
    // (its engineState).  Its first word is the device flags word.
    qlmEngineState renderState;
    // Device flags: the same storage as renderState.deviceFlags.
    DWORD& deviceFlags;
    // Material shown behind the mapper object in the UV Mapper view (-1 none).
    int32_t uvMaterialIndex = -1;
    // Marker switches of the wire blocks (on when MarksOn).
    DWORD pointMarks = 0xC0000000;
    DWORD normalMarks = 0xC0000000;
    // Rendering is switched on / the engine's window is visible.
    int active = 0;
    int windowVisible = 0;
    // Materials and, inside them, the texture set.
    tMaterials materials;
    // The backend's device; NULL without one (the null backend).
    tRenderDevice* device = nullptr;
    // The frame window InitFennick was given.
    QWidget* window = nullptr;
    // Reads plug-in resources for CreateTextureFromResource; set by the host.
    tResourceReader resourceReader;

    // Installs a drawing backend (NULL puts the null backend back); the
    // device and the texture surfaces of the old one are forgotten.
    void SetBackend(std::unique_ptr<tRenderBackend> backend);
    tRenderBackend& Backend() { return *backend_; }

    // ---- life ----
    // Initialises the engine on the frame window; nonzero on success.
    int InitFennick(QWidget* frameWindow);
    // Switches rendering on (1) or off (0); sets active and windowVisible.
    void Enable(int on);
    int SelectDevice();
    int Prepare3DEnvironment(int clear, int begin, const RECT* rect);
    // Releases the device; the texture set then forgets its surfaces.
    void Cleanup3DEnvironment();
    // Sets (on != 0) or clears the flag bits; returns the new device flags.
    DWORD ChangeDeviceFlag(DWORD flag, int on);

    // ---- materials ----
    // Appends a material; returns its index.  Arguments in order: colour r,
    // g, b and alpha; specular level; power; primary, bump, reflection and
    // fourth texture file names (NULL or "" = none; a name is added to the
    // texture set and its index stored); name (cut to 63 characters; NULL =
    // ""); creation flags; the four texture operations; source and
    // destination blend; alpha kind, reference and compare function (each
    // cut to a byte); colour-key low and high; an option word.
    // The record gets: diffuse = ambient = (r, g, b, alpha); specular =
    // (level, level, level, alpha); emissive = (0, 0, 0, alpha); power; shine
    // = level.  Flags and option are kept in the material's tMaterialInfo.
    int CreateMaterial(const tMaterialDesc& desc);
    // The same with the description's fields as 24 arguments, in its order.
    int CreateMaterial(float r, float g, float b, float alpha, float specular, float power, const char* primary,
                       const char* bump, const char* reflection, const char* fourth, const char* name, DWORD flags,
                       DWORD op0, DWORD op1, DWORD op2, DWORD op3, DWORD srcBlend, DWORD destBlend, DWORD alphaKind,
                       DWORD alphaRef, DWORD alphaFunc, DWORD colorKeyLow, DWORD colorKeyHigh, int option);
    // Index of the first material whose properties selected by `match`
    // (FM_ bits) equal the arguments; -1 when none.
    int FindMaterial(DWORD match, const char* primary, const char* bump, const char* reflection, const char* fourth,
                     DWORD colour, const char* name, DWORD op0, DWORD op1, DWORD op2, DWORD op3, DWORD alphaKind) const;
    // Loads the images of every texture a material uses and restores the
    // device surfaces (nothing more without a device).
    void RestoreMaterials();

    // ---- drawing (the backend's) ----
    void RenderBlocks(tRenderBlock* blocks, int count);
    void Non3DWireDraw(tWireBlock* blocks, const RECT* rect, int seeThrough, int mode);
    void SetWireView(const qlmViewDescriptor* view, const tPOINT* minimum, const tPOINT* maximum);
    // Presents the back buffer's source rectangle to the target rectangle of
    // the window, or the frame of width x height to a device context.
    void ShowFrame(const RECT* source, const RECT* target);
    void ShowFrame(CDC* dc, int width, int height);
    // Draws texture `texture` (or material `material` when >= 0) into the
    // placement rectangle of the viewport; mode 4 colour, 1 colour and alpha,
    // 2 alpha; clear first when `clear`.
    void DrawTexturedRect(const RECT* viewport, int clear, int mode, int material, int texture, const RECT* placement);

    // ---- camera ----
    // Eye (0, 0, 3), target (0, 0, 0), up (0, 1, 0); a field of view that is
    // not above 0 becomes 45 degrees.
    void ResetCamera();
    void ChangeViewPosition();
    // Camera moves of a 3D view; nonzero when the camera changed.
    int OnButtonDown(DWORD flags, POINT point);
    int OnMouseMove(DWORD flags, POINT point);
    int OnKeyDown(DWORD key, DWORD repeat, DWORD flags);

private:
    int TextureSlot(const char* name);
    std::unique_ptr<tRenderBackend> backend_;
};

// Default field of view of the engine camera, in degrees.
constexpr float DEFAULT_FIELD_OF_VIEW = 45.0f;
