#pragma once
// FSMManager: the game-phase state machine of the scene.
//
// It holds the current phase and broadcasts every change through the static
// event onGamePhaseChanged(_oldPhase, _newPhase). There is no transition table:
// the components that end a phase call ChangePhase, the listeners decide what
// a phase means for them. Listeners add themselves at creation and remove
// themselves at destruction; the event outlives scene reloads.

#include "engine/Event.h"
#include "framework/GamePhase.h"
#include "framework/SingletonMB.h"

namespace straddle {

class FSMManager : public SingletonMB<FSMManager> {
public:
  using OnGamePhaseChanged = Event<GamePhase, GamePhase>;
  static inline OnGamePhaseChanged onGamePhaseChanged;

  GamePhase CurrentPhase() const { return m_CurrentPhase; }

  // Notifies first (listeners still read the old phase), then sets the phase.
  // No guard: the current phase may be set again and notifies again.
  void ChangePhase(GamePhase gamePhase);

  // The scene's first notification: MAIN_MENU as both old and new phase.
  void Start() override;

private:
  GamePhase m_CurrentPhase = GamePhase::MAIN_MENU;
};

}  // namespace straddle
