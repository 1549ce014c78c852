// A 3D Studio file imported through File > Import..., then exported to a
// RenderWare .dff and to an .fce through File > Export... with the file
// type picked in the dialog.  The .3ds is built here from its chunk layout;
// the written files are read back with the filters' own readers and hold
// the imported geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/support/session.h"
#include "highstakes/fce_reader.h"
#include "liberty/rwstream_reader.h"

namespace {

using Bytes = std::vector<uint8_t>;
using e2e::FrameDump;

void Put16(Bytes& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
    Put16(b, uint16_t(v));
    Put16(b, uint16_t(v >> 16));
}
void PutFloat(Bytes& b, float f) {
    uint32_t v;
    std::memcpy(&v, &f, sizeof v);
    Put32(b, v);
}
// A chunk: id, length counting its 6-byte header, body.
Bytes Chunk(uint16_t id, const Bytes& body) {
    Bytes b;
    Put16(b, id);
    Put32(b, uint32_t(body.size() + 6));
    b.resize(6 + body.size());
    std::copy(body.begin(), body.end(), b.begin() + 6);
    return b;
}
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes b;
    for (const Bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
    return b;
}

// A tetrahedron: 4 vertices, 4 triangles, in one object "Tetra".
Bytes Tetrahedron3ds() {
    const float xyz[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const uint16_t abc[4][3] = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
    Bytes vertices;
    Put16(vertices, 4);
    for (const auto& v : xyz)
        for (float f : v) PutFloat(vertices, f);
    Bytes faces;
    Put16(faces, 4);
    for (const auto& f : abc) {
        for (uint16_t i : f) Put16(faces, i);
        Put16(faces, 0);
    }
    Bytes version;
    Put32(version, 3);
    const std::string name = "Tetra";
    Bytes object(name.begin(), name.end());
    object.push_back(0);
    object = Cat({object, Chunk(0x4100, Cat({Chunk(0x4110, vertices), Chunk(0x4120, faces)}))});
    return Chunk(0x4D4D,
                 Cat({Chunk(0x0002, version), Chunk(0x3D3D, Cat({Chunk(0x3D3E, version), Chunk(0x4000, object)}))}));
}

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The exposed control of `owner` of that class lowest in its window.
const e2e::DumpControl* Lowest(const FrameDump& d, const std::string& owner, const std::string& className) {
    const e2e::DumpControl* found = nullptr;
    for (const e2e::DumpControl& c : d.controls)
        if (c.owner == owner && c.className == className && c.exposed && (!found || c.rect.y > found->rect.y))
            found = &c;
    return found;
}

class ImportExport : public ::testing::Test {
protected:
    // In the open file dialog `title`: the type whose name starts with
    // `type` picked (when given), the path typed, Return.
    void ChooseInDialog(const std::string& title, const std::string& type, const std::string& path) {
        const unsigned long dialog = s.WaitForWindow("^" + title + "$");
        ASSERT_TRUE(dialog) << s.Report();
        s.Focus(dialog);
        FrameDump d = s.WaitForDump([&](const FrameDump& f) { return Lowest(f, title, "QLineEdit") != nullptr; });
        if (!type.empty()) {
            const e2e::DumpControl* types = Lowest(d, title, "QComboBox");
            ASSERT_TRUE(types) << s.Report();
            s.Click(types->rect.Centre().x, types->rect.Centre().y);
            e2e::Pause(500);
            s.Type(type);
            s.Key("Return");
            d = s.WaitForDump([&](const FrameDump& f) {
                const e2e::DumpControl* c = Lowest(f, title, "QComboBox");
                return c && c->text.rfind(type, 0) == 0;
            });
            ASSERT_EQ(Lowest(d, title, "QComboBox")->text.rfind(type, 0), 0u) << s.Report();
        }
        const e2e::DumpControl* name = Lowest(d, title, "QLineEdit");
        ASSERT_TRUE(name) << s.Report();
        s.Click(name->rect.Centre().x, name->rect.Centre().y);
        s.Key("ctrl+a");
        s.Type(path);
        s.Key("Return");
        ASSERT_TRUE(s.WaitForNoWindow("^" + title + "$")) << s.Report();
    }
    // A question box `title` answered with Return (its default button).
    void Answer(const std::string& title) {
        const unsigned long box = s.WaitForWindow("^" + title + "$");
        ASSERT_TRUE(box) << s.Report();
        s.WaitForSettled();
        s.Focus(box);
        s.Key("Return");
        ASSERT_TRUE(s.WaitForNoWindow("^" + title + "$")) << s.Report();
    }

    e2e::Session s{e2e::SessionOptions{{1600, 1000}}};
};

TEST_F(ImportExport, ImportedStudioFileExportedToDffAndFce) {
    const std::string source = s.Folder() + "/tetra.3ds";
    const std::string dff = s.Folder() + "/tetra.dff";
    const std::string fce = s.Folder() + "/tetra.fce";
    {
        const Bytes bytes = Tetrahedron3ds();
        std::ofstream out(source, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    ASSERT_TRUE(s.Start()) << s.Report();
    s.WaitForSettled();

    ASSERT_TRUE(s.PickMenu("File", {"Import..."})) << s.Report();
    ChooseInDialog("Open", "", source);
    s.WaitForSettled();

    ASSERT_TRUE(s.PickMenu("File", {"Export..."})) << s.Report();
    ChooseInDialog("Save As", "Grand", dff);
    Answer("Export mode:");
    s.WaitForSettled();

    ASSERT_TRUE(s.PickMenu("File", {"Export..."})) << s.Report();
    ChooseInDialog("Save As", "NFS4", fce);
    Answer("Import/Export format type:");
    Answer("Colors source");
    s.WaitForSettled();
    // The imported scene is saved, so the program quits without asking.
    s.Focus(s.MainWindow());
    s.Key("ctrl+s");
    ChooseInDialog("Save As", "", s.Folder() + "/tetra.qlm");
    ASSERT_TRUE(s.WaitForWindow("^tetra.qlm - Quillon$")) << s.Report();
    ASSERT_TRUE(s.Quit()) << s.Report();

    const rwstream::ReadResult model = rwstream::ReadModelStream(ReadBytes(dff));
    ASSERT_TRUE(model.ok) << model.error;
    size_t positions = 0, triangles = 0;
    for (const rwstream::Geometry& g : model.file.geometries) {
        positions += g.positions.size();
        triangles += g.triangles.size();
    }
    EXPECT_EQ(model.file.geometries.size(), 1u);
    EXPECT_EQ(positions, 4u);
    EXPECT_EQ(triangles, 4u);

    const fce::ReadResult car = fce::ReadCarFile(ReadBytes(fce));
    ASSERT_TRUE(car.ok) << car.error;
    size_t vertices = 0, faces = 0;
    for (const fce::Part& p : car.file.parts) {
        vertices += p.vertices.size();
        faces += p.triangles.size();
    }
    EXPECT_EQ(car.file.parts.size(), 1u);
    EXPECT_EQ(vertices, 4u);
    EXPECT_EQ(faces, 4u);
}

}  // namespace
