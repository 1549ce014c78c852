// The dialogs' type lists, the filter behind a type or an extension, and the
// export file name.
#include <gtest/gtest.h>

#include "core/importexport/filter_list.h"

namespace {

// Each filter packs its type list as text and mask pairs, every part closed by a bar, so the first
// filter holds two pairs and the second holds one. The extension list writes its first entry bare
// and each later one with "*." in front.
std::vector<tFilterEntry> TwoFilters() {
    return {{0, "Alpha (*.a)|*.a|Alpha packed (*.ap)|*.ap|", "a;*.ap"}, {1, "Beta (*.b)|*.b|", "b"}};
}

}  // namespace

TEST(FilterList, TypeListsJoinEveryMaskAndEndWithOneMoreBar) {
    // The first import pair is built from the extension lists: "a;*.ap" and "b" become
    // "*.a;*.ap;*.b".
    EXPECT_EQ(BuildImportFilter(TwoFilters()),
              "All supported formats|*.a;*.ap;*.b|Alpha (*.a)|*.a|Alpha packed (*.ap)|*.ap|Beta (*.b)|*.b||");
    EXPECT_EQ(BuildExportFilter(TwoFilters()), "Alpha (*.a)|*.a|Alpha packed (*.ap)|*.ap|Beta (*.b)|*.b||");
    // With no filters both lists are fully empty, without even the closing bar or the "All
    // supported formats" pair.
    EXPECT_EQ(BuildImportFilter({}), "");
    EXPECT_EQ(BuildExportFilter({}), "");
}

TEST(FilterList, EveryPairOfAMaskNamesItsFilter) {
    const auto filters = TwoFilters();
    // Import: pair 0 is "All supported formats".
    const std::pair<int, int> import[] = {{0, -1}, {1, 0}, {2, 0}, {3, 1}, {4, -1}};
    // The last argument is the number of pairs standing before the first filter. With 1, pair 3
    // becomes 2, which lies past the two pairs of the first filter and so names filter 1.
    for (const auto& [pair, filter] : import) EXPECT_EQ(FilterOfPair(filters, pair, 1), filter) << pair;
    const std::pair<int, int> exportPairs[] = {{0, 0}, {1, 0}, {2, 1}, {3, -1}, {-1, -1}};
    for (const auto& [pair, filter] : exportPairs) EXPECT_EQ(FilterOfPair(filters, pair, 0), filter) << pair;
}

TEST(FilterList, ExtensionsMatchWholeEntriesIgnoringCase) {
    // The part "bd" of "abd" must not match, and an empty extension matches nothing, not even an
    // empty list or a bare "*." entry.
    const struct {
        const char* list;
        const char* extension;
        bool match;
    } cases[] = {
        {"abc", "abc", true},
        {"abc", "ab", false},
        {"abc;*.abd;*.abe", "abe", true},
        {"abc;*.abd;*.abe", "bd", false},
        {"abc", "ABC", true},
        {"abc", "", false},
        {"", "", false},
        {"abc;*.", "abc", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListHasExtension(c.list, c.extension), c.match) << c.list << " " << c.extension;
}

TEST(FilterList, FilesGoToTheOneFilterHoldingEveryExtension) {
    // Filter 1 shows only *.ab in its mask but lists abx as well, so these cases tell whether the
    // extension list or the mask decides.
    const std::vector<tFilterEntry> filters = {
        {0, "A|*.abc|", "abc"}, {1, "B|*.ab|", "ab;*.abx"}, {2, "C|*.ab|", "ab"}};
    EXPECT_EQ(FiltersForFiles(filters, {"/m/model.abc"}), std::vector<int>({0}));
    EXPECT_EQ(FiltersForFiles(filters, {"/m/model.ab"}), std::vector<int>({1, 2}));
    // Filters 1 and 2 both hold ab, but only filter 1 also holds abx.
    EXPECT_EQ(FiltersForFiles(filters, {"/m/x.ab", "/m/y.abx"}), std::vector<int>({1}));
    EXPECT_EQ(FiltersForFiles(filters, {"/m/x.abc", "/m/y.abx"}), std::vector<int>());
    // The only dot belongs to the folder, so the file has no extension and no filter fits.
    EXPECT_EQ(FiltersForFiles(filters, {"/m.abc/model"}), std::vector<int>());
}

TEST(FilterList, ExportPathGetsTheFiltersExtensionOnItsFileNameOnly) {
    // An extension found in the list stays as typed, even in another case. Otherwise .txt is
    // replaced while the longer .backup is kept as part of the name, and the first list entry is
    // added. Dots in folder names and the leading dot of .hidden start no extension.
    const struct {
        const char* path;
        const char* list;
        const char* fixed;
    } cases[] = {
        {"/s/scene", "3ds", "/s/scene.3ds"},
        {"/s/scene.3ds", "3ds", "/s/scene.3ds"},
        {"/s/scene.3DS", "3ds", "/s/scene.3DS"},
        {"/s/scene", "abc;*.abd;*.abe", "/s/scene.abc"},
        {"/s/scene.abe", "abc;*.abd;*.abe", "/s/scene.abe"},
        {"/s/scene.txt", "xyz", "/s/scene.xyz"},
        {"/s/scene.backup", "xyz", "/s/scene.backup.xyz"},
        {"/s/scene.", "3ds", "/s/scene.3ds"},
        {"/my.dir/scene", "3ds", "/my.dir/scene.3ds"},
        {"/a/b.c/x", "3ds", "/a/b.c/x.3ds"},
        {"/my.dir/.hidden", "3ds", "/my.dir/.hidden.3ds"},
        {"C:\\my.dir\\scene", "3ds", "C:\\my.dir\\scene.3ds"},
        {"/s/scene", "", "/s/scene"},
    };
    for (const auto& c : cases) EXPECT_EQ(FixExportPath(c.path, c.list), c.fixed) << c.path << " " << c.list;
}
