// The Import and Export commands with two fixture filters loaded from a
// temporary program's Filters/ folder: filter A (types *.fxa and *.fxab,
// resident) and filter B (type *.fx, loaded around each use).
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/document/document.h"
#include "core/importexport/import_export.h"
#include "core/plugins/plugin_manager.h"
#include "core/scene/undo_protocol.h"
#include "dravel/backup.h"
#include "dravel/state.h"
#include "fennick/direct3d.h"
#include "fixtures/filters/impexp_fixture.h"
#include "platform/prompt.h"
#include "support/fake_host.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"

using qlm::CUndoRecording;

namespace fs = std::filesystem;

namespace {

// Label and pattern pairs separated by bars, with a double bar at the end. The dialog's index
// counts pairs from 0: all formats 0, *.fxa 1, *.fxab 2, *.fx 3.
constexpr const char* kImportTypes =
    "All supported formats|*.fxa;*.fxab;*.fx|"
    "Alpha model (*.fxa)|*.fxa|Alpha archive (*.fxab)|*.fxab|Beta model (*.fx)|*.fx||";
// Without the pair for all formats each type sits one lower than in the Import dialog: the Beta
// model is 2 here and 3 there.
constexpr const char* kExportTypes = "Alpha model (*.fxa)|*.fxa|Alpha archive (*.fxab)|*.fxab|Beta model (*.fx)|*.fx||";
// Dialog pairs of the Import dialog.
constexpr int kImportAll = 0;
constexpr int kImportBeta = 3;

// One call that reached a fixture filter. The strings are copies, so a test can read them after
// the command has returned.
struct FilterCall {
    std::string path;
    std::string folder;
    uintptr_t kind = 0;
    char letter = 0;
};

class RedrawFrame : public IDocumentFrame {
public:
    int redraws = 0;
    bool IsShown() override { return true; }
    void RedrawViews() override { ++redraws; }
};

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so the file is flushed and closed at the end of that statement and
// can be read as soon as this returns.
void WriteText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class ImportExportTest : public ::testing::Test {
protected:
    // The undo depth is global state shared with other tests, so it is saved here and put back in
    // the destructor. The filters are installed last, when the host already records their calls.
    ImportExportTest() {
        savedDepth_ = CurrentState.undoDepth;
        CurrentState.undoDepth = 32;
        doc.SetFrame(&frame);
        doc.SetEngine(&engine);
        doc.OnNewDocument();
        doc.Scene().ClearBusy();
        host.Attach(doc.Scene());
        // Every fixture call is recorded; `refuse` answers the call of that
        // number (counted from 1) with 3, which ends an import batch;
        // `acceptEmpty` answers it with 1 before the filter adds anything
        // (as a filter does that has shown its own refusal).
        host.Respond(kFixtureCall, [this](const qltest::RequestCall& c) -> uintptr_t {
            // The call is stored before any answer is chosen, so calls.size() is the number of the
            // current call, counted from 1. That is why 0 in `refuse` or `acceptEmpty` matches no
            // call, and why a test that runs several batches has to clear `calls` between them.
            calls.push_back({reinterpret_cast<const char*>(c.a2), reinterpret_cast<const char*>(c.a3), c.a4,
                             static_cast<char>(c.a5)});
            if (static_cast<int>(calls.size()) == acceptEmpty) return 1;
            if (static_cast<int>(calls.size()) != refuse) return 0;
            // The box is shown while the filter's call is still running, which is what lets the
            // import command add the file's name to its text.
            if (refusalText) platform::messageBox(nullptr, refusalText, "Filter message:", MB_OK | MB_ICONHAND);
            return 3;
        });
        Install("impexp_a.qlf");
        Install("impexp_b.qlf");
    }
    ~ImportExportTest() override {
        doc.SetFrame(nullptr);
        CurrentState.undoDepth = savedDepth_;
    }

    // Copies a built fixture filter into the temporary program's Filters folder and has the plugin
    // manager take it in. A failed ASSERT leaves only this function, so the constructor that calls
    // it carries on and the test still runs.
    void Install(const std::string& file) {
        const std::string from = std::string(QUILLON_BIN_DIR) + "/../fixtures/filters/" + file;
        const std::string to = program.file("Filters/" + file);
        QDir().mkpath(QFileInfo(QString::fromStdString(to)).absolutePath());
        ASSERT_TRUE(QFile::copy(QString::fromStdString(from), QString::fromStdString(to))) << from;
        ASSERT_EQ(plugins.ProbePlugin(program.file("Filters/"), file), 1) << file;
    }

    // A file in the temporary data folder (real, so the folder can be entered).
    std::string Data(const std::string& relative) {
        // Only the folder is created. The file itself does not exist unless a test writes it, so
        // an import here depends on the name alone.
        const std::string path = program.file("data/" + relative);
        fs::create_directories(fs::path(path).parent_path());
        return path;
    }
    tObjectSet& Objects() { return *doc.Scene().Objects(); }
    tUndoStack& Undo() { return *doc.Scene().UndoStack(); }

    // Members are destroyed from the last to the first: the plugin manager goes before the
    // temporary folder its filters came from, and the document before the frame and engine it was
    // given. Keep that order when adding members.
    qltest::ScriptedPrompts prompts;
    qltest::TempProgramFolder program;
    CPluginManager plugins;
    CDirect3D engine;
    RedrawFrame frame;
    CQlmDoc doc;
    qltest::FakeHost host;
    tImportExportHost impExp;
    std::vector<FilterCall> calls;
    int refuse = 0;
    int acceptEmpty = 0;
    // What the refused call shows in its box, when not NULL.
    const char* refusalText = nullptr;
    int savedDepth_ = 0;
};

}  // namespace

