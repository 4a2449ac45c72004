/*
 * Finds where a level stands in the milestone list loaded by Load, and answers from it without
 * changing anything. If the data did not load, there is no intro pattern and the display is left
 * untouched.
 */
#include "level/LevelProgression.h"

#include <vector>

#include "engine/Assets.h"
#include "engine/Math.h"
#include "level/GameManager.h"
#include "level/IProgressionDisplay.h"
#include "level/ProgressionData.h"

namespace straddle {

void LevelProgression::Load() {
  m_ProgressionData = Assets::Current().LoadData<ProgressionData>(GameManager::c_ProgressionPath);
}

// A milestone at level 5 gives its intro pattern to level 6. If several steps share a level, the
// last one wins, even when its pattern is null.
std::shared_ptr<const Template> LevelProgression::IntroPattern(int levelIndex) const {
  std::shared_ptr<const Template> intro;
  if (!m_ProgressionData) return intro;
  for (const ProgressionStep& step : m_ProgressionData->m_Steps)
    if (levelIndex == step.m_Level + 1) intro = step.m_IntroPattern;
  return intro;
}

// Relies on steps sorted by ascending level, since it takes the first milestone at or above
// levelIndex. With milestones at 5 and 12, winning level 8 shows 12 on the right with 4 levels
// remaining, and dot index 8 - 5 - 1 = 2 of 7. Winning level 5 shows it unlocked on the left and
// 12 on the right, 7 away.
void LevelProgression::ShowProgression(int levelIndex, bool isSuccess) const {
  IProgressionDisplay* view = IProgressionDisplay::Current();
  if (!view || !m_ProgressionData) return;
  const std::vector<ProgressionStep>& steps = m_ProgressionData->m_Steps;
  size_t i = 0;
  while (i < steps.size() && steps[i].m_Level < levelIndex) ++i;
  if (i == steps.size()) return;
  const ProgressionStep& step = steps[i];
  const int prev = i > 0 ? steps[i - 1].m_Level : 0;
  const ProgressionStep* next = i + 1 < steps.size() ? &steps[i + 1] : nullptr;
  // After a loss neither milestone is shown, but the dots are still filled in below.
  if (!isSuccess) {
    view->EnableLeftUnlock(false);
    view->EnableRightUnlock(false);
  } else if (levelIndex == step.m_Level) {
    view->EnableLeftUnlock(true);
    view->InitLeftUnlock(step.m_Title, true, step.m_Sprite, 0);
    view->EnableRightUnlock(next != nullptr);
    if (next)
      view->InitRightUnlock(next->m_Title, false, next->m_Sprite, Mathf::SubtractSaturated(next->m_Level, levelIndex));
  } else {
    view->EnableLeftUnlock(false);
    view->EnableRightUnlock(true);
    view->InitRightUnlock(step.m_Title, false, step.m_Sprite, Mathf::SubtractSaturated(step.m_Level, levelIndex));
  }
  // A saved level may be any int, far below the first milestone.
  view->InitDots(Mathf::SubtractSaturated(Mathf::SubtractSaturated(levelIndex, prev), 1),
                 Mathf::SubtractSaturated(step.m_Level, prev), isSuccess);
  view->ShowProgression();
}

void LevelProgression::HideProgression() const {
  if (IProgressionDisplay* view = IProgressionDisplay::Current()) view->HideProgression();
}

}  // namespace straddle
