// The shop screen's paging, tabs and video reward button, and the menu's shop button.

#include <gtest/gtest.h>

#include <string>

#include "ShopFixture.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Input.h"
#include "engine/ScrollView.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "engine/Widget.h"
#include "framework/FSMManager.h"
#include "presentation/NoticeView.h"
#include "screens/ShopButtonView.h"
#include "shop/ShopCategoryTabView.h"
#include "shop/ShopItemContainer.h"

namespace shop_test {
namespace {

// The three pages rest at normalized positions 0, 0.5 and 1, so page i sits at i / 2 and the
// midpoints between pages are 0.25 and 0.75.
class ShopPagingTest : public ShopFixture {
protected:
  void SetUp() override {
    Load();
    Shop().Show();
    m_Driver.Step(2);  // the pages are laid out
  }
  ScrollView& Scroll() { return *Shop().m_ScrollView; }
  // A drag released at position.
  void ReleaseAt(float position) {
    // The position has to move between the two handlers, so that the drag has a start and an end
    // that differ.
    Shop().OnBeginDrag();
    Scroll().SetNormalizedPosition(position);
    Shop().OnEndDrag();
  }
};

TEST_F(ShopPagingTest, TabsAreTitledByTheirCategoryAndTurnToItsPage) {
  const char* titles[] = {"COMMON", "RARE", "LEGENDARY"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Shop().m_CategoryTabs[i]->m_Title->GetText(), titles[i]);
  Shop().m_CategoryTabs[2]->OnSelect();
  EXPECT_EQ(Shop().m_SelectedCategory, ShopCategory::LEGENDARY);
  EXPECT_FLOAT_EQ(Shop().m_ScrollTarget, 1.0f);
  // Selecting a tab sets the category and the target at once, but the scroll position only gets
  // there over the following frames.
  m_Driver.StepSeconds(1.5);
  EXPECT_NEAR(Scroll().NormalizedPosition(), 1.0f, 0.01f);
  // Every page is one screen wide, side by side.
  EXPECT_FLOAT_EQ(Shop().m_ItemContainers[1]->m_SelfTr->SizeDelta().x, Shop().m_CanvasTr->LocalRect().Width());
}

// A window that changes its shape while the shop is open keeps the shown page
// whole in view: the content moves by whole pages of the new width.
TEST_F(ShopPagingTest, AResizedScreenKeepsThePageInViewAligned) {
  // The middle page has a neighbour on both sides. With pages of width w the content can travel
  // 2w, so 0.5 is an offset of exactly w whatever the screen size.
  Shop().OnSelectCategory(ShopCategory::RARE);
  m_Driver.StepSeconds(1.5);
  for (const Vector2& size : {Vector2(1440.0f, 1920.0f), Vector2(1080.0f, 2340.0f), Vector2(1080.0f, 1920.0f)}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    m_Driver.Step();
    // Used only in the failure message below.
    const float page = Shop().m_CanvasTr->LocalRect().Width();
    const Rect view = Scroll().Viewport()->ScreenRect();
    const Rect shown = Shop().m_ItemContainers[1]->m_SelfTr->ScreenRect();
    EXPECT_NEAR(shown.min.x, view.min.x, 1.0f) << "page width " << page;
    EXPECT_NEAR(Scroll().NormalizedPosition(), 0.5f, 0.001f);
  }
}

TEST_F(ShopPagingTest, AReleasedDragSelectsTheNearestPageHalvesToEven) {
  struct Case {
    float position;
    ShopCategory selected;
  };
  for (Case c :
       {Case{0.74f, ShopCategory::RARE}, Case{0.76f, ShopCategory::LEGENDARY}, Case{0.75f, ShopCategory::LEGENDARY},
        Case{0.25f, ShopCategory::COMMON}, Case{0.2f, ShopCategory::COMMON}}) {
    // Going back to RARE before each release keeps the previous case's selection from passing for
    // this one's, as two LEGENDARY and two COMMON cases follow each other.
    Shop().OnSelectCategory(ShopCategory::RARE);
    ReleaseAt(c.position);
    EXPECT_EQ(Shop().m_SelectedCategory, c.selected) << c.position;
    EXPECT_TRUE(Shop().m_NeedToSnap);
  }
}

TEST_F(ShopPagingTest, ADragOfAHundredthOrLessSnapsBack) {
  Shop().OnSelectCategory(ShopCategory::RARE);
  ReleaseAt(0.505f);
  EXPECT_EQ(Shop().m_SelectedCategory, ShopCategory::RARE);
  m_Driver.StepSeconds(1.0);
  // The tolerance is tighter than the 0.005 the drag left over, so a page that stayed at 0.505
  // would fail here.
  EXPECT_NEAR(Scroll().NormalizedPosition(), 0.5f, 0.001f);
}

TEST_F(ShopPagingTest, TheTabOfThePageInViewIsOpaqueAndTheOthersFade) {
  Shop().OnBeginDrag();  // held still by the finger
  Scroll().SetNormalizedPosition(0.5f);
  m_Driver.Step();
  // Alpha falls in a line from 1 on the tab's own page to 0.6 at half the scroll range away, and
  // no lower. At 0.25 the first tab is halfway there, 0.8, while the third, 0.75 away, stays at
  // 0.6.
  const float expected[] = {0.6f, 1.0f, 0.6f};
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Shop().m_CategoryTabs[i]->m_CanvasGroup->Alpha(), expected[i]) << i;
  Scroll().SetNormalizedPosition(0.25f);
  m_Driver.Step();
  EXPECT_FLOAT_EQ(Shop().m_CategoryTabs[0]->m_CanvasGroup->Alpha(), 0.8f);
  EXPECT_FLOAT_EQ(Shop().m_CategoryTabs[2]->m_CanvasGroup->Alpha(), 0.6f);
}

TEST_F(ShopPagingTest, AFingerDraggingThePagesStopsTheSnapUntilItLifts) {
  m_Driver.StepSeconds(0.5);  // the screen takes the finger once faded in
  const Rect view = Scroll().Viewport()->ScreenRect();
  // Starting 300 right of the centre leaves room for ten moves of 70, which end 400 left of it.
  // That is far enough for the second page to become the nearest.
  const Vector2 from(view.Center().x + 300.0f, view.Center().y);
  m_Driver.PointerDown(from);
  m_Driver.Step();
  for (int i = 1; i <= 10; ++i) {
    m_Driver.PointerMove(from - Vector2(70.0f * i, 0.0f));
    m_Driver.Step();
  }
  EXPECT_FALSE(Shop().m_NeedToSnap);
  m_Driver.PointerUp(from - Vector2(700.0f, 0.0f));
  m_Driver.Step(2);
  EXPECT_TRUE(Shop().m_NeedToSnap);
  EXPECT_EQ(Shop().m_SelectedCategory, ShopCategory::RARE);
}

TEST_F(ShopPagingTest, TheVideoRewardButtonWithoutAnAdSaysNoVideoIsAvailable) {
  m_Driver.StepSeconds(1.0);  // faded in
  // The balance is read before the tap and compared only after the notice has gone, so a reward
  // granted late would be caught too.
  const int balance = Currency();
  m_Driver.Tap(Shop().m_RVButton->GetComponent<Widget>()->ScreenRect().Center());
  NoticeView& notice = *NoticeView::Instance();
  EXPECT_TRUE(notice.IsVisible());
  EXPECT_EQ(notice.m_Text->GetText(), NoticeView::c_NoVideoText);
  m_Driver.StepSeconds(3.0);
  EXPECT_EQ(Currency(), balance);
  EXPECT_FALSE(notice.IsVisible());
}

// Nothing is loaded in SetUp, because what the button shows depends on the level and each test
// picks its own.
class ShopButtonTest : public ShopFixture {
protected:
  ShopButtonView& Button() { return *ShopButtonView::Instance(); }
  bool BadgeShown() { return Button().m_ShopNotif->GetGameObject().ActiveSelf(); }
};

TEST_F(ShopButtonTest, TheFirstLevelHasNoShopButton) {
  Load(1);
  EXPECT_TRUE(Button().IsVisible());
  // The view itself is visible on level 1; only the object holding the button is switched off.
  EXPECT_FALSE(Button().m_ShopTr->GetGameObject().ActiveSelf());
  Load(2);
  EXPECT_TRUE(Button().m_ShopTr->GetGameObject().ActiveSelf());
}

TEST_F(ShopButtonTest, TheBadgePulsesOnlyWhileACommonOrRareSkinIsAffordable) {
  Load(2);
  EXPECT_FALSE(BadgeShown());

  // A balance equal to the price counts as affordable. The scene is loaded again so that the badge
  // is worked out from the new balance.
  SetCurrency(Shop().GetSkinPrice(ShopCategory::COMMON));
  Load(2);
  ASSERT_TRUE(BadgeShown());
  const Transform& badge = Button().m_ShopNotif->GetTransform();
  // The peak can fall on any frame, or between two, so the largest scale over sixty frames is
  // compared with a tolerance.
  float largest = 1.0f;
  for (int i = 0; i < 60; ++i) {
    m_Driver.Step();
    largest = std::max(largest, badge.LocalScale().x);
  }
  EXPECT_NEAR(largest, Button().m_ShopNotifScaleFactor, 0.05f);

  // Only legendary skins left: they are never bought with currency.
  SetCurrency(1000000);
  // With a million in hand the price cannot be what hides the badge; only the lack of common and
  // rare skins to buy can.
  for (ShopCategory c : {ShopCategory::COMMON, ShopCategory::RARE}) OwnAllBut(c, 0);
  Button().Show(2);
  EXPECT_FALSE(BadgeShown());
}

TEST_F(ShopButtonTest, TheShopButtonLeavesTheMenuForTheShopAndCloseComesBack) {
  Load(2);
  m_Driver.Step(30);
  Button().OnShopButton();
  EXPECT_FALSE(Button().IsVisible());
  EXPECT_EQ(FSMManager::Instance()->CurrentPhase(), GamePhase::MAIN_MENU);  // until the camera arrives
  // The wait is capped at 600 frames, and a timeout ends the test here, since the checks below
  // need the shop phase.
  ASSERT_TRUE(m_Driver.StepUntil([] { return FSMManager::Instance()->CurrentPhase() == GamePhase::SHOP; }, 60 * 10));
  EXPECT_TRUE(Shop().IsVisible());
  EXPECT_EQ(Shop().m_SelectedCategory, ShopCategory::COMMON);

  Shop().OnClose();
  // The screen hides at once on closing, whereas the menu phase comes some frames later.
  EXPECT_FALSE(Shop().IsVisible());
  ASSERT_TRUE(
      m_Driver.StepUntil([] { return FSMManager::Instance()->CurrentPhase() == GamePhase::MAIN_MENU; }, 60 * 10));
  EXPECT_TRUE(Button().IsVisible());
}

// The demonstration scene: the game scene whose shop screen is up from its start.
class ShopViewDemoTest : public ShopFixture {};

TEST_F(ShopViewDemoTest, TheDemoSceneShowsTheShopWhenItStartsAndTheShopWorks) {
  m_Driver.GetWorld().RegisterScene("ShopDemo", [](World& world) { Template::BuildScene(world, "Scenes/ShopDemo"); });
  ASSERT_TRUE(m_Driver.LoadScene("ShopDemo"));
  m_Driver.StepSeconds(1.0);
  EXPECT_TRUE(Shop().IsVisible());
  // One second is enough for the opening transition to finish before a page is selected.
  EXPECT_FALSE(Shop().m_InTransition);
  Shop().OnSelectCategory(ShopCategory::RARE);
  m_Driver.StepSeconds(1.0);
  EXPECT_NEAR(Shop().m_ScrollView->NormalizedPosition(), 0.5f, 0.01f);
  // The game scene itself does not open on the shop.
  Load();
  // The same wait as for the demo scene, so a shop that opened late would be seen.
  m_Driver.StepSeconds(1.0);
  EXPECT_FALSE(Shop().IsVisible());
}

}  // namespace
}  // namespace shop_test
