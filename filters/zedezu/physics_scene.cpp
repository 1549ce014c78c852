/*
 * Moves the physics model between its ATF and VHD text files and a hidden scene object. Reading
 * loads both texts, parses them together and builds the object; writing goes back through
 * PhysicsModelOf. The values of a point that have no place in a vertex travel in its misc flags,
 * so BuildPhysicsObject and PhysicsModelOf must agree on the slots: 0 for k, 1 for the bits of w.
 */
#include "zedezu/physics_scene.h"

#include <cstring>
#include <memory>

#include "dravel/atomic_file.h"
#include "dravel/objectset.h"
#include "dravel/paths.h"
#include "filtercommon/handover.h"
#include "filtercommon/message.h"
#include "zedezu/fff.h"
#include "zedezu/text.h"

namespace zedezu {
namespace {

constexpr const char* kOpenError = "Error opening vehicle phisics model file(s).";
constexpr DWORD kTwoSided = 2;

uint32_t FloatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}

float BitsFloat(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

std::unique_ptr<tObject> BuildPhysicsObject(const PhysicsModel& model) {
    auto object = std::make_unique<tObject>("VHD");
    const int n = int(model.points.size());
    object->vertices.Init(n, 0);
    for (int i = 0; i < n; ++i) {
        const PhysicsPoint& p = model.points[size_t(i)];
        const tPOINT scene{-fff::kUnit * p.x, fff::kUnit * p.y, -fff::kUnit * p.z};
        tNormalVertex& v = object->vertices.items[i];
        v.MakeVertex(scene, scene);
        v.SetMiscFlag(0, p.k);
        v.SetMiscFlag(1, FloatBits(p.w));
    }
    const int faces = int(model.triangles.size() / 3);
    object->faces.Init(faces, 0);
    for (int f = 0; f < faces; ++f) {
        tFace& face = object->faces.items[f];
        for (int c = 0; c < 3; ++c) {
            const uint32_t index = model.triangles[size_t(f) * 3 + size_t(c)];
            // An index outside the points falls back to vertex 0, which exists because ReadVhdFile
            // turns away a model without points.
            face.vertexIndex[c] = index < uint32_t(n) ? int(index) : 0;
        }
        face.renderFlags = kTwoSided;
    }
    object->Hide();
    return object;
}

// The ATF partner of a VHD path; found ignoring case when the exact name is
// not there (the game's files come from a case-blind system).
std::string AtfPartner(const std::string& vhdPath) {
    const std::string exact = AtfPathOf(vhdPath);
    if (ReadWholeFile(exact)) return exact;
    // When no side file is found either, the exact path is returned, so the caller's read fails
    // and shows the message.
    return FindSideFile(std::string(GetFolderPart(exact)), GetFileNamePart(exact)).value_or(exact);
}

}  // namespace

int ReadVhdFile(const std::string& vhdPath, tObjectSet& objects, QWidget* frame) {
    const std::optional<std::string> atf = ReadWholeFile(AtfPartner(vhdPath)), vhd = ReadWholeFile(vhdPath);
    if (!atf || !vhd) {
        filterkit::ShowFilterMessage(frame, kOpenError, "ATF and/or VHD file missing or already opened.", 0x40);
        return -1;
    }
    const PhysicsRead read = ReadPhysicsTexts(*atf, *vhd);
    if (!read.ok) {
        filterkit::ShowFilterMessage(frame, kOpenError, read.error.c_str(), 0x40);
        return -1;
    }
    // A model without points adds nothing and, unlike the failures above, shows no message.
    if (read.file.points.empty()) return -1;
    return HandOverObject(&objects, BuildPhysicsObject(read.file));
}

PhysicsModel PhysicsModelOf(const tObject& object) {
    PhysicsModel model;
    for (int i = 0; i < object.vertices.count; ++i) {
        const tNormalVertex& v = object.vertices.items[i];
        model.points.push_back(PhysicsPoint{-v.position.x / fff::kUnit, v.position.y / fff::kUnit,
                                            -v.position.z / fff::kUnit, BitsFloat(v.GetMiscFlag(1)), v.GetMiscFlag(0)});
    }
    for (int f = 0; f < object.faces.count; ++f)
        for (int c = 0; c < 3; ++c) model.triangles.push_back(uint32_t(object.faces.items[f].vertexIndex[c]));
    return model;
}

bool WriteVhdFile(const tObject& object, const std::string& vhdPath, QWidget* frame) {
    PhysicsTexts texts;
    std::string error;
    // Both texts are built in memory first, so a model that cannot be expressed leaves the files
    // on disk as they were.
    if (!WritePhysicsTexts(PhysicsModelOf(object), texts, error)) {
        filterkit::ShowFilterMessage(frame, kOpenError, error.c_str(), 0x40);
        return false;
    }
    // The VHD is written only once the ATF has been written.
    if (!WriteFileAtomically(AtfPathOf(vhdPath), texts.atf, error) || !WriteFileAtomically(vhdPath, texts.vhd, error)) {
        filterkit::ShowFilterMessage(frame, kOpenError, "ATF and/or VHD file already opened.", 0x40);
        return false;
    }
    return true;
}

}  // namespace zedezu