TEST_F(ImportExportTest, ImportDialogListsAllFormatsThenEveryType) {
    ASSERT_TRUE(program.valid());
    RunImportCommand(doc, plugins, impExp);
    ASSERT_EQ(prompts.backend().fileDialogs().size(), 1u);
    const platform::FileDialogRequest& dialog = prompts.backend().fileDialogs()[0];
    EXPECT_FALSE(dialog.save);
    EXPECT_TRUE(dialog.multiSelect);
    EXPECT_EQ(dialog.filterIndex, kImportAll);
    EXPECT_EQ(dialog.filter, kImportTypes);
}

TEST_F(ImportExportTest, CancelLeavesUndoStackAndBusyFlagAsTheyWere) {
    // The mapper is the only object in the scene, so finding it at index 0 after each cancel shows
    // that it was neither removed nor moved.
    tObject mapper(UV_MAPPER_NAME, 3, 1);
    Objects().AddObject(&mapper);
    {
        // An earlier step gives the cancelled import something to disturb: a count of 1 with the
        // name "Earlier" rules out both a step left behind and a step lost.
        CUndoRecording earlier(&doc.Scene().Params(), BT_OBJECTS, "Earlier", 0);
        earlier.Keep();
    }
    // Both values are tried because a cancel that simply cleared the flag would pass with 0 and
    // fail only with 1.
    for (int busy : {0, 1}) {
        doc.Scene().SetBusy(busy);
        prompts.cancelFile();
        const tImportResult r = RunImportCommand(doc, plugins, impExp);
        EXPECT_FALSE(r.accepted);
        EXPECT_EQ(doc.Scene().IsBusy(), busy);
        EXPECT_EQ(Undo().UndoCount(), 1);
        ASSERT_NE(Undo().GetUndoName(), nullptr);
        EXPECT_STREQ(Undo().GetUndoName(), "Earlier");
        EXPECT_EQ(Objects().FindMapperObject(), 0) << "a cancelled import changes nothing";
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(ImportExportTest, AFileGoesToTheFilterOfItsExactExtension) {
    // The near misses matter most: "m.fx" must go to B although *.fxa begins the same way,
    // "m.FXAB" matches in spite of its case, "m.f" is too short, "m.fxabc" is too long, and "fx"
    // has no dot and so no extension.
    const struct {
        const char* file;
        char letter;  // 0: no filter holds it, the dialog opens again
    } cases[] = {{"m.fx", 'B'}, {"m.fxa", 'A'}, {"m.FXAB", 'A'}, {"m.f", 0}, {"m.fxabc", 0}, {"fx", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        calls.clear();
        prompts.backend().clear();
        const std::string path = Data(c.file);
        prompts.answerFile({path}, kImportAll);
        const tImportResult r = RunImportCommand(doc, plugins, impExp);
        EXPECT_TRUE(prompts.messages().empty());
        if (c.letter) {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].letter, c.letter);
            EXPECT_EQ(calls[0].kind, kFixtureImport);
            EXPECT_EQ(calls[0].path, path);
            EXPECT_EQ(r.imported, 1);
        } else {
            EXPECT_TRUE(calls.empty());
            EXPECT_FALSE(r.accepted);
            // Only one answer was scripted, so the second dialog gets none and the command ends
            // there, not accepted. That dialog must open in the folder of the file that found no
            // filter.
            ASSERT_EQ(prompts.backend().fileDialogs().size(), 2u) << "the dialog opens again";
            EXPECT_EQ(prompts.backend().fileDialogs()[1].folder, program.file("data"));
        }
    }
}

TEST_F(ImportExportTest, FilesOfTwoFiltersAskForATypeThenTheTypeDecides) {
    const std::string a = Data("a.fxa");
    const std::string b = Data("b.fx");
    // With all formats chosen, the extensions lead to two different filters and the command asks
    // again. The second answer names the Beta type, which then decides for both files, even for
    // a.fxa.
    prompts.answerFile({a, b}, kImportAll);
    prompts.answerFile({a, b}, kImportBeta);
    const tImportResult r = RunImportCommand(doc, plugins, impExp);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, kImportAmbiguousText);
    EXPECT_EQ(prompts.messages()[0].caption, "Can't select proper filter");
    EXPECT_EQ(prompts.messages()[0].style, MB_ICONINFORMATION);
    EXPECT_EQ(prompts.backend().fileDialogs().size(), 2u);
    // Two calls, not three or four: no filter was called for the first, ambiguous choice.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].letter, 'B');
    EXPECT_EQ(calls[0].path, a);
    EXPECT_EQ(calls[1].path, b);
    EXPECT_EQ(r.imported, 2);
}

