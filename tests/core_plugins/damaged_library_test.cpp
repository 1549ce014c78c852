// A plug-in library cut short (an interrupted copy) in a plug-in folder: the
// dynamic loader would fault on it, so discovery refuses it before loading
// and the plug-in log says which file and why.
#include <gtest/gtest.h>

#include <elf.h>

#include <QByteArray>
#include <QFile>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/plugins/discovery.h"
#include "core/plugins/plugin_manager.h"
#include "core_plugins/probe_fixtures.h"
#include "dravel/log.h"
#include "dravel/state.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A file that cannot be opened gives an empty array, which the size check in SetUp turns into a
// failure.
QByteArray ReadBytes(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Where the ELF header and the program-header table of `bytes` end.
qsizetype HeadersEnd(const QByteArray& bytes) {
    // Copying into a local header avoids reading the struct from a possibly misaligned address. It
    // needs at least 64 bytes, which SetUp has made sure of.
    Elf64_Ehdr header{};
    std::memcpy(&header, bytes.constData(), sizeof header);
    // The table has e_phnum entries of e_phentsize bytes: with offset 64 and 11 entries of 56
    // bytes it ends at 680. Widening first keeps the product of two 16-bit fields from overflowing
    // int.
    return static_cast<qsizetype>(header.e_phoff + uint64_t(header.e_phnum) * header.e_phentsize);
}

class DamagedLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedMode_ = CurrentState.GetMode();
        CurrentState.SetMode(MODE_DEBUG_PLUGINS);
        ASSERT_TRUE(folder_.valid());
        whole_ = ReadBytes(qltest::ProbeFixture("filter_full.qlf"));
        // Besides catching a missing fixture, this keeps the half copy at 2048 bytes or more, well
        // past the ELF header, so it fails for a different reason than the very short copies.
        ASSERT_GT(whole_.size(), 4096);
        SetLogPath(folder_.file("Quillon.log"));
        ASSERT_TRUE(TruncateLog());
    }
    void TearDown() override {
        CurrentState.SetMode(savedMode_);
        SetLogPath("");
    }

    // Rejections raise a message in plug-in debug mode, and this records it.
    qltest::ScriptedPrompts prompts_;
    qltest::TempProgramFolder folder_;
    tProcParams params_{};
    QByteArray whole_;
    DWORD savedMode_ = 0;
};

TEST_F(DamagedLibraryTest, WholeCopyIsAcceptedAndEveryCutCopyRejectedByName) {
    {
        // The whole copy goes first: once it is accepted, the rejections below can only come from
        // the cut.
        ASSERT_TRUE(folder_.writeFile("Filters/whole.qlf", whole_));
        CPluginManager manager;
        DiscoverPlugins(manager, folder_.path(), nullptr, &params_);
        ASSERT_EQ(manager.Count(), 1) << ReadText(folder_.file("Quillon.log"));
        // Left in place, it would be found again on each pass and Count would be 1 instead of 0.
        ASSERT_TRUE(QFile::remove(QString::fromStdString(folder_.file("Filters/whole.qlf"))));
    }
    // Each length stops at a different check. The "headers" copy keeps the complete program-header
    // table but none of the data after it, the "byte_short" copy loses only its last byte, and 40
    // bytes are fewer than the 64 of a 64-bit ELF header.
    const struct {
        const char* name;
        qsizetype length;
        const char* reason;
    } cuts[] = {
        {"half.qlf", whole_.size() / 2, "truncated: "},
        {"headers.qlf", HeadersEnd(whole_), "loadable segment"},
        {"byte_short.qlf", whole_.size() - 1, "section headers"},
        {"elf_header.qlf", 40, "too short for an ELF header"},
        {"empty.qlf", 0, "too short for an ELF header"},
    };
    for (const auto& cut : cuts) {
        SCOPED_TRACE(cut.name);
        // Emptied on each pass, so a reason found in the log belongs to this copy and not to an
        // earlier one.
        ASSERT_TRUE(TruncateLog());
        const std::string relative = std::string("Filters/") + cut.name;
        ASSERT_TRUE(folder_.writeFile(relative, whole_.left(cut.length)));
        // A new manager starts its counts again, so exactly one rejection is expected per copy.
        CPluginManager manager;
        DiscoverPlugins(manager, folder_.path(), nullptr, &params_);
        EXPECT_EQ(manager.Count(), 0);
        EXPECT_EQ(manager.counts.rejected, 1);
        EXPECT_NE(manager.LastRejection().find(cut.reason), std::string::npos) << manager.LastRejection();
        const std::string log = ReadText(folder_.file("Quillon.log"));
        EXPECT_NE(log.find("\n Plug: " + folder_.file(relative) + " - Wrong Version! (cannot load: "),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find(cut.reason), std::string::npos) << log;
        QFile::remove(QString::fromStdString(folder_.file(relative)));
    }
}

// Four plug-ins fail at four different points: loading, the "Supports" export, the version, and
// the filter mask.
TEST_F(DamagedLibraryTest, LoaderAndExportReasonsReachTheLog) {
    ASSERT_FALSE(qltest::InstallFixture(folder_, "no_supports.qlp", "Plugins/a_nosupports.qlp").empty());
    ASSERT_FALSE(qltest::InstallFixture(folder_, "caps_newer_revision.qlp", "Plugins/b_old.qlp").empty());
    ASSERT_FALSE(qltest::InstallFixture(folder_, "filter_no_mask.qlf", "Filters/nomask.qlf").empty());
    // A whole ELF object for this machine that the loader still refuses: it
    // needs a library that does not exist.
    ASSERT_FALSE(qltest::InstallFixture(folder_, "needs_absent.qlp", "Plugins/c_needy.qlp").empty());
    CPluginManager manager;
    DiscoverPlugins(manager, folder_.path(), nullptr, &params_);
    EXPECT_EQ(manager.Count(), 0);
    const std::string log = ReadText(folder_.file("Quillon.log"));
    const std::string f = folder_.path();
    // This filter passes the version check and is named as Imp/Exp before the absent mask export
    // rejects it, so one line holds both verdicts.
    EXPECT_NE(log.find("\n Plug: " + f +
                       "Filters/nomask.qlf - Valid Version , Imp/Exp  - Wrong Version! "
                       "(no \"GetFilterMask\" export)"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("\n Plug: " + f + "Plugins/a_nosupports.qlp - Wrong Version! (no \"Supports\" export)"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("\n Plug: " + f + "Plugins/b_old.qlp - Wrong Version! (made for version 0x"), std::string::npos)
        << log;
    // Only the start of the loader's message, the library name, is compared, because the wording
    // after it is the loader's own.
    EXPECT_NE(log.find("\n Plug: " + f + "Plugins/c_needy.qlp - Wrong Version! (cannot load: libqlabsent.so"),
              std::string::npos)
        << log;
}

}  // namespace
