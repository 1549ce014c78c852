// The filters' import and export runners and their case-insensitive name
// helpers, with a recording message box in place of the filter's variant.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dravel/objectset.h"
#include "filtercommon/runner.h"
#include "filtercommon/text.h"
#include "support/temp_folders.h"

namespace {

using filterkit::Call;
using filterkit::kGoOn;
using filterkit::Needs;
using filterkit::Outcome;

struct Box {
    std::string what, why;
    unsigned style = 0;
};
// The boxes shown, the answer every box gives, what the steps saw.
struct Seen {
    std::vector<Box> boxes;
    int answer = 0;
    std::vector<std::string> steps;
    std::vector<uint8_t> bytes;
};
Seen gSeen;

int RecordBox(QWidget*, const char* what, const char* why, unsigned style) {
    gSeen.boxes.push_back({what, why, style});
    return gSeen.answer;
}

std::string ReadBack(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        gSeen = Seen{};
        ASSERT_TRUE(folder_.valid());
    }
    Call SceneCall(const std::string& name) {
        Call call;
        call.path = folder_.file(name);
        call.objects = &objects_;
        call.engine = reinterpret_cast<CDirect3D*>(&engineStandIn_);  // only compared with NULL
        return call;
    }
    qltest::TempProgramFolder folder_;
    tObjectSet objects_;
    int engineStandIn_ = 0;
};

// ---- import ----

Outcome ReadStops(const Call&, std::span<const uint8_t> bytes, std::vector<uint8_t>&) {
    gSeen.steps.push_back("read");
    gSeen.bytes.assign(bytes.begin(), bytes.end());
    return bytes.size() == 1 ? Outcome(7) : kGoOn;
}
DWORD ToScene(const Call&, std::vector<uint8_t>& file) {
    gSeen.steps.push_back("scene");
    gSeen.bytes = file;
    return 0x80000;
}

filterkit::ImportFormat<std::vector<uint8_t>> ImportOf(bool withRead, Needs needs, bool answers) {
    return {.box = RecordBox,
            .cannotOpen = {"Can't open file", "interlocked", 0x10},
            .answers = answers,
            .read = withRead ? ReadStops : nullptr,
            .needs = needs,
            .toScene = ToScene};
}

TEST_F(RunnerTest, ImportOfAFileThatCannotBeReadShowsItsOneMessage) {
    for (bool answers : {false, true}) {
        gSeen = Seen{};
        gSeen.answer = 6;
        const DWORD result = filterkit::RunImport(ImportOf(true, Needs::objects, answers), SceneCall("missing.bin"));
        EXPECT_EQ(result, answers ? 6u : 0u);
        ASSERT_EQ(gSeen.boxes.size(), 1u);
        EXPECT_EQ(gSeen.boxes[0].what, "Can't open file");
        EXPECT_EQ(gSeen.boxes[0].why, "interlocked");
        EXPECT_EQ(gSeen.boxes[0].style, 0x10u);
        EXPECT_TRUE(gSeen.steps.empty());
    }
}

TEST_F(RunnerTest, ImportHandsTheWholeFileOnAndStopsWhereAStepSays) {
    ASSERT_TRUE(folder_.writeFile("one.bin", QByteArray("x")));
    ASSERT_TRUE(folder_.writeFile("three.bin", QByteArray("abc")));
    // A read that refuses: its word, nothing joins the scene.
    EXPECT_EQ(filterkit::RunImport(ImportOf(true, Needs::objects, false), SceneCall("one.bin")), 7u);
    EXPECT_EQ(gSeen.steps, std::vector<std::string>{"read"});
    // Read, then the scene's answer.
    gSeen = Seen{};
    EXPECT_EQ(filterkit::RunImport(ImportOf(true, Needs::objects, false), SceneCall("three.bin")), 0x80000u);
    EXPECT_EQ(gSeen.steps, (std::vector<std::string>{"read", "scene"}));
    // Without a read step the bytes are the file.
    gSeen = Seen{};
    EXPECT_EQ(filterkit::RunImport(ImportOf(false, Needs::objects, false), SceneCall("three.bin")), 0x80000u);
    EXPECT_EQ(gSeen.steps, std::vector<std::string>{"scene"});
    EXPECT_EQ(gSeen.bytes, (std::vector<uint8_t>{'a', 'b', 'c'}));
    EXPECT_TRUE(gSeen.boxes.empty());
}

TEST_F(RunnerTest, ImportWithoutTheSceneItNeedsReadsButLeavesTheSceneAlone) {
    ASSERT_TRUE(folder_.writeFile("three.bin", QByteArray("abc")));
    struct Case {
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
        const DWORD result = filterkit::RunImport(ImportOf(true, c.needs, false), call);
        EXPECT_EQ(result, c.reachesScene ? 0x80000u : 0u);
        EXPECT_EQ(gSeen.steps.size(), c.reachesScene ? 2u : 1u);
    }
}

// ---- export ----

struct Image {
    std::string text;
    bool refuse = false;
};

Outcome Prepare(Call& call, Image& image) {
    gSeen.steps.push_back("prepare");
    image.text = "payload";
    image.refuse = call.path.find("refused") != std::string::npos;
    return call.path.find("cancel") != std::string::npos ? Outcome(0x103) : kGoOn;
}
bool FromScene(const Call&, Image& image, std::string& error) {
    gSeen.steps.push_back("scene");
    if (image.refuse) error = "the object has no faces";
    return !image.refuse;
}
bool Write(const Call&, const Image& image, std::vector<uint8_t>& bytes, std::string&) {
    gSeen.steps.push_back("write");
    bytes.assign(image.text.begin(), image.text.end());
    return true;
}
DWORD Finish(const Call&, const Image& image) {
    gSeen.steps.push_back("finish");
    return DWORD(image.text.size());
}

