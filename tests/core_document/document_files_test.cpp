// New, Open, Save with its backup, failed saves and opens, autosave.
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include "core/document/builtin_content.h"
#include "core/document/document_exports.h"
#include "core/document/scene_backup.h"
#include "core/scenefile/compression.h"
#include "core/scenefile/scene_file.h"
#include "doc_fixture.h"
#include "support/scene_bytes.h"

using docfx::DocumentTest;
using docfx::Exists;
using docfx::ReadBytes;

TEST_F(DocumentTest, NewDocumentLeavesOnlyTheDefaultMaterialAndAnEmptyScene) {
    engine.CreateMaterial(1, 0, 0, 1, 0, 10, "", "", "", "", "red", 0, 1, 1, 1, 1, 2, 1, 0, 0, 0, 0, 0, 0);
    doc.OnSelfTest();
    ASSERT_TRUE(doc.IsModified());
    // Forgets the calls made while the scene was set up, so the list compared at the end belongs
    // to the new document alone.
    frame.events.clear();
    frame.pane0 = "12 faces selected";

    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(frame.pane0, "");  // the message of the old scene is gone
    // Both "red" and the earlier default material are gone and a fresh default stands at index 0,
    // the material that a face with index 0 uses.
    ASSERT_EQ(engine.materials.count(), 1);
    const tMaterialRecord& m = engine.materials.records[0];
    EXPECT_STREQ(m.name, "<default material>");
    EXPECT_EQ(m.material.diffuse.r, 1.0f);
    EXPECT_EQ(m.material.diffuse.a, 1.0f);
    EXPECT_EQ(m.material.specular.r, 0.5f);
    EXPECT_EQ(m.material.power, 50.0f);
    EXPECT_EQ(m.textureOp[0], 4u);
    EXPECT_EQ(m.textureOp[1], 1u);
    EXPECT_EQ(m.textureOp[2], 7u);
    EXPECT_EQ(m.textureOp[3], 1u);
    EXPECT_EQ(m.blend.source, 5u);
    EXPECT_EQ(m.blend.dest, 6u);
    EXPECT_EQ(m.alpha.reference, 0x80);
    EXPECT_EQ(m.alpha.func, 8);
    EXPECT_EQ(m.textureIndex[0], -1);
    EXPECT_EQ(engine.materials.GetInfo(0).flags, 0x40u);
    EXPECT_EQ(engine.materials.GetInfo(0).option, 1);

    EXPECT_EQ(Objects().count, 0);
    EXPECT_EQ(doc.Scene().UndoStack()->GetUndoName(), nullptr);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.Scene().IsBusy());
    // The whole list is compared, so the order counts and an extra call, such as a redraw, would
    // fail the test.
    EXPECT_EQ(frame.events, (std::vector<std::string>{"reset views", "release tool"}));
}

TEST_F(DocumentTest, DocumentMadeAtStartUpHasTheDefaultMaterialAndKeepsTheScene) {
    CDirect3D fresh;
    docfx::Frame hidden;
    hidden.shown = false;
    {
        // A second document beside the one in the fixture. Its construction makes it the current
        // document, although the fixture's is still alive.
        CQlmDoc startup;
        EXPECT_EQ(CurrentDocument(), &startup);
        startup.SetFrame(&hidden);
        startup.SetEngine(&fresh);
        ASSERT_TRUE(startup.OnNewDocument());
        ASSERT_EQ(fresh.materials.count(), 1);
        EXPECT_STREQ(fresh.materials.records[0].name, kDefaultMaterialName);
        // A window that is not shown yet gets no reset and no tool release.
        EXPECT_TRUE(hidden.events.empty());
        startup.SetFrame(nullptr);
    }
    // Destroying the current document leaves none; the role does not return to the fixture's
    // document.
    EXPECT_EQ(CurrentDocument(), nullptr);
}

