/*
 * Loads a built filter, surrounds it with a stubbed program and supplies the files and scenes to
 * run through it. FilterHost hands its scene and the FakeHost's function to FilterModule, which
 * calls the module's own entries; requests the filter makes meanwhile come back to the responders
 * set by InstallStubs. Those responders share two stores, links_ and units_, which a test can also
 * read or fill directly. SelectOnExport adds the responder for the question of which objects to
 * write, so it must be called before the export.
 */
#include "support/filter_harness.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/module.h"
#include "sdk/navigation.h"
#include "sdk/requests.h"
#include "support/temp_folders.h"

namespace qltest {
namespace {

// Dialogs and bars of filters are widgets: the tests run with an offscreen
// application.
int gArgc = 1;
// QApplication keeps references to the argument count and array, so they are statics that outlive
// it.
char gName[] = "filter_tests";
char* gArgv[] = {gName, nullptr};
std::unique_ptr<QApplication> gApp;

class AppEnvironment : public ::testing::Environment {
public:
    // When an application already exists it is used as it is: gApp stays empty and TearDown
    // destroys nothing.
    void SetUp() override {
        if (!QApplication::instance()) gApp = std::make_unique<QApplication>(gArgc, gArgv);
    }
    // Ends the application while the test run is still winding up, not during static destruction.
    void TearDown() override { gApp.reset(); }
};
// Registered during static initialization, before the tests start. GoogleTest owns the environment
// and deletes it.
const ::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// Request codes of the parent-link and unit servers.
constexpr DWORD kSetParent = 0x8020, kUnlink = 0x8021, kNextChild = 0x8022, kGetParent = 0x8023, kIsLeaf = 0x8024,
                kCountChildren = 0x8025, kIsParent = 0x802C, kIsAncestor = 0x802D;
constexpr DWORD kUnitRegister = 0x8001, kUnitRemove = 0x8002;

// Request arguments travel as integer words; a zero word becomes a null pointer, which the stubs
// test for.
const char* Name(uintptr_t word) { return reinterpret_cast<const char*>(word); }

// A null name stands for "no parent", so it matches root links and nothing else.
bool SameParent(const std::optional<std::string>& parent, const char* name) {
    return name ? parent && *parent == name : !parent;
}

std::optional<std::string> ParentOf(const char* name) { return name ? std::optional<std::string>(name) : std::nullopt; }

}  // namespace

Bytes U8s(std::initializer_list<uint8_t> values) { return Bytes(values); }
// Shifts give the same byte order on every machine: 0x1234 becomes 34 12.
Bytes U16(uint16_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }
Bytes U32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
Bytes F32(float v) {
    uint32_t bits;
    // Copies the bit pattern without converting the value: 1.0f becomes 00 00 80 3F.
    std::memcpy(&bits, &v, 4);
    return U32(bits);
}
Bytes Text(const std::string& s) {
    Bytes b(s.begin(), s.end());
    b.push_back(0);
    return b;
}
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) Append(out, p);
    return out;
}

// ---- files ----

std::string TempFiles::path(const std::string& name) const {
    return dir_.filePath(QString::fromStdString(name)).toStdString();
}
// Replaces an older file of that name. The file is closed when f goes out of scope, so its bytes
// are written out before the caller uses the path.
std::string TempFiles::write(const std::string& name, const Bytes& bytes) const {
    QFile f(QString::fromStdString(path(name)));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << name;
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return path(name);
}
// A file that can't be opened and an empty file both give an empty result; names() tells them
// apart.
Bytes TempFiles::read(const std::string& name) const {
    QFile f(QString::fromStdString(path(name)));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArray all = f.readAll();
    return Bytes(all.begin(), all.end());
}
std::vector<std::string> TempFiles::names() const {
    std::vector<std::string> out;
    const QStringList entries =
        QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries) out.push_back(e.toStdString());
    // Sorted by bytes, so that expected lists don't depend on the order QDir chooses.
    std::sort(out.begin(), out.end());
    return out;
}

// ---- scenes ----

tObject MakeFaceless(const char* name) {
    tObject o(name, 3, 0);
    for (int i = 0; i < 3; ++i) o.vertices.items[i].MakeVertex({float(i), 0, float(i % 2)}, {0, 1, 0});
    return o;
}

tObject MakeScattered(int faces) {
    tObject o("Scattered", 3 * faces, faces);
    // x counts up with i, so no two corners share a position and a format that merges equal
    // vertices can't shrink the object. For example, 21,846 faces give 65,538 corners, just past a
    // 16-bit index.
    for (int i = 0; i < 3 * faces; ++i) o.vertices.items[i].MakeVertex({float(i), float(i % 3), 0}, {0, 1, 0});
    for (int f = 0; f < faces; ++f) o.faces.items[f].MakeFace(3 * f, 3 * f + 1, 3 * f + 2);
    return o;
}

