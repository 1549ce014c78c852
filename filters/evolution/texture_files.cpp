/*
 * Resolves the texture names found in a model to image files beside that model, in two separate
 * ways. For paletted art, ArtTextureFor turns a token into a shown reference and a raw path, and
 * ConvertRawToTga takes such a path, reads the raw, palette and optional alpha files next to it
 * and writes a Targa into the target folder. For quoted texture lines, FindQuotedTexture only
 * looks up a file and converts nothing. Both ways return a bare file name, or an empty string when
 * there is no texture, and reduce or check names before joining them to a folder.
 */
#include "evolution/texture_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "dravel/atomic_file.h"
#include "dravel/file.h"
#include "dravel/paths.h"
#include "evolution/art_texture.h"
#include "filtercommon/message.h"
#include "filtercommon/text.h"
#include "platform/prompt.h"

using filterkit::LowerCase;

namespace evolution {
namespace {

constexpr const char* kArtFolder = "ART";
constexpr const char* kMissing = "Texture file missing, or according palette (PAL/ACT) is missing.";

// The folder's sub-folder `name`: exactly that name, else the first whose
// name matches ignoring case, else the exact name (which may not exist).
std::string SubFolderNoCase(const std::string& folder, const std::string& name) {
    namespace fs = std::filesystem;
    const std::string exact = JoinPath(folder, name);
    std::error_code error;
    if (fs::is_directory(exact, error)) return exact;
    std::vector<std::string> matches;
    for (fs::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string entry = it->path().filename().string();
        // A separate error code, because the loop stops on `error`: one entry that can't be
        // queried must not end the search.
        std::error_code kind;
        if (EqualsNoCase(entry, name) && it->is_directory(kind)) matches.push_back(entry);
    }
    if (matches.empty()) return exact;
    // Directory order is unspecified, so sorting makes the choice repeatable: with "art" and "Art"
    // present, "Art" wins.
    std::sort(matches.begin(), matches.end());
    return JoinPath(folder, matches.front());
}

// The file `name` of `folder` (ignoring case), at most `limit` bytes of it.
std::optional<std::vector<uint8_t>> ReadSideFile(const std::string& folder, const std::string& name, size_t limit,
                                                 bool& longer) {
    longer = false;
    const std::optional<std::string> path = FindFileNoCase(folder, name);
    if (!path) return std::nullopt;
    CDiskFile file;
    if (!file.Open(*path, CDiskFile::modeRead)) return std::nullopt;
    const uint64_t length = file.GetLength();
    // Tells the caller that the bytes were cut; otherwise an oversized file would pass for one
    // that ends exactly at the limit.
    longer = length > limit;
    std::vector<uint8_t> bytes(size_t(std::min<uint64_t>(length, limit)));
    if (file.Read(bytes.data(), bytes.size()) != bytes.size()) return std::nullopt;
    return bytes;
}

// The name of a non-empty file `name` in `folder` (ignoring case), or "".
std::string ExistingNonEmpty(const std::string& folder, const std::string& name) {
    const std::optional<std::string> path = FindFileNoCase(folder, name);
    if (!path) return {};
    std::error_code error;
    const auto size = std::filesystem::file_size(*path, error);
    if (error || size == 0) return {};
    return std::string(GetFileNamePart(*path));
}

}  // namespace

ArtTexture ArtTextureFor(const std::string& modelFolder, const std::string& token) {
    ArtTexture t;
    const std::string last(GetFileNamePart(token));
    t.reference = "..\\ART\\" + last;
    // For a token such as "ART\..", rawPath stays empty, which ConvertRawToTga later reports as a
    // missing texture; the reference is already set.
    if (!IsSafePathComponent(last)) return t;
    // An empty folder means the current one; appending "/.." to it would give a path from the
    // root.
    const std::string parent = modelFolder.empty() ? std::string("..") : modelFolder + "/..";
    t.rawPath = JoinPath(SubFolderNoCase(parent, kArtFolder), last);
    return t;
}

std::string ConvertRawToTga(QWidget* parent, const std::string& rawPath, const std::string& shownPath,
                            const std::string& targaFolder, bool quiet) {
    auto fail = [&](const char* why) {
        if (!quiet) filterkit::ShowFilterMessage(parent, shownPath.c_str(), why, MB_ICONWARNING);
        return std::string();
    };
    const std::string rawName(GetFileNamePart(rawPath));
    // The last four characters are taken as the extension: "car.RAW" gives "car", while ".RAW"
    // leaves no base name.
    if (rawName.size() <= 4) return fail(kMissing);
    const std::string base = rawName.substr(0, rawName.size() - 4);
    const std::string targaName = base + ".tga";
    if (!IsSafePathComponent(targaName) || !IsSafePathComponent(rawName)) return fail(kMissing);
    // A conversion made before is used again; an empty file is no conversion.
    const std::string existing = ExistingNonEmpty(targaFolder, targaName);
    // Contents and dates aren't compared, so a changed palette takes effect only once the old
    // Targa is removed or emptied.
    if (!existing.empty()) return existing;

    const std::string rawFolder(GetFolderPart(rawPath));
    bool rawLonger = false, longer = false;
    const auto raw = ReadSideFile(rawFolder, rawName, arttexture::kLargestRaw, rawLonger);
    const auto palette = ReadSideFile(rawFolder, base + ".act", arttexture::kPaletteBytes, longer);
    if (!raw || !palette) return fail(kMissing);
    if (rawLonger) return fail("Error creating TGA file. Unrecognized size.");
    // The alpha plane needs one byte per pixel, so anything beyond the raw size is ignored; a
    // shorter plane is refused by BuildTga.
    const auto alpha = ReadSideFile(rawFolder, base + ".opa", raw->size(), longer);
    std::optional<std::span<const uint8_t>> alphaPlane;
    if (alpha) alphaPlane = std::span<const uint8_t>(*alpha);
    std::vector<uint8_t> tga;
    std::string error;
    if (!arttexture::BuildTga(*raw, *palette, alphaPlane, tga, error)) return fail(error.c_str());
    if (!WriteFileAtomically(JoinPath(targaFolder, targaName), tga, error)) {
        const std::string why = "Error creating TGA file. " + error;
        return fail(why.c_str());
    }
    return targaName;
}

std::string FindQuotedTexture(const std::string& folder, const std::string& line) {
    std::string name = line;
    // The size test keeps a lone quote from wrapping size() - 2 around; it becomes an empty name.
    if (!name.empty() && name.front() == '"') name = name.size() >= 2 ? name.substr(1, name.size() - 2) : "";
    name = LowerCase(name);
    if (!IsSafePathComponent(name)) return {};
    if (const std::optional<std::string> found = FindFileNoCase(folder, name))
        return std::string(GetFileNamePart(*found));
    // Lower-casing has already made ".TIF" match here: "BODY.TIF" is tried as "body.tif", then as
    // "body.tga".
    const size_t tif = name.rfind(".tif");
    if (tif == std::string::npos) return {};
    name.replace(tif, 4, ".tga");
    if (const std::optional<std::string> found = FindFileNoCase(folder, name))
        return std::string(GetFileNamePart(*found));
    return {};
}

}  // namespace evolution
