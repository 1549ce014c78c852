// The plug-in's dialogs, built in code with their resource ids as object
// names and run through the prompt service (tests answer them by name).
#pragma once
#include <functional>
#include <string>

#include "sdk/procparams.h"

namespace bendwork {

class tNormalsTuner;
struct tReorderOptions;
struct tUniterSettings;

inline constexpr const char* kNormalsTunerDialog = "IDD_NORMALS_TUNER";  // 18002
inline constexpr const char* kFacesReorderDialog = "IDD_FACES_REORDER";  // 18013
inline constexpr const char* kUniterDialog = "IDD_VERTEX_UNITER";        // 18000
inline constexpr const char* kQuestionDialog = "IDD_QUESTION";           // 18001

inline constexpr const char* kNormalsTunerTopic = "::/html/working/dialogs/normtuner.htm";
inline constexpr const char* kUniterTopic = "::/html/working/dialogs/vertuniter.htm";
extern const char* const kFacesReorderHelpText;

// Dialog 18002 over the main window; `changed` runs after every update of
// the tuner's weights (the scene follows the sliders).  Returns IDOK or
// IDCANCEL (also when no widgets can be made).
int RunNormalsTunerDialog(tNormalsTuner& tuner, const std::function<void()>& changed, tSystemRequest request);

// Dialog 18013; on OK the options hold the checked choices.
int RunFacesReorderDialog(tReorderOptions& options, tSystemRequest request);

// What the uniter dialog does besides editing the settings.
struct tUniterDialogHooks {
    bool performEnabled = false;                // LV_VERTICES or LV_EDGES
    std::function<void(bool)> residentChanged;  // "Stay Residental" clicked
    std::function<bool()> perform;              // "Perform Uniting now"; true when undo applies
    std::function<bool()> undo;                 // "&Undo"; true while undo still applies
};
// Dialog 18000: edits `settings` in place (in force at once, OK or Cancel).
int RunUniterDialog(tUniterSettings& settings, const tUniterDialogHooks& hooks, tSystemRequest request);

// Dialog 18001: the question with the buttons `mask` enables (0x1 "No to
// all", 0x10 "No", 0x100 "Yes", 0x1000 "Yes to all", 0x10000 "No, disable
// them").  Returns 1 (Yes to all), 2 (Yes; also Esc and closing), 3 (No),
// 4 (No to all) or 8 (No, disable them).
int AskUniterQuestion(const char* text, unsigned mask, tSystemRequest request);

// The label texts of dialog 18000.
std::string DistanceLabel(float threshold, const char* unitName);
std::string AngleLabel(int angle);

}  // namespace bendwork
