// The filters' import and export runners and their case-insensitive name
// helpers, with a recording message box in place of the filter message box.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "filtercommon/choice.h"
#include "filtercommon/runner.h"
#include "filtercommon/text.h"
#include "sdk/navigation.h"
#include "sdk/requests.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"

namespace {

using filterkit::BoxAnswer;
using filterkit::Call;
using filterkit::kGoOn;
using filterkit::Needs;
using filterkit::Outcome;

// One message box as the runner asked for it: the headline, the text below it and the style bits.
struct Box {
    std::string what, why;
    unsigned style = 0;
};
// The boxes shown, the answer every box gives, what the steps saw.
struct Seen {
    std::vector<Box> boxes;
    // With BoxAnswer::pressed this becomes the run's result, so the tests set a number that no
    // step returns.
    int answer = 0;
    // The steps in the order they ran. Some names carry what the step was handed, as in
    // "scene:abc", so one comparison checks both the order and the data.
    std::vector<std::string> steps;
    std::vector<uint8_t> bytes;
    // Grows together with `steps`, one entry for each, because SeeStep fills both.
    std::vector<int> waitDepths;  // the wait cursor's depth at each step
};
// The steps and the box are free functions without state of their own, so they leave what they saw
// here. A test that runs more than once assigns Seen{} between the runs, or the entries of the
// earlier run would still be counted.
Seen gSeen;
// Set for the length of one test, since the backend belongs to the fixture. Without it SeeStep
// records a depth of -1.
const platform::ScriptedBackend* gBackend = nullptr;

void SeeStep(const std::string& step) {
    gSeen.steps.push_back(step);
    gSeen.waitDepths.push_back(gBackend ? gBackend->waitCursorDepth() : -1);
}

// Copies both texts, so they can be compared after the run has ended and its own strings are gone.
int RecordBox(QWidget*, const char* what, const char* why, unsigned style) {
    gSeen.boxes.push_back({what, why, style});
    return gSeen.answer;
}

// A file that can't be opened reads as an empty string, just like an empty file, so the tests
// compare with contents that aren't empty.
std::string ReadBack(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        gSeen = Seen{};
        gBackend = &prompts_.backend();
        // Without its folder no test could place a file, so the failed check here keeps the test
        // body from running.
        ASSERT_TRUE(folder_.valid());
    }
    void TearDown() override { gBackend = nullptr; }
    // A call with everything a run may need; tests take the objects or the engine away to see what
    // happens without them. Only the path is made, not the file, so a name may stand for a missing
    // file or one in a missing folder.
    Call SceneCall(const std::string& name) {
        Call call;
        call.path = folder_.file(name);
        call.objects = &objects_;
        call.engine = reinterpret_cast<CDirect3D*>(&engineStandIn_);  // only compared with NULL
        return call;
    }
    qltest::ScriptedPrompts prompts_;
    qltest::TempProgramFolder folder_;
    tObjectSet objects_;
    // Lends its address as an engine pointer that isn't null. There is no engine behind it, so no
    // step in these tests may use the pointer.
    int engineStandIn_ = 0;
};

// ---- import ----

// A reader handed the call that refuses a file of one byte.
using BytesRead = filterkit::ReadResult<filterkit::FileBytes>;
// Notes the bytes before it decides, so a refused file leaves its bytes in gSeen as well.
BytesRead ReadBytes(const Call&, filterkit::FileBytes&, std::span<const uint8_t> bytes) {
    SeeStep("read");
    gSeen.bytes.assign(bytes.begin(), bytes.end());
    if (bytes.size() == 1) return filterkit::Refuse<filterkit::FileBytes>("one byte is no file");
    BytesRead read;
    read.ok = true;
    read.file.assign(bytes.begin(), bytes.end());
    return read;
}
// Replaces the noted bytes with those of the file it is handed, so the test sees what reached the
// scene, not what the reader was given. The returned number differs from the box answers and
// refusal words used here, which shows that a result came from this step.
DWORD ToScene(const Call&, filterkit::FileBytes& file) {
    SeeStep("scene");
    gSeen.bytes.assign(file.begin(), file.end());
    return 0x80000;
}

// The import format the tests start from; they then change single fields. A null reader makes the
// file's bytes themselves the file. The refusal has a word of its own, 7, so `answer` decides the
// result of the "Can't open file" box but not that of a refused read.
filterkit::ImportFormat<filterkit::FileBytes> ImportOf(bool withRead, Needs needs, BoxAnswer answer) {
    return {.box = RecordBox,
            .answer = answer,
            .cannotOpen = {"Can't open file", "interlocked", 0x10},
            .callReader = withRead ? ReadBytes : nullptr,
            .refused = {.what = "Can't read file", .word = 7},
            .needs = needs,
            .toScene = ToScene};
}

TEST_F(RunnerTest, ImportOfAFileThatCannotBeReadShowsItsOneMessage) {
    for (BoxAnswer answer : {BoxAnswer::zero, BoxAnswer::pressed}) {
        gSeen = Seen{};
        // The pressed button shows in the result under BoxAnswer::pressed alone; BoxAnswer::zero
        // shows the same box and returns 0.
        gSeen.answer = 6;
        const DWORD result = filterkit::RunImport(ImportOf(true, Needs::objects, answer), SceneCall("missing.bin"));
        EXPECT_EQ(result, answer == BoxAnswer::pressed ? 6u : 0u);
        ASSERT_EQ(gSeen.boxes.size(), 1u);
        EXPECT_EQ(gSeen.boxes[0].what, "Can't open file");
        EXPECT_EQ(gSeen.boxes[0].why, "interlocked");
        EXPECT_EQ(gSeen.boxes[0].style, 0x10u);
        // The reader isn't called when there are no bytes to give it.
        EXPECT_TRUE(gSeen.steps.empty());
    }
}

