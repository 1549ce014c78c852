// What a damaged model or collision file keeps: a file cut inside its clump
// keeps what it completed, a collision file keeps the models before a
// damaged one, and meshes that lost every face are left out and said.
#include "liberty/colfile.h"
#include "liberty/rwstream_reader.h"
#include "liberty_fixture.h"

using namespace libtest;

namespace {

// The offset of the n-th header (from 0) of that chunk id and stamp.
size_t HeaderAt(const Bytes& file, uint32_t id, int n, uint32_t stamp = kGta3) {
    // The id sits at byte 0 of a header and the stamp at byte 8, so the size word between them is
    // skipped. The scan moves one byte at a time, not chunk by chunk, and n-- runs for full
    // matches only: with n = 1 the first match lowers it to 0 and the second returns.
    const Bytes idBytes = U32(id), stampBytes = U32(stamp);
    for (size_t at = 0; at + 12 <= file.size(); ++at)
        if (std::equal(idBytes.begin(), idBytes.end(), file.begin() + std::ptrdiff_t(at)) &&
            std::equal(stampBytes.begin(), stampBytes.end(), file.begin() + std::ptrdiff_t(at + 8)) && n-- == 0)
            return at;
    // ADD_FAILURE marks the test failed but does not end it, so the caller goes on with offset 0.
    ADD_FAILURE() << "no header " << id;
    return 0;
}

// size must not exceed file.size(), or the end iterator leaves the vector.
Bytes Cut(const Bytes& file, size_t size) { return Bytes(file.begin(), file.begin() + std::ptrdiff_t(size)); }

// Frames a and b, each with its geometry and atomic.
Bytes TwoObjects() {
    // The last list pairs a frame index with a geometry index. The second geometry is shifted by 5
    // so the two differ.
    return ModelFile({{FrameNamePayload("a")}, {FrameNamePayload("b")}}, {{}, Offset(5)}, {{0, 0}, {1, 1}});
}

}  // namespace

// Frames, geometries and atomics are counted apart, since each cut falls after a different part of
// the clump. A cut inside the second geometry keeps none, not even the finished first one, while
// both frames stay.
TEST(LibertyCutModel, KeepsWhatTheFileCompletedBeforeTheCut) {
    const Bytes file = TwoObjects();
    // The uncut file must read first, so that a failure below comes from the cut.
    ASSERT_TRUE(rwstream::ReadModelStream(file).ok);
    const size_t geometry1 = HeaderAt(file, kGeometry, 1), atomic1 = HeaderAt(file, kAtomic, 1);
    struct Case {
        const char* what;
        size_t size;
        size_t geometries, atomics;
        // A string rather than a char pointer, because the offsets in some notes are known only
        // once the file is built.
        std::string note;
    } cases[] = {
        {"inside the second geometry", geometry1 + 40, 0, 0,
         "its geometry at offset " + std::to_string(geometry1) + "; kept the 0 of 2 atomics"},
        {"inside the second atomic", atomic1 + 30, 1, 1, "its atomic at offset " + std::to_string(atomic1)},
        {"inside the second geometry's header", geometry1 + 5, 0, 0, "chunk header at offset"},
        {"inside the clump's last extension header", file.size() - 6, 2, 2, "kept the 2 of 2 atomics"},
        {"nowhere: the clump's size runs past the file", file.size() + 100, 2, 2, "its clump at offset 0"},
    };
    for (const Case& c : cases) {
        Bytes cut = Cut(file, std::min(c.size, file.size()));
        // Case sizes count from the start of the file, while a chunk's size word, at byte 4,
        // leaves out its own 12-byte header. Writing c.size - 12 therefore makes the clump claim
        // to end 100 bytes after the real end, with no byte removed.
        if (c.size > file.size()) std::copy_n(U32(uint32_t(c.size - 12)).begin(), 4, cut.begin() + 4);
        const rwstream::ReadResult read = rwstream::ReadModelStream(cut);
        ASSERT_TRUE(read.ok) << c.what << ": " << read.error;
        EXPECT_EQ(read.file.frames.size(), 2u) << c.what;
        EXPECT_EQ(read.file.frames[1].name, "b") << c.what;
        EXPECT_EQ(read.file.geometries.size(), c.geometries) << c.what;
        EXPECT_EQ(read.file.atomics.size(), c.atomics) << c.what;
        // A geometry that is kept is kept whole: its one triangle must be there.
        for (const rwstream::Geometry& g : read.file.geometries) EXPECT_EQ(g.triangles.size(), 1u) << c.what;
        // An ASSERT, since notes[0] is read next.
        ASSERT_EQ(read.notes.size(), 1u) << c.what;
        EXPECT_NE(read.notes[0].find(c.note), std::string::npos) << c.what << ": " << read.notes[0];
    }
}

