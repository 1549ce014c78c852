// Merge, Undo and Redo, the self test and the option commands.
#include <QFile>
#include <algorithm>
#include <cmath>

#include "core/builders/default_visual.h"
#include "core/document/builtin_content.h"
#include "core/document/menu_checks.h"
#include "doc_fixture.h"
#include "fennick/direct3d.h"
#include "support/fake_host.h"
#include "support/scene_bomb.h"

using docfx::DocumentTest;

namespace {

int MaterialCount(CDirect3D& e) { return e.materials.count(); }

}  // namespace

// Adds to the document a scene file worth merging and a host that plays the user in the object
// selection. Each test attaches the host itself and decides what it answers.
class MergeTest : public DocumentTest {
protected:
    // A file of two materials (default + "chrome") and one object on material 1.
    std::string WriteMergeFile() {
        // A separate engine and object set, so writing the file leaves the document's own
        // materials and objects untouched.
        CDirect3D other;
        CreateDefaultMaterial(other);
        // Becomes material 1, behind the default material at 0; the face of "bumper" names it by
        // that index.
        other.CreateMaterial(0.9f, 0.9f, 0.9f, 1, 1, 80, "", "", "", "", "chrome", 0, 4, 1, 1, 1, 2, 1, 0, 0, 0, 0, 0,
                             0);
        tObjectSet objects;
        tObject bumper("bumper", 3, 1);
        bumper.faces.items[0].MakeFace(0, 1, 2);
        bumper.faces.items[0].materialIndex = 1;
        objects.AddObject(&bumper);
        tSceneTargets targets;
        targets.objects = &objects;
        targets.engine = &other;
        const std::string path = File("parts.qlm");
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(WriteSceneFile(path, targets, SceneFileContextFromState()).ok);
        return path;
    }

    qltest::FakeHost host;
};

