// The program's names at global scope (app/): each is one the plug-in
// interface or the original program fixes (interface_names.txt), one from
// before this check that is still to move into qlm (older_globals.txt, which
// only shrinks), or carries a `// global: <reason>` comment.  A new name of
// the program's own goes into namespace qlm.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "global_names.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = QUILLON_SOURCE_DIR;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names of a list: one a line, `#` opens a comment line.
std::set<std::string> ReadList(const fs::path& path) {
    std::set<std::string> names;
    std::istringstream lines(ReadText(path));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != '#') names.insert(line);
    return names;
}

// "file:line name" for each global name of `source` on no list and without
// a reason.
std::vector<std::string> Unexplained(const std::string& file, std::string_view source,
                                     const std::set<std::string>& listed) {
    std::vector<std::string> found;
    for (const layout::GlobalName& g : layout::GlobalNames(source))
        if (g.reason.empty() && !listed.contains(g.name))
            found.push_back(file + ":" + std::to_string(g.line) + " " + g.name);
    return found;
}

struct Source {
    std::string file;  // from the tree's root
    std::string text;
};

std::vector<Source> ProgramSources() {
    std::vector<Source> sources;
    for (const auto& entry : fs::recursive_directory_iterator(kSourceDir / "app")) {
        const fs::path& path = entry.path();
        if (entry.is_regular_file() && (path.extension() == ".h" || path.extension() == ".cpp"))
            sources.push_back({fs::relative(path, kSourceDir).string(), ReadText(path)});
    }
    return sources;
}

const fs::path kInterfaceList = kSourceDir / "tests/layout/interface_names.txt";
const fs::path kOlderList = kSourceDir / "tests/layout/older_globals.txt";

std::set<std::string> Listed() {
    std::set<std::string> listed = ReadList(kInterfaceList);
    listed.merge(ReadList(kOlderList));
    return listed;
}

TEST(Layout, EveryGlobalNameOfTheProgramIsTheInterfacesOrCarriesAReason) {
    const std::vector<Source> sources = ProgramSources();
    ASSERT_GT(sources.size(), 100u) << "the program's sources were not found under " << kSourceDir;
    const std::set<std::string> listed = Listed();
    ASSERT_FALSE(listed.empty());
    std::string report;
    for (const Source& s : sources)
        for (const std::string& name : Unexplained(s.file, s.text, listed)) report += "\n  " + name;
    EXPECT_TRUE(report.empty()) << "names of the program's own outside namespace qlm:" << report
                                << "\nput them into qlm, or give the one that must be global a comment "
                                   "`// global: <why>` on its line or the line above";
}

// A name moved into qlm comes off its list, so the list of older names only
// shrinks.
TEST(Layout, EveryListedGlobalNameIsStillGlobalInTheProgram) {
    std::set<std::string> declared;
    for (const Source& s : ProgramSources())
        for (const layout::GlobalName& g : layout::GlobalNames(s.text)) declared.insert(g.name);
    for (const fs::path& list : {kInterfaceList, kOlderList})
        for (const std::string& name : ReadList(list))
            EXPECT_TRUE(declared.contains(name)) << name << " is no global name of app/ now: take it off " << list;
}

TEST(Layout, ANewGlobalNameWithoutAReasonIsFound) {
    const std::set<std::string> listed = {"CMainFrame", "tOldStruct"};
    const struct {
        const char* source;
        std::vector<std::string> found;
    } cases[] = {
        {"class CMainFrame {};\nstruct tOldStruct {};", {}},
        {"struct tTextFit { int a = 0; };", {"a.h:1 tTextFit"}},
        {"class CMainFrame {};\n\nvoid NewHelper();", {"a.h:3 NewHelper"}},
        {"namespace qlm {\nstruct TextFit {};\nvoid NewHelper();\n}", {}},
        {"// global: the loader looks it up by name\nextern \"C\" void Exported();", {}},
        {"int main();  // global: the program's entry", {}},
        {"void Dangling();  // global:", {"a.h:1 Dangling"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Unexplained("a.h", c.source, listed), c.found) << c.source;
}

}  // namespace
