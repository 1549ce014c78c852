// Whole vehicles: a .vht naming .gem lists, a physics pair and placed parts
// imports to its objects; the export dialog writes the same set of files,
// which import again to the same scene.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "dravel/log.h"
#include "dravel/objectset.h"
#include "sdk/requests.h"
#include "zedezu/export_dialog.h"
#include "zedezu/fff_writer.h"
#include "zedezu/vht.h"
#include "zedezu_fixture.h"

using namespace zedtest;

namespace {

// A mesh of one quad with the given texture chunk name.
Bytes QuadFile(const char* texture, float size) {
    fff::Mesh mesh;
    // The size is in file units. The fourth corner is lifted to z = size, so the two triangles do
    // not lie in one plane. Corner 1 lies on the x axis at (size, 0, 0), which the wheel test
    // relies on.
    mesh.positions = {{0, 0, 0}, {size, 0, 0}, {size, size, 0}, {0, size, size}};
    mesh.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    mesh.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh.textures = {{fff::kModeOpaque, texture}};
    fff::Run run;
    // This is an index into mesh.textures, which has the one entry given by the caller.
    run.texture = 0;
    run.env = 70;
    run.triangles = {{{0, 1, 2}, {0, 1, 2}, 0}, {{0, 2, 3}, {0, 2, 3}, 0}};
    mesh.runs = {run};
    std::vector<uint8_t> bytes;
    std::string error;
    // An ASSERT cannot be used in a function that returns a value, so a failed write is only
    // recorded here and the bytes are returned as they are.
    EXPECT_TRUE(fff::WriteMesh(mesh, bytes, error));
    return bytes;
}

// The keys mix cases and name .geo, .vhx and .pcx files, while the files written are lower-case
// .fff, .vhd and .atf. The second texture line is there to be ignored. The first two lines must
// keep their length: the cut test counts on "name Car" and its line end taking 10 bytes and
// "object Body.gem" ending at byte 25.
const char* kKeys =
    "name Car\r\nobject Body.gem\r\ninternal inter.gem\r\ncockpit dash.gem\r\nphysics car.vhx\r\n"
    "texture CAR.PCX\r\ntexture other.pcx\r\nctexture dash.pcx\r\ntextures 2 crack crack.pcx\r\n"
    "[menu]\r\nlights on\r\n[lights]\r\n"
    "front light.geo glass 10 20 30 0 0 0 1.5 1 2 3\r\n"
    "front light.geo glass -10 20 30 0 0 0 1.5 1 2 3\r\n";
// After the line ";one_wheel_is_enough" no further wheel is taken. The third line would sit on
// physics point 3, which the model of three points (0 to 2) does not have.
const char* kWheels =
    "wheel 1.0 5 5 5 2 0 0 1.0 wheel.geo\r\n;one_wheel_is_enough\r\nwheel 1.0 0 0 0 3 0 1 1.0 wheel.geo\r\n";

// The vehicle's files in `files`; with wheels or without.
void WriteVehicle(const qltest::TempFiles& files, bool wheels) {
    files.write("car.vht", ToBytes(std::string(kKeys) + (wheels ? kWheels : "")));
    // Both levels name the same shadow mesh, which is imported once. The first name carries a game
    // path that does not exist in the test folder, so the mesh has to be found by its bare name.
    files.write("body.gem", ToBytes("2 data\\vehicles\\car\\body_h.geo body_s.geo\r\n127 body_l.geo body_s.geo\r\n"));
    files.write("inter.gem", ToBytes("127 inter.geo null\r\n"));
    files.write("dash.gem", ToBytes("127 dash.geo null\r\n"));
    files.write("body_h.fff", QuadFile("L", 200));
    files.write("body_l.fff", QuadFile("L", 100));
    files.write("body_s.fff", QuadFile("L", 150));
    files.write("inter.fff", QuadFile("L", 50));
    files.write("dash.fff", QuadFile("L", 40));
    files.write("light.fff", QuadFile("data\\lights.pcx", 10));
    if (wheels) files.write("wheel.fff", QuadFile("L", 30));
    // The physics partner is found whatever the case of its name.
    files.write(wheels ? "CAR.ATF" : "car.atf", ToBytes("1\r\n0 1 2\r\n"));
    // Point 2 at (0, 100, 50) is where the wheel of kWheels is expected. The closing 0 is the
    // spring count.
    files.write("car.vhd", ToBytes("3\r\n0 0 0 1 0\r\n100 0 0 1 0\r\n0 100 50 1 0\r\n0\r\n"));
}

// The current folder, where a vehicle's import writes its log, is `folder`
// while this lives.
class InFolder {
public:
    // The name "x" is never created; its path only serves to get at the folder itself. The old
    // folder is remembered before the change. Declare this object after the TempFiles it points
    // to: it is then destroyed first, and the program has left the folder before the folder goes.
    explicit InFolder(const qltest::TempFiles& folder) : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(std::filesystem::path(folder.path("x")).parent_path());
    }
    ~InFolder() { std::filesystem::current_path(before_); }
    // A copy would restore the earlier folder a second time, at the end of its own life.
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path before_;
};

