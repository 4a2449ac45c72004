#pragma once
// IProgressionDisplay: the progression display as the level fills it (the
// progression screen implements it): the milestones on either side, the row
// of dots for the levels between them.

#include <string>

#include "framework/SceneInterface.h"

namespace straddle {

class IProgressionDisplay : public SceneInterface<IProgressionDisplay> {
public:
  virtual void InitDots(int currentIndex, int count, bool isSuccess) = 0;
  virtual void EnableLeftUnlock(bool enable) = 0;
  virtual void EnableRightUnlock(bool enable) = 0;
  virtual void InitLeftUnlock(const std::string& name, bool unlocked, const std::string& icon, int remainingLevel) = 0;
  virtual void InitRightUnlock(const std::string& name, bool unlocked, const std::string& icon, int remainingLevel) = 0;
  virtual void ShowProgression() = 0;
  virtual void HideProgression() = 0;
};

}  // namespace straddle