tObject MakeQuad(const char* name, int materialA, int materialB) {
    tObject o(name);
    o.vertices.AddVertex(tPOINT{0, 0, 0}, tPOINT{0, 1, 0});
    o.vertices.AddVertex(tPOINT{2, 0, 0}, tPOINT{0, 1, 0});
    o.vertices.AddVertex(tPOINT{2, 0, 4}, tPOINT{0, 1, 0});
    // The raised fourth corner keeps the quad from being flat, so its two faces lie in different
    // planes.
    o.vertices.AddVertex(tPOINT{0, 1.5f, 4}, tPOINT{0, 1, 0});
    const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 0.5f, 0.5f};
    // Both faces use the diagonal from 0 to 2. UVs are looked up by corner: the second face gets u
    // 0, 1, 0 and v 0, 0.5, 0.5.
    const int corners[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (int f = 0; f < 2; ++f) {
        tFace face;
        face.MakeFace(corners[f][0], corners[f][1], corners[f][2]);
        for (int c = 0; c < 3; ++c) {
            face.u[c] = us[corners[f][c]];
            face.v[c] = vs[corners[f][c]];
        }
        face.materialIndex = f == 0 ? materialA : materialB;
        o.faces.AddFace(face);
    }
    return o;
}

tObject MakeGrid(const char* name, int n, int material) {
    tObject o(name);
    // Makes (n + 1) x (n + 1) vertices row by row; n = 2 gives 9 vertices and 8 faces. The
    // remainder by 5 keeps the heights between 0 and 1 in steps of 0.25, the same on every run.
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            o.vertices.AddVertex(tPOINT{float(i), float((i * 7 + j * 3) % 5) * 0.25f, float(j)}, tPOINT{0, 1, 0});
    auto at = [n](int i, int j) { return j * (n + 1) + i; };
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const int quad[2][3] = {{at(i, j), at(i + 1, j), at(i + 1, j + 1)},
                                    {at(i, j), at(i + 1, j + 1), at(i, j + 1)}};
            for (auto& c : quad) {
                tFace face;
                face.MakeFace(c[0], c[1], c[2]);
                for (int k = 0; k < 3; ++k) {
                    // Column and row are recovered from the vertex index, undoing at(): for n = 2,
                    // vertex 7 is column 1 of row 2, so u = 0.5 and v = 1. This holds only while
                    // the vertices are added row by row.
                    const int vi = c[k];
                    face.u[k] = float(vi % (n + 1)) / float(n);
                    face.v[k] = float(vi / (n + 1)) / float(n);
                }
                face.materialIndex = material;
                o.faces.AddFace(face);
            }
        }
    }
    return o;
}

int AddMaterial(CDirect3D& engine, const char* name, float r, float g, float b, float alpha, const char* texture,
                const char* reflection) {
    return engine.CreateMaterial({.r = r,
                                  .g = g,
                                  .b = b,
                                  .alpha = alpha,
                                  .power = 10,
                                  .primary = texture,
                                  .reflection = reflection,
                                  .name = name,
                                  .flags = 0,
                                  .alphaKind = 1});
}

SceneSnapshot SnapshotFilterScene(const FilterScene& scene) {
    return Snapshot(&scene.objects, nullptr, &scene.unrecognized, &scene.engine.materials);
}

// ---- the filter module ----

FilterModule::FilterModule(const std::string& fileName)
    : path_(!fileName.empty() && fileName[0] == '/' ? fileName : builtProgramFolder() + "Filters/" + fileName) {
    std::string error;
    module_ = platform::loadModule(path_, error);
    // A failed load is reported here but doesn't stop the constructor: both entries stay null, and
    // a later Import or Export adds its own failure and answers 0.
    EXPECT_NE(module_, nullptr) << error;
    import_ = entry<tFilterProc>(ql_export::Import);
    export_ = entry<tFilterProc>(ql_export::Export);
}
// FilterHost declares its filter first, so it is destroyed last and the module stays loaded while
// the scene and the stubs are taken down. Pointers got from entry() are dead after this.
FilterModule::~FilterModule() {
    if (module_) platform::unloadModule(module_);
}
template <typename F>
F FilterModule::entry(const char* name) const {
    return module_ ? platform::moduleExportAs<F>(module_, name) : nullptr;
}
// The template's body is visible only in this source, so other sources can link just the types
// instantiated here. A further procedure type needs a line of its own.
template tIndexWordProc FilterModule::entry<tIndexWordProc>(const char*) const;
template tIndexTextProc FilterModule::entry<tIndexTextProc>(const char*) const;
template tFilterProc FilterModule::entry<tFilterProc>(const char*) const;

