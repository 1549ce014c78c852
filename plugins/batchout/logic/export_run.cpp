/*
 * Prepares the object set for a format, calls the filter's entry per group, root or object, and
 * undoes the changes afterwards. RunExport enters the target folder and saves the flags, then
 * applies the user's choice, and only then builds the groups, since these depend on the states the
 * choice left. The entry calls go through one runner, which counts them and collects the failed
 * targets. The two scope objects are declared first so that they are destroyed last, after the
 * final procedure: the flags come back first, then the folder.
 */
#include "batchout/logic/export_run.h"

#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include "batchout/logic/name_mask.h"
#include "dravel/atomic_file.h"
#include "dravel/backup.h"
#include "dravel/file.h"
#include "dravel/objectflags.h"
#include "dravel/objectset.h"
#include "dravel/paths.h"

namespace batchout {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values, which a plain char can hold for bytes above 127;
    // hence the cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The current folder during the run; the old one comes back at the end.
class tFolderScope {
public:
    explicit tFolderScope(const std::string& folder) {
        if (char* old = getcwd(nullptr, 0)) {
            old_ = old;
            std::free(old);
        }
        // If the folder cannot be entered, nothing has changed, so old_ is emptied and the
        // destructor has nothing to undo. An empty folder name leaves the current folder in place.
        if (!folder.empty() && chdir(folder.c_str()) != 0) old_.clear();
    }
    ~tFolderScope() {
        // The empty body takes up chdir's result: a failed way back is not reported.
        if (!old_.empty() && chdir(old_.c_str()) != 0) {
        }
    }
    tFolderScope(const tFolderScope&) = delete;
    tFolderScope& operator=(const tFolderScope&) = delete;

private:
    std::string old_;
};

// The saved flags words, written back when the run ends.
class tFlagsScope {
public:
    // The array of flags words belongs to this scope and is freed with it. If it is null, nothing
    // is written back.
    explicit tFlagsScope(tProcParams* params) : set_(params->objectSet), flags_(CreateObjectsFlags(params)) {
        count_ = set_ ? set_->count : 0;
    }
    ~tFlagsScope() {
        // Both counts bound the loop, in case the set's size changed during the run. RunObjects
        // lowers set->count for its calls and has to put it back before this point, or the objects
        // beyond it would keep their changed flags.
        if (flags_ && set_)
            for (int i = 0; i < count_ && i < set_->count; ++i) set_->objects[i].flags = flags_[i];
        std::free(flags_);
    }
    // A copy would free the same array twice.
    tFlagsScope(const tFlagsScope&) = delete;
    tFlagsScope& operator=(const tFlagsScope&) = delete;

private:
    tObjectSet* set_;
    DWORD* flags_;
    int count_ = 0;
};

struct tGroup {
    std::string file;
    std::vector<int> objects;
};

bool Has(DWORD flags, DWORD bit) { return (flags & bit) != 0; }

// An object qualifies for its call (or its group) by the states step 3 left.
bool Qualifies(DWORD flags, const tObject& o) {
    return (Has(flags, ME_SELECT) && o.Selected()) || (Has(flags, ME_HIDE_OTHERS) && !o.Hidden()) ||
           (Has(flags, ME_DISABLE_OTHERS) && !o.Disabled());
}

// A state whose flag the format lacks is set to its negative side even for chosen entries: with
// ME_SELECT alone, a chosen object ends up selected, hidden and disabled. Qualifies tests only the
// states the format names, so the object still counts.
void ApplyChoice(DWORD flags, tObjectSet& set, const std::vector<tListEntry>& entries) {
    for (const tListEntry& e : entries) {
        tObject* o = set.GetObject(e.objectIndex);
        if (!o) continue;
        (Has(flags, ME_SELECT) && e.chosen) ? o->Select() : o->UnSelect();
        (Has(flags, ME_HIDE_OTHERS) && e.chosen) ? o->UnHide() : o->Hide();
        (Has(flags, ME_DISABLE_OTHERS) && e.chosen) ? o->Enable() : o->Disable();
    }
}

// Groups in the order the export calls them: each new group in front.
std::vector<tGroup> MakeGroups(DWORD flags, const tObjectSet& set, const std::string& mask, const std::string& ext) {
    // For "Body[01]", "wheel[02]" and "Body[03]" with the mask "%file%[*]" and extension "mx" the
    // result is wheel.mx with object 1, then body.mx with objects 2 and 0. Groups are told apart
    // by the finished file name, so captures that differ only in replaced characters share one
    // file.
    std::vector<tGroup> groups;
    for (int i = 0; i < set.count; ++i) {
        const tObject& o = set.objects[i];
        const std::optional<std::string> captured = MatchNameMask(o.name, mask);
        if (!captured) continue;
        if (Has(flags, ME_USE_SELECTION) && !Qualifies(flags, o)) continue;
        const std::optional<std::string> file = MakeTargetName(*captured, ext);
        if (!file) continue;
        auto it = std::find_if(groups.begin(), groups.end(), [&](const tGroup& g) { return g.file == *file; });
        // Inserting may move the vector's storage, so the iterator is taken anew from insert.
        if (it == groups.end()) it = groups.insert(groups.begin(), tGroup{*file, {}});
        it->objects.insert(it->objects.begin(), i);
    }
    return groups;
}

class tRunner {
public:
    tRunner(tProcParams* params, const tExportJob& job, tMultipleExportEntry entry)
        : params_(params), job_(job), flags_(job.format.flags), entry_(entry) {}

