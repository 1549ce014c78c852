// The multiple-file export as the program runs it, for the format filters'
// tests: batchout.qlp and one built filter copied into a program folder,
// found by the plug-in manager, the "Export..." command's dialog answered by
// script (a format picked by its title, the target folder chosen through
// "..."), the files written into that folder.
//
//   qltest::BatchoutDriver run("viperheat.qlf");
//   run.Export(objects, engine, "Viper Racing MOD");
//   run.OutFiles();   // the names written
//
// A test binary that uses it links quillon_core and batchout_logic and has
// a widget application (the filter harness gives one).
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <cstring>
#include <string>
#include <vector>

#include "batchout/logic/export_dialog.h"
#include "core/plugins/discovery.h"
#include "core/plugins/plugin_manager.h"
#include "dravel/objectset.h"
#include "dravel/state.h"
#include "fennick/direct3d.h"
#include "sdk/requests.h"
#include "support/filter_harness.h"
#include "support/manager_requests.h"
#include "support/scripted_prompts.h"
#include "support/temp_folders.h"

namespace qltest {

class BatchoutDriver {
public:
    explicit BatchoutDriver(const std::string& filterFile) : filterFile_(filterFile) {
        out_ = folder_.file("Out");
        QDir().mkpath(QString::fromStdString(out_));
        QDir().mkpath(QString::fromStdString(folder_.file("Filters")));
    }

    const std::string& OutFolder() const { return out_; }
    std::string OutPath(const std::string& name) const { return out_ + "/" + name; }
    std::vector<std::string> OutFiles() const {
        std::vector<std::string> names;
        for (const QString& e : QDir(QString::fromStdString(out_)).entryList(QDir::Files | QDir::Hidden, QDir::Name))
            names.push_back(e.toStdString());
        return names;
    }

    // Runs "Export..." over the scene with the format `title`; the objects'
    // own selection decides what the list offers as chosen.
    void Export(tObjectSet& objects, CDirect3D& engine, const char* title) {
        ASSERT_FALSE(folder_.copyPlugin("Plugins", "batchout.qlp").empty());
        ASSERT_FALSE(folder_.copyPlugin("Filters", filterFile_).empty());
        char* cwd = getcwd(nullptr, 0);
        const std::string before = cwd;
        std::free(cwd);
        const tProcParams saved = CurrentState.params;
        CPluginManager manager;
        Manager() = &manager;
        CurrentState.params.objectSet = &objects;
        CurrentState.params.engine = &engine;
        CurrentState.params.systemRequest = &Dispatch;
        DiscoverPlugins(manager, folder_.path(), nullptr, &CurrentState.params);
        manager.SafeLoadAll(&CurrentState.params);
        sPlugin* batchout = nullptr;
        for (int i = 0; i < manager.Count(); ++i)
            if (std::strstr(manager.Plugin(i)->path, "batchout.qlp")) batchout = manager.Plugin(i);
        EXPECT_NE(batchout, nullptr);
        if (batchout) {
            ScriptedPrompts prompts;
            const std::string out = out_;
            prompts.answerDialog({batchout::kDialogName, IDOK, [&prompts, out, title](QObject* d) {
                                      auto* combo = d->findChild<QComboBox*>(QString::number(batchout::IDC_FORMAT));
                                      EXPECT_NE(combo, nullptr);
                                      if (!combo) return IDCANCEL;
                                      const int index = combo->findText(QString::fromUtf8(title));
                                      EXPECT_GE(index, 0) << title;
                                      combo->setCurrentIndex(index);
                                      prompts.answerFolder(out);
                                      d->findChild<QPushButton*>(QString::number(batchout::IDC_BROWSE))->click();
                                      return IDOK;
                                  }});
            auto activate = reinterpret_cast<tProcedure>(batchout->GetProc("ExportActivate"));
            EXPECT_NE(activate, nullptr);
            if (activate) activate(&CurrentState.params);
            messages_ = prompts.texts();
        }
        manager.UnloadAll(&CurrentState.params);
        CurrentState.params = saved;
        Manager() = nullptr;
        EXPECT_EQ(chdir(before.c_str()), 0);
    }

    // The texts of the boxes the last run showed.
    const std::vector<std::string>& Messages() const { return messages_; }

private:
    static CPluginManager*& Manager() {
        static CPluginManager* manager = nullptr;
        return manager;
    }
    static uintptr_t Dispatch(DWORD code, uintptr_t a2, uintptr_t a3, uintptr_t a4, uintptr_t a5) {
        return ServeFromManager(Manager(), code, a2, a3, a4, a5);
    }

    std::string filterFile_;
    TempProgramFolder folder_;
    std::string out_;
    std::vector<std::string> messages_;
};

// The multiple-file export of an object the format cannot hold, "Flat" (no
// faces), beside one it can, "Body" (a quad), over an older "flat.<ext>":
// one message names Flat's faces, the older file stays whole with the
// backup batchout made before the call beside it, and body.<ext> reads back
// through the filter's import (answering `imported`) with its two faces.
inline void ExpectMultipleExportKeepsTheOlderFileOfAFacelessObject(const char* filterFile, const char* title,
                                                                   const std::string& ext, DWORD imported,
                                                                   FilterScene& scene) {
    tObject flat = MakeFaceless("Flat"), body = MakeQuad("Body");
    flat.Select();
    body.Select();
    scene.objects.AddObject(&flat);
    scene.objects.AddObject(&body);
    BatchoutDriver run(filterFile);
    {
        QFile older(QString::fromStdString(run.OutPath("flat." + ext)));
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("old", 3);
    }
    run.Export(scene.objects, scene.engine, title);
    ASSERT_EQ(run.Messages().size(), 1u);
    EXPECT_NE(run.Messages()[0].find("the object Flat has no faces."), std::string::npos) << run.Messages()[0];
    EXPECT_EQ(run.OutFiles(), (std::vector<std::string>{"body." + ext, "flat." + ext, "flat." + ext + ".bak"}));
    QFile older(QString::fromStdString(run.OutPath("flat." + ext)));
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll().toStdString(), "old");
    FilterModule filter(filterFile);
    tObjectSet read;
    CDirect3D engine;
    ASSERT_EQ(filter.Import(run.OutPath("body." + ext), read, engine), imported);
    ASSERT_GE(read.count, 1);
    EXPECT_EQ(read.objects[0].faces.count, 2);
}

}  // namespace qltest