TEST_F(RunnerTest, ImportHandsTheWholeFileOnAndStopsWhereAStepSays) {
    ASSERT_TRUE(folder_.writeFile("one.bin", QByteArray("x")));
    ASSERT_TRUE(folder_.writeFile("three.bin", QByteArray("abc")));
    // A read that refuses: its word, nothing joins the scene.
    EXPECT_EQ(filterkit::RunImport(ImportOf(true, Needs::objects, BoxAnswer::zero), SceneCall("one.bin")), 7u);
    // The scene step is missing from the list: a refused read ends the run there, and the format's
    // word 7 is the result.
    EXPECT_EQ(gSeen.steps, std::vector<std::string>{"read"});
    ASSERT_EQ(gSeen.boxes.size(), 1u);
    EXPECT_EQ(gSeen.boxes[0].why, "one byte is no file");
    // Read, then the scene's answer.
    gSeen = Seen{};
    EXPECT_EQ(filterkit::RunImport(ImportOf(true, Needs::objects, BoxAnswer::zero), SceneCall("three.bin")), 0x80000u);
    EXPECT_EQ(gSeen.steps, (std::vector<std::string>{"read", "scene"}));
    EXPECT_EQ(gSeen.bytes, (std::vector<uint8_t>{'a', 'b', 'c'}));
    // Without a reader the bytes are the file.
    gSeen = Seen{};
    EXPECT_EQ(filterkit::RunImport(ImportOf(false, Needs::objects, BoxAnswer::zero), SceneCall("three.bin")), 0x80000u);
    EXPECT_EQ(gSeen.steps, std::vector<std::string>{"scene"});
    EXPECT_EQ(gSeen.bytes, (std::vector<uint8_t>{'a', 'b', 'c'}));
    EXPECT_TRUE(gSeen.boxes.empty());
}

TEST_F(RunnerTest, ImportWithoutTheSceneItNeedsReadsButLeavesTheSceneAlone) {
    ASSERT_TRUE(folder_.writeFile("three.bin", QByteArray("abc")));
    struct Case {
        // What the format asks for, against what the call has in the next field. With objects
        // needed and the engine missing the scene is still reached; with nothing needed both may
        // be missing.
        Needs needs;
        bool objects, engine, reachesScene;
    };
    const Case cases[] = {
        {Needs::objectsAndEngine, true, false, false}, {Needs::objectsAndEngine, false, true, false},
        {Needs::objectsAndEngine, true, true, true},   {Needs::objects, true, false, true},
        {Needs::objects, false, true, false},          {Needs::nothing, false, false, true},
    };
    for (const Case& c : cases) {
        gSeen = Seen{};
        Call call = SceneCall("three.bin");
        if (!c.objects) call.objects = nullptr;
        if (!c.engine) call.engine = nullptr;
        const DWORD result = filterkit::RunImport(ImportOf(true, c.needs, BoxAnswer::zero), call);
        EXPECT_EQ(result, c.reachesScene ? 0x80000u : 0u);
        // Two steps are the read and the scene, one is the read alone. The missing part of the
        // scene is thus noticed after the file was read, and the run ends with 0 and no scene
        // step.
        EXPECT_EQ(gSeen.steps.size(), c.reachesScene ? 2u : 1u);
    }
}

// Lets the run go on and leaves the call and the file as they are; it is there to show its place
// among the steps.
Outcome BeginSeen(Call&, filterkit::FileBytes&) {
    SeeStep("begin");
    return kGoOn;
}

TEST_F(RunnerTest, ImportWithANoSceneMessageShowsItBeforeAnyStep) {
    ASSERT_TRUE(folder_.writeFile("three.bin", QByteArray("abc")));
    auto format = ImportOf(true, Needs::objectsAndEngine, BoxAnswer::pressed);
    format.begin = BeginSeen;
    // Having this message moves the check for the scene to the front: neither `begin` nor the
    // reader runs. Without it, as in the test before, the file is read first and the run then ends
    // without a word.
    format.noScene = filterkit::Message{"Can't open file", "interlocked", 0x10};
    gSeen.answer = 1;
    Call call = SceneCall("three.bin");
    call.engine = nullptr;
    // The 1 is the button pressed in the box, handed on because the format answers with
    // BoxAnswer::pressed.
    EXPECT_EQ(filterkit::RunImport(format, call), 1u);
    ASSERT_EQ(gSeen.boxes.size(), 1u);
    EXPECT_EQ(gSeen.boxes[0].what, "Can't open file");
    EXPECT_TRUE(gSeen.steps.empty());
    // With the scene the message is not shown.
    gSeen = Seen{};
    EXPECT_EQ(filterkit::RunImport(format, SceneCall("three.bin")), 0x80000u);
    EXPECT_EQ(gSeen.steps, (std::vector<std::string>{"begin", "read", "scene"}));
    EXPECT_TRUE(gSeen.boxes.empty());
}

TEST_F(RunnerTest, MessagesNameTheCallsFileWhereTheySaySo) {
    struct Case {
        filterkit::Names names;
        std::string what;
    };
    // No such file is written, so each run ends at the box that is under test. The capitals in the
    // name must come through unchanged.
    const std::string path = folder_.file("Missing.SC4");
    const Case cases[] = {
        {filterkit::Names::nothing, "Can not open the file: "},
        {filterkit::Names::fileName, "Can not open the file: Missing.SC4"},
        {filterkit::Names::path, "Can not open the file: " + path},
    };
    for (const Case& c : cases) {
        gSeen = Seen{};
        auto format = ImportOf(true, Needs::objects, BoxAnswer::zero);
        // The name is put straight behind the headline, with nothing added, so the headline brings
        // its own blank. The text below it is not touched.
        format.cannotOpen = {"Can not open the file: ", "File missing", 0x10, c.names};
        EXPECT_EQ(filterkit::RunImport(format, SceneCall("Missing.SC4")), 0u);
        ASSERT_EQ(gSeen.boxes.size(), 1u);
        EXPECT_EQ(gSeen.boxes[0].what, c.what);
        EXPECT_EQ(gSeen.boxes[0].why, "File missing");
    }
}

