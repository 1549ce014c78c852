// The exports of the one-click mesh and mapping tools: their handler sets,
// cursors and help boxes.
#include <QObject>
#include <string>

#include "platform/module.h"
#include "platform/prompt.h"
#include "reshaper_fixture.h"
#include "sdk/plugin.h"

namespace {

using rstest::Export;

// Looks up exports of the built plug-in by name, a tool's name followed by a suffix, and checks
// what they deliver. The first test fills one handler set through Mirror's cursor export and
// measures the other tools' cursors against it, then checks which handlers the one-click tools
// have and which they must lack. The second calls the help handlers and compares the recorded
// message boxes. The call to GetProcsAmount comes before the first cursor export.
TEST(ReshaperMeshToolExports, HandlersAndCursors) {
    Export<tIndexWordProc>("GetProcsAmount")(0);
    // The set starts zeroed, so a cursor found in it afterwards was written by the export.
    qlmProcsSet mirror = {};
    Export<tCustomCursorsProc>("MirrorCustomCursors")(&mirror);
    // Stops the test here, because with a null reference the comparisons below could pass by
    // matching null with null.
    ASSERT_NE(mirror.cursorIdle, nullptr);
    // Break's cursors are Mirror's too.
    const qlmProcsSet brk = rstest::BindProcedure(rstest::Reshaper(), "Break");
    EXPECT_EQ(brk.cursorIdleCtrl, mirror.cursorIdle);
    EXPECT_EQ(brk.cursorLeftShift, mirror.cursorIdle);
    for (const char* proc : {"AssignUV", "ResetUV"}) {
        const qlmProcsSet set = rstest::BindProcedure(rstest::Reshaper(), proc);
        EXPECT_EQ(set.cursorIdle, mirror.cursorIdle) << proc;
        EXPECT_EQ(set.cursorLeftCtrl, mirror.cursorIdle) << proc;
    }
    // The names are put together as prefix and suffix, for example "FlipUV" + "OnLButtonDown".
    // These tools finish their work at the press, so the drag, release and mode handlers must be
    // absent from the module, not merely empty.
    for (const char* proc : {"Reorient", "Delete", "FlipUV", "RotateUV"}) {
        SCOPED_TRACE(proc);
        const std::string p = proc;
        for (const char* suffix : {"OnLButtonDown", "CustomCursors", "OnHelp"})
            EXPECT_NE(platform::moduleExport(rstest::Reshaper(), (p + suffix).c_str()), nullptr) << suffix;
        for (const char* suffix : {"PreMode", "PostMode", "OnMouseMoveLBD", "OnLButtonUp"})
            EXPECT_EQ(platform::moduleExport(rstest::Reshaper(), (p + suffix).c_str()), nullptr) << suffix;
        const qlmProcsSet set = rstest::BindProcedure(rstest::Reshaper(), proc);
        // Cursor 108 in all six slots, as Mirror has it.
        for (QLCursor c : {set.cursorIdle, set.cursorIdleShift, set.cursorIdleCtrl, set.cursorLeft, set.cursorLeftShift,
                           set.cursorLeftCtrl})
            EXPECT_EQ(c, mirror.cursorIdle);
    }
}

// The texts are compared whole, with their spelling, tabs and line breaks, so a change to a help
// text has to be made here as well. The Delete text breaks its line with \r\n, the others with \n.
TEST(ReshaperMeshToolExports, HelpBoxes) {
    qltest::ScriptedPrompts prompts;
    // A bare QObject serves as the main window, as no real window is needed for the recorded
    // boxes.
    QObject window;
    prompts.backend().setMainWindow(&window);
    struct {
        const char* proc;
        const char* caption;
        const char* text;
    } cases[] = {
        {"Reorient", "Reorient tool:",
         "   This tool changes the visible side of the face (or all the faces in the object). It's\nalso used to "
         "reorient edges, when the inner edge in a quad is reoriented.\n   When applying this tool to an object, you "
         "can hold the CTRL key down to\nflip normals."},
        {"Break", "Break tool:",
         "   This tool can be applied to vertices, edges and faces if loowing way:\n\tOn vertices level it breaks a "
         "vertex to several vertices, that each new vertex\nbelongs to a face that used the vertex bofore "
         "breaking.\n\tOn Edges level this tool inserts a vertex into an edge, where you have clicked.\nOn this "
         "level it can be applied to a single face, so the Selected mode is unsupported\n\tOn Faces level this tool "
         "inserts a vertex into the specified face.\n   This tool is mostly used to tune the meshes and increase "
         "detalisation."},
        {"AssignUV", "Assugn UV tool:",
         "   This generates a \"Mapping Object\" for the face (or selected faces). It's recommended\nto assing same "
         "material to these faces, before applying this tool. Otherwise, the white\nuntextured square in UVMapper "
         "view is the most coomon result.\n   After applying this tool it's recommended to switch to Objects level. "
         "Another useful\ntip is to delete Mapping object each time you have done adjusting mapping for the group\nof "
         "faces."},
        {"ResetUV", "Reset UV tool:",
         "   This tool resets UV mapping for the face or seleced group of faces. If there was a\n\"Mapping object\" in "
         "UVMapper at this time - this object is deleted."},
        {"FlipUV", "Flip UV tool:", "   Flips Mapping to the face (or to each face in selected group)."},
        {"RotateUV", "Rotate UV tool:",
         "   Rotates Mapping to the face (or to each face in selected group).\n   To apply this tool, choose the faces "
         "and click."},
        {"Delete", "Delete tool:",
         "   Deletes vertices, edges, faces, objects splines and spline vertices.\r\n   Hold CTRL key down to disable "
         "auto-objects clean up (removing of invalid faces and unused vertices)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proc);
        // The parameters are null, so a help handler must not read them. Its result is the answer
        // of the box, IDOK.
        EXPECT_EQ(Export<tProcedure>((std::string(c.proc) + "OnHelp").c_str())(nullptr), static_cast<DWORD>(IDOK));
        // If a handler showed nothing, this would still be the box of the case before, and the
        // caption check would fail. In the first case it would be null, which the assertion
        // catches.
        const auto* m = prompts.last();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->caption, c.caption);
        EXPECT_EQ(m->text, c.text);
        EXPECT_EQ(m->style, MB_OK | MB_ICONINFORMATION);
    }
    // The window is declared after the prompts and so is destroyed before them. Clearing the
    // pointer keeps the backend from holding the address of a dead object.
    prompts.backend().setMainWindow(nullptr);
}

}  // namespace
