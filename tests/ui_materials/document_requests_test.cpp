// Requests 120 and 121 and the main window's material command on a real
// document: the editor edits the document's materials and records on its
// undo stack; the program exports the assignment callbacks by name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <cstdio>
#include <memory>
#include <string>

#include "core/document/document.h"
#include "core/plugins/plugin_manager.h"
#include "dravel/state.h"
#include "fennick/direct3d.h"
#include "sdk/requests.h"
#include "support/qt_app.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"
#include "support/view_driver.h"
#include "ui/commands/frame_commands.h"
#include "ui/dialogs/material_editor_dialog.h"
#include "ui/dialogs/select_material_dialog.h"
#include "ui/frame/main_frame.h"
#include "ui/requests/system_request.h"

namespace {

// Drives the material dialogs through the request handler on a live frame, document and engine,
// with scripted answers in the user's place. A test first queues an answer under a dialog name,
// then posts the request, and the answer works the dialog's own controls and buttons. The checks
// read the returned button id, the index written back through a pointer, and the engine's records
// and undo stack. The export test stands apart: it needs no fixture and reads the built program's
// symbol table.
template <class T>
uintptr_t W(T* p) {
    return reinterpret_cast<uintptr_t>(p);
}

platform::ScriptedBackend::DialogAnswer Answer(const char* name, std::function<int(QObject*)> respond) {
    platform::ScriptedBackend::DialogAnswer a;
    a.name = name;
    a.respond = std::move(respond);
    return a;
}

// Buttons are found by object name, which is the id in decimal. With no such button nothing is
// clicked and the result stays 0, which is neither IDOK nor IDCANCEL, so the caller's check fails.
int Click(QObject* dialog, int id) {
    if (auto* b = dialog->findChild<QPushButton*>(QString::number(id))) b->click();
    return static_cast<QDialog*>(dialog)->result();
}

class MaterialRequestsTest : public ::testing::Test {
protected:
    // Frame and document are held by pointer so that they can be built here, after EnsureQtApp: Qt
    // allows no widget before the application object exists.
    MaterialRequestsTest() {
        qltest::EnsureQtApp();
        CurrentState.options = OPT_SAVE_SPLINES | OPT_SAVE_UNRECOGNIZED | OPT_COMPRESS;  // no autosave
        frame = std::make_unique<CMainFrame>(profile.profile(), nullptr);
        EXPECT_TRUE(frame->Create());
        doc = std::make_unique<CQlmDoc>();
        doc->SetEngine(&engine);
        doc->SetFrame(frame.get());
        frame->SetDocument(doc.get());
        doc->OnNewDocument();
        // Becomes record 1, behind the default material at 0. Its red is 0, so moving the red
        // slider to 255 is a real change.
        engine.CreateMaterial(0, 1, 0, 1, 0, 10, "", "", "", "", "green", 0, D3DTOP_MODULATE, D3DTOP_DISABLE,
                              D3DTOP_DISABLE, D3DTOP_DISABLE, D3DBLEND_ONE, D3DBLEND_ZERO, 0, 0, D3DCMP_ALWAYS, 0, 0,
                              0);
        host.frame = frame.get();
        host.document = doc.get();
    }
    // Document and frame point at each other, and the document is destroyed first. Both links are
    // cut here so that neither is left with a dangling pointer.
    ~MaterialRequestsTest() override {
        doc->SetFrame(nullptr);
        frame->SetDocument(nullptr);
    }
    // Pointers travel as plain integers. Both dialogs take the caption in a3 and the address of
    // the index in a4.
    uintptr_t Post(DWORD code, uintptr_t a2 = 0, uintptr_t a3 = 0, uintptr_t a4 = 0, uintptr_t a5 = 0) {
        return ServeSystemRequest(host, code, a2, a3, a4, a5);
    }
    tUndoStack& Undo() { return *doc->Scene().UndoStack(); }