TEST_F(RunnerTest, ImportOfAPathWithoutTheExtensionStopsSilentlyOnceTheFileIsRead) {
    struct Case {
        const char* name;
        bool reachesRead;
    };
    // Together the cases fix the rule: case doesn't matter, and "car.mtsx" passes, so the name
    // need not end with the extension. "car.mts.bin" does not pass, so it isn't enough for the
    // extension to stand somewhere in the name.
    const Case cases[] = {
        {"car.mts", true}, {"CAR.MTS", true}, {"car.mtsx", true}, {"car.bin", false}, {"car.mts.bin", false}};
    for (const Case& c : cases) {
        gSeen = Seen{};
        // The file has to exist, or the run would end at the message for unreadable files before
        // the extension counts.
        ASSERT_TRUE(folder_.writeFile(c.name, QByteArray("abc")));
        auto format = ImportOf(true, Needs::objects, BoxAnswer::zero);
        format.extension = ".mts";
        EXPECT_EQ(filterkit::RunImport(format, SceneCall(c.name)), c.reachesRead ? 0x80000u : 0u) << c.name;
        // A path with the wrong extension reaches neither the reader nor the scene, and the result
        // is 0 without a box.
        EXPECT_EQ(gSeen.steps.size(), c.reachesRead ? 2u : 0u) << c.name;
        EXPECT_TRUE(gSeen.boxes.empty());
    }
    // A file that can't be read is said so before the extension is looked at.
    gSeen = Seen{};
    auto format = ImportOf(true, Needs::objects, BoxAnswer::zero);
    format.extension = ".mts";
    EXPECT_EQ(filterkit::RunImport(format, SceneCall("missing.bin")), 0u);
    EXPECT_EQ(gSeen.boxes.size(), 1u);
}

// A reader of "ok:<text>" files: the text is the file; "stop" ends the
// read without a reason; any other bytes are refused with "<bytes> is no
// file" (and a headline of its own).
using TextRead = filterkit::ReadResult<std::string>;
// Fills in the headline, the error and the note for accepted and refused files alike, so the tests
// can tell which of them the runner uses in either case.
TextRead ReadText(std::span<const uint8_t> bytes) {
    SeeStep("reader");
    const std::string text(bytes.begin(), bytes.end());
    // An answer with nothing in it: not accepted, and without an error text, which is what makes
    // it a refusal without a reason.
    if (text == "stop") return {};
    TextRead read;
    read.ok = text.rfind("ok:", 0) == 0;
    read.what = "the reader's headline";
    read.error = text + " is no file";
    read.notes = {"a note"};
    // Cuts off "ok:". For a refused file the rest is never used, but substr throws when the text
    // has fewer than three characters, so the test files need at least three.
    read.file = text.substr(3);
    return read;
}
DWORD TextToScene(const Call&, std::string& text) {
    SeeStep("scene:" + text);
    return 0x80000;
}
// Takes the reader's whole answer in place of its file alone, and so can put the notes into the
// step's name.
DWORD WholeReadToScene(const Call&, TextRead& read) {
    SeeStep("scene:" + read.file + "," + filterkit::JoinedNotes(read.notes));
    return 0x80000;
}

TEST_F(RunnerTest, AReaderHandsItsFileOnOrItsRefusalIsShownAsTheFormatSays) {
    ASSERT_TRUE(folder_.writeFile("good.txt", QByteArray("ok:abc")));
    ASSERT_TRUE(folder_.writeFile("bad.txt", QByteArray("xyz")));
    // `needs` is not set here, and the default asks for the engine as well: a later test with such
    // a format ends with 0 when the engine is missing.
    filterkit::ImportFormat<std::string> format{.box = RecordBox, .reader = ReadText, .toScene = TextToScene};
    EXPECT_EQ(filterkit::RunImport(format, SceneCall("good.txt")), 0x80000u);
    EXPECT_EQ(gSeen.steps, (std::vector<std::string>{"reader", "scene:abc"}));
    EXPECT_TRUE(gSeen.boxes.empty());

    struct Case {
        // How the box is put together: `before`, the reader's error and `after` make the lower
        // text, so "xyz is no file" with after = "." ends in a full stop. The headline is `what`,
        // or the reader's own with readerWhat, and the file's name goes behind whichever was
        // taken.
        filterkit::Refusal refused;
        BoxAnswer answer;
        // The box answers 6 in each case. BoxAnswer::zero drops it, while pressed and zeroForOk
        // hand it on. A `word` in the refusal goes before them: with word = 1 the result is 1
        // although 6 was pressed.
        DWORD result;
        std::string what, why;
    };
    const Case cases[] = {
        {{.what = "File corrupted", .style = 0x10}, BoxAnswer::zero, 0, "File corrupted", "xyz is no file"},
        {{.what = "can not read", .after = ".", .style = 0x10}, BoxAnswer::zero, 0, "can not read", "xyz is no file."},
        {{.what = "can not read", .before = "a damaged file: ", .style = 0x10},
         BoxAnswer::zero,
         0,
         "can not read",
         "a damaged file: xyz is no file"},
        {{.what = "ignored", .readerWhat = true, .style = 0x10},
         BoxAnswer::zero,
         0,
         "the reader's headline",
         "xyz is no file"},
        {{.what = "File corrupted", .style = 0x10}, BoxAnswer::pressed, 6, "File corrupted", "xyz is no file"},
        {{.what = "File corrupted", .style = 0x10}, BoxAnswer::zeroForOk, 6, "File corrupted", "xyz is no file"},
        // The file named after the headline, as a Message names it.
        {{.what = "Can't read ", .names = filterkit::Names::fileName, .style = 0x10},
         BoxAnswer::zero,
         0,
         "Can't read bad.txt",
         "xyz is no file"},
        {{.what = "", .names = filterkit::Names::fileName, .readerWhat = true, .style = 0x10},
         BoxAnswer::zero,
         0,
         "the reader's headlinebad.txt",
         "xyz is no file"},
        // A word of the format's own in place of the box's answer.
        {{.what = "File corrupted", .style = 0x10, .word = 1},
         BoxAnswer::pressed,
         1,
         "File corrupted",
         "xyz is no file"},
        // A refusal with a reason shows its box even where a silent one may end the import.
        {{.what = "File corrupted", .style = 0x10, .silentWithoutReason = true},
         BoxAnswer::zero,
         0,
         "File corrupted",
         "xyz is no file"},
    };
    for (const Case& c : cases) {
        gSeen = Seen{};
        gSeen.answer = 6;
        // One format serves all the cases; each sets both of the fields that vary, so nothing is
        // left over from the case before.
        format.refused = c.refused;
        format.answer = c.answer;
        EXPECT_EQ(filterkit::RunImport(format, SceneCall("bad.txt")), c.result) << c.what;
        EXPECT_EQ(gSeen.steps, std::vector<std::string>{"reader"});
        ASSERT_EQ(gSeen.boxes.size(), 1u);
        EXPECT_EQ(gSeen.boxes[0].what, c.what);
        EXPECT_EQ(gSeen.boxes[0].why, c.why);
        EXPECT_EQ(gSeen.boxes[0].style, 0x10u);
    }
}

