/*
 * Builds a catalogue of tools from the procedures that plug-ins export and the buttons on their
 * toolbars, ties stored key bindings to those tools, and runs the bound tool when its key arrives.
 * The catalogue has to be built before the bindings are read, because reading walks the tools and
 * asks the profile about them. Table entries point into the catalogue without owning it, so the
 * tools must outlive the entries. A key press scans the table from the front and stops at the
 * first match. Editing works on the same table, which is then written back to the profile or
 * printed as a text summary.
 */
#include "switchboard/logic/hotkeys.h"

#include <QAction>
#include <QToolBar>
#include <QVariant>
#include <filesystem>
#include "dravel/atomic_file.h"
#include "dravel/names.h"
#include "platform/keys.h"
#include "platform/profile.h"
#include "platform/prompt.h"
#include "sdk/requests.h"
#include "sdk/results.h"

namespace switchboard {

namespace {

constexpr const char* kHasHotKeys = "HasHotKeys";
constexpr const char* kActive = "Active";
constexpr const char* kDefaultToolBarsFolder = "&View\\Tool Bars";
constexpr const char* kDefaultFloatBarsFolder = "&View\\Float Bars";
constexpr const char* kSeparatorName = "<separator>";

// The cast is unchecked, so T must match the real signature of the export called `name`. An empty
// lookup function gives null, the same answer as a lookup that finds nothing.
template <class T>
T Lookup(const std::function<void*(const char*)>& lookup, const std::string& name) {
    return lookup ? reinterpret_cast<T>(lookup(name.c_str())) : nullptr;
}

// `found` says whether the export exists, not whether it gave any text: an export that returns
// null yields "" with `found` still true. Callers rely on this to tell a missing name from an
// empty one.
std::string Text(const std::function<void*(const char*)>& lookup, const char* name, DWORD j, bool& found) {
    auto proc = Lookup<tIndexTextProc>(lookup, name);
    found = proc != nullptr;
    const char* text = proc ? proc(j) : nullptr;
    return text ? text : "";
}

uintptr_t W(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// The path is taken by value and its address handed to the host, which can rewrite it in place
// without touching the caller's string. With no request function it comes back unchanged.
std::string TranslateMenuPath(tSystemRequest request, std::string path) {
    if (request) request(SR_TRANSLATE_MENU_PATH, 0, 0, W(&path), 0);
    return path;
}

std::string TranslateText(tSystemRequest request, const std::string& branch, std::string text) {
    if (request) request(SR_TRANSLATE_TEXT, 0, 0, W(&branch), W(&text));
    return text;
}

bool ModifierDown(uint32_t vk) { return platform::isKeyDown(int(vk)); }

bool AnyModifierDown() {
    return ModifierDown(VK_CONTROL_KEY) || ModifierDown(VK_SHIFT_KEY) || ModifierDown(VK_MENU_KEY);
}

// The low 16 bits hold the first modifier and the high 16 bits the second. With no first modifier,
// a held Ctrl, Shift or Alt rejects the binding, so plain F5 does not fire on Ctrl + F5. A single
// modifier therefore belongs in the low half. Once a first modifier is set, further held keys are
// not looked at, and table order decides between a Ctrl and a Ctrl + Shift binding on the same
// key.
bool ModifiersHold(uint32_t modifiers) {
    const uint32_t first = modifiers & 0xFFFF, second = modifiers >> 16;
    if (first == 0 && AnyModifierDown()) return false;
    if (first != 0 && !ModifierDown(first)) return false;
    return second == 0 || ModifierDown(second);
}

// Zero falls to the default, so an unused modifier half adds nothing to the summary line.
const char* ModifierText(uint32_t vk) {
    switch (vk) {
        case VK_CONTROL_KEY: return "Ctrl + ";
        case VK_SHIFT_KEY: return "Shift + ";
        case VK_MENU_KEY: return "Alt + ";
        default: return "";
    }
}

// Tabs from column `column` up to column `target` (one per missing 8
// columns, counting from the column rounded down to 8).
std::string TabsTo(size_t column, size_t target) {
    // This test also keeps the unsigned subtraction below from wrapping. For example, column 10
    // and target 32 round down to 8 and give (32 - 8) / 8 = 3 tabs, which step to 16, 24 and 32.
    if (column >= target) return "";
    return std::string((target - column / 8 * 8) / 8, '\t');
}

constexpr const char* kDefaultButtonNames =
    "Button#1\nButton#2\nButton#3\nButton#4\nButton#5\nButton#6\nButton#7\nButton#8\nButton#9\nButton#10\n";

// The lines of a toolbar's comment, each cut at its first ';', '.', ':' or
// line break beyond its first character.
std::vector<std::string> ButtonNames(const std::string& comment) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start < comment.size()) {
        size_t end = comment.find('\n', start);
        if (end == std::string::npos) end = comment.size();
        std::string line = comment.substr(start, end - start);
        // The search starts at the second character, so a line that begins with one of these marks
        // is not cut down to nothing.
        const size_t cut = line.find_first_of(";.:\r", 1);
        if (cut != std::string::npos) line.resize(cut);
        // Empty lines are kept as empty names, because names are matched to buttons by position.
        names.push_back(line);
        start = end + 1;
    }
    return names;
}

// The tool buttons of a toolbar procedure's bar: command ids 40 to 49 whose
// data is a handler set.
void AddToolBarButtons(tSwitchboard& board, const tToolSource& source, DWORD j, const std::string& name,
                       const std::vector<tToolBarRef>& toolbars) {
    QToolBar* bar = nullptr;
    // There is no break, so when several bars carry the same name the last one is used.
    for (const tToolBarRef& ref : toolbars)
        if (ref.toolbar && ref.name == name) bar = ref.toolbar;
    if (!bar) return;
    bool hasComment = false;
    const std::string comment = Text(source.lookup, ql_export::GetProcComment, j, hasComment);
    // The default names stand in when the comment export is missing. An export that returns empty
    // text gives no names at all, and the buttons then get empty ones.
    const std::vector<std::string> names = ButtonNames(hasComment ? comment : kDefaultButtonNames);
    size_t next = 0;
    const QList<QAction*> actions = bar->actions();
    for (int index = 0; index < actions.size(); ++index) {
        QAction* action = actions[index];
        const int id = action->property(QL_BUTTON_ID).toInt();
        if (action->isSeparator() || id < TOOL_BUTTON_FIRST_ID || id > TOOL_BUTTON_LAST_ID) continue;
        const std::string buttonName = next < names.size() ? names[next] : "";
        // Counted before the handler set is checked, so a button without a set still uses up its
        // name and the following buttons keep theirs.
        ++next;
        // The property holds the address of the set as an integer. The entry keeps that pointer,
        // not a copy, so the set has to stay alive as long as the catalogue.
        const auto* set = reinterpret_cast<const qlmProcsSet*>(action->property(QL_BUTTON_DATA).toULongLong());
        if (!set) continue;
        auto tool = std::make_unique<tToolEntry>();
        tool->path = name + "\\" + buttonName;
        tool->prefix = buttonName;
        tool->kind = PT_TOOLBAR;
        tool->module = source.module;
        tool->plugin = source.index;
        // This is the position among all actions of the bar, separators included, unlike `next`.
        // With a tool, a separator and a tool, the second tool takes name 1 but procedure 2.
        tool->procedure = index;
        tool->toolbar = bar;
        tool->buttonSet = set;
        tool->lookup = source.lookup;
        board.tools.push_back(std::move(tool));
    }
}

}  // namespace

