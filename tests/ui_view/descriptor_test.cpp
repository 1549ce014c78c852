// The view descriptor: view-type defaults, reset, the engine-state mirror
// and the check of descriptors from outside.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include <QFile>
#include <QTemporaryDir>

#include "dravel/log.h"
#include "dravel/math.h"
#include "ui/view/view_descriptor.h"
#include "ui/view/view_math.h"
#include "view_fixture.h"

namespace {

// Quiet NaN fails every ordered comparison, so a plain range test such as scale < minimum lets it
// through. The NaN and infinity rows need the mend to test for finite values as well.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One row of the mend table. The row starts from a sound descriptor of viewMode, spoil damages it,
// and expected is the complete VD_ mask the mend must return, so an extra bit fails as much as a
// missing one.
struct tMendCase {
    const char* name;
    int viewMode;
    std::function<void(qlmViewDescriptor&)> spoil;
    DWORD expected;
    // May be empty, given as nullptr in the table. Such a row checks only the returned mask and
    // that a second mend finds nothing left to do.
    std::function<void(const qlmViewDescriptor&)> check;
};

// The common starting point of the tests. It must pass the mend with mask 0, otherwise the exact
// masks in the table would pick up bits that the row's own damage did not cause. Field of view and
// image scale are set here to values the mend accepts.
qlmViewDescriptor Sound(int viewMode) {
    qlmViewDescriptor d = qltest::MakeView(viewMode);
    d.engineState.fieldOfView = 45.0f;
    d.engineState.backImageScale = 1.0f;
    return d;
}

const tDescriptorLimits kLimits{4, 3};  // 4 textures, 3 materials

}  // namespace

// Guards against a mend that is too eager: a valid descriptor must come back unchanged for each
// view type from VM_TOP to VM_USER.
TEST(ViewDescriptor, SoundDescriptorsOfEveryTypeAreLeftAlone) {
    for (int mode = VM_TOP; mode <= VM_USER; ++mode) {
        qlmViewDescriptor d = Sound(mode);
        d.backImageWidth = 256;
        d.backImageHeight = 128;
        // The highest index still allowed. With kLimits that is texture 3 of 4, but 2 of 3 in the
        // UV mapper, where the same field is checked against the number of materials.
        d.engineState.backTexture = mode == VM_UVMAPPER ? 2 : 3;
        const qlmViewDescriptor before = d;
        EXPECT_EQ(MendViewDescriptor(d, kLimits), 0u) << mode;
        // Compares the whole structure byte by byte, so a field changed without being reported in
        // the mask fails here too.
        EXPECT_EQ(std::memcmp(&d, &before, sizeof d), 0) << mode;
    }
}

