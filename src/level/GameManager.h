#pragma once
// GameManager: the level manager. Builds the level when the scene is created
// and runs it to its end.
//
// Creation: seeds the shared generator for the level and lays patterns end
// to end along +z, from the pattern groups of m_PatternCategories (folders
// under "Patterns/"): a fixed first pattern (or five safe ones with the
// "SafeStart" bonus), the milestone's intro pattern right after a milestone,
// random patterns that never repeat their group twice in a row, then the end
// stretch and the end object. The result is the queue m_Elements.
// Level 1 is the tutorial level: an open-ended row of tutorial tiles, one
// more pattern appended for every landing, won after m_TutoCountToWin hits
// in a row. A scripted level (m_DebugLevel), when named, replaces
// generation at every level number.
//
// Play: the player takes the elements one by one (GoToNextElement) and jumps
// to GetEndPos() once they are used up. The manager keeps the level's
// currency tally and the end multiplier, puts the right player character in
// place, advances the stored level at SUCCESS and, when the success screen
// continues, reloads the scene or, every third level, enters CHEST.
//
// Development keys: R reloads the level, S wins it, Space adds 100
// currency, Right Arrow skips to the next level.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Curve.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "framework/GamePhase.h"
#include "elements/PatternElement.h"
#include "framework/SingletonMB.h"
#include "level/ProgressionData.h"
#include "player/IElementQueue.h"
#include "rewards/IEconomy.h"

namespace engine {
class Template;
class Transform;
}

namespace straddle {

class BonusManager;
class ChestReward;
class FSMManager;
class ITutoLevelDisplay;
class MainCamera;
class Pattern;
class Player;
class SaveManager;
class ScriptedLevel;
class SeedManager;

class GameManager : public SingletonMB<GameManager>, public IElementQueue, public IEconomy {
public:
  static constexpr const char* c_GameScene = "Game";
  static constexpr const char* c_ProgressionPath = "Progression";
  static constexpr const char* c_SkyRotationProperty = "_Rotation";
  static constexpr int c_SafeStartPatternCount = 5;
  static constexpr int c_ChestLevelInterval = 3;
  static constexpr int c_CloneCurrencyFactor = 5;
  static constexpr int c_DebugCurrency = 100;
  static constexpr int c_ChestCurrencyAmount = 50;

  // The patterns of one folder that admit the current level; never empty.
  struct PatternGroup {
    std::string m_GroupName;
    std::vector<std::shared_ptr<const Template>> m_Patterns;
  };
  using OnPlayerChanged = Event<Player*>;

  void Describe(Fields& fields) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // --- Walking the level ---
  // The next element, taken out of the queue; none once the level is used up.
  PatternElement* GoToNextElement() override;
  PatternElement* QueuedElement(size_t index) const override;
  // Where the final jump lands; on the tutorial level the next queued tile,
  // taken out of the queue.
  Vector3 GetEndPos() override;

  // --- Tutorial level ---
  // A landing on the target: counts it; true when the tutorial is won,
  // otherwise one more tutorial pattern is appended.
  bool PassTutoElement() override;
  // A landing off the target: the count starts again, one more pattern is appended.
  void FailTutoElement() override;

  // --- Player character ---
  // Replaces the scene's player by a new one from prefab at the origin; false
  // (the current player stays) when prefab cannot be made. Without any player
  // the game stops (App::FailContent).
  bool ChangePlayer(const std::shared_ptr<const Template>& prefab);
  // The same, wearing the skin name from now on; a skin that cannot be made is not worn.
  void ChangePlayer(const std::string& name, const std::shared_ptr<const Template>& prefab);

  // --- Currency ---
  // The saved currency.
  int GetBalance() const override;
  // A pickup under parent at position, golden with the "GoldenCharacter"
  // bonus, pulled in with "Magnet"; the pickup layouts call it.
  void CreateCurrency(Vector3 position, Transform* parent) override;
  // A pickup was collected: counts five times with the "Clones" bonus.
  void CollectCurrency(int amount) override;
  // Pays a reward into the balance, at once or when the currency burst ends.
  void EarnCurrency(int amount, bool immediately, std::function<void()> onEnded) override;
  void LoseCurrency(int amount) override;
  int GetLevelCurrency() const { return m_LevelCurrency; }
  void SetEndMultiplier(int multiplier) { m_EndMultiplier = multiplier; }
  int GetEndMultiplier() const { return m_EndMultiplier; }

  // --- Level end ---
  // The success screen continues: the next level, or the chests every third level.
  void OnLevelFinished();
  // Fills and shows the progression display: the coming milestone, and after
  // a win the one just reached. Called before the stored level is raised.
  void ShowProgression(bool isSuccess);

  // Raised after the player character has been replaced (after
  // IPlayerBody::onReplaced).
  OnPlayerChanged onPlayerChanged;

