// The textures browser: its logic on a texture set built in the test (files
// written as bitmaps, and a loader standing in for a plug-in), its preview
// picture, and the dialog run through the prompt service and the requests.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/language/language_table.h"
#include "core/plugins/plugin_manager.h"
#include "core/startup/render_engine.h"
#include "dravel/state.h"
#include "fennick/direct3d.h"
#include "fixtures/textureloader/texture_fixture.h"
#include "sdk/plugin.h"
#include "sdk/requests.h"
#include "support/bmp_writer.h"
#include "support/qt_app.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"
#include "ui/commands/frame_commands.h"
#include "ui/frame/main_frame.h"
#include "ui/requests/system_request.h"
#include "ui/textures/texture_preview.h"
#include "ui/textures/textures_browser_dialog.h"
#include "ui/textures/textures_browser_logic.h"

using qlm::CTexturesBrowserLogic;

namespace {

// Both are ARGB, with the alpha in the top byte: kRed has alpha 0xFF and kHalfGreen 0x80. Loaded
// texels use another order, R<<24|G<<16|B<<8|A.
constexpr uint32_t kRed = 0xFFFF0000, kHalfGreen = 0x8000FF00;

// A folder of bitmaps and an engine whose texture set knows an extra
// format ".qtx" through a loader, as a texture-loader plug-in would add it.
class TexturesBrowserTest : public ::testing::Test {
protected:
    // Every test starts with a running Qt application and an engine that can load ".qtx" files.
    // The extension goes in as a line ending in \r\n, the same form the plug-ins use for their
    // lists.
    TexturesBrowserTest() {
        qltest::EnsureQtApp();
        engine.materials.textures.AddLoader("qtx\r\n", [](const char* path) -> tTextureRecord* {
            // Only the file's existence is checked and its content is never read, so a test can
            // write any bytes into a .qtx file. A null result stands for a failed load.
            if (!QFile::exists(QString::fromUtf8(path))) return nullptr;
            auto* r = new tTextureRecord{};
            r->width = 3;
            r->height = 1;
            r->bits = 32;
            // Three texels for the 3 x 1 size, in R<<24|G<<16|B<<8|A order: opaque red, green and
            // blue. The lambda keeps no pointer to the record or to this array, so both pass to
            // the caller.
            r->pixels = new DWORD[3]{0xFF0000FF, 0x00FF00FF, 0x0000FFFF};
            return r;
        });
    }

