#pragma once
// LevelGenerator: lays the level out along +z from the level manager's
// authored patterns and fills its element queue.
//
// A generated level seeds the shared generator for its number, then places a
// fixed first pattern (or five safe ones with the "SafeStart" bonus), the
// milestone's intro pattern right after a milestone, random patterns that
// never repeat their group twice in a row up to the level's length, the end
// stretch and the end object. The tutorial level is an open-ended row of
// tutorial tiles, one more pattern appended on demand; a scripted level
// places its own list.

#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "framework/Straddle.h"

namespace engine {
class Template;
}

namespace straddle {

class ElementQueue;
class GameManager;
class Pattern;

class LevelGenerator {
public:
  // The patterns of one folder that admit the current level; never empty.
  struct PatternGroup {
    std::string m_GroupName;
    std::vector<std::shared_ptr<const Template>> m_Patterns;
  };

  // The authored fields are read from level, the elements go to queue.
  LevelGenerator(GameManager& level, ElementQueue& queue) : m_Level(level), m_Queue(queue) {}

  // The groups of m_PatternCategories with the patterns that admit
  // levelIndex; the group saved as the last one played is remembered.
  void LoadPatterns(int levelIndex);
  void GenerateLevel(int levelIndex);
  void GenerateScripted();
  void GenerateTutoLevel();
  // One more tutorial pattern at the end of the row, its targets alternating tile by tile.
  void AppendTutoPattern();

  std::vector<std::shared_ptr<PatternGroup>> m_PatternGroups;
  std::vector<std::shared_ptr<PatternGroup>> m_ElligibleGroups;
  Vector3 m_GenPos{0.0f};
  std::shared_ptr<const Template> m_IntroPattern;  // placed second, when set
  std::shared_ptr<PatternGroup> m_LastIntroGroup;
  bool m_TutoInsideTiles = false;  // the next tile's target: near the centre (true) or wide

private:
  float TargetLength(int levelIndex) const;
  // Picks the next random pattern; prev is the group to avoid and becomes the chosen one.
  std::shared_ptr<const Template> PickRandomPattern(std::shared_ptr<PatternGroup>& prev, bool& nameStored);
  // Drops a pattern that failed to build from every group, and groups left empty.
  void LeaveOut(const std::shared_ptr<const Template>& pattern);
  std::shared_ptr<PatternGroup> FindGroupHolding(const std::shared_ptr<const Template>& pattern) const;
  // Creates a pattern at m_GenPos, advances z and enqueues its elements.
  Pattern* PlacePattern(const std::shared_ptr<const Template>& pattern);
  // The target of the next tutorial tile, by m_TutoInsideTiles.
  float TutoTargetOffset() const;

  GameManager& m_Level;
  ElementQueue& m_Queue;
};

}  // namespace straddle