TEST_F(RunnerTest, ARefusalWithoutAReasonEndsTheImportSilentlyOnlyWhereTheFormatSaysSo) {
    ASSERT_TRUE(folder_.writeFile("stop.txt", QByteArray("stop")));
    struct Case {
        // The two switches work apart from each other: silentWithoutReason decides whether there
        // is a box, `word` decides the result.
        filterkit::Refusal refused;
        // With a box and no word this is the pressed 6. With no box there is no button to report,
        // so the result is 0 even under BoxAnswer::pressed, unless the refusal has a word.
        DWORD result;
        size_t boxes;
    };
    const Case cases[] = {
        {{.what = "File corrupted"}, 6, 1},
        {{.what = "File corrupted", .word = 1}, 1, 1},
        {{.what = "File corrupted", .silentWithoutReason = true}, 0, 0},
        {{.what = "File corrupted", .silentWithoutReason = true, .word = 1}, 1, 0},
    };
    for (const Case& c : cases) {
        gSeen = Seen{};
        gSeen.answer = 6;
        const filterkit::ImportFormat<std::string> format{.box = RecordBox,
                                                          .answer = BoxAnswer::pressed,
                                                          .reader = ReadText,
                                                          .refused = c.refused,
                                                          .toScene = TextToScene};
        EXPECT_EQ(filterkit::RunImport(format, SceneCall("stop.txt")), c.result);
        EXPECT_EQ(gSeen.boxes.size(), c.boxes);
        EXPECT_EQ(gSeen.steps, std::vector<std::string>{"reader"});
    }
}

// A file that holds the choice `begin` made beside what the reader read.
struct Chosen {
    // Set by BeginChoosing before the file is read, and it must still be there when the scene step
    // runs.
    std::string choice;
    // None of the steps here sets this; the runner moves the reader's text into it and leaves
    // `choice` alone.
    std::string file;
};
// Does not record itself as a step, so the lists in the tests that use it start with the reader.
Outcome BeginChoosing(Call&, Chosen& chosen) {
    chosen.choice = "chosen";
    return kGoOn;
}
DWORD ChosenToScene(const Call&, Chosen& chosen) {
    SeeStep("scene:" + chosen.choice + "," + chosen.file);
    return 0x80000;
}

TEST_F(RunnerTest, AFormatWhoseFileHoldsMoreTakesTheReadersFileBesideItsChoices) {
    ASSERT_TRUE(folder_.writeFile("good.txt", QByteArray("ok:abc")));
    // The second type names what the reader answers. It is needed because the format's file is a
    // Chosen while ReadText gives a read of a plain string.
    const filterkit::ImportFormat<Chosen, TextRead> format{
        .box = RecordBox, .begin = BeginChoosing, .reader = ReadText, .toScene = ChosenToScene};
    EXPECT_EQ(filterkit::RunImport(format, SceneCall("good.txt")), 0x80000u);
    EXPECT_EQ(gSeen.steps, (std::vector<std::string>{"reader", "scene:chosen,abc"}));
}

// A reader handed the call and the choice `begin` made; it refuses a file
// that does not begin with the choice.
TextRead ReadWithChoice(const Call& call, Chosen& chosen, std::span<const uint8_t> bytes) {
    // Having the choice in the step's name proves that `begin` ran before the reader and that both
    // were handed the same Chosen.
    SeeStep("reader:" + chosen.choice);
    const std::string text(bytes.begin(), bytes.end());
    // Looking backwards from position 0 can only match at the start, so this tests for a prefix.
    if (text.rfind(chosen.choice, 0) != 0) return filterkit::Refuse<std::string>(text + " was not chosen");
    TextRead read;
    read.ok = true;
    // Only the choice is cut off, so "chosen:abc" leaves ":abc". The name at the end comes from
    // the call's path and shows that the reader got the call.
    read.file = text.substr(chosen.choice.size()) + " in " + std::string(GetFileNamePart(call.path));
    return read;
}

