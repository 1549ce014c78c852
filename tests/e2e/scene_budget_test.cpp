// Opening a small file that promises millions of faces: the program asks
// before it builds anything, its memory stays low while it asks, and No
// leaves the scene that was open; a long look through a file shows its
// progress; a merge with nothing to merge says so.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/scenefile/scene_file.h"
#include "dravel/objectset.h"
#include "e2e/support/session.h"
#include "fennick/direct3d.h"
#include "platform/scripted.h"
#include "support/scene_bomb.h"

namespace {

constexpr const char* kQuestion = "The file builds a scene of ";

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// An object "kept" of 12 vertices and 10 faces.
void WriteKeptScene(const std::string& path) {
    tObjectSet objects;
    tObject o("kept");
    for (int i = 0; i < 12; ++i) o.vertices.AddVertex(tPOINT{float(i), float(i % 3), 0}, tPOINT{0, 0, 1});
    for (int i = 0; i < 10; ++i) {
        tFace f;
        f.MakeFace(i, i + 1, i + 2);
        o.faces.AddFace(f);
    }
    objects.AddObjectMove(std::move(o));
    CDirect3D engine;  // the material the faces name
    engine.CreateMaterial({.name = "<default material>"});
    tSceneTargets targets;
    targets.objects = &objects;
    targets.engine = &engine;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteSceneBytes(targets, tSceneFileContext{}, bytes).ok);
    WriteBytes(path, bytes);
}

uint64_t PeakResident(int pid) {
    FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    if (!f) return 0;
    char line[256];
    uint64_t kb = 0;
    while (std::fgets(line, sizeof(line), f))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtoull(line + 6, nullptr, 10);
    std::fclose(f);
    return kb * 1024;
}

