/*
 * Supplies the behaviour an element has unless its kind overrides it; the default bot answer is
 * false and leaves the float argument unwritten.
 */
#include "elements/PatternElement.h"

#include "presentation/SoundManager.h"
#include "presentation/VibrationManager.h"

namespace straddle {

void PatternElement::Awake() {
  m_SoundManager = SoundManager::Instance();
  m_VibrationManager = VibrationManager::Instance();
}

void PatternElement::Play(Player* player) { m_Player = player; }

void PatternElement::Pass() {}

bool PatternElement::BotFootTarget(const Player&, bool, float&) const { return false; }

}  // namespace straddle
