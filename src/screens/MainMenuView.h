#pragma once
// MainMenuView: the menu's heading, "LEVEL n", and a row of badges for the
// bonuses that are active for the coming levels.
//
//   Show(level)                 fades in and writes the level
//   AddActiveBonus(data, left)  one more badge, the row centred again
//
// The bonus manager adds the badges at creation, from level 2 on.

#include <memory>

#include "framework/View.h"
#include "rewards/IActiveBonuses.h"

namespace engine {
class Template;
class Text;
class Widget;
}  // namespace engine

namespace straddle {

class BonusData;

class MainMenuView : public View<MainMenuView>, public IActiveBonuses {
public:
  static constexpr const char* c_LevelPrefix = "LEVEL ";

  void Describe(Fields& fields) override;

  using View<MainMenuView>::Show;
  void Show(int level);
  void AddActiveBonus(const BonusData& bonusData, int remainingLevels) override;

  // --- Authored ---
  Text* m_LevelText = nullptr;
  Widget* m_ActiveBonusContainer = nullptr;           // the badges' row
  std::shared_ptr<const Template> m_ActiveBonusView;  // badge template, an ActiveBonusView

  // --- Run time ---
  int m_Level = 0;  // the level shown

private:
};

}  // namespace straddle