std::vector<std::string> Names(const tObjectSet& objects) {
    std::vector<std::string> names;
    for (int i = 0; i < objects.count; ++i) names.push_back(objects.objects[i].name);
    return names;
}

// Gives the first object of that name, or null. The pointer leads into the set's own array, so it
// should not be kept across a change to the set.
const tObject* Find(const tObjectSet& objects, const std::string& name) {
    for (int i = 0; i < objects.count; ++i)
        if (name == objects.objects[i].name) return &objects.objects[i];
    return nullptr;
}

}  // namespace

// The text reader is tried alone, without files on disk: it only splits lines into keys and parts,
// and the files they name need not exist.
TEST(VehicleText, KeysAndPartLines) {
    const zedezu::VehicleRead read = zedezu::ReadVehicleText(std::string(kKeys) + kWheels +
                                                             "mirrorchild m.geo x 0 0 0 0 0 0 0 0 0 0\r\n"
                                                             "child c.geo x 0 0 0 1 2 3 0 0 0 0\r\n"
                                                             "steer s.geo x 0 0 0 1 2 0 0 0 0\r\n");
    ASSERT_TRUE(read.ok);
    const zedezu::VehicleText& v = read.file;
    EXPECT_EQ(v.object, "Body.gem");
    EXPECT_EQ(v.texture, "CAR.PCX");  // the first texture line counts
    EXPECT_EQ(v.ctexture, "dash.pcx");
    std::vector<std::string> kinds;
    for (const zedezu::VehiclePart& p : v.parts) kinds.push_back(p.kind);
    // A kind that comes again gets a number, so the second front is "front1". The child line after
    // a mirrorchild is already "child1". Only one wheel is listed, because ";one_wheel_is_enough"
    // stands before the second.
    EXPECT_EQ(kinds, (std::vector<std::string>{"front", "front1", "wheel", "mirrorchild", "child1", "steer"}));
    EXPECT_EQ(v.parts[4].angles[0], 2);  // a2, a1, a3
    EXPECT_EQ(v.parts[4].angles[1], 1);
    // The steer line has nine numbers after its name and texture word, one fewer than the child
    // line, and its third angle is 0.
    EXPECT_EQ(v.parts[5].angles[2], 0);
    EXPECT_EQ(v.parts[2].i1, 2);
    EXPECT_EQ(v.parts[2].name, "wheel.geo");
    EXPECT_FALSE(zedezu::ReadVehicleText("\x12\x34\x56 encoded").ok);
}

// The .vht leads to the .gem lists, these to the meshes, and the part lines to placed copies. The
// physics object comes first, and the rest follows as body, inner and dash meshes, then the parts
// in the order of their lines.
TEST(VehicleImport, VhtGivesThePartsObjects) {
    qltest::FilterHost host("zedezu.qlf");
    qltest::TempFiles files, logs;
    const InFolder here(logs);
    WriteVehicle(files, true);
    EXPECT_EQ(host.importFile(files.path("car.vht")), 1u);
    const tObjectSet& objects = host.scene().objects;
    EXPECT_EQ(Names(objects), (std::vector<std::string>{"VHD", "(body)body_h:2", "(body)body_s{shadow}:127",
                                                        "(body)body_l:127", "(inter)inter:127", "(dash)dash:127",
                                                        "(front)light:127", "(front1)light:127", "(wheel)wheel:127"}));
    std::vector<int> hidden;
    for (int i = 0; i < objects.count; ++i) hidden.push_back(objects.objects[i].Hidden());
    // In the order of the names above, the physics object, the shadow and the lower body level are
    // hidden, so that one body shows.
    EXPECT_EQ(hidden, (std::vector<int>{1, 0, 1, 1, 0, 0, 0, 0, 0}));
    const CDirect3D& engine = host.scene().engine;
    ASSERT_EQ(engine.materials.count(), 4);
    EXPECT_STREQ(engine.materials.GetMaterialName(0), "[stock]car.png");
    EXPECT_STREQ(engine.materials.GetMaterialName(1), "[stock]dash.png");
    // The chunk name "L" stands for the vehicle's own texture: the body takes the texture line,
    // material 0, and the dash takes the ctexture line, material 1. The light names a file of its
    // own and gets material 3.
    EXPECT_EQ(Find(objects, "(dash)dash:127")->faces.items[0].materialIndex, 1);
    EXPECT_EQ(Find(objects, "(body)body_h:2")->faces.items[0].materialIndex, 0);
    EXPECT_EQ(Find(objects, "(front)light:127")->faces.items[0].materialIndex, 3);
    // The line gives (-10, 20, 30). On the way into the scene x and z change sign and y does not.
    EXPECT_EQ(GetMatrixPosition(Find(objects, "(front1)light:127")->matrix),
              (tPOINT{10 * fff::kUnit, 20 * fff::kUnit, -30 * fff::kUnit}));
    // The wheel sits on physics point 2.
    EXPECT_EQ(GetMatrixPosition(Find(objects, "(wheel)wheel:127")->matrix),
              objects.objects[0].vertices.items[2].position);
    EXPECT_TRUE(host.prompts().messages().empty());
    // Nothing is written into the vehicle's folder.
    EXPECT_EQ(files.names().size(), 13u);
}