TEST(ViewDescriptor, OutsideDescriptorsAreMended) {
    // Each row damages one aspect, so the mask shows which check caught it. Defaults depend on the
    // view type: a bad scale becomes 100 in Front and Top but 200 in the UV mapper.
    const std::vector<tMendCase> cases = {
        {"scale zero", VM_FRONT, [](auto& d) { d.scale = 0; }, VD_SCALE, [](auto& d) { EXPECT_EQ(d.scale, 100.0f); }},
        {"scale NaN", VM_TOP, [](auto& d) { d.scale = kNaN; }, VD_SCALE, [](auto& d) { EXPECT_EQ(d.scale, 100.0f); }},
        {"scale negative", VM_UVMAPPER, [](auto& d) { d.scale = -3; }, VD_SCALE,
         [](auto& d) { EXPECT_EQ(d.scale, 200.0f); }},
        {"scale infinite", VM_LEFT, [](auto& d) { d.scale = kInf; }, VD_SCALE, nullptr},
        {"scale denormal", VM_RIGHT, [](auto& d) { d.scale = MINFLOAT / 4; }, VD_SCALE, nullptr},
        {"offset NaN", VM_FRONT, [](auto& d) { d.offset[1] = kNaN; }, VD_OFFSET,
         [](auto& d) { EXPECT_EQ(d.offset[1], -1.5f); }},
        {"caption unterminated", VM_FRONT, [](auto& d) { std::memset(d.caption, 'A', sizeof d.caption); }, VD_CAPTION,
         [](auto& d) { EXPECT_EQ(std::strlen(d.caption), 15u); }},
        {"view type 0", VM_FRONT, [](auto& d) { d.viewMode = 0; }, VD_VIEW_TYPE,
         [](auto& d) { EXPECT_EQ(d.viewMode, VM_FRONT); }},
        {"view type 110", VM_FRONT, [](auto& d) { d.viewMode = 110; }, VD_VIEW_TYPE, nullptr},
        {"zero image height with a texture", VM_USER,
         [](auto& d) {
             // Texture 1 is inside the limit of 4, so the zero height is the only fault. The
             // result is VD_BACK_IMAGE, not VD_BACK_TEXTURE, yet the texture is still dropped to
             // -1.
             d.backImageWidth = 64;
             d.backImageHeight = 0;
             d.engineState.backTexture = 1;
         },
         VD_BACK_IMAGE, [](auto& d) { EXPECT_EQ(d.engineState.backTexture, -1); }},
        {"negative image width", VM_FRONT, [](auto& d) { d.backImageWidth = -5; }, VD_BACK_IMAGE, nullptr},
        {"huge image", VM_FRONT, [](auto& d) { d.backImageHeight = 1 << 30; }, VD_BACK_IMAGE, nullptr},
        {"image unit zero", VM_TOP, [](auto& d) { d.backImageUnit = 0; }, VD_BACK_IMAGE,
         [](auto& d) { EXPECT_EQ(d.backImageUnit, 128); }},
        {"texture index beyond the set", VM_FRONT,
         [](auto& d) {
             // A valid 64 x 64 size keeps VD_BACK_IMAGE out of the mask. Index 4 is the first one
             // past a set of 4 textures, which tests the exact edge.
             d.backImageWidth = d.backImageHeight = 64;
             d.engineState.backTexture = 4;
         },
         VD_BACK_TEXTURE, [](auto& d) { EXPECT_EQ(d.engineState.backTexture, -1); }},
        {"texture index below -1", VM_FRONT, [](auto& d) { d.engineState.backTexture = -7; }, VD_BACK_TEXTURE, nullptr},
        {"UV material beyond the list", VM_UVMAPPER, [](auto& d) { d.engineState.backTexture = 3; }, VD_BACK_TEXTURE,
         nullptr},
        {"placement scale zero", VM_USER,
         [](auto& d) {
             d.engineState.background |= BG_IMAGE_PLACED;
             d.engineState.backImageScale = 0;
         },
         VD_PLACEMENT, [](auto& d) { EXPECT_EQ(d.engineState.backImageScale, 1.0f); }},
        {"placement offset NaN", VM_FRONT, [](auto& d) { d.engineState.backImageOffset[0] = kNaN; }, VD_PLACEMENT,
         nullptr},
        {"camera eye on target", VM_3D, [](auto& d) { d.engineState.cameraFrom = d.engineState.cameraAt; }, VD_CAMERA,
         [](auto& d) { EXPECT_EQ(d.engineState.cameraFrom.z, 3.0f); }},
        {"camera NaN", VM_USER, [](auto& d) { d.engineState.cameraUp.y = kNaN; }, VD_CAMERA, nullptr},
        {"field of view 180", VM_USER, [](auto& d) { d.engineState.fieldOfView = 180; }, VD_CAMERA,
         [](auto& d) { EXPECT_EQ(d.engineState.fieldOfView, 45.0f); }},
    };
    for (const tMendCase& c : cases) {
        SCOPED_TRACE(c.name);
        qlmViewDescriptor d = Sound(c.viewMode);
        c.spoil(d);
        // The mend works in place, so the row's check below sees the repaired values in d.
        EXPECT_EQ(MendViewDescriptor(d, kLimits), c.expected);
        if (c.check) c.check(d);
        // Mended once, sound afterwards.
        EXPECT_EQ(MendViewDescriptor(d, kLimits), 0u);
        // Each mask used in the table must also give some text, since the log message is built
        // from such descriptions.
        EXPECT_FALSE(DescribeMends(c.expected).empty());
    }
}