// The action names serve as profile keys and as the identity of a table entry, while the suffix
// completes the name of the export to call. An unknown kind gets no actions, so nothing can be
// bound to it.
std::vector<tAction> ActionsOf(DWORD kind) {
    const std::vector<tAction> buttons = {{kLeftClick, "OnLButtonDown"},
                                          {kLeftRelease, "OnLButtonUp"},
                                          {kRightClick, "OnRButtonDown"},
                                          {kRightRelease, "OnRButtonUp"}};
    std::vector<tAction> out;
    switch (kind) {
        case PT_MAINMENU:
        case PT_FLOATBAR: return {{kToggle, ""}};
        case PT_TOOLBOX: out.push_back({kJustSelect, ""}); break;
        case PT_POPUPMENU: out.push_back({kJustSelect, "Activate"}); break;
        case PT_TOOLBAR: out.push_back({kJustSelect, ""}); break;
        default: return {};
    }
    out.insert(out.end(), buttons.begin(), buttons.end());
    return out;
}

// Null is a normal answer here: an action with an empty suffix has no handler of its own, and
// ProcessKey then asks the host to invoke the tool. Toolbar buttons take their handler from the
// button's set; other kinds look up prefix plus suffix, so prefix "Foo" with "OnLButtonDown" asks
// for "FooOnLButtonDown".
tProcedure HandlerOf(const tToolEntry& tool, const tAction& action) {
    if (!*action.suffix) return nullptr;
    if (tool.kind == PT_TOOLBAR) {
        if (!tool.buttonSet) return nullptr;
        const std::string suffix = action.suffix;
        if (suffix == "OnLButtonDown") return tool.buttonSet->onLButtonDown;
        if (suffix == "OnLButtonUp") return tool.buttonSet->onLButtonUp;
        if (suffix == "OnRButtonDown") return tool.buttonSet->onRButtonDown;
        if (suffix == "OnRButtonUp") return tool.buttonSet->onRButtonUp;
        return nullptr;
    }
    return Lookup<tProcedure>(tool.lookup, tool.prefix + action.suffix);
}

