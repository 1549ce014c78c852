// Memory running out while a file is opened or merged (reading it, building
// its scene, drawing it): the operation ends with one message and the scene
// the user had stays as it was, undo included.
#include <QFile>
#include "core/builders/default_visual.h"
#include "core/document/scene_swap.h"
#include "doc_fixture.h"
#include "dravel/undata.h"
#include "heap_limit.h"
#include "support/scene_bomb.h"
#include "support/scene_bytes.h"

using docfx::DocumentTest;

namespace {

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    QFile out(QString::fromStdString(path));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

class MemoryTest : public DocumentTest {
protected:
    // Objects are built for drawing with the program's own builders.
    MemoryTest() { InstallDefaultVisualUpdaters(); }

    // The scene the user has: the self-test object (and its undo block), a
    // record of unrecognized data, a file name and unsaved changes.
    void MakeScene() {
        doc.OnNewDocument();
        doc.OnSelfTest();
        doc.Scene().Unrecognized()->CreateRec("kept", 7, 9, "abc", 3);
        doc.SetPathName(File("car.qlm"));
        doc.SetModifiedFlag(true);
        prompts.backend().clear();
    }
    // Runs `operation` under heap limits from 64 KiB, a quarter more each
    // time (fine enough to run short in every stage), until it
    // gets through; each one that ran short must have left the scene whole.
    // Returns the number of limits that ran short.
    template <typename Operation>
    int UnderShrinkingHeaps(Operation operation) {
        int short_ = 0;
        for (size_t limit = size_t(64) << 10; limit <= size_t(1) << 30; limit += limit / 4) {
            SCOPED_TRACE(limit);
            MakeScene();
            const qltest::SceneSnapshot before = qltest::SnapshotScene(doc.Scene());
            const int undoCount = doc.Scene().UndoStack()->UndoCount();
            bool refused = false;
            {
                qltest::HeapLimit heap(limit);
                operation();
                refused = heap.Refused();
            }
            if (!refused) return short_;
            ++short_;
            if (prompts.messages().empty()) {
                ADD_FAILURE() << "no message";
                continue;
            }
            EXPECT_EQ(prompts.messages().back().text, qlm::kNotEnoughMemory);
            EXPECT_TRUE(qltest::SameScene(before, qltest::SnapshotScene(doc.Scene())));
            EXPECT_EQ(doc.Scene().UndoStack()->UndoCount(), undoCount);
            EXPECT_STREQ(doc.Scene().UndoStack()->GetUndoName(), "Quillon self test");
            EXPECT_EQ(doc.PathName(), File("car.qlm"));
            EXPECT_TRUE(doc.IsModified());
        }
        ADD_FAILURE() << "never got through";
        return short_;
    }
};

TEST_F(MemoryTest, OpeningOrMergingWithTooLittleMemoryEndsWithAMessageAndKeepsTheScene) {
    const std::string path = File("faces.qlm");
    WriteFile(path, qltest::FaceBombWriter::Make(200'000));

    // Reading, building and drawing each run short at some limit.
    const int openShort = UnderShrinkingHeaps([&] { doc.OnOpenDocument(path); });
    EXPECT_GE(openShort, 6);
    ASSERT_EQ(Objects().count, 1);
    EXPECT_STREQ(Objects().objects[0].name, "bomb");
    EXPECT_EQ(Objects().objects[0].faces.count, 200'000);
    EXPECT_EQ(doc.PathName(), path);

    const int mergeShort = UnderShrinkingHeaps([&] {
        prompts.answerFile({path});
        doc.OnMerge();
    });
    EXPECT_GE(mergeShort, 6);
    ASSERT_EQ(Objects().count, 2);
    EXPECT_EQ(Objects().objects[1].faces.count, 200'000);
}

}  // namespace
