#pragma once
// ProgressionView: where the player stands in the current stretch of levels.
// A row of dots, one per level of the stretch with the milestone last, and
// two milestone cards: the one just reached (left) and the next one (right).
// The level manager decides what to show (GameManager::ShowProgression);
// the view rebuilds its row from scratch on every call and keeps nothing else.
//
//   InitDots(c, n, success)   n dots; done up to c after a win (before c
//                             otherwise), the current one pulsing when not a win
//
// The dots are laid out in a centred row, m_DotSpacing apart; a row wider
// than its container is squeezed to fit, the dots shrinking with it.

#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "framework/View.h"
#include "level/IProgressionDisplay.h"

namespace engine {
class Template;
}

namespace straddle {

class ProgressionDot;
class UnlockView;

class ProgressionView : public View<ProgressionView>, public IProgressionDisplay {
public:
  void Describe(Fields& fields) override;

  void InitDots(int currentIndex, int count, bool isSuccess) override;
  void EnableLeftUnlock(bool enable) override;
  void EnableRightUnlock(bool enable) override;
  void InitLeftUnlock(const std::string& name, bool unlocked, const std::string& icon, int remainingLevel) override;
  void InitRightUnlock(const std::string& name, bool unlocked, const std::string& icon, int remainingLevel) override;
  void ShowProgression() override { Show(); }
  void HideProgression() override { Hide(); }

  // --- Authored ---
  Transform* m_DotContainer = nullptr;
  std::shared_ptr<const Template> m_DotPrefab;  // a ProgressionDot
  UnlockView* m_LeftUnlockView = nullptr;
  UnlockView* m_RightUnlockView = nullptr;
  float m_DotSpacing = 120.0f;  // canvas units between dot centres

  // --- Run time ---
  std::vector<Ref<ProgressionDot>> m_Dots;  // in order

private:
  void ClearDots();
  // Centres dot index of count in the container.
  void PlaceDot(ProgressionDot& dot, int index, int count) const;
};

}  // namespace straddle
