#pragma once
// IEndMiniGameDisplay: the end ride's progress as the ride reports it (the
// end mini-game screen implements it).
//
//   ShowProgress()       the bar appears, at the start
//   SetPercent(p)        0 at the ride's start, 1 at the final zone
//   SetFinalStep()       the ride reached its end: the final zone
//   OnFinishMiniGame()   the ride is over

#include "framework/SceneInterface.h"

namespace straddle {

class IEndMiniGameDisplay : public SceneInterface<IEndMiniGameDisplay> {
public:
  virtual void ShowProgress() = 0;
  virtual void SetPercent(float percent) = 0;
  virtual void SetFinalStep() = 0;
  virtual void OnFinishMiniGame() = 0;
};

}  // namespace straddle
