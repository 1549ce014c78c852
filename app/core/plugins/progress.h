// The progress window of the plug-in search, as the search sees it: four
// labels it rewrites while it lists and probes the plug-in folders.  The
// widget lives in the user interface; tests record the texts.
#pragma once
#include <string>

// Label ids of the window (dialog 183).
constexpr int PROGRESS_LABEL_DIRECTORY = 1144;
constexpr int PROGRESS_LABEL_TOTAL = 1145;
constexpr int PROGRESS_LABEL_CURRENT = 1146;
constexpr int PROGRESS_LABEL_LOADED = 1147;

class IPluginProgress {
public:
    virtual ~IPluginProgress() = default;
    // Sets the text of one label; the window shows it within a frame.
    virtual void SetLabel(int id, const std::string& text) = 0;
};
