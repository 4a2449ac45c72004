#pragma once
// BonusView: the bonus choice of the menu, shown instead of the play prompt
// from level 2 on while some bonus can still be unlocked. Up to two offers,
// each trading a rewarded ad for a bonus, and a "no thanks" that leads on to
// the play prompt.
//
//   Show()               fades in with its title
//   AddBonus(data)       one more offer, the column centred again
//   OnNoThanksButton()   the play prompt instead of this screen
//
// The bonus manager adds the offers at creation, before the menu shows.

#include <memory>

#include "framework/View.h"
#include "rewards/IBonusOffers.h"

namespace engine {
class Button;
class Template;
class Text;
class Widget;
}  // namespace engine

namespace straddle {

class BonusData;

class BonusView : public View<BonusView>, public IBonusOffers {
public:
  static constexpr const char* c_Title = "CHOOSE YOUR BONUS!";

  void Describe(Fields& fields) override;
  void Awake() override;
  void OnDestroy() override;

  void Show() override;
  void AddBonus(std::shared_ptr<BonusData> bonusData) override;
  void OnNoThanksButton();

  // --- Authored ---
  Text* m_BonusDesc = nullptr;                        // the title
  Widget* m_BonusContainer = nullptr;                 // the offers' column
  std::shared_ptr<const Template> m_BonusButtonView;  // offer template, a BonusButtonView
  Button* m_NoThanksButton = nullptr;

private:
};

}  // namespace straddle
