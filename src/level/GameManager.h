#pragma once
// GameManager: the level manager. Builds the level when the scene is created
// and runs it to its end; the scene's element queue and economy.
//
// The work is shared among its parts, each reading the authored fields here:
//   LevelGenerator     lays the level out (generated, tutorial or scripted;
//                      m_DebugLevel, when named, replaces generation at every
//                      level number) into the ElementQueue
//   ElementQueue       the elements in order, and where the final jump lands
//   TutoCounter        level 1's run of hits, won after m_TutoCountToWin
//   Economy            the balance, the level's currency tally, the end multiplier
//   LevelProgression   the milestones: intro patterns, the progression display
//   ChestPrizes        the chest screen's three prizes
//   DebugKeys          the development keys
//
// Play: the player takes the elements one by one (GoToNextElement) and jumps
// to GetEndPos() once they are used up. The manager puts the right player
// character in place, turns the sky, advances the stored level at SUCCESS
// and, when the success screen continues, reloads the scene or, every third
// level, enters CHEST.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "elements/PatternElement.h"
#include "engine/Curve.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "framework/GamePhase.h"
#include "framework/SingletonMB.h"
#include "level/ChestPrizes.h"
#include "level/DebugKeys.h"
#include "level/Economy.h"
#include "level/ElementQueue.h"
#include "level/LevelGenerator.h"
#include "level/LevelProgression.h"
#include "level/ProgressionData.h"
#include "level/TutoCounter.h"
#include "player/IElementQueue.h"
#include "rewards/IEconomy.h"

namespace engine {
class Template;
class Transform;
}  // namespace engine

namespace straddle {

class BonusManager;
class FSMManager;
class ITutoLevelDisplay;
class MainCamera;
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

  using PatternGroup = LevelGenerator::PatternGroup;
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
  int GetLevelCurrency() const { return m_Economy.m_LevelCurrency; }
  void SetEndMultiplier(int multiplier) { m_Economy.m_EndMultiplier = multiplier; }
  int GetEndMultiplier() const { return m_Economy.m_EndMultiplier; }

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
  std::shared_ptr<const Template> m_TutoPattern;     // every element a PatternElement_TutoJumpTile
  int m_TutoFrontCount = 0;                          // tutorial patterns laid out at creation
  int m_TutoCountToWin = 0;                          // hits in a row that win the tutorial
  std::shared_ptr<ScriptedLevel> m_DebugLevel;       // when set, played instead of any level

  // --- Run time ---
  int m_LevelIndex = 1;
  bool m_IsTuto = false;
  float m_SkyboxRot = 0.0f;

  FSMManager* m_FSMManager = nullptr;
  BonusManager* m_BonusManager = nullptr;
  MainCamera* m_MainCamera = nullptr;
  SaveManager* m_SaveManager = nullptr;
  SeedManager* m_SeedManager = nullptr;
  ITutoLevelDisplay* m_TutoLevelView = nullptr;

  // --- The parts ---
  ElementQueue m_ElementQueue;
  LevelGenerator m_LevelGenerator{*this, m_ElementQueue};
  TutoCounter m_TutoCounter{*this, m_LevelGenerator};
  Economy m_Economy{*this};
  LevelProgression m_Progression;
  ChestPrizes m_ChestPrizes{*this};
  DebugKeys m_DebugKeys{*this};

private:
  void LookUpManagers();
  // Whether prefab builds into a Player, tried where nothing wakes.
  bool CanMakePlayer(const std::shared_ptr<const Template>& prefab);
  void OnGamePhaseChanged(GamePhase oldPhase, GamePhase newPhase);
  void UpdateSkybox();
  void WriteSkyboxRotation() const;
};

}  // namespace straddle
