// The window draws what the world's renderers, lights, sky and canvases say:
// checked on screenshots of small scenes at pixels the camera computes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "WindowTestSupport.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InstancedRenderer.h"
#include "engine/Light.h"
#include "engine/ParticleSystem.h"
#include "engine/RenderSettings.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "engine/Widget.h"
#include "engine/World.h"

using namespace engine;
using testing_support::Picture;
using testing_support::Rgb;

namespace {

// Compares channel by channel, so each may be off by the tolerance on its own; this absorbs
// rounding in blending and shading.
bool Near(Rgb a, Rgb b, int tolerance = 12) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Show(Rgb c) {
  return std::string("(")
      .append(std::to_string(c.r))
      .append(", ")
      .append(std::to_string(c.g))
      .append(", ")
      .append(std::to_string(c.b))
      .append(")");
}

// Each test opens the app first, because the helpers create objects in the world of m_App, then
// builds a scene and captures it. Probe points are given in world space and projected through the
// same camera, so moving that camera between the capture and the probe would read the wrong pixel.
class WindowRenderTest : public testing_support::WindowTest {
protected:
  // A camera at (0, 3, -10) tilted down a little, clearing to black.
  Camera& AddCamera() {
    GameObject* object = m_App->GetWorld().CreateGameObject("Camera");
    object->SetTag(Camera::c_MainCameraTag);
    object->GetTransform().SetPosition({0, 3, -10});
    object->GetTransform().SetEulerAngles({10, 0, 0});
    auto* camera = object->AddComponent<Camera>();
    // Without this the sky could fill the background, and the probes that expect black rely on the
    // clear colour.
    camera->SetClearToSky(false);
    camera->SetClearColor(Color::Black());
    return *camera;
  }
  // Drops the depth and keeps the pixel position, with y counted from the bottom as Picture::At
  // expects.
  Vector2 ScreenOf(const Camera& camera, Vector3 world) { return Vector2(camera.WorldToScreenPoint(world)); }

