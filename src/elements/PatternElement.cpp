#include "elements/PatternElement.h"

namespace straddle {

void PatternElement::Awake() {}

void PatternElement::Play(Player* _Player) { m_Player = _Player; }

void PatternElement::Pass() {}

bool PatternElement::BotFootTarget(const Player&, bool, float&) const { return false; }

}  // namespace straddle