TEST_F(MergeTest, MergedFacesTakeTheMaterialsAppendedAfterTheCurrentOnes) {
    const std::string path = WriteMergeFile();
    host.Attach(doc.Scene());
    // The document now holds two materials, the default at 0 and "red" at 1. The file's two are
    // appended at 2 and 3, so the index 1 stored in "bumper" has to become 1 + 2 = 3.
    engine.CreateMaterial(1, 0, 0, 1, 0, 10, "", "", "", "", "red", 0, 1, 1, 1, 1, 2, 1, 0, 0, 0, 0, 0, 0);
    AddTriangle("body", 1);
    // Cleared so that the flag checked at the end can only come from the merge.
    doc.SetModifiedFlag(false);
    // Stands in for the user picking from the list: `a2` carries the set of objects on offer, and
    // unhiding them all with IDOK accepts the whole file.
    host.Respond(SR_UNHIDE_OBJECTS, [](const qltest::RequestCall& call) -> uintptr_t {
        reinterpret_cast<tObjectSet*>(call.a2)->UnHideAll();
        return IDOK;
    });

    // The answer is queued before the command runs, because the file dialog is asked for inside
    // OnCommand.
    prompts.answerFile({path});
    ASSERT_TRUE(doc.OnCommand(ID_DOC_FILE_MERGE));
    ASSERT_EQ(prompts.backend().fileDialogs().size(), 1u);
    EXPECT_EQ(prompts.backend().fileDialogs()[0].title, "Select a file to merge with");
    ASSERT_EQ(host.Count(SR_UNHIDE_OBJECTS), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(host.CallsTo(SR_UNHIDE_OBJECTS)[0].a3),
                 "Select objects in the list to merge.\nOnly selected objects will be added.");

    ASSERT_EQ(MaterialCount(engine), 4);
    EXPECT_STREQ(engine.materials.records[3].name, "chrome");
    ASSERT_EQ(Objects().count, 2);
    EXPECT_STREQ(Objects().objects[1].name, "bumper");
    EXPECT_EQ(Objects().objects[1].faces.items[0].materialIndex, 3);
    // The object that was there before keeps its index; the shift applies to the merged faces
    // alone.
    EXPECT_EQ(Objects().objects[0].faces.items[0].materialIndex, 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_STREQ(doc.Scene().UndoStack()->GetUndoName(), "Merge");

    doc.OnUndo();
    // The merge is a single undo step, so one undo takes "bumper" away and leaves "body".
    EXPECT_EQ(Objects().count, 1);
    EXPECT_EQ(frame.pane0, "Undo: Merge - performed.");
}

TEST_F(MergeTest, CancelledOrRefusedMergeAddsNothingAndLeavesNoUndoEntry) {
    const std::string path = WriteMergeFile();
    host.Attach(doc.Scene());
    // The cancel comes at the object selection, when the file has already been read, and not at
    // the file dialog.
    host.Answer(SR_UNHIDE_OBJECTS, IDCANCEL);
    prompts.answerFile({path});
    doc.OnMerge();
    EXPECT_EQ(Objects().count, 0);
    EXPECT_EQ(doc.Scene().UndoStack()->GetUndoName(), nullptr);
    // One default material plus the file's two makes 3: cancelling the selection does not take
    // materials back.
    EXPECT_EQ(MaterialCount(engine), 3);  // the file's materials stay
    EXPECT_FALSE(doc.IsModified());

    {
        QFile junk(QString::fromStdString(File("junk.qlm")));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        // Begins with QLMF, where the scene files built further down begin with QLMM. The
        // enclosing block closes the file, so its bytes are on disk before the merge reads it.
        junk.write("QLMFjunkjunkjunk");
    }
    prompts.answerFile({File("junk.qlm")});
    doc.OnMerge();
    EXPECT_EQ(doc.Scene().UndoStack()->GetUndoName(), nullptr);
    // Drops what the junk file caused, so the check for no messages below speaks of the missing
    // file alone.
    prompts.backend().clear();
    prompts.answerFile({File("missing.qlm")});
    doc.OnMerge();
    EXPECT_TRUE(prompts.messages().empty());
    EXPECT_EQ(Objects().count, 0);
}

// A merged file cut inside its second object adds the first one.
TEST_F(MergeTest, CutFileMergesTheObjectsReadWhole) {
    // Without compression the object names stand in the file as plain bytes, which lets the search
    // below find the place to cut.
    CurrentState.options &= ~OPT_COMPRESS;
    tObjectSet objects;
    for (const char* name : {"left", "right"}) {
        tObject o(name, 3, 1);
        o.faces.items[0].MakeFace(0, 1, 2);
        objects.AddObject(&o);
    }
    CDirect3D materials;  // the material the faces name
    materials.CreateMaterial({.name = "m"});
    tSceneTargets targets;
    targets.objects = &objects;
    targets.engine = &materials;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteSceneBytes(targets, SceneFileContextFromState(), bytes).ok);
    const std::string right = "right";
    // Keeps "ri" of "right", so the file ends within the second object's name while "left" before
    // it stays whole.
    bytes.erase(std::search(bytes.begin(), bytes.end(), right.begin(), right.end()) + 2, bytes.end());
    const std::string path = File("cut.qlm");
    {
        QFile cut(QString::fromStdString(path));
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        cut.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }
    host.Attach(doc.Scene());
    host.Respond(SR_UNHIDE_OBJECTS, [](const qltest::RequestCall& call) -> uintptr_t {
        reinterpret_cast<tObjectSet*>(call.a2)->UnHideAll();
        return IDOK;
    });
    prompts.answerFile({path});
    doc.OnMerge();
    // The selection accepted everything on offer, so a count of 1 shows that the cut object never
    // became part of the scene.
    ASSERT_EQ(Objects().count, 1);
    EXPECT_STREQ(Objects().objects[0].name, "left");
    EXPECT_STREQ(doc.Scene().UndoStack()->GetUndoName(), "Merge");
    // The damage, the cut chunk, and what was kept of the file.
    ASSERT_EQ(prompts.messages().size(), 3u);
    EXPECT_EQ(prompts.messages()[2].text,
              "\"cut.qlm\" is damaged. What was read whole from it is kept: 1 object, 1 material and 0 textures.");
}