TEST(LibertyCutModel, ImportBringsTheCompletedObjectsAndSaysWhatWasLeftOut) {
    Files files;
    const Bytes file = TwoObjects();
    {
        // Cut inside its frame list, the file completed nothing: refused, naming the cut.
        qltest::FilterHost early("liberty.qlf");
        // 40 bytes into the frame list is 12 of its header, 12 of its data header, 4 of the frame
        // count and 12 of the first frame record, so not even one frame is complete.
        EXPECT_EQ(early.importFile(files.write("early.dff", Cut(file, HeaderAt(file, kFrameList, 0) + 40))), 0u);
        EXPECT_EQ(early.scene().objects.count, 0);
        ASSERT_EQ(early.prompts().messages().size(), 1u);
        EXPECT_NE(early.prompts().texts()[0].find("frame list"), std::string::npos) << early.prompts().texts()[0];
    }
    qltest::FilterHost host("liberty.qlf");
    // A partial file still counts as imported: the answer is 1 and the loss is told in a message.
    ASSERT_EQ(host.importFile(files.write("cut.dff", Cut(file, HeaderAt(file, kAtomic, 1) + 30))), 1u);
    const tObject* a = Named(host.scene().objects, "a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->faces.count, 1);
    // This holds for b as well, since the import gives a bare frame a small dummy shape with faces
    // of its own.
    for (int i = 0; i < host.scene().objects.count; ++i) EXPECT_GT(host.scene().objects.objects[i].faces.count, 0);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    const std::string text = host.prompts().texts()[0];
    EXPECT_NE(text.find("cut.dff"), std::string::npos) << text;
    EXPECT_NE(text.find("1 of 2 atomics"), std::string::npos) << text;
    EXPECT_EQ(host.scene().objects.count, 2);  // a, and b as a bare frame
}

TEST(LibertyCutModel, AGeometryWithoutTrianglesIsLeftOutAndSaid) {
    Bytes file = TwoObjects();
    // The second geometry's triangle count (its data's second word) set to 0.
    const size_t count = HeaderAt(file, kGeometry, 1) + 12 + 12 + 4;
    // The offset skips the geometry's header (12), its data header (12) and the first data word
    // (4). Clearing the low byte is enough, because the count is 1 and its other three bytes are 0
    // already.
    file[count] = 0;
    // The reader accepts a count of 0, so the leaving out has to show in the import below.
    ASSERT_TRUE(rwstream::ReadModelStream(file).ok);
    Files files;
    qltest::FilterHost host("liberty.qlf");
    ASSERT_EQ(host.importFile(files.write("empty.dff", file)), 1u);
    const tObjectSet& set = host.scene().objects;
    for (int i = 0; i < set.count; ++i) EXPECT_GT(set.objects[i].faces.count, 0) << set.objects[i].name;
    ASSERT_NE(Named(set, "a"), nullptr);
    // Frame b keeps its place in the tree as a bare frame.
    const tObject* b = Named(set, "b");
    ASSERT_NE(b, nullptr);
    // AF_MISC1 is the flag the import puts on dummy objects.
    EXPECT_TRUE(b->HasFlag(AF_MISC1));
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_NE(host.prompts().texts()[0].find("frame \"b\" has no triangles"), std::string::npos)
        << host.prompts().texts()[0];
}

// Both geometries carry the third string. Only the one whose mask is empty may take it; a mask
// that is given wins.
TEST(LibertyTexture, AnEmptyMaskNameTakesTheThirdString) {
    GeometrySpec g;
    g.texture = "glass";
    g.third = "glassa";
    GeometrySpec named = g;
    named.mask = "mask";
    const rwstream::ReadResult read = rwstream::ReadModelStream(
        ModelFile({{FrameNamePayload("a")}, {FrameNamePayload("b")}}, {g, named}, {{0, 0}, {1, 1}}));
    ASSERT_TRUE(read.ok) << read.error;
    // Checked before the two lines below reach through the pointer.
    ASSERT_TRUE(read.file.geometries[0].materials[0].texture);
    EXPECT_EQ(read.file.geometries[0].materials[0].texture->mask, "glassa");
    EXPECT_EQ(read.file.geometries[1].materials[0].texture->mask, "mask");
}

TEST(LibertyCollision, ADamagedTailKeepsTheModelsBeforeIt) {
    ColModelSpec ramp{"ramp", 2, 3, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2, 7}}, 0};
    ColModelSpec wall{"wall", 1, 1, {{0, 0, 0}, {0, 0, 5}, {2, 0, 0}}, {{0, 1, 2, 1}}, 0};
    // Its face names corner 1 while the model has a single vertex, so the largest valid index is
    // 0.
    ColModelSpec bad{"bad", 0, 0, {{0, 0, 0}}, {{0, 0, 1, 0}}, 0};
    const Bytes two = Cat({ColModel(ramp), ColModel(wall)});
    struct Case {
        const char* what;
        Bytes file;
        const char* note;
    } cases[] = {
        {"a model cut short", Cat({two, Cut(ColModel(ramp), 50)}), "runs past the end"},
        {"a damaged model", Cat({two, ColModel(bad)}), "is damaged"},
        {"stray bytes", Cat({two, Bytes{1, 2, 3}}), "runs past the end"},
    };
    for (const Case& c : cases) {
        const colfile::ReadResult read = colfile::ReadCollisionFile(c.file);
        ASSERT_TRUE(read.ok) << c.what << ": " << read.error;
        ASSERT_EQ(read.file.size(), 2u) << c.what;
        EXPECT_EQ(read.file[1].name, "wall") << c.what;
        ASSERT_EQ(read.notes.size(), 1u) << c.what;
        EXPECT_NE(read.notes[0].find(c.note), std::string::npos) << c.what << ": " << read.notes[0];
        // Each damaged part starts right after the two good models, so the offset told is their
        // joint size in all three cases.
        EXPECT_NE(read.notes[0].find("offset " + std::to_string(two.size())), std::string::npos) << read.notes[0];
        Files files;
        qltest::FilterHost host("liberty.qlf");
        // The import takes the same partial result: 1 is answered, both good models arrive and one
        // message names the file.
        ASSERT_EQ(host.importFile(files.write("tail.col", c.file)), 1u) << c.what;
        EXPECT_EQ(host.scene().objects.count, 2) << c.what;
        ASSERT_EQ(host.prompts().messages().size(), 1u) << c.what;
        EXPECT_NE(host.prompts().texts()[0].find("tail.col"), std::string::npos) << host.prompts().texts()[0];
    }
}