// Every wheel line is a wheel, the second ("wheel1") and third ("wheel2")
// too: each sits on its physics point and is turned by (i3 + 0.5) * pi.
TEST(VehicleImport, EveryWheelSitsOnItsPhysicsPointTurned) {
    // The vehicle is written with its usual wheel lines first, then car.vht is replaced by one
    // without the line that ends the wheels, so all three are read.
    qltest::FilterHost host("zedezu.qlf");
    qltest::TempFiles files, logs;
    const InFolder here(logs);
    WriteVehicle(files, true);
    files.write("car.vht", ToBytes(std::string(kKeys) +
                                   "wheel 1.0 5 5 5 2 0 0 1.0 wheel.geo\r\nwheel 1.0 7 7 7 1 0 0 1.0 wheel.geo\r\n"
                                   "wheel 1.0 9 9 9 0 0 1 1.0 wheel.geo\r\n"));
    EXPECT_EQ(host.importFile(files.path("car.vht")), 1u);
    const tObjectSet& objects = host.scene().objects;
    const tObject& physics = objects.objects[0];
    ASSERT_STREQ(physics.name, "VHD");
    const tObject* wheels[3] = {Find(objects, "(wheel)wheel:127"), Find(objects, "(wheel1)wheel:127"),
                                Find(objects, "(wheel2)wheel:127")};
    // These are the fifth numbers of the three wheel lines, in order.
    const int points[3] = {2, 1, 0};
    for (int w = 0; w < 3; ++w) {
        ASSERT_NE(wheels[w], nullptr) << w;
        EXPECT_EQ(GetMatrixPosition(wheels[w]->matrix), physics.vertices.items[points[w]].position) << w;
    }
    // The quad's corners about the wheel's place: the same for wheels of one
    // i3, turned half a turn further for i3 = 1.
    auto corner = [](const tObject& o, int v) {
        // The vertices are stored where the part stands in the scene, so the matrix position is
        // taken off to compare the shape alone.
        const tPOINT at = GetMatrixPosition(o.matrix), p = o.vertices.items[v].position;
        return tPOINT{p.x - at.x, p.y - at.y, p.z - at.z};
    };
    // Equal counts are asserted first because the loop uses one index for all three wheels.
    ASSERT_EQ(wheels[1]->vertices.count, wheels[0]->vertices.count);
    ASSERT_EQ(wheels[2]->vertices.count, wheels[0]->vertices.count);
    for (int v = 0; v < wheels[0]->vertices.count; ++v) {
        const tPOINT a = corner(*wheels[0], v), b = corner(*wheels[1], v), c = corner(*wheels[2], v);
        EXPECT_LT(Dist3D(a, b), 1e-4f) << v;
        // The first wheel is turned by 0.5 pi and the third by 1.5 pi. The difference is half a
        // turn about Y, which negates x and z and keeps y.
        EXPECT_LT(Dist3D(tPOINT{-a.x, a.y, -a.z}, c), 1e-4f) << v;
    }
    // The quad's corner (30, 0, 0) in file units is (-30 * unit, 0, 0) unturned;
    // a quarter turn about Y takes it onto the Z axis.
    const tPOINT turned = corner(*wheels[1], 1);
    EXPECT_NEAR(turned.x, 0.0f, 1e-4f);
    // Only the distance along Z is checked, not the direction of the turn.
    EXPECT_NEAR(std::fabs(turned.z), 30 * fff::kUnit, 1e-4f);
}