DWORD FilterModule::Import(const std::string& path, tObjectSet& objects, CDirect3D& engine, tUnDataSet* unrecognized,
                           tSystemRequest request) const {
    if (!import_) {
        ADD_FAILURE() << path_ << " has no Import";
        return 0;
    }
    return import_(path.c_str(), nullptr, &objects, unrecognized, &engine, request, nullptr, module_);
}
DWORD FilterModule::Export(const std::string& path, tObjectSet& objects, CDirect3D& engine, tUnDataSet* unrecognized,
                           tSystemRequest request) const {
    if (!export_) {
        ADD_FAILURE() << path_ << " has no Export";
        return 0;
    }
    return export_(path.c_str(), nullptr, &objects, unrecognized, &engine, request, nullptr, module_);
}

// ---- the fake host ----

FilterHost::FilterHost(const std::string& fileName) : filter_(fileName) { InstallStubs(); }

DWORD FilterHost::importFile(const std::string& path) {
    return filter_.Import(path, scene_.objects, scene_.engine, &scene_.unrecognized, requestFunction());
}
DWORD FilterHost::exportFile(const std::string& path) {
    return filter_.Export(path, scene_.objects, scene_.engine, &scene_.unrecognized, requestFunction());
}

void FilterHost::InstallStubs() {
    // Finds the newest link of a child, since set parent inserts at the front. A null name finds
    // nothing.
    auto firstOf = [this](const char* child) {
        return std::find_if(links_.begin(), links_.end(), [child](const Link& l) { return child && l.child == child; });
    };
    // These blanket answers must come first: Respond replaces the responder of a code, so run
    // later they would wipe out the particular stubs below.
    for (DWORD code = SR_LINKS_FIRST; code <= SR_LINKS_LAST; ++code)
        requests_.Respond(code, [](const RequestCall&) -> uintptr_t { return 0; });
    for (DWORD code = SR_UNITS_FIRST; code <= SR_UNITS_LAST; ++code)
        requests_.Respond(code, [](const RequestCall&) -> uintptr_t { return 0; });

    // Takes the child in a4 and the parent in a5, null making a root link. Repeating the present
    // parent leaves the link in its place, but a new parent moves it to the front: with A and then
    // B linked the store reads B, A, and after A gets another parent it reads A, B.
    requests_.Respond(kSetParent, [this, firstOf](const RequestCall& c) -> uintptr_t {
        const char* child = Name(c.a4);
        if (!child) return 0;
        auto it = firstOf(child);
        if (it != links_.end()) {
            if (SameParent(it->parent, Name(c.a5))) return 0;
            links_.erase(it);
        }
        links_.insert(links_.begin(), Link{child, ParentOf(Name(c.a5))});
        return 0;
    });
    // Both child and parent must match, so naming the wrong parent removes nothing.
    requests_.Respond(kUnlink, [this](const RequestCall& c) -> uintptr_t {
        const char* child = Name(c.a4);
        auto it = std::find_if(links_.begin(), links_.end(), [&](const Link& l) {
            return child && l.child == child && SameParent(l.parent, Name(c.a5));
        });
        if (it != links_.end()) links_.erase(it);
        return 0;
    });
    // Walks the children of a5 with the name at a4 as the cursor; null starts the walk. With B, A
    // in the store under one parent, the calls give B, then A, then 1 with null. The position is
    // found by name each time, so unlinking the current child in mid-walk ends the walk at the
    // next call.
    requests_.Respond(kNextChild, [this](const RequestCall& c) -> uintptr_t {
        char** previous = reinterpret_cast<char**>(c.a4);
        if (!previous) return 1;
        bool take = *previous == nullptr;
        for (const Link& l : links_) {
            if (!SameParent(l.parent, Name(c.a5))) continue;
            if (take) {
                // The cursor passes between filter and stub through free and strdup, so what the
                // caller stores there must be null or come from malloc.
                std::free(*previous);
                *previous = ::strdup(l.child.c_str());
                return 0;
            }
            // Set when this link is the last one given out, so the next link under the same parent
            // is taken.
            take = l.child == *previous;
        }
        // The end of the walk: NULL is stored without freeing, as lineage does;
        // the last name stays the caller's to free.
        *previous = nullptr;
        return 1;
    });
    // Answers 0 for a linked child, with a null name when it is a root, and 1 when the child has
    // no link. The caller must start with null or a malloc'd string at a5, as it is freed before
    // being replaced.
    requests_.Respond(kGetParent, [this, firstOf](const RequestCall& c) -> uintptr_t {
        char** out = reinterpret_cast<char**>(c.a5);
        if (!out) return 1;
        auto it = firstOf(Name(c.a4));
        if (it == links_.end()) {
            *out = nullptr;
            return 1;
        }
        std::free(*out);
        *out = it->parent ? ::strdup(it->parent->c_str()) : nullptr;
        return 0;
    });
    requests_.Respond(kIsLeaf, [this](const RequestCall& c) -> uintptr_t {
        const char* name = Name(c.a5);
        if (!name) return 1;
        // An empty parent never equals a name, so root links don't count. A name the store doesn't
        // know is a leaf too.
        return std::none_of(links_.begin(), links_.end(), [name](const Link& l) { return l.parent == name; });
    });
    // A null parent counts the root links.
    requests_.Respond(kCountChildren, [this](const RequestCall& c) -> uintptr_t {
        return uintptr_t(std::count_if(links_.begin(), links_.end(),
                                       [&](const Link& l) { return SameParent(l.parent, Name(c.a5)); }));
    });
    requests_.Respond(kIsParent, [this](const RequestCall& c) -> uintptr_t {
        const char* child = Name(c.a4);
        return child && std::any_of(links_.begin(), links_.end(), [&](const Link& l) {
                   return l.child == child && SameParent(l.parent, Name(c.a5));
               });
    });
    // Climbs from the child in a4 by its parents. With C under B and B under the root A, asking
    // for A from C passes B and answers 1; C is not its own ancestor. A null ancestor asks whether
    // the climb ends at a root link, and a parent without a link of its own ends it with 0.
    requests_.Respond(kIsAncestor, [this, firstOf](const RequestCall& c) -> uintptr_t {
        const char* ancestor = Name(c.a5);
        auto it = firstOf(Name(c.a4));
        // A loop in the store ends the walk after as many steps as there are links.
        for (size_t steps = 0; it != links_.end() && steps <= links_.size(); ++steps) {
            if (!it->parent) return ancestor == nullptr;
            if (ancestor && *it->parent == ancestor) return 1;
            it = firstOf(it->parent->c_str());
        }
        return 0;
    });

    // The full name alone identifies a unit. Registering it again returns the first index and
    // leaves the stored short name, factor and flags as they were.
    requests_.Respond(kUnitRegister, [this](const RequestCall& c) -> uintptr_t {
        const std::string fullName = Name(c.a3) ? Name(c.a3) : "";
        for (size_t i = 0; i < units_.size(); ++i)
            if (units_[i].fullName == fullName) return i;
        Unit unit;
        unit.shortName = Name(c.a2) ? Name(c.a2) : "";
        unit.fullName = fullName;
        // Factor and flags come by pointer; a null one keeps the default of 1 or 0.
        if (c.a4) unit.factor = *reinterpret_cast<const float*>(c.a4);
        if (c.a5) unit.flags = *reinterpret_cast<const int*>(c.a5);
        units_.push_back(unit);
        return units_.size() - 1;
    });
    requests_.Respond(kUnitRemove, [this](const RequestCall& c) -> uintptr_t {
        const int* index = reinterpret_cast<const int*>(c.a4);
        // Later units move down by one: with three units, removing index 1 turns the former index
        // 2 into 1.
        if (index && *index >= 0 && size_t(*index) < units_.size()) units_.erase(units_.begin() + *index);
        return 0;
    });
}