// The bare model comes first to show that leaving it out does not stop the reading: ramp behind it
// still arrives. Vertices without faces are worth a message, while a model with neither is skipped
// silently.
TEST(LibertyCollision, AModelWithVerticesAndNoFacesIsLeftOutAndSaid) {
    ColModelSpec ramp{"ramp", 0, 0, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2, 7}}, 0};
    ColModelSpec bare{"bare", 0, 0, {{0, 0, 0}, {1, 0, 0}}, {}, 0};
    Files files;
    qltest::FilterHost host("liberty.qlf");
    ASSERT_EQ(host.importFile(files.write("bare.col", Cat({ColModel(bare), ColModel(ramp)}))), 1u);
    ASSERT_EQ(host.scene().objects.count, 1);
    EXPECT_STREQ(host.scene().objects.objects[0].name, "ramp");
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_NE(host.prompts().texts()[0].find("\"bare\" has no faces"), std::string::npos) << host.prompts().texts()[0];
}

TEST(LibertyExport, AnEmptySceneIsRefusedAndTheOlderFileKept) {
    Files files;
    // The export aims at a file that already exists, so its bytes show whether a refusal touched
    // it.
    const std::string path = files.write("old.dff", TwoObjects());
    qltest::FilterHost host("liberty.qlf");
    // Queued before the call, because the export opens the mode dialog while it runs.
    host.prompts().answerDialog(PressMode(1000));
    host.exportFile(path);
    EXPECT_EQ(files.read("old.dff"), TwoObjects());
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_NE(host.prompts().texts()[0].find("no object"), std::string::npos) << host.prompts().texts()[0];
}
