#include "ui/textures/textures_browser_logic.h"

#include <algorithm>

#include "fennick/direct3d.h"
#include "fennick/materials.h"
#include "fennick/textureset.h"
#include "platform/prompt.h"

using qlm::CTexturesBrowserLogic;

namespace {

// One extension per line; empty lines and text that would break the
// filter's own separators are left out.
void AppendExtensions(const std::string& list, std::vector<std::string>& out) {
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find('\n', start);
        if (end == std::string::npos) end = list.size();
        std::string line = list.substr(start, end - start);
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        if (!line.empty() && line.find_first_of("|;") == std::string::npos) out.push_back(line);
        start = end + 1;
    }
}

}  // namespace

std::string TextureFileFilter(const std::vector<std::string>& loaderExtensions) {
    std::vector<std::string> extensions;
    for (const std::string& list : loaderExtensions) AppendExtensions(list, extensions);
    std::string filter = "All supported textures|*.bmp;*.tga;*.tif";
    for (const std::string& e : extensions) filter += ";*." + e;
    return filter + "|";
}

CTexturesBrowserLogic::CTexturesBrowserLogic(const tTexturesBrowserSetup& setup) : setup_(setup) {}

void CTexturesBrowserLogic::Init() {
    current_ = setup_.selection ? *setup_.selection : -1;
    showTexture = false;
    showAlpha = false;
    actualSize = true;
    sourceRect_ = previewRect_;
    const int wanted = setup_.selection && *setup_.selection != -1 ? *setup_.selection : 0;
    const int count = setup_.textureSet ? setup_.textureSet->GetCount() : 0;
    Select(wanted >= 0 && wanted < count ? wanted : -1);
    if (setup_.showFlags & 3) showAlpha = true;
    if (setup_.showFlags & 5) showTexture = true;
}

std::vector<std::string> CTexturesBrowserLogic::Names() const {
    std::vector<std::string> names;
    if (!setup_.textureSet) return names;
    for (int i = 0; i < setup_.textureSet->GetCount(); ++i) {
        const char* name = setup_.textureSet->GetName(i);
        names.emplace_back(name ? name : "");
    }
    return names;
}

int CTexturesBrowserLogic::ListSelection() const {
    const int count = setup_.textureSet ? setup_.textureSet->GetCount() : 0;
    return current_ >= 0 && current_ < count ? current_ : -1;
}

void CTexturesBrowserLogic::Select(int index) {
    current_ = index;
    const tTextureImage* image = setup_.textureSet && index >= 0 ? setup_.textureSet->GetImage(index) : nullptr;
    // A texture that cannot be shown keeps the lines of the last one.
    if (!image) return;
    sourceRect_ = RECT{0, 0, image->width, image->height};
    const char* name = setup_.textureSet->GetName(index);
    info_ = {std::string("File: ") + (name ? name : ""), "Width:  " + std::to_string(image->width),
             "Height:  " + std::to_string(image->height)};
}

void CTexturesBrowserLogic::SetPreviewRect(const RECT& rect) {
    const bool untouched = sourceRect_.left == previewRect_.left && sourceRect_.top == previewRect_.top &&
                           sourceRect_.right == previewRect_.right && sourceRect_.bottom == previewRect_.bottom;
    previewRect_ = rect;
    if (untouched) sourceRect_ = rect;
}

int CTexturesBrowserLogic::PreviewMode() const {
    if (!showAlpha) return PREVIEW_COLOUR;
    return showTexture ? PREVIEW_COLOUR_AND_ALPHA : PREVIEW_ALPHA;
}

RECT CTexturesBrowserLogic::Placement() const { return actualSize ? sourceRect_ : previewRect_; }

std::string CTexturesBrowserLogic::AskFile() const {
    platform::FileDialogRequest request;
    request.owner = setup_.owner;
    request.filter = setup_.fileFilter;
    const platform::FileDialogResult answer = platform::openFileDialog(request);
    if (!answer.accepted || answer.paths.empty()) return std::string();
    return answer.paths.front();
}

void CTexturesBrowserLogic::Restore() {
    if (setup_.textureSet && setup_.engine) setup_.textureSet->RestoreTextures(setup_.engine->device);
}

namespace {

constexpr const char* kTexturesBrowserCaption = "Textures browser";

// Why the texture at `index`, read from `path`, is not there.
std::string NotLoadedText(const tTextureSet& set, int index, const std::string& path) {
    const tTexture* failed = set.GetTexture(index);
    std::string text = "The texture " + path + " could not be loaded";
    if (failed && !failed->loadError.empty()) text += ":\n" + failed->loadError;
    return text;
}

}  // namespace

bool CTexturesBrowserLogic::OnAdd() {
    if (!setup_.textureSet) return false;
    if (setup_.engine && (!setup_.engine->windowVisible || !setup_.engine->active)) setup_.engine->Enable(1);
    const std::string path = AskFile();
    if (path.empty()) return false;
    // A texture the user adds has a budget of its own.
    tTextureSet& set = *setup_.textureSet;
    set.StartImageBudget();
    const int before = set.GetCount();
    const int added = set.AddTexture(path.c_str(), 64);
    // A new entry whose file does not load is taken out again, and the user
    // is told why, as Replace does.
    if (added >= before && !set.GetImage(added)) {
        platform::messageBox(setup_.owner, NotLoadedText(set, added, path).c_str(), kTexturesBrowserCaption,
                             MB_OK | MB_ICONEXCLAMATION);
        set.DeleteTexture(added);
        Restore();
        Select(ListSelection());
        return false;
    }
    Restore();
    Select(added);
    return added >= 0;
}

bool CTexturesBrowserLogic::OnReplace() {
    // Without a texture to replace a new one would be put in front of the
    // others and every material slot would name the wrong texture.
    const int c = ListSelection();
    if (c < 0) return false;
    const std::string path = AskFile();
    if (path.empty()) return false;
    if (platform::messageBox(setup_.owner, kReplaceTextureQuestion, kReplaceTextureCaption,
                             MB_ICONQUESTION | MB_YESNOCANCEL) != IDYES)
        return false;
    tTextureSet& set = *setup_.textureSet;
    set.StartImageBudget();
    // The new texture goes in front of the old one; the old one goes only
    // once the new one has loaded.  Material slots on c then name the new one.
    const int placed = set.InsertTexture(path.c_str(), c);
    if (placed != c || !set.GetImage(c)) {
        const std::string text = NotLoadedText(set, placed, path);
        set.DeleteTexture(placed);
        platform::messageBox(setup_.owner, text.c_str(), kReplaceTextureCaption, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    set.DeleteTexture(c + 1);
    Restore();
    Select(c);
    return true;
}

bool CTexturesBrowserLogic::OnDelete() {
    const int c = ListSelection();
    if (c < 0) return false;
    const bool yes = platform::messageBox(setup_.owner, kDeleteTextureQuestion, kDeleteTextureCaption,
                                          MB_ICONQUESTION | MB_YESNOCANCEL) == IDYES;
    if (yes) {
        setup_.textureSet->DeleteTexture(c);
        if (setup_.materials) setup_.materials->FixTextureIndicesAfterDelete(c);
        current_ = 0;
    }
    Restore();
    Select(ListSelection());
    return yes;
}

void CTexturesBrowserLogic::OnOK() {
    if (setup_.selection) *setup_.selection = current_;
}
