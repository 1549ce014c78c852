// The texture set: search paths, textures by index, lazy image loading.
#include "fennick/textureset.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "dravel/text_chars.h"
#include "fennick/device.h"
#include "fennick/imagefile.h"
#include "imagepixels.h"
#include "texturepath.h"

using namespace fennick_detail;

// Holds textures by index, the folders searched for their files and the loaders that may decode
// them. GetImage reads an image on first request; RestoreTextures reads those still absent and
// turns images into device surfaces. Both go through LoadInto, which finds the file and tries the
// engine's decoder, then the registered loaders, while Keep stores the result and charges its
// pixels to budgetLeft_. Surface handles belong to surfaceDevice_, so they are released through
// it. Paths and loaders should be added before the first load, because GetImage does not repeat a
// failed one.
tTextureSet::tTextureSet() = default;

tTextureSet::~tTextureSet() = default;

int tTextureSet::AddPath(const char* folder) {
    if (!folder || !*folder) return -1;
    for (size_t i = 0; i < paths_.size(); ++i)
        if (SamePath(paths_[i], folder)) return int(i);
    paths_.emplace_back(folder);
    return int(paths_.size()) - 1;
}

const char* tTextureSet::GetPaths(int index) const {
    if (index < 0 || index >= GetPathCount()) return nullptr;
    return paths_[size_t(index)].c_str();
}

int tTextureSet::FindTexture(const char* name) const {
    if (!name || !*name) return -1;
    for (size_t i = 0; i < textures_.size(); ++i)
        if (SameTextureName(textures_[i].name, name)) return int(i);
    return -1;
}

int tTextureSet::AddTexture(const char* name, DWORD flags) {
    if (!name || !*name) return -1;
    int existing = FindTexture(name);
    if (existing >= 0) return existing;
    tTexture t;
    t.name = name;
    t.flags = flags;
    textures_.push_back(std::move(t));
    return GetCount() - 1;
}

// Unlike AddTexture, this does not look for an existing texture of the same name. Textures from
// the index onwards move up by one, so material slots that refer to them need
// tMaterials::FixTextureIndicesAfterInsert.
int tTextureSet::InsertTexture(const char* name, int index) {
    if (!name || !*name) return -1;
    index = std::clamp(index, 0, GetCount());
    tTexture t;
    t.name = name;
    textures_.insert(textures_.begin() + index, std::move(t));
    return index;
}

void tTextureSet::ReleaseSurface(tTexture& texture) {
    if (texture.surface && surfaceDevice_) surfaceDevice_->ReleaseSurface(texture.surface);
    // The handle is cleared even when there is no device to release it through, so it cannot be
    // released twice.
    texture.surface = 0;
}

// Later textures move down by one; tMaterials::FixTextureIndicesAfterDelete makes the same change
// in the material slots.
bool tTextureSet::DeleteTexture(int index) {
    if (index < 0 || index >= GetCount()) return false;
    ReleaseSurface(textures_[size_t(index)]);
    textures_.erase(textures_.begin() + index);
    return true;
}

void tTextureSet::DeleteAll() {
    for (tTexture& t : textures_) ReleaseSurface(t);
    textures_.clear();
}

void tTextureSet::SwapTextures(tTextureSet& other) noexcept {
    paths_.swap(other.paths_);
    textures_.swap(other.textures_);
    // The device travels with the textures, because their surface handles mean something only to
    // the device that made them.
    std::swap(surfaceDevice_, other.surfaceDevice_);
}

const char* tTextureSet::GetName(int index) const {
    const tTexture* t = GetTexture(index);
    return t ? t->name.c_str() : nullptr;
}

// The pointer leads into the container itself, so it must not be kept across an insertion or a
// deletion.
tTexture* tTextureSet::GetTexture(int index) {
    if (index < 0 || index >= GetCount()) return nullptr;
    return &textures_[size_t(index)];
}

const tTexture* tTextureSet::GetTexture(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return &textures_[size_t(index)];
}

// The list is split at line ends and semicolons, so "*.PCX;.gif" registers "pcx" and "gif". Empty
// items are dropped, which means that a file without an extension matches no loader.
void tTextureSet::AddLoader(const char* extensions, LoadEntry load) {
    if (!load) return;
    Loader loader;
    std::string line;
    auto flush = [&] {
        // Trim blanks and a leading "*." or ".".
        std::string ext(Trim(line, kSpaceOrTab));
        if (ext.rfind("*.", 0) == 0)
            ext.erase(0, 2);
        else if (ext.rfind('.', 0) == 0)
            ext.erase(0, 1);
        if (!ext.empty()) loader.extensions.push_back(LowerAscii(ext));
        line.clear();
    };
    for (const char* p = extensions ? extensions : ""; *p; ++p) {
        if (*p == '\r' || *p == '\n' || *p == ';')
            flush();
        else
            line += *p;
    }
    // The last item has no separator after it, so it is stored here.
    flush();
    loader.load = std::move(load);
    loaders_.push_back(std::move(loader));
}

std::string tTextureSet::FindFile(const char* name) const {
    if (!name || !*name) return {};
    return FindTextureFile(name, paths_);
}