    // One call writing `file`: the name, or an open file whose bytes are
    // stored once the entry is done.  An entry that wrote nothing (it could
    // not write the object, and says so) leaves an older file whole.
    void CallFor(const std::string& file, void* scene) {
        const std::string path = JoinPath(job_.folder, file);
        if (!Has(flags_, ME_OPEN_FILE)) {
            // The entry's target parameter is untyped, and here it points at the path text, which
            // lives only as long as this call. The filter writes the file itself, so no failure is
            // recorded on this branch.
            Call(const_cast<char*>(path.c_str()), scene);
            return;
        }
        std::string error;
        // The backup comes before the entry, so a target that fails here costs no filter call and
        // is not counted in calls.
        if (!CreateFileBackup(path, error)) {
            report_.failed.push_back(path + ": " + error);
            return;
        }
        CMemFile out;
        Call(&out, scene);
        // An entry that wrote nothing (an object its format cannot hold, and
        // it said why) leaves any older file whole rather than empty.
        if (out.Data().empty()) return;
        if (!WriteFileAtomically(path, out.Data(), error)) report_.failed.push_back(path + ": " + error);
    }
    void Call(void* target, void* scene) {
        entry_(target, scene, params_->engine);
        ++report_.calls;
    }
    tExportReport& Report() { return report_; }

private:
    tProcParams* params_;
    const tExportJob& job_;
    DWORD flags_;
    tMultipleExportEntry entry_;
    tExportReport report_;
};

void RunGroups(tRunner& run, DWORD flags, tObjectSet& set, const std::vector<tGroup>& groups) {
    for (const tGroup& g : groups) {
        if (Has(flags, ME_USE_SELECTION)) {
            // Cleared anew for each group; otherwise the objects of the group before would still
            // be selected, visible or enabled in this call.
            if (Has(flags, ME_SELECT)) set.UnSelectAll();
            if (Has(flags, ME_HIDE_OTHERS)) set.HideAll();
            if (Has(flags, ME_DISABLE_OTHERS)) set.DisableAll();
            for (int i : g.objects) {
                tObject& o = set.objects[i];
                if (Has(flags, ME_SELECT)) o.Select();
                if (Has(flags, ME_HIDE_OTHERS)) o.UnHide();
                if (Has(flags, ME_DISABLE_OTHERS)) o.Enable();
            }
        }
        run.CallFor(g.file, &set);
    }
}

void RunRoots(tRunner& run, tObjectSet& set, const std::vector<tListEntry>& entries) {
    for (const tListEntry& e : entries) {
        if (!e.chosen || !set.GetObject(e.objectIndex)) continue;
        // The entry gets a writable pointer, so it is given a copy and not the object's own name.
        // The target is the root's name instead of a path, and nothing is added to the failed
        // list.
        std::string name = set.objects[e.objectIndex].name;
        run.Call(name.data(), &set);
    }
}

void RunObjects(tRunner& run, DWORD flags, tObjectSet& set, const std::string& ext) {
    if (!Has(flags, ME_USE_SELECTION)) return;
    const int count = set.count;
    for (int i = 0; i < count; ++i) {
        tObject& o = set.objects[i];
        if (!Qualifies(flags, o)) continue;
        const std::optional<std::string> file = MakeTargetName(o.name, ext);
        if (!file) continue;
        // The set ends at the current object during the call, and the object's states are cleared
        // after it. With three chosen objects, the call for index 1 sees a count of 2, with object
        // 0 already cleared and object 2 out of reach.
        set.count = i + 1;
        run.CallFor(*file, Has(flags, ME_PER_OBJECT) ? static_cast<void*>(&o) : static_cast<void*>(&set));
        if (Has(flags, ME_SELECT)) o.UnSelect();
        if (Has(flags, ME_HIDE_OTHERS)) o.Hide();
        if (Has(flags, ME_DISABLE_OTHERS)) o.Disable();
    }
    // The loop ran on the saved count, since set.count was changed inside it.
    set.count = count;
}

}  // namespace

