#pragma once
// ITutoLevelDisplay: the tutorial level's count of hits in a row (the
// tutorial level screen implements it).

#include "framework/SceneInterface.h"

namespace straddle {

class ITutoLevelDisplay : public SceneInterface<ITutoLevelDisplay> {
public:
  // count of totalCount; scale: the count grew (a hit), else it started again.
  virtual void SetCount(int count, int totalCount, bool scale) = 0;
  virtual void ShowCount() = 0;
  virtual void HideCount() = 0;
  // A landing off the target: says what went wrong and that the count restarts.
  virtual void ShowMiss() = 0;
};

}  // namespace straddle
