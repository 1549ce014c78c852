// An unsaved scene kept when the session ends without the user (a logout, a
// service's stop: SIGTERM or SIGHUP), and the notice of it at the next start.
//
// The scene is written as the auto-save copy, "autosave.qlm" in the program
// folder, without touching the document's own file, path or modified flag;
// where the program folder cannot take it (an installed program's folder is
// not the user's to write), or where the document's own file is that copy,
// it goes beside the profile.  The profile keeps the copy's path until the
// next start has told the user.
#pragma once
#include <optional>
#include <string>

class CQlmDoc;

namespace platform {
class Profile;
}

namespace qlm {

// Writes the copy and records its path in `profile`; the path written, or
// nothing with `error` saying why neither place took it.
std::optional<std::string> KeepUnsavedScene(CQlmDoc& document, platform::Profile& profile, std::string& error);

// Keeps `path` in `profile` as the copy the next start tells of.
void RecordKeptScene(platform::Profile& profile, const std::string& path);

// The text that tells where the last session's copy is.
std::string KeptSceneNoticeText(const std::string& path);

// The notice of the copy the last session kept, taken out of the profile:
// nothing when none was kept (or the copy is gone since).
std::optional<std::string> TakeKeptSceneNotice(platform::Profile& profile);

}  // namespace qlm