    // A w x h bitmap, every pixel `argb` (32 bits keep the alpha).
    std::string Bitmap(const char* name, int w, int h, uint32_t argb = kRed) {
        qltest::BmpLayout b;
        b.width = w;
        b.height = h;
        b.bits = 32;
        // The layout needs exactly w * h entries, so a 4 x 2 bitmap gets 8 equal ones.
        b.argb.assign(size_t(w * h), argb);
        const std::vector<uint8_t> bytes = qltest::WriteBmp(b);
        return Write(name, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    }
    // Writes the bytes below the temporary folder and returns the full path. Subfolders in the
    // name, as in "Road/Asphalt.BMP", are created first because opening a file does not create
    // them. The QFile closes on return, so the content is on disk before a loader reads it.
    std::string Write(const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path.toStdString();
    }
    // The setup holds pointers into the fixture, not copies: a test that wants a starting row sets
    // `selection` before it builds the logic. The flag value 1 switches both preview boxes on.
    tTexturesBrowserSetup Browse() {
        tTexturesBrowserSetup s;
        s.engine = &engine;
        s.textureSet = &engine.materials.textures;
        s.materials = &engine.materials;
        s.selection = &selection;
        s.showFlags = 1;
        return s;
    }
    tTextureSet& Set() { return engine.materials.textures; }
    // Copies the names into strings, so a list taken here can be compared without depending on the
    // set's own storage.
    std::vector<std::string> NamesNow() {
        std::vector<std::string> n;
        for (int i = 0; i < Set().GetCount(); ++i) n.emplace_back(Set().GetName(i));
        return n;
    }

    // Members are destroyed in reverse order, so the folder with the texture files goes last,
    // after the engine that loaded from it.
    QTemporaryDir dir;
    CDirect3D engine;
    int selection = -1;
    qltest::ScriptedPrompts prompts;
};

// Each string is one loader's list, split at its line ends. "png\r\njpg\r\n" and "\r\n\r\ndds"
// give png, jpg and dds in that order, and the blank lines add no empty pattern.
TEST(TextureFileFilter, JoinsTheLoadersExtensionsBehindTheEnginesOwn) {
    struct Case {
        std::vector<std::string> lists;
        const char* filter;
    };
    const Case cases[] = {
        {{}, "All supported textures|*.bmp;*.tga;*.tif|"},
        {{"png"}, "All supported textures|*.bmp;*.tga;*.tif;*.png|"},
        {{"png\r\njpg\r\n", "\r\n\r\ndds"}, "All supported textures|*.bmp;*.tga;*.tif;*.png;*.jpg;*.dds|"},
        // A line that would end the filter's pattern early is left out.
        {{"a|b\r\nbad;x\r\npcx"}, "All supported textures|*.bmp;*.tga;*.tif;*.pcx|"},
    };
    for (const Case& c : cases) EXPECT_EQ(TextureFileFilter(c.lists), c.filter);
}

TEST_F(TexturesBrowserTest, ShowFlagsSetTheBoxesAndAnEmptySetShowsNothing) {
    struct Case {
        DWORD flags;
        bool texture, alpha;
        int mode;
    };
    // 1 turns both boxes on, 2 only alpha and 4 only the texture. With 0 neither box is on, yet
    // the mode is still PREVIEW_COLOUR, the same as for 4.
    const Case cases[] = {{0, false, false, PREVIEW_COLOUR},
                          {1, true, true, PREVIEW_COLOUR_AND_ALPHA},
                          {2, false, true, PREVIEW_ALPHA},
                          {4, true, false, PREVIEW_COLOUR}};
    for (const Case& c : cases) {
        tTexturesBrowserSetup s = Browse();
        s.showFlags = c.flags;
        CTexturesBrowserLogic logic(s);
        logic.Init();
        EXPECT_EQ(logic.showTexture, c.texture) << c.flags;
        EXPECT_EQ(logic.showAlpha, c.alpha) << c.flags;
        EXPECT_TRUE(logic.actualSize);
        EXPECT_EQ(logic.PreviewMode(), c.mode) << c.flags;
        EXPECT_TRUE(logic.Names().empty());
        EXPECT_EQ(logic.ListSelection(), -1);
        EXPECT_TRUE(logic.Info().empty());
    }
}

TEST_F(TexturesBrowserTest, SelectingShowsNameAndSizeAndAMissingFileKeepsTheLines) {
    Set().AddTexture(Bitmap("Road/Asphalt.BMP", 4, 2).c_str());
    // The set takes a name without a file behind it, so index 1 exists in the list but cannot be
    // loaded.
    Set().AddTexture("Gone.bmp");
    Set().AddTexture(Write("sky.qtx", "x").c_str());
    selection = 2;
    CTexturesBrowserLogic logic(Browse());
    // The preview area is 50 wide. It matters only once actualSize is off, when the placement
    // fills this rectangle instead of taking the texture's own size.
    logic.SetPreviewRect(RECT{0, 0, 50, 40});
    logic.Init();
    EXPECT_EQ(logic.ListSelection(), 2);
    // The loader's image.
    EXPECT_EQ(logic.Info()[1], "Width:  3");
    logic.Select(0);
    // The lines are indexed below, so a wrong count has to stop the test here.
    ASSERT_EQ(logic.Info().size(), 3u);
    EXPECT_EQ(logic.Info()[0], "File: " + dir.filePath("Road/Asphalt.BMP").toStdString());
    EXPECT_EQ(logic.Info()[1], "Width:  4");
    EXPECT_EQ(logic.Info()[2], "Height:  2");
    // At actual size the right edge equals the texture's width, 4. With actualSize off the same
    // texture reaches 50, the edge of the preview area.
    EXPECT_EQ(logic.Placement().right, 4);
    logic.actualSize = false;
    EXPECT_EQ(logic.Placement().right, 50);
    logic.Select(1);
    // The selection moves to the missing texture although its load fails. The info lines still
    // describe the 4 x 2 bitmap selected before it.
    EXPECT_EQ(logic.Current(), 1);
    EXPECT_EQ(logic.Info()[1], "Width:  4");
}

TEST_F(TexturesBrowserTest, AddKeepsTheFilesCaseAndACancelChangesNothing) {
    Set().AddTexture(Bitmap("a.bmp", 1, 1).c_str());
    const std::string added = Bitmap("Cars/Body_Blue.bmp", 2, 2);
    tTexturesBrowserSetup s = Browse();
    s.fileFilter = "All supported textures|*.bmp;*.tga;*.tif;*.png|";
    CTexturesBrowserLogic logic(s);
    logic.Init();
    // The scripted answers are used up in order, so each one is queued just before the call that
    // opens the file dialog.
    prompts.cancelFile();
    EXPECT_FALSE(logic.OnAdd());
    prompts.answerFile({added});
    EXPECT_TRUE(logic.OnAdd());
    EXPECT_EQ(NamesNow().back(), added);
    // The new texture goes to the end of the set, index 1 behind a.bmp, and becomes the current
    // one.
    EXPECT_EQ(logic.Current(), 1);
    EXPECT_EQ(logic.Info()[0], "File: " + added);
    EXPECT_EQ(engine.active, 1);
    // The cancelled dialog is recorded too, which is why the one that added the file is entry 1.
    ASSERT_EQ(prompts.backend().fileDialogs().size(), 2u);
    EXPECT_EQ(prompts.backend().fileDialogs()[1].filter, s.fileFilter);
    EXPECT_FALSE(prompts.backend().fileDialogs()[1].save);
}

// A file that does not load is not added: the user is told why, and the
// list stays as it was.
TEST_F(TexturesBrowserTest, AddOfAFileThatDoesNotLoadSaysSoAndAddsNothing) {
    const std::string a = Bitmap("a.bmp", 1, 1);
    Set().AddTexture(a.c_str());
    // The name and the first two letters suit a bitmap but the rest is no valid header, so the
    // failure comes from loading and not from an unknown extension.
    const std::string broken = Write("Broken.bmp", "BM not a bitmap");
    CTexturesBrowserLogic logic(Browse());
    logic.Init();
    prompts.answerFile({broken});
    EXPECT_FALSE(logic.OnAdd());
    EXPECT_EQ(NamesNow(), (std::vector<std::string>{a}));
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_NE(prompts.messages()[0].text.find("The texture " + broken + " could not be loaded"), std::string::npos);
    EXPECT_EQ(prompts.messages()[0].style, MB_OK | MB_ICONEXCLAMATION);
}

TEST_F(TexturesBrowserTest, ReplaceKeepsThePlaceAndDropsTheOldOnlyForALoadedNewOne) {
    // Three textures, so that replacing the middle one shows whether its neighbours keep their
    // places.
    const std::string a = Bitmap("a.bmp", 1, 1), b = Bitmap("b.bmp", 1, 1), c = Bitmap("c.bmp", 1, 1);
    for (const std::string& n : {a, b, c}) Set().AddTexture(n.c_str());
    const std::string fresh = Bitmap("New/Fresh.bmp", 8, 8);
    const std::string broken = Write("Broken.bmp", "BM not a bitmap");
    selection = 1;
    CTexturesBrowserLogic logic(Browse());
    logic.Init();

    // A replace first asks for the file and then for confirmation, so both answers are queued.
    // Here the file is good and only the IDNO stops the replacement.
    prompts.answerFile({fresh}).answer(IDNO);
    EXPECT_FALSE(logic.OnReplace());
    // The reverse case: the user agrees but the new file does not load. The old texture must
    // survive, so the list is still a, b, c after both attempts.
    prompts.answerFile({broken}).answer(IDYES);
    EXPECT_FALSE(logic.OnReplace());
    EXPECT_EQ(NamesNow(), (std::vector<std::string>{a, b, c}));
    EXPECT_EQ(prompts.texts().back().find("could not be loaded") != std::string::npos, true);

    prompts.answerFile({fresh}).answer(IDYES);
    EXPECT_TRUE(logic.OnReplace());
    // The new texture takes index 1, the place of the old one, so the indices of a and c stay
    // valid.
    EXPECT_EQ(NamesNow(), (std::vector<std::string>{a, fresh, c}));
    EXPECT_EQ(logic.Current(), 1);
    EXPECT_EQ(logic.Info()[1], "Width:  8");
    // Messages pile up over all three attempts. Entry 0 is the question from the first, declined
    // one.
    EXPECT_EQ(prompts.messages()[0].text, kReplaceTextureQuestion);
    EXPECT_EQ(prompts.messages()[0].caption, kReplaceTextureCaption);
    EXPECT_EQ(prompts.messages()[0].style, MB_ICONQUESTION | MB_YESNOCANCEL);
}

TEST_F(TexturesBrowserTest, DeleteUnloadsMovesTheMaterialSlotsAndSelectsTheFirst) {
    const std::string a = Bitmap("a.bmp", 1, 1), b = Bitmap("b.bmp", 1, 1), c = Bitmap("c.bmp", 2, 3);
    // Creating a material adds its texture to the set: b becomes index 0 and c index 1. That is
    // why a, added by hand afterwards, is expected at 2.
    const int onB = engine.CreateMaterial(1, 1, 1, 1, 0, 0, b.c_str(), nullptr, nullptr, nullptr, "B", 0, 0, 0, 0, 0, 0,
                                          0, 0, 0, 0, 0, 0, 0);
    const int onC = engine.CreateMaterial(1, 1, 1, 1, 0, 0, c.c_str(), nullptr, nullptr, nullptr, "C", 0, 0, 0, 0, 0, 0,
                                          0, 0, 0, 0, 0, 0, 0);
    Set().AddTexture(a.c_str());
    ASSERT_EQ(Set().FindTexture(a.c_str()), 2);
    selection = 0;
    CTexturesBrowserLogic logic(Browse());
    logic.Init();
    prompts.answer(IDCANCEL);
    EXPECT_FALSE(logic.OnDelete());
    EXPECT_EQ(Set().GetCount(), 3);
    prompts.answer(IDYES);
    EXPECT_TRUE(logic.OnDelete());
    // Deleting index 0 closes the gap: c moves from 1 to 0 and a from 2 to 1. The selection goes
    // to the new first entry, so the info lines show the height of c, 3.
    EXPECT_EQ(NamesNow(), (std::vector<std::string>{c, a}));
    EXPECT_EQ(logic.Current(), 0);
    EXPECT_EQ(logic.Info()[2], "Height:  3");
    // Materials refer to textures by index, so a delete has to correct their slots. The one that
    // used b is cleared to -1, and the one that used c follows it from 1 to 0. Without this, onC
    // would point at a.
    EXPECT_EQ(engine.materials.Get(onB)->textureIndex[0], -1);
    EXPECT_EQ(engine.materials.Get(onC)->textureIndex[0], 0);
    EXPECT_EQ(prompts.messages().back().text, kDeleteTextureQuestion);
    EXPECT_EQ(prompts.messages().back().caption, kDeleteTextureCaption);

    // Nothing to delete: no question, nothing changes.
    tTextureSet empty;
    tTexturesBrowserSetup s = Browse();
    s.textureSet = &empty;
    // The material list may be null, in which case there are no slots to correct.
    s.materials = nullptr;
    CTexturesBrowserLogic none(s);
    none.Init();
    // The earlier questions are still in the list, so the check compares counts instead of
    // expecting none.
    const size_t asked = prompts.messages().size();
    EXPECT_FALSE(none.OnDelete());
    EXPECT_EQ(prompts.messages().size(), asked);
}

TEST(TexturePreview, ModesAndPlacementPaintTheImageOverTheBackground) {
    tTextureImage image;
    image.width = 2;
    image.height = 1;
    // Opaque red, half-transparent green (R<<24|G<<16|B<<8|A).
    image.pixels = {0xFF0000FF, 0x00FF0080};
    // All three channels are equal, so the expected grey does not depend on the channel order of
    // the background value.
    const DWORD back = 0xEEEEEE;
    const QRgb grey = qRgb(0xEE, 0xEE, 0xEE);
    QImage colour = TexturePreviewImage(&image, 4, 2, PREVIEW_COLOUR, RECT{0, 0, 2, 1}, back);
    EXPECT_EQ(colour.pixel(0, 0), qRgb(255, 0, 0));
    // Colour mode ignores alpha: the half-transparent green comes out at full strength.
    EXPECT_EQ(colour.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(colour.pixel(2, 0), grey);
    EXPECT_EQ(colour.pixel(0, 1), grey);
    QImage alpha = TexturePreviewImage(&image, 4, 2, PREVIEW_ALPHA, RECT{0, 0, 2, 1}, back);
    EXPECT_EQ(alpha.pixel(0, 0), qRgb(255, 255, 255));
    // Alpha mode paints the alpha value as a grey, 0x80 in each channel here and white for the
    // opaque texel.
    EXPECT_EQ(alpha.pixel(1, 0), qRgb(0x80, 0x80, 0x80));
    QImage both = TexturePreviewImage(&image, 4, 2, PREVIEW_COLOUR_AND_ALPHA, RECT{0, 0, 2, 1}, back);
    EXPECT_EQ(both.pixel(0, 0), qRgb(255, 0, 0));
    // Alpha 128 of 255 over grey 238: red and blue are 238 * 127 / 255 = 118.5, rounded to 0x77,
    // and green is (255 * 128 + 238 * 127) / 255 = 246.5, rounded to 0xF7.
    EXPECT_EQ(both.pixel(1, 0), qRgb(0x77, 0xF7, 0x77));
    // Stretched over the whole picture: each texel covers two by two pixels.
    QImage stretched = TexturePreviewImage(&image, 4, 2, PREVIEW_COLOUR, RECT{0, 0, 4, 2}, back);
    EXPECT_EQ(stretched.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(stretched.pixel(3, 1), qRgb(0, 255, 0));
    // A placement past the edges is cut; no image shows the background alone.
    QImage cut = TexturePreviewImage(&image, 1, 1, PREVIEW_COLOUR, RECT{-1, 0, 3, 1}, back);
    // The placement runs from -1 to 3, four pixels for two texels, so each texel is two wide.
    // Pixel 0 is the second one of the red texel; cutting must not shift the image to start at the
    // edge.
    EXPECT_EQ(cut.pixel(0, 0), qRgb(255, 0, 0));
    QImage missing = TexturePreviewImage(nullptr, 3, 3, PREVIEW_COLOUR, RECT{0, 0, 3, 3}, back);
    EXPECT_EQ(missing.pixel(1, 1), grey);
}

// The dialog's controls carry their decimal id as object name. The result is null when no child
// has both that name and the type T, and the callers use it unchecked.
template <class T>
T* Find(QObject* dialog, int id) {
    return dialog->findChild<T*>(QString::number(id));
}

// Builds the scripted reply for the textures browser. The callback gets the open dialog, plays the
// user on it and returns the dialog's result code.
platform::ScriptedBackend::DialogAnswer Answer(std::function<int(QObject*)> respond) {
    platform::ScriptedBackend::DialogAnswer a;
    a.name = TEXTURES_BROWSER_DIALOG;
    a.respond = std::move(respond);
    return a;
}

TEST_F(TexturesBrowserTest, PickRequestRunsTheDialogAndReturnsTheChoice) {
    Set().AddTexture(Bitmap("a.bmp", 1, 1).c_str());
    Set().AddTexture(Bitmap("Wheel.bmp", 2, 2, kHalfGreen).c_str());
    // The request finds its engine through the global state, so the fixture's engine is put there
    // for the test and the old pointer restored at the end. The checks in between are EXPECTs,
    // because an ASSERT would leave early and skip the restore.
    CDirect3D* saved = CurrentState.params.engine;
    CurrentState.params.engine = &engine;
    tRequestHost host;
    int flags = 2, texture = 0;
    prompts.answerDialog(Answer([](QObject* d) {
        auto* dialog = static_cast<CTexturesBrowserDlg*>(d);
        EXPECT_EQ(dialog->windowTitle(), "Pick one");
        EXPECT_FALSE(Find<QCheckBox>(d, IDC_SHOW_TEXTURE)->isChecked());
        EXPECT_TRUE(Find<QCheckBox>(d, IDC_SHOW_ALPHA)->isChecked());
        EXPECT_TRUE(Find<QCheckBox>(d, IDC_ORIGINAL_DIMENSION)->isChecked());
        QListWidget* list = Find<QListWidget>(d, IDC_TEXTURE_LIST);
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(list->currentRow(), 0);
        // Changing the row is enough to refresh both the info lines and the preview, as the checks
        // after it show.
        list->setCurrentRow(1);
        EXPECT_EQ(Find<QListWidget>(d, IDC_TEXTURE_INFO)->item(2)->text(), "Height:  2");
        // Alpha of the half-transparent texels at the corner.
        EXPECT_EQ(dialog->Preview().pixel(1, 1), qRgb(0x80, 0x80, 0x80));
        // The 2 x 2 texture is shown at its own size, so (1, 1) is its last pixel and (2, 2) is
        // already background.
        EXPECT_EQ(dialog->Preview().pixel(2, 2), qRgb(0xEE, 0xEE, 0xEE));
        Find<QCheckBox>(d, IDC_SHOW_ALPHA)->setChecked(false);
        // With both boxes off the preview falls back to colour, so the same texel is now plain
        // green.
        EXPECT_EQ(dialog->Preview().pixel(1, 1), qRgb(0, 255, 0));
        Find<QPushButton>(d, IDOK)->click();
        return static_cast<QDialog*>(d)->result();
    }));
    // Title, flags and index travel as addresses cast to integers. The index is passed by address
    // because the choice comes back through it.
    EXPECT_EQ(ServeSystemRequest(host, SR_PICK_TEXTURE, 0, reinterpret_cast<uintptr_t>("Pick one"),
                                 reinterpret_cast<uintptr_t>(&flags), reinterpret_cast<uintptr_t>(&texture)),
              uintptr_t(IDOK));
    EXPECT_EQ(texture, 1);
    // Closed by Cancel: the index stays.
    prompts.answerDialog(Answer([](QObject* d) {
        EXPECT_EQ(Find<QListWidget>(d, IDC_TEXTURE_LIST)->currentRow(), 1);
        static_cast<QDialog*>(d)->reject();
        return static_cast<QDialog*>(d)->result();
    }));
    // The index is also the starting point: the dialog above expects row 1 to be selected when it
    // opens.
    texture = 1;
    EXPECT_EQ(ServeSystemRequest(host, SR_TEXTURE_BROWSER, 0, 0, 0, reinterpret_cast<uintptr_t>(&texture)),
              uintptr_t(IDCANCEL));
    EXPECT_EQ(texture, 1);
    CurrentState.params.engine = saved;
}

TEST_F(TexturesBrowserTest, DialogTranslatesAndTakesTheLoadersIntoItsFilter) {
    CPluginManager plugins;
    sPlugin loader;
    loader.supports = SUP_TEXTURES;
    loader.SetTextureExtensions("png\r\n");
    plugins.AddPlugin(loader);
    // This plug-in lists an extension but does not declare SUP_TEXTURES, so its jpg must stay out
    // of the filter.
    sPlugin other;
    other.SetTextureExtensions("jpg\r\n");
    plugins.AddPlugin(other);
    const tTexturesBrowserSetup s = ProgramTexturesBrowserSetup(&engine, &plugins);
    EXPECT_EQ(s.fileFilter, "All supported textures|*.bmp;*.tga;*.tif;*.png|");
    EXPECT_EQ(s.textureSet, &engine.materials.textures);

    CLanguageTable table;
    // The first entry of the section, standing alone, replaces the dialog's title. The pairs after
    // it map an original text to its translation, so the Delete button reads "Entladen".
    table.LoadText("[branch]{Quillon\\Textures Browser}\n{Texturen}\n{Delete}{Entladen}\n[end]\n");
    tDialogContext context;
    context.language = &table;
    context.helpFile = "/nowhere/Help/Quillon.chm";
    CTexturesBrowserDlg dialog(context, s);
    EXPECT_EQ(dialog.windowTitle(), "Texturen");
    EXPECT_EQ(Find<QPushButton>(&dialog, IDC_DELETE_TEXTURE)->text(), "Entladen");
    for (int id : {IDC_TEXTURE_PREVIEW, IDC_ADD_TEXTURE, IDC_REPLACE_TEXTURE, IDC_TEXTURE_HELP, IDOK})
        EXPECT_NE(dialog.Control(id), nullptr) << id;
    // Delete on the empty list asks nothing.
    Find<QPushButton>(&dialog, IDC_DELETE_TEXTURE)->click();
    EXPECT_TRUE(prompts.messages().empty());
    Find<QPushButton>(&dialog, IDC_TEXTURE_HELP)->click();
    // The prompt backend records the help request, so the help file named in the context does not
    // have to exist.
    ASSERT_EQ(prompts.backend().helpRequests().size(), 1u);
    EXPECT_EQ(prompts.backend().helpRequests()[0].topic, kTexturesBrowserTopic);
    EXPECT_TRUE(dialog.OnHelp(IDC_TEXTURE_LIST, POINT{0, 0}));
}

TEST_F(TexturesBrowserTest, TheViewMenuCommandBrowsesTheEnginesTextures) {
    Set().AddTexture(Bitmap("a.bmp", 1, 1).c_str());
    Set().AddTexture(Bitmap("b.bmp", 1, 1).c_str());
    qltest::TempProfile profile;
    CMainFrame frame(profile.profile(), &engine);
    // Stays -1 if the command never opens the dialog, which the check on 2 at the end would then
    // catch.
    int rows = -1;
    prompts.answerDialog(Answer([&rows](QObject* d) {
        QListWidget* list = Find<QListWidget>(d, IDC_TEXTURE_LIST);
        rows = list->count();
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_EQ(static_cast<QWidget*>(d)->windowTitle(), kTexturesBrowserTitle);
        // Browsing only: both boxes as the command's flags give them.
        EXPECT_TRUE(Find<QCheckBox>(d, IDC_SHOW_TEXTURE)->isChecked());
        EXPECT_TRUE(Find<QCheckBox>(d, IDC_SHOW_ALPHA)->isChecked());
        list->setCurrentRow(1);
        Find<QPushButton>(d, IDOK)->click();
        return static_cast<QDialog*>(d)->result();
    }));
    // The dialog runs to its end inside this call, so the captured `rows` is set by the time it
    // returns.
    frame.OnCommand(ID_TEXTURES_BROWSER);
    EXPECT_EQ(rows, 2);
}

TEST_F(TexturesBrowserTest, ReplacingThroughARecordedLoaderPlugin) {
    qltest::TempProgramFolder program;
    ASSERT_TRUE(program.valid());
    // The trailing slash is needed because file names are appended to this string directly.
    const std::string filters = program.file("Filters/");
    QDir().mkpath(QString::fromStdString(filters));
    // The loader is copied into the temporary program folder, so it is probed from a Filters
    // folder as an installed plug-in would be.
    ASSERT_TRUE(QFile::copy(QString::fromStdString(std::string(QUILLON_BIN_DIR) + "/../fixtures/textureloader/" +
                                                   kFixtureTextureLoaderFile),
                            QString::fromStdString(filters + kFixtureTextureLoaderFile)));
    CPluginManager plugins;
    tProcParams params{};
    ASSERT_EQ(plugins.ProbePlugin(filters, kFixtureTextureLoaderFile, &params), 1);
    CDirect3D fresh;
    // The result counts the installed loaders. This has to come before the replace, since without
    // it the engine could not read the .FXT file.
    ASSERT_EQ(InstallPluginTextureLoaders(fresh, plugins), 1);
    fresh.materials.textures.AddTexture(Bitmap("old.bmp", 1, 1).c_str());
    // 5 x 4 texels need 20 values. The differing sides would reveal a swapped width and height in
    // the info lines.
    const std::vector<uint8_t> bytes = MakeFixtureTexture(5, 4, std::vector<uint32_t>(20, 0xFFFFFFFF));
    const std::string file =
        Write("Maps/Track.FXT", QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));

    tTexturesBrowserSetup s = ProgramTexturesBrowserSetup(&fresh, &plugins);
    // The plug-in's extension appears as fxt while the file is named Track.FXT. That it still
    // loads shows the extension is matched without regard to case, and the stored name keeps its
    // capitals.
    EXPECT_EQ(s.fileFilter, "All supported textures|*.bmp;*.tga;*.tif;*.fxt|");
    int chosen = 0;
    s.selection = &chosen;
    CTexturesBrowserLogic logic(s);
    logic.Init();
    prompts.answerFile({file}).answer(IDYES);
    EXPECT_TRUE(logic.OnReplace());
    EXPECT_STREQ(fresh.materials.textures.GetName(0), file.c_str());
    EXPECT_EQ(logic.Info()[1], "Width:  5");
    EXPECT_EQ(logic.Info()[2], "Height:  4");
    // Takes the plug-in's loaders out of the engine while the plug-in manager still exists.
    RemovePluginTextureLoaders(fresh);
}

}  // namespace
