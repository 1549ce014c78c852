// Opening or merging a file that would build a scene past the memory budget:
// the user is asked before anything changes, and No leaves the document.
#include <QFile>
#include "doc_fixture.h"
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