    qltest::SceneStateGuard guard;
    qltest::TempProfile profile;
    qltest::ScriptedPrompts prompts;
    // Declared before the document, which keeps its address, so the engine is destroyed after it.
    CDirect3D engine;
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<CQlmDoc> doc;
    tRequestHost host;
};

TEST_F(MaterialRequestsTest, TheEditorEditsTheDocumentsMaterialsOKKeepsCancelTakesBack) {
    ASSERT_EQ(engine.materials.count(), 2);
    const int before = Undo().UndoCount();
    int index = 1;
    prompts.answerDialog(Answer(MATERIAL_EDITOR_DIALOG, [](QObject* d) {
        // The editor opens on material 0; without this step the slider would change the default
        // material.
        d->findChild<QComboBox*>(QString::number(IDC_MAT_LIST))->setCurrentIndex(1);
        d->findChild<QSlider*>(QString::number(IDC_MAT_RED))->setValue(255);
        return Click(d, IDOK);
    }));
    EXPECT_EQ(Post(SR_MATERIAL_EDITOR, 0, W("Material Editor"), W(&index)), uintptr_t{IDOK});
    EXPECT_EQ(index, 1);
    // 255 / 255 is exactly 1, so no tolerance is needed.
    EXPECT_EQ(engine.materials.records[1].material.ambient.r, 1.0f);
    EXPECT_EQ(Undo().UndoCount(), before + 1);
    EXPECT_STREQ(Undo().GetUndoName(), "Materials");

    prompts.answerDialog(Answer(MATERIAL_EDITOR_DIALOG, [](QObject* d) {
        d->findChild<QComboBox*>(QString::number(IDC_MAT_LIST))->setCurrentIndex(1);
        // Writes 0 over the 1.0 kept by the first session, so the value checked below shows that
        // Cancel restored it.
        d->findChild<QSlider*>(QString::number(IDC_MAT_RED))->setValue(0);
        return Click(d, IDCANCEL);
    }));
    EXPECT_EQ(Post(SR_MATERIAL_EDITOR, 0, 0, W(&index)), uintptr_t{IDCANCEL});
    EXPECT_EQ(index, -1);
    EXPECT_EQ(engine.materials.records[1].material.ambient.r, 1.0f);
    // The first session's block is still there and the cancelled one has left none.
    EXPECT_EQ(Undo().UndoCount(), before + 1);
}

TEST_F(MaterialRequestsTest, TheSelectorListsTheDocumentsMaterials) {
    int index = 0;
    prompts.answerDialog(Answer(SELECT_MATERIAL_DIALOG, [](QObject* d) {
        auto* list = d->findChild<QListWidget*>(QString::number(IDC_SELECT_MATERIAL_LIST));
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(1)->text(), "green");
        list->setCurrentRow(1);
        return Click(d, IDOK);
    }));
    EXPECT_EQ(Post(SR_PICK_MATERIAL, 0, W("Pick"), W(&index), W("Use")), uintptr_t{IDOK});
    EXPECT_EQ(index, 1);
}

TEST_F(MaterialRequestsTest, TheMaterialCommandOpensTheEditor) {
    frame->OnCommand(ID_MATERIAL_EDITOR);
    EXPECT_EQ(prompts.backend().dialogs(), (std::vector<std::string>{MATERIAL_EDITOR_DIALOG}));
}

// The editor finds the assignment callbacks by name in the program's own
// module: the program's dynamic symbol table defines them.
TEST(ProgramExports, TheAssignmentCallbacksAreExportedByName) {
    // Errors are discarded, so a missing readelf shows up as an empty table, which is checked
    // below; popen itself still succeeds then.
    const std::string command = "readelf -W --dyn-syms '" + std::string(QUILLON_BIN_DIR) + "/quillon' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string table;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) table.append(buffer, n);
    pclose(pipe);
    ASSERT_FALSE(table.empty()) << "readelf gave nothing";
    for (const char* name :
         {"PostSystemRequest", "MaterialAssignUndo", "MaterialAssignUndoRelease", "MaterialAssignCreateRedo"}) {
        bool defined = false;
        size_t at = 0;
        // The space and the line end make this a whole-word match: "MaterialAssignUndo" must not
        // be found inside "MaterialAssignUndoRelease".
        const std::string word = std::string(" ") + name + "\n";
        while ((at = table.find(word, at)) != std::string::npos) {
            // On the first line rfind gives npos, and npos + 1 wraps to 0, the start of the table.
            const size_t line = table.rfind('\n', at) + 1;
            // UND in the section column marks a symbol that is imported, not defined. One defined
            // entry is enough.
            if (table.substr(line, at - line).find(" UND") == std::string::npos) defined = true;
            at += word.size();
        }
        EXPECT_TRUE(defined) << name;
    }
}

}  // namespace