// Single files that are missing or damaged are left out and listed in the log, and the import
// still succeeds without a box. A vehicle file that cannot be read at all is refused with a box.
// Three folders keep the vehicle, its log and the program's log apart.
TEST(VehicleImport, MissingFilesAreLoggedAndRefusedVhtsAddNothing) {
    qltest::FilterHost host("zedezu.qlf");
    qltest::TempFiles files, logs, program;
    const InFolder here(logs);
    // The log path is shared by the whole program, so it is set back below; otherwise later tests
    // would write into a folder that is gone.
    SetLogPath(program.path("program.log"));
    WriteVehicle(files, false);
    files.write("body_l.fff", ToBytes("FFF"));  // damaged
    std::remove(files.path("inter.fff").c_str());
    EXPECT_EQ(host.importFile(files.path("car.vht")), 1u);
    EXPECT_EQ(Find(host.scene().objects, "(body)body_l:127"), nullptr);
    EXPECT_TRUE(host.prompts().messages().empty());
    // The log "Zedezu.log" in the current folder, not the program's log.
    EXPECT_EQ(logs.names(), (std::vector<std::string>{"Zedezu.log"}));
    const std::string log = ToString(logs.read("Zedezu.log"));
    EXPECT_NE(log.find("\r\nThe following file is missing: inter.fff"), std::string::npos) << log;
    EXPECT_NE(log.find("\r\nThe following file is damaged: body_l.fff ("), std::string::npos) << log;
    // The damaged body_l.fff is listed once, as damaged, and not also as missing.
    EXPECT_EQ(log.find("\r\nThe following file is missing: body"), std::string::npos) << log;
    // The program's log may not have been created at all, and reading it then would fail for no
    // good reason.
    const std::string programLog = program.names().empty() ? "" : ToString(program.read("program.log"));
    EXPECT_EQ(programLog.find("inter.fff"), std::string::npos) << programLog;
    SetLogPath("");
    // The next import starts the log afresh.
    files.write("inter.fff", files.read("dash.fff"));
    files.write("body_l.fff", files.read("dash.fff"));
    EXPECT_EQ(host.importFile(files.path("car.vht")), 1u);
    // With each file now readable the log is emptied, not left with the lines of the import
    // before.
    EXPECT_EQ(ToString(logs.read("Zedezu.log")), "");

    const int before = host.scene().objects.count;
    files.write("coded.vht", ToBytes("\x01\x02\x03\x04object body.gem"));
    EXPECT_EQ(host.importFile(files.path("coded.vht")), 0u);
    EXPECT_EQ(host.importFile(files.path("none.vht")), 0u);
    ASSERT_EQ(host.prompts().messages().size(), 2u);
    EXPECT_NE(host.prompts().messages()[0].text.find("Specified file is not decoded."), std::string::npos);
    EXPECT_NE(host.prompts().messages()[1].text.find("Can not open specified file."), std::string::npos);
    EXPECT_EQ(host.scene().objects.count, before);
}

// A "Zedezu.log" that is a link is not followed: the file it names stays as
// it was, and the box says the missing files could not be listed.
TEST(VehicleImport, ALinkNamedAsTheLogIsLeftAlone) {
    qltest::FilterHost host("zedezu.qlf");
    qltest::TempFiles files, logs, elsewhere;
    const InFolder here(logs);
    WriteVehicle(files, false);
    // A missing file gives the import something to list, which is what makes it turn to the log.
    std::remove(files.path("inter.fff").c_str());
    const std::string target = elsewhere.write("precious.txt", ToBytes("keep me"));
    std::filesystem::create_symlink(target, logs.path("Zedezu.log"));
    EXPECT_EQ(host.importFile(files.path("car.vht")), 1u);
    EXPECT_EQ(ToString(elsewhere.read("precious.txt")), "keep me");
    EXPECT_TRUE(std::filesystem::is_symlink(logs.path("Zedezu.log")));
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_NE(host.prompts().messages()[0].text.find("Zedezu.log in the current folder is not a plain file"),
              std::string::npos)
        << host.prompts().messages()[0].text;
    // Failing to write the log does not undo the import: the meshes that were found are in the
    // scene.
    EXPECT_NE(Find(host.scene().objects, "(body)body_h:2"), nullptr);
}

// A folder with a vehicle's name is no vehicle: it is refused as a file
// that does not open.
TEST(VehicleImport, AFolderNamedAsAVehicleIsRefused) {
    qltest::FilterHost host("zedezu.qlf");
    qltest::TempFiles files, logs;
    const InFolder here(logs);
    ASSERT_TRUE(std::filesystem::create_directory(files.path("folder.vht")));
    EXPECT_EQ(host.importFile(files.path("folder.vht")), 0u);
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_NE(host.prompts().messages()[0].text.find("Can not open specified file."), std::string::npos);
    EXPECT_EQ(host.scene().objects.count, 0);
}

