#pragma once
// Preload: the start-up component of the first scene. Paces the app at 60
// frames per second, brings up the publisher services (once per app run) and
// loads the game scene in place of the first one.
//
// ForcePreload: kept in scenes that may be opened on their own in
// development; it does nothing at creation.

#include "framework/SingletonMB.h"

namespace straddle {

class Preload : public SingletonMB<Preload> {
public:
  static constexpr int c_TargetFrameRate = 60;
  static constexpr int c_GameSceneIndex = 1;

  void Awake() override;
  void Start() override;

private:
  void LoadGameScene();
};

class ForcePreload : public Component {
public:
  void Awake() override {}
};

}  // namespace straddle
