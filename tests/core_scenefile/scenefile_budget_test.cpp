// What a file promises to build in memory: the size scan, the question
// before building past the budget, and inflating in steps.
#include <zlib.h>
#include <algorithm>
#include "core/scenefile/compression.h"
#include "core/scenefile/scene_estimate.h"
#include "scene_fixtures.h"
#include "size_question.h"
#include "support/scene_bomb.h"

namespace {

using fx::Scene;

// Two objects and three materials, written by the program's own writer.
std::vector<uint8_t> SmallScene(Scene& s, DWORD options) {
    fx::AddMaterial(s.engine, "a");
    fx::AddMaterial(s.engine, "b");
    fx::AddMaterial(s.engine, "c");
    s.objects.AddObjectMove(fx::Strip("left", 300, 1000));
    s.objects.AddObjectMove(fx::Strip("right", 40, 25));
    std::vector<uint8_t> file;
    EXPECT_TRUE(WriteSceneBytes(s.Targets(), fx::Context(options), file).ok);
    return file;
}

std::vector<uint8_t> Payload(const std::vector<uint8_t>& file) {
    if (!(fx::GetU32(&file[4]) & 1)) return {file.begin() + 12, file.end()};
    std::vector<uint8_t> out(fx::GetU32(&file[8]));
    uLongf size = uLongf(out.size());
    EXPECT_EQ(uncompress(out.data(), &size, file.data() + 12, uLong(file.size() - 12)), Z_OK);
    return out;
}

TEST(SceneFileBudget, SizeScanCountsWhatTheDescriptorsPromiseHoweverThePayloadArrives) {
    Scene s;
    const std::vector<uint8_t> payload = Payload(SmallScene(s, 0));
    const qlm::tSceneReads reads{.objects = true, .materials = true};
    qlm::tSceneSizeScan whole(reads, payload.size());
    whole.Feed(payload);
    EXPECT_EQ(whole.Estimate().objects, 2u);
    EXPECT_EQ(whole.Estimate().vertices, 340u);
    EXPECT_EQ(whole.Estimate().faces, 1025u);
    EXPECT_EQ(whole.Estimate().materials, 3u);

    // Arriving a few bytes at a time (as inflating gives it) changes nothing.
    for (size_t step : {1, 7, 4096}) {
        qlm::tSceneSizeScan pieces(reads, payload.size());
        for (size_t have = 0; have < payload.size(); have += step)
            pieces.Feed(std::span<const uint8_t>(payload).subspan(have, std::min(step, payload.size() - have)));
        EXPECT_EQ(pieces.Estimate().faces, 1025u) << step;
        EXPECT_EQ(pieces.Estimate().vertices, 340u) << step;
    }
    // Without objects or materials to build, they cost nothing: only the
    // payload itself counts.
    qlm::tSceneSizeScan none(qlm::tSceneReads{}, payload.size());
    none.Feed(payload);
    EXPECT_EQ(EstimatedBytes(none.Estimate()), payload.size());
    // A count is never taken beyond what the bytes after it can hold.
    qlm::tSceneSizeScan cut(reads, payload.size() - 6000);
    cut.Feed(std::span<const uint8_t>(payload.data(), payload.size() - 6000));
    EXPECT_LT(cut.Estimate().faces, 1025u);
}

TEST(SceneFileBudget, PastTheBudgetTheUserDecidesBeforeAnythingIsBuilt) {
    for (const DWORD options : {DWORD(0), DWORD(OPT_COMPRESS)}) {
        SCOPED_TRACE(options);
        Scene source;
        const std::vector<uint8_t> file = SmallScene(source, options);
        for (const bool yes : {false, true}) {
            Scene into;
            fx::AddMaterial(into.engine, "kept");
            into.objects.AddObjectMove(fx::Strip("kept", 3, 1));
            const std::vector<uint8_t> before = fx::Snapshot(into);
            const auto [r, asked, boxes] = fx::ReadAsking(file, into, fx::Context(), 1000, yes);
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].faces, 1025u);
            EXPECT_EQ(boxes, 0u);
            if (yes) {
                EXPECT_TRUE(r.ok);
                ASSERT_EQ(into.objects.count, 2);
                EXPECT_EQ(into.objects.objects[0].faces.count, 1000);
            } else {
                EXPECT_FALSE(r.ok);
                EXPECT_TRUE(r.refused);
                EXPECT_TRUE(r.declined);
                EXPECT_EQ(fx::Snapshot(into), before);
            }
        }
        // Under the budget nobody is asked.
        Scene plain;
        tSceneFileContext c = fx::Context();
        c.confirmSize = [](const qlm::tSceneEstimate&) {
            ADD_FAILURE() << "asked";
            return false;
        };
        EXPECT_TRUE(ReadSceneBytes(file, plain.Targets(), c).ok);
        EXPECT_EQ(plain.objects.count, 2);
    }
}