TEST_F(ImportExportTest, ARefusedFileEndsTheBatchAndWhatCameBeforeStaysUndoable) {
    // Refusing call 2 lets a.fx in, stops at b.fx and never reaches c.fx: two calls, one object,
    // one undo step. Refusing call 1 ends the batch with one call, no object and no step.
    const struct {
        int refuse;
        size_t calls;
        int objects;
        bool undoable;
    } cases[] = {{2, 2, 1, true}, {1, 1, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refuse);
        doc.OnNewDocument();
        doc.Scene().ClearBusy();
        calls.clear();
        refuse = c.refuse;
        frame.redraws = 0;
        prompts.answerFile({Data("a.fx"), Data("b.fx"), Data("c.fx")}, kImportAll);
        const tImportResult r = RunImportCommand(doc, plugins, impExp);
        EXPECT_EQ(calls.size(), c.calls);
        ASSERT_EQ(Objects().count, c.objects);
        if (c.objects) {
            EXPECT_STREQ(Objects().objects[0].name, "a.fx");
        }
        EXPECT_EQ(r.undoKept, c.undoable);
        EXPECT_EQ(doc.Scene().IsBusy(), 0);
        // The views are redrawn once for the command, whatever the number of files and even when
        // the first one was refused.
        EXPECT_EQ(frame.redraws, 1);
        if (c.undoable) {
            ASSERT_NE(Undo().GetUndoName(), nullptr);
            EXPECT_STREQ(Undo().GetUndoName(), "Import");
            // A single undo has to empty the scene, since the whole batch is one step.
            doc.OnUndo();
            EXPECT_EQ(Objects().count, 0);
        } else {
            EXPECT_EQ(Undo().GetUndoName(), nullptr);
        }
    }
}

