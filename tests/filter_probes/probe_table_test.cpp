// The five probe answers of every filter the build puts into Filters/, one
// row a module: the version word, the kind bits, the dynamic flag, the file
// dialog's mask and the extension list.  A built module without a row, or a
// row without its module, fails: a new filter adds its row here.
#include <QDir>
#include <ostream>
#include <set>
#include <string>

#include "sdk/plugin.h"
#include "sdk/version.h"
#include "support/filter_harness.h"
#include "support/temp_folders.h"

namespace {

// What one module has to answer. The rows below name no members, so their values must follow the
// order of these fields.
struct ProbeRow {
    const char* file;
    DWORD version;
    // Compared whole, not bit by bit: a module that reports one SUP_ bit too many fails as surely
    // as one that lacks a bit.
    DWORD kinds;
    DWORD dynamic;
    const char* mask;
    // The first extension stands bare and later ones carry "*.", as in "dff;*.col;*.dfb". The list
    // is not derived from the mask: that row's mask names no dfb, and coupe.qlf has the mask *.c?o
    // but lists cdo and cno.
    const char* extensions;
};

// The row by its module, in test names and failures.
void PrintTo(const ProbeRow& row, std::ostream* out) { *out << row.file; }

constexpr DWORD kImpExp = SUP_IMPORT | SUP_EXPORT;

const ProbeRow kRows[] = {
    {"boxcanyon.qlf", 0x106E107A, SUP_IMPORT, 1, "Invictus SCX (*.scx)|*.scx|", "scx"},
    {"chunkmesh.qlf", 0x106E107A, kImpExp, 1, "3D Studio files (*.3ds)|*.3ds|", "3ds"},
    {"citylayout.qlf", 0x106E107A, kImpExp, 1, "Midtown Madness 2 Cities (*.psd)|*.psd|", "psd"},
    {"coaster.qlf", 0x106E107A, kImpExp, 1,
     "Ultimate Ride (*.mx;*.mhx;*.mha;*.jnx;*.jna)|*.mx;*.mhx;*.mha;*.jnx;*.jna|", "mx;*.mhx;*.mha;*.jnx;*.jna"},
    {"coupe.qlf", 0x106E107A, SUP_IMPORT, 1, "Grant Tourismo 2 (*.c?o)|*.c?o|", "cdo;*.cno"},
    {"evolution.qlf", 0x106E107A, kImpExp, 1, "4x4 Evolution 1,2 SMF files (*.smf)|*.smf|", "smf"},
    {"highstakes.qlf", 0x106E107A, kImpExp | SUP_TOOLS | SUP_MISCFLAGS, 0, "NFS4 FCE files (*.fce)|*.fce|", "fce"},
    {"interceptor.qlf", 0x106E107A, SUP_IMPORT, 1, "Need for Speed HP2 (*.hp2)|*.hp2|", "hp2"},
    {"liberty.qlf", 0x106E107A, kImpExp | SUP_MISCFLAGS, 1, "Grand Theft Auto (*.dff; *.col)|*.dff;*.col|",
     "dff;*.col;*.dfb"},
    {"lostheaven.qlf", 0x106E107A, kImpExp | SUP_TOOLS, 1, "Mafia 4DS files(*.4ds)|*.4ds|", "4ds"},
    {"midtown.qlf", 0x106E107A, kImpExp, 1, "Midtown Madness ARTS (*.geo)|*.geo|", "geo"},
    {"midtowntwo.qlf", 0x107A, kImpExp, 1, "Midtown Madness 2 (*.pkg)|*.pkg|", "pkg"},
    {"offroader.qlf", 0x106E107A, SUP_IMPORT, 1, "Screamer 4x4 info files (*.sc4)|*.sc4|", "sc4"},
    {"paddock.qlf", 0x106F, kImpExp | SUP_MISCFLAGS, 1, "F1 2002 (*.mts)|*.mts|", "mts"},
    {"paddockold.qlf", 0x106F, kImpExp | SUP_MISCFLAGS, 1, "F1 2001 (*.mts)|*.mts|", "mts"},
    {"pitwall.qlf", 0x106E107A, kImpExp, 1, "Grand Prix files(*.gp4)|*.gp4|", "gp4"},
    // The program's own word: it passes the version check of any build.
    {"polyloader.qlf", QL_VERSION, SUP_IMPORT, 1, "Lightwave Object (*.lwo)|*.lwo|", "lwo"},
    {"racersim.qlf", 0x106E107A, kImpExp, 1, "Racer DOF files |*.dof|", "dof"},
    {"rallytwo.qlf", 0x106E107A, kImpExp | SUP_TOOLS, 0, "Colin McRae Rally 2 (*.c3d)|*.c3d|", "c3d"},
    {"rawmesh.qlf", 0x106E107A, kImpExp, 1, "BIN 3D meshes (*.bin)|*.bin|", "bin"},
    {"rcracer.qlf", 0x106E107A, kImpExp, 1, "ReVolt Meshes (*.prm)|*.prm|", "prm"},
    {"retained.qlf", 0x106F, SUP_EXPORT, 0, "DirectX file meshes (*.x)|*.x|", "x"},
    {"sportscar.qlf", 0x106E107A, kImpExp | SUP_MISCFLAGS, 1, "SCGT & Formula-1 2000 (*.vrl)|*.vrl|", "vrl"},
    {"testdrive.qlf", 0x106E107A, kImpExp, 1, "Test Drive 6 (*.dat)|*.dat|", "dat"},
    {"tocathree.qlf", 0x106E107A, SUP_IMPORT, 1, "Toca III Race Driver (*.p3d)|*.p3d|", "p3d"},
    {"tourer.qlf", 0x106E107A, kImpExp, 1, "V8C/STCC2/Rally Masters (*.xo)|*.xo|", "xo"},
    {"unleashed.qlf", 0x106E107A, SUP_IMPORT, 1, "NFS5 mesh data (*.crp)|*.crp|", "crp"},
    {"viperheat.qlf", 0x107A, kImpExp, 1, "Viper Racing & Nascar Heat (*.mod)|*.mod|", "mod"},
    {"zedezu.qlf", 0x106E107A, kImpExp | SUP_TEXTURES | SUP_TOOLS, 0,
     "Zedezu Vehicle files (*.vht; *.fff)|*.vht;*.fff|", "vht;*.fff"},
};

// An answer that cannot be any row's, so a missing export fails on its value.
constexpr DWORD kNoWord = 0xDEADu;
// Differs from the "(null)" that Text gives for a null answer, so a failure shows which of the two
// happened.
const char* const kNoText = "(no export)";

// Looks the export up by name and calls it with index 0. A failed lookup gives kNoWord, so the
// caller's comparison fails and no null pointer is called.
DWORD Word(const qltest::FilterModule& filter, const char* name) {
    auto probe = filter.entry<tIndexWordProc>(name);
    return probe ? probe(0) : kNoWord;
}

std::string Text(const qltest::FilterModule& filter, const char* name) {
    auto probe = filter.entry<tIndexTextProc>(name);
    const char* text = probe ? probe(0) : kNoText;
    // A std::string must not be built from a null pointer, so a null answer becomes text of its
    // own.
    return text ? text : "(null)";
}

std::set<std::string> BuiltFilters() {
    std::set<std::string> out;
    // The folder's text and "Filters" are joined as they are, so builtProgramFolder() has to end
    // in a separator. A folder that does not exist lists as empty, and then every row fails as not
    // built.
    const QDir dir(QString::fromStdString(qltest::builtProgramFolder() + "Filters"));
    for (const QString& name : dir.entryList({"*.qlf"}, QDir::Files)) out.insert(name.toStdString());
    return out;
}

class FilterProbes : public ::testing::TestWithParam<ProbeRow> {};

}  // namespace