ino_t Inode(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The program started on the scene "kept" (WriteKeptScene), and the steps
// every test here takes with it.
class SceneBudget : public testing::Test {
protected:
    // Starts the program (as `launch` says) on the kept scene.
    void Start(const e2e::Launch& launch = {}) {
        session_ = std::make_unique<e2e::Session>(e2e::SessionOptions{}, launch);
        kept_ = session_->Folder() + "/kept.qlm";
        ASSERT_NO_FATAL_FAILURE(WriteKeptScene(kept_));
        ASSERT_TRUE(session_->Start({kept_})) << session_->Report();
    }

    // A file of the session's folder that promises `faces` faces.
    std::string WriteBomb(const std::string& name, uint32_t faces) {
        const std::string path = session_->Folder() + "/" + name;
        WriteBytes(path, qltest::FaceBombWriter::Make(faces));
        return path;
    }

    // Types `path` into the file dialog `title` (opened by the caller).
    bool Choose(const std::string& title, const std::string& path) {
        e2e::Session& s = *session_;
        const unsigned long dialog = s.WaitForWindow("^" + title + "$");
        if (!dialog) return false;
        // The dialog takes keys once it has settled; its name field may still
        // hold the last file's name.
        e2e::Pause(1000);
        s.Focus(dialog);
        s.Key("ctrl+a");
        s.Type(path);
        s.Key("Return");
        return true;
    }

    // Waits for a box of the program with a label that starts with `start`.
    const e2e::DumpTop* WaitForBox(const std::string& start, e2e::FrameDump& dump,
                                   std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
        dump = session_->WaitForDump(
            [&start](const e2e::FrameDump& d) {
                const e2e::DumpTop* box = d.Top("Quillon");
                if (!box) return false;
                for (const std::string& label : box->labels)
                    if (label.rfind(start, 0) == 0) return true;
                return false;
            },
            timeout);
        const e2e::DumpTop* box = dump.Top("Quillon");
        if (!box) return nullptr;
        for (const std::string& label : box->labels)
            if (label.rfind(start, 0) == 0) return box;
        return nullptr;
    }

    // Asks for `path` through File > Open and waits for the size question.
    const e2e::DumpTop* AskToOpen(const std::string& path, e2e::FrameDump& dump) {
        e2e::Session& s = *session_;
        s.Focus(s.MainWindow());
        s.Key("ctrl+o");
        if (!Choose("Open", path)) return nullptr;
        return WaitForBox(kQuestion, dump);
    }

    // Answers the program's box with `keys`; with `closes`, waits until no
    // box of the program is left.
    void AnswerBox(const std::string& keys, bool closes = true) {
        e2e::Session& s = *session_;
        const unsigned long box = s.WaitForWindow("^Quillon$");
        ASSERT_NE(box, 0u) << s.Report();
        s.Focus(box);
        s.Key(keys);
        if (closes) {
            ASSERT_TRUE(s.WaitForNoWindow("^Quillon$", std::chrono::seconds(30))) << s.Report();
        }
    }

    // What the window holds now, saved over the file it came from, is still
    // the scene WriteKeptScene wrote.
    void SaveKeepsTheScene() {
        e2e::Session& s = *session_;
        const ino_t before = Inode(kept_);
        s.Focus(s.MainWindow());
        s.Key("ctrl+s");
        for (int i = 0; i < 100 && Inode(kept_) == before; ++i) e2e::Pause(100);
        ASSERT_NE(Inode(kept_), before) << "not saved\n" << s.Report();
        tObjectSet objects;
        tSceneTargets targets;
        targets.objects = &objects;
        platform::ScriptedBackend quiet;
        platform::BackendScope scope(&quiet);
        ASSERT_TRUE(ReadSceneFile(kept_, targets, tSceneFileContext{}).ok);
        ASSERT_EQ(objects.count, 1);
        EXPECT_STREQ(objects.objects[0].name, "kept");
        EXPECT_EQ(objects.objects[0].vertices.count, 12);
        EXPECT_EQ(objects.objects[0].faces.count, 10);
    }

    std::unique_ptr<e2e::Session> session_;
    std::string kept_;
};

TEST_F(SceneBudget, OpeningAFileOfMillionsOfFacesAsksFirstWithLittleMemoryAndNoKeepsTheScene) {
    ASSERT_NO_FATAL_FAILURE(Start());
    e2e::Session& s = *session_;
    ASSERT_EQ(s.WindowTitle(s.MainWindow()), "kept.qlm - Quillon") << s.Report();
    std::string pidText;
    ASSERT_EQ(s.RunTool({"xdotool", "getwindowpid", std::to_string(s.MainWindow())}, &pidText), 0);
    const int pid = std::stoi(pidText);
    std::printf("peak resident size with the scene open: %.0f MB\n", double(PeakResident(pid)) / 1e6);

    for (const uint32_t faces : {10'000'000u, 100'000'000u}) {
        SCOPED_TRACE(faces);
        const std::string bomb = WriteBomb("bomb" + std::to_string(faces) + ".qlm", faces);
        // The question, while the program is still small.
        e2e::FrameDump asked;
        const e2e::DumpTop* box = AskToOpen(bomb, asked);
        ASSERT_TRUE(box) << s.Report();
        const uint64_t peak = PeakResident(pid);
        EXPECT_GT(peak, 0u);
        EXPECT_LT(peak, uint64_t(1000) * 1000 * 1000) << "peak resident size while asking";
        bool named = false;
        for (const std::string& label : box->labels)
            named = named || label.rfind(std::string(kQuestion) + std::to_string(faces) + " faces (about ", 0) == 0;
        EXPECT_TRUE(named) << asked.text;

        std::printf("peak resident size while asking (%u faces): %.0f MB\n", faces, double(peak) / 1e6);

        // No, by the button's mnemonic.
        ASSERT_NO_FATAL_FAILURE(AnswerBox("alt+n"));
        EXPECT_EQ(s.WindowTitle(s.MainWindow()), "kept.qlm - Quillon");
    }

    ASSERT_NO_FATAL_FAILURE(SaveKeepsTheScene());
    ASSERT_TRUE(s.Quit()) << s.Report();
}

TEST_F(SceneBudget, ReturnOnTheSizeQuestionKeepsTheFileClosed) {
    ASSERT_NO_FATAL_FAILURE(Start());
    e2e::Session& s = *session_;
    e2e::FrameDump dump;
    ASSERT_TRUE(AskToOpen(WriteBomb("bomb.qlm", 10'000'000), dump)) << s.Report();
    ASSERT_NO_FATAL_FAILURE(AnswerBox("Return"));
    EXPECT_EQ(s.WindowTitle(s.MainWindow()), "kept.qlm - Quillon");
    ASSERT_TRUE(s.Quit()) << s.Report();
}

// Yes to the question with too little memory for the scene: the program
// says so and goes on with the scene it had.  A plain program runs under an
// address-space limit; the sanitized one cannot (its shadow memory alone
// passes any such limit), so its allocator refuses every allocation beyond
// 512 MB instead and an operator new that throws is preloaded.  Under the
// limit, what the program holds beside the scene must not grow with the
// machine's cores: the software renderer starts a thread per core and the C
// library reserves an arena for each thread that allocates, 64 MB of
// address space apiece, so both are held to a few.
TEST_F(SceneBudget, ABombAnsweredYesWithTooLittleMemoryEndsWithAMessageAndKeepsTheScene) {
    e2e::Launch launch;
#if defined(__SANITIZE_ADDRESS__)
    launch.environment = {"LD_PRELOAD=" QUILLON_THROWING_NEW,
                          "ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0:allocator_may_return_null=1:"
                          "max_allocation_size_mb=512"};
#else
    launch.launcher = {"/usr/bin/prlimit", "--as=3000000000", "--"};
    launch.environment = {"LP_NUM_THREADS=2", "MALLOC_ARENA_MAX=2"};
#endif
    ASSERT_NO_FATAL_FAILURE(Start(launch));
    e2e::Session& s = *session_;
    e2e::FrameDump dump;
    ASSERT_TRUE(AskToOpen(WriteBomb("bomb.qlm", 10'000'000), dump)) << s.Report();
    ASSERT_NO_FATAL_FAILURE(AnswerBox("alt+y", false));

    const e2e::FrameDump told = s.WaitForDump(
        [](const e2e::FrameDump& d) {
            const e2e::DumpTop* box = d.Top("Quillon");
            if (!box) return false;
            for (const std::string& label : box->labels)
                if (label == "There is not enough memory to open the file.") return true;
            return false;
        },
        std::chrono::seconds(180));
    ASSERT_TRUE(told.Top("Quillon")) << s.Report();
    bool said = false;
    for (const std::string& label : told.Top("Quillon")->labels)
        said = said || label == "There is not enough memory to open the file.";
    ASSERT_TRUE(said) << told.text << s.Report();
    ASSERT_NO_FATAL_FAILURE(AnswerBox("Return"));
    ASSERT_TRUE(s.Running()) << s.Report();
    EXPECT_EQ(s.WindowTitle(s.MainWindow()), "kept.qlm - Quillon");

    // Saved, the scene is the one the program had.
    ASSERT_NO_FATAL_FAILURE(SaveKeepsTheScene());
    ASSERT_TRUE(s.Quit()) << s.Report();
}

}  // namespace