  // With both anchors and the pivot at the lower left corner, position is the offset of the
  // widget's own lower left corner from its parent's, and the size delta is the full size. Both
  // are in canvas units, four to a pixel in these tests.
  Widget& AddWidget(GameObject& parent, const char* name, Vector2 position, Vector2 size) {
    GameObject* object = m_App->GetWorld().CreateGameObject(name, &parent.GetTransform());
    auto* widget = object->AddComponent<Widget>();
    widget->SetAnchors({0, 0}, {0, 0});
    widget->SetPivot({0, 0});
    widget->SetAnchoredPosition(position);
    widget->SetSizeDelta(size);
    return *widget;
  }
};

TEST_F(WindowRenderTest, OpaqueLitBlendedAndPassedSurfacesShowTheirColours) {
  OpenApp();
  Camera& camera = AddCamera();
  GameObject* sun = m_App->GetWorld().CreateGameObject("Sun");
  sun->AddComponent<Light>();  // shines along +z, onto the faces the camera sees
  AddRenderer("Red", "box", {-1.5f, 1, 3}, Vector3(1.5f), "Unlit", {1, 0, 0});
  AddRenderer("Green", "box", {1.5f, 1, 3}, Vector3(1.5f), "Lit", {0, 1, 0});
  // Stands in front of the red box, whose near face is at z = 3 - 0.75 = 2.25, and covers y from
  // 0.7 to 1.3. The probe for plain red is therefore placed higher, at y = 1.55.
  AddRenderer("Glass", "quad", {-1.5f, 1, 1.5f}, Vector3(0.6f), "Unlit", {0, 0, 1, 0.5f}, 3000);
  GameObject* floor = AddRenderer("Floor", "quad", {0, 0, 10}, {8, 30, 1}, "Unlit", {1, 1, 1});
  // Lays the quad flat, so its 30 units of height run along z from -5 to 25.
  floor->GetTransform().SetEulerAngles({90, 0, 0});
  MaterialOf(*floor).SetColor("_PassedColor", {1, 0, 1});
  // The part of the surface with z below 6 takes the passed colour, so one floor shows both:
  // magenta at z = 3 and white at z = 9.
  MaterialOf(*floor).SetFloat("_ZPosition", 6.0f);

  const Picture picture = Capture();
  ASSERT_TRUE(picture.Loaded());
  EXPECT_EQ(picture.Width(), 270);
  EXPECT_EQ(picture.Height(), 480);

  // The light meets the green face head-on and leaves its colour at full strength. Half of blue
  // over red leaves half of each, 128 of 255.
  struct Case {
    const char* what;
    Vector3 world;
    Rgb expected;
  } cases[] = {
      {"unlit red box", {-1.5f, 1.55f, 2.25f}, {255, 0, 0}},
      {"lit green box, lit head-on", {1.5f, 1, 2.25f}, {0, 255, 0}},
      {"red seen through half-transparent blue", {-1.5f, 1, 1.5f}, {128, 0, 128}},
      {"floor before the passed boundary", {0, 0, 3}, {255, 0, 255}},
      {"floor beyond the passed boundary", {0, 0, 9}, {255, 255, 255}},
  };
  for (const Case& c : cases) {
    const Rgb got = picture.At(ScreenOf(camera, c.world));
    EXPECT_TRUE(Near(got, c.expected, 20)) << c.what << ": got " << Show(got) << ", expected " << Show(c.expected);
  }
  // Ten rows below the top edge, above everything in the scene.
  EXPECT_TRUE(Near(picture.At(135, 470), {0, 0, 0})) << "clear colour at the top";
}

// Pieces of one mesh are drawn together whatever their materials: each still
// shows its own colour, emission and passed look, mirrored or not.
TEST_F(WindowRenderTest, PiecesOfOneMeshShowTheirOwnColours) {
  OpenApp();
  Camera& camera = AddCamera();
  // All pieces share the box mesh and differ only in material values and scale, so a value that
  // leaked from one piece to the next would show up as a wrong colour.
  struct Piece {
    const char* what;
    float x;
    Color color;
    bool passed, mirrored, emission;
    Rgb expected;
  } pieces[] = {
      {"red", -3.0f, {1, 0, 0}, false, false, false, {255, 0, 0}},
      {"green", -1.5f, {0, 1, 0}, false, false, false, {0, 255, 0}},
      {"blue, passed: magenta before its boundary", 0.0f, {0, 0, 1}, true, false, false, {255, 0, 255}},
      {"mirrored yellow", 1.5f, {1, 1, 0}, false, true, false, {255, 255, 0}},
      {"black with a white emission", 3.0f, {0, 0, 0}, false, false, true, {255, 255, 255}},
  };
  for (const Piece& p : pieces) {
    // A negative scale along x turns the winding of the triangles round. Back-face culling has to
    // allow for that, or the near face of the mirrored box would be dropped.
    GameObject* box = AddRenderer(p.what, "box", {p.x, 1, 3}, {p.mirrored ? -1.0f : 1.0f, 1, 1}, "Unlit", p.color);
    if (p.passed) {
      MaterialOf(*box).SetColor("_PassedColor", {1, 0, 1});
      // The box ends at z = 3.5, wholly before the boundary at 10, so none of its own blue may
      // show.
      MaterialOf(*box).SetFloat("_ZPosition", 10.0f);
    }
    // The base colour is black, so white can come only from the emission.
    if (p.emission) {
      MaterialOf(*box).EnableKeyword("_EMISSION");
      MaterialOf(*box).SetColor("_EmissionColor", {1, 1, 1});
    }
  }
  const Picture picture = Capture();
  for (const Piece& p : pieces) {
    const Rgb got = picture.At(ScreenOf(camera, {p.x, 1, 2.5f}));  // the face towards the camera
    EXPECT_TRUE(Near(got, p.expected, 20)) << p.what << ": got " << Show(got);
  }
}

// An instanced renderer draws its mesh at each of its poses, moved within
// each by its offsets; without poses it draws nothing.
TEST_F(WindowRenderTest, AnInstancedRendererDrawsItsMeshAtEveryPose) {
  OpenApp();
  Camera& camera = AddCamera();
  GameObject* object = m_App->GetWorld().CreateGameObject("Many");
  object->GetTransform().SetPosition({0, 1, 3});
  auto* many = object->AddComponent<InstancedRenderer>();
  many->SetMesh("box");
  many->GetMaterial(0)->SetShader("Unlit");
  many->GetMaterial(0)->SetColor("_Color", {1, 0, 0});
  // One unit up inside each pose: 0.8 of a unit in the world at a pose's scale.
  many->SetOffsets({{Vector3(0, 1, 0), Quaternion(1, 0, 0, 0), Vector3(1)}});
  // Poses are relative to the object at (0, 1, 3). The left box has its centre at x = -2 and y = 1
  // + 0.8 * 1 = 1.8, and its near face at z = 3 - 0.4 = 2.6.
  const Vector3 left(-2, 1.8f, 2.6f), right(2, 1.8f, 2.6f);
  // Taken before any pose is set, at a spot that the left pose fills later, so black here shows
  // that the mesh is not drawn once at the object itself or at a default pose.
  const Picture none = Capture();
  EXPECT_TRUE(Near(none.At(ScreenOf(camera, left)), {0, 0, 0})) << "no poses";
  many->Poses() = {{Vector3(-2, 0, 0), Quaternion(1, 0, 0, 0), Vector3(0.8f)},
                   {Vector3(2, 0, 0), Quaternion(1, 0, 0, 0), Vector3(0.8f)}};
  const Picture two = Capture();
  // The raised boxes span y from 1.4 to 2.2. A probe at y = 1.0 is thus black only if the offset
  // really moved the box instead of adding a second copy.
  struct Case {
    const char* what;
    Vector3 world;
    Rgb expected;
  } cases[] = {
      {"the left pose, raised", left, {255, 0, 0}},
      {"the right pose, raised", right, {255, 0, 0}},
      {"between the poses", {0, 1.8f, 2.6f}, {0, 0, 0}},
      {"where the left pose would be without its offset", {-2, 1.0f, 2.6f}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Rgb got = two.At(ScreenOf(camera, c.world));
    EXPECT_TRUE(Near(got, c.expected, 20)) << c.what << ": got " << Show(got);
  }
}

// Pieces whose bounds lie outside the view are left out; a piece whose
// middle is out of view, or behind the camera, still draws what reaches in.
TEST_F(WindowRenderTest, PiecesReachingIntoTheViewFromOutsideAreDrawn) {
  OpenApp();
  Camera& camera = AddCamera();
  // Spans x from -75 to -5: the middle at -40 is far outside the view and only the right end
  // reaches in. Culling by the centre point would lose it.
  AddRenderer("From the left", "box", {-40, 1, 10}, {70, 1, 1}, "Unlit", {1, 0, 0});
  // Runs from z = -30 to 0, passing under the camera at z = -10, so its centre lies behind the
  // camera while its front part is visible.
  AddRenderer("From behind the camera", "box", {0, 1, -15}, {1, 1, 30}, "Unlit", {0, 1, 0});
  AddRenderer("Wholly out of view", "box", {0, 40, 10}, Vector3(1), "Unlit", {0, 0, 1});
  const Picture picture = Capture();
  // Both probes lie on the boxes' surfaces, the first 0.3 short of the inner end at x = -5 and the
  // second on the top side at y = 1.5.
  struct Case {
    const char* what;
    Vector3 world;
    Rgb expected;
  } cases[] = {
      {"the left box's inner end", {-5.3f, 1, 9.5f}, {255, 0, 0}},
      {"the top of the box from behind", {0, 1.5f, -3}, {0, 255, 0}},
  };
  for (const Case& c : cases) {
    const Vector2 at = ScreenOf(camera, c.world);
    // A probe that fell outside the picture would say nothing about culling, so the test stops
    // there.
    ASSERT_TRUE(at.x >= 0 && at.x < picture.Width() && at.y >= 0 && at.y < picture.Height()) << c.what;
    const Rgb got = picture.At(at);
    EXPECT_TRUE(Near(got, c.expected, 20)) << c.what << ": got " << Show(got);
  }
}

// Half-transparent pieces blend back to front. A quad after the green box
// may join the far quad's call only where it does not overlap the box.
TEST_F(WindowRenderTest, BlendedPiecesBlendBackToFrontAcrossMeshes) {
  OpenApp();
  Camera& camera = AddCamera();  // clears to black
  AddRenderer("Far red", "quad", {0, 1, 6}, Vector3(3), "Unlit", {1, 0, 0, 0.5f}, 3000);
  AddRenderer("Green between", "box", {0, 1, 4}, {2, 2, 0.1f}, "Unlit", {0, 1, 0, 0.5f}, 3000);
  AddRenderer("Near blue", "quad", {0, 1, 2}, Vector3(1), "Unlit", {0, 0, 1, 0.5f}, 3000);
  // Comes after the green box in depth but covers none of its pixels, so drawing it early with the
  // far quad changes nothing. The near blue quad uses the same mesh yet overlaps the box, and has
  // to wait for it.
  AddRenderer("Side red", "quad", {-4, 1, 3}, Vector3(1), "Unlit", {1, 0, 0, 0.5f}, 3000);
  const Picture picture = Capture();
  // Each layer halves what lies beneath and adds half of its own colour: red over black gives
  // (128, 0, 0), green over that (64, 128, 0), and blue on top (32, 64, 128). Swapping blue and
  // green would give about (32, 128, 64), far beyond the tolerance.
  struct Case {
    const char* what;
    Vector3 world;
    Rgb expected;
  } cases[] = {
      {"blue over green over red", {0, 1, 2}, {32, 64, 128}},
      {"green over red", {0.8f, 1, 3.9f}, {64, 128, 0}},
      {"the side quad alone", {-4, 1, 3}, {128, 0, 0}},
  };
  for (const Case& c : cases) {
    const Rgb got = picture.At(ScreenOf(camera, c.world));
    EXPECT_TRUE(Near(got, c.expected, 12)) << c.what << ": got " << Show(got);
  }
}

TEST_F(WindowRenderTest, FogFadesFarSurfacesToTheFogColour) {
  OpenApp();
  Camera& camera = AddCamera();
  AddRenderer("Near", "box", {-1.5f, 1, 0}, Vector3(1), "Unlit", {1, 0, 0});
  AddRenderer("Far", "box", {1.5f, 1, 60}, Vector3(6), "Unlit", {1, 0, 0});
  // Fog starts at 15 and is complete at 40. The near box's face is about 10 units from the camera
  // and keeps its red; the far one, at z = 57, is about 67 away and turns wholly into the fog
  // colour.
  RenderSettings::SetFog(true, {0, 0, 1}, 15.0f, 40.0f);

  const Picture picture = Capture();
  EXPECT_TRUE(Near(picture.At(ScreenOf(camera, {-1.5f, 1, -0.5f})), {255, 0, 0}));
  EXPECT_TRUE(Near(picture.At(ScreenOf(camera, {1.5f, 1, 57})), {0, 0, 255}));
}

TEST_F(WindowRenderTest, TheSkyTurnsWithItsRotation) {
  OpenApp();
  Camera& camera = AddCamera();
  camera.SetClearToSky(true);
  auto sky = std::make_shared<Material>();
  sky->SetShader("Sky");
  RenderSettings::SetSkybox(sky);

  const Picture still = Capture();
  // The settings share this material, so changing it here is enough for the next capture; the
  // skybox need not be set again.
  sky->SetFloat("_Rotation", 180.0f);
  const Picture turned = Capture();
  // The sun sits ahead of the camera at rotation 0 and behind it at 180.
  const Rgb sunAhead = still.At(135, 330), sunBehind = turned.At(135, 330);
  // Both captures are read at the same pixel, so the rotation alone can account for the difference
  // in brightness.
  EXPECT_GT(sunAhead.r + sunAhead.g + sunAhead.b, sunBehind.r + sunBehind.g + sunBehind.b + 30)
      << Show(sunAhead) << " vs " << Show(sunBehind);
  const Rgb top = turned.At(135, 475);
  EXPECT_GT(top.b, top.r + 40) << "away from the sun the sky is blue: " << Show(top);
}

// From the ground up through the horizon to the zenith the sky's colour
// changes smoothly: no row differs from the next by much more than the
// gradient's own steady pace.
TEST_F(WindowRenderTest, TheSkyGradientHasNoHardBand) {
  OpenApp();
  Camera& camera = AddCamera();
  camera.SetClearToSky(true);
  camera.GetTransform().SetEulerAngles({-20, 0, 0});  // the horizon low in the view, most of the dome above
  auto sky = std::make_shared<Material>();
  sky->SetShader("Sky");
  sky->SetColor("_TopColor", Color(0.18f, 0.42f, 1.0f, 1.0f));
  sky->SetColor("_HorizonColor", Color(0.72f, 0.90f, 1.0f, 1.0f));
  sky->SetColor("_BottomColor", Color(0.42f, 0.48f, 0.85f, 1.0f));
  // A black sun colour keeps the sun's glow from adding a bright step of its own to the gradient.
  sky->SetColor("_SunColor", Color::Black());
  RenderSettings::SetSkybox(sky);
  const Picture picture = Capture();
  // A step is the sum of the three channel differences between neighbouring rows of one column.
  // The column is near the left edge, and the empty scene leaves only sky in it.
  int largest = 0, total = 0;
  for (int y = 1; y < picture.Height(); ++y) {
    const Rgb a = picture.At(20, y - 1), b = picture.At(20, y);
    const int step = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    largest = std::max(largest, step);
    total += step;
  }
  const double mean = static_cast<double>(total) / (picture.Height() - 1);
  // The limit follows the mean, so it holds for any steady gradient; the extra 3 allows each
  // channel to round by one when the mean is tiny. With a mean of 1 a step may reach 7.
  EXPECT_LE(largest, 4.0 * mean + 3.0) << "largest step " << largest << ", mean " << mean;
}

// A soft glow fades from its centre and a soft beam towards its sides and its
// top, over black, instead of ending in hard edges.
TEST_F(WindowRenderTest, SoftGlowsAndBeamsFadeTowardsTheirEdges) {
  OpenApp();
  Camera& camera = AddCamera();
  // Two units wide, so its edges lie 1 unit from the centre; the probes near the edge sit 0.9 out,
  // one upwards and one to the right.
  GameObject* glow = AddRenderer("Glow", "quad", {-1.5f, 2.5f, 2}, Vector3(2.0f), "Unlit", {1, 1, 1, 1}, 3000);
  MaterialOf(*glow).SetFloat("_Soft", 1.0f);
  // The cylinder is 1 wide and 2 high, spanning y from 1.5 to 3.5 with its near side at z = 1.5.
  // The probes at y = 1.7 and 3.3 are therefore close to its foot and its top.
  GameObject* beam = AddRenderer("Beam", "cylinder", {1.5f, 2.5f, 2}, {1.0f, 1.0f, 1.0f}, "Unlit", {1, 1, 1, 1}, 3000);
  MaterialOf(*beam).SetFloat("_Soft", 2.0f);
  const Picture picture = Capture();
  // Sums the channels, so plain white would read 765 and the black background 0.
  auto level = [&](Vector3 world) {
    const Rgb c = picture.At(ScreenOf(camera, world));
    return c.r + c.g + c.b;
  };
  EXPECT_GT(level({-1.5f, 2.5f, 2}), 600) << "the glow's centre";
  EXPECT_LT(level({-1.5f, 3.4f, 2}), 150) << "near the glow's edge";
  EXPECT_LT(level({-0.6f, 2.5f, 2}), 150) << "near the glow's edge";
  EXPECT_GT(level({1.5f, 1.7f, 1.5f}), 450) << "the beam low, facing the camera";
  // The beam's side and top are compared with its own bright spot instead of a fixed level, so the
  // test asks for a fade and not for an exact curve.
  EXPECT_LT(level({1.95f, 1.7f, 1.8f}), level({1.5f, 1.7f, 1.5f}) / 3) << "the beam's side";
  EXPECT_LT(level({1.5f, 3.3f, 1.5f}), level({1.5f, 1.7f, 1.5f}) / 3) << "the beam's top";
}

TEST_F(WindowRenderTest, CanvasImagesFillsAndTextDrawOnTop) {
  OpenApp();
  AddCamera();
  // Fills the view with blue, so a pixel the canvas leaves open is told apart from one it paints.
  AddRenderer("Backdrop", "box", {0, 3, 0}, {30, 30, 1}, "Unlit", {0, 0, 1});
  GameObject* root = m_App->GetWorld().CreateGameObject("Canvas");
  root->AddComponent<Canvas>();  // 1080 wide: a quarter of a pixel per unit in a 270 window
  // Covers pixels 10 to 110 across and 10 to 60 up, which puts the probe at (60, 35) in its
  // centre.
  auto& badge = AddWidget(*root, "Badge", {40, 40}, {400, 200});
  badge.GetGameObject().AddComponent<Image>()->SetColor({1, 1, 0});
  auto& bar = AddWidget(*root, "Bar", {40, 400}, {800, 120});
  auto* fill = bar.GetGameObject().AddComponent<Image>();
  fill->SetColor({1, 0, 0});
  fill->SetFillMethod(FillMethod::HORIZONTAL);
  // The bar covers pixels 10 to 210 across, so half of it ends at 110. The probes at 30 and 200
  // fall on either side of that end.
  fill->SetFillAmount(0.5f);
  // Covers pixels 150 to 225 across and 10 to 85 up. The probe at (152, 12) is inside this square
  // but outside the circle drawn in it.
  auto& dot = AddWidget(*root, "Dot", {600, 40}, {300, 300});
  auto* circle = dot.GetGameObject().AddComponent<Image>();
  circle->SetSprite(Image::c_Circle);
  circle->SetColor({0, 1, 0});
  auto& panel = AddWidget(*root, "Panel", {40, 1500}, {1000, 300});
  panel.GetGameObject().AddComponent<Image>()->SetColor({1, 1, 1});
  // A child of the panel, so (0, 0) is the panel's corner and the label covers it exactly.
  auto& label = AddWidget(panel.GetGameObject(), "Label", {0, 0}, {1000, 300});
  auto* text = label.GetGameObject().AddComponent<Text>();
  text->SetText("STRADDLE");
  text->SetFontSize(160);
  text->SetBold(true);
  text->SetColor({0, 0, 0});

  const Picture p = Capture();
  struct Case {
    const char* what;
    int x, y;
    Rgb expected;
  } cases[] = {
      {"yellow image", 60, 35, {255, 255, 0}},
      {"filled half of the bar", 30, 115, {255, 0, 0}},
      {"unfilled half shows the scene", 200, 115, {0, 0, 255}},
      {"circle centre", 187, 47, {0, 255, 0}},
      {"circle's corner is outside it", 152, 12, {0, 0, 255}},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(Near(p.At(c.x, c.y), c.expected)) << c.what << ": got " << Show(p.At(c.x, c.y));
  // The label: dark glyph pixels on the white panel, in its middle band only.
  int dark = 0, white = 0;
  // The panel covers pixels 10 to 260 across and 375 to 450 up; the scan stays a little inside, so
  // the blue backdrop is never counted.
  for (int y = 380; y < 445; ++y)
    for (int x = 12; x < 258; ++x) {
      const Rgb c = p.At(x, y);
      // The two limits lie far apart, so the grey pixels on the smoothed edges of the glyphs count
      // as neither dark nor white.
      dark += c.r + c.g + c.b < 150;
      white += c.r + c.g + c.b > 700;
    }
  EXPECT_GT(dark, 400) << "text drawn";
  EXPECT_GT(white, 4000) << "panel drawn";
}

// Widgets keep the trees' order where they overlap, whichever texture each
// samples: a circle over a label hides its glyphs, and a label over a sprite
// shows over it though an earlier call draws that label's font.
TEST_F(WindowRenderTest, OverlappingWidgetsKeepTheTreesOrderAcrossTextures) {
  OpenApp();
  AddCamera();
  GameObject* root = m_App->GetWorld().CreateGameObject("Canvas");
  root->AddComponent<Canvas>();  // a quarter of a pixel per unit
  AddWidget(*root, "Panel", {40, 900}, {1000, 800}).GetGameObject().AddComponent<Image>()->SetColor({1, 1, 1});
  // All labels are children of the root, so the order in which they and the images are created is
  // the order in which they must cover each other.
  auto label = [&](const char* name, const char* says, Vector2 at, Vector2 size) {
    auto* text = AddWidget(*root, name, at, size).GetGameObject().AddComponent<Text>();
    text->SetText(says);
    text->SetFontSize(200);
    text->SetColor({0, 0, 0});
  };
  label("Upper", "WWWWW", {40, 1300}, {1000, 300});
  // Covers pixels 97.5 to 172.5 across and 312.5 to 387.5 up: a circle of radius 37.5 about (135,
  // 350), over the middle of the upper label.
  auto* circle = AddWidget(*root, "Dot", {390, 1250}, {300, 300}).GetGameObject().AddComponent<Image>();
  circle->SetSprite(Image::c_Circle);
  circle->SetColor({0, 1, 0});
  AddWidget(*root, "Coin", {390, 900}, {300, 300}).GetGameObject().AddComponent<Image>()->SetSprite("Sprites/Coin");
  // Uses the same font as the upper label. Adding its glyphs to that earlier draw call would put
  // them beneath the coin, which is created in between.
  label("On the coin", "W", {390, 900}, {300, 300});
  const Picture p = Capture();
  // Counts pixels whose channels sum to less than 150. The green of the circle sums to 255 and the
  // panel's white to 765, so neither is taken for a glyph.
  auto dark = [&](int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) count += p.At(x, y).r + p.At(x, y).g + p.At(x, y).b < 150;
    return count;
  };
  // The square reaches 23 pixels from the circle's centre each way, and its corners about 32.5,
  // still within the radius of 37.5. A single dark pixel would be a glyph showing through.
  EXPECT_EQ(dark(112, 327, 158, 373), 0) << "the circle covers the upper label";
  EXPECT_TRUE(Near(p.At(135, 350), {0, 255, 0})) << Show(p.At(135, 350));
  // The strips left and right of the circle prove that the label was drawn at all; otherwise the
  // zero above would mean nothing.
  EXPECT_GT(dark(12, 330, 95, 420) + dark(175, 330, 258, 420), 100) << "the upper label beside the circle";
  EXPECT_GT(dark(110, 237, 160, 288), 50) << "the label over the coin";
  // Just inside the coin's left edge at half height, beside the letter.
  EXPECT_GT(p.At(100, 262).r, 150) << "the coin: " << Show(p.At(100, 262));
}

// A small file whose header declares 20000x20000 pixels would ask for 1.6 GB.
TEST_F(WindowRenderTest, ASpriteDeclaringAHugeSizeIsDrawnWhiteWithoutDecoding) {
  // The folder and the sprite are in place before the app opens.
  m_AssetRoot = m_Folder / "assets";
  std::filesystem::create_directories(m_AssetRoot);
  const unsigned char header[] = {0x89, 'P',  'N',  'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0,
                                  0,    0x4E, 0x20, 0,   0,    0x4E, 0x20, 8,    0, 0, 0, 0,  0,   0,   0,   0};
  // The header is the whole file, with no pixel data after it, so the declared size alone has to
  // lead to the warning. The temporary stream closes at the end of the statement, before anything
  // reads the file.
  std::ofstream(m_AssetRoot / "Huge.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(header), sizeof(header));
  OpenApp();
  AddCamera();
  GameObject* root = m_App->GetWorld().CreateGameObject("Canvas");
  root->AddComponent<Canvas>();
  auto& badge = AddWidget(*root, "Badge", {40, 40}, {400, 200});
  auto* image = badge.GetGameObject().AddComponent<Image>();
  image->SetSprite("Huge");
  image->SetColor({1, 1, 0});
  // Begins before the capture, so it catches the warning that is given when the sprite is first
  // drawn.
  engine::LogCapture log;
  const Picture p = Capture();
  EXPECT_EQ(log.Count("sprite 'Huge' is 20000x20000 pixels, more than 4096 along a side"), 1);
  // White in place of the picture, tinted by the image's colour, gives plain yellow.
  EXPECT_TRUE(Near(p.At(60, 35), {255, 255, 0})) << Show(p.At(60, 35));
}

TEST_F(WindowRenderTest, ObjMeshesAndUnknownMeshNames) {
  OpenApp();
  Camera& camera = AddCamera();
  // High up and far back, tilted down by 25 degrees, because the terrain is far larger than the
  // shapes in the other scenes.
  camera.GetTransform().SetPosition({0, 80, -150});
  camera.GetTransform().SetEulerAngles({25, 0, 0});
  AddRenderer("Terrain", "terrain/mountains", {0, 0, 0}, Vector3(1), "Unlit", {0, 1, 0});
  AddRenderer("Missing", "no/such/mesh", {0, 0, 0}, Vector3(1), "Unlit", {1, 0, 0});
  engine::LogCapture log;
  const Picture p = Capture();
  // A second round of drawing, its picture unused, gives the warning a chance to repeat.
  Capture();
  EXPECT_EQ(log.Count("no mesh named 'no/such/mesh'"), 1) << "warned once, not every frame";
  int green = 0, red = 0;
  // Sampling every fourth pixel both ways looks at 68 * 120 = 8160 points, of which more than 200
  // have to be terrain.
  for (int y = 0; y < p.Height(); y += 4)
    for (int x = 0; x < p.Width(); x += 4) {
      green += Near(p.At(x, y), {0, 255, 0});
      red += p.At(x, y).r > 128;
    }
  EXPECT_GT(green, 200) << "the terrain covers part of the view";
  EXPECT_EQ(red, 0);
}

TEST_F(WindowRenderTest, ParticlesDrawAsCameraFacingQuadsAddedOrBlendedAndStreaked) {
  sdl::WindowOptions options;
  options.fixedStep = 1e-6;  // the particles barely move between emission and the shot
  OpenApp(options);
  Camera& camera = AddCamera();
  AddRenderer("Wall", "box", {0, 3, 6}, {20, 20, 0.2f}, "Unlit", {0.2f, 0.2f, 0.6f});
  // The wall is (51, 51, 153). Adding white saturates every channel, and adding green raises only
  // the middle one to 255. Alpha 80 in hexadecimal is 128 of 255, about half, so red over the wall
  // gives (255 + 51) / 2 = 153, then 51 / 2, about 26, and 153 / 2, about 77.
  struct Case {
    const char* name;
    int blend;      // 0 alpha, 1 additive
    float stretch;  // streak length per unit of speed
    const char* colour;
    Rgb expected;  // at the particle's centre, over the blue wall
  } cases[] = {
      {"additive white", 1, 0.0f, "#FFFFFF", {255, 255, 255}},
      {"alpha red, half", 0, 0.0f, "#FF000080", {153, 26, 77}},
      {"additive streak", 1, 0.4f, "#00FF00", {51, 255, 153}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One particle flying right (+z turned to +x) from the middle of the view.
    const nlohmann::json effect = {{"name", "Effect"},
                                   {"position", {0, 3, 0}},
                                   {"rotation", {0, 90, 0}},
                                   {"components",
                                    {{{"type", "ParticleSystem"},
                                      {"m_RateOverTime", 0},
                                      {"m_Bursts", {{{"time", 0}, {"count", 1}}}},
                                      {"m_Shape", 2},
                                      {"m_BoxSize", {0, 0, 0}},
                                      {"m_StartSpeed", {10, 10}},
                                      {"m_StartSize", {0.6, 0.6}},
                                      {"m_Lifetime", {100, 100}},
                                      {"m_StartColor", c.colour},
                                      {"m_EndColor", "#FFFFFFFF"},
                                      {"m_Blend", c.blend},
                                      {"m_Stretch", c.stretch}}}}};
    // The single particle starts at the object's position because its box has no size. It lives
    // 100 seconds while the clock hardly moves, so it keeps its start colour and the white end
    // colour does not show.
    GameObject* object = Template("Tests/Effect", effect).Instantiate(m_App->GetWorld());
    ASSERT_TRUE(object);
    const Picture picture = Capture();
    const Vector2 centre = ScreenOf(camera, {0, 3, 0});
    EXPECT_TRUE(Near(picture.At(centre), c.expected, 20)) << Show(picture.At(centre));
    // A streak reaches far along its velocity; a round particle does not.
    const Vector2 along = ScreenOf(camera, {1.5f, 3, 0});
    EXPECT_EQ(!Near(picture.At(along), {51, 51, 153}, 20), c.stretch > 0.0f) << Show(picture.At(along));
    // The cases share one position, so a particle left over from the last case would add its
    // colour to the next one's probe.
    m_App->GetWorld().DestroyImmediate(object);
  }
}

}  // namespace
