/*
 * Lays patterns end to end by moving one cursor, m_GenPos, and appending each pattern's elements
 * to the shared queue in walking order. LoadPatterns has to run before GenerateLevel, which draws
 * from the groups it filtered and starts from the group it remembered. Generated, scripted and
 * tutorial layouts all clear the queue, reset the cursor and go through PlacePattern.
 * AppendTutoPattern instead carries on from wherever the cursor and the target flag were left.
 */
#include "level/LevelGenerator.h"

#include <algorithm>
#include <optional>
#include <string>

#include "elements/PatternElement_TutoJumpTile.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "framework/Constants.h"
#include "framework/SaveManager.h"
#include "level/ElementQueue.h"
#include "level/GameManager.h"
#include "level/Pattern.h"
#include "level/ScriptedLevel.h"
#include "level/SeedManager.h"
#include "rewards/BonusManager.h"

namespace straddle {

namespace {

// A tutorial target: a wide stance exactly, or a narrow one drawn from this range.
constexpr float c_TutoWideOffset = 2.0f;
constexpr float c_TutoInsideOffsetMin = 0.75f;
constexpr float c_TutoInsideOffsetMax = 1.25f;

}  // namespace

// Filters each category folder down to the patterns whose description admits levelIndex. Templates
// that don't load or have no readable description are skipped. A saved group name that matches no
// surviving group leaves m_LastIntroGroup null, so the first random draw avoids nothing.
void LevelGenerator::LoadPatterns(int levelIndex) {
  m_PatternGroups.clear();
  m_ElligibleGroups.clear();
  m_LastIntroGroup.reset();
  const std::string lastGroupName = m_Level.m_SaveManager->GetLastPattern();
  for (const std::string& name : m_Level.m_PatternCategories) {
    auto group = std::make_shared<PatternGroup>();
    group->m_GroupName = name;
    for (const std::string& path :
         Assets::Current().ListFolder(std::string(Constants::Data::s_PatternDataPath) + "/" + name)) {
      std::shared_ptr<const Template> pattern = Assets::Current().LoadTemplate(path);
      if (!pattern) continue;
      std::optional<PatternDescription> description = PatternDescription::Read(*pattern);
      if (description && description->AdmitsLevel(levelIndex)) group->m_Patterns.push_back(std::move(pattern));
    }
    // Empty groups are dropped here because PickRandomPattern indexes into a group without
    // checking its size.
    if (group->m_Patterns.empty()) continue;
    if (name == lastGroupName) m_LastIntroGroup = group;
    m_PatternGroups.push_back(std::move(group));
  }
}

// Walks the length curve over m_LevelLengthCap levels. With the default range of 50 to 200 and cap
// of 30, level 16 gives t = 15 / 30 = 0.5, and a curve value of 0.5 there gives a length of 125.
// From level 31 on, t stays at 1.
float LevelGenerator::TargetLength(int levelIndex) const {
  const float t =
      Mathf::Clamp01((static_cast<float>(levelIndex) - 1.0f) / static_cast<float>(m_Level.m_LevelLengthCap));
  const float blend = Mathf::Clamp01(m_Level.m_LevelLengthCurve.Evaluate(t));
  return m_Level.m_LevelLengthRange.x + (m_Level.m_LevelLengthRange.y - m_Level.m_LevelLengthRange.x) * blend;
}

void LevelGenerator::GenerateLevel(int levelIndex) {
  // Seeding comes before any draw, so the random picks below follow from the level number. An
  // added or reordered draw changes the layouts of existing levels.
  m_Level.m_SeedManager->Init(levelIndex);
  m_Queue.m_Elements.clear();
  m_GenPos = Vector3(0.0f, 0.0f, m_Level.m_StartZ);
  std::shared_ptr<PatternGroup> prev = m_LastIntroGroup;
  float length = TargetLength(levelIndex);

  const bool safeStart = m_Level.m_BonusManager->IsBonusActive("SafeStart");
  if (safeStart) {
    float safeLength = 0.0f;
    for (int i = 0; i < GameManager::c_SafeStartPatternCount; ++i)
      if (Pattern* safe = PlacePattern(m_Level.m_SafeStartPattern)) safeLength += safe->m_Length;
    m_Level.m_StartZ += safeLength;
    length += safeLength;
  }

  // Both flags are settled before their pattern is placed, so a first or intro pattern that fails
  // to build is tried once and the loop moves on to random picks.
  bool placeFirst = !safeStart;
  bool introOffered = false;
  bool nameStored = false;
  while (m_GenPos.z < length + m_Level.m_StartZ) {
    std::shared_ptr<const Template> chosen;
    if (placeFirst) {
      placeFirst = false;
      chosen = m_Level.m_FirstPattern;
    } else if (!introOffered) {
      introOffered = true;
      if (m_IntroPattern) {
        chosen = m_IntroPattern;
        if (std::shared_ptr<PatternGroup> holder = FindGroupHolding(m_IntroPattern)) {
          // The intro's group counts as the previous one, so the random pattern after it comes
          // from another group when there are at least two. An intro held by no group leaves prev
          // as it was.
          prev = holder;
          if (!nameStored) {
            m_Level.m_SaveManager->SetLastPattern(holder->m_GroupName);
            nameStored = true;
          }
        }
      }
    }
    // Only the first group chosen in a level is saved, through nameStored; the next load reads
    // that name back as the group to avoid at the start.
    if (!chosen) chosen = PickRandomPattern(prev, nameStored);
    if (!chosen) {
      Log::Error("GameManager: no pattern group admits level " + std::to_string(levelIndex));
      break;
    }
    Pattern* placed = PlacePattern(chosen);
    // A pattern that failed to build has said why once; the level is made of the others.
    if (!placed) {
      // Removing the failed pattern is what ends the loop when nothing builds: the groups shrink
      // until PickRandomPattern returns null.
      LeaveOut(chosen);
      continue;
    }
    // The next pattern starts at the height of this one's last element; PlacePattern itself
    // advances only z.
    m_GenPos.y = placed->m_Elements.back()->GetTransform().Position().y;
  }

  // The end stretch is placed outside the length test, so it lies beyond the target length, and
  // its elements are queued like the others. The landing point is one unit past the end object.
  PlacePattern(m_Level.m_EndMiniGamePattern);
  Instantiate(m_Level.m_EndPrefab, m_GenPos, Rot::Identity);
  m_Queue.m_EndPos = m_GenPos + Vector3(0.0f, 0.0f, 1.0f);
}

// Draws a group first, then a pattern inside it, so a group's size doesn't affect how often it
// comes up. With a single group left, that group may repeat; with none, the result is null.
std::shared_ptr<const Template> LevelGenerator::PickRandomPattern(std::shared_ptr<PatternGroup>& prev,
                                                                  bool& nameStored) {
  m_ElligibleGroups.clear();
  if (m_PatternGroups.size() >= 2) {
    for (const std::shared_ptr<PatternGroup>& group : m_PatternGroups)
      if (group != prev) m_ElligibleGroups.push_back(group);
  } else if (m_PatternGroups.size() == 1) {
    m_ElligibleGroups.push_back(m_PatternGroups.front());
  }
  if (m_ElligibleGroups.empty()) return nullptr;
  const int g = Random::Range(0, static_cast<int>(m_ElligibleGroups.size()));
  prev = m_ElligibleGroups[g];
  if (!nameStored) {
    m_Level.m_SaveManager->SetLastPattern(prev->m_GroupName);
    nameStored = true;
  }
  const int p = Random::Range(0, static_cast<int>(prev->m_Patterns.size()));
  return prev->m_Patterns[p];
}

void LevelGenerator::LeaveOut(const std::shared_ptr<const Template>& patternIn) {
  for (const std::shared_ptr<PatternGroup>& group : m_PatternGroups) std::erase(group->m_Patterns, patternIn);
  // prev or m_LastIntroGroup may still point to a group erased here; shared ownership keeps it
  // alive, and it is only compared against.
  std::erase_if(m_PatternGroups, [](const std::shared_ptr<PatternGroup>& group) { return group->m_Patterns.empty(); });
}

std::shared_ptr<LevelGenerator::PatternGroup> LevelGenerator::FindGroupHolding(
    const std::shared_ptr<const Template>& patternIn) const {
  for (const std::shared_ptr<PatternGroup>& group : m_PatternGroups)
    if (std::find(group->m_Patterns.begin(), group->m_Patterns.end(), patternIn) != group->m_Patterns.end())
      return group;
  return nullptr;
}

// Returns null on failure with the cursor and queue unchanged, so a failed pattern leaves no gap
// in the row.
Pattern* LevelGenerator::PlacePattern(const std::shared_ptr<const Template>& patternIn) {
  GameObject* created = patternIn ? Instantiate(patternIn, m_GenPos, Rot::Identity) : nullptr;
  Pattern* pattern = created ? created->GetComponent<Pattern>() : nullptr;
  if (!pattern) {
    Log::Error("GameManager: could not place the pattern " + (patternIn ? patternIn->Path() : std::string("(none)")));
    return nullptr;
  }
  m_GenPos.z += pattern->m_Length;
  for (PatternElement* element : pattern->m_Elements) m_Queue.m_Elements.push_back(element);
  return pattern;
}

// Needs m_DebugLevel to be set. A pattern that can't be placed ends the list early, while one
// without elements keeps its length and leaves the height unchanged; the end object is placed
// either way.
void LevelGenerator::GenerateScripted() {
  m_Queue.m_Elements.clear();
  m_GenPos = Vector3(0.0f, 0.0f, m_Level.m_StartZ);
  PlacePattern(m_Level.m_FirstPattern);
  for (const std::shared_ptr<const Template>& pattern : m_Level.m_DebugLevel->m_Patterns) {
    Pattern* placed = PlacePattern(pattern);
    if (!placed) break;
    if (placed->m_Elements.empty()) {
      Log::Error("GameManager: the scripted pattern " + pattern->Path() + " has no element");
      continue;
    }
    m_GenPos.y = placed->m_Elements.back()->GetTransform().Position().y;
  }
  Instantiate(m_Level.m_EndPrefab, m_GenPos, Rot::Identity);
  m_Queue.m_EndPos = m_GenPos + Vector3(0.0f, 0.0f, 1.0f);
}

// ---------------------------------------------------------------------------
// Tutorial level

void LevelGenerator::GenerateTutoLevel() {
  m_Queue.m_Elements.clear();
  m_GenPos = Vector3(0.0f, 0.0f, m_Level.m_StartZ);
  for (int i = 0; i < m_Level.m_TutoFrontCount; ++i) {
    Pattern* placed = PlacePattern(m_Level.m_TutoPattern);
    if (!placed) return;
    // Laid out in whole patterns: every tile of a pattern gets the same kind of target.
    const float offset = TutoTargetOffset();
    for (PatternElement* element : placed->m_Elements)
      if (auto* tile = element->As<PatternElement_TutoJumpTile>()) tile->InitSigns(offset);
    // Flips once per pattern here, but once per element in AppendTutoPattern. No end object or end
    // position is set for this layout.
    m_TutoInsideTiles = !m_TutoInsideTiles;
  }
}

void LevelGenerator::AppendTutoPattern() {
  Pattern* placed = PlacePattern(m_Level.m_TutoPattern);
  if (!placed) return;
  for (PatternElement* element : placed->m_Elements) {
    if (auto* tile = element->As<PatternElement_TutoJumpTile>()) tile->InitSigns(TutoTargetOffset());
    m_TutoInsideTiles = !m_TutoInsideTiles;
  }
}

// Only reads the flag; callers flip it afterwards. The wide case takes no random draw.
float LevelGenerator::TutoTargetOffset() const {
  return m_TutoInsideTiles ? Random::Range(c_TutoInsideOffsetMin, c_TutoInsideOffsetMax) : c_TutoWideOffset;
}

}  // namespace straddle