// A filter that answers 1 having added nothing: a batch that added nothing
// leaves no undo step and no change mark; a batch where a later file added
// an object keeps its step.
TEST_F(ImportExportTest, ABatchThatAddedNothingLeavesNoUndoStepAndNoChangeMark) {
    // Only the first call answers without adding anything. With car.fx alone the scene stays
    // empty; with b.fx after it, the second call adds one object, and that one is enough to keep
    // the step and the change mark.
    const struct {
        std::vector<std::string> files;
        int objects;
    } cases[] = {{{"car.fx"}, 0}, {{"car.fx", "b.fx"}, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files.size());
        doc.OnNewDocument();
        doc.Scene().ClearBusy();
        // The check of the change mark after the import means something only if the document
        // starts unmodified.
        ASSERT_FALSE(doc.IsModified());
        calls.clear();
        acceptEmpty = 1;
        std::vector<std::string> paths;
        for (const std::string& f : c.files) paths.push_back(Data(f));
        prompts.answerFile(paths, kImportAll);
        const tImportResult r = RunImportCommand(doc, plugins, impExp);
        EXPECT_EQ(calls.size(), c.files.size());
        ASSERT_EQ(Objects().count, c.objects);
        EXPECT_EQ(r.undoKept, c.objects > 0);
        EXPECT_EQ(doc.IsModified(), c.objects > 0);
        if (c.objects) {
            ASSERT_NE(Undo().GetUndoName(), nullptr);
            EXPECT_STREQ(Undo().GetUndoName(), "Import");
        } else {
            EXPECT_EQ(Undo().GetUndoName(), nullptr);
        }
        EXPECT_EQ(doc.Scene().IsBusy(), 0);
    }
}

