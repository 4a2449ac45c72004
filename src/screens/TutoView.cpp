/*
 * Runs the menu's swipe animation and starts the game phase when the play button is clicked. Show
 * starts an endless routine that moves the cursor between the panel's edges, and Hide is what ends
 * it, so the two belong together.
 */
#include "screens/TutoView.h"

#include <utility>

#include "engine/Button.h"
#include "engine/ComponentRegistry.h"
#include "engine/Widget.h"
#include "framework/FSMManager.h"

namespace straddle {

STRADDLE_COMPONENT(TutoView);

namespace {

// The middle points of a panel's left and right edges, in its own rectangle.
struct PanelEdges {
  Vector2 left;
  Vector2 right;
};

PanelEdges EdgesOf(const Widget& panel) {
  const Rect rect = panel.LocalRect();
  // A rectangle from (-200, -50) to (200, 50) gives the edge points (-200, 0) and (200, 0).
  const float middleY = (rect.min.y + rect.max.y) * 0.5f;
  return {Vector2(rect.min.x, middleY), Vector2(rect.max.x, middleY)};
}

}  // namespace

void TutoView::Describe(Fields& fields) {
  View<TutoView>::Describe(fields);
  fields.Required("m_Container", m_Container);
  fields.Required("m_Cursor", m_Cursor);
  fields.Required("m_PlayButton", m_PlayButton);
  fields.Field("m_AnimDuration", m_AnimDuration);
  fields.Field("m_AnimCurve", m_AnimCurve);
}

void TutoView::Awake() {
  View<TutoView>::Awake();
  m_PlayButton->onClick.Add(this, [this] { OnPlayButton(); });
}

void TutoView::OnDestroy() {
  if (engine::IsAlive(m_PlayButton)) m_PlayButton->onClick.Remove(this);
}

void TutoView::Show() {
  View<TutoView>::Show();
  StartRoutine(AnimateHand());
}

void TutoView::Hide() {
  View<TutoView>::Hide();
  // The sweep has no end of its own. Left running, it would move the cursor alongside the one the
  // next Show starts.
  StopAllRoutines();
}

void TutoView::OnPlayButton() { FSMManager::Instance()->ChangePhase(GamePhase::GAME); }

// Left, right, left... until the screen is hidden.
Routine TutoView::AnimateHand() {
  // Measured once per start; a panel resized during the animation is picked up at the next Show.
  const PanelEdges edges = EdgesOf(*m_Container);
  Vector2 from = edges.left;
  Vector2 to = edges.right;
  while (true) {
    float t = 0.0f;
    do {
      t += Time::DeltaTime() / m_AnimDuration;
      m_Cursor->SetAnchoredPosition(Vec::Lerp(from, to, Mathf::Clamp01(m_AnimCurve.Evaluate(t))));
      co_await NextFrame{};
    } while (t < 1.0f);
    // The next sweep starts where this one ended, so the hand turns round without a jump.
    std::swap(from, to);
  }
}

}  // namespace straddle
