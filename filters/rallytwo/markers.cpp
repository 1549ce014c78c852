/*
 * Turns the dummies and cameras of a companion file into marker objects in the scene, and gathers
 * them from the scene again for writing. The object names are the link between the two directions:
 * AddCinMarkers puts a two-letter code after "Dummy:" or "Camera:", and BuildCinFile finds the
 * kind or the camera by that code. Positions change between 16.16 and float on the way, and a
 * dummy's centre also changes its axis order.
 */
#include "rallytwo/markers.h"

#include <cctype>
#include <cstring>

#include "dravel/objectset.h"
#include "fennick/direct3d.h"
#include "filtercommon/handover.h"
#include "filtercommon/marker.h"
#include "filtercommon/text.h"
#include "sdk/requests.h"

using filterkit::LowerCase;

namespace rallytwo {
namespace {

struct GlowMaterial {
    const char* name;
    const char* texture;
};
constexpr GlowMaterial kGlows[4] = {{"Red Glow", "r_glow.tga"},
                                    {"White Glow", "w_glow.tga"},
                                    {"Orange Glow", "o_glow.tga"},
                                    {"Exhaust", "exhaust.tga"}};
constexpr const char* kCameraCodes[cin::CAMERA_COUNT] = {"HO", "BU", "RE"};
constexpr float kCameraRadius = 0.05f;
// The code of a first dummy whose kind is not in the table.
constexpr const char* kUnknownCode = "??";
constexpr double kFixed = 65536.0;

// Converts to 16.16, dropping what is below one step: 1.5 gives 98304. Values outside the range,
// from 32768 up or -32768 down, stop at the limits, because casting them to int32_t would be
// undefined. The negated tests also catch NaN, which gives INT32_MIN.
int32_t Fixed(float v) {
    const double scaled = double(v) * kFixed;
    if (!(scaled > -2147483648.0)) return INT32_MIN;
    if (!(scaled < 2147483647.0)) return INT32_MAX;
    return int32_t(scaled);
}

void AddLinked(tObjectSet& objects, std::unique_ptr<tObject> marker, const std::string& parent,
               tSystemRequest request) {
    // The marker is given away here, so its name is read from the set afterwards. Without a
    // request function, a parent name or a valid index it is not linked to a parent.
    const int index = HandOverObject(&objects, std::move(marker));
    if (!request || parent.empty() || index < 0) return;
    request(SR_HIER_SET_PARENT, reinterpret_cast<uintptr_t>(&objects), 0,
            reinterpret_cast<uintptr_t>(objects.objects[index].name), reinterpret_cast<uintptr_t>(parent.c_str()));
}

}  // namespace

void AddCinMarkers(const cin::File& file, tObjectSet& objects, CDirect3D& engine, const std::string& parent,
                   tSystemRequest request) {
    int glow[4];
    for (int i = 0; i < 4; ++i)
        glow[i] = engine.CreateMaterial({.r = 0,
                                         .g = 0,
                                         .b = 0,
                                         .specular = 1.0f,
                                         .power = 100.0f,
                                         .primary = kGlows[i].texture,
                                         .name = kGlows[i].name,
                                         .flags = 3,
                                         .ops = {D3DTOP_ADD, D3DTOP_DISABLE, D3DTOP_DISABLE, D3DTOP_DISABLE},
                                         .alphaKind = 1,
                                         .alphaFunc = D3DCMP_GREATEREQUAL});
    // Code and material live outside the loop, so a dummy of an unknown kind takes those of the
    // dummy before it.
    std::string code = kUnknownCode;
    int material = 0;
    for (const cin::Dummy& d : file.dummies) {
        if (const cin::KindInfo* k = cin::FindKind(d.kind)) {
            code = k->code;
            // A known kind whose material name is not among the glows gets material 0, not the
            // previous dummy's.
            material = 0;
            for (int i = 0; i < 4; ++i)
                if (std::strcmp(kGlows[i].name, k->material) == 0) material = glow[i];
        }
        const std::string name = "Dummy:" + code;
        AddLinked(
            objects,
            MakeMarkerObject(float(d.centre[2] / kFixed), float(d.centre[1] / kFixed), float(d.centre[0] / kFixed),
                             float(d.size / (2 * kFixed)), name.c_str(), 1, material),
            parent, request);
    }
    for (int c = 0; c < cin::CAMERA_COUNT; ++c) {
        const auto& p = file.cameras[size_t(c)];
        const std::string name = std::string("Camera:") + kCameraCodes[c];
        AddLinked(objects,
                  MakeMarkerObject(float(p[0] / kFixed), float(p[1] / kFixed), float(p[2] / kFixed), kCameraRadius,
                                   name.c_str(), 1, 0),
                  parent, request);
    }
}

// Walks all objects in scene order, which becomes the order of the dummies. A camera without an
// object stays at 0, 0, 0, and of two objects with the same camera code the later one counts.
cin::File BuildCinFile(const tObjectSet& objects) {
    cin::File file;
    uint16_t kind = 0;
    for (int i = 0; i < objects.count; ++i) {
        const tObject& o = objects.objects[i];
        const std::string name = LowerCase(o.name);
        const tPOINT at = GetMatrixPosition(o.matrix);
        if (name.rfind("dummy", 0) == 0) {
            // The code follows the six characters of "dummy:". A shorter name or an unknown code
            // still yields a dummy, with the kind of the one before it, or 0 for the first.
            const std::string code = name.size() >= 8 ? name.substr(6, 2) : std::string();
            for (const cin::KindInfo& k : cin::kKinds)
                if (LowerCase(k.code) == code) kind = k.kind;
            tPOINT max, min;
            o.GetMaxMinPoints(&max, &min);
            cin::Dummy d;
            d.centre = {Fixed(at.z), Fixed(at.y), Fixed(at.x)};
            // The mean of the three extents: 1, 2 and 3 give 2.0, stored as 131072.
            d.size = Fixed(((max.x - min.x) + (max.y - min.y) + (max.z - min.z)) / 3.0f);
            // Taken from the float, since a Z of 0.00001 is above 0 but becomes 0 in 16.16.
            d.inFront = at.z > 0;
            d.kind = kind;
            file.dummies.push_back(d);
        } else if (name.rfind("camera", 0) == 0 && name.size() >= 9) {
            const std::string code = name.substr(7, 2);
            // An unknown camera code matches nothing, and the object is passed over.
            for (int c = 0; c < cin::CAMERA_COUNT; ++c)
                if (LowerCase(kCameraCodes[c]) == code)
                    file.cameras[size_t(c)] = {Fixed(at.x), Fixed(at.y), Fixed(at.z)};
        }
    }
    return file;
}

}  // namespace rallytwo