tSwitchboard& Board() {
    static tSwitchboard board;
    return board;
}

// Layout from the low end: key in bits 0-7, first modifier in 8-15, second in 16-23, enabled in
// bit 24, select in bit 25. Key 0x41 with modifiers 0x00100011, enabled and not select, packs to
// 0x01101141. Codes above 255 lose their upper bits. Stored profiles depend on this layout, so it
// must change together with UnpackBinding.
uint32_t PackBinding(const tHotKey& k) {
    return (k.key & 0xFF) | (k.modifiers & 0xFF) << 8 | ((k.modifiers >> 16) & 0xFF) << 16 | uint32_t(k.enabled) << 24 |
           uint32_t(k.select) << 25;
}

// Spreads the two modifier bytes back over the 16-bit halves, so 0x01101141 gives modifiers
// 0x00100011 again. Tool, action and handler are left for the caller to set.
void UnpackBinding(uint32_t packed, tHotKey& k) {
    k.key = packed & 0xFF;
    k.modifiers = ((packed >> 8) & 0xFF) | ((packed >> 16) & 0xFF) << 16;
    k.enabled = (packed >> 24) & 1;
    k.select = (packed >> 25) & 1;
}

// Appends to the board without clearing it, so the caller must reset the board first or tools will
// appear twice.
void BuildCatalogue(tSwitchboard& board, const std::vector<tToolSource>& sources,
                    const std::vector<tToolBarRef>& toolbars, tSystemRequest request) {
    for (const tToolSource& source : sources) {
        if (!(source.supports & SUP_TOOLS)) continue;
        auto amount = Lookup<tIndexWordProc>(source.lookup, ql_export::GetProcsAmount);
        auto placeType = Lookup<tIndexWordProc>(source.lookup, ql_export::PlaceType);
        if (!amount || !placeType) continue;
        // The cap bounds the loop whatever count the plug-in reports.
        const DWORD n = std::min<DWORD>(amount(0), 65536);
        for (DWORD j = 0; j < n; ++j) {
            DWORD kind = placeType(j);
            bool hasName = false, hasFolder = false;
            std::string name = Text(source.lookup, ql_export::GetProcName, j, hasName);
            std::string folder = Text(source.lookup, ql_export::GetMenuFolder, j, hasFolder);
            // A procedure without its name is left out.
            if (kind == PT_TOOLBAR) {
                // The name is cleaned before use because AddToolBarButtons compares it with the
                // names of the live toolbars. A toolbar without a name export falls back to the
                // plug-in's path, which is why the check for a missing name further down spares
                // toolbars.
                name = GetValidName(hasName ? name : source.path);
                if (!hasFolder || folder.empty()) folder = kDefaultToolBarsFolder;
            } else if (kind == PT_FLOATBAR && (!hasFolder || folder.empty())) {
                folder = kDefaultFloatBarsFolder;
            }
            if (kind != PT_TOOLBOX && kind != PT_MAINMENU && kind != PT_TOOLBAR && kind != PT_FLOATBAR &&
                kind != PT_POPUPMENU)
                continue;
            if (name == kSeparatorName || (!hasName && kind != PT_TOOLBAR)) continue;
            const std::string f = GetValidFolderName(folder);
            const std::string shown = TranslateText(request, f, GetNameString(name));
            auto tool = std::make_unique<tToolEntry>();
            // The path is both the text shown and the profile section of the tool's bindings, so
            // it has to come out the same from run to run for stored bindings to be found.
            tool->path = GetValidFolderName(TranslateMenuPath(request, f)) + "\\" + GetNameString(shown);
            // Built from the untranslated name, since it forms the names of exports to look up.
            tool->prefix = GetValidProcName(name);
            // The bar itself is listed as a menu item with a single toggle action. PT_TOOLBAR is
            // left to mark its buttons, which are added right after it.
            tool->kind = kind == PT_TOOLBAR ? PT_MAINMENU : kind;
            tool->module = source.module;
            tool->plugin = source.index;
            tool->procedure = int(j);
            tool->lookup = source.lookup;
            board.tools.push_back(std::move(tool));
            if (kind == PT_TOOLBAR) AddToolBarButtons(board, source, j, name, toolbars);
        }
    }
}