TEST(VehicleImport, AVehicleOfWhichNothingLoadsAddsNothingAndSaysSo) {
    // An object and a material are put into the scene first, so that leftovers of a failed import
    // show as a change in the counts.
    qltest::FilterHost host("zedezu.qlf");
    qltest::TempFiles files, logs;
    const InFolder here(logs);
    WriteVehicle(files, false);
    CDirect3D& engine = host.scene().engine;
    qltest::AddMaterial(engine, "Kept", 1, 1, 1, 1, "kept.png");
    tObject kept = qltest::MakeQuad("Kept");
    host.scene().objects.AddObject(&kept);
    // Textures are counted apart from materials, since an import could take back its materials and
    // still leave textures behind.
    const int textures = engine.materials.textures.GetCount();
    // Cut before the body's list is named whole ("name Car" at 8 bytes):
    // every key is missing or names no mesh.
    const std::string text = kKeys;
    // The line with "name Car" takes 10 bytes and "object Body.gem" 15 more, so the list's name is
    // whole at 25. At 24 it reads "Body.ge", which names no file.
    for (size_t n = 4; n <= 24; ++n) {
        files.write("cut.vht", ToBytes(text.substr(0, n)));
        // The boxes pile up over the loop, so each round is measured against the count before it.
        const size_t shown = host.prompts().messages().size();
        EXPECT_EQ(host.importFile(files.path("cut.vht")), 0u) << n;
        EXPECT_EQ(host.scene().objects.count, 1) << n;
        EXPECT_EQ(engine.materials.count(), 1) << n;
        EXPECT_EQ(engine.materials.textures.GetCount(), textures) << n;
        ASSERT_EQ(host.prompts().messages().size(), shown + 1) << n;
        EXPECT_EQ(host.prompts().messages().back().text,
                  "Error importing/exporting file: Can not read specified file.\nPossible caused by: no mesh or "
                  "physics model named by cut.vht could be loaded (missing and damaged files are listed in Zedezu.log)")
            << n;
    }
    // One byte more names the body's list, which loads.
    files.write("cut.vht", ToBytes(text.substr(0, 25)));
    // The last line has no line end here and is still read.
    EXPECT_EQ(host.importFile(files.path("cut.vht")), 1u);
    EXPECT_GT(host.scene().objects.count, 1);
}

// The word in brackets names the part and the number after the colon picks the slot, while
// {shadow} sends an object to the shadow side. Grouping and the dialog's rules are tried here
// without a dialog.
TEST(VehicleExport, ObjectsGroupIntoPartsAndSlots) {
    tObjectSet objects;
    for (const char* name :
         {"(body)car:2", "(body)car{shadow}:2", "(body)car_l:127", "(body)car_s{shadow}:127", "Door", "VHD"}) {
        tObject o(name);
        objects.AddObject(&o);
    }
    const std::vector<zedezu::ExportPart> parts = zedezu::GroupSceneObjects(objects);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].name, "body");
    // The numbers are the scene index plus one: the first object, index 0, is instance 1, and
    // "Door", index 4, is instance 5.
    EXPECT_EQ(parts[0].levels[0].instance, 1);
    EXPECT_EQ(parts[0].levels[0].shadow, 2);
    EXPECT_EQ(parts[0].levels[4].instance, 3);
    EXPECT_EQ(parts[0].levels[4].number, 127);
    EXPECT_EQ(parts[1].name, "door");
    EXPECT_EQ(parts[1].levels[0].instance, 5);  // no colon: slot 0
    EXPECT_EQ(parts[2].kind, zedezu::KIND_VHD);
    EXPECT_EQ(zedezu::DisplayName("(body)car_s{shadow}:127"), "car_s");
    // The pairs pin the edges of the slots: 5 is still in slot 0 and 6 is in slot 1, 126 is in
    // slot 3 and 127 in slot 4. The value -1 goes to the last slot as well.
    for (auto [n, slot] : {std::pair{4, 0}, {5, 0}, {6, 1}, {16, 2}, {64, 3}, {126, 3}, {127, 4}, {-1, 4}})
        EXPECT_EQ(zedezu::SlotOfLod(n), slot) << n;

    // The steps below build on one another: a part is chosen, then its kind is changed, then it is
    // made unavailable. A line moved up or down would be checked against another state.
    zedezu::ExportConfig config(parts);
    EXPECT_EQ(config.ListOrder(), (std::vector<int>{2, 1, 0}));
    config.ChoosePart(0);
    EXPECT_TRUE(config.Enabling(false).lod);
    EXPECT_FALSE(config.Enabling(false).instance);
    EXPECT_TRUE(config.Enabling(true).shadow);
    config.SetKind(zedezu::KIND_FFF);
    EXPECT_TRUE(config.Enabling(false).instance);
    EXPECT_FALSE(config.Enabling(true).shadow);
    config.SetAvailable(false);
    EXPECT_FALSE(config.Enabling(true).fileName);
}

