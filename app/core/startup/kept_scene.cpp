/*
 * Saves a copy of a document at session end and passes its path to the next start through one
 * profile entry. KeepUnsavedScene tries the candidate places in order and records the first that
 * takes the copy. TakeKeptSceneNotice reads that entry, deletes it and builds the message, so one
 * kept copy is announced at most once.
 */
#include "core/startup/kept_scene.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "core/document/document.h"
#include "core/document/document_commands.h"
#include "core/document/document_exports.h"
#include "core/settings/program_profile.h"
#include "dravel/paths.h"
#include "platform/profile.h"

namespace qlm {

namespace {

constexpr const tProfileEntry& kKeptScene = profile_entries::kKeptScene;

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    // Compares the files themselves, so two spellings of one path match. A missing file yields
    // false through the error_code overload instead of an exception.
    return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, error);
}

// The places the copy may go, in the order tried.
std::vector<std::string> CopyPlaces(const CQlmDoc& document, const platform::Profile& profile) {
    std::vector<std::string> places;
    const std::string programCopy = AutoSavePath();
    if (!SameFile(programCopy, document.PathName())) places.push_back(programCopy);
    const std::filesystem::path besideProfile = std::filesystem::path(profile.path()).parent_path() / kAutoSaveFileName;
    if (!SameFile(besideProfile.string(), document.PathName())) places.push_back(besideProfile.string());
    return places;
}

}  // namespace

std::optional<std::string> KeepUnsavedScene(CQlmDoc& document, platform::Profile& profile, std::string& error) {
    const std::vector<std::string> places = CopyPlaces(document, profile);
    error = places.empty() ? "the scene's own file is the auto-save copy" : "";
    for (const std::string& path : places) {
        // The outcome is not checked here: SaveCopy decides whether the place is usable.
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
        std::string why;
        if (!document.SaveCopy(path, why)) {
            // Keeps the first place's reason. It stays set even when a later place succeeds, so
            // callers must judge by the returned path, not by an empty error.
            if (error.empty()) error = path + ": " + why;
            continue;
        }
        RecordKeptScene(profile, path);
        return path;
    }
    return std::nullopt;
}

void RecordKeptScene(platform::Profile& profile, const std::string& path) {
    WriteProfileString(profile, kKeptScene, path);
    profile.Flush();
}

std::string KeptSceneNoticeText(const std::string& path) {
    return "The last session ended before its scene was saved. Its changes were kept in \"" + path + "\".";
}

std::optional<std::string> TakeKeptSceneNotice(platform::Profile& profile) {
    if (!HasProfileEntry(profile, kKeptScene)) return std::nullopt;
    const std::string path = ReadProfileString(profile, kKeptScene);
    // Deleted before the file is checked, so a path whose copy is gone is not looked up again at
    // each start.
    DeleteProfileEntry(profile, kKeptScene);
    profile.Flush();
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) return std::nullopt;
    return KeptSceneNoticeText(path);
}

}  // namespace qlm
