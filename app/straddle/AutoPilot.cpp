#include "AutoPilot.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "elements/PatternElement.h"
#include "elements/PatternElement_RideMiniGame.h"
#include "engine/App.h"
#include "engine/Button.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Widget.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"
#include "framework/SingletonMB.h"
#include "level/GameManager.h"
#include "player/Player.h"
#include "screens/BonusView.h"
#include "screens/ChestButton.h"
#include "screens/ChestView.h"
#include "screens/FailureView.h"
#include "screens/ShopButtonView.h"
#include "screens/SuccessView.h"
#include "screens/TutoView.h"
#include "services/AdsManager.h"
#include "services/QLManager.h"
#include "shop/ShopCategoryTabView.h"
#include "shop/ShopView.h"

namespace straddle {
namespace {

// How long the bot looks at a screen before it acts, like a person would.
constexpr long c_MenuDelayFrames = 30;
constexpr long c_ResultDelayFrames = 90;
// The share of the remaining error corrected per frame, and the largest drag.
constexpr float c_SteerGain = 0.35f;
constexpr float c_MaxDragPixels = 60.0f;
// A first guess of world units per pixel, until a drag shows the real ratio.
constexpr float c_InitialUnitsPerPixel = 0.01f;

// A full-screen ad covers whatever screen is under it: a person waits for
// it to close (a tap would land on the ad).
bool FullScreenAdUp() {
  QLManager* root = QLManager::instance;
  return root && root->adsManager && root->adsManager->IsInterstitialOrRewardedVisible();
}

Vector2 ScreenCentre() {
  return {static_cast<float>(Screen::Width()) * 0.5f, static_cast<float>(Screen::Height()) * 0.3f};
}

}  // namespace

AutoPilot::AutoPilot(App& app, Hand hand, Options options, ResultCallback onResult)
    : m_App(app),
      m_Hand(std::move(hand)),
      m_Miss(options.miss),
      m_StopMultiplier(options.stopMultiplier),
      m_OnResult(std::move(onResult)) {}

AutoPilot::AutoPilot(HeadlessDriver& driver, bool miss, ResultCallback onResult)
    : AutoPilot(driver, Options{.miss = miss}, std::move(onResult)) {}

AutoPilot::AutoPilot(HeadlessDriver& driver, Options options, ResultCallback onResult)
    : AutoPilot(
          driver.GetApp(), [&driver](const InputEvent& event) { driver.Backend().Script(event); }, options,
          std::move(onResult)) {}

int AutoPilot::Play(int levels, long maxFrames) {
  Begin(levels);
  for (long i = 0; i < maxFrames && m_LevelsEnded < m_LevelsWanted && !m_App.IsQuitting(); ++i) Frame();
  Finish();
  return m_LevelsEnded;
}

void AutoPilot::Begin(int levels) {
  m_LevelsWanted = levels;
  m_LevelStartFrame = Time::FrameCount();
}

void AutoPilot::Frame() {
  BeforeFrame();
  m_App.RunFrame();
  if (m_AfterFrame) m_AfterFrame();
}

void AutoPilot::Finish() {
  if (m_Pressed) Release();
}

void AutoPilot::Tap(Vector2 at) {
  m_Hand({InputEvent::Type::POINTER_DOWN, at});
  m_App.RunFrame();
  m_Hand({InputEvent::Type::POINTER_UP, at});
  m_App.RunFrame();
}

void AutoPilot::BeforeFrame() {
  FSMManager* fsm = FSMManager::Instance();
  if (!fsm) return;
  GamePhase phase = fsm->CurrentPhase();
  if (phase != m_LastPhase) {
    m_LastPhase = phase;
    m_PhaseFrames = 0;
  }
  ++m_PhaseFrames;
  if (FullScreenAdUp()) {
    if (m_Pressed) Release();
    return;
  }
  switch (phase) {
    case GamePhase::MAIN_MENU: OnMenu(); break;
    case GamePhase::GAME:
      if (Player* player = Player::Instance()) {
        NoteElement(*player);
        OnGame(*player);
      }
      break;
    case GamePhase::SUCCESS:
    case GamePhase::FAILURE: OnResult(phase); break;
    case GamePhase::CHEST: OnChest(); break;
    case GamePhase::SHOP: OnShop(); break;
    default: break;
  }
}

void AutoPilot::NoteElement(const Player& player) {
  const PlayableElement* current = player.CurrentElement();
  const auto* element = current ? current->As<PatternElement>() : nullptr;
  if (!element || element == m_LastElement) return;
  m_LastElement = element;
  std::string kind = DemangledName(typeid(*element));
  if (std::find(m_ElementKinds.begin(), m_ElementKinds.end(), kind) == m_ElementKinds.end())
    m_ElementKinds.push_back(kind);
}

void AutoPilot::OnMenu() {
  if (m_Reported) m_ShopVisited = false;  // a new level's menu
  m_Reported = false;
  if (m_Pressed) Release();
  // Each screen of the menu gets a look before the bot acts on it.
  if (m_PhaseFrames % c_MenuDelayFrames != 0) return;
  // The bonus choice declined with its "no thanks", then the tap-to-play
  // screen's play button, each tapped where it is on screen.
  BonusView* bonus = BonusView::Instance();
  if (bonus && bonus->IsVisible()) {
    if (Widget* widget = bonus->m_NoThanksButton->GetComponent<Widget>()) Tap(widget->ScreenRect().Center());
    return;
  }
  if (OpenShopForAPurchase()) return;
  TutoView* tuto = TutoView::Instance();
  if (!tuto || !tuto->IsVisible()) return;
  for (Button* button : tuto->GetGameObject().GetComponentsInChildren<Button>()) {
    Widget* widget = button->GetComponent<Widget>();
    if (!widget) continue;
    Tap(widget->ScreenRect().Center());
    return;
  }
}

bool AutoPilot::SteeringTarget(Player& player, float& targetX) const {
  PlayableElement* current = player.CurrentElement();
  auto* element = current ? current->As<PatternElement>() : nullptr;
  return element && element->BotFootTarget(player, m_Miss || StopsRideHere(player), targetX);
}

// The obstacle ahead stands on the next step: touching it before passing
// that step keeps the multiplier of the step reached.
bool AutoPilot::StopsRideHere(const Player& player) const {
  if (m_StopMultiplier <= 0) return false;
  const PlayableElement* current = player.CurrentElement();
  const auto* ride = current ? current->As<PatternElement_RideMiniGame>() : nullptr;
  if (!ride) return false;
  const size_t next = static_cast<size_t>(ride->m_StepIndex) + 1;
  const int nextMultiplier = next < ride->m_Multipliers.size() && next < ride->m_StepTrs.size()
                                 ? ride->m_Multipliers[next]
                                 : ride->m_FinalMultiplier;
  return nextMultiplier > m_StopMultiplier;
}

void AutoPilot::Tap(const Component* target) {
  const Widget* widget = target ? target->GetComponent<Widget>() : nullptr;
  if (widget) Tap(widget->ScreenRect().Center());
}

// Once per menu, when the badge shows a purchase is affordable.
bool AutoPilot::OpenShopForAPurchase() {
  if (m_StopMultiplier <= 0 || m_ShopVisited) return false;
  ShopButtonView* button = ShopButtonView::Instance();
  ShopView* shop = ShopView::Instance();
  if (!button || !shop || !button->IsVisible() || button->m_InTransition) return false;
  if (!button->m_ShopTr->GetGameObject().ActiveInHierarchy() || !shop->IsSkinBuyable()) return false;
  m_ShopVisited = true;
  Tap(button->m_ShopTr);
  return true;
}

void AutoPilot::OnShop() {
  if (m_PhaseFrames % c_MenuDelayFrames != 0) return;
  ShopView* shop = ShopView::Instance();
  if (!shop || !shop->IsVisible() || shop->m_InTransition || shop->IsPicking()) return;
  if (m_BuyPending) {
    // The pick has ended: the new skin is worn.
    m_BuyPending = false;
    std::string skin;
    SaveManager* save = SaveManager::Instance();
    if (save && save->GetCurrentSkin(skin)) m_PendingPurchase += " " + skin;
    m_Purchases.push_back(m_PendingPurchase);
  }
  for (ShopCategory category : {ShopCategory::COMMON, ShopCategory::RARE}) {
    if (!shop->IsSkinBuyable(category)) continue;
    if (shop->m_SelectedCategory != category) {
      for (ShopCategoryTabView* tab : shop->m_CategoryTabs)
        if (tab->GetCategory() == category) Tap(tab->m_Button);
      return;
    }
    m_BuyPending = true;
    m_PendingPurchase = std::string(category == ShopCategory::COMMON ? "COMMON " : "RARE ") +
                        std::to_string(shop->GetSkinPrice(category));
    Tap(shop->m_BuyButton);
    return;
  }
  Tap(shop->m_CloseButton);
}

void AutoPilot::OnGame(Player& player) {
  float targetX = 0.0f;
  if (!player.IsInputting() || !SteeringTarget(player, targetX)) {
    // What a drag did is only read on the very next frame.
    m_LastDrag = 0.0f;
    return;
  }
  const float footX = player.GetRightFootPos().x;
  // A drag changes the stance, the foot's offset from the body; the body
  // itself may drift sideways meanwhile (a jump to an element off the centre
  // line), which says nothing of the drag.
  const float stance = footX - player.GetTransform().Position().x;
  if (!m_Pressed) {
    Press(ScreenCentre());
    m_LastStance = stance;
    m_LastDrag = 0.0f;
    return;
  }
  LearnDragRatio(player, stance);
  const float ratio = m_UnitsPerPixel != 0.0f ? m_UnitsPerPixel : c_InitialUnitsPerPixel;
  float drag = std::clamp((targetX - footX) * c_SteerGain / ratio, -c_MaxDragPixels, c_MaxDragPixels);
  // A finger that reaches the screen's edge lifts and starts again from the middle.
  const float nextX = m_Pointer.x + drag;
  if (nextX < 0.0f || nextX > static_cast<float>(Screen::Width())) {
    Release();
    return;
  }
  m_Pointer.x = nextX;
  m_Hand({InputEvent::Type::POINTER_MOVE, m_Pointer});
  m_LastStance = stance;
  m_LastDrag = drag;
}

void AutoPilot::LearnDragRatio(const Player& player, float stance) {
  if (std::fabs(m_LastDrag) <= 0.5f) return;
  // A stance pressed against its narrowest or widest took only part of the drag.
  const float offset = player.FootOffset();
  if (offset <= player.m_FootOffsetRange.x || offset >= player.m_FootOffsetRange.y) return;
  // Summed over every drag, so a frame whose feet were placed before the
  // drag arrived (and the next one, which then shows two) even out.
  m_StanceMoved += stance - m_LastStance;
  m_Dragged += m_LastDrag;
  const float ratio = m_StanceMoved / m_Dragged;
  if (ratio > 0.0f) m_UnitsPerPixel = ratio;
}

void AutoPilot::OnResult(GamePhase phase) {
  if (m_Pressed) Release();
  GameManager* game = GameManager::Instance();
  if (!m_Reported && phase != GamePhase::CHEST) {
    m_Reported = true;
    ++m_LevelsEnded;
    LevelResult result;
    result.level = game ? game->m_LevelIndex : 0;
    result.outcome = phase;
    result.currency = App::Current().Store().GetInt(SaveManager::c_CurrencyKey, 0);
    result.endMultiplier = game ? game->GetEndMultiplier() : 1;
    result.frames = Time::FrameCount() - m_LevelStartFrame;
    result.elementKinds = m_ElementKinds;
    result.purchases = std::move(m_Purchases);
    m_Purchases.clear();
    m_ElementKinds.clear();
    m_LastElement = nullptr;
    if (m_OnResult) m_OnResult(result);
  }
  if (m_LevelsEnded >= m_LevelsWanted) return;
  // Move on through the result screens' own buttons: continue after a win
  // (the chest every third level), try again after a loss.
  if (phase == GamePhase::SUCCESS) {
    if (SuccessView* success = SuccessView::Instance()) PressResultButton(*success, success->m_ContinueButton);
    return;
  }
  if (phase == GamePhase::FAILURE) {
    if (FailureView* failure = FailureView::Instance()) PressResultButton(*failure, failure->m_ContinueButton);
    return;
  }
  if (m_PhaseFrames != c_ResultDelayFrames) return;
  m_LevelStartFrame = Time::FrameCount();
  m_App.GetWorld().LoadScene(GameManager::c_GameScene);
}

template <class T>
void AutoPilot::PressResultButton(const View<T>& screen, Button* button) {
  // When the screen has faded in and a person would have read it; again a
  // while later should the tap have led nowhere.
  if (m_PhaseFrames % c_ResultDelayFrames != 0) return;
  if (!screen.IsVisible() || screen.m_InTransition || !button) return;
  Widget* widget = button->GetComponent<Widget>();
  if (!widget) return;
  m_LevelStartFrame = Time::FrameCount();
  Tap(widget->ScreenRect().Center());
}

// The chest screen: the free chest, then, once its prize is granted (the
// other buttons come back), the leave button, which loads the next level.
// No ads are watched.
void AutoPilot::OnChest() {
  if (m_Pressed) Release();
  if (m_PhaseFrames % c_MenuDelayFrames != 0) return;
  ChestView* view = ChestView::Instance();
  if (!view || !view->IsVisible() || view->m_InTransition) return;
  ChestButton* closed = nullptr;
  bool granted = view->m_StepIndex > 0;
  for (ChestButton* button : view->m_Buttons) {
    if (!button->GetGameObject().ActiveInHierarchy()) continue;
    if (!closed) closed = button;
    if (!button->m_Button->Interactable()) granted = false;
  }
  Button* target =
      view->m_StepIndex == 0 ? (closed ? closed->m_Button : nullptr) : (granted ? view->m_NoThanksButton : nullptr);
  Widget* widget = target ? target->GetComponent<Widget>() : nullptr;
  if (!widget) return;
  if (target == view->m_NoThanksButton) m_LevelStartFrame = Time::FrameCount();
  Tap(widget->ScreenRect().Center());
}

void AutoPilot::Press(Vector2 at) {
  m_Pointer = at;
  m_Hand({InputEvent::Type::POINTER_DOWN, at});
  m_Pressed = true;
}

void AutoPilot::Release() {
  m_Hand({InputEvent::Type::POINTER_UP, m_Pointer});
  m_Pressed = false;
  m_LastDrag = 0.0f;
}

}  // namespace straddle