TEST_F(DocumentTest, SaveAndOpenGiveTheSameScene) {
    engine.CreateMaterial(0.2f, 0.4f, 0.6f, 1, 0, 20, "", "", "", "", "paint", 0, 4, 1, 1, 1, 2, 1, 0, 0, 0, 0, 0, 0);
    AddTriangle("door", 1);
    doc.OnSelfTest();
    // The file keeps the material records, not what CreateMaterial was
    // given beyond them: compare the records on their own.
    const auto snapshot = [this] {
        // Passing nullptr in place of the engine leaves the materials out of the snapshot.
        return qltest::Snapshot(doc.Scene().Objects(), doc.Scene().Splines(), doc.Scene().Unrecognized(), nullptr);
    };
    const qltest::SceneSnapshot before = snapshot();
    // A copy, because the new document further down replaces the engine's records.
    const std::vector<tMaterialRecord> materials = engine.materials.records;
    const std::string path = File("car.qlm");

    ASSERT_TRUE(doc.DoSave(path));
    EXPECT_EQ(doc.PathName(), path);
    EXPECT_FALSE(doc.IsModified());

    // Empties the scene first, so what is compared afterwards can only have come from the file.
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.PathName(), "");
    frame.events.clear();
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_TRUE(qltest::SameScene(before, snapshot()));
    // Asserted before the loop, which uses indices from the saved list on the engine's list and
    // needs both to hold two records.
    ASSERT_EQ(engine.materials.count(), 2);
    for (size_t i = 0; i < materials.size(); ++i)
        EXPECT_EQ(std::memcmp(&materials[i], &engine.materials.records[i], sizeof(tMaterialRecord)), 0) << i;
    EXPECT_EQ(doc.PathName(), path);
    EXPECT_EQ(doc.Title(), "car.qlm");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(CurrentState.GetLevel(), LV_OBJECTS);
    // Opening a file is not an undo step; the history starts empty.
    EXPECT_EQ(doc.Scene().UndoStack()->GetUndoName(), nullptr);
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(DocumentTest, SaveOverAFileKeepsTheOldOneAsBackupBesideIt) {
    const std::string path = File("car.qlm");
    AddTriangle("first", 0);
    ASSERT_TRUE(doc.DoSave(path));
    const std::vector<uint8_t> first = ReadBytes(path);
    AddTriangle("second", 0);
    // Takes no path: it writes to the one that DoSave made the document's own.
    ASSERT_TRUE(doc.DoFileSave());

    // The backup is the previous file byte for byte, with one object, while the new file holds
    // two.
    EXPECT_EQ(ReadBytes(File("car.bak")), first);
    tObjectSet read;
    tSceneTargets targets;
    targets.objects = &read;
    ASSERT_TRUE(ReadSceneFile(path, targets, SceneFileContextFromState()).ok);
    EXPECT_EQ(read.count, 2);
}

TEST_F(DocumentTest, FileWithoutExtensionGetsItsBackupInItsOwnFolder) {
    // The dot is in the folder's name and not in the file's. Cutting the path at its last dot
    // would give "my.bak" outside the folder, which is checked for below.
    ASSERT_TRUE(QDir(dir.path()).mkpath("my.dir"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("cwd"));
    // The working directory belongs to the whole process, so it is remembered and put back for
    // later tests. With a null buffer getcwd allocates the string itself, hence the free at the
    // end.
    char* previous = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(File("cwd").c_str()), 0);
    const std::string path = File("my.dir/scene");
    AddTriangle("a", 0);
    ASSERT_TRUE(doc.OnSaveDocument(path));
    const std::vector<uint8_t> first = ReadBytes(path);
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(ReadBytes(File("my.dir/scene.bak")), first);
    // A backup written by bare name instead of full path would turn up in this folder.
    EXPECT_TRUE(QDir(QString::fromStdString(File("cwd"))).isEmpty());
    EXPECT_FALSE(Exists(File("my.bak")));
    EXPECT_EQ(chdir(previous), 0);
    free(previous);
}

TEST(SceneBackupName, StaysBesideTheFile) {
    // The rules by example: only the last extension is replaced, so "car.v2.qlm" becomes
    // "car.v2.bak"; a dot in a folder name or at the start of a file name begins no extension; and
    // a backslash separates folders too.
    const std::pair<const char*, const char*> cases[] = {
        {"/scenes/car.qlm", "/scenes/car.bak"}, {"C:\\scenes\\car.qlm", "C:\\scenes\\car.bak"},
        {"/my.dir/scene", "/my.dir/scene.bak"}, {"scene", "scene.bak"},
        {"/x/.hidden", "/x/.hidden.bak"},       {"/x/car.v2.qlm", "/x/car.v2.bak"},
    };
    for (const auto& [path, backup] : cases) EXPECT_EQ(SceneBackupName(path), backup) << path;
}