// Whatever filter refuses a file of a batch, its box names that file: a
// text that does not already name it gets the path on a last line.
TEST_F(ImportExportTest, AFiltersRefusalNamesTheFileItRefused) {
    // A `shown` text that ends in a space is completed with the full path of b.fx below. The
    // second text already contains "b.fx", so it must come through unchanged.
    const struct {
        const char* text;
        std::string shown;
    } cases[] = {{"Error importing file: the file is damaged", "Error importing file: the file is damaged\n\nFile: "},
                 {"b.fx is damaged", "b.fx is damaged"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        doc.OnNewDocument();
        doc.Scene().ClearBusy();
        calls.clear();
        // The message log is not cleared between the cases, so the new box is counted from its
        // present size.
        const size_t before = prompts.messages().size();
        refuse = 2;
        refusalText = c.text;
        const std::string b = Data("b.fx");
        prompts.answerFile({Data("a.fx"), b}, kImportAll);
        RunImportCommand(doc, plugins, impExp);
        ASSERT_EQ(prompts.messages().size(), before + 1);
        const std::string expected = c.shown.back() == ' ' ? c.shown + b : c.shown;
        EXPECT_EQ(prompts.messages().back().text, expected);
        // The file's name may be added only while the import runs: a box shown afterwards must
        // keep its text as given.
        platform::messageBox(nullptr, "after the call", "Quillon", MB_OK);
        EXPECT_EQ(prompts.messages().back().text, "after the call");
    }
}

TEST_F(ImportExportTest, TheFilesFolderIsCurrentDuringTheCallOnly) {
    const fs::path before = fs::current_path();
    // The folder's name has a dot too, so a search for the extension or the folder that stops at
    // the wrong dot would show here.
    const std::string path = Data("sub.dir/model.fxa");
    prompts.answerFile({path}, kImportAll);
    RunImportCommand(doc, plugins, impExp);
    ASSERT_EQ(calls.size(), 1u);
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link and be spelled in two ways.
    EXPECT_EQ(fs::canonical(calls[0].folder), fs::canonical(program.file("data/sub.dir")));
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_EQ(fs::canonical(impExp.lastFolder), fs::canonical(program.file("data/sub.dir")));
    ASSERT_EQ(engine.materials.textures.GetPathCount(), 1);
}

// The textures of an import share a budget of their own: what an earlier
// load took leaves the next import's textures their whole budget.
TEST_F(ImportExportTest, EachImportGivesItsTexturesAFreshBudget) {
    // The budget starts out used up, so finding all of it afterwards can only mean that the import
    // began a new one.
    engine.materials.textures.StartImageBudget(0);
    prompts.answerFile({Data("model.fxa")}, kImportAll);
    RunImportCommand(doc, plugins, impExp);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(engine.materials.textures.ImageBudgetLeft(), MAX_LOAD_TEXTURE_PIXELS);
}

TEST_F(ImportExportTest, ExportWritesTheFileItBackedUp) {
    const fs::path before = fs::current_path();
    // The chosen name has no extension and its folder has a dot: the file
    // written and backed up is <folder>/scene.fxa, and nothing else appears.
    const std::string chosen = Data("v1.2/scene");
    const std::string target = chosen + ".fxa";
    // The old text tells the two files apart later: it must turn up in the backup, while the
    // target holds what the filter wrote.
    WriteText(target, "old scene");
    impExp.lastFolder = program.file("data");
    // Starting from the faces level makes the return to the objects level, checked at the end,
    // visible.
    CurrentState.SetLevel(LV_FACES);
    prompts.answerFile({chosen}, 0);

    const tExportResult r = RunExportCommand(doc, plugins, impExp);
    ASSERT_EQ(prompts.backend().fileDialogs().size(), 1u);
    const platform::FileDialogRequest& dialog = prompts.backend().fileDialogs()[0];
    EXPECT_TRUE(dialog.save);
    EXPECT_TRUE(dialog.overwritePrompt);
    EXPECT_EQ(dialog.filter, kExportTypes);
    // lastFolder is read after the command, so the dialog's folder has to match the value that the
    // export leaves behind.
    EXPECT_EQ(dialog.folder, impExp.lastFolder);

    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, kFixtureExport);
    EXPECT_EQ(calls[0].letter, 'A');
    EXPECT_EQ(calls[0].path, target);
    EXPECT_EQ(r.path, target);
    EXPECT_EQ(fs::canonical(calls[0].folder), fs::canonical(program.file("data/v1.2")));
    EXPECT_EQ(fs::current_path(), before);
    // The text ends with the letter of the filter, so the content alone shows that filter A wrote
    // the file.
    EXPECT_EQ(ReadText(target), std::string(kFixtureExportText) + "A");
    EXPECT_EQ(ReadText(GetFileBackupName(target)), "old scene");
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(program.file("data/v1.2"))) files.push_back(e.path().filename());
    // A directory is listed in no fixed order, so the names are sorted first. The expected list
    // relies on the backup's name sorting after "scene.fxa".
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, std::vector<std::string>({"scene.fxa", fs::path(GetFileBackupName(target)).filename()}));
    EXPECT_EQ(CurrentState.GetLevel(), LV_OBJECTS);
    EXPECT_EQ(doc.Scene().IsBusy(), 0);
    EXPECT_EQ(frame.redraws, 1);
}

TEST_F(ImportExportTest, ExportTypeChoosesTheFilterAndKeepsARightExtension) {
    const std::string chosen = Data("car.FX");
    // Pair 2 of the export types is *.fx. The name already ends in that extension apart from its
    // case, so it is used as it is and does not become "car.FX.fx".
    prompts.answerFile({chosen}, 2);  // Beta model
    RunExportCommand(doc, plugins, impExp);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].letter, 'B');
    EXPECT_EQ(calls[0].path, chosen);
    EXPECT_EQ(ReadText(chosen), std::string(kFixtureExportText) + "B");

    // The list still holds the first export's call and must be emptied, or the check after the
    // cancel would fail.
    calls.clear();
    prompts.cancelFile();
    EXPECT_FALSE(RunExportCommand(doc, plugins, impExp).accepted);
    EXPECT_TRUE(calls.empty());
}

