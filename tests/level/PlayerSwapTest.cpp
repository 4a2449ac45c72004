// Putting the right player character in place.

#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/Template.h"
#include "player/Player.h"

namespace level_test {
namespace {

class PlayerSwapTest : public LevelFixture {
protected:
  PlayerSwapTest() {
    UseAuthoredPlayer();
    m_GameManagerFields["m_SpidermanPlayer"] = "Player/SpiderMan";
  }
  void Listen() {
    gameManager().onPlayerChanged.Add(this, [this](Player* newPlayer) { m_Heard.push_back(newPlayer); });
  }
  std::vector<Player*> m_Heard;
};

TEST_F(PlayerSwapTest, TheSpiderManBonusReplacesThePlayerAndKeepsTheSavedSkin) {
  Load(4);
  SetBonus("SpiderMan", 1);
  store().SetString("CurrentSkin", "Robot");
  Reload();
  Listen();
  Ref<Player> original(Player::Instance());
  ASSERT_TRUE(original.IsAlive());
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
  gameManager().ChangePlayer("Spidey", Assets::Current().LoadTemplate("Player/SpiderMan"));
  EXPECT_EQ(store().GetString("CurrentSkin"), "Spidey");
  ASSERT_EQ(world().CountObjectsOfType<Player>(), 1);
  EXPECT_EQ(m_Heard, std::vector<Player*>{Player::Instance()});
}

}  // namespace
}  // namespace level_test
