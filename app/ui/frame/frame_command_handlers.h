// The main frame's commands in its command registry: the plug-ins' menu
// items and the bars' show/hide items, exit, help, about, pane cycling, the
// recent files, import and export, and the commands on the editing state
// (selection modes, edit modes, levels, full screen, the sheets and
// dialogs, the custom tool buttons, the status bar).  The document's own
// commands are in its registry.
#pragma once

class CMainFrame;

namespace qlm {

struct FrameParts;

void RegisterFrameCommands(CMainFrame& frame, FrameParts& parts);

// Full-screen mode on from the active view, or off back into its pane.
void ToggleFullScreen(CMainFrame& frame, FrameParts& parts);

}  // namespace qlm