// Both dialogs answer F1 with the pop-ups of "::/popups/impexpdlg.txt" in
// the program's help file; the Export dialog has a Help button too.
TEST_F(ImportExportTest, TheImportAndExportDialogsOfferTheirHelp) {
    impExp.helpFile = "/opt/quillon/Help/Quillon.chm";
    prompts.cancelFile();
    RunImportCommand(doc, plugins, impExp);
    prompts.cancelFile();
    RunExportCommand(doc, plugins, impExp);
    // The requests are kept in the order the dialogs opened, so index 0 is the Import dialog and
    // index 1 the Export dialog.
    const std::vector<platform::FileDialogRequest>& dialogs = prompts.backend().fileDialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    for (const platform::FileDialogRequest& d : dialogs) {
        EXPECT_EQ(d.helpFile, "/opt/quillon/Help/Quillon.chm");
        EXPECT_EQ(d.helpTopic, "::/popups/impexpdlg.txt");
    }
    EXPECT_FALSE(dialogs[0].save);
    EXPECT_FALSE(dialogs[0].helpButton);
    EXPECT_TRUE(dialogs[1].save);
    EXPECT_TRUE(dialogs[1].helpButton);
}

TEST_F(ImportExportTest, NothingIsWrittenWhenTheTargetCannotBeBackedUp) {
    const std::string chosen = Data("taken.fxa");
    // A folder under the target's name cannot be backed up as a file, which makes the step before
    // the filter's call fail.
    fs::create_directories(chosen);  // a folder where the file would go
    prompts.answerFile({chosen}, 0);
    const tExportResult r = RunExportCommand(doc, plugins, impExp);
    // The two flags differ here: the user's choice was accepted, but the command stopped before it
    // called the filter.
    EXPECT_TRUE(r.accepted);
    EXPECT_FALSE(r.called);
    EXPECT_TRUE(calls.empty());
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].style, MB_OK | MB_ICONSTOP);
    EXPECT_TRUE(fs::is_directory(chosen));
}

namespace {

// Memory running out inside a filter (its allocation throws out of Import)
// on the second file of a batch: the first file's object goes again, one
// message says why, and the scene, its materials and the undo stack are as
// they were.
TEST_F(ImportExportTest, MemoryRunningOutInAFilterTakesBackTheWholeBatch) {
    // An object and an undo step from before the import show that only the batch is taken back: a
    // scene that was simply emptied would fail the checks below.
    tObject kept("kept", 3, 1);
    Objects().AddObject(&kept);
    {
        CUndoRecording earlier(&doc.Scene().Params(), BT_OBJECTS, "Earlier", 0);
        earlier.Keep();
    }
    const int materials = engine.materials.count();
    const int paths = engine.materials.textures.GetPathCount();
    // This answer takes the place of the fixture's usual one, so `refuse` and `acceptEmpty` play
    // no part. The empty record only counts the call and is added before the throw, so the failing
    // call is counted as well.
    host.Respond(kFixtureCall, [this](const qltest::RequestCall&) -> uintptr_t {
        calls.push_back({});
        if (calls.size() == 2) throw std::bad_alloc();
        return 0;
    });
    prompts.answerFile({Data("a.fx"), Data("b.fx"), Data("c.fx")}, kImportAll);
    const tImportResult r = RunImportCommand(doc, plugins, impExp);
    EXPECT_EQ(calls.size(), 2u);
    // The first file had been accepted, yet the result counts none, because its object went with
    // the rest of the batch.
    EXPECT_EQ(r.imported, 0);
    EXPECT_FALSE(r.undoKept);
    ASSERT_EQ(Objects().count, 1);
    EXPECT_STREQ(Objects().objects[0].name, "kept");
    // The counts from before the import must hold for the engine too: materials and texture paths
    // live there, outside the scene's own object list.
    EXPECT_EQ(engine.materials.count(), materials);
    EXPECT_EQ(engine.materials.textures.GetPathCount(), paths);
    EXPECT_EQ(Undo().UndoCount(), 1);
    EXPECT_STREQ(Undo().GetUndoName(), "Earlier");
    EXPECT_EQ(doc.Scene().IsBusy(), 0);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, "There is not enough memory to open the file.");
}

}  // namespace
