#pragma once
// CountdownView: counts down from m_SecondCount to "Go!", each number popping
// in over a quarter second and standing a quarter second more, then starts
// the game. Showing it starts the count; a layout that uses it shows it while
// the menu is up (no game code does).

#include "engine/Routine.h"
#include "framework/View.h"

namespace engine {
class Text;
}

namespace straddle {

class CountdownView : public View<CountdownView> {
public:
  static constexpr const char* c_GoText = "Go!";
  static constexpr float c_PopInSpeed = 4.0f;  // share of the pop-in per second
  static constexpr float c_PopInScale = 0.1f;  // where a number starts
  static constexpr float c_HoldSeconds = 0.25f;

  void Describe(Fields& fields) override;

  void Show() override;

  // --- Authored ---
  int m_SecondCount = 3;  // the first number shown
  Text* m_CountdownText = nullptr;

private:
  Routine Countdown();
};

}  // namespace straddle
