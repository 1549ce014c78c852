// The probing and loading answers of lineup.qlp, its help boxes and the
// buttons the procedure loader makes of it.
#include <QObject>
#include <string>
#include <vector>

#include "lineup_fixture.h"
#include "platform/prompt.h"
#include "sdk/plugin.h"
#include "support/tool_fixtures.h"

namespace {

using lutest::Export;

// One row of the expected table. The name is also the prefix of the procedure's exports, so name
// plus handler suffix gives the symbol looked up: "Line" with "PreMode" is "LinePreMode".
struct tExpectedProc {
    const char* name;
    const char* comment;
    const char* caption;
    std::vector<const char*> handlers;
};

// Row order is part of the test: row i is compared with the answers for index i, and the help
// boxes are raised in the same order.
const tExpectedProc kProcs[] = {
    {"Axis",
     "Aligns vertices to same value on desired axis. H,V,D,X,Y and Z are supported.",
     "Axis align tool",
     {"OnLButtonDown", "OnHelp"}},
    {"Line",
     "Aligns vertices to a specified line. Line is based on vertices. Hold CTRL and click to apply.",
     "Line tool",
     {"OnLButtonDown", "OnMouseMove", "PreMode", "PostMode", "OnHelp"}},
    {"Plane",
     "Aligns vertices to a specified plane. Plane is based on vertices. Hold CTRL and click to apply.",
     "Plane tool",
     {"OnLButtonDown", "OnMouseMove", "PreMode", "PostMode", "OnHelp"}},
    {"View", "Aligns vertices to the plane of view.", "View align tool", {"OnLButtonDown", "OnHelp"}},
};

TEST(LineupExports, ProbingAndTheProcedureTable) {
    EXPECT_EQ(Export<tIndexWordProc>("Capabilities")(0), 0x106E107Au);
    EXPECT_EQ(Export<tIndexWordProc>("Supports")(0), SUP_TOOLS);
    EXPECT_EQ(Export<tIndexWordProc>("DynamicLoading")(0), 0u);
    EXPECT_EQ(platform::moduleExport(lutest::Lineup(), "ButtonPressType"), nullptr);
    const DWORD n = Export<tIndexWordProc>("GetProcsAmount")(0);
    // Stops the test on a mismatch, because the loop below indexes kProcs up to n and a larger
    // count would read past its end.
    ASSERT_EQ(n, std::size(kProcs));
    auto name = Export<tIndexTextProc>("GetProcName");
    auto comment = Export<tIndexTextProc>("GetProcComment");
    for (DWORD i = 0; i < n; ++i) {
        const tExpectedProc& e = kProcs[i];
        SCOPED_TRACE(e.name);
        EXPECT_STREQ(name(i), e.name);
        EXPECT_STREQ(comment(i), e.comment);
        EXPECT_STREQ(Export<tIndexTextProc>("GetMenuFolder")(i), "Modify...\\Align...");
        EXPECT_EQ(Export<tIndexWordProc>("PlaceType")(i), PT_TOOLBOX);
        EXPECT_EQ(platform::moduleExport(lutest::Lineup(), (std::string(e.name) + "CustomCursors").c_str()), nullptr);
        const qlmProcsSet set = qltest::BindToolProcedure(lutest::Lineup(), e.name, 1);
        const size_t bound = qltest::BoundHandlerCount(set);
        // The count and the lookups work together: a handler bound beyond the row changes the
        // count, and one that is absent is named by its suffix.
        EXPECT_EQ(bound, e.handlers.size());
        for (const char* suffix : e.handlers)
            EXPECT_NE(platform::moduleExport(lutest::Lineup(), (std::string(e.name) + suffix).c_str()), nullptr)
                << suffix;
    }
    // Index n, here 4, is one past the last procedure, and the answer there must be null.
    EXPECT_EQ(name(n), nullptr);
    EXPECT_EQ(comment(n), nullptr);
}

TEST(LineupExports, HelpBoxesWithAndWithoutAMainWindow) {
    qltest::ScriptedPrompts prompts;
    for (const tExpectedProc& e : kProcs) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(Export<tProcedure>((std::string(e.name) + "OnHelp").c_str())(nullptr), 0u);
        const auto* m = prompts.last();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->caption, e.caption);
        EXPECT_EQ(m->style, MB_OK | MB_ICONINFORMATION);
        EXPECT_EQ(m->owner, nullptr);
    }
    // One box was raised per row, so message 3 belongs to View, the fourth row.
    EXPECT_EQ(prompts.messages()[3].text,
              "   This tool aligns vertices to a plane of view. Can be applied to\nvertices or edges in all editing "
              "views.");
    QObject window;
    prompts.backend().setMainWindow(&window);
    Export<tProcedure>("AxisOnHelp")(nullptr);
    EXPECT_EQ(prompts.last()->owner, &window);
    // The window is a local, so the backend must let go of its pointer before the test returns and
    // the window is destroyed.
    prompts.backend().setMainWindow(nullptr);
}

}  // namespace
