// File filters, help, cursors and the temporary program folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include "platform/cursor.h"
#include "platform/filefilter.h"
#include "platform/help.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"

namespace {

// The empty description between the two closing bars ends the list, so the text after them gives
// no fourth pair.
TEST(FileFilter, PairsAreParsedUpToTheClosingBars) {
    const auto f = platform::parseFileFilter(
        "All supported formats|*.geo;*.c3d|Midtown Madness (*.geo)|*.geo|Rally (*.c3d)|*.c3d||ignored|*.x|");
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].description, "All supported formats");
    EXPECT_EQ(f[0].pattern, "*.geo;*.c3d");
    EXPECT_EQ(f[2].description, "Rally (*.c3d)");
    EXPECT_EQ(f[2].pattern, "*.c3d");

    // One closing bar is enough after a full pair. An empty string, a description without a
    // pattern and a list that opens with its closing bars all give an empty result, not a
    // half-filled pair.
    EXPECT_EQ(platform::parseFileFilter("Vehicle files (*.VHD)|*.vhd|").size(), 1u);
    EXPECT_TRUE(platform::parseFileFilter("").empty());
    EXPECT_TRUE(platform::parseFileFilter("no pattern").empty());
    EXPECT_TRUE(platform::parseFileFilter("||").empty());
}

// Each letter of a pattern becomes a set of its two cases, while digits, underscores and dots stay
// as they are: "*.a1;*.b_2" turns into "*.[aA]1 *.[bB]_2", with a space in place of the semicolon.
TEST(FileFilter, QtNameFiltersMatchCaseInsensitively) {
    EXPECT_EQ(platform::qtNameFilter({"Vehicle files (*.VHD)", "*.vhd"}), "Vehicle files (*.VHD) (*.[vV][hH][dD])");
    EXPECT_EQ(platform::qtNameFilter({"All", "*.a1;*.b_2"}), "All (*.[aA]1 *.[bB]_2)");
    // As a wildcard "*.*" would demand a dot and miss names without an extension, so it becomes a
    // plain "*". An empty pattern does too.
    EXPECT_EQ(platform::qtNameFilter({"Any", "*.*"}), "Any (*)");
    EXPECT_EQ(platform::qtNameFilter({"None", ""}), "None (*)");
}

TEST(Help, AMissingHelpFileIsSaid) {
    qltest::TempProgramFolder folder;
    ASSERT_TRUE(folder.writeFile("Help/Quillon.chm", "ITSF"));
    // An empty text means the help file was found. The path keeps its backslash here, so the check
    // has to turn it into a slash to reach the file written above.
    EXPECT_EQ(platform::helpUnavailableText(folder.path() + "Help\\Quillon.chm"), "");
    const std::string missing = platform::helpUnavailableText(folder.path() + "Help\\bendwork.chm");
    // The message quotes the path with forward slashes, although it was passed in with a
    // backslash.
    EXPECT_NE(missing.find("\"" + folder.path() + "Help/bendwork.chm\""), std::string::npos) << missing;
    // A folder is no help file.
    EXPECT_NE(platform::helpUnavailableText(folder.path() + "Help"), "");
    EXPECT_NE(platform::helpUnavailableText(""), "");
}

TEST(Help, TopicsAndPopupsAreRecorded) {
    qltest::ScriptedPrompts prompts;
    qltest::TempProgramFolder folder;
    ASSERT_TRUE(
        folder.writeFile("Help/popups/attribdlg.txt",
                         ".topic 1000\r\nName of the object.\r\n\r\n.topic 1001\r\nFirst line\r\nSecond line\r\n"));
    // Pop-up files are looked up beside the help file: "::/popups/attribdlg.txt" is read from the
    // popups folder next to Quillon.chm, which itself is not created here.
    const std::string help = folder.path() + "Help\\Quillon.chm";

    platform::showHelpTopic(nullptr, help, "::/html/working/dialogs/hotkeys.htm");
    // One string holds both file and topic; it is split in front of the "::", which stays with the
    // topic.
    platform::showHelpPath(nullptr, "/x/bendwork.chm::/html/Plugs/bendwork/Bend.html");
    platform::showContextHelp(nullptr, help, "::/popups/attribdlg.txt", 1001, POINT{5, 6});
    // The file has no topic 1002. The request is still recorded, with an empty text, so four calls
    // are expected below.
    platform::showContextHelp(nullptr, help, "::/popups/attribdlg.txt", 1002, POINT{0, 0});

    const auto& calls = prompts.backend().helpRequests();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_FALSE(calls[0].popup);
    EXPECT_EQ(calls[0].file, help);
    EXPECT_EQ(calls[0].topic, "::/html/working/dialogs/hotkeys.htm");
    EXPECT_EQ(calls[1].file, "/x/bendwork.chm");
    EXPECT_EQ(calls[1].topic, "::/html/Plugs/bendwork/Bend.html");
    EXPECT_TRUE(calls[2].popup);
    EXPECT_EQ(calls[2].helpId, 1001);
    // The CR LF pairs inside a topic become single line feeds, and the line break after its last
    // line is dropped.
    EXPECT_EQ(calls[2].text, "First line\nSecond line");
    EXPECT_EQ(calls[2].at.x, 5);
    EXPECT_EQ(calls[3].text, "");

    // The blank line before the next ".topic" is not part of the text either.
    EXPECT_EQ(platform::helpPopupText(help, "::/popups/attribdlg.txt", 1000), "Name of the object.");
    EXPECT_EQ(platform::helpPopupText(help, "::/popups/missing.txt", 1000), "");
    EXPECT_EQ(platform::helpPopupText(help, "::/../escape.txt", 1000), "");
}

