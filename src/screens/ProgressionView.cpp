/*
 * Builds a centred row of level dots and passes data to the unlock panels on either side. InitDots
 * replaces the whole row: it clears the old dots, then creates, places and initialises the new
 * ones. Dots are held by weak lookups, so one destroyed elsewhere is skipped when clearing.
 */
#include "screens/ProgressionView.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/Widget.h"
#include "engine/World.h"
#include "screens/ProgressionDot.h"
#include "screens/UnlockView.h"

namespace straddle {

STRADDLE_COMPONENT(ProgressionView);

void ProgressionView::Describe(Fields& fields) {
  View<ProgressionView>::Describe(fields);
  fields.Required("m_DotContainer", m_DotContainer);
  fields.Required("m_DotPrefab", m_DotPrefab);
  fields.Required("m_LeftUnlockView", m_LeftUnlockView);
  fields.Required("m_RightUnlockView", m_RightUnlockView);
  // PlaceDot divides by it to get the scale.
  fields.Field("m_DotSpacing", m_DotSpacing).Positive();
}

void ProgressionView::InitDots(int currentIndex, int count, bool isSuccess) {
  ClearDots();
  for (int i = 0; i < count; ++i) {
    GameObject* created = Instantiate(m_DotPrefab, m_DotContainer);
    ProgressionDot* dot = created ? created->GetComponent<ProgressionDot>() : nullptr;
    // A dot that fails to build leaves a gap; the others keep their places, which depend only on
    // i.
    if (!dot) continue;
    // With currentIndex 2, a success marks dots 0 to 2; otherwise 0 and 1 are marked and dot 2
    // pulses.
    const bool done = isSuccess ? i <= currentIndex : i < currentIndex;
    PlaceDot(*dot, i, count);
    dot->Init(i > 0, i < count - 1, done, i == count - 1, i == currentIndex && !isSuccess);
    m_Dots.emplace_back(dot);
  }
}

void ProgressionView::ClearDots() {
  for (const Ref<ProgressionDot>& dot : m_Dots)
    if (ProgressionDot* live = dot.Get()) World::Current().DestroyImmediate(&live->GetGameObject());
  m_Dots.clear();
}

void ProgressionView::PlaceDot(ProgressionDot& dot, int index, int count) const {
  const Widget* container = m_DotContainer->GetGameObject().GetComponent<Widget>();
  const float available = container ? container->LocalRect().Width() : m_DotSpacing * static_cast<float>(count);
  // Five dots at spacing 100 in a width of 400 close up to 80, so x runs from -160 to 160.
  const float spacing = std::min(m_DotSpacing, available / static_cast<float>(count));
  const float x = (static_cast<float>(index) - static_cast<float>(count - 1) * 0.5f) * spacing;
  if (Widget* widget = dot.GetComponent<Widget>()) widget->SetAnchoredPosition({x, 0.0f});
  // Dots shrink with the spacing, to 0.8 in that case.
  dot.GetTransform().SetLocalScale(Vector3(spacing / m_DotSpacing));
}

void ProgressionView::EnableLeftUnlock(bool enable) { m_LeftUnlockView->GetGameObject().SetActive(enable); }

void ProgressionView::EnableRightUnlock(bool enable) { m_RightUnlockView->GetGameObject().SetActive(enable); }

// Filling a panel does not show it; EnableLeftUnlock does that.
void ProgressionView::InitLeftUnlock(const std::string& name, bool unlocked, const std::string& icon,
                                     int remainingLevel) {
  m_LeftUnlockView->Init(name, unlocked, icon, remainingLevel);
}

void ProgressionView::InitRightUnlock(const std::string& name, bool unlocked, const std::string& icon,
                                      int remainingLevel) {
  m_RightUnlockView->Init(name, unlocked, icon, remainingLevel);
}

}  // namespace straddle