namespace {

using qltest::bomb::Word;

// The size word counts the body alone, not the two header words, so an empty chunk has size 0. The
// body must be complete before the call; nested chunks are therefore built from the inside out.
void PutChunk(std::vector<uint8_t>& b, uint32_t id, const std::vector<uint8_t>& body) {
    Word(b, id);
    Word(b, uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
}

// A plain scene file around `payload`; the header may claim `missing` more
// bytes than the file holds.
std::vector<uint8_t> PlainFile(const std::vector<uint8_t>& payload, uint32_t missing = 0) {
    std::vector<uint8_t> file{'Q', 'L', 'M', 'M'};
    // The uncompressed form. The document file tests pair 0x3701 with a payload that went through
    // CompressPayload.
    Word(file, 0x3700);
    // With `missing` at 100 the header promises 100 bytes more than follow. The reader then
    // reports a corrupted file but still tries to read it.
    Word(file, uint32_t(payload.size()) + missing);
    file.insert(file.end(), payload.begin(), payload.end());
    return file;
}

// `count` materials without textures, named "m".
std::vector<uint8_t> Materials(uint32_t count) {
    // The description chunk 0x160 comes first and begins with the count; one 0x161 chunk per
    // material follows. For a count of 0 the loop adds nothing and the description stands alone.
    std::vector<uint8_t> desc;
    Word(desc, count);
    Word(desc, 0);
    desc.resize(desc.size() + 68, 0);
    for (int slot = 0; slot < 4; ++slot) Word(desc, 0xFFFFFFFFu);
    desc.resize(desc.size() + 40, 0);
    std::vector<uint8_t> b;
    PutChunk(b, 0x160, desc);
    for (uint32_t i = 0; i < count; ++i) {
        // The name is a chunk of its own inside the material chunk, with its terminating zero as
        // part of the body.
        std::vector<uint8_t> material;
        PutChunk(material, 0x102, {'m', 0});
        PutChunk(b, 0x161, material);
    }
    return b;
}

// A 0x101 chunk with 28 zero bytes as its body. Each of the three test files below contains it, so
// the chunk is present and yet yields no object.
std::vector<uint8_t> NoObjects() {
    std::vector<uint8_t> b;
    PutChunk(b, 0x101, std::vector<uint8_t>(28, 0));
    return b;
}

}  // namespace

// Splines (which a merge does not read), ten thousand tiny chunks, and
// damaged materials: files without objects have nothing to merge, say so and
// add nothing; the object list is never shown empty.
TEST_F(MergeTest, AFileWithoutObjectsSaysSoAndAddsNothing) {
    std::vector<uint8_t> splines = Materials(0);
    {
        std::vector<uint8_t> storage;
        Word(storage, 2);  // records
        Word(storage, 1);  // points
        storage.resize(storage.size() + 12, 0);
        // Both records follow the counts and the single point; each is 64 zero bytes and then the
        // words 0, 1 and 0.
        for (int r = 0; r < 2; ++r) {
            storage.resize(storage.size() + 64, 0);
            Word(storage, 0);
            Word(storage, 1);
            Word(storage, 0);
        }
        const std::vector<uint8_t> none = NoObjects();
        splines.insert(splines.end(), none.begin(), none.end());
        PutChunk(splines, 0x140, storage);
    }
    std::vector<uint8_t> chunks = NoObjects();
    // Ten thousand chunks with empty bodies. The case expects no message from the reader, so it
    // must step over them without complaint.
    for (int i = 0; i < 10'000; ++i) PutChunk(chunks, 0x7777, {});
    std::vector<uint8_t> materials = Materials(3);
    {
        const std::vector<uint8_t> none = NoObjects();
        materials.insert(materials.end(), none.begin(), none.end());
    }
    const struct {
        const char* name;
        std::vector<uint8_t> file;
        std::vector<std::string> messages;
    } cases[] = {
        {"splines.qlm", PlainFile(splines), {}},
        {"chunks.qlm", PlainFile(chunks), {}},
        {"materials.qlm",
         PlainFile(materials, 100),
         {"The File is corrupted or written with errors.\nThe program will try to read it anyway"}},
    };
    host.Attach(doc.Scene());
    // Any request would be accepted. If the object list were shown by mistake, a cancel could not
    // hide it, and the call count below would tell.
    host.SetDefaultAnswer(IDOK);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = File(c.name);
        {
            QFile out(QString::fromStdString(path));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(reinterpret_cast<const char*>(c.file.data()), qint64(c.file.size()));
        }
        // Counted anew for each case, since the same document and engine serve all of them.
        const int materialCount = MaterialCount(engine);
        const int paths = engine.materials.textures.GetPathCount();
        prompts.backend().clear();
        prompts.answerFile({path});
        doc.OnMerge();
        std::vector<std::string> shown;
        for (const auto& m : prompts.messages()) shown.push_back(m.text);
        std::vector<std::string> expected = c.messages;
        // The closing message is the same for each case and comes after whatever the reader had to
        // say about damage.
        expected.push_back("\"" + std::string(c.name) + "\" holds no objects: nothing was merged.");
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(host.Count(SR_UNHIDE_OBJECTS), 0);
        EXPECT_EQ(Objects().count, 0);
        // Unlike a cancelled selection, a file without objects leaves no materials behind,
        // although "materials.qlm" brings three.
        EXPECT_EQ(MaterialCount(engine), materialCount);
        EXPECT_EQ(engine.materials.textures.GetPathCount(), paths);
        EXPECT_EQ(doc.Scene().UndoStack()->GetUndoName(), nullptr);
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST_F(DocumentTest, SelfTestObjectIsTheBlockLetter) {
    InstallDefaultVisualUpdaters();
    // Kept as an address: the last checks want the scene to point at the same cursor again, not at
    // a point of equal value.
    const tPOINT* cursor = doc.Scene().Params().cursorPoint;
    ASSERT_TRUE(doc.OnCommand(ID_DOC_SELF_TEST));
    ASSERT_EQ(Objects().count, 1);
    const tObject& o = Objects().objects[0];
    EXPECT_STREQ(o.name, "Quillon SelfTest");
    // Two caps of ten vertices each, which is why vertices 0 and 10 are compared further down as
    // one from each cap.
    ASSERT_EQ(o.vertices.count, 20);
    ASSERT_EQ(o.faces.count, 36);
    EXPECT_TRUE(o.HasFlag(AF_PRESET_EDITABLE));
    EXPECT_TRUE(o.Selected());
    // The stored copy has its blocks when the views draw it.
    EXPECT_NE(o.wireBlocks, nullptr);
    EXPECT_NE(o.renderBlocks, nullptr);
    const tPOINT& v13 = o.vertices.items[13].position;
    EXPECT_EQ(v13.x, 0.0f);
    EXPECT_EQ(v13.y, 0.5f);
    EXPECT_EQ(v13.z, 0.25f);
    EXPECT_EQ(o.vertices.items[8].position.y, -1.0f);
    // The corners of the first and the last face. Checking both ends of the face table would show
    // a list that is shifted or cut short.
    const int first[3] = {0, 2, 3}, last[3] = {12, 2, 0};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(o.faces.items[0].vertexIndex[c], first[c]);
        EXPECT_EQ(o.faces.items[35].vertexIndex[c], last[c]);
    }
    for (int i = 0; i < o.vertices.count; ++i) {
        const tPOINT& n = o.vertices.items[i].normal;
        // The normals must have unit length; the tolerance allows for float rounding.
        EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1.0f, 1e-4f) << i;
        EXPECT_FALSE(o.vertices.items[i].Marked());
    }
    // The two caps face opposite ways.
    EXPECT_LT(o.vertices.items[0].normal.z * o.vertices.items[10].normal.z, 0.0f);
    EXPECT_EQ(doc.Scene().Params().cursorPoint, cursor);
    EXPECT_STREQ(doc.Scene().UndoStack()->GetUndoName(), "Quillon self test");
}

TEST_F(DocumentTest, UndoAndRedoAreOfferedWithTheirBlockNames) {
    EXPECT_FALSE(doc.IsCommandEnabled(ID_DOC_EDIT_UNDO));
    EXPECT_FALSE(doc.IsCommandEnabled(ID_DOC_EDIT_REDO));
    doc.OnUndo();  // nothing to undo: nothing happens
    EXPECT_EQ(frame.pane0, "");

    doc.OnSelfTest();
    EXPECT_TRUE(doc.IsCommandEnabled(ID_DOC_EDIT_UNDO));
    // The menu text holds the name of the block and, after a tab, the shortcut. With nothing left
    // to undo the name is empty, but the space before it stays, as the later check shows.
    EXPECT_EQ(frame.undoItem.text, "&Undo Quillon self test\tCtrl-Z");
    EXPECT_TRUE(frame.undoItem.enabled);

    ASSERT_TRUE(doc.OnCommand(ID_DOC_EDIT_UNDO));
    EXPECT_EQ(Objects().count, 0);
    EXPECT_EQ(frame.pane0, "Undo: Quillon self test - performed.");
    // There was one block, and undoing it moves it to the redo side, so the two commands swap
    // their enabled state.
    EXPECT_FALSE(doc.IsCommandEnabled(ID_DOC_EDIT_UNDO));
    EXPECT_TRUE(doc.IsCommandEnabled(ID_DOC_EDIT_REDO));
    EXPECT_EQ(frame.undoItem.text, "&Undo \tCtrl-Z");
    EXPECT_FALSE(frame.undoItem.enabled);
    EXPECT_EQ(frame.redoItem.text, "&Redo Quillon self test\tCtrl-Y|X");

    ASSERT_TRUE(doc.OnCommand(ID_DOC_EDIT_REDO));
    EXPECT_EQ(Objects().count, 1);
    EXPECT_EQ(frame.pane0, "Redo: Quillon self test - performed.");
    EXPECT_TRUE(doc.IsModified());
}

TEST(UndoStatusText, LongNamesAreCut) {
    const std::string name(300, 'n');
    const std::string text = CQlmDoc::UndoStatusText("Undo: %s - performed.", name.c_str());
    // The full text would have 6 + 300 + 13 = 319 characters. It is cut to 127, which leaves
    // "Undo: " and 121 letters of the name; the ending is lost.
    EXPECT_EQ(text.size(), 127u);
    EXPECT_EQ(text.substr(0, 7), "Undo: n");
}

TEST_F(DocumentTest, BuildTimeItemsAreExclusive) {
    docfx::FakeMenus& menus = frame.menus;
    // The second round chooses the item that is already checked. A plain toggle would clear it
    // there; a choice between two must leave it on.
    for (int round = 0; round < 2; ++round) {  // choosing it again keeps it
        doc.OnCommand(ID_DOC_BUILD_WHILE_ACTION);
        EXPECT_TRUE(menus.Checked(ID_DOC_BUILD_WHILE_ACTION));
        EXPECT_FALSE(menus.Checked(ID_DOC_BUILD_AFTER_ACTION));
        EXPECT_TRUE(CurrentState.IsMode(MODE_UPDATE_DURING_ACTION));
    }
    doc.OnCommand(ID_DOC_BUILD_AFTER_ACTION);
    EXPECT_FALSE(menus.Checked(ID_DOC_BUILD_WHILE_ACTION));
    EXPECT_TRUE(menus.Checked(ID_DOC_BUILD_AFTER_ACTION));
    // One mode bit stands for both items: set for "While Action", clear for "After Action".
    EXPECT_FALSE(CurrentState.IsMode(MODE_UPDATE_DURING_ACTION));
}

TEST_F(DocumentTest, ToggleCommandsFlipCheckAndBit) {
    docfx::FakeMenus& menus = frame.menus;
    const DWORD mode = CurrentState.GetMode();
    doc.OnCommand(ID_DOC_NORMALS_AUTO);
    EXPECT_TRUE(menus.Checked(ID_DOC_NORMALS_AUTO));
    // The exclusive or keeps just the bits that differ, so this also proves that no other mode bit
    // moved.
    EXPECT_EQ(CurrentState.GetMode() ^ mode, MODE_NORMALS_AUTO);
    // Each of the two toggles has run twice after these lines, so the mode must be back at its
    // starting value bit for bit.
    doc.OnCommand(ID_DOC_NORMALS_EXTENDED);
    doc.OnCommand(ID_DOC_NORMALS_EXTENDED);
    doc.OnCommand(ID_DOC_NORMALS_AUTO);
    EXPECT_FALSE(menus.Checked(ID_DOC_NORMALS_AUTO));
    EXPECT_EQ(CurrentState.GetMode(), mode);

    const DWORD flags = engine.deviceFlags;
    doc.OnCommand(ID_DOC_FORCE_SOFTWARE);
    EXPECT_TRUE(menus.Checked(ID_DOC_FORCE_SOFTWARE));
    EXPECT_TRUE(engine.deviceFlags & ENG_SOFTWARE);
    doc.OnCommand(ID_DOC_FORCE_SOFTWARE);
    // Compared with the software bit masked out, because the second toggle must clear it whatever
    // the flags held at the start.
    EXPECT_EQ(engine.deviceFlags, flags & ~ENG_SOFTWARE);
    // An id the document does not handle is reported with false instead of being swallowed.
    EXPECT_FALSE(doc.OnCommand(4999));
}

TEST(MenuChecks, FindAndToggleThroughSubmenus) {
    docfx::Frame frame;
    IMenuHost& host = frame.menus;
    // A null menu handle is a permitted argument and finds nothing.
    EXPECT_EQ(FindMenuWithItem(host, nullptr, ID_DOC_NORMALS_AUTO), nullptr);
    EXPECT_EQ(FindMenuWithItem(host, frame.main, 4999), nullptr);
    EXPECT_NE(FindMenuWithItem(host, frame.main, ID_DOC_NORMALS_AUTO), nullptr);
    // Returns the new state, 1 for checked and 0 for unchecked. An unknown id also gives 0, so
    // that result alone does not show that an item was found.
    EXPECT_EQ(ToggleMenuItemCheck(host, frame.main, ID_DOC_NORMALS_AUTO), 1);
    EXPECT_EQ(ToggleMenuItemCheck(host, frame.main, ID_DOC_NORMALS_AUTO), 0);
    EXPECT_EQ(ToggleMenuItemCheck(host, frame.main, 4999), 0);
}
