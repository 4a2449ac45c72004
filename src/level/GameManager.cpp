/*
 * Runs one level from scene load to its end. Awake finds the managers, reads the saved level,
 * generates it and subscribes to events; Start then swaps in the player that a bonus or the saved
 * skin calls for. During play, calls for elements, tutorial counts and currency are passed on to
 * member objects, while phase changes drive the progression display, the saved level and the chest
 * prizes. Reloading the scene is how the next level begins, with a new Awake reading the save.
 */
#include "level/GameManager.h"

#include "elements/PatternElement_RideMiniGame.h"
#include "engine/App.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/RenderSettings.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"
#include "level/ITutoLevelDisplay.h"
#include "level/ScriptedLevel.h"
#include "level/SeedManager.h"
#include "player/Player.h"
#include "presentation/MainCamera.h"
#include "rewards/BonusManager.h"
#include "shop/ShopItemData.h"
#include "shop/ShopView.h"

namespace straddle {

STRADDLE_COMPONENT(GameManager);

namespace {

constexpr int c_TargetFrameRate = 60;

}  // namespace

void GameManager::Describe(Fields& fields) {
  fields.Field("m_LevelLengthRange", m_LevelLengthRange);
  fields.Field("m_LevelLengthCurve", m_LevelLengthCurve);
  fields.Field("m_LevelLengthCap", m_LevelLengthCap).Positive();
  fields.Field("m_StartZ", m_StartZ);
  fields.Field("m_PatternCategories", m_PatternCategories);
  fields.Field("m_FirstPattern", m_FirstPattern);
  fields.Field("m_SafeStartPattern", m_SafeStartPattern);
  fields.Field("m_EndMiniGamePattern", m_EndMiniGamePattern);
  fields.Field("m_EndPrefab", m_EndPrefab);
  fields.Field("m_SkyboxRotStartRange", m_SkyboxRotStartRange);
  fields.Field("m_SkyboxRotSpeed", m_SkyboxRotSpeed);
  fields.Field("m_SpidermanPlayer", m_SpidermanPlayer);
  fields.Field("m_Currency", m_Currency);
  fields.Field("m_GoldenCurrency", m_GoldenCurrency);
  fields.Field("m_CurrencySprite", m_CurrencySprite);
  fields.Field("m_TutoPattern", m_TutoPattern);
  fields.Field("m_TutoFrontCount", m_TutoFrontCount);
  fields.Field("m_TutoCountToWin", m_TutoCountToWin);
  fields.Field("m_DebugLevel", m_DebugLevel);
}

// ---------------------------------------------------------------------------
// Creation

void GameManager::Awake() {
  Time::SetTargetFrameRate(c_TargetFrameRate);
  // The analytics SDK starts here once the service layer exists.
  LookUpManagers();
  // From here on the manager pointers are used without null checks, so LookUpManagers has to stay
  // ahead of everything that follows.
  m_SeedManager->Reset();
  m_SkyboxRot = Random::Range(m_SkyboxRotStartRange.x, m_SkyboxRotStartRange.y);
  // Written here too, so the random starting angle is on the material before the first Update.
  WriteSkyboxRotation();
  m_Progression.Load();
  // Read once and kept for the whole level. LevelUp on success goes to the save manager and leaves
  // this copy alone, so later checks still refer to the level being played.
  m_LevelIndex = m_SaveManager->GetLevel();
  m_LevelGenerator.LoadPatterns(m_LevelIndex);
  m_Economy.StartLevel();
  // The debug level is tested first and so wins over the tutorial, even when the saved level is 1.
  if (m_DebugLevel) {
    m_IsTuto = false;
    m_LevelGenerator.GenerateScripted();
  } else if (m_LevelIndex == 1) {
    m_IsTuto = true;
    m_LevelGenerator.GenerateTutoLevel();
  } else {
    m_IsTuto = false;
    // Set before GenerateLevel, which is given only the level number and has to find the intro
    // pattern already in place.
    m_LevelGenerator.m_IntroPattern = m_Progression.IntroPattern(m_LevelIndex);
    m_LevelGenerator.GenerateLevel(m_LevelIndex);
  }
  // These events outlive the object and the callbacks capture this; registering under this as the
  // key lets OnDestroy remove them again.
  FSMManager::onGamePhaseChanged.Add(this,
                                     [this](GamePhase old, GamePhase newValue) { OnGamePhaseChanged(old, newValue); });
  ShopView::onSkinWorn.Add(this, [this](const std::string& name, const std::shared_ptr<const Template>& prefab) {
    ChangePlayer(name, prefab);
  });
  PatternElement_RideMiniGame::onEndMultiplier.Add(this, [this](int multiplier) { SetEndMultiplier(multiplier); });
}

void GameManager::OnDestroy() {
  FSMManager::onGamePhaseChanged.Remove(this);
  ShopView::onSkinWorn.Remove(this);
  PatternElement_RideMiniGame::onEndMultiplier.Remove(this);
}

void GameManager::LookUpManagers() {
  m_FSMManager = FSMManager::Instance();
  m_BonusManager = BonusManager::Instance();
  m_MainCamera = MainCamera::Instance();
  m_SaveManager = SaveManager::Instance();
  m_SeedManager = SeedManager::Instance();
  m_TutoLevelView = ITutoLevelDisplay::Current();
}

// ---------------------------------------------------------------------------
// Player character

void GameManager::Start() {
  // The bonus player takes precedence over the saved skin. It goes through the overload without a
  // name, so the saved skin stays as it was and returns once the bonus is inactive.
  if (m_BonusManager->IsBonusActive("SpiderMan")) {
    ChangePlayer(m_SpidermanPlayer);
    return;
  }
  std::string skinName;
  // With no saved skin the player already in the scene is kept.
  if (!m_SaveManager->GetCurrentSkin(skinName)) return;
  // A skin gone from the catalogue leaves the scene's own player.
  if (std::shared_ptr<ShopItemData> skin = ShopItemData::Find(skinName))
    ChangePlayer(skin->AssetName(), skin->m_PlayerPrefab);
}

bool GameManager::ChangePlayer(const std::shared_ptr<const Template>& prefab) {
  // The trial comes before anything is destroyed, so a bad prefab costs nothing while a player
  // exists; it ends the game's content only when there is none.
  if (!CanMakePlayer(prefab)) {
    // With no player at all there is no game to play.
    if (!Player::Instance()) Application::FailContent();
    return false;
  }
  // Gone first: the new player's parts find their player as the one instance while they wake.
  if (Player* current = Player::Instance()) World::Current().DestroyImmediate(&current->GetGameObject());
  GameObject* created = Instantiate(prefab, Vector3(0.0f), Rot::Identity);
  Player* player = created ? created->GetComponent<Player>() : nullptr;
  if (!player) {
    Application::FailContent();
    return false;
  }
  // Announced after the new player is in place, so listeners receive the replacement and can drop
  // pointers to the destroyed one.
  IPlayerBody::onReplaced.Invoke(player);
  if (onPlayerChanged.HasListeners()) onPlayerChanged.Invoke(player);
  return true;
}

// Built once under an inactive holder, where nothing wakes, so that a player that cannot be
// made leaves the current one in place.
bool GameManager::CanMakePlayer(const std::shared_ptr<const Template>& prefab) {
  if (!prefab || prefab->HasFailed()) return false;
  World& world = World::Current();
  GameObject* holder = world.CreateGameObject("PlayerTrial");
  holder->SetActive(false);
  GameObject* trial = prefab->Instantiate(world, &holder->GetTransform());
  // Has to be read before the holder is destroyed, as the trial is its child and goes with it. The
  // pointer is afterwards only tested for null.
  const bool isPlayer = trial && trial->GetComponent<Player>();
  world.DestroyImmediate(holder);
  // A template that failed has said why; one that built has no Player.
  if (trial && !isPlayer) Log::Error("GameManager: " + prefab->Path() + ".json: the root object carries no Player");
  return isPlayer;
}

void GameManager::ChangePlayer(const std::string& name, const std::shared_ptr<const Template>& prefab) {
  // A skin whose player failed to build has said so; it is not worn again.
  if (!prefab || prefab->HasFailed()) return;
  // The name is saved only after a successful swap, so a skin that cannot be built does not become
  // the current one.
  if (ChangePlayer(prefab)) m_SaveManager->SetCurrentSkin(name);
}

// ---------------------------------------------------------------------------
// Walking the level

PatternElement* GameManager::GoToNextElement() { return m_ElementQueue.GoToNextElement(); }

PatternElement* GameManager::QueuedElement(size_t index) const { return m_ElementQueue.QueuedElement(index); }

// In the tutorial this takes a tile out of the queue, so it is not a plain getter: call it once
// per jump.
Vector3 GameManager::GetEndPos() { return m_ElementQueue.GetEndPos(m_IsTuto); }

bool GameManager::PassTutoElement() { return m_TutoCounter.PassTutoElement(); }

void GameManager::FailTutoElement() { m_TutoCounter.FailTutoElement(); }

// ---------------------------------------------------------------------------
// Currency

int GameManager::GetBalance() const { return m_Economy.GetBalance(); }

void GameManager::CreateCurrency(Vector3 position, Transform* parent) { m_Economy.CreateCurrency(position, parent); }

void GameManager::CollectCurrency(int amount) { m_Economy.CollectCurrency(amount); }

void GameManager::EarnCurrency(int amount, bool immediately, std::function<void()> onEnded) {
  m_Economy.EarnCurrency(amount, immediately, std::move(onEnded));
}

void GameManager::LoseCurrency(int amount) { m_Economy.LoseCurrency(amount); }

// ---------------------------------------------------------------------------
// Level end and phases

void GameManager::OnLevelFinished() {
  // m_LevelIndex is still the level just finished. If the interval were 5, level 5 would open the
  // chest phase and level 6 would reload the scene at once.
  if (m_LevelIndex % c_ChestLevelInterval != 0) {
    World::Current().LoadScene(c_GameScene);
    return;
  }
  m_Progression.HideProgression();
  m_FSMManager->ChangePhase(GamePhase::CHEST);
}

void GameManager::OnGamePhaseChanged(GamePhase oldPhase, GamePhase newPhase) {
  (void)oldPhase;
  switch (newPhase) {
    case GamePhase::MAIN_MENU: ShowProgression(false); break;
    // Nothing changes here for these phases; whatever progression display was showing is left as
    // it is.
    case GamePhase::SHOP:
    case GamePhase::FAILURE: break;
    case GamePhase::GAME:
      m_Progression.HideProgression();
      if (m_LevelIndex == 1) m_TutoCounter.ShowCount();
      break;
    case GamePhase::SUCCESS:
      if (m_LevelIndex == 1) m_TutoCounter.HideCount();
      ShowProgression(true);
      // Raised on reaching success, not in OnLevelFinished, so both the plain reload and the chest
      // route find the new level in the save.
      m_SaveManager->LevelUp();
      break;
    // The prizes are drawn on entering the phase, so they reflect the skins and bonuses still
    // locked at that moment.
    case GamePhase::CHEST: m_ChestPrizes.InitChests(); break;
  }
}

void GameManager::ShowProgression(bool isSuccess) { m_Progression.ShowProgression(m_LevelIndex, isSuccess); }

// ---------------------------------------------------------------------------
// Every frame

void GameManager::Update() {
  m_DebugKeys.Update();
  UpdateSkybox();
}

void GameManager::UpdateSkybox() {
  m_SkyboxRot += m_SkyboxRotSpeed * Time::DeltaTime();
  // Keeps the angle from growing without limit: 359.5 plus a step of 1 becomes 0.5. One
  // subtraction is enough while a frame's step stays under 360 degrees.
  if (m_SkyboxRot > 360.0f) m_SkyboxRot -= 360.0f;
  WriteSkyboxRotation();
}

void GameManager::WriteSkyboxRotation() const {
  // A scene may have no skybox; the angle still advances and is applied once there is one.
  if (const std::shared_ptr<Material>& sky = RenderSettings::Skybox())
    sky->SetFloat(c_SkyRotationProperty, m_SkyboxRot);
}

}  // namespace straddle