// A payload that takes exactly the budget is asked about, plain or packed;
// one byte more of budget and it is not.  A payload of zeros then holds
// nothing to read: it is refused with a message and the scene stays.
TEST(SceneFileBudget, TheQuestionComesAtTheBudget) {
    const std::vector<uint8_t> zeros(1 << 16, 0);
    std::vector<uint8_t> packed;
    ASSERT_TRUE(qlm::CompressPayload(zeros, packed));
    const auto file = [&](uint32_t format, const std::vector<uint8_t>& body) {
        fx::Bytes f;
        f.raw("QLMM").u32(format).u32(uint32_t(zeros.size()));
        f.b.insert(f.b.end(), body.begin(), body.end());
        return f.b;
    };
    for (const std::vector<uint8_t>& bytes : {file(0x3700, zeros), file(0x3701, packed)}) {
        SCOPED_TRACE(bytes.size());
        for (const uint64_t budget : {uint64_t(zeros.size()), uint64_t(zeros.size()) + 1}) {
            SCOPED_TRACE(budget);
            Scene into;
            into.objects.AddObjectMove(fx::Strip("kept", 3, 1));
            const std::vector<uint8_t> before = fx::Snapshot(into);
            const auto no = fx::ReadAsking(bytes, into, fx::Context(), budget, false);
            EXPECT_EQ(no.asked.size(), budget == zeros.size() ? 1u : 0u);
            EXPECT_TRUE(no.result.refused);
            EXPECT_EQ(fx::Snapshot(into), before);
            const auto yes = fx::ReadAsking(bytes, into, fx::Context(), budget, true);
            EXPECT_TRUE(yes.result.refused);
            EXPECT_EQ(yes.result.error, "The file holds nothing that can be read.");
            EXPECT_EQ(yes.boxes, 1u);
            EXPECT_EQ(fx::Snapshot(into), before);
        }
    }
}

// A 68 KB file that inflates to 70 MB of seven-byte face records promises
// ten million faces; ten times that, a hundred million.  The question comes
// before they are built or even inflated, and No leaves the scene as it was.
TEST(SceneFileBudget, AFileThatPromisesMillionsOfFacesAsksFirstAndNoKeepsTheScene) {
    for (const uint32_t faces : {10'000'000u, 100'000'000u}) {
        SCOPED_TRACE(faces);
        const std::vector<uint8_t> file = qltest::FaceBombWriter::Make(faces);
        EXPECT_LT(file.size(), size_t(faces) / 140);  // about 68 KB per ten million
        Scene into;
        into.objects.AddObjectMove(fx::Strip("kept", 3, 1));
        const std::vector<uint8_t> before = fx::Snapshot(into);
        platform::ScriptedBackend prompts;
        platform::BackendScope scope(&prompts);
        prompts.answerMessage(IDNO);
        const uint64_t resident = qltest::ResidentBytes();
        const bool measured = qltest::ResetPeakResident();
        const tSceneFileResult r = ReadSceneBytes(file, into.Targets(), fx::Context());
        const uint64_t peak = qltest::PeakResidentBytes();

        ASSERT_EQ(prompts.messages().size(), 1u);
        const std::string& text = prompts.messages()[0].text;
        const std::string start = "The file builds a scene of " + std::to_string(faces) + " faces (about ";
        EXPECT_EQ(text.substr(0, start.size()), start) << text;
        EXPECT_TRUE(text.ends_with(" GB). Open it anyway?")) << text;
        EXPECT_EQ(prompts.messages()[0].style & 0xF, unsigned(MB_YESNO));
        EXPECT_TRUE(r.refused && r.declined);
        EXPECT_EQ(fx::Snapshot(into), before);
        if (measured) {
            EXPECT_LT(peak - std::min(peak, resident), uint64_t(256) << 20);
        }
    }
}

TEST(SceneFileBudget, InflatingFillsBoundedStepsAndStopsWhenAsked) {
    const size_t length = 3 * qlm::kInflateStep + 123;
    std::vector<uint8_t> payload(length);
    for (size_t i = 0; i < length; ++i) payload[i] = uint8_t(i * 31 / 4096);
    std::vector<uint8_t> packed(compressBound(uLong(length)));
    uLongf size = uLongf(packed.size());
    ASSERT_EQ(compress2(packed.data(), &size, payload.data(), uLong(length), 9), Z_OK);
    packed.resize(size);

    std::vector<size_t> seen;
    const auto record = [&seen](std::span<const uint8_t> so) {
        seen.push_back(so.size());
        return true;
    };
    qlm::tPayloadBytes out;
    ASSERT_EQ(qlm::InflatePayload(packed, length, out, record), qlm::tInflateResult::ok);
    EXPECT_TRUE(std::ranges::equal(out, payload));
    ASSERT_EQ(seen.size(), 4u);
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], std::min(length, (i + 1) * qlm::kInflateStep));

    int calls = 0;
    const auto stopSecond = [&calls](std::span<const uint8_t>) { return ++calls < 2; };
    EXPECT_EQ(qlm::InflatePayload(packed, length, out, stopSecond), qlm::tInflateResult::stopped);
    EXPECT_EQ(out.size(), 2 * qlm::kInflateStep);
}

}  // namespace