void ReadBindings(tSwitchboard& board, const platform::Profile& profile) {
    for (const auto& tool : board.tools) {
        const std::string section = kBaseSection + tool->path;
        if (profile.GetProfileInt(section.c_str(), kHasHotKeys, 0) != 1) continue;
        for (const tAction& action : ActionsOf(tool->kind)) {
            const uint32_t packed = uint32_t(profile.GetProfileInt(section.c_str(), action.name, 0));
            // Zero means no binding stored, as it is also the default when the key is absent.
            if (!packed) continue;
            tHotKey k;
            // The tools are held by unique_ptr, so this address stays valid even if the list of
            // tools grows.
            k.tool = tool.get();
            k.action = action.name;
            k.handler = HandlerOf(*tool, action);
            UnpackBinding(packed, k);
            // Adding at the front reverses the catalogue order: when two tools share a key, the
            // one catalogued later is found first by ProcessKey.
            board.table.push_front(std::move(k));
        }
    }
    board.active = profile.GetProfileInt(kBaseSection, kActive, 0) == 1;
}

void WriteBindings(const tSwitchboard& board, platform::Profile& profile) {
    // Clearing comes first so that old values do not linger in the base section. The Active flag
    // lives there too and has to be written after this.
    profile.DeleteSection(kBaseSection);
    for (const tHotKey& k : board.table) {
        if (!k.tool) continue;
        const std::string section = kBaseSection + k.tool->path;
        profile.WriteProfileInt(section.c_str(), kHasHotKeys, 1);
        profile.WriteProfileInt(section.c_str(), k.action.c_str(), int(PackBinding(k)));
    }
    profile.WriteProfileInt(kBaseSection, kActive, board.active ? 1 : 0);
}