// Objects of single mesh files ("()hood:127") have no part word after the
// "(": each one's first word names its own part, and each is written.
TEST(VehicleExport, ObjectsOfSingleMeshFilesAreEachTheirOwnPart) {
    // The first three names have an empty word in the brackets. Were that empty word the part's
    // name, the three would fall into one part, and hood and door would compete for the same slot.
    tObjectSet objects;
    CDirect3D engine;
    for (const char* name : {"()hood:127", "()door:127", "()roof:2", "Spoiler left"}) {
        tObject o = qltest::MakeQuad(name);
        objects.AddObject(&o);
    }
    const std::vector<zedezu::ExportPart> parts = zedezu::GroupSceneObjects(objects);
    std::vector<std::string> words;
    for (const zedezu::ExportPart& p : parts) words.push_back(p.name);
    ASSERT_EQ(words, (std::vector<std::string>{"()hood:127", "()door:127", "()roof:2", "spoiler"}));
    EXPECT_EQ(parts[0].levels[4].instance, 1);
    EXPECT_EQ(parts[1].levels[4].instance, 2);
    EXPECT_EQ(parts[2].levels[0].instance, 3);
    // The export is built in memory as a map from file name to bytes. The path is only used for
    // its title "car", which gives the name of the .vht and the folder in the lists.
    const zedezu::ExportFiles out = zedezu::BuildVehicleExport(parts, objects, engine, "/tmp/x/car.vht");
    for (const char* file : {"hood.fff", "door.fff", "roof.fff", "Spoiler left.fff"})
        EXPECT_EQ(out.files.count(file), 1u) << file;
    // The part's name becomes the list's name with the colon turned into an underscore, since a
    // colon cannot stand in a Windows file name.
    EXPECT_EQ(out.files.at("()hood_127.gem"), "127 data\\vehicles\\car\\hood.fff null\r\n");
    EXPECT_TRUE(out.notes.empty());

    // A second file of the same title keeps the first one's mesh and says so.
    tObject again = qltest::MakeGrid("()hood:2", 2);
    // This mesh differs from the quad, so a replaced hood.fff would show in the comparison below.
    objects.AddObject(&again);
    const zedezu::ExportFiles twice =
        zedezu::BuildVehicleExport(zedezu::GroupSceneObjects(objects), objects, engine, "/tmp/x/car.vht");
    EXPECT_EQ(twice.files.at("hood.fff"), out.files.at("hood.fff"));
    // The second hood has no mesh file of its own, so no list is written for it either; one would
    // point at the other object's mesh.
    EXPECT_EQ(twice.files.count("()hood_2.gem"), 0u);
    EXPECT_EQ(twice.notes, (std::vector<std::string>{"()hood:2: hood.fff is written for another object"}));
}

TEST(VehicleExport, NamesBecomeOneFileNameAndTheChosenFileTakesThePlacements) {
    tObjectSet objects;
    CDirect3D engine;
    // Both the object's name and the file name typed for the part try to climb out of the folder.
    // In each, the slashes become underscores and the dots stay, so "../../evil" gives
    // ".._.._evil" and the result is a single name.
    tObject wing = qltest::MakeQuad("(wing)../../evil:127");
    SetMatrixPosition(wing.matrix, {fff::kUnit, 0, 0});
    objects.AddObject(&wing);
    std::vector<zedezu::ExportPart> parts = zedezu::GroupSceneObjects(objects);
    parts[0].fileName = "../up";
    const zedezu::ExportFiles out = zedezu::BuildVehicleExport(parts, objects, engine, "/tmp/x/car.vht");
    std::vector<std::string> names;
    for (const auto& [name, bytes] : out.files) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{".._.._evil.fff", ".._up.gem", "car.vht"}));
    // One unit along x in the scene is -1 in the file. The zero in z is negated too, which prints
    // as -0.000.
    EXPECT_EQ(out.files.at("car.vht"), ".._.._evil -1.000 0.000 -0.000\r\n");
    EXPECT_EQ(out.files.at(".._up.gem"), "127 data\\vehicles\\car\\.._.._evil.fff null\r\n");
}

// An object without faces is left out with a note, and no list names it;
// parts that hold nothing else write nothing at all.
TEST(VehicleExport, ObjectsWithoutFacesAreLeftOutAndSaid) {
    tObjectSet objects;
    CDirect3D engine;
    // The body has a mesh, its shadow has vertices but no faces, and the third object is a part
    // with nothing else in it. They cover an empty shadow beside a good mesh and a part that is
    // empty as a whole.
    tObject body = qltest::MakeQuad("(body)car:2"), shadow("(body)car_s{shadow}:2", 3, 0), empty("NoFaces", 3, 0);
    objects.AddObject(&body);
    objects.AddObject(&shadow);
    objects.AddObject(&empty);
    const zedezu::ExportFiles out =
        zedezu::BuildVehicleExport(zedezu::GroupSceneObjects(objects), objects, engine, "/tmp/x/car.vht");
    std::vector<std::string> names;
    for (const auto& [name, bytes] : out.files) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"body.gem", "car.fff", "car.vht"}));
    // The list still has its line for level 2, with null in the shadow's place.
    EXPECT_EQ(out.files.at("body.gem"), "2 data\\vehicles\\car\\car.fff null\r\n");
    EXPECT_EQ(out.notes, (std::vector<std::string>{"(body)car_s{shadow}:2: the object has no faces",
                                                   "NoFaces: the object has no faces"}));
    // Left-out objects only add notes; the export counts as refused when nothing is left to write,
    // as below.
    EXPECT_FALSE(out.refused);

    tObjectSet faceless;
    faceless.AddObject(&empty);
    const zedezu::ExportFiles none =
        zedezu::BuildVehicleExport(zedezu::GroupSceneObjects(faceless), faceless, engine, "/tmp/x/car.vht");
    EXPECT_TRUE(none.refused);
    EXPECT_TRUE(none.files.empty());
    ASSERT_FALSE(none.notes.empty());
    // The reason for the refusal is the first note; notes on single objects may follow it.
    EXPECT_EQ(none.notes[0], "no object of the parts has faces and no physics object was chosen");
}

