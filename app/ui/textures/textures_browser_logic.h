// "Textures browser" (template 196) without its widgets: the textures of the
// engine's texture set by name, the chosen one's size and preview settings,
// and Add, Replace and Delete through the prompt service.
//
// Texture names keep the case the user's file has (files are looked up on a
// file system that tells cases apart).  Replace loads the new file before it
// lets go of the old texture, so a file that cannot be read leaves the set as
// it was.  Deleting moves the materials' texture slots along with the set.
#pragma once
#include <string>
#include <vector>

#include "sdk/types.h"

class CDirect3D;
class QObject;
class tMaterials;
class tTextureSet;

constexpr int IDD_TEXTURES_BROWSER = 196;
constexpr int IDC_TEXTURE_PREVIEW = 1159;
constexpr int IDC_TEXTURE_LIST = 1162;
constexpr int IDC_TEXTURE_INFO = 1161;
constexpr int IDC_ORIGINAL_DIMENSION = 1192;
constexpr int IDC_SHOW_TEXTURE = 1164;
constexpr int IDC_SHOW_ALPHA = 1160;
constexpr int IDC_TEXTURE_HELP = 9;
constexpr int IDC_ADD_TEXTURE = 10;
constexpr int IDC_REPLACE_TEXTURE = 11;
constexpr int IDC_DELETE_TEXTURE = 12;

constexpr const char* kTexturesBrowserTitle = "Textures browser";
constexpr const char* kTexturesBrowserBranch = "Textures Browser";
constexpr const char* kTexturesBrowserTopic = "::/html/interface/dialogs/texbrowser.htm";
constexpr const char* kTexturesBrowserPopups = "::/popups/texturebrowser.txt";
constexpr const char* kReplaceTextureQuestion = "Are you sure you want to replace texture?";
constexpr const char* kReplaceTextureCaption = "Replacement confirmation";
constexpr const char* kDeleteTextureQuestion = "Are you sure you want to unload that texture?";
constexpr const char* kDeleteTextureCaption = "Delete confirmation";
// The preview's background colour (0xRRGGBB).
constexpr DWORD kTexturePreviewBackground = 0xEEEEEE;

// Preview modes, as the engine's textured rectangles know them.
constexpr int PREVIEW_COLOUR_AND_ALPHA = 1;
constexpr int PREVIEW_ALPHA = 2;
constexpr int PREVIEW_COLOUR = 4;

// The file filter of Add and Replace: the engine's own formats, then the
// extensions of the texture loaders, each list "ext\r\next\r\n" as the
// loader gave it.
std::string TextureFileFilter(const std::vector<std::string>& loaderExtensions);

struct tTexturesBrowserSetup {
    CDirect3D* engine = nullptr;        // enabled before a file is added; its device restores surfaces
    tTextureSet* textureSet = nullptr;  // the set browsed
    tMaterials* materials = nullptr;    // whose texture slots follow a deletion (the set's owner), or NULL
    int* selection = nullptr;           // caller's texture index, in and out, or NULL
    DWORD showFlags = 1;
    const char* caption = nullptr;  // window caption, or NULL for the dialog's own
    std::string fileFilter = TextureFileFilter({});
    QObject* owner = nullptr;  // owner of the boxes and file dialogs
};

namespace qlm {

class CTexturesBrowserLogic {
public:
    explicit CTexturesBrowserLogic(const tTexturesBrowserSetup& setup);

    // Initialisation: the check states and the entry to select (-1 when
    // the list is empty); the selection is run.
    void Init();

    tTextureSet* TextureSet() const { return setup_.textureSet; }
    std::vector<std::string> Names() const;
    int Current() const { return current_; }
    // The list entry to show selected; -1 for none.
    int ListSelection() const;
    // Selection change of the list.
    void Select(int index);
    const std::vector<std::string>& Info() const { return info_; }
    // (0, 0, width, height) of the texture shown last; the preview until one was.
    RECT SourceRect() const { return sourceRect_; }
    void SetPreviewRect(const RECT& rect);
    RECT PreviewRect() const { return previewRect_; }

    bool showTexture = false;
    bool showAlpha = false;
    bool actualSize = true;
    int PreviewMode() const;
    // Where the texture goes inside the preview: its own size at the corner,
    // or stretched over the whole preview.
    RECT Placement() const;

    // Buttons; each answers whether the set changed.
    bool OnAdd();
    bool OnReplace();
    bool OnDelete();
    // OK: the caller's index gets the current texture.
    void OnOK();

private:
    // A path from the file dialog; empty when cancelled.
    std::string AskFile() const;
    void Restore();

    tTexturesBrowserSetup setup_;
    int current_ = -1;
    RECT previewRect_{0, 0, 0, 0};
    RECT sourceRect_{0, 0, 0, 0};
    std::vector<std::string> info_;
};

}  // namespace qlm
