// The filter kit's harness: a built format filter loaded as the program
// loads it, a fake host around it, files in a temporary folder, and small
// builders for hand-made fixtures and scenes.
//
//   qltest::FilterHost host("chunkmesh.qlf");      // Filters/ of the build
//   EXPECT_EQ(host.importFile(path), 1u);          // into host.scene()
//   EXPECT_EQ(host.scene().objects.count, 2);
//   EXPECT_TRUE(host.prompts().messages().empty());
//
// The host's request function is a FakeHost with stubs for the parent-link
// requests 0x8020-0x802D and the unit requests 0x8001-0x8004 (see
// FilterHost); a test replaces any of them with requests().Respond(code, ...).
// Widgets a filter shows need an application: a test binary that uses the
// harness gets an offscreen QApplication for its whole run.
#pragma once
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "dravel/objectset.h"
#include "dravel/undata.h"
#include "fennick/direct3d.h"
#include "sdk/plugin.h"
#include "sdk/requests.h"
#include "support/fake_host.h"
#include "support/scene_bytes.h"
#include "support/scripted_prompts.h"

namespace qltest {

using Bytes = std::vector<uint8_t>;

// Little-endian pieces of hand-made files.
Bytes U8s(std::initializer_list<uint8_t> values);
Bytes U16(uint16_t v);
Bytes U32(uint32_t v);
Bytes F32(float v);
Bytes Text(const std::string& s);  // with its NUL
Bytes Cat(std::initializer_list<Bytes> parts);

// A temporary folder for the files of one test, removed with them.
class TempFiles {
public:
    std::string path(const std::string& name) const;
    std::string write(const std::string& name, const Bytes& bytes) const;
    Bytes read(const std::string& name) const;
    // The names in the folder, sorted (hidden ones too).
    std::vector<std::string> names() const;

private:
    QTemporaryDir dir_;
};

// Objects built in code.  A quad of two faces, its corners with UVs.
tObject MakeQuad(const char* name, int materialA = 0, int materialB = 0);
// A sheet of n x n quads (2 n^2 faces) with UVs and uneven heights.
tObject MakeGrid(const char* name, int n, int material = 0);
// An object of three vertices and no faces.
tObject MakeFaceless(const char* name);
// `faces` faces with corners of their own: 3 x faces different corners.
tObject MakeScattered(int faces);
// An engine material with a name and optional textures.
int AddMaterial(CDirect3D& engine, const char* name, float r, float g, float b, float alpha = 1.0f,
                const char* texture = nullptr, const char* reflection = nullptr);

// A built filter (Filters/<fileName> of the build, or the module at an
// absolute path) and its entries; unloaded when destroyed.
class FilterModule {
public:
    explicit FilterModule(const std::string& fileName);
    ~FilterModule();
    FilterModule(const FilterModule&) = delete;
    FilterModule& operator=(const FilterModule&) = delete;

    QLModule module() const { return module_; }
    const std::string& modulePath() const { return path_; }
    template <typename F>
    F entry(const char* name) const;

    // Import and Export by path, with no frame and no resource modules.
    DWORD Import(const std::string& path, tObjectSet& objects, CDirect3D& engine, tUnDataSet* unrecognized = nullptr,
                 tSystemRequest request = nullptr) const;
    DWORD Export(const std::string& path, tObjectSet& objects, CDirect3D& engine, tUnDataSet* unrecognized = nullptr,
                 tSystemRequest request = nullptr) const;

private:
    std::string path_;
    QLModule module_ = nullptr;
    tFilterProc import_ = nullptr;
    tFilterProc export_ = nullptr;
};

// What Import fills and Export reads: the object set, the unrecognized data
// and the engine with its materials and texture set.
struct FilterScene {
    tObjectSet objects;
    tUnDataSet unrecognized;
    CDirect3D engine;
};
// The scene as bytes, for "nothing changed" in one comparison (texture
// search paths are not part of it).
SceneSnapshot SnapshotFilterScene(const FilterScene& scene);

// A filter beside a fake host.  The stubs answer as the serving plug-ins
// would, on a small store of their own:
//   0x8020 set parent, 0x8021 unlink, 0x8022 next child, 0x8023 get parent,
//   0x8024 is leaf, 0x8025 count children, 0x802C is parent, 0x802D is
//   ancestor; the other link codes answer 0;
//   0x8001 registers a unit (its index; a full name met again gives the
//   same index), 0x8002 removes one, 0x8003 and 0x8004 answer 0.
// Every request is recorded in requests().Calls().  Only one FilterHost may
// live at a time (it owns the one FakeHost).
class FilterHost {
public:
    struct Link {
        std::string child;
        std::optional<std::string> parent;  // none: a root link
    };
    struct Unit {
        std::string shortName, fullName;
        float factor = 1.0f;
        int flags = 0;
    };

    explicit FilterHost(const std::string& fileName);

    const FilterModule& filter() const { return filter_; }
    FilterScene& scene() { return scene_; }
    ScriptedPrompts& prompts() { return prompts_; }
    FakeHost& requests() { return requests_; }
    tSystemRequest requestFunction() const { return requests_.Function(); }

    // Import into / export from scene(), with the host's request function.
    DWORD importFile(const std::string& path);
    DWORD exportFile(const std::string& path);

    // The stubs' stores, in store order (new links first).
    std::vector<Link>& links() { return links_; }
    std::vector<Unit>& units() { return units_; }

private:
    void InstallStubs();

    FilterModule filter_;
    FilterScene scene_;
    ScriptedPrompts prompts_;
    FakeHost requests_;
    std::vector<Link> links_;
    std::vector<Unit> units_;
};

// How a test answers an export's question for the objects to write: the
// object chooser (SR_SELECT_OBJECTS) or the objects dialog
// (SR_OBJECTS_DIALOG, its record in a4).  On IDOK the objects at `select`
// are selected in the set the question carries (a2), then `answer` goes
// back.  `prompt`, when given, is the text the question must show (a3);
// `button`, when given, the dialog's button text, the dialog asking to
// select (NAV_SELECT); `check`, when given, sees each question first.
struct ExportChoice {
    DWORD request = SR_SELECT_OBJECTS;
    std::vector<int> select = {};
    uintptr_t answer = IDOK;
    const char* prompt = nullptr;
    const char* button = nullptr;
    std::function<void(const RequestCall& call)> check = {};
};
// Answers every such question of the host's filter from now on.
//   qltest::SelectOnExport(host, {.select = {0}});
//   qltest::SelectOnExport(host, {.answer = IDCANCEL});
void SelectOnExport(FilterHost& host, ExportChoice choice);

}  // namespace qltest