// A vehicle export of a scene without objects writes nothing over the older
// file and says why.
TEST(VehicleExport, NothingToWriteKeepsTheOlderFile) {
    qltest::FilterHost host("zedezu.qlf");
    qltest::TempFiles target;
    const std::string path = target.write("car.vht", ToBytes("name older\r\n"));
    // The handler runs when the export opens the dialog, and it has to be queued before
    // exportFile. It clicks the button named "1" with no part to choose.
    host.prompts().answerDialog({"IDD_ZEDEZU_EXPORT", IDOK, [](QObject* dialog) {
                                     dialog->findChild<QPushButton*>("1")->click();
                                     return IDOK;
                                 }});
    host.prompts().answer(IDOK);
    EXPECT_EQ(host.exportFile(path), 0x103u);
    EXPECT_EQ(target.names(), (std::vector<std::string>{"car.vht"}));
    EXPECT_EQ(ToString(target.read("car.vht")), "name older\r\n");
    ASSERT_EQ(host.prompts().messages().size(), 1u);
    EXPECT_EQ(host.prompts().messages()[0].text,
              "Error importing/exporting file: Nothing was written.\nPossible caused by: no object of the parts has "
              "faces and no physics object was chosen");
}

// A full round trip: import a vehicle, set up the dialog as a user would, export, then import the
// result into a second scene and compare the two. Vertices, normals, materials, hidden states and
// one texture coordinate of each face must survive.
TEST(VehicleExport, DialogWritesTheFilesThatImportAgain) {
    qltest::FilterHost host("zedezu.qlf");
    qltest::TempFiles source, target, logs;
    const InFolder here(logs);
    WriteVehicle(source, false);
    ASSERT_EQ(host.importFile(source.path("car.vht")), 1u);
    host.prompts().answerDialog({"IDD_ZEDEZU_EXPORT", IDOK, [](QObject* dialog) {
                                     auto* parts = dialog->findChild<QComboBox*>("1004");
                                     auto* kind = dialog->findChild<QComboBox*>("1005");
                                     auto* instance = dialog->findChild<QComboBox*>("1012");
                                     // The lights are single meshes: kind FFF, the object in slot 0
                                     // (list row = scene index + 1).
                                     for (auto [light, row] : {std::pair{"front", 7}, {"front1", 8}}) {
                                         const int at = parts->findText(light);
                                         parts->setCurrentIndex(at);
                                         // Qt sends activated only for a choice made by the user,
                                         // so setting the index in code has to be followed by the
                                         // signal, or the dialog would not take up the change. The
                                         // order matters: the part first, then its kind, then the
                                         // object, whose list is enabled by the kind.
                                         emit parts->activated(at);
                                         kind->setCurrentIndex(zedezu::KIND_FFF);
                                         emit kind->activated(zedezu::KIND_FFF);
                                         EXPECT_TRUE(instance->isEnabled());
                                         instance->setCurrentIndex(row);
                                         emit instance->activated(row);
                                     }
                                     const int vhd = parts->findText("vhd");
                                     EXPECT_GE(vhd, 0);
                                     parts->setCurrentIndex(vhd);
                                     emit parts->activated(vhd);
                                     auto* name = dialog->findChild<QLineEdit*>("1006");
                                     // Likewise setText does not send textEdited, so it is sent by
                                     // hand. The title "car" gives the physics files the same
                                     // names as in the source folder.
                                     name->setText("car");
                                     emit name->textEdited("car");
                                     dialog->findChild<QPushButton*>("1")->click();
                                     return IDOK;
                                 }});
    EXPECT_EQ(host.exportFile(target.path("car.vht")), 0x103u);
    // The comparison is of names only, and it holds because the source was written without wheels,
    // so its physics file is "car.atf" and not "CAR.ATF".
    EXPECT_EQ(target.names(), source.names());
    // The written .vht holds placements, not keys. Both lights come from one mesh, so both lines
    // say "light", and the positions are back in file units with the signs of the source lines.
    EXPECT_EQ(ToString(target.read("car.vht")), "light 10.000 20.000 30.000\r\nlight -10.000 20.000 30.000\r\n");
    EXPECT_EQ(ToString(target.read("body.gem")),
              "2 data\\vehicles\\car\\body_h.fff data\\vehicles\\car\\body_s.fff\r\n"
              "127 data\\vehicles\\car\\body_l.fff data\\vehicles\\car\\body_s.fff\r\n");

    // The written files with the vehicle's description import to the same scene.
    target.write("car.vht", source.read("car.vht"));
    // The second scene is filled through the same filter, so the host's scene stays as it was for
    // the comparison.
    qltest::FilterScene again;
    EXPECT_EQ(host.filter().Import(target.path("car.vht"), again.objects, again.engine), 1u);
    const tObjectSet& first = host.scene().objects;
    // Equal names in equal order are asserted first, because the loop pairs the objects by index.
    ASSERT_EQ(Names(again.objects), Names(first));
    for (int i = 0; i < first.count; ++i) {
        const tObject &a = first.objects[i], &b = again.objects.objects[i];
        EXPECT_EQ(a.Hidden(), b.Hidden()) << a.name;
        ASSERT_EQ(a.vertices.count, b.vertices.count) << a.name;
        ASSERT_EQ(a.faces.count, b.faces.count) << a.name;
        for (int v = 0; v < a.vertices.count; ++v) {
            // Positions pass through file units and back, so they are compared with a small
            // tolerance, while counts and material indices must match exactly.
            EXPECT_LT(Dist3D(a.vertices.items[v].position, b.vertices.items[v].position), 1e-4f) << a.name;
            EXPECT_LT(Dist3D(a.vertices.items[v].normal, b.vertices.items[v].normal), 1e-4f) << a.name;
        }
        for (int f = 0; f < a.faces.count; ++f) {
            EXPECT_EQ(a.faces.items[f].materialIndex, b.faces.items[f].materialIndex) << a.name;
            EXPECT_EQ(a.faces.items[f].u[1], b.faces.items[f].u[1]) << a.name;
        }
    }
}