// With the extension "mx", "Chassis" becomes "chassis.mx" and "mxbody" becomes "mxbody.mx", while
// "Seat.MX" becomes "seat.mx" without a second extension. An empty ext appends nothing.
std::optional<std::string> MakeTargetName(std::string_view name, std::string_view ext) {
    std::optional<std::string> file = SanitizePathComponent(Lower(name));
    if (!file) return std::nullopt;
    if (!ext.empty() && !EqualsNoCase(GetExtension(*file), ext)) {
        *file += '.';
        *file += ext;
    }
    return file;
}

tExportReport RunExport(tProcParams* params, const tExportJob& job) {
    if (!params || !params->objectSet || !job.plugin) return {};
    tObjectSet& set = *params->objectSet;
    const tFolderScope folder(job.folder);
    const tFlagsScope flags(params);
    const DWORD f = job.format.flags;
    const std::string ext = FirstExtension(*job.plugin);
    if (Has(f, ME_USE_SELECTION)) ApplyChoice(f, set, job.entries);
    std::vector<tGroup> groups;
    // The dialog limits the mask in characters, this cut counts bytes of its UTF-8 form, so a mask
    // with non-ASCII characters can be shortened again here.
    if (Has(f, ME_GROUP_BY_MASK)) groups = MakeGroups(f, set, job.mask.substr(0, kMaskLimit), ext);
    const std::string entryName = EntryName(job.format.title);
    auto entry = reinterpret_cast<tMultipleExportEntry>(job.plugin->GetProc(entryName.c_str()));
    tRunner run(params, job, entry);
    if (!entry) {
        // A format whose entry the filter does not export writes nothing.
    } else if (Has(f, ME_GROUP_BY_MASK)) {
        RunGroups(run, f, set, groups);
    } else if (Has(f, ME_PER_ROOT)) {
        RunRoots(run, set, job.entries);
    } else {
        RunObjects(run, f, set, ext);
    }
    // The final procedure still runs in the target folder and sees the object states the calls
    // left.
    if (Has(f, ME_FINAL)) {
        const std::string finalName = entryName + ql_export::MultipleExportFinalSuffix;
        if (auto final = reinterpret_cast<tProcedure>(job.plugin->GetProc(finalName.c_str()))) final(params);
    }
    return run.Report();
}

}  // namespace batchout
