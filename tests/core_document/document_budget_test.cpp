// Opening or merging a file that would build a scene past the memory budget:
// the user is asked before anything changes, and No leaves the document;
// what the question states, and the sign of life while a large file is
// looked through.
#include <QFile>
#include <cstdio>
#include "core/builders/default_visual.h"
#include "core/scenefile/scene_estimate.h"
#include "doc_fixture.h"
#include "heap_limit.h"
#include "support/scene_bomb.h"

using docfx::DocumentTest;

TEST_F(DocumentTest, AFileOfMillionsOfFacesIsOpenedOrMergedOnlyWhenTheUserAgrees) {
    const std::string path = File("bomb.qlm");
    {
        const std::vector<uint8_t> bomb = qltest::FaceBombWriter::Make(10'000'000);
        QFile out(QString::fromStdString(path));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(reinterpret_cast<const char*>(bomb.data()), qint64(bomb.size()));
    }
    doc.OnSelfTest();
    doc.SetPathName(File("car.qlm"));
    const int materials = engine.materials.count();
    const auto question = [this] {
        EXPECT_EQ(prompts.messages().size(), 1u);
        return prompts.messages().empty() ? std::string() : prompts.messages()[0].text;
    };

    prompts.answer(IDNO);
    EXPECT_FALSE(doc.OnOpenDocument(path));
    EXPECT_TRUE(question().ends_with(" GB). Open it anyway?")) << question();
    EXPECT_EQ(question().rfind("The file builds a scene of 10000000 faces (about ", 0), 0u) << question();
    ASSERT_EQ(Objects().count, 1);
    EXPECT_STREQ(Objects().objects[0].name, "Quillon SelfTest");
    EXPECT_EQ(engine.materials.count(), materials);
    EXPECT_EQ(doc.PathName(), File("car.qlm"));
    EXPECT_TRUE(doc.IsModified());

    prompts.backend().clear();
    prompts.answerFile({path}).answer(IDNO);
    doc.OnMerge();
    EXPECT_EQ(question().rfind("The file builds a scene of 10000000 faces (about ", 0), 0u) << question();
    EXPECT_TRUE(question().ends_with(" GB). Merge it anyway?")) << question();
    EXPECT_EQ(Objects().count, 1);
    EXPECT_STREQ(doc.Scene().UndoStack()->GetUndoName(), "Quillon self test");
}

namespace {

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    QFile out(QString::fromStdString(path));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

}  // namespace

// What the question states for Merge is what merging takes beside the scene
// already open: the file's scene, which moves into the open one whole, and
// the undo copy of the objects open before it.
TEST_F(DocumentTest, MergesQuestionCountsWhatMergingAddsBesideTheOpenScene) {
    InstallDefaultVisualUpdaters();  // objects are drawn as in the program
    const std::string small = File("small.qlm");
    const std::string large = File("large.qlm");
    ASSERT_NO_FATAL_FAILURE(WriteBytes(small, qltest::FaceBombWriter::Make(100'000)));
    ASSERT_NO_FATAL_FAILURE(WriteBytes(large, qltest::FaceBombWriter::Make(600'000)));
    std::vector<qlm::tSceneEstimate> asked;
    doc.SetSizeCheck(1, [&asked](const qlm::tSceneEstimate& e, const char*) {
        asked.push_back(e);
        return true;
    });

    // Into an empty scene, Merge takes what Open of the same file takes.
    size_t opened = 0;
    {
        const qltest::HeapPeak peak;
        ASSERT_TRUE(doc.OnOpenDocument(small));
        opened = peak.Peak();
    }
    doc.OnNewDocument();
    size_t merged = 0;
    {
        const qltest::HeapPeak peak;
        prompts.answerFile({small});
        doc.OnMerge();
        merged = peak.Peak();
    }
    ASSERT_EQ(Objects().count, 1);
    EXPECT_EQ(Objects().objects[0].faces.count, 100'000);
    std::printf("open %.1f MB, merge %.1f MB\n", double(opened) / 1e6, double(merged) / 1e6);
    EXPECT_LT(merged, opened + opened / 10);

    // Beside a large scene the undo copy of its objects counts too.
    ASSERT_TRUE(doc.OnOpenDocument(large));
    asked.clear();
    size_t beside = 0;
    {
        const qltest::HeapPeak peak;
        prompts.answerFile({small});
        doc.OnMerge();
        beside = peak.Peak();
    }
    ASSERT_EQ(Objects().count, 2);
    ASSERT_EQ(asked.size(), 1u);
    const uint64_t estimate = qlm::EstimatedBytes(asked[0]);
    std::printf("beside the large scene: estimate %.1f MB, merge %.1f MB\n", double(estimate) / 1e6,
                double(beside) / 1e6);
    EXPECT_GE(2 * estimate, beside);
    EXPECT_LE(estimate, 2 * beside);
}

// The format's largest payload, 4 GiB of zeros in a 4 MB file, takes seconds
// to look through before the question: after the first second the window
// shows its progress, and Cancel ends Open and Merge with the scene as it was.
TEST_F(DocumentTest, ALongLookThroughAFileShowsProgressAndCancelKeepsTheScene) {
    const std::string path = File("zeros.qlm");
    ASSERT_NO_FATAL_FAILURE(WriteBytes(path, qltest::ZeroBombWriter::Make(0xFFFFFFFFu)));
    doc.OnSelfTest();
    doc.SetPathName(File("car.qlm"));
    const int materials = engine.materials.count();
    const int paths = engine.materials.textures.GetPathCount();
    frame.cancelProgress = true;

    EXPECT_FALSE(doc.OnOpenDocument(path));
    EXPECT_EQ(frame.progressSteps, 1);
    EXPECT_EQ(frame.progressText, "Reading \"zeros.qlm\"...");
    EXPECT_EQ(frame.progressEnded, 1);
    EXPECT_TRUE(prompts.messages().empty()) << prompts.messages()[0].text;
    ASSERT_EQ(Objects().count, 1);
    EXPECT_STREQ(Objects().objects[0].name, "Quillon SelfTest");
    EXPECT_EQ(doc.PathName(), File("car.qlm"));

    prompts.answerFile({path});
    doc.OnMerge();
    EXPECT_EQ(frame.progressSteps, 2);
    EXPECT_EQ(frame.progressEnded, 2);
    EXPECT_TRUE(prompts.messages().empty()) << prompts.messages()[0].text;
    EXPECT_EQ(Objects().count, 1);
    EXPECT_EQ(engine.materials.count(), materials);
    EXPECT_EQ(engine.materials.textures.GetPathCount(), paths);
    EXPECT_STREQ(doc.Scene().UndoStack()->GetUndoName(), "Quillon self test");
    EXPECT_TRUE(doc.IsModified());
}
