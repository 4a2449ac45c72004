/*
 * Fills the progression screen with a row of dots and two unlock cards. InitDots destroys the dots
 * of the previous call, then instantiates, places and initialises a fresh one per index, keeping
 * references in m_Dots so that the next call can find them. The unlock methods hold no state of
 * their own: they switch a card on or off or pass its content on to UnlockView.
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

void ProgressionView::Describe(Fields& _Fields) {
  View<ProgressionView>::Describe(_Fields);
  _Fields.Required("m_DotContainer", m_DotContainer);
  _Fields.Required("m_DotPrefab", m_DotPrefab);
  _Fields.Required("m_LeftUnlockView", m_LeftUnlockView);
  _Fields.Required("m_RightUnlockView", m_RightUnlockView);
  _Fields.Field("m_DotSpacing", m_DotSpacing);
  // PlaceDot divides by the spacing. The negated comparison also rejects NaN, which a plain "<= 0"
  // test would let through.
  if (!(m_DotSpacing > 0.0f)) _Fields.Fail(_Fields.Where("m_DotSpacing"), "must be above 0");
}

void ProgressionView::InitDots(int _CurrentIndex, int _Count, bool _IsSuccess) {
  ClearDots();
  for (int i = 0; i < _Count; ++i) {
    GameObject* created = Instantiate(m_DotPrefab, m_DotContainer);
    ProgressionDot* dot = created ? created->GetComponent<ProgressionDot>() : nullptr;
    // A skipped dot leaves a gap: the others are placed by index, not by how many were created.
    if (!dot) continue;
    // With _CurrentIndex 2 of 5, a win marks dots 0, 1 and 2 done; otherwise only 0 and 1 are done
    // and dot 2 is flagged as current.
    const bool done = _IsSuccess ? i <= _CurrentIndex : i < _CurrentIndex;
    PlaceDot(*dot, i, _Count);
    dot->Init(i > 0, i < _Count - 1, done, i == _Count - 1, i == _CurrentIndex && !_IsSuccess);
    m_Dots.emplace_back(dot);
  }
}

void ProgressionView::ClearDots() {
  // A dot may already have been destroyed elsewhere, so each reference is resolved before use.
  for (const Ref<ProgressionDot>& dot : m_Dots)
    if (ProgressionDot* live = dot.Get()) World::Current().DestroyImmediate(&live->GetGameObject());
  m_Dots.clear();
}

void ProgressionView::PlaceDot(ProgressionDot& _Dot, int _Index, int _Count) const {
  const Widget* container = m_DotContainer->GetGameObject().GetComponent<Widget>();
  const float available = container ? container->LocalRect().Width() : m_DotSpacing * static_cast<float>(_Count);
  // Ten dots at spacing 120 in a container 800 wide get 80 each: the first sits at -4.5 * 80 =
  // -360, the last at 360, and each is scaled by 80 / 120. Without a container widget the full
  // spacing is used.
  const float spacing = std::min(m_DotSpacing, available / static_cast<float>(_Count));
  const float x = (static_cast<float>(_Index) - static_cast<float>(_Count - 1) * 0.5f) * spacing;
  if (Widget* widget = _Dot.GetComponent<Widget>()) widget->SetAnchoredPosition({x, 0.0f});
  _Dot.GetTransform().SetLocalScale(Vector3(spacing / m_DotSpacing));
}

void ProgressionView::EnableLeftUnlock(bool _Enable) { m_LeftUnlockView->GetGameObject().SetActive(_Enable); }

void ProgressionView::EnableRightUnlock(bool _Enable) { m_RightUnlockView->GetGameObject().SetActive(_Enable); }

void ProgressionView::InitLeftUnlock(const std::string& _Name, bool _Unlocked, const std::string& _Icon,
                                     int _RemainingLevel) {
  m_LeftUnlockView->Init(_Name, _Unlocked, _Icon, _RemainingLevel);
}

void ProgressionView::InitRightUnlock(const std::string& _Name, bool _Unlocked, const std::string& _Icon,
                                      int _RemainingLevel) {
  m_RightUnlockView->Init(_Name, _Unlocked, _Icon, _RemainingLevel);
}

}  // namespace straddle