TEST(Cursor, HandlesStandForDescriptions) {
    QLCursor arrow = platform::arrowCursor();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow, platform::standardCursor(platform::CursorShape::Arrow));
    EXPECT_NE(arrow, platform::standardCursor(platform::CursorShape::Cross));
    EXPECT_EQ(platform::cursorDescription(platform::standardCursor(platform::CursorShape::Wait))->shape,
              platform::CursorShape::Wait);

    // Alpha is the top byte: the first pixel is opaque black, the last opaque white, the two
    // between fully transparent.
    const uint32_t pixels[4] = {0xFF000000, 0, 0, 0xFFFFFFFF};
    QLCursor a = platform::pixelCursor(2, 2, pixels, 1, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(platform::pixelCursor(2, 2, pixels, 1, 0), a);  // equal cursors share a handle
    // The hot spot counts towards equality, so the same pixels with another hot spot get another
    // handle.
    EXPECT_NE(platform::pixelCursor(2, 2, pixels, 0, 0), a);
    const platform::CursorDescription* d = platform::cursorDescription(a);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->shape, platform::CursorShape::Image);
    EXPECT_EQ(d->width, 2);
    EXPECT_EQ(d->hotX, 1);
    EXPECT_EQ(d->argb[3], 0xFFFFFFFFu);

    // A zero width or an empty byte list gives no handle at all.
    EXPECT_EQ(platform::pixelCursor(0, 2, pixels, 0, 0), nullptr);
    EXPECT_EQ(platform::imageCursor({}, 0, 0), nullptr);
    // A foreign address has to be recognised as no cursor handle and answered with null.
    int notACursor = 0;
    EXPECT_EQ(platform::cursorDescription(&notACursor), nullptr);
    EXPECT_EQ(platform::cursorDescription(nullptr), nullptr);
}

TEST(Cursor, ImageFilesAreReadWhenTheCursorIsMade) {
    qltest::TempProgramFolder folder;
    ASSERT_TRUE(folder.writeFile("move.png", QByteArray("\x89PNG fake bytes", 15)));
    // The bytes are no real image, yet a handle is made: nothing is decoded at this point.
    QLCursor c = platform::imageFileCursor(folder.file("move.png"), 3, 4);
    ASSERT_NE(c, nullptr);
    // With the file gone, the 15 bytes checked below can only come from what the cursor kept.
    QFile::remove(QString::fromStdString(folder.file("move.png")));
    const platform::CursorDescription* d = platform::cursorDescription(c);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->encoded.size(), 15u);
    EXPECT_EQ(d->hotY, 4);
    // The same path and hot spot now fail, so the earlier handle is not given out again for a file
    // that is missing.
    EXPECT_EQ(platform::imageFileCursor(folder.file("move.png"), 3, 4), nullptr);
}

TEST(TestSupport, ProgramFolderHasPluginFoldersAndGoesAway) {
    // Declared outside the block, so the path can still be tested after the folder object has been
    // destroyed.
    std::string root;
    {
        qltest::TempProgramFolder folder;
        ASSERT_TRUE(folder.valid());
        root = folder.path();
        // The closing slash lets callers append a name directly, as the loop below does.
        EXPECT_EQ(root.back(), '/');
        for (const char* sub : {"DedErovu", "Filters", "Plugins"})
            EXPECT_TRUE(QDir(QString::fromStdString(root + sub)).exists()) << sub;
        // A plug-in that cannot be copied is reported by an empty path.
        EXPECT_EQ(folder.copyPlugin("Filters", "no-such-filter.qlf"), "");
        const std::string copy = folder.copyPlugin(".", "libplatform.so");
        EXPECT_EQ(copy, root + "./libplatform.so");
        EXPECT_TRUE(QFile::exists(QString::fromStdString(copy)));
    }
    EXPECT_FALSE(QDir(QString::fromStdString(root)).exists());
}

}  // namespace