// At most one entry handles a key press: the first enabled match ends the scan, and 0 is returned
// when nothing matches.
DWORD ProcessKey(tSwitchboard& board, tProcParams* params) {
    if (!params || !params->keyFlags) return 0;
    const uint32_t key = uint32_t(*params->keyFlags);
    for (tHotKey& k : board.table) {
        if (!k.enabled || !k.tool || k.key != key || !ModifiersHold(k.modifiers)) continue;
        const tToolEntry& tool = *k.tool;
        DWORD result = 0;
        // The host selects the tool when the binding asks for it, or when there is no handler and
        // this is the only way to act. Popup items are left out because their export is chosen
        // below from the state OnLoad reports.
        if ((k.select || !k.handler) && tool.kind != PT_POPUPMENU && params->systemRequest) {
            int plugin = tool.plugin, procedure = tool.procedure;
            result |= DWORD(params->systemRequest(SR_INVOKE_PROC, 0, W(tool.toolbar), W(&plugin), W(&procedure)));
        }
        if (k.handler) {
            // The handler must see its own tool's undo procedures and module, so these seven
            // fields are swapped for the call and put back afterwards one by one. Other changes
            // the handler makes to the parameters remain, and so does the cleared key.
            const tProcParams saved = *params;
            auto undo = Lookup<tProcedure>(tool.lookup, tool.prefix + "Undo");
            auto release = Lookup<tProcedure>(tool.lookup, tool.prefix + "UndoRelease");
            auto redo = Lookup<tProcedure>(tool.lookup, tool.prefix + "CreateRedo");
            params->undoProc = params->rbdUndoProc = undo;
            params->undoReleaseProc = params->rbdUndoReleaseProc = release;
            params->createRedoProc = params->rbdCreateRedoProc = redo;
            params->pluginInstance = tool.module;
            *params->keyFlags = 0;
            bool run = true;
            if (tool.kind == PT_POPUPMENU) {
                auto onLoad = Lookup<tProcedure>(tool.lookup, tool.prefix + "OnLoad");
                // Without an OnLoad export the state is 0, which counts as disabled, and the item
                // does not run. An enabled item runs Deactivate if it is checked and Activate if
                // it is not.
                const DWORD state = onLoad ? onLoad(params) : 0;
                run = (state & PR_MENU_ENABLED) != 0;
                if (run) {
                    auto h = Lookup<tProcedure>(tool.lookup,
                                                tool.prefix + ((state & PR_MENU_CHECKED) ? "Deactivate" : "Activate"));
                    if (h) k.handler = h;
                }
            }
            if (run) result |= k.handler(params);
            params->undoProc = saved.undoProc;
            params->rbdUndoProc = saved.rbdUndoProc;
            params->undoReleaseProc = saved.undoReleaseProc;
            params->rbdUndoReleaseProc = saved.rbdUndoReleaseProc;
            params->createRedoProc = saved.createRedoProc;
            params->rbdCreateRedoProc = saved.rbdCreateRedoProc;
            params->pluginInstance = saved.pluginInstance;
            // Placed after the restore, so a disabled item leaves the swapped fields as they were.
            // It still ends the scan, and later entries on the same key are not tried.
            if (!run) return 0;
        }
        return result;
    }
    return 0;
}

// Keys are virtual key codes, with 0 standing for no key. Function keys are 111 + n, so F1 is 112
// and F24 is 135; digits and letters equal their character codes. `programming` adds the rarer
// keys after the common ones.
std::vector<std::pair<std::string, uint32_t>> KeyList(bool programming) {
    std::vector<std::pair<std::string, uint32_t>> keys = {{"N/A", 0}};
    for (uint32_t f = 1; f <= 12; ++f) keys.emplace_back("F" + std::to_string(f), 111 + f);
    for (char c = '0'; c <= '9'; ++c) keys.emplace_back(std::string(1, c), uint32_t(c));
    for (char c = 'A'; c <= 'Z'; ++c) keys.emplace_back(std::string(1, c), uint32_t(c));
    for (uint32_t n = 0; n <= 9; ++n) keys.emplace_back("Numpad:" + std::to_string(n), 96 + n);
    const std::pair<const char*, uint32_t> named[] = {
        {"Numpad:*", 106}, {"Numpad:+", 107},    {"Numpad:-", 109}, {"Numpad:.", 110}, {"Numpad:/", 111},
        {"Num Lock", 144}, {"Scroll Lock", 145}, {"Spacebar", 32},  {"BackSpace", 8},  {"Tab", 9},
        {"Clear", 12},     {"Enter", 13},        {"Pause", 19},     {"CAPs", 20},      {"Esc", 27},
        {"End", 35},       {"Home", 36},         {"Left", 37},      {"Up", 38},        {"Right", 39},
        {"Down", 40},      {"Ins", 45},          {"Del", 46}};
    for (const auto& [name, vk] : named) keys.emplace_back(name, vk);
    if (!programming) return keys;
    const std::pair<const char*, uint32_t> more[] = {{"kana", 21},        {"hangul", 21},
                                                     {"junja", 23},       {"final", 24},
                                                     {"hanja/hanji", 25}, {"Convert", 28},
                                                     {"NonConvert", 29},  {"Accept", 30},
                                                     {"Mode change", 31}, {"Prior", 33},
                                                     {"Next", 34},        {"attn", 246},
                                                     {"crsel", 247},      {"exsel", 248},
                                                     {"ereof", 249},      {"play", 250},
                                                     {"zoom", 251},       {"noname", 252},
                                                     {"pa1", 253},        {"oem-clear", 254},
                                                     {"Select", 41},      {"Print", 42},
                                                     {"Execute", 43},     {"SnapShot", 44},
                                                     {"Help", 47},        {"Numpad:Separator", 108}};
    for (const auto& [name, vk] : more) keys.emplace_back(name, vk);
    for (uint32_t f = 13; f <= 24; ++f) keys.emplace_back("F" + std::to_string(f), 111 + f);
    return keys;
}

