#pragma once
// TutoCounter: the tutorial level's run of hits. Each landing on the target
// counts, a miss starts the count again, and every landing that does not win
// appends one more tutorial pattern; m_TutoCountToWin hits in a row win.
// The tutorial display shows the count from the start of play.

namespace straddle {

class GameManager;
class LevelGenerator;

class TutoCounter {
public:
  // The goal and the display are read from level; generator appends the patterns.
  TutoCounter(GameManager& level, LevelGenerator& generator) : m_Level(level), m_Generator(generator) {}

  // A landing on the target: true when the tutorial is won.
  bool PassTutoElement();
  // A landing off the target.
  void FailTutoElement();
  // The count shown is this level's goal from the first moment of play.
  void ShowCount();
  void HideCount();

  int m_TutoPassedCount = 0;  // the current run of hits

private:
  GameManager& m_Level;
  LevelGenerator& m_Generator;
};

}  // namespace straddle