filterkit::ExportFormat<Image> ExportOf(bool systemReason, bool answers, bool withFinish) {
    return {.box = RecordBox,
            .prepare = Prepare,
            .fromScene = FromScene,
            .write = Write,
            .cannotWrite = {"Can't write file", "", 0x30},
            .cannotSave = {"Error rewriting file", "Invalid Attributes?", 0x20},
            .systemReason = systemReason,
            .answers = answers,
            .finish = withFinish ? Finish : nullptr,
            .done = 3};
}

TEST_F(RunnerTest, ExportWritesTheFileAndAnswersWithItsFinish) {
    ASSERT_TRUE(folder_.writeFile("car.bin", QByteArray("old")));
    EXPECT_EQ(filterkit::RunExport(ExportOf(false, false, true), SceneCall("car.bin")), 7u);
    EXPECT_EQ(gSeen.steps, (std::vector<std::string>{"prepare", "scene", "write", "finish"}));
    EXPECT_EQ(ReadBack(folder_.file("car.bin")), "payload");
    gSeen = Seen{};
    EXPECT_EQ(filterkit::RunExport(ExportOf(false, false, false), SceneCall("car.bin")), 3u);
    EXPECT_TRUE(gSeen.boxes.empty());
}

TEST_F(RunnerTest, RefusedOrCancelledExportLeavesTheOldFileWhole) {
    ASSERT_TRUE(folder_.writeFile("cancel.bin", QByteArray("old")));
    ASSERT_TRUE(folder_.writeFile("refused.bin", QByteArray("old")));
    EXPECT_EQ(filterkit::RunExport(ExportOf(false, false, true), SceneCall("cancel.bin")), 0x103u);
    EXPECT_EQ(gSeen.steps, std::vector<std::string>{"prepare"});
    EXPECT_TRUE(gSeen.boxes.empty());
    for (bool answers : {false, true}) {
        gSeen = Seen{};
        gSeen.answer = 2;
        EXPECT_EQ(filterkit::RunExport(ExportOf(false, answers, true), SceneCall("refused.bin")), answers ? 2u : 0u);
        EXPECT_EQ(gSeen.steps, (std::vector<std::string>{"prepare", "scene"}));
        ASSERT_EQ(gSeen.boxes.size(), 1u);
        EXPECT_EQ(gSeen.boxes[0].what, "Can't write file");
        EXPECT_EQ(gSeen.boxes[0].why, "the object has no faces");
        EXPECT_EQ(gSeen.boxes[0].style, 0x30u);
    }
    EXPECT_EQ(ReadBack(folder_.file("cancel.bin")), "old");
    EXPECT_EQ(ReadBack(folder_.file("refused.bin")), "old");
}

TEST_F(RunnerTest, ExportThatCannotReplaceTheFileSaysSoWithOrWithoutTheSystemsWords) {
    for (bool systemReason : {false, true}) {
        gSeen = Seen{};
        const DWORD result = filterkit::RunExport(ExportOf(systemReason, false, true), SceneCall("no/such/car.bin"));
        EXPECT_EQ(result, 0u);
        EXPECT_EQ(gSeen.steps, (std::vector<std::string>{"prepare", "scene", "write"}));
        ASSERT_EQ(gSeen.boxes.size(), 1u);
        EXPECT_EQ(gSeen.boxes[0].what, "Error rewriting file");
        EXPECT_EQ(gSeen.boxes[0].style, 0x20u);
        if (systemReason) {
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
    EXPECT_EQ(filterkit::RunExport(ExportOf(false, false, true), call), 0u);
    EXPECT_TRUE(gSeen.steps.empty());
    EXPECT_EQ(ReadBack(folder_.file("car.bin")), "old");
}

// ---- names ----

TEST(FilterText, CaseOfAsciiLettersOnly) {
    EXPECT_EQ(filterkit::LowerCase("Car_L0.DFF"), "car_l0.dff");
    EXPECT_EQ(filterkit::LowerCase("\xC4\xD6-\xDC"), "\xC4\xD6-\xDC");  // bytes above 127 stay
    EXPECT_EQ(filterkit::LowerCase(""), "");
    struct Case {
        const char* text;
        const char* tail;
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
    EXPECT_EQ(filterkit::ExtensionIndex("C:\\GTA\\CAR.DFF", {".dff", ".col", ".dfb"}), 0);
    EXPECT_EQ(filterkit::ExtensionIndex("/m/bridge.Col", {".dff", ".col", ".dfb"}), 1);
    EXPECT_EQ(filterkit::ExtensionIndex("/m/bridge.dfb", {".dff", ".col", ".dfb"}), 2);
    EXPECT_EQ(filterkit::ExtensionIndex("/m/bridge.col.bak", {".dff", ".col"}), -1);
    EXPECT_EQ(filterkit::ExtensionIndex("/m/x.mhx", {"mhx", ".mhx"}), 0);
    EXPECT_EQ(filterkit::ExtensionIndex("", {".dff"}), -1);
}

}  // namespace
