// Putting the right player character in place.

#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "player/Player.h"

namespace level_test {
namespace {

class PlayerSwapTest : public LevelFixture {
protected:
  // Both settings have to be in place before the first Load, which writes the fields out and
  // builds the scene.
  PlayerSwapTest() {
    UseAuthoredPlayer();
    m_GameManagerFields["m_SpidermanPlayer"] = "Player/SpiderMan";
  }
  // Subscribes to the current scene's manager, so call it after the last Load or Reload of a test;
  // a new scene has a new manager without this listener.
  void Listen() {
    gameManager().onPlayerChanged.Add(this, [this](Player* newPlayer) { m_Heard.push_back(newPlayer); });
  }
  std::vector<Player*> m_Heard;
};

TEST_F(PlayerSwapTest, TheSpiderManBonusReplacesThePlayerAndKeepsTheSavedSkin) {
  // The first Load is there to create the store. The bonus and skin are then set, and the Reload
  // builds a scene that starts with them.
  Load(4);
  SetBonus("SpiderMan", 1);
  store().SetString("CurrentSkin", "Robot");
  Reload();
  Listen();
  // The Ref can still be asked whether the player lives after the swap has destroyed it, which a
  // raw pointer could not.
  Ref<Player> original(Player::Instance());
  ASSERT_TRUE(original.IsAlive());
  // The scene's own player is still in place after loading; the swap comes with the first frame.
  driver().Step();

  EXPECT_FALSE(original.IsAlive());
  ASSERT_EQ(world().CountObjectsOfType<Player>(), 1);
  Player* spiderMan = Player::Instance();
  EXPECT_EQ(spiderMan->Name(), "SpiderMan");
  EXPECT_EQ(spiderMan->GetTransform().Position(), Vector3(0.0f));
  EXPECT_EQ(m_Heard, std::vector<Player*>{spiderMan});
  EXPECT_EQ(store().GetString("CurrentSkin"), "Robot");
}

TEST_F(PlayerSwapTest, WithoutTheBonusTheScenePlayerStays) {
  Load(4);
  Listen();
  Ref<Player> original(Player::Instance());
  driver().Step();
  EXPECT_TRUE(original.IsAlive());
  EXPECT_TRUE(m_Heard.empty());
}

TEST_F(PlayerSwapTest, ChangingTheSkinStoresItsNameAndSwapsAtOnce) {
  Load(4);
  driver().Step();
  Listen();
  // The stored skin is the name passed in, not the template's own "SpiderMan". No step follows, so
  // the old player must already be gone from the count when ChangePlayer returns.
  gameManager().ChangePlayer("Spidey", Assets::Current().LoadTemplate("Player/SpiderMan"));
  EXPECT_EQ(store().GetString("CurrentSkin"), "Spidey");
  ASSERT_EQ(world().CountObjectsOfType<Player>(), 1);
  EXPECT_EQ(m_Heard, std::vector<Player*>{Player::Instance()});
}

TEST_F(PlayerSwapTest, ASkinWhosePlayerCannotBeMadeIsNotWornAndThePlayerStays) {
  Load(4);
  driver().Step();
  store().SetString("CurrentSkin", "Robot");
  Ref<Player> original(Player::Instance());
  Listen();
  // A child must be an object, so the number 1 makes the build fail at children[0].
  auto broken = std::make_shared<const Template>("Player/Skins/Broken", nlohmann::json{{"children", {1}}});
  LogCapture log;
  // Two attempts but one expected log line: the same broken template is reported once.
  for (int attempt = 0; attempt < 2; ++attempt) gameManager().ChangePlayer("Broken", broken);
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("Player/Skins/Broken.json: field 'children[0]'"));
  EXPECT_TRUE(original.IsAlive());
  EXPECT_EQ(world().CountObjectsOfType<Player>(), 1);
  EXPECT_TRUE(m_Heard.empty());
  EXPECT_EQ(store().GetString("CurrentSkin"), "Robot");
  EXPECT_FALSE(App::Current().IsQuitting());
}

}  // namespace
}  // namespace level_test
