// Placing a procedure as a button of the side toolbox.
#include "core/loader/handler_set.h"
#include "core/loader/proc_loader.h"
#include "core/startup/debug_log.h"
#include "dravel/global.h"
#include "dravel/names.h"

using qlm::CProcedureLoader;

// Needs both the folder and the name export, otherwise nothing is placed. services_.toolbox is
// used unchecked because LoadPluginProcs stops when there is none.
void CProcedureLoader::PlaceToolboxButton(tPlacing& p, DWORD j) {
    const tExports& e = p.exports;
    if (!e.menuFolder || !e.procName) return;
    CLanguageTable& language = services_.Language();
    const std::string folder = Text(e.menuFolder, j).value_or("");
    const std::string validFolder = GetValidFolderName(folder);
    const std::string name = GetValidName(Text(e.procName, j).value_or(""));
    const std::string prefix = GetValidProcName(name);

    tToolboxFolder branch = services_.toolbox->AddFolder(language.TranslateMenuPath(validFolder, folder));
    PluginLog("\n   Proc: " + prefix + " is in MenuBar.");
    if (!branch) return;

    // Without the export the button is a mode button.
    const DWORD press = e.buttonPressType ? e.buttonPressType(j) : BP_MODE;
    auto set = std::make_unique<qlmProcsSet>(BindHandlerSet(p.record.module, prefix, hArrowCursor));
    set->alternate = (press & BP_ALTERNATE) ? 1 : 0;
    // Raised before use: a counter at 4 gives this button 5 and the next one 6. The set must be
    // complete before AddButton, which takes it over by move.
    set->ownerId = ++services_.Counts().procIds;

    const std::string label = language.Translate(validFolder, GetNameString(name), name);
    std::string hint;
    // A text from Extra() wins, and the plug-in is then not asked for its comment.
    if (const char* third = language.Extra())
        hint = third;
    else
        hint = Text(e.procComment, j).value_or("");

    services_.toolbox->AddButton(branch, (press & BP_MODE) != 0, label, hint, std::move(set));
    p.keepsCode = true;
}