TEST_F(RunnerTest, AReaderHandedTheCallSeesTheChoiceAndThePathAndTheRunnerShowsItsRefusal) {
    ASSERT_TRUE(folder_.writeFile("good.txt", QByteArray("chosen:abc")));
    ASSERT_TRUE(folder_.writeFile("bad.txt", QByteArray("other:abc")));
    const filterkit::ImportFormat<Chosen, TextRead> format{.box = RecordBox,
                                                           .begin = BeginChoosing,
                                                           .cannotOpen = {"Can't open file", "interlocked", 0x10},
                                                           .callReader = ReadWithChoice,
                                                           .refused = {.what = "Can't read file", .style = 0x10},
                                                           .toScene = ChosenToScene};
    EXPECT_EQ(filterkit::RunImport(format, SceneCall("good.txt")), 0x80000u);
    EXPECT_EQ(gSeen.steps, (std::vector<std::string>{"reader:chosen", "scene:chosen,:abc in good.txt"}));
    EXPECT_TRUE(gSeen.boxes.empty());
    gSeen = Seen{};
    EXPECT_EQ(filterkit::RunImport(format, SceneCall("bad.txt")), 0u);
    // The refusal ends the run before the scene step, even though the choice had been made.
    EXPECT_EQ(gSeen.steps, std::vector<std::string>{"reader:chosen"});
    ASSERT_EQ(gSeen.boxes.size(), 1u);
    EXPECT_EQ(gSeen.boxes[0].what, "Can't read file");
    EXPECT_EQ(gSeen.boxes[0].why, "other:abc was not chosen");
    // A file that can't be read is said so before any reader runs.
    gSeen = Seen{};
    EXPECT_EQ(filterkit::RunImport(format, SceneCall("missing.txt")), 0u);
    EXPECT_TRUE(gSeen.steps.empty());
    ASSERT_EQ(gSeen.boxes.size(), 1u);
    EXPECT_EQ(gSeen.boxes[0].what, "Can't open file");
}

// Returns nothing, so it can report the notes but has no say in whether the import goes on.
void NotesSeen(const Call&, const std::vector<std::string>& notes) {
    SeeStep("notes:" + filterkit::JoinedNotes(notes));
}

TEST_F(RunnerTest, TheNotesOfAnAcceptedFileAreShownAsSoonAsItIsRead) {
    ASSERT_TRUE(folder_.writeFile("good.txt", QByteArray("ok:abc")));
    ASSERT_TRUE(folder_.writeFile("bad.txt", QByteArray("xyz")));
    const filterkit::ImportFormat<std::string> format{
        .box = RecordBox, .reader = ReadText, .notes = NotesSeen, .toScene = TextToScene};
    EXPECT_EQ(filterkit::RunImport(format, SceneCall("good.txt")), 0x80000u);
    EXPECT_EQ(gSeen.steps, (std::vector<std::string>{"reader", "notes:a note", "scene:abc"}));
    // Before the scene is looked at.
    gSeen = Seen{};
    Call call = SceneCall("good.txt");
    // The missing engine stops the run only after the notes were shown: the reader and the notes
    // are in the list, the scene is not.
    call.engine = nullptr;
    EXPECT_EQ(filterkit::RunImport(format, call), 0u);
    EXPECT_EQ(gSeen.steps, (std::vector<std::string>{"reader", "notes:a note"}));
    // A refused file has only its refusal.
    gSeen = Seen{};
    EXPECT_EQ(filterkit::RunImport(format, SceneCall("bad.txt")), 0u);
    // ReadText attaches its note to this file too, but the runner drops the notes of a refused
    // file.
    EXPECT_EQ(gSeen.steps, std::vector<std::string>{"reader"});
    EXPECT_EQ(gSeen.boxes.size(), 1u);
}

TEST_F(RunnerTest, AFormatWhoseFileIsTheReadersWholeAnswerKeepsItsNotes) {
    ASSERT_TRUE(folder_.writeFile("good.txt", QByteArray("ok:abc")));
    // Here the file type and the reader's type are the same, so the scene step receives the answer
    // as the reader made it. No `notes` step is set; the note reaches the scene inside the answer.
    const filterkit::ImportFormat<TextRead, TextRead> format{
        .box = RecordBox, .reader = ReadText, .toScene = WholeReadToScene};
    EXPECT_EQ(filterkit::RunImport(format, SceneCall("good.txt")), 0x80000u);
    EXPECT_EQ(gSeen.steps, (std::vector<std::string>{"reader", "scene:abc,a note"}));
}

// The OwnFiles argument has no bytes to offer; such a format finds its files through the call's
// path.
DWORD OwnFilesToScene(const Call&, filterkit::OwnFiles&) {
    SeeStep("scene");
    return 0x80000;
}

TEST_F(RunnerTest, AFormatThatOpensItsOwnFilesGoesStraightToTheScene) {
    // cannotOpen is filled in although it must not appear: the file doesn't exist, and a runner
    // that tried to open it would show this box.
    const filterkit::ImportFormat<filterkit::OwnFiles> format{
        .box = RecordBox, .cannotOpen = {"Can't open file", "interlocked", 0x10}, .toScene = OwnFilesToScene};
    EXPECT_EQ(filterkit::RunImport(format, SceneCall("missing.bin")), 0x80000u);
    EXPECT_EQ(gSeen.steps, std::vector<std::string>{"scene"});
    EXPECT_TRUE(gSeen.boxes.empty());
    // Still only with the scene it needs.
    gSeen = Seen{};
    Call call = SceneCall("missing.bin");
    call.engine = nullptr;
    EXPECT_EQ(filterkit::RunImport(format, call), 0u);
    EXPECT_TRUE(gSeen.steps.empty());
}

TEST_F(RunnerTest, ImportShowsTheWaitCursorWhereItsFormatSays) {
    ASSERT_TRUE(folder_.writeFile("three.bin", QByteArray("abc")));
    struct Case {
        filterkit::Wait wait;
        // Under overWork `begin` still runs at depth 0 and the cursor goes up before the read.
        // Under overCall it is up from the first step on.
        std::vector<int> depths;  // at begin, read, scene
        int depthAtTheMessage;    // of a file that can't be read
    };
    const Case cases[] = {
        {filterkit::Wait::nowhere, {0, 0, 0}, 0},
        {filterkit::Wait::overWork, {0, 1, 1}, 0},
        {filterkit::Wait::overCall, {1, 1, 1}, 1},
    };
    for (const Case& c : cases) {
        gSeen = Seen{};
        auto format = ImportOf(true, Needs::objects, BoxAnswer::zero);
        format.begin = BeginSeen;
        format.wait = c.wait;
        EXPECT_EQ(filterkit::RunImport(format, SceneCall("three.bin")), 0x80000u);
        EXPECT_EQ(gSeen.waitDepths, c.depths);
        // Each cursor that was put up has been taken down again by the time the run returns.
        EXPECT_EQ(prompts_.backend().waitCursorDepth(), 0);
        // This box answers with the cursor's depth at the moment it is shown, and
        // BoxAnswer::pressed turns that into the run's result. The lambda captures nothing and
        // reaches the backend through the global.
        format.box = [](QWidget*, const char*, const char*, unsigned) { return gBackend->waitCursorDepth(); };
        format.answer = BoxAnswer::pressed;
        // Under overWork the message for an unreadable file comes at depth 0, so the wait cursor
        // isn't up while that box is open.
        EXPECT_EQ(filterkit::RunImport(format, SceneCall("missing.bin")), DWORD(c.depthAtTheMessage));
        EXPECT_EQ(prompts_.backend().waitCursorDepth(), 0);
    }
}

