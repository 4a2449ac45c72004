/*
 * Puts cameras into a world run by a headless driver and checks their arithmetic in both
 * directions, world to screen and screen to world. Screen points carry pixels in x and y, with y
 * growing upwards, and the distance along the view axis in z. The projection and view matrices are
 * then held against those same conversions, so the two paths cannot drift apart. Further tests
 * cover the choice of the main camera, lens values refused while a template is instantiated, and a
 * scene that sets the render settings. Screen size and render settings are reached through static
 * calls, so tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RenderSettings.h"
#include "engine/Template.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "support/TempDir.h"

using engine::Camera;
using engine::GameObject;
using engine::HeadlessDriver;
using engine::Quaternion;
using engine::Ray;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
namespace Rot = engine::Rot;
namespace Vec = engine::Vec;
using Json = nlohmann::json;

namespace {

// Must equal the screen size given to m_Driver below, since every expected pixel is worked out
// from these two. The aspect is 1080 / 1920 = 0.5625.
constexpr float c_Width = 1080.0f;
constexpr float c_Height = 1920.0f;

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance) {
  // One tolerance covers the straight-line distance over x, y and z together, so for a screen
  // point an error in depth counts as much as one in pixels.
  if (Vec::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

struct Pose {
  const char* name;
  Vector3 position;
  Quaternion rotation;
};

// The runner's chase camera and a few others that catch axis mix-ups.
const Pose c_Poses[] = {
    {"at the origin", Vec::Zero, Rot::Identity},
    {"chase camera", {0.0f, 6.0f, -8.0f}, Rot::Euler(30.0f, 0.0f, 0.0f)},
    {"turned and rolled", {3.0f, -2.0f, 5.0f}, Rot::Euler(-20.0f, 135.0f, 15.0f)},
};

class CameraTest : public ::testing::Test {
protected:
  // Each call adds another camera to the same world, so a loop over c_Poses leaves the earlier
  // ones active. Tests therefore use the returned pointer and not Camera::Main().
  Camera* AddCamera(const Pose& pose, float fieldOfView = 60.0f) {
    GameObject* object = m_Driver.GetWorld().CreateGameObject(pose.name);
    object->GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
    Camera* camera = object->AddComponent<Camera>();
    camera->SetFieldOfView(fieldOfView);
    return camera;
  }

  // GoogleTest builds the fixture anew for each test, so a world starts with no cameras from the
  // test before, and with build scenes off none come from a scene.
  HeadlessDriver m_Driver{{.screenWidth = 1080, .screenHeight = 1920, .loadBuildScenes = false}};
};

TEST_F(CameraTest, PointOnTheViewAxisProjectsToTheScreenCentre) {
  for (const Pose& pose : c_Poses) {
    Camera* camera = AddCamera(pose);
    for (float distance : {0.5f, 10.0f, 250.0f}) {
      // Moving along Forward() must leave x and y at the centre and change z alone, whatever the
      // pose.
      Vector3 point = pose.position + camera->GetTransform().Forward() * distance;
      EXPECT_TRUE(Near(camera->WorldToScreenPoint(point), {c_Width / 2, c_Height / 2, distance}, 1e-2f))
          << pose.name << " at " << distance;
    }
  }
}

TEST_F(CameraTest, EdgesOfTheViewLandOnTheScreenEdges) {
  // 90 degrees: at distance 4 the view is 8 high and 8 * 1080 / 1920 wide.
  Camera* camera = AddCamera(c_Poses[1], 90.0f);
  const engine::Transform& t = camera->GetTransform();
  Vector3 centre = t.Position() + t.Forward() * 4.0f;
  // Half of 90 degrees has a tangent of 1, so half the height at distance 4 is 4 and half the
  // width is 4 * 0.5625 = 2.25.
  float halfWidth = 4.0f * c_Width / c_Height;
  struct Case {
    const char* name;
    Vector3 world;
    Vector3 screen;
  };
  // The last case moves half way to both edges, 2 up and 1.125 right, and so lands at (810, 1440).
  // Unlike the edge cases it would show x and y being swapped or scaled wrongly together.
  const Case cases[] = {
      {"top", centre + t.Up() * 4.0f, {c_Width / 2, c_Height, 4.0f}},
      {"bottom", centre - t.Up() * 4.0f, {c_Width / 2, 0.0f, 4.0f}},
      {"right", centre + t.Right() * halfWidth, {c_Width, c_Height / 2, 4.0f}},
      {"left", centre - t.Right() * halfWidth, {0.0f, c_Height / 2, 4.0f}},
      {"top right quarter",
       centre + t.Up() * 2.0f + t.Right() * (halfWidth / 2),
       {c_Width * 0.75f, c_Height * 0.75f, 4.0f}},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(camera->WorldToScreenPoint(c.world), c.screen, 1e-2f)) << c.name;
}

TEST_F(CameraTest, WorldToScreenToWorldComesBack) {
  for (const Pose& pose : c_Poses) {
    Camera* camera = AddCamera(pose);
    const engine::Transform& t = camera->GetTransform();
    // The last point lies just outside the view: at distance 90 half the width is about 90 * 0.577
    // * 0.5625 = 29.2, less than 30. The conversions must not clamp to the screen, or it would not
    // come back.
    for (const Vector3& local :
         {Vector3(0.0f, 0.0f, 5.0f), Vector3(1.5f, -2.0f, 7.0f), Vector3(-30.0f, 12.0f, 90.0f)}) {
      Vector3 world = t.TransformPoint(local);
      Vector3 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world));
      // The allowed error grows with the distance from the camera: 0.005 for the first point,
      // about 0.096 for the last.
      EXPECT_TRUE(Near(back, world, 1e-3f * glm::length(local))) << pose.name;
    }
  }
}

TEST_F(CameraTest, RayThroughTheCentreIsTheForwardAxisAndCornersMatchScreenPoints) {
  for (const Pose& pose : c_Poses) {
    Camera* camera = AddCamera(pose);
    const engine::Transform& t = camera->GetTransform();
    Ray centre = camera->ScreenPointToRay({c_Width / 2, c_Height / 2});
    EXPECT_TRUE(Near(centre.direction, t.Forward(), 1e-5f)) << pose.name;
    // The ray starts on the near plane, not at the camera's position.
    EXPECT_TRUE(Near(centre.origin, t.Position() + t.Forward() * camera->NearClipPlane(), 1e-4f)) << pose.name;

    Vector2 corner{c_Width, 0.0f};
    Ray ray = camera->ScreenPointToRay(corner);
    Vector3 far = camera->ScreenToWorldPoint({corner.x, corner.y, 20.0f});
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // The ray's line passes through the camera's position, so the direction from there to the
    // corner point is the ray's own. The depth of 20 only picks a point on that line.
    EXPECT_TRUE(Near(Vec::Normalized(far - t.Position()), ray.direction, 1e-5f)) << pose.name;
  }
}

TEST_F(CameraTest, AspectAndProjectionFollowTheScreenSize) {
  Camera* camera = AddCamera(c_Poses[0]);
  EXPECT_FLOAT_EQ(camera->Aspect(), c_Width / c_Height);
  engine::Screen::SetSize(1920, 1080);
  EXPECT_FLOAT_EQ(camera->Aspect(), 1920.0f / 1080.0f);
  engine::Matrix4 projection = camera->ProjectionMatrix();
  // The vertical scale depends on the field of view alone: 1 / tan(30 degrees) is about 1.732. The
  // horizontal scale is that divided by the aspect, here about 0.974.
  EXPECT_NEAR(projection[1][1], 1.0f / std::tan(30.0f * engine::Mathf::Deg2Rad), 1e-5f);
  EXPECT_NEAR(projection[0][0], projection[1][1] * 1080.0f / 1920.0f, 1e-5f);
  engine::Screen::SetSize(0, 0);
  EXPECT_FLOAT_EQ(camera->Aspect(), 1.0f) << "a screen without a size must not divide by zero";
  // Restores the size that c_Width and c_Height stand for.
  engine::Screen::SetSize(1080, 1920);
}

TEST_F(CameraTest, MatricesAgreeWithTheScreenConversions) {
  for (const Pose& pose : c_Poses) {
    Camera* camera = AddCamera(pose);
    // The planes must enclose the sample points at depths 6 and 40, and they are the two distances
    // whose depth is checked at the end of the loop.
    camera->SetClipPlanes(0.5f, 100.0f);
    const engine::Transform& t = camera->GetTransform();
    engine::Matrix4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
    for (const Vector3& local : {Vector3(1.0f, 2.0f, 6.0f), Vector3(-3.0f, -1.0f, 40.0f)}) {
      Vector3 world = t.TransformPoint(local);
      Vector4 clip = viewProjection * Vector4(world, 1.0f);
      Vector3 ndc = Vector3(clip) / clip.w;
      Vector3 screen = camera->WorldToScreenPoint(world);
      // Maps -1..1 to 0..1080, so 0 becomes 540. The division by w above has to come first.
      EXPECT_NEAR((ndc.x + 1.0f) / 2.0f * c_Width, screen.x, 1e-2f) << pose.name;
      EXPECT_NEAR((ndc.y + 1.0f) / 2.0f * c_Height, screen.y, 1e-2f) << pose.name;
      // With this projection w is the distance in front of the camera, the same number
      // WorldToScreenPoint returns as z.
      EXPECT_NEAR(clip.w, local.z, 1e-3f) << pose.name;
    }
    // Depth runs from -1 at the near plane to 1 at the far plane.
    for (auto [distance, depth] : {std::pair{0.5f, -1.0f}, std::pair{100.0f, 1.0f}}) {
      Vector4 clip = viewProjection * Vector4(t.TransformPoint({0.0f, 0.0f, distance}), 1.0f);
      EXPECT_NEAR(clip.z / clip.w, depth, 1e-4f) << pose.name;
    }
  }
}

TEST_F(CameraTest, MainIsTheFirstActiveTaggedCameraElseTheFirstActive) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* plain = AddCamera(c_Poses[0]);
  EXPECT_EQ(Camera::Main(), plain);
  Camera* tagged = AddCamera(c_Poses[1]);
  // The tagged camera was added second, so it can win only through its tag.
  tagged->GetGameObject().SetTag(Camera::c_MainCameraTag);
  EXPECT_EQ(Camera::Main(), tagged);
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), plain);
  // Enabled again before its object is switched off, so that the object's state alone rules it out
  // in the last check.
  tagged->SetEnabled(true);
  tagged->GetGameObject().SetActive(false);
  plain->GetGameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, BadLensIsRefusedNamingTheField) {
  struct Case {
    const char* field;
    Json value;
  };
  const Case cases[] = {
      {"m_FieldOfView", 0.0}, {"m_FieldOfView", 180.0}, {"m_NearClipPlane", 0.0}, {"m_FarClipPlane", 0.1}};
  for (const Case& c : cases) {
    Json camera = {{"type", "Camera"}, {c.field, c.value}};
    // The braces around camera make an array of one, which is why the message below names
    // components[0].
    Json root = {{"name", "Camera"}, {"components", {camera}}};
    // Has to exist before Instantiate runs, as the refusal is read from the log; the call itself
    // only returns null.
    engine::LogCapture log;
    EXPECT_EQ(engine::Template("Tests/Camera", root).Instantiate(m_Driver.GetWorld()), nullptr) << c.field;
    EXPECT_TRUE(log.Contains(std::string("Tests/Camera.json: field 'components[0].") + c.field + "'")) << c.field;
  }
}

// The sky material a scene authors is the one the renderer reads, so writing
// "_Rotation" on it turns the drawn sky.
TEST(RenderSettingsTest, SkyAppliesItsSharedMaterialAndFog) {
  // Declared before the driver and so destroyed after it: the asset folder outlasts the driver
  // that reads from it.
  testing_support::TempDir assets;
  assets.Write("Materials/Sky.json", R"({"shader": "Skybox", "floats": {"_Rotation": 0}})");
  assets.Write("Scenes/Game.json", R"({"objects": [{"name": "Sky", "components": [
      {"type": "Sky", "m_Material": "Materials/Sky", "m_Fog": true, "m_FogColor": "#102030",
       "m_FogStart": 20, "m_FogEnd": 80}]}]})");
  // Clears what an earlier test may have left, so the values checked below can only come from the
  // scene.
  engine::RenderSettings::Reset();
  HeadlessDriver driver({.assetRoot = assets.Path(), .loadBuildScenes = false});
  ASSERT_TRUE(engine::Template::BuildScene(driver.GetWorld(), "Scenes/Game"));

  auto sky = driver.GetApp().GetAssets().LoadData<engine::Material>("Materials/Sky");
  ASSERT_NE(engine::RenderSettings::Skybox(), nullptr);
  // Compares pointers, not contents: a copy of the material would fail here, and writes to the
  // loaded one would not reach the sky.
  EXPECT_EQ(engine::RenderSettings::Skybox(), sky);
  EXPECT_TRUE(engine::RenderSettings::FogEnabled());
  EXPECT_EQ(engine::RenderSettings::FogColor(), engine::Color::FromRgb(0x102030));
  EXPECT_FLOAT_EQ(engine::RenderSettings::FogStart(), 20.0f);
  EXPECT_FLOAT_EQ(engine::RenderSettings::FogEnd(), 80.0f);
  engine::RenderSettings::Reset();
}

}  // namespace
