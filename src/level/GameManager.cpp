#include "level/GameManager.h"

#include <algorithm>

#include "elements/PatternElement_RideMiniGame.h"
#include "elements/PatternElement_TutoJumpTile.h"
#include "engine/App.h"
#include "engine/Assets.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/RenderSettings.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "framework/Constants.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"
#include "level/IChestDisplay.h"
#include "level/IProgressionDisplay.h"
#include "level/ITutoLevelDisplay.h"
#include "level/Pattern.h"
#include "level/ScriptedLevel.h"
#include "level/SeedManager.h"
#include "player/Player.h"
#include "presentation/MainCamera.h"
#include "presentation/SoundManager.h"
#include "rewards/BonusManager.h"
#include "rewards/ChestReward.h"
#include "shop/ChestReward_Skin.h"
#include "rewards/Currency.h"
#include "shop/ShopItemData.h"
#include "shop/ShopView.h"

namespace straddle {

STRADDLE_COMPONENT(GameManager);

namespace {

constexpr int c_TargetFrameRate = 60;
// A tutorial target: a wide stance exactly, or a narrow one drawn from this range.
constexpr float c_TutoWideOffset = 2.0f;
constexpr float c_TutoInsideOffsetMin = 0.75f;
constexpr float c_TutoInsideOffsetMax = 1.25f;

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
  m_SeedManager->Reset();
  m_SkyboxRot = Random::Range(m_SkyboxRotStartRange.x, m_SkyboxRotStartRange.y);
  WriteSkyboxRotation();
  m_ProgressionData = Assets::Current().LoadData<ProgressionData>(c_ProgressionPath);
  m_LevelIndex = m_SaveManager->GetLevel();
  m_EndMultiplier = 1;
  LoadPatterns();
  m_LevelCurrency = 0;
  onBalanceChanged.Invoke(m_SaveManager->GetCurrency());
  if (m_DebugLevel) {
    m_IsTuto = false;
    GenerateScripted();
  } else if (m_LevelIndex == 1) {
    m_IsTuto = true;
    GenerateTutoLevel();
  } else {
    m_IsTuto = false;
    InitIntroPattern();
    GenerateLevel();
  }
  FSMManager::onGamePhaseChanged.Add(this, [this](GamePhase old, GamePhase newValue) { OnGamePhaseChanged(old, newValue); });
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

void GameManager::LoadPatterns() {
  m_PatternGroups.clear();
  m_ElligibleGroups.clear();
  m_LastIntroGroup.reset();
  const std::string lastGroupName = m_SaveManager->GetLastPattern();
  for (const std::string& name : m_PatternCategories) {
    auto group = std::make_shared<PatternGroup>();
    group->m_GroupName = name;
    for (const std::string& path : Assets::Current().ListFolder(std::string(Constants::Data::s_PatternDataPath) + "/" + name)) {
      std::shared_ptr<const Template> pattern = Assets::Current().LoadTemplate(path);
      if (!pattern) continue;
      std::optional<PatternDescription> description = PatternDescription::Read(*pattern);
      if (description && description->AdmitsLevel(m_LevelIndex)) group->m_Patterns.push_back(std::move(pattern));
    }
    if (group->m_Patterns.empty()) continue;
    if (name == lastGroupName) m_LastIntroGroup = group;
    m_PatternGroups.push_back(std::move(group));
  }
}

void GameManager::InitIntroPattern() {
  if (!m_ProgressionData) return;
  for (const ProgressionStep& step : m_ProgressionData->m_Steps)
    if (m_LevelIndex == step.m_Level + 1) m_IntroPattern = step.m_IntroPattern;
}

float GameManager::TargetLength() const {
  const float t = Mathf::Clamp01((static_cast<float>(m_LevelIndex) - 1.0f) / static_cast<float>(m_LevelLengthCap));
  const float blend = Mathf::Clamp01(m_LevelLengthCurve.Evaluate(t));
  return m_LevelLengthRange.x + (m_LevelLengthRange.y - m_LevelLengthRange.x) * blend;
}

void GameManager::GenerateLevel() {
  m_SeedManager->Init(m_LevelIndex);
  m_Elements.clear();
  m_GenPos = Vector3(0.0f, 0.0f, m_StartZ);
  std::shared_ptr<PatternGroup> prev = m_LastIntroGroup;
  float length = TargetLength();

  const bool safeStart = m_BonusManager->IsBonusActive("SafeStart");
  if (safeStart) {
    float safeLength = 0.0f;
    for (int i = 0; i < c_SafeStartPatternCount; ++i)
      if (Pattern* safe = PlacePattern(m_SafeStartPattern)) safeLength += safe->m_Length;
    m_StartZ += safeLength;
    length += safeLength;
  }

  bool placeFirst = !safeStart;
  bool introOffered = false;
  bool nameStored = false;
  while (m_GenPos.z < length + m_StartZ) {
    std::shared_ptr<const Template> chosen;
    if (placeFirst) {
      placeFirst = false;
      chosen = m_FirstPattern;
    } else if (!introOffered) {
      introOffered = true;
      if (m_IntroPattern) {
        chosen = m_IntroPattern;
        if (std::shared_ptr<PatternGroup> holder = FindGroupHolding(m_IntroPattern)) {
          prev = holder;
          if (!nameStored) {
            m_SaveManager->SetLastPattern(holder->m_GroupName);
            nameStored = true;
          }
        }
      }
    }
    if (!chosen) chosen = PickRandomPattern(prev, nameStored);
    if (!chosen) {
      Log::Error("GameManager: no pattern group admits level " + std::to_string(m_LevelIndex));
      break;
    }
    Pattern* placed = PlacePattern(chosen);
    // A pattern that failed to build has said why once; the level is made of the others.
    if (!placed) {
      LeaveOut(chosen);
      continue;
    }
    m_GenPos.y = placed->m_Elements.back()->GetTransform().Position().y;
  }

  PlacePattern(m_EndMiniGamePattern);
  Instantiate(m_EndPrefab, m_GenPos, Rot::Identity);
  m_EndPos = m_GenPos + Vector3(0.0f, 0.0f, 1.0f);
}

std::shared_ptr<const Template> GameManager::PickRandomPattern(std::shared_ptr<PatternGroup>& prev, bool& nameStored) {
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
    m_SaveManager->SetLastPattern(prev->m_GroupName);
    nameStored = true;
  }
  const int p = Random::Range(0, static_cast<int>(prev->m_Patterns.size()));
  return prev->m_Patterns[p];
}

void GameManager::LeaveOut(const std::shared_ptr<const Template>& patternIn) {
  for (const std::shared_ptr<PatternGroup>& group : m_PatternGroups) std::erase(group->m_Patterns, patternIn);
  std::erase_if(m_PatternGroups, [](const std::shared_ptr<PatternGroup>& group) { return group->m_Patterns.empty(); });
}

std::shared_ptr<GameManager::PatternGroup> GameManager::FindGroupHolding(
    const std::shared_ptr<const Template>& patternIn) const {
  for (const std::shared_ptr<PatternGroup>& group : m_PatternGroups)
    if (std::find(group->m_Patterns.begin(), group->m_Patterns.end(), patternIn) != group->m_Patterns.end()) return group;
  return nullptr;
}

Pattern* GameManager::PlacePattern(const std::shared_ptr<const Template>& patternIn) {
  GameObject* created = patternIn ? Instantiate(patternIn, m_GenPos, Rot::Identity) : nullptr;
  Pattern* pattern = created ? created->GetComponent<Pattern>() : nullptr;
  if (!pattern) {
    Log::Error("GameManager: could not place the pattern " + (patternIn ? patternIn->Path() : std::string("(none)")));
    return nullptr;
  }
  m_GenPos.z += pattern->m_Length;
  for (PatternElement* element : pattern->m_Elements) m_Elements.push_back(element);
  return pattern;
}

void GameManager::GenerateScripted() {
  m_Elements.clear();
  m_GenPos = Vector3(0.0f, 0.0f, m_StartZ);
  PlacePattern(m_FirstPattern);
  for (const std::shared_ptr<const Template>& pattern : m_DebugLevel->m_Patterns) {
    Pattern* placed = PlacePattern(pattern);
    if (!placed) break;
    if (placed->m_Elements.empty()) {
      Log::Error("GameManager: the scripted pattern " + pattern->Path() + " has no element");
      continue;
    }
    m_GenPos.y = placed->m_Elements.back()->GetTransform().Position().y;
  }
  Instantiate(m_EndPrefab, m_GenPos, Rot::Identity);
  m_EndPos = m_GenPos + Vector3(0.0f, 0.0f, 1.0f);
}

// ---------------------------------------------------------------------------
// Tutorial level

void GameManager::GenerateTutoLevel() {
  m_Elements.clear();
  m_GenPos = Vector3(0.0f, 0.0f, m_StartZ);
  for (int i = 0; i < m_TutoFrontCount; ++i) {
    Pattern* placed = PlacePattern(m_TutoPattern);
    if (!placed) return;
    // Laid out in whole patterns: every tile of a pattern gets the same kind of target.
    const float offset = TutoTargetOffset();
    for (PatternElement* element : placed->m_Elements)
      if (auto* tile = element->As<PatternElement_TutoJumpTile>()) tile->InitSigns(offset);
    m_TutoInsideTiles = !m_TutoInsideTiles;
  }
}

void GameManager::AppendTutoPattern() {
  Pattern* placed = PlacePattern(m_TutoPattern);
  if (!placed) return;
  for (PatternElement* element : placed->m_Elements) {
    if (auto* tile = element->As<PatternElement_TutoJumpTile>()) tile->InitSigns(TutoTargetOffset());
    m_TutoInsideTiles = !m_TutoInsideTiles;
  }
}

float GameManager::TutoTargetOffset() const {
  return m_TutoInsideTiles ? Random::Range(c_TutoInsideOffsetMin, c_TutoInsideOffsetMax) : c_TutoWideOffset;
}

bool GameManager::PassTutoElement() {
  ++m_TutoPassedCount;
  if (m_TutoLevelView) m_TutoLevelView->SetCount(m_TutoPassedCount, m_TutoCountToWin, true);
  if (m_TutoPassedCount == m_TutoCountToWin) return true;
  AppendTutoPattern();
  return false;
}

void GameManager::FailTutoElement() {
  m_TutoPassedCount = 0;
  if (m_TutoLevelView) {
    m_TutoLevelView->SetCount(0, m_TutoCountToWin, false);
    m_TutoLevelView->ShowMiss();
  }
  AppendTutoPattern();
}

// ---------------------------------------------------------------------------
// Player character

void GameManager::Start() {
  if (m_BonusManager->IsBonusActive("SpiderMan")) {
    ChangePlayer(m_SpidermanPlayer);
    return;
  }
  std::string skinName;
  if (!m_SaveManager->GetCurrentSkin(skinName)) return;
  // A skin gone from the catalogue leaves the scene's own player.
  if (std::shared_ptr<ShopItemData> skin = ShopItemData::Find(skinName))
    ChangePlayer(skin->AssetName(), skin->m_PlayerPrefab);
}

bool GameManager::ChangePlayer(const std::shared_ptr<const Template>& prefab) {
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
  const bool isPlayer = trial && trial->GetComponent<Player>();
  world.DestroyImmediate(holder);
  // A template that failed has said why; one that built has no Player.
  if (trial && !isPlayer) Log::Error("GameManager: " + prefab->Path() + ".json: the root object carries no Player");
  return isPlayer;
}

void GameManager::ChangePlayer(const std::string& name, const std::shared_ptr<const Template>& prefab) {
  // A skin whose player failed to build has said so; it is not worn again.
  if (!prefab || prefab->HasFailed()) return;
  if (ChangePlayer(prefab)) m_SaveManager->SetCurrentSkin(name);
}

// ---------------------------------------------------------------------------
// Walking the level

PatternElement* GameManager::GoToNextElement() {
  if (m_Elements.empty()) return nullptr;
  PatternElement* next = m_Elements.front();
  m_Elements.pop_front();
  return next;
}

PatternElement* GameManager::QueuedElement(size_t index) const {
  return index < m_Elements.size() ? m_Elements[index] : nullptr;
}

Vector3 GameManager::GetEndPos() {
  if (!m_IsTuto) return m_EndPos;
  PatternElement* next = GoToNextElement();
  return next ? next->GetTransform().Position() : m_EndPos;
}

// ---------------------------------------------------------------------------
// Currency

int GameManager::GetBalance() const {
  // Asked for before this manager's creation step too (a counter created first).
  const SaveManager* save = m_SaveManager ? m_SaveManager : SaveManager::Instance();
  return save ? save->GetCurrency() : 0;
}

void GameManager::CreateCurrency(Vector3 position, Transform* parent) {
  const std::shared_ptr<const Template>& prefab =
      m_BonusManager->IsBonusActive("GoldenCharacter") ? m_GoldenCurrency : m_Currency;
  GameObject* created = prefab ? Instantiate(prefab, position, Rot::Identity, parent) : nullptr;
  Currency* currency = created ? created->GetComponent<Currency>() : nullptr;
  if (!currency) {
    Log::Error("GameManager: could not create a pickup from " + (prefab ? prefab->Path() : std::string("(none)")));
    return;
  }
  currency->Play(m_BonusManager->IsBonusActive("Magnet"));
}

void GameManager::CollectCurrency(int amountIn) {
  const int amount = m_BonusManager->IsBonusActive("Clones") ? Mathf::MultiplySaturated(amountIn, c_CloneCurrencyFactor) : amountIn;
  m_LevelCurrency = Mathf::AddSaturated(m_LevelCurrency, amount);
  SetBalance(Mathf::AddSaturated(m_SaveManager->GetCurrency(), amount));
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayDiamond();
}

void GameManager::EarnCurrency(int amountIn, bool immediately, std::function<void()> onEnded) {
  if (immediately) {
    SetBalance(Mathf::AddSaturated(m_SaveManager->GetCurrency(), amountIn));
    return;
  }
  // The balance changes only once the coins have arrived.
  if (!m_MainCamera) {
    PayBurstReward(amountIn, onEnded);
    return;
  }
  m_MainCamera->BlastCurrency(amountIn, [this, amountIn, onEnded] { PayBurstReward(amountIn, onEnded); });
}

void GameManager::PayBurstReward(int amountIn, const std::function<void()>& onEnded) {
  // Read again: pickups may have changed the balance while the burst played.
  SetBalance(Mathf::AddSaturated(m_SaveManager->GetCurrency(), amountIn));
  if (onEnded) onEnded();
}

void GameManager::LoseCurrency(int amountIn) {
  SetBalance(Mathf::AddSaturated(m_SaveManager->GetCurrency(), amountIn == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -amountIn));
}

void GameManager::SetBalance(int balance) {
  m_SaveManager->SetCurrency(balance);
  onBalanceChanged.Invoke(balance);
}

// ---------------------------------------------------------------------------
// Level end and phases

void GameManager::OnLevelFinished() {
  if (m_LevelIndex % c_ChestLevelInterval != 0) {
    World::Current().LoadScene(c_GameScene);
    return;
  }
  if (IProgressionDisplay* progression = IProgressionDisplay::Current()) progression->HideProgression();
  m_FSMManager->ChangePhase(GamePhase::CHEST);
}

void GameManager::OnGamePhaseChanged(GamePhase oldPhase, GamePhase newPhase) {
  (void)oldPhase;
  switch (newPhase) {
    case GamePhase::MAIN_MENU:
      ShowProgression(false);
      break;
    case GamePhase::SHOP:
    case GamePhase::FAILURE:
      break;
    case GamePhase::GAME:
      if (IProgressionDisplay* progression = IProgressionDisplay::Current()) progression->HideProgression();
      if (m_LevelIndex == 1 && m_TutoLevelView) {
        // The count shown is this level's goal from the first moment.
        m_TutoLevelView->SetCount(m_TutoPassedCount, m_TutoCountToWin, false);
        m_TutoLevelView->ShowCount();
      }
      break;
    case GamePhase::SUCCESS:
      if (m_LevelIndex == 1 && m_TutoLevelView) m_TutoLevelView->HideCount();
      ShowProgression(true);
      m_SaveManager->LevelUp();
      break;
    case GamePhase::CHEST:
      InitChests();
      break;
  }
}

// The milestone ahead (or just reached, after a win) and the row of levels
// leading to it; nothing past the last milestone.
void GameManager::ShowProgression(bool isSuccess) {
  IProgressionDisplay* view = IProgressionDisplay::Current();
  if (!view || !m_ProgressionData) return;
  const std::vector<ProgressionStep>& steps = m_ProgressionData->m_Steps;
  size_t i = 0;
  while (i < steps.size() && steps[i].m_Level < m_LevelIndex) ++i;
  if (i == steps.size()) return;
  const ProgressionStep& step = steps[i];
  const int prev = i > 0 ? steps[i - 1].m_Level : 0;
  const ProgressionStep* next = i + 1 < steps.size() ? &steps[i + 1] : nullptr;
  if (!isSuccess) {
    view->EnableLeftUnlock(false);
    view->EnableRightUnlock(false);
  } else if (m_LevelIndex == step.m_Level) {
    view->EnableLeftUnlock(true);
    view->InitLeftUnlock(step.m_Title, true, step.m_Sprite, 0);
    view->EnableRightUnlock(next != nullptr);
    if (next) view->InitRightUnlock(next->m_Title, false, next->m_Sprite, Mathf::SubtractSaturated(next->m_Level, m_LevelIndex));
  } else {
    view->EnableLeftUnlock(false);
    view->EnableRightUnlock(true);
    view->InitRightUnlock(step.m_Title, false, step.m_Sprite, Mathf::SubtractSaturated(step.m_Level, m_LevelIndex));
  }
  // A saved level may be any int, far below the first milestone.
  view->InitDots(Mathf::SubtractSaturated(Mathf::SubtractSaturated(m_LevelIndex, prev), 1),
                 Mathf::SubtractSaturated(step.m_Level, prev), isSuccess);
  view->ShowProgression();
}

// The chest prizes in opening order: currency, a skin, a bonus; a skin or a
// bonus that cannot be had any more is currency too.
void GameManager::InitChests() {
  std::shared_ptr<ChestReward> skin = CreateSkinReward();
  std::shared_ptr<ChestReward> bonus = CreateBonusReward();
  std::vector<std::shared_ptr<ChestReward>> rewards{CreateCurrencyReward(), skin ? skin : CreateCurrencyReward(),
                                                    bonus ? bonus : CreateCurrencyReward()};
  if (IChestDisplay* chests = IChestDisplay::Current()) chests->SetRewards(std::move(rewards));
}

std::shared_ptr<ChestReward> GameManager::CreateCurrencyReward() const {
  auto reward = std::make_shared<ChestReward_Currency>();
  reward->Init(c_ChestCurrencyAmount, m_CurrencySprite, "x" + std::to_string(c_ChestCurrencyAmount));
  return reward;
}

// A random skin not owned yet, drawn from the shop's catalogue.
std::shared_ptr<ChestReward> GameManager::CreateSkinReward() const {
  ShopView* shop = ShopView::Instance();
  std::shared_ptr<ShopItemData> data = shop ? shop->GetUnlockableSkin() : nullptr;
  if (!data) return nullptr;
  auto reward = std::make_shared<ChestReward_Skin>();
  reward->Init(data, data->m_UnlockedSprite, "New skin!");
  return reward;
}

std::shared_ptr<ChestReward> GameManager::CreateBonusReward() const {
  std::shared_ptr<BonusData> data = m_BonusManager ? m_BonusManager->GetUnlockableBonus() : nullptr;
  if (!data) return nullptr;
  auto reward = std::make_shared<ChestReward_Bonus>();
  reward->Init(data, data->m_Icon, data->m_Desc);
  return reward;
}

// ---------------------------------------------------------------------------
// Every frame

void GameManager::Update() {
  UpdateDebugKeys();
  UpdateSkybox();
}

void GameManager::UpdateDebugKeys() {
  if (Input::GetKeyDown(KeyCode::R)) World::Current().LoadScene(c_GameScene);
  if (Input::GetKeyDown(KeyCode::S)) m_FSMManager->ChangePhase(GamePhase::SUCCESS);
  if (Input::GetKeyDown(KeyCode::SPACE)) EarnCurrency(c_DebugCurrency, true, nullptr);
  if (Input::GetKeyDown(KeyCode::RIGHT_ARROW)) {
    m_SaveManager->LevelUp();
    World::Current().LoadScene(c_GameScene);
  }
}

void GameManager::UpdateSkybox() {
  m_SkyboxRot += m_SkyboxRotSpeed * Time::DeltaTime();
  if (m_SkyboxRot > 360.0f) m_SkyboxRot -= 360.0f;
  WriteSkyboxRotation();
}

void GameManager::WriteSkyboxRotation() const {
  if (const std::shared_ptr<Material>& sky = RenderSettings::Skybox()) sky->SetFloat(c_SkyRotationProperty, m_SkyboxRot);
}

}  // namespace straddle