// ---- export ----

struct Image {
    std::string text;
    // Set in Prepare and obeyed in FromScene, so it also shows that the steps share one Image.
    bool refuse = false;
};

// The path chooses the behaviour: "refused" in it makes the next step fail, "cancel" ends the run
// here with 0x103. The words are looked for in the whole path, not just in the file's name.
Outcome Prepare(Call& call, Image& image) {
    SeeStep("prepare");
    image.text = "payload";
    image.refuse = call.path.find("refused") != std::string::npos;
    return call.path.find("cancel") != std::string::npos ? Outcome(0x103) : kGoOn;
}
// A false result stops the export, and the error becomes the lower text of the cannotWrite box.
bool FromScene(const Call&, Image& image, std::string& error) {
    SeeStep("scene");
    if (image.refuse) error = "the object has no faces";
    return !image.refuse;
}
// Only fills the bytes; putting them on disk is the runner's part, which comes after this step.
bool Write(const Call&, const Image& image, std::vector<uint8_t>& bytes, std::string&) {
    SeeStep("write");
    bytes.assign(image.text.begin(), image.text.end());
    return true;
}
// "payload" has 7 characters, so a finished export answers 7, which also shows that the image was
// still whole at the end.
DWORD Finish(const Call&, const Image& image) {
    SeeStep("finish");
    return DWORD(image.text.size());
}

// The two messages have different headlines and styles, 0x30 when a step refuses and 0x20 when the
// file can't be saved, so a test can tell which failure was reported. `done` is the answer of an
// export without a finish step.
filterkit::ExportFormat<Image> ExportOf(bool systemReason, BoxAnswer answer, bool withFinish) {
    return {.box = RecordBox,
            .answer = answer,
            .prepare = Prepare,
            .fromScene = FromScene,
            .write = Write,
            .cannotWrite = {"Can't write file", "", 0x30},
            .cannotSave = {"Error rewriting file", "Invalid Attributes?", 0x20},
            .systemReason = systemReason,
            .finish = withFinish ? Finish : nullptr,
            .done = 3};
}

TEST_F(RunnerTest, ExportWritesTheFileAndAnswersWithItsFinish) {
    ASSERT_TRUE(folder_.writeFile("car.bin", QByteArray("old")));
    EXPECT_EQ(filterkit::RunExport(ExportOf(false, BoxAnswer::zero, true), SceneCall("car.bin")), 7u);
    EXPECT_EQ(gSeen.steps, (std::vector<std::string>{"prepare", "scene", "write", "finish"}));
    EXPECT_EQ(ReadBack(folder_.file("car.bin")), "payload");
    gSeen = Seen{};
    // Without a finish step the result is the format's `done`, 3.
    EXPECT_EQ(filterkit::RunExport(ExportOf(false, BoxAnswer::zero, false), SceneCall("car.bin")), 3u);
    EXPECT_TRUE(gSeen.boxes.empty());
}

TEST_F(RunnerTest, RefusedOrCancelledExportLeavesTheOldFileWhole) {
    ASSERT_TRUE(folder_.writeFile("cancel.bin", QByteArray("old")));
    ASSERT_TRUE(folder_.writeFile("refused.bin", QByteArray("old")));
    // The number from Prepare is returned as it is, and no box is shown: a cancelled export isn't
    // treated as a failure.
    EXPECT_EQ(filterkit::RunExport(ExportOf(false, BoxAnswer::zero, true), SceneCall("cancel.bin")), 0x103u);
    EXPECT_EQ(gSeen.steps, std::vector<std::string>{"prepare"});
    EXPECT_TRUE(gSeen.boxes.empty());
    for (BoxAnswer answer : {BoxAnswer::zero, BoxAnswer::pressed}) {
        gSeen = Seen{};
        gSeen.answer = 2;
        EXPECT_EQ(filterkit::RunExport(ExportOf(false, answer, true), SceneCall("refused.bin")),
                  answer == BoxAnswer::pressed ? 2u : 0u);
        // Neither the write nor the finish step follows a refusal, so there are no bytes that
        // could replace the old file.
        EXPECT_EQ(gSeen.steps, (std::vector<std::string>{"prepare", "scene"}));
        ASSERT_EQ(gSeen.boxes.size(), 1u);
        EXPECT_EQ(gSeen.boxes[0].what, "Can't write file");
        EXPECT_EQ(gSeen.boxes[0].why, "the object has no faces");
        EXPECT_EQ(gSeen.boxes[0].style, 0x30u);
    }
    // Both files are read back after all the runs, so a file that was emptied or opened for
    // writing too early would show here.
    EXPECT_EQ(ReadBack(folder_.file("cancel.bin")), "old");
    EXPECT_EQ(ReadBack(folder_.file("refused.bin")), "old");
}