TEST_F(DocumentTest, FailedWriteKeepsTheOldFileAndTheModifiedFlag) {
    const std::string path = File("car.qlm");
    AddTriangle("first", 0);
    ASSERT_TRUE(doc.DoSave(path));
    const std::vector<uint8_t> old = ReadBytes(path);
    AddTriangle("second", 0);
    // AddTriangle works on the object set directly, so the flag is raised here to have something
    // the failed save must keep.
    doc.SetModifiedFlag(true);

    // The disk fills up while the new file is written.
    std::string asked;
    // Replaces the step that puts the bytes on disk. Returning false with a text in `error` is how
    // a writer reports failure; nothing is written here.
    doc.SetFileWriter([&asked](const std::string& target, std::span<const uint8_t>, std::string& error) {
        asked = target;
        error = "No space left on device";
        return false;
    });
    EXPECT_FALSE(doc.DoFileSave());
    EXPECT_EQ(asked, path);
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(prompts.messages().size(), 1u);
    // The message must give both the cause and the file, so that the user can tell what failed
    // where.
    EXPECT_NE(prompts.texts()[0].find("No space left on device"), std::string::npos);
    EXPECT_NE(prompts.texts()[0].find(path), std::string::npos);
}

TEST_F(DocumentTest, SceneThatCannotBeStoredLeavesFileAndBackupAlone) {
    const std::string path = File("car.qlm");
    AddTriangle("first", 0);
    ASSERT_TRUE(doc.DoSave(path));
    const std::vector<uint8_t> old = ReadBytes(path);
    // The triangle has vertices 0 to 2, so 99 makes a face that cannot be stored.
    Objects().objects[0].faces.items[0].vertexIndex[2] = 99;  // names no vertex

    EXPECT_FALSE(doc.OnSaveDocument(path));
    EXPECT_EQ(ReadBytes(path), old);
    // No backup may appear either: the scene has to be found unfit before the existing file is
    // copied.
    EXPECT_FALSE(Exists(File("car.bak")));
    EXPECT_EQ(prompts.messages().size(), 1u);
}

TEST_F(DocumentTest, FileThatCannotBeReadLeavesTheDocumentAsItWas) {
    const std::string good = File("good.qlm");
    AddTriangle("kept", 0);
    ASSERT_TRUE(doc.DoSave(good));
    doc.SetModifiedFlag(true);
    // Taken with the engine this time, so a material added or lost by a failed open would show as
    // well.
    const qltest::SceneSnapshot before = qltest::SnapshotScene(doc.Scene(), &engine);
    // Returns the full path, so the case table can write its files in place. The QFile closes on
    // return, which puts the bytes on disk before the open.
    const auto write = [this](const char* name, const std::vector<uint8_t>& bytes) {
        QFile file(QString::fromStdString(File(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return File(name);
    };
    // A header and the payload length it gives, around a payload.
    const auto scene = [](uint32_t format, const std::vector<uint8_t>& payload, uint32_t length) {
        std::vector<uint8_t> bytes = {'Q', 'L', 'M', 'M'};
        // Writes each word with its low byte first: 0x3700 becomes the bytes 00 37 00 00.
        for (uint32_t word : {format, length})
            for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(word >> (8 * i)));
        bytes.insert(bytes.end(), payload.begin(), payload.end());
        return bytes;
    };
    const std::vector<uint8_t> zeros(1 << 16, 0);
    std::vector<uint8_t> packed;
    // For the compressed case the header still gives the unpacked size, 65536, and not the size of
    // `packed`.
    ASSERT_TRUE(qlm::CompressPayload(zeros, packed));
    const std::string junkText = "XXXXXXXXXXXXXXXXXXXX";
    const std::string nothing = "The file holds nothing that can be read.";
    struct Case {
        std::string path;
        std::string said;  // what the message holds beside the path
    };
    const Case cases[] = {
        {File("missing.qlm"), ""},
        {write("junk.qlm", {junkText.begin(), junkText.end()}), "Not a QLM file!"},
        {write("header.qlm", scene(0x3700, {}, 0)), nothing},
        {write("zeros.qlm", scene(0x3700, zeros, uint32_t(zeros.size()))), nothing},
        {write("packed.qlm", scene(0x3701, packed, uint32_t(zeros.size()))), nothing},
    };
    for (const Case& c : cases) {
        // Each case must cause exactly one message, so those of the case before are removed.
        prompts.backend().clear();
        EXPECT_FALSE(doc.OnOpenDocument(c.path)) << c.path;
        // The same snapshot serves all cases in turn; a change left by one file would therefore
        // fail here at once.
        EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(doc.Scene(), &engine))) << c.path;
        EXPECT_EQ(doc.PathName(), good);
        EXPECT_TRUE(doc.IsModified());
        ASSERT_EQ(prompts.messages().size(), 1u) << c.path;
        const std::string text = prompts.texts()[0];
        EXPECT_NE(text.find(c.path), std::string::npos) << text;
        // The missing file has an empty expected text, which find matches at position 0, so for
        // that case only the path is really checked.
        EXPECT_NE(text.find(c.said), std::string::npos) << text;
    }
}