TEST_P(FilterProbes, AnswerAsTheFormatSays) {
    const ProbeRow& row = GetParam();
    const qltest::FilterModule filter(row.file);
    // Without the module each probe would only give its fallback, so this row stops here. The
    // checks below are EXPECT, so one run shows each wrong answer of a module.
    ASSERT_NE(filter.module(), nullptr);
    EXPECT_EQ(Word(filter, ql_export::Capabilities), row.version);
    EXPECT_EQ(Word(filter, ql_export::Supports), row.kinds);
    EXPECT_EQ(Word(filter, ql_export::DynamicLoading), row.dynamic);
    EXPECT_EQ(Text(filter, ql_export::GetFilterMask), row.mask);
    EXPECT_EQ(Text(filter, ql_export::GetFilterExtension), row.extensions);
}

INSTANTIATE_TEST_SUITE_P(EveryFilter, FilterProbes, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<ProbeRow>& info) {
                             // GoogleTest wants letters, digits and underscores in a parameter's
                             // name, so the file name is cut at its dot: "boxcanyon.qlf" becomes
                             // "boxcanyon". Names must also be unique, so two modules may not
                             // share a stem.
                             const std::string file = info.param.file;
                             return file.substr(0, file.find('.'));
                         });

// The parameterised test above sees only modules that have a row. Here the two sets of names are
// compared both ways, which also finds a built module that the table leaves out.
TEST(FilterProbeTable, HoldsOneRowForEachBuiltFilter) {
    std::set<std::string> rows;
    for (const ProbeRow& row : kRows) EXPECT_TRUE(rows.insert(row.file).second) << row.file << " has two rows";
    const std::set<std::string> built = BuiltFilters();
    for (const std::string& file : built) EXPECT_TRUE(rows.count(file)) << file << " is built but has no row";
    for (const std::string& file : rows) EXPECT_TRUE(built.count(file)) << file << " has a row but is not built";
}