TEST_F(RunnerTest, ExportThatCannotReplaceTheFileSaysSoWithOrWithoutTheSystemsWords) {
    for (bool systemReason : {false, true}) {
        gSeen = Seen{};
        const DWORD result =
            filterkit::RunExport(ExportOf(systemReason, BoxAnswer::zero, true), SceneCall("no/such/car.bin"));
        EXPECT_EQ(result, 0u);
        EXPECT_EQ(gSeen.steps, (std::vector<std::string>{"prepare", "scene", "write"}));
        ASSERT_EQ(gSeen.boxes.size(), 1u);
        EXPECT_EQ(gSeen.boxes[0].what, "Error rewriting file");
        EXPECT_EQ(gSeen.boxes[0].style, 0x20u);
        if (systemReason) {
            // The format's own text comes first, then a line break and the system's words. Those
            // depend on the platform, so the test asks only that something follows the break.
            EXPECT_EQ(gSeen.boxes[0].why.rfind("Invalid Attributes?\n", 0), 0u) << gSeen.boxes[0].why;
            EXPECT_GT(gSeen.boxes[0].why.size(), std::string("Invalid Attributes?\n").size());
        } else {
            EXPECT_EQ(gSeen.boxes[0].why, "Invalid Attributes?");
        }
    }
}

TEST_F(RunnerTest, ExportWithoutTheSceneItNeedsDoesNothing) {
    ASSERT_TRUE(folder_.writeFile("car.bin", QByteArray("old")));
    Call call = SceneCall("car.bin");
    call.engine = nullptr;
    EXPECT_EQ(filterkit::RunExport(ExportOf(false, BoxAnswer::zero, true), call), 0u);
    // An export looks for the scene before its first step, unlike an import without a noScene
    // message, which reads its file first.
    EXPECT_TRUE(gSeen.steps.empty());
    EXPECT_EQ(ReadBack(folder_.file("car.bin")), "old");
}

TEST_F(RunnerTest, ExportWithANoSceneMessageShowsItInPlaceOfTheSilentRefusal) {
    ASSERT_TRUE(folder_.writeFile("car.bin", QByteArray("old")));
    auto format = ExportOf(false, BoxAnswer::pressed, true);
    // The check stays where it was, ahead of Prepare; the message only adds a box, whose button 2
    // becomes the result in place of 0.
    format.noScene = filterkit::Message{"can not open the specified file.", "share violation", 0x10};
    gSeen.answer = 2;
    Call call = SceneCall("car.bin");
    call.objects = nullptr;
    EXPECT_EQ(filterkit::RunExport(format, call), 2u);
    ASSERT_EQ(gSeen.boxes.size(), 1u);
    EXPECT_EQ(gSeen.boxes[0].why, "share violation");
    EXPECT_TRUE(gSeen.steps.empty());
    EXPECT_EQ(ReadBack(folder_.file("car.bin")), "old");
}