TEST(VehicleExport, CancelWritesNothing) {
    qltest::FilterHost host("zedezu.qlf");
    qltest::TempFiles target;
    tObject body = qltest::MakeQuad("(body)car:2");
    host.scene().objects.AddObject(&body);
    // There is no handler to act on the dialog; it is simply answered with Cancel.
    host.prompts().answerDialog({"IDD_ZEDEZU_EXPORT", IDCANCEL, nullptr});
    EXPECT_EQ(host.exportFile(target.path("car.vht")), 0x103u);
    // The dialog must have been shown; without this check an export that failed earlier would also
    // leave the folder empty.
    EXPECT_EQ(host.prompts().backend().dialogs(), (std::vector<std::string>{"IDD_ZEDEZU_EXPORT"}));
    EXPECT_TRUE(target.names().empty());
}

TEST(VehicleExport, AddMakesANewSingleMeshPart) {
    qltest::FilterHost host("zedezu.qlf");
    qltest::TempFiles target;
    tObject body = qltest::MakeQuad("(body)car:2");
    host.scene().objects.AddObject(&body);
    // The request brings the prompt in a3 and a text buffer in a4. The buffer holds the suggested
    // name on entry and takes the answer in its place, so the suggestion is checked before it is
    // overwritten.
    host.requests().Respond(SR_INPUT_TEXT, [](const qltest::RequestCall& c) {
        EXPECT_STREQ(reinterpret_cast<const char*>(c.a3), "Name of the part:");
        EXPECT_STREQ(reinterpret_cast<char*>(c.a4), "part");
        std::strcpy(reinterpret_cast<char*>(c.a4), "spoiler");
        return uintptr_t(IDOK);
    });
    host.prompts().answerDialog({"IDD_ZEDEZU_EXPORT", IDCANCEL, [](QObject* dialog) {
                                     // The click runs the whole request above before it returns,
                                     // so the new part can be checked at once.
                                     dialog->findChild<QPushButton*>("1016")->click();
                                     auto* parts = dialog->findChild<QComboBox*>("1004");
                                     // The list holds the body's part and the added one, and the
                                     // added one is now chosen.
                                     EXPECT_EQ(parts->count(), 2);
                                     EXPECT_EQ(parts->currentText(), "spoiler");
                                     EXPECT_EQ(dialog->findChild<QComboBox*>("1005")->currentText(), "FFF");
                                     EXPECT_EQ(dialog->findChild<QLineEdit*>("1006")->text(), "spoiler");
                                     EXPECT_TRUE(dialog->findChild<QComboBox*>("1012")->isEnabled());
                                     // With kind FFF the object can be picked in box 1012, while
                                     // box 1014 stays disabled.
                                     EXPECT_FALSE(dialog->findChild<QComboBox*>("1014")->isEnabled());
                                     return IDCANCEL;
                                 }});
    host.exportFile(target.path("car.vht"));
    // The part was added only in the dialog; leaving with Cancel drops it and writes no file.
    EXPECT_TRUE(target.names().empty());
}
