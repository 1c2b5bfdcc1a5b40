// The 3D pass, checked on pixels of known places in the drawn frame.

#include <gtest/gtest.h>

#include <vector>

#include "SceneKit.h"
#include "engine/ParticleSystem.h"

namespace WindowTests {
namespace {

// Green and blue are limited relative to red, so a shaded red still passes. 0xe03030 is about
// 0.88, 0.19, 0.19; at half brightness 0.44 and 0.09 still fit.
bool IsRed(Color c) {
    return c.r > 0.35f && c.g < c.r * 0.55f && c.b < c.r * 0.55f;
}
bool IsYellow(Color c) {
    return c.r > 0.45f && c.g > 0.35f && c.b < c.g * 0.5f;
}
// kFloor has a saturation of about 0.09 and passes while lit well enough; kBackground fails on
// both its saturation of 0.43 and its red of 0.2.
bool IsFloor(Color c) {
    return Saturation(c) < 0.2f && c.r > 0.45f;
}

struct CameraCase {
    const char* name;
    Vec3 position;
    Vec3 euler;
    float fov;
};
// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const CameraCase& c, std::ostream* os) {
    *os << c.name;
}

class SceneRender : public WindowTest, public ::testing::WithParamInterface<CameraCase> {};

// A red wall, a yellow unit and the floor show where the camera projects them, for several
// camera poses and fields of view (a renderer ignoring the camera fails most of them).
TEST_P(SceneRender, WallUnitAndFloorAppearWhereTheyProject) {
    const CameraCase& c = GetParam();
    Camera& cam = AddCamera(c.position, c.euler, c.fov);
    AddFloor();
    // The box is 0.5 deep and centred on z = 3, so the face towards the cameras lies at z = 2.75,
    // the depth probed below.
    AddMesh("Wall", Mesh::Box({4, 2, 0.5f}), {0, 1, 3}, Mat(ShaderKind::Lit, Color::Hex(0xe03030)));
    AddUnit({-2.5f, 0, 0}, 180, ModelKind::HiderBody, Color::Hex(0xffd020));
    Frames(2);

    EXPECT_TRUE(IsRed(PixelAtWorld(cam, {0, 1, 2.75f}))) << "wall face";
    EXPECT_TRUE(IsYellow(PixelAtWorld(cam, {-2.5f, 0.62f, -0.3f}))) << "unit torso";
    EXPECT_TRUE(IsFloor(PixelAtWorld(cam, {-0.5f, 0, -3}))) << "open floor";
    // Outside the floor the camera background stays.
    const Color sky = Window::ReadPixel(Window::Width() / 2, Window::Height() - 2);
    EXPECT_LT(Distance(sky, kBackground), 0.02f);
}

// The lambda turns each case's name into the test's suffix, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cameras, SceneRender,
                         ::testing::Values(CameraCase{"HighBehind", {0, 12, -10}, {50, 0, 0}, 50},
                                           CameraCase{"LowWide", {0, 5, -9}, {25, 0, 0}, 70},
                                           CameraCase{
                                               "FromTheLeftNarrow", {-8, 10, -8}, {40, 40, 0}, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, DisabledOrInactiveRenderersAreNotDrawn) {
    Camera& cam = AddCamera({0, 12, -10}, {50, 0, 0});
    AddFloor();
    MeshRenderer& wall = AddMesh("Wall", Mesh::Box({4, 2, 0.5f}), {0, 1, 3},
                                 Mat(ShaderKind::Lit, Color::Hex(0xe03030)));
    SkinnedMeshRenderer& unit =
        AddUnit({-2.5f, 0, 0}, 180, ModelKind::HiderBody, Color::Hex(0xffd020));
    // Two separate switches are covered: the wall's renderer is disabled, while the unit's whole
    // object is made inactive.
    wall.SetEnabled(false);
    unit.GetGameObject().SetActive(false);
    Frames();
    EXPECT_FALSE(IsRed(PixelAtWorld(cam, {0, 1, 2.75f})));
    EXPECT_FALSE(IsYellow(PixelAtWorld(cam, {-2.5f, 0.62f, -0.3f})));
    // Showing the wall again proves that the probe point was right and that the flag alone had
    // hidden it.
    wall.SetEnabled(true);
    Frames();
    EXPECT_TRUE(IsRed(PixelAtWorld(cam, {0, 1, 2.75f})));
}

TEST_F(WindowTest, CullingMaskHidesLayers) {
    Camera& cam = AddCamera({0, 12, -10}, {50, 0, 0});
    AddFloor();
    MeshRenderer& wall = AddMesh("Wall", Mesh::Box({4, 2, 0.5f}), {0, 1, 3},
                                 Mat(ShaderKind::Lit, Color::Hex(0xe03030)));
    wall.GetGameObject().SetLayer(5);
    // Clears bit 5 and leaves the other 31 layers visible.
    cam.SetCullingMask(~(1u << 5));
    Frames();
    EXPECT_FALSE(IsRed(PixelAtWorld(cam, {0, 1, 2.75f})));
}

// The screen rows a lit character covers, looking at it from the side. Its blob shadow
// is darker than the backdrop and does not count.
struct Silhouette {
    // Rows count upwards from the bottom of the window, and -1 means nothing was covered. The mask
    // is row by row, at y * width + x, so two masks compare only at the same window size.
    int top = -1, bottom = -1, pixels = 0;
    std::vector<bool> mask;
};
float Luminance(Color c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}
// A pixel counts when it is at least 0.08 brighter than the backdrop: kBackground has a luminance
// of about 0.25, so the limit is near 0.33. Rows are scanned upwards, so the first hit fixes the
// bottom and the last one leaves the top.
Silhouette Measure(Color backdrop) {
    Silhouette s;
    const int w = Window::Width(), h = Window::Height();
    s.mask.assign(size_t(w) * h, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color c = Window::ReadPixel(x, y);
            if (Luminance(c) < Luminance(backdrop) + 0.08f) continue;
            s.mask[size_t(y) * w + x] = true;
            ++s.pixels;
            if (s.bottom < 0) s.bottom = y;
            s.top = y;
        }
    return s;
}

// Over the pixels of the last frame that `s` covers.
float MeanSaturation(const Silhouette& s) {
    const int w = Window::Width();
    double sum = 0;
    // Turns the mask index back into a pixel: with a width of 540, index 1085 is x = 5, y = 2.
    for (size_t i = 0; i < s.mask.size(); ++i)
        if (s.mask[i]) sum += Saturation(Window::ReadPixel(int(i % w), int(i / w)));
    return s.pixels ? float(sum / s.pixels) : 0.0f;
}

class CharacterRender : public WindowTest {
  protected:
    // A plain backdrop with no floor: everything that is not background is the character.
    Silhouette Draw(ModelKind model, const char* state, MaterialList extra = {}) {
        // A test may call Draw several times, so each call starts from an empty runtime and
        // installs the window again after the reset.
        Runtime::Reset();
        Window::Install();
        scene_ = &SceneManager::CreateScene("Characters");
        auto* go = GameObject::Create("Camera", scene_);
        // A yaw of 90 degrees looks level along +x, so a unit left unrotated is seen from the side
        // and its screen height follows its real height.
        go->GetTransform().SetPosition({-8, 1, -0.5f});
        go->GetTransform().SetEulerAngles({0, 90, 0});
        auto* cam = go->AddComponent<Camera>();
        cam->SetFieldOfView(30);
        cam->SetBackgroundColor(kBackground);
        auto* unit = GameObject::Create("Unit", scene_);
        auto* r = unit->AddComponent<SkinnedMeshRenderer>();
        r->SetModel(model);
        auto body = Mat(ShaderKind::Character, Color::Hex(0x30a0ff));
        body->secondaryColor = Color::Hex(0x30a0ff);
        MaterialList list{body};
        list.insert(list.end(), extra.begin(), extra.end());
        r->SetMaterials(list);
        Animate(*unit, state);
        Frames(40);  // long enough to have fallen
        return Measure(kBackground);
    }
    // Hides the base's private pointer. The inherited Add helpers still use the base's scene, made
    // before Draw's reset, so they must not be called after Draw.
    Scene* scene_ = nullptr;
};

TEST_F(CharacterRender, DiedLiesDownAndTurnsGrey) {
    const Silhouette standing = Draw(ModelKind::HiderBody, "Idle");
    // MeanSaturation reads the current frame, so this must run before the next Draw replaces the
    // picture.
    const float standingSaturation = MeanSaturation(standing);
    const Silhouette lying = Draw(ModelKind::HiderBody, "Died");
    // Without these minimums an empty picture would pass as lying and grey, since its height and
    // mean saturation are both 0.
    ASSERT_GT(standing.pixels, 1000);
    ASSERT_GT(lying.pixels, 1000);
    const int standingHeight = standing.top - standing.bottom;
    const int lyingHeight = lying.top - lying.bottom;
    EXPECT_LT(lyingHeight, standingHeight / 2);
    EXPECT_GT(standingSaturation, 0.5f);
    EXPECT_LT(MeanSaturation(lying), 0.25f);
}

TEST_F(CharacterRender, WalkMovesThePose) {
    const Silhouette idle = Draw(ModelKind::HiderBody, "Idle");
    const Silhouette walk = Draw(ModelKind::HiderBody, "Walk");
    int differing = 0;
    for (size_t i = 0; i < idle.mask.size(); ++i)
        differing += idle.mask[i] != walk.mask[i];
    EXPECT_GT(differing, 300);
}

TEST_F(CharacterRender, TheThreeModelsDiffer) {
    const Silhouette hider = Draw(ModelKind::HiderBody, "Idle");
    const Silhouette seeker = Draw(ModelKind::SeekerBody, "Idle");
    const Silhouette alt = Draw(ModelKind::AltSeekerBody, "Idle");
    // Counts the pixels covered by exactly one of the two bodies, so the order of the arguments
    // does not matter.
    auto differ = [](const Silhouette& a, const Silhouette& b) {
        int n = 0;
        for (size_t i = 0; i < a.mask.size(); ++i)
            n += a.mask[i] != b.mask[i];
        return n;
    };
    EXPECT_GT(differ(hider, seeker), 500);
    EXPECT_GT(differ(seeker, alt), 500);
    EXPECT_GT(differ(hider, alt), 500);
}

// An outline material adds a rim of its colour just outside the body, and none inside.
TEST_F(CharacterRender, OutlineMaterialDrawsARimOutsideTheBody) {
    const Silhouette plain = Draw(ModelKind::HiderBody, "Idle");
    auto outline = Mat(ShaderKind::Outline, Color{1, 0, 1, 1});
    outline->outlineWidth = 0.05f;
    // The returned silhouette is not needed: the loop below reads this frame directly and compares
    // it with the plain body's mask.
    Draw(ModelKind::HiderBody, "Idle", {outline});
    const int w = Window::Width(), h = Window::Height();
    // Idle breathes, so the two pictures differ by a pixel or two along the edge: "inside"
    // means well inside the plain body.
    auto deepInside = [&](int x, int y) {
        // Tests nine points, 4 pixels apart, around the pixel. A point off the window or outside
        // the body makes the answer false, so outline pixels near the body's edge count as rim.
        for (int dy = -4; dy <= 4; dy += 4)
            for (int dx = -4; dx <= 4; dx += 4) {
                const int px = x + dx, py = y + dy;
                if (px < 0 || py < 0 || px >= w || py >= h || !plain.mask[size_t(py) * w + px])
                    return false;
            }
        return true;
    };
    int rim = 0, inside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color c = Window::ReadPixel(x, y);
            if (Distance(c, {1, 0, 1, 1}) > 0.1f) continue;
            if (deepInside(x, y))
                ++inside;
            else
                ++rim;
        }
    EXPECT_GT(rim, 200);
    EXPECT_EQ(inside, 0);
}

TEST_F(WindowTest, BlobShadowDarkensTheFloorAroundAUnit) {
    Camera& cam = AddCamera({0, 10, 0}, {90, 0, 0}, 40);  // straight down
    AddFloor();
    AddUnit({0, 0, 0}, 0, ModelKind::HiderBody, Color::Hex(0xffd020));
    Frames();
    // Seen from straight above, the body covers its own feet, so the shadow is probed half a unit
    // to the side and compared with bare floor 2.5 units away.
    const Color nearFeet = PixelAtWorld(cam, {0, 0, -0.5f});
    const Color open = PixelAtWorld(cam, {0, 0, -2.5f});
    ASSERT_TRUE(IsFloor(open));
    EXPECT_LT(nearFeet.r + nearFeet.g + nearFeet.b, (open.r + open.g + open.b) * 0.9f);
}

// A translucent overlay tints the floor below it; editing its mesh in place moves the tint.
TEST_F(WindowTest, FloorOverlayBlendsAndFollowsMeshEdits) {
    Camera& cam = AddCamera({0, 10, 0}, {90, 0, 0}, 50);
    AddFloor();
    auto mesh = std::make_shared<Mesh>();
    // The triangle widens from a point at the origin to x = -2 and 2 at z = 4. At z = 3 it reaches
    // 1.5 to each side, so the probe there is well inside.
    std::vector<Vec3> v{{0, 0, 0}, {-2, 0, 4}, {2, 0, 4}};
    const std::vector<Vec2> uv{{0.5f, 0}, {0, 1}, {1, 1}};
    const std::vector<int> tris{0, 1, 2};
    mesh->SetVertices(v);
    mesh->SetUv(uv);
    mesh->SetTriangles(tris);
    auto m = Mat(ShaderKind::RadarFloor, Color{1, 0, 0, 0.6f});
    m->secondaryColor = Color{1, 0, 0, 0.6f};
    m->transparent = true;
    // Raised slightly, because a mesh level with the floor would compete with it for the same
    // depth.
    AddMesh("Radar", mesh, {0, 0.02f, 0}, m);
    Frames();
    const Color tinted = PixelAtWorld(cam, {0, 0, 3});
    // Plain blending over an unlit kFloor would give red 0.6 + 0.4 * 0.75 = 0.9 and green 0.4 *
    // 0.78 = 0.31; the limits leave room for shading.
    EXPECT_GT(tinted.r, tinted.g + 0.2f) << "red over the floor";
    EXPECT_GT(tinted.g, 0.15f) << "the floor shows through";
    // A ray cut short at depth 1: the far part of the floor is bare again.
    v[1] = {-0.5f, 0, 1};
    v[2] = {0.5f, 0, 1};
    // The vertex count stays at three, so the triangle indices and texture coordinates set earlier
    // still fit.
    mesh->SetVertices(v);
    Frames();
    EXPECT_TRUE(IsFloor(PixelAtWorld(cam, {0, 0, 3})));
    EXPECT_GT(PixelAtWorld(cam, {0, 0, 0.5f}).r, PixelAtWorld(cam, {0, 0, 0.5f}).g + 0.2f);
}

TEST_F(WindowTest, ParticlesAreDrawnWhileAlive) {
    Camera& cam = AddCamera({0, 10, 0}, {90, 0, 0}, 50);
    AddFloor();
    auto* go = GameObject::Create("Sparks", &scene());
    go->GetTransform().SetPosition({0, 0.5f, 0});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->settings.burstCount = 40;
    // Without speed the particles stay at the emitter, and equal minimum and maximum values leave
    // no random spread, so one probe there is enough.
    ps->settings.speedMin = ps->settings.speedMax = 0;
    ps->settings.startSize = ps->settings.endSize = 0.6f;
    ps->settings.startColor = ps->settings.endColor = Color{0, 1, 0, 1};
    ps->settings.sprite = ParticleSprite::Disc;
    ps->settings.lifetimeMin = ps->settings.lifetimeMax = 5;
    ps->Play();
    Frames(2);
    const Color c = PixelAtWorld(cam, {0, 0.5f, 0});
    EXPECT_GT(c.g, c.r + 0.3f);
    // The lifetime is 5, so the bare floor expected one frame later means that the stop removed
    // live particles rather than letting them expire.
    ps->Stop(true, true);
    Frames();
    EXPECT_TRUE(IsFloor(PixelAtWorld(cam, {0, 0.5f, 0})));
}

TEST_F(WindowTest, NoCameraClearsToTheDefaultBackground) {
    AddFloor();
    Frames();
    const Color c = Window::ReadPixel(10, 10);
    // This colour is about 0.045 away from kBackground, so the 0.02 tolerance tells the two apart.
    EXPECT_LT(Distance(c, Color::Hex(0x3a4660)), 0.02f);
}

}  // namespace
}  // namespace WindowTests