void SelectOnExport(FilterHost& host, ExportChoice choice) {
    // Read before the choice is moved into the responder, which keeps it after this call returns.
    // The texts at prompt and button are held as pointers only, so they must live as long as
    // questions may come.
    const DWORD request = choice.request;
    host.requests().Respond(request, [choice = std::move(choice)](const RequestCall& call) -> uintptr_t {
        if (choice.prompt) {
            EXPECT_STREQ(reinterpret_cast<const char*>(call.a3), choice.prompt);
        }
        // Reads a4 as a dialog record, so `button` belongs only with SR_OBJECTS_DIALOG.
        if (choice.button) {
            const auto* record = reinterpret_cast<const tObjectsDialogRecord*>(call.a4);
            EXPECT_STREQ(record->buttonText, choice.button);
            EXPECT_EQ(record->action, NAV_SELECT);
        }
        // Runs before the selection below, so it sees the set as the filter sent it.
        if (choice.check) choice.check(call);
        // Any other answer leaves the set untouched. Selecting adds to what is already selected,
        // and the indices aren't checked against the set, so the caller must give ones that exist
        // in it.
        if (choice.answer == uintptr_t(IDOK)) {
            auto* objects = reinterpret_cast<tObjectSet*>(call.a2);
            for (int i : choice.select) objects->objects[i].Select();
        }
        return choice.answer;
    });
}

}  // namespace qltest
