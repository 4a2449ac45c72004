#pragma once
// LevelProgression: where the level stands among the milestones of
// Progression (ProgressionData): the intro pattern of the level right after
// a milestone, and the progression display's content, the milestone ahead
// (or just reached, after a win) and the row of levels leading to it.

#include <memory>

#include "framework/Straddle.h"

namespace engine {
class Template;
}

namespace straddle {

class ProgressionData;

class LevelProgression {
public:
  void Load();
  // The intro pattern of the milestone levelIndex comes right after; none otherwise.
  std::shared_ptr<const Template> IntroPattern(int levelIndex) const;
  // Fills and shows the progression display for levelIndex; nothing past the
  // last milestone. Called before the stored level is raised.
  void ShowProgression(int levelIndex, bool isSuccess) const;
  void HideProgression() const;

  std::shared_ptr<ProgressionData> m_ProgressionData;
};

}  // namespace straddle