// A file of ten thousand tiny chunks and no object: Merge says there is
// nothing to merge and never shows the object list empty.
TEST_F(SceneBudget, MergingAFileWithoutObjectsSaysSoInsteadOfAnEmptyList) {
    ASSERT_NO_FATAL_FAILURE(Start());
    e2e::Session& s = *session_;
    std::vector<uint8_t> payload;
    qltest::bomb::Word(payload, 0x101);  // no objects
    qltest::bomb::Word(payload, 28);
    payload.resize(payload.size() + 28, 0);
    for (int i = 0; i < 10'000; ++i) {
        qltest::bomb::Word(payload, 0x7777);
        qltest::bomb::Word(payload, 0);
    }
    std::vector<uint8_t> file{'Q', 'L', 'M', 'M'};
    qltest::bomb::Word(file, 0x3700);
    qltest::bomb::Word(file, uint32_t(payload.size()));
    file.insert(file.end(), payload.begin(), payload.end());
    const std::string path = s.Folder() + "/chunks.qlm";
    WriteBytes(path, file);

    ASSERT_TRUE(s.PickMenu("File", {"Merge"})) << s.Report();
    ASSERT_TRUE(Choose("Select a file to merge with", path)) << s.Report();
    e2e::FrameDump dump;
    ASSERT_TRUE(WaitForBox("\"chunks.qlm\" holds no objects: nothing was merged.", dump, std::chrono::seconds(30)))
        << dump.text << s.Report();
    EXPECT_FALSE(s.WaitForWindow("^Objects Navigation Dialog$", std::chrono::seconds(1)));
    ASSERT_NO_FATAL_FAILURE(AnswerBox("Return"));
    EXPECT_FALSE(s.WaitForWindow("^Objects Navigation Dialog$", std::chrono::seconds(3))) << s.Report();
    EXPECT_EQ(s.WindowTitle(s.MainWindow()), "kept.qlm - Quillon");
    ASSERT_NO_FATAL_FAILURE(SaveKeepsTheScene());
    ASSERT_TRUE(s.Quit()) << s.Report();
}

// The format's largest payload (4 GiB of zeros in a 4 MB file) takes seconds
// to look through before the size question: the program shows its progress
// with Cancel, and Cancel leaves the scene that was open.
TEST_F(SceneBudget, ALongLookThroughAFileShowsProgressAndCancelKeepsTheScene) {
    ASSERT_NO_FATAL_FAILURE(Start());
    e2e::Session& s = *session_;
    const std::string path = s.Folder() + "/zeros.qlm";
    WriteBytes(path, qltest::ZeroBombWriter::Make(0xFFFFFFFFu));

    s.Focus(s.MainWindow());
    s.Key("ctrl+o");
    ASSERT_TRUE(Choose("Open", path)) << s.Report();
    e2e::FrameDump dump;
    ASSERT_TRUE(WaitForBox("Reading \"zeros.qlm\"...", dump, std::chrono::seconds(30))) << dump.text << s.Report();
    const unsigned long box = s.WaitForWindow("^Quillon$");
    ASSERT_NE(box, 0u) << s.Report();
    s.Focus(box);
    s.Key("Escape");
    ASSERT_TRUE(s.WaitForNoWindow("^Quillon$", std::chrono::seconds(30))) << s.Report();
    // Nothing follows: no question, no message.
    EXPECT_FALSE(s.WaitForWindow("^Quillon$", std::chrono::seconds(3))) << s.Report();
    EXPECT_EQ(s.WindowTitle(s.MainWindow()), "kept.qlm - Quillon");
    ASSERT_NO_FATAL_FAILURE(SaveKeepsTheScene());
    ASSERT_TRUE(s.Quit()) << s.Report();
}