// A spoiled descriptor handed to a real view: drawing, zooming, panning and
// the centre all stay finite and nothing hangs.
TEST(ViewDescriptor, SpoiledDescriptorLoadsIntoAViewAndStaysUsable) {
    qltest::SceneStateGuard guard;
    platform::ScriptedBackend prompts;
    // Holds a pointer to prompts and therefore has to be declared after it: locals are destroyed
    // in reverse order, so the scope ends while the backend still exists.
    platform::BackendScope scope(&prompts);
    QTemporaryDir logDir;
    const std::string log = logDir.filePath("view.log").toStdString();
    // Set before the view is made, so that mends reported while a descriptor is loaded end up in
    // this file. It lies in logDir, which is deleted with its contents at the end of the test.
    SetLogPath(log);
    CDirect3D engine;
    CScene scene;
    scene.SetBusy(0);
    viewtest::TestHost host(&scene);
    qlmViewDescriptor bad = Sound(VM_USER);
    std::memset(bad.caption, 'x', sizeof bad.caption);
    bad.scale = 0;
    bad.offset[0] = kNaN;
    bad.backImageHeight = 0;
    bad.backImageWidth = 512;
    bad.engineState.backTexture = 0;
    bad.engineState.backImageScale = kNaN;
    auto view = viewtest::MakeView(&engine, &host, bad);
    // MakeView has already been given the same bad descriptor but returns only the view. Setting
    // it once more yields the mask to check.
    const DWORD mends = view->SetDescriptor(bad);
    // Masked to the five expected groups: all of them must be present, while further bits are
    // tolerated, unlike in the table test.
    EXPECT_EQ(mends & (VD_CAPTION | VD_SCALE | VD_OFFSET | VD_BACK_IMAGE | VD_PLACEMENT),
              VD_CAPTION | VD_SCALE | VD_OFFSET | VD_BACK_IMAGE | VD_PLACEMENT);
    EXPECT_EQ(view->Caption().size(), 15);
    view->Redraw();
    // The later steps run on a Front view: zoom by wheel, zoom by key, then a pan. A NaN or zero
    // that survived the load would spread through this arithmetic into scale, offset or centre.
    view->OnViewCommand(ID_VIEW_FRONT);
    viewtest::Pointer pointer(*view);
    pointer.Wheel(200, 150, 120);
    viewtest::SendKey(*view, Qt::Key_Minus, "-");
    viewtest::SendKey(*view, Qt::Key_Left);
    const qlmViewDescriptor& d = view->Descriptor();
    EXPECT_TRUE(std::isfinite(d.scale) && d.scale > 0);
    EXPECT_TRUE(std::isfinite(d.offset[0]) && std::isfinite(d.offset[1]));
    const tPOINT2D c = view->GetViewCentre();
    EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y));
    // The rectangle always comes from the window, never from the descriptor.
    EXPECT_EQ(d.rect.right - d.rect.left, 400);
    // The mends are logged.
    QFile file(QString::fromStdString(log));
    // ASSERT rather than EXPECT, because reading from a file that did not open would only add a
    // misleading second failure.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("View descriptor mended: caption, scale, offset")) << text.constData();
    SetLogPath("");
}

TEST(ViewDescriptor, ViewTypeCommandsSetTheirDefaults) {
    qltest::SceneStateGuard guard;
    CDirect3D engine;
    CScene scene;
    scene.SetBusy(0);
    viewtest::TestHost host(&scene);
    auto view = viewtest::MakeView(&engine, &host, Sound(VM_FRONT));
    // One view-type command with the state it must leave behind. The single offset value applies
    // to both axes.
    struct Row {
        int command, mode;
        const char* caption;
        float scale, offset;
    };
    // The command ids are written as numbers, so renumbering the constants makes this test fail
    // instead of passing unnoticed.
    const Row rows[] = {{4434, VM_FRONT, "Front", 100, -1.5f},       {4435, VM_BACK, "Back", 100, -1.5f},
                        {4436, VM_TOP, "Top", 100, -1.5f},           {4437, VM_BOTTOM, "Bottom", 100, -1.5f},
                        {4438, VM_LEFT, "Left", 100, -1.5f},         {4439, VM_RIGHT, "Right", 100, -1.5f},
                        {4440, VM_UVMAPPER, "UV Mapper", 200, -0.2f}};
    for (const Row& r : rows) {
        qlmViewDescriptor d = view->Descriptor();
        // Scale 7 and offset 9 occur in none of the rows, so a default the command failed to set
        // shows up as a leftover.
        d.scale = 7;
        d.offset[0] = d.offset[1] = 9;
        view->SetDescriptor(d);
        // Written straight into the view's descriptor after SetDescriptor, so the mend cannot
        // reset the index first. The -1 expected below must then come from the command.
        view->DescriptorPointer()->engineState.backTexture = 2;
        ASSERT_TRUE(view->OnViewCommand(r.command));
        const qlmViewDescriptor& v = view->Descriptor();
        EXPECT_EQ(v.viewMode, r.mode);
        EXPECT_STREQ(v.caption, r.caption);
        EXPECT_EQ(v.scale, r.scale);
        EXPECT_EQ(v.offset[0], r.offset);
        EXPECT_EQ(v.offset[1], r.offset);
        // No mapper object in the scene: its material index is -1.
        EXPECT_EQ(v.engineState.backTexture, -1);
    }
    // 3D and User keep scale and offsets and get the default camera.
    for (int command : {ID_VIEW_3D, ID_VIEW_USER}) {
        qlmViewDescriptor d = view->Descriptor();
        d.scale = 7;
        // Differs from the default camera in x and z, so finding 0 and 3 afterwards proves that
        // the command replaced it, while the scale of 7 set beside it has to survive.
        d.engineState.cameraFrom = {5, 5, 5};
        view->SetDescriptor(d);
        view->OnViewCommand(command);
        const qlmViewDescriptor& v = view->Descriptor();
        EXPECT_EQ(v.scale, 7.0f);
        EXPECT_EQ(v.engineState.cameraFrom.z, 3.0f);
        EXPECT_EQ(v.engineState.cameraFrom.x, 0.0f);
        EXPECT_EQ(v.engineState.cameraUp.y, 1.0f);
    }
    // Depends on the loop order: ID_VIEW_USER ran last.
    EXPECT_STREQ(view->Descriptor().caption, "User View");
    // Enabled and See-Through toggle.
    view->OnViewCommand(ID_VIEW_ENABLED);
    EXPECT_FALSE(view->enabled);
    const DWORD flags = view->Descriptor().flags;
    view->OnViewCommand(ID_VIEW_SEE_THROUGH);
    // XOR leaves just the bits that changed, so this also proves that no other flag was touched.
    // For the same reason flags is a copy taken before the command, not a reference.
    EXPECT_EQ(view->Descriptor().flags ^ flags, VF_SEE_THROUGH);
    // An id the view does not handle is answered with false, in contrast to the type commands
    // above, which return true.
    EXPECT_FALSE(view->OnViewCommand(4500));
}

