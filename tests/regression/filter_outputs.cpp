// What every built filter writes and reads, as files to compare between two
// builds (scripts/filter-differential runs it with each and diffs the folders).
//
//   QUILLON_OUTPUTS=<out> filter_outputs --gtest_filter=FilterOutputs.Export
//       <out>/export/<module>/: the files each exporting filter writes from one
//       fixed scene; <out>/export/<module>.log: its result and messages.
//   QUILLON_OUTPUTS=<out> QUILLON_INPUTS=<dir>[:<dir>...] filter_outputs --gtest_filter=FilterOutputs.Import
//       <out>/import/<module>/<file>.scene: the scene image (support/scene_bytes.h)
//       of every input file whose extension the filter takes;
//       <file>.log: Import's result and the messages it showed.
//
// Dialogs are answered OK with the controls as they open, message boxes with
// their default button, object choices with every object.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/importexport/current_folder.h"
#include "sdk/plugin.h"
#include "sdk/requests.h"
#include "support/filter_harness.h"

namespace {

struct Filter {
    std::string file;  // in Filters/
    DWORD kinds = 0;
    std::vector<std::string> extensions;  // lower case, without "*."
};

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// "a;*.b" -> {"a", "b"}
std::vector<std::string> SplitExtensions(const std::string& list) {
    std::vector<std::string> out;
    for (const QString& part : QString::fromStdString(list).split(';', Qt::SkipEmptyParts)) {
        QString e = part.trimmed();
        if (e.startsWith("*.")) e = e.mid(2);
        if (!e.isEmpty()) out.push_back(e.toLower().toStdString());
    }
    return out;
}

std::vector<Filter> BuiltFilters() {
    std::vector<Filter> out;
    const QDir dir(QString(QUILLON_BIN_DIR) + "/Filters");
    for (const QString& name : dir.entryList({"*.qlf"}, QDir::Files, QDir::Name)) {
        Filter f;
        f.file = name.toStdString();
        qltest::FilterModule module(f.file);
        if (auto supports = module.entry<tIndexWordProc>("Supports")) f.kinds = supports(0);
        if (auto extension = module.entry<tIndexTextProc>("GetFilterExtension"))
            if (const char* list = extension(0)) f.extensions = SplitExtensions(list);
        out.push_back(f);
    }
    return out;
}

void WriteText(const QString& path, const std::string& text) {
    QDir().mkpath(QFileInfo(path).path());
    std::ofstream(path.toStdString(), std::ios::binary) << text;
}

void WriteBytes(const QString& path, const std::vector<uint8_t>& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    std::ofstream(path.toStdString(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The answers a user accepting every default gives.
void AnswerAsDefaults(qltest::FilterHost& host) {
    for (int i = 0; i < 16; ++i) host.prompts().answerDialog({});
    host.prompts().allowUnusedAnswers();
    host.requests().Respond(SR_SELECT_OBJECTS, [](const qltest::RequestCall& c) -> uintptr_t {
        if (auto* objects = reinterpret_cast<tObjectSet*>(c.a2)) objects->SelectAll();
        return 1;
    });
    host.requests().Respond(SR_OBJECTS_DIALOG, [](const qltest::RequestCall& c) -> uintptr_t {
        auto* objects = reinterpret_cast<tObjectSet*>(c.a2);
        if (!objects || objects->count == 0) return 0;
        objects->objects[0].Select();
        return 1;
    });
}

std::string Log(DWORD result, const qltest::ScriptedPrompts& prompts) {
    std::string log = "result " + std::to_string(result) + "\n";
    for (const auto& m : prompts.messages()) log += "message [" + m.caption + "] " + m.text + "\n";
    return log;
}

// The fixed scene every exporter writes: a sheet and a quad on three
// materials, one of them textured.
void BuildScene(qltest::FilterScene& scene) {
    qltest::AddMaterial(scene.engine, "Red", 1.0f, 0.0f, 0.0f);
    qltest::AddMaterial(scene.engine, "Glass", 0.2f, 0.4f, 0.8f, 0.5f);
    qltest::AddMaterial(scene.engine, "Paint", 0.9f, 0.9f, 0.1f, 1.0f, "paint.bmp");
    scene.objects.AddObjectMove(qltest::MakeGrid("Body", 4, 0));
    scene.objects.AddObjectMove(qltest::MakeQuad("Wheel", 1, 2));
    scene.objects.SelectAll();
}

QString Flattened(const QString& relative) {
    QString s = relative;
    s.replace('/', '_');
    return s;
}

}  // namespace

TEST(FilterOutputs, Export) {
    const QString out = QString::fromStdString(Env("QUILLON_OUTPUTS"));
    if (out.isEmpty()) GTEST_SKIP() << "QUILLON_OUTPUTS names no folder";
    for (const Filter& f : BuiltFilters()) {
        if (!(f.kinds & SUP_EXPORT) || f.extensions.empty()) continue;
        const QString folder = out + "/export/" + QString::fromStdString(f.file);
        QDir().mkpath(folder);
        qltest::FilterHost host(f.file);
        BuildScene(host.scene());
        AnswerAsDefaults(host);
        const std::string target =
            QDir(folder).absoluteFilePath("scene." + QString::fromStdString(f.extensions[0])).toStdString();
        DWORD result = 0;
        {
            // As the program does around Export: the file's folder is current.
            const qlm::CCurrentFolderScope current(target);
            result = host.exportFile(target);
        }
        WriteText(folder + ".log", Log(result, host.prompts()));
    }
}

TEST(FilterOutputs, Import) {
    const QString out = QString::fromStdString(Env("QUILLON_OUTPUTS"));
    const QStringList inputs = QString::fromStdString(Env("QUILLON_INPUTS")).split(':', Qt::SkipEmptyParts);
    if (out.isEmpty() || inputs.isEmpty()) GTEST_SKIP() << "QUILLON_OUTPUTS or QUILLON_INPUTS is not set";
    std::vector<std::pair<QString, QString>> files;  // path, name in the outputs
    for (const QString& input : inputs) {
        QDirIterator it(input, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.emplace_back(path, QFileInfo(input).fileName() + "_" + Flattened(QDir(input).relativeFilePath(path)));
        }
    }
    std::sort(files.begin(), files.end());
    for (const Filter& f : BuiltFilters()) {
        if (!(f.kinds & SUP_IMPORT)) continue;
        for (const auto& [path, name] : files) {
            const std::string suffix = QFileInfo(path).suffix().toLower().toStdString();
            if (std::find(f.extensions.begin(), f.extensions.end(), suffix) == f.extensions.end()) continue;
            const QString base = out + "/import/" + QString::fromStdString(f.file) + "/" + name;
            qltest::FilterHost host(f.file);
            AnswerAsDefaults(host);
            const std::string file = QFileInfo(path).absoluteFilePath().toStdString();
            DWORD result = 0;
            {
                // As the program does around Import: side files it writes go
                // beside the file, not into the folder the tool runs in.
                const qlm::CCurrentFolderScope current(file);
                result = host.importFile(file);
            }
            WriteBytes(base + ".scene", qltest::SnapshotFilterScene(host.scene()).bytes);
            WriteText(base + ".log", Log(result, host.prompts()));
        }
    }
}