bool tTextureSet::LoadInto(tTexture& texture) {
    // Set before anything can fail, so that GetImage does not search the disk again for a texture
    // that could not be loaded; ForgetImage clears it.
    texture.loadTried = true;
    texture.loadError.clear();
    texture.filePath = FindTextureFile(texture.name, paths_);
    if (texture.filePath.empty()) {
        texture.loadError = texture.name + ": no such file below the texture paths";
        return false;
    }
    std::string ext = LowerExtension(texture.filePath);
    // The engine's own formats first; a loader of the same extension is
    // asked when the engine cannot decode the file.
    if (IsEngineImageExtension(ext)) {
        auto image = std::make_unique<tTextureImage>();
        // On failure the decoder's message stays in loadError and is what the caller sees, unless
        // a loader for the same extension also refuses the file and replaces it.
        if (DecodeImageFile(texture.filePath, *image, texture.loadError, budgetLeft_)) return Keep(texture, image);
    }
    for (const Loader& loader : loaders_) {
        if (std::find(loader.extensions.begin(), loader.extensions.end(), ext) == loader.extensions.end()) continue;
        tTextureRecord* record = loader.load(texture.filePath.c_str());
        // The size and the refusal text are copied now because TakeTextureRecord deletes the
        // record. strnlen bounds the text to its array, which may be full and have no terminator.
        const uint64_t width = record ? record->width : 0, height = record ? record->height : 0;
        const std::string refusal =
            record && !record->pixels ? std::string(record->refusal, strnlen(record->refusal, sizeof(record->refusal)))
                                      : std::string();
        std::unique_ptr<tTextureImage> image = TakeTextureRecord(record, budgetLeft_);
        if (image) return Keep(texture, image);
        texture.loadError = texture.filePath + ": the texture loader refused the file";
        // The budget is named as the cause only for an image that would have been within the
        // general limit; otherwise the loader's own reason is used if it gave one.
        if (width * height > budgetLeft_ && width * height <= MAX_TEXTURE_PIXELS)
            texture.loadError = texture.filePath + ": " + PastImageBudget(width, height, budgetLeft_);
        else if (!refusal.empty())
            texture.loadError = texture.filePath + ": " + refusal;
    }
    // Still empty only when the engine did not try the extension and no loader is registered for
    // it.
    if (texture.loadError.empty()) texture.loadError = texture.filePath + ": no texture loader for this file";
    return false;
}

bool tTextureSet::Keep(tTexture& texture, std::unique_ptr<tTextureImage>& image) {
    // The budget is unsigned, so the subtraction is capped to stop at zero and not wrap round to a
    // huge value.
    budgetLeft_ -= std::min<uint64_t>(budgetLeft_, image->pixels.size());
    texture.image = std::move(image);
    texture.loadError.clear();
    return true;
}

const tTextureImage* tTextureSet::GetImage(int index) {
    tTexture* t = GetTexture(index);
    if (!t) return nullptr;
    if (!t->image && !t->loadTried) LoadInto(*t);
    return t->image.get();
}

void tTextureSet::ForgetImage(int index) {
    tTexture* t = GetTexture(index);
    if (!t) return;
    ReleaseSurface(*t);
    t->image.reset();
    t->loadTried = false;
    t->filePath.clear();
    t->loadError.clear();
}

int tTextureSet::RestoreTextures(tRenderDevice* device) {
    if (!device) return 0;
    // Surfaces of another device are gone with it; this device makes new ones.
    if (surfaceDevice_ != device) {
        for (tTexture& t : textures_) t.surface = 0;
    }
    int made = 0;
    for (tTexture& t : textures_) {
        // This does not look at loadTried, so a texture that failed before is tried again here,
        // and a file that has appeared since is picked up.
        if (!t.image) LoadInto(t);
        // For a new device the handles were zeroed above, so only surfaces made by this same
        // device are released.
        if (t.surface && surfaceDevice_ == device) device->ReleaseSurface(t.surface);
        t.surface = 0;
        if (t.image)
            t.surface =
                device->CreateSurface(t.image->pixels.data(), t.image->width, t.image->height, tPixelOrder::RGBA);
        if (t.surface) ++made;
    }
    // Changed only after the loop, whose release test compares against the previous device.
    surfaceDevice_ = device;
    return made;
}

// Drops the handles without a call to the device, unlike ReleaseSurface, so it suits a device
// whose surfaces are already gone.
void tTextureSet::ForgetSurfaces() {
    for (tTexture& t : textures_) t.surface = 0;
    surfaceDevice_ = nullptr;
}

// Takes ownership of the record: it and its pixels are deleted whether or not an image results, so
// both must come from new and the caller must not touch them afterwards.
std::unique_ptr<tTextureImage> TakeTextureRecord(tTextureRecord* record, uint64_t mostPixels) {
    if (!record) return nullptr;
    std::unique_ptr<tTextureImage> image;
    // Widened before multiplying, so that a large width and height cannot wrap to a small count
    // and pass the limits below.
    uint64_t pixels = uint64_t(record->width) * record->height;
    if (record->bits == 32 && record->pixels && record->width > 0 && record->height > 0 &&
        pixels <= MAX_TEXTURE_PIXELS && pixels <= mostPixels) {
        image = std::make_unique<tTextureImage>();
        image->width = int(record->width);
        image->height = int(record->height);
        image->pixels.assign(record->pixels, record->pixels + pixels);
    }
    delete[] record->pixels;
    delete record;
    return image;
}