TEST(ViewDescriptor, ResetAndTheEngineStateMirror) {
    // Qt needs the application object before the first widget is constructed, and this test builds
    // its view directly instead of through MakeView.
    viewtest::EnsureApp();
    CDirect3D engine;
    engine.deviceFlags = 0xFF000000u | ENG_SOFTWARE;
    CQLMView view(&engine, nullptr);
    view.resize(320, 240);
    // A new view: Front, flags, unit, the engine's state.
    EXPECT_EQ(view.Descriptor().viewMode, VM_FRONT);
    EXPECT_EQ(view.Descriptor().flags, VF_DEFAULT);
    EXPECT_EQ(view.Descriptor().backImageUnit, 128);
    EXPECT_EQ(view.Descriptor().engineState.backTexture, -1);
    EXPECT_TRUE(view.enabled);
    EXPECT_FALSE(view.ready || view.active || view.input);
    EXPECT_TRUE(view.CornerRaised());

    qlmViewDescriptor d = view.Descriptor();
    d.viewMode = VM_3D;
    // Chosen against the engine's 0xFF000000 | ENG_SOFTWARE to tell the two sources apart: bits
    // inside ENG_VIEW_MASK must come from this value, all others must keep what the engine had.
    d.engineState.deviceFlags = 0x0000FFFFu;
    d.engineState.colour0 = 0x12345678;
    d.engineState.cameraFrom = {1, 2, 7};
    view.SetDescriptor(d);
    view.RestoreCameraState();
    // Only the view bits of the device flags come from the view.
    EXPECT_EQ(engine.deviceFlags, ((0xFF000000u | ENG_SOFTWARE) & ~ENG_VIEW_MASK) | (0xFFFFu & ENG_VIEW_MASK));
    EXPECT_EQ(engine.renderState.colour0, 0x12345678u);
    EXPECT_EQ(engine.renderState.cameraFrom.z, 7.0f);

    // The reset saves the engine's state first, then switches the placement off.
    engine.renderState.background = BG_IMAGE_PLACED | 0x123456;
    // The values restored above serve as old state here: colour0 has to go from 0x12345678 back to
    // 0x80FFFFFF and the camera's z from 7 to 3. The view type is kept, so it stays VM_3D and does
    // not return to the Front of a new view.
    view.ResetView();
    const qlmViewDescriptor& r = view.Descriptor();
    EXPECT_EQ(r.viewMode, VM_3D);
    EXPECT_EQ(r.engineState.cameraFrom.z, 3.0f);  // the engine's camera was reset and saved
    // Only the placement bit is gone. The colour part 0x123456, written to the engine just before
    // the reset, shows that the background was taken from the engine and not from a default.
    EXPECT_EQ(r.engineState.background, 0x123456u);
    EXPECT_EQ(r.engineState.deviceFlags, ENG_VIEW_DEFAULT);
    EXPECT_EQ(r.engineState.colour0, 0x80FFFFFFu);
    EXPECT_EQ(r.engineState.colour1, 0x80101010u);
    EXPECT_EQ(r.engineState.colour2, 0xC0808080u);
    EXPECT_EQ(r.engineState.stateByte1, 5);
    EXPECT_EQ(r.scale, 100.0f);
    EXPECT_EQ(r.flags, VF_DEFAULT);
    // The width given to resize at the start, as the rectangle follows the widget's size.
    EXPECT_EQ(r.rect.right - r.rect.left, 320);
}