TEST_F(RunnerTest, ExportShowsTheWaitCursorAfterPrepareOrOverTheWholeCall) {
    ASSERT_TRUE(folder_.writeFile("car.bin", QByteArray("old")));
    struct Case {
        filterkit::Wait wait;
        // Prepare is the counterpart of an import's `begin`: under overWork it runs at depth 0,
        // and the cursor is up for the three steps after it.
        std::vector<int> depths;  // at prepare, scene, write, finish
    };
    const Case cases[] = {
        {filterkit::Wait::nowhere, {0, 0, 0, 0}},
        {filterkit::Wait::overWork, {0, 1, 1, 1}},
        {filterkit::Wait::overCall, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        gSeen = Seen{};
        auto format = ExportOf(false, BoxAnswer::zero, true);
        format.wait = c.wait;
        EXPECT_EQ(filterkit::RunExport(format, SceneCall("car.bin")), 7u);
        EXPECT_EQ(gSeen.waitDepths, c.depths);
        // Checked after each case, as a cursor left up would raise all the depths of the next one.
        EXPECT_EQ(prompts_.backend().waitCursorDepth(), 0);
    }
}

TEST_F(RunnerTest, AFormatThatWritesItsOwnFilesLeavesTheChosenOneAlone) {
    ASSERT_TRUE(folder_.writeFile("car.bin", QByteArray("old")));
    auto format = ExportOf(false, BoxAnswer::zero, true);
    // Switches off the runner's save alone. The write step still runs and fills its bytes, but
    // they go nowhere.
    format.writesFile = false;
    EXPECT_EQ(filterkit::RunExport(format, SceneCall("car.bin")), 7u);
    EXPECT_EQ(gSeen.steps, (std::vector<std::string>{"prepare", "scene", "write", "finish"}));
    EXPECT_EQ(ReadBack(folder_.file("car.bin")), "old");
    // Nor is a path that can't be written said to be one.
    gSeen = Seen{};
    // With no save there is nothing to fail in the missing folder, so the export reaches its
    // finish step and answers 7.
    EXPECT_EQ(filterkit::RunExport(format, SceneCall("no/such/car.bin")), 7u);
    EXPECT_TRUE(gSeen.boxes.empty());
}

TEST_F(RunnerTest, SaveMessagesNameTheFileToo) {
    auto format = ExportOf(true, BoxAnswer::zero, true);
    // The lower text is empty while systemReason is on, so the box's text has to come from the
    // system's error.
    format.cannotSave = {"Can't write the file ", "", 0x10, filterkit::Names::path};
    EXPECT_EQ(filterkit::RunExport(format, SceneCall("no/such/car.bin")), 0u);
    ASSERT_EQ(gSeen.boxes.size(), 1u);
    EXPECT_EQ(gSeen.boxes[0].what, "Can't write the file " + folder_.file("no/such/car.bin"));
    EXPECT_FALSE(gSeen.boxes[0].why.empty());  // the writer's error alone
}

// ---- choosing the object ----

struct Asked {
    // What the host's request function was asked, and the answer it is to give. Tests replace it
    // before each request, so no field can pass with a value from the one before.
    DWORD code = 0;
    std::string prompt;
    tObjectsDialogRecord record{};
    bool withRecord = false;
    uintptr_t objects = 0;
    uintptr_t answer = IDOK;
};
Asked gAsked;

// Needs a prompt, as a null a3 could not become a string. The dialog record is optional: a request
// without one passes 0 in a4.
uintptr_t RecordRequest(DWORD code, uintptr_t a2, uintptr_t a3, uintptr_t a4, uintptr_t) {
    gAsked.code = code;
    gAsked.objects = a2;
    gAsked.prompt = reinterpret_cast<const char*>(a3);
    gAsked.withRecord = a4 != 0;
    // Copies the record, since the pointer belongs to the caller and need not be valid once the
    // request has returned.
    if (a4) gAsked.record = *reinterpret_cast<const tObjectsDialogRecord*>(a4);
    return gAsked.answer;
}

TEST(FilterChoice, FirstChosenIsTheLowestSelectedOneAndWithShownNotHidden) {
    tObjectSet objects;
    for (int i = 0; i < 4; ++i) objects.AddObjectMove(tObject());
    EXPECT_EQ(filterkit::FirstChosen(objects), nullptr);
    // Object 1 is selected but hidden and object 3 is selected and visible, so the two ways of
    // choosing give different answers: the default takes 1, Chosen::shown passes over it to 3.
    objects.objects[1].flags |= EF_SELECTED | EF_HIDDEN;
    objects.objects[3].flags |= EF_SELECTED;
    EXPECT_EQ(filterkit::FirstChosen(objects), &objects.objects[1]);
    EXPECT_EQ(filterkit::FirstChosen(objects, filterkit::Chosen::shown), &objects.objects[3]);
    // A read-only set can be searched as well and gives the same object.
    const tObjectSet& same = objects;
    EXPECT_EQ(filterkit::FirstChosen(same, filterkit::Chosen::shown), &objects.objects[3]);
    objects.objects[3].flags |= EF_HIDDEN;
    EXPECT_EQ(filterkit::FirstChosen(objects, filterkit::Chosen::shown), nullptr);
}

TEST(FilterChoice, TheChoiceRequestsAskTheHostAndSayWhetherTheUserCancelled) {
    tObjectSet objects;
    // Only IDCANCEL counts as cancelled. An answer of 0, which is neither button, lets the filter
    // go on just as IDOK does.
    for (uintptr_t answer : {uintptr_t(IDOK), uintptr_t(IDCANCEL), uintptr_t(0)}) {
        gAsked = Asked{};
        gAsked.answer = answer;
        EXPECT_EQ(filterkit::ChooseObjects(RecordRequest, objects, "Select ONE object."), answer != IDCANCEL);
        EXPECT_EQ(gAsked.code, DWORD(SR_SELECT_OBJECTS));
        EXPECT_EQ(gAsked.objects, uintptr_t(&objects));
        EXPECT_EQ(gAsked.prompt, "Select ONE object.");
        EXPECT_FALSE(gAsked.withRecord);
        gAsked = Asked{};
        gAsked.answer = answer;
        EXPECT_EQ(filterkit::ChooseInObjectsDialog(RecordRequest, objects, "Select in the list:"), answer != IDCANCEL);
        EXPECT_EQ(gAsked.code, DWORD(SR_OBJECTS_DIALOG));
        EXPECT_EQ(gAsked.prompt, "Select in the list:");
        ASSERT_TRUE(gAsked.withRecord);
        // The call names no button, so this is the text it gets by default.
        EXPECT_STREQ(gAsked.record.buttonText, "Export");
        EXPECT_EQ(gAsked.record.action, NAV_SELECT);
        EXPECT_EQ(gAsked.record.listFilter, LF_ALL);
        EXPECT_EQ(gAsked.record.preselection, LF_SELECTED);
    }
    // Without the host's request function nothing is asked, and nothing is cancelled.
    EXPECT_TRUE(filterkit::ChooseObjects(nullptr, objects, "x"));
    // With no host to ask, the answer is true and the filter goes on with the selection as it
    // stands.
    EXPECT_TRUE(filterkit::ChooseInObjectsDialog(nullptr, objects, "x", "Choose"));
}

// ---- names ----

TEST(FilterText, CaseOfAsciiLettersOnly) {
    EXPECT_EQ(filterkit::LowerCase("Car_L0.DFF"), "car_l0.dff");
    EXPECT_EQ(filterkit::LowerCase("\xC4\xD6-\xDC"), "\xC4\xD6-\xDC");  // bytes above 127 stay
    EXPECT_EQ(filterkit::LowerCase(""), "");
    struct Case {
        const char* text;
        const char* tail;
        // A tail longer than the text can't match, so "dff" does not end with ".dff"; the empty
        // tail matches each text, the empty one too. The last case differs only in a byte above
        // 127, and such bytes are compared as they are.
        bool ends;
    };
    const Case cases[] = {
        {"model.DFF", ".dff", true},
        {"model.dff", ".DfF", true},
        {"model.dfb", ".dff", false},
        {"dff", ".dff", false},
        {"a.mhx", "mhx", true},
        {"", "", true},
        {"x", "", true},
        {"\xC4.col", "\xE4.col", false},
    };
    for (const Case& c : cases) EXPECT_EQ(filterkit::EndsWithNoCase(c.text, c.tail), c.ends) << c.text << " " << c.tail;
}

TEST(FilterText, ExtensionIndexPicksTheFirstExtensionThatEndsThePath) {
    // The answer is a position in the list given, so the order of the list matters: "/m/x.mhx"
    // ends with both "mhx" and ".mhx" and gets 0. The extension has to be at the very end, so
    // ".col.bak" finds nothing and gives -1.
    EXPECT_EQ(filterkit::ExtensionIndex("C:\\GTA\\CAR.DFF", {".dff", ".col", ".dfb"}), 0);
    EXPECT_EQ(filterkit::ExtensionIndex("/m/bridge.Col", {".dff", ".col", ".dfb"}), 1);
    EXPECT_EQ(filterkit::ExtensionIndex("/m/bridge.dfb", {".dff", ".col", ".dfb"}), 2);
    EXPECT_EQ(filterkit::ExtensionIndex("/m/bridge.col.bak", {".dff", ".col"}), -1);
    EXPECT_EQ(filterkit::ExtensionIndex("/m/x.mhx", {"mhx", ".mhx"}), 0);
    EXPECT_EQ(filterkit::ExtensionIndex("", {".dff"}), -1);
}

}  // namespace