  // --- Authored ---
  Vector2 m_LevelLengthRange{50.0f, 200.0f};  // length at curve 0 and at curve 1
  AnimationCurve m_LevelLengthCurve;          // over [0, 1]
  int m_LevelLengthCap = 30;                  // levels over which the curve is walked
  float m_StartZ = 0.0f;
  std::vector<std::string> m_PatternCategories;
  std::shared_ptr<const Template> m_FirstPattern;
  std::shared_ptr<const Template> m_SafeStartPattern;
  std::shared_ptr<const Template> m_EndMiniGamePattern;
  std::shared_ptr<const Template> m_EndPrefab;
  Vector2 m_SkyboxRotStartRange{0.0f, 360.0f};  // degrees
  float m_SkyboxRotSpeed = 1.0f;                // degrees per second
  std::shared_ptr<const Template> m_SpidermanPlayer;
  std::shared_ptr<const Template> m_Currency;        // the pickup, a Currency
  std::shared_ptr<const Template> m_GoldenCurrency;  // the pickup with the golden bonus
  std::string m_CurrencySprite;                      // sprite asset path: currency rewards in the chest
  std::shared_ptr<const Template> m_TutoPattern;  // every element a PatternElement_TutoJumpTile
  int m_TutoFrontCount = 0;                       // tutorial patterns laid out at creation
  int m_TutoCountToWin = 0;                       // hits in a row that win the tutorial
  std::shared_ptr<ScriptedLevel> m_DebugLevel;    // when set, played instead of any level

  // --- Run time ---
  std::vector<std::shared_ptr<PatternGroup>> m_PatternGroups;
  std::vector<std::shared_ptr<PatternGroup>> m_ElligibleGroups;
  std::deque<PatternElement*> m_Elements;
  Vector3 m_GenPos{0.0f};
  Vector3 m_EndPos{0.0f};
  int m_LevelIndex = 1;
  std::shared_ptr<ProgressionData> m_ProgressionData;
  std::shared_ptr<const Template> m_IntroPattern;
  std::shared_ptr<PatternGroup> m_LastIntroGroup;
  bool m_IsTuto = false;
  float m_SkyboxRot = 0.0f;
  int m_EndMultiplier = 1;
  int m_LevelCurrency = 0;
  int m_TutoPassedCount = 0;      // the current run of hits
  bool m_TutoInsideTiles = false;  // the next tile's target: near the centre (true) or wide

  FSMManager* m_FSMManager = nullptr;
  BonusManager* m_BonusManager = nullptr;
  MainCamera* m_MainCamera = nullptr;
  SaveManager* m_SaveManager = nullptr;
  SeedManager* m_SeedManager = nullptr;
  ITutoLevelDisplay* m_TutoLevelView = nullptr;

private:
  // --- Generation ---
  void LookUpManagers();
  void LoadPatterns();
  void InitIntroPattern();
  void GenerateLevel();
  float TargetLength() const;
  // Picks the next random pattern; prev is the group to avoid and becomes the chosen one.
  std::shared_ptr<const Template> PickRandomPattern(std::shared_ptr<PatternGroup>& prev, bool& nameStored);
  // Whether prefab builds into a Player, tried where nothing wakes.
  bool CanMakePlayer(const std::shared_ptr<const Template>& prefab);
  // Drops a pattern that failed to build from every group, and groups left empty.
  void LeaveOut(const std::shared_ptr<const Template>& pattern);
  std::shared_ptr<PatternGroup> FindGroupHolding(const std::shared_ptr<const Template>& pattern) const;
  // Creates a pattern at m_GenPos, advances z and enqueues its elements.
  Pattern* PlacePattern(const std::shared_ptr<const Template>& pattern);
  void GenerateScripted();

  // --- Tutorial level ---
  void GenerateTutoLevel();
  // One more tutorial pattern at the end of the row, its targets alternating tile by tile.
  void AppendTutoPattern();
  // The target of the next tutorial tile, by m_TutoInsideTiles.
  float TutoTargetOffset() const;

  // --- Chests ---
  // Hands the chest screen its three prizes.
  void InitChests();
  std::shared_ptr<ChestReward> CreateCurrencyReward() const;
  // None when nothing is left to unlock.
  std::shared_ptr<ChestReward> CreateSkinReward() const;
  std::shared_ptr<ChestReward> CreateBonusReward() const;

  // --- Play ---
  void OnGamePhaseChanged(GamePhase oldPhase, GamePhase newPhase);
  void UpdateDebugKeys();
  void UpdateSkybox();
  void WriteSkyboxRotation() const;
  // The end of an animated reward: credits it, then calls onEnded.
  void PayBurstReward(int amount, const std::function<void()>& onEnded);
  void SetBalance(int balance);
};

}  // namespace straddle
