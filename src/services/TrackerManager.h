#pragma once
// TrackerManager: the game scene's analytics hook. It hears the phase
// changes and tells the publisher root when a game starts (GAME, with the
// level read when the menu was entered) and ends (SUCCESS won, FAILURE lost,
// score 0). Without a root it only keeps the level.

#include "framework/GamePhase.h"
#include "framework/SingletonMB.h"

namespace straddle {

class SaveManager;

class TrackerManager : public SingletonMB<TrackerManager> {
public:
  void Awake() override;
  void OnDestroy() override;

  int CurrentLevel() const { return m_CurrentLevel; }

private:
  void OnGamePhaseChanged(GamePhase oldPhase, GamePhase newPhase);

  SaveManager* m_SaveManager = nullptr;
  int m_CurrentLevel = 0;
};

}  // namespace straddle
