// The first scene: paces the app and hands over to the game scene.

#include <gtest/gtest.h>

#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "services/Preload.h"

using namespace straddle;

namespace {

TEST(PreloadTest, TheFirstSceneSetsSixtyFramesAndLoadsTheGameScene) {
  HeadlessDriver driver{HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .loadBuildScenes = false}};
  World& world = driver.GetWorld();
  world.RegisterScene("Preload", [](World& world) { Template::BuildScene(world, "Scenes/Preload"); });
  world.RegisterScene("Game", [](World& world) { world.CreateGameObject("GameMarker"); });
  world.SetBuildOrder({"Preload", "Game"});
  // Minus one differs from the expected 60, so the later check can only pass if loading the scene
  // set the rate.
  Time::SetTargetFrameRate(-1);

  ASSERT_TRUE(driver.LoadScene("Preload"));
  EXPECT_EQ(Time::TargetFrameRate(), 60);
  EXPECT_NE(Preload::Instance(), nullptr);

  driver.Step();
  EXPECT_EQ(world.ActiveSceneName(), "Game");
  EXPECT_NE(driver.Find("GameMarker"), nullptr);
  EXPECT_EQ(Preload::Instance(), nullptr);
}

}  // namespace