// A file cut inside its second object opens with the first one and the
// reader's messages; the file on disk keeps its bytes.
TEST_F(DocumentTest, CutFileOpensWithTheObjectsReadWholeAndIsLeftAsItWas) {
    // Object names are searched for in the saved bytes, which works only while the payload is
    // uncompressed.
    CurrentState.options &= ~OPT_COMPRESS;
    AddTriangle("first", 0);
    AddTriangle("second", 0);
    AddTriangle("third", 0);
    const std::string path = File("cut.qlm");
    ASSERT_TRUE(doc.DoSave(path));
    std::vector<uint8_t> bytes = ReadBytes(path);
    const std::string second = "second";
    const auto at = std::search(bytes.begin(), bytes.end(), second.begin(), second.end());
    ASSERT_NE(at, bytes.end());
    // Leaves "seco" as the end of the file. The second object is incomplete and the third is gone,
    // so one object remains to be read.
    bytes.erase(at + 4, bytes.end());
    {
        QFile cut(QString::fromStdString(path));
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cut.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }
    ASSERT_TRUE(doc.OnNewDocument());
    prompts.backend().clear();
    // The open counts as a success, although two messages report the damage.
    ASSERT_TRUE(doc.OnOpenDocument(path));
    ASSERT_EQ(Objects().count, 1);
    EXPECT_STREQ(Objects().objects[0].name, "first");
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.texts()[0],
              "The File is corrupted or written with errors.\nThe program will try to read it anyway");
    EXPECT_EQ(prompts.texts()[1], "Corrupted File. Reading aborted!");
    EXPECT_FALSE(doc.IsModified());
    // Opening must not write the shortened scene back: the cut file stays available as it was.
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_FALSE(Exists(File("cut.bak")));
}

// Saving through a symbolic link replaces the file it points to and keeps
// the link.
TEST_F(DocumentTest, SaveThroughASymbolicLinkWritesItsTarget) {
    namespace fs = std::filesystem;
    AddTriangle("first", 0);
    const std::string real = File("real.qlm"), link = File("car.qlm");
    ASSERT_TRUE(doc.DoSave(real));
    // The link holds a relative target, which is resolved from the link's own folder. The later
    // check wants exactly this text back.
    fs::create_symlink("real.qlm", link);
    AddTriangle("second", 0);
    ASSERT_TRUE(doc.DoSave(link));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "real.qlm");
    tObjectSet read;
    tSceneTargets targets;
    targets.objects = &read;
    // Reads through the real name and not the link, to show that the new scene arrived in the
    // target.
    ASSERT_TRUE(ReadSceneFile(real, targets, SceneFileContextFromState()).ok);
    EXPECT_EQ(read.count, 2);
}

// The backup is as private as the scene it copies, also when an older,
// more open backup is already there; a save through a link backs up the
// file the link leads to, beside it.
TEST_F(DocumentTest, BackupKeepsTheScenesModeAndSitsBesideALinksTarget) {
    namespace fs = std::filesystem;
    AddTriangle("first", 0);
    ASSERT_TRUE(QDir(dir.path()).mkpath("scenes"));
    const std::string real = File("scenes/real.qlm"), link = File("car.qlm");
    // The last mode, 0400, gives even the owner no write permission; saving over such a file still
    // has to succeed.
    for (const fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0400)}) {
        SCOPED_TRACE(int(mode));
        ASSERT_TRUE(doc.DoSave(real));
        fs::permissions(real, mode);
        // The save that makes the backup under test: by now the scene has the mode of this round,
        // and the backup must take it over.
        ASSERT_TRUE(doc.DoSave(real));
        EXPECT_EQ(fs::status(File("scenes/real.bak")).permissions(), mode);
        // Opens the existing backup up to everyone for reading. The next save must narrow it again
        // and not keep the mode it finds.
        fs::permissions(File("scenes/real.bak"), fs::perms(0644));
        ASSERT_TRUE(doc.DoSave(real));
        EXPECT_EQ(fs::status(File("scenes/real.bak")).permissions(), mode);
        // Gives the scene an ordinary mode before the next round starts with a save of its own.
        fs::permissions(real, fs::perms(0644));
    }

    fs::permissions(real, fs::perms(0600));
    fs::create_symlink("scenes/real.qlm", link);
    const std::vector<uint8_t> before = ReadBytes(real);
    AddTriangle("second", 0);
    ASSERT_TRUE(doc.DoSave(link));
    EXPECT_EQ(ReadBytes(File("scenes/real.bak")), before);
    EXPECT_EQ(fs::status(File("scenes/real.bak")).permissions(), fs::perms(0600));
    // symlink_status does not follow links, so even a dangling link named "car.bak" beside the
    // link would be noticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(File("car.bak"))));
    EXPECT_TRUE(fs::is_symlink(link));
}