std::string KeyName(uint32_t key) {
    if (key == 0) return "";
    // Searches the full list so that rarer keys get a name too. Where two names share a code the
    // earlier wins: 21 gives "kana", not "hangul".
    for (const auto& [name, vk] : KeyList(true))
        if (vk == key) return name;
    return "";
}

// Returns pointers into the table, one per action offered for the tool, creating entries where
// none exist. The tool must belong to the board's catalogue, since new entries keep its address.
std::vector<tHotKey*> ShowTool(tSwitchboard& board, const tToolEntry& tool) {
    // Drops entries left without a key, whichever tool they belong to. Pointers to such entries
    // from an earlier call dangle after this, so callers must replace their old list with the new
    // one.
    board.table.remove_if([](const tHotKey& k) { return k.key == 0; });
    std::vector<tHotKey*> shown;
    for (const tAction& action : ActionsOf(tool.kind)) {
        const tProcedure handler = HandlerOf(tool, action);
        const bool button = std::string(action.name) != kJustSelect && std::string(action.name) != kToggle;
        // Button actions need a handler to be offered. Select and toggle are offered without one,
        // because the host can invoke the tool for them.
        if (button && !handler) continue;
        tHotKey* entry = nullptr;
        for (tHotKey& k : board.table)
            if (k.tool == &tool && k.action == action.name) entry = &k;
        if (!entry) {
            tHotKey made;
            made.tool = &tool;
            made.action = action.name;
            made.handler = handler;
            entry = &board.table.emplace_front(std::move(made));
        }
        shown.push_back(entry);
    }
    return shown;
}

std::string SummaryText(const tSwitchboard& board) {
    const std::string dashes(84, '-');
    std::string out = dashes + "\r\n" +
                      "      Generated file: Summary of Hotkeys, available with switchboard.qlp plugin      " + "\r\n" +
                      dashes;
    for (const tHotKey& k : board.table) {
        out += "\r\n";
        if (!k.enabled || !k.tool) continue;
        std::string line = k.tool->path + TabsTo(k.tool->path.size(), 32);
        // `column` follows the printed position, as tabs count as one character in the string. A
        // 10-character path is padded to 32, a 12-character action with its "::" moves it to 46,
        // and three more tabs reach 64, where the keys are printed.
        size_t column = std::max<size_t>(k.tool->path.size(), 32);
        line += "::" + k.action;
        column += 2 + k.action.size();
        // When path and action run past column 64, the keys go on a line of their own, indented by
        // eight tabs to stay in the same column.
        if (column > 64) {
            line += "\r\n";
            column = 0;
        }
        line += TabsTo(column, 64);
        line += ModifierText(k.modifiers & 0xFFFF);
        line += ModifierText(k.modifiers >> 16);
        line += KeyName(k.key);
        out += line;
    }
    if (!board.active)
        out += "\r\n" + dashes + "\r\n" +
               "   WARNING: HotKeys are disabled. You should push down the ACTUVE button to enable them.";
    return out;
}

// The summary is placed in the same folder as the profile's file.
std::string SummaryPath(const platform::Profile& profile) {
    return (std::filesystem::path(profile.path()).parent_path() / kSummaryFile).string();
}

bool WriteSummary(const tSwitchboard& board, const std::string& path, std::string& error) {
    std::error_code ignored;
    // A failure here is not reported on its own; the write that follows decides the result and
    // fills `error`.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    return WriteFileAtomically(path, SummaryText(board), error);
}

// `notice` is set only when opening fails, and then tells the user where the file is; on success
// it is left untouched.
bool OpenSummary(const std::string& path, std::string& notice) {
    if (platform::openWithDesktop(path.c_str())) return true;
    notice = "No program is set up to open text files. The summary of hot keys was written to \"" + path + "\".";
    return false;
}

}  // namespace switchboard
