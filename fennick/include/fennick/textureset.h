// tTextureSet: the engine's texture search paths and its textures by index.
//
// A texture is known by its file name as it was given (the scene file stores
// that name).  Its image is loaded lazily: the first GetImage finds the file
// through the search paths and decodes it with a registered texture loader.
// Device surfaces are made only by RestoreTextures with a device.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "sdk/types.h"

class tRenderDevice;

// What a texture loader's LoadTexture returns: allocated with new, pixels
// with new[]; the texture set takes both over and frees them.
struct tTextureRecord {
    DWORD width;
    DWORD height;
    DWORD bits;        // always 32
    const char* name;  // points into the path passed to LoadTexture, or into ownName
    DWORD* pixels;     // width x height words, rows from the top, R<<24|G<<16|B<<8|A
    // Room for the loader's own copy of the file name, so that the name
    // stays valid after the caller's path is gone.
    char ownName[256] = {};
    // A loader that refuses the file may return a record without pixels
    // whose text here says why (the texture set frees it as any record).
    char refusal[256] = {};
};

// The shapes of a texture loader's exports.  LoadTextureWithin, where a
// loader has it, takes the pixels the image may have (what is left of the
// load's budget): a larger image is refused before it is decoded.
using tLoadTextureProc = tTextureRecord* (*)(const char* path);
using tLoadTextureWithinProc = tTextureRecord* (*)(const char* path, DWORD mostPixels);
using tTextureExtensionsProc = const char* (*)(DWORD);

// A decoded 32-bit image: rows from the top, each word R<<24|G<<16|B<<8|A.
struct tTextureImage {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;
};

// One texture of the set.
struct tTexture {
    std::string name;                      // file name as given to AddTexture / InsertTexture
    DWORD flags = 0;                       // the second argument of AddTexture
    bool loadTried = false;                // a load was attempted (successful or not)
    std::string filePath;                  // file that the search found, empty when none
    std::string loadError;                 // why the last load failed, empty after a success
    std::unique_ptr<tTextureImage> image;  // decoded image, NULL until loaded
    uintptr_t surface = 0;                 // device surface, 0 when none
};

// Largest image a loader may hand over (pixels); bigger records are refused.
constexpr uint64_t MAX_TEXTURE_PIXELS = uint64_t(1) << 26;
// What the images of one load (a scene opened, a model imported) may take
// together (pixels): as much as one largest image, so that a model that
// names many textures, or one file under many names, costs no more.
constexpr uint64_t MAX_LOAD_TEXTURE_PIXELS = uint64_t(1) << 26;

class QL_API tTextureSet {
public:
    using LoadEntry = std::function<tTextureRecord*(const char* path)>;

    tTextureSet();
    ~tTextureSet();
    tTextureSet(const tTextureSet&) = delete;
    tTextureSet& operator=(const tTextureSet&) = delete;

    // Search paths.  AddPath ignores NULL and "" (returns -1) and a path that
    // is already there (returns its index; '\' and '/' count as the same and
    // a trailing separator is ignored); otherwise appends it.
    int AddPath(const char* folder);
    // The path of that index, NULL when out of range.
    const char* GetPaths(int index) const;
    int GetPathCount() const { return int(paths_.size()); }
    void ClearPaths() { paths_.clear(); }

    // Textures.  AddTexture returns the index of the texture with that name
    // (names compare without regard to case and to '\' or '/'), or appends a
    // new one; NULL and "" give -1.  InsertTexture puts a new texture at
    // `index` (clamped to 0..count) even when the name exists elsewhere and
    // returns its index.  Neither touches material texture indices: see
    // tMaterials::FixTextureIndicesAfterDelete / ...AfterInsert.
    int AddTexture(const char* name, DWORD flags = 0);
    int InsertTexture(const char* name, int index);
    // Removes the texture; false when the index is out of range.
    bool DeleteTexture(int index);
    void DeleteAll();
    // Exchanges the search paths and textures (with their surfaces) with
    // `other`'s; the loaders stay where they are.
    void SwapTextures(tTextureSet& other) noexcept;
    // Index of the texture with that name, -1 when none.
    int FindTexture(const char* name) const;
    // The texture's file name, NULL when out of range.
    const char* GetName(int index) const;
    // The texture entry, NULL when out of range (no load happens).
    tTexture* GetTexture(int index);
    const tTexture* GetTexture(int index) const;
    int GetCount() const { return int(textures_.size()); }

    // The decoded image, loading it on first use; NULL when out of range or
    // when no file or no decoder could provide it.  Bitmaps and Targa files
    // are decoded by the engine (fennick/imagefile.h), other files by the
    // loader registered for their extension.
    const tTextureImage* GetImage(int index);
    // Forgets a failed or finished load so that the next GetImage tries again.
    void ForgetImage(int index);

    // The image budget: the pixels the images decoded from now on may take
    // together.  Each image that loads takes its pixels from it; an image
    // bigger than what is left is refused (with a load error) before its
    // pixels are made.  A fresh set starts with MAX_LOAD_TEXTURE_PIXELS;
    // whoever starts a load of a scene or a model starts a fresh budget.
    void StartImageBudget(uint64_t pixels = MAX_LOAD_TEXTURE_PIXELS) { budgetLeft_ = pixels; }
    uint64_t ImageBudgetLeft() const { return budgetLeft_; }

    // Texture loaders: `extensions` is the loader's list ("png\r\n": one
    // extension a line, without "*."), matched without regard to case.
    void AddLoader(const char* extensions, LoadEntry load);
    void ClearLoaders() { loaders_.clear(); }
    int GetLoaderCount() const { return int(loaders_.size()); }

    // The file a texture name stands for: the name as it stands, then below
    // each search path with its folders, then below each search path by its
    // file name alone; components match without regard to case.  Empty when
    // nothing is found.
    std::string FindFile(const char* name) const;

    // Makes the device surfaces: textures without an image are loaded again,
    // every image gets a fresh surface.  Without a device nothing happens.
    // Returns the number of textures that have a surface.
    int RestoreTextures(tRenderDevice* device);
    // Forgets every surface without giving it back (the device that made
    // them is gone or going); images stay.
    void ForgetSurfaces();

private:
    struct Loader {
        std::vector<std::string> extensions;  // lower case
        LoadEntry load;
    };
    bool LoadInto(tTexture& texture);
    // Gives the texture its image and takes its pixels from the budget.
    bool Keep(tTexture& texture, std::unique_ptr<tTextureImage>& image);
    void ReleaseSurface(tTexture& texture);

    std::vector<std::string> paths_;
    std::vector<tTexture> textures_;
    std::vector<Loader> loaders_;
    tRenderDevice* surfaceDevice_ = nullptr;  // device that made the surfaces
    uint64_t budgetLeft_ = MAX_LOAD_TEXTURE_PIXELS;
};

// Converts and frees a loader's record: a valid record (32 bits, non-zero
// size within MAX_TEXTURE_PIXELS and within `mostPixels`, pixels present)
// gives an image, anything else NULL.  The record is freed in every case.
QL_API std::unique_ptr<tTextureImage> TakeTextureRecord(tTextureRecord* record,
                                                        uint64_t mostPixels = MAX_TEXTURE_PIXELS);