// A save killed midway leaves its temporary file; the next save into that
// folder removes it.
TEST_F(DocumentTest, TemporaryOfAKilledSaveIsRemovedByTheNextSave) {
    // The child exists just to supply a process id that is no longer running. It leaves through
    // _exit, which skips the cleanup of the test program, and waitpid collects it so that the id
    // is really free.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    // The name carries the id of the process that wrote it, which lets a later save tell a
    // leftover from the temporary of a save still in progress.
    const std::string stale = File(".car.qlm.qltmp-" + std::to_string(child) + "-0badf00d");
    {
        QFile half(QString::fromStdString(stale));
        ASSERT_TRUE(half.open(QIODevice::WriteOnly));
        half.write("QLMM half a scene");
    }
    AddTriangle("first", 0);
    ASSERT_TRUE(doc.DoSave(File("car.qlm")));
    EXPECT_FALSE(Exists(stale));
    // Hidden files are listed too, so the count of 1 covers both the old leftover and any
    // temporary of this save.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(DocumentTest, SaveModifiedFollowsTheAnswer) {
    EXPECT_TRUE(doc.SaveModified());  // nothing to ask
    EXPECT_TRUE(prompts.messages().empty());
    doc.SetModifiedFlag(true);

    prompts.answer(IDCANCEL);
    // False tells the caller to stop whatever would have dropped the changes.
    EXPECT_FALSE(doc.SaveModified());
    EXPECT_EQ(prompts.texts().back(), "Save changes to Untitled?");
    prompts.answer(IDNO);
    // No lets the caller go on without saving. The document still counts as modified, which is why
    // the next call asks again.
    EXPECT_TRUE(doc.SaveModified());

    const std::string path = File("asked.qlm");
    // The document has no path yet, so Yes leads on to a file dialog; both answers are queued up
    // front in the order they are needed.
    prompts.answer(IDYES).answerFile({path});
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(Exists(path));
    EXPECT_EQ(doc.PathName(), path);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(DocumentTest, AutoSaveWritesIntoTheProgramFolderAndLeavesTheDocumentAlone) {
    // The program folder is shared state: it decides where the autosave goes and is emptied at the
    // end for the tests that follow.
    CurrentState.SetProgramFolder(dir.path().toStdString().c_str());
    AddTriangle("work", 0);
    doc.SetPathName(File("mine.qlm"));
    doc.SetModifiedFlag(true);

    EXPECT_EQ(AutoSave(0), 1u);
    EXPECT_EQ(AutoSavePath(), File("autosave.qlm"));
    // The path also comes back through the shared message text, the same field from which Saver
    // takes its target.
    EXPECT_STREQ(CurrentState.GetMessageA(), File("autosave.qlm").c_str());
    tObjectSet read;
    tSceneTargets targets;
    targets.objects = &read;
    ASSERT_TRUE(ReadSceneFile(File("autosave.qlm"), targets, SceneFileContextFromState()).ok);
    EXPECT_EQ(read.count, 1);
    // An autosave is a copy on the side: the document keeps its own path and still has unsaved
    // changes.
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.PathName(), File("mine.qlm"));
    EXPECT_FALSE(Exists(File("autosave.bak")));

    // A folder too long for the message text writes nothing.
    const std::string deep = dir.path().toStdString() + "/" + std::string(600, 'd');
    CurrentState.SetProgramFolder(deep.c_str());
    // 0 means that nothing was saved, where 1 above meant success.
    EXPECT_EQ(AutoSave(0), 0u);
    CurrentState.SetProgramFolder("");
}

TEST_F(DocumentTest, SaverReportsAFileItCannotWrite) {
    // Saver gets its path through the shared message text, so it has to be set before each call.
    CurrentState.SetMessage(File("no/such/folder/x.qlm").c_str());
    EXPECT_EQ(Saver(0), 0u);
    CurrentState.SetMessage(File("copy.qlm").c_str());
    EXPECT_EQ(Saver(0), 1u);
    EXPECT_TRUE(Exists(File("copy.qlm")));
    // The failed call shows in the return value alone; no message is put before the user.
    EXPECT_TRUE(prompts.messages().empty());
}
