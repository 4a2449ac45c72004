/*
 * Guides the player through a swipe lesson with a caption, a moving cursor and a checkmark. Either
 * Init sets up a step and shrinks the previous checkmark away; the one with two fractions also
 * shows the panel and sets the cursor's path. ShowCheckmark closes the step by hiding panel and
 * caption and popping the mark in. Update moves the cursor by clock time, apart from the checkmark
 * routines.
 */
#include "screens/TutorialSwipeView.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Widget.h"

namespace straddle {

STRADDLE_COMPONENT(TutorialSwipeView);

void TutorialSwipeView::Describe(Fields& fields) {
  View<TutorialSwipeView>::Describe(fields);
  fields.Required("m_Container", m_Container);
  fields.Required("m_Cursor", m_Cursor);
  fields.Required("m_Checkmark", m_Checkmark);
  fields.Required("m_Desc", m_Desc);
  fields.Field("m_AnimDuration", m_AnimDuration);
  fields.Field("m_AnimCurve", m_AnimCurve);
  fields.Field("m_CheckmarkCurve", m_CheckmarkCurve);
}

void TutorialSwipeView::Awake() {
  View<TutorialSwipeView>::Awake();
  m_Checkmark->GetGameObject().SetActive(false);
  const Rect rect = m_Container->LocalRect();
  const float middleY = (rect.min.y + rect.max.y) * 0.5f;
  // The edges are measured once here, and the fractions given to Init are turned into points
  // between them, so Awake has to run before Init.
  m_LeftPosition = Vector3(rect.min.x, middleY, 0.0f);
  m_RightPosition = Vector3(rect.max.x, middleY, 0.0f);
}

// The travel restarts from m_From each time it completes.
void TutorialSwipeView::Update() {
  View<TutorialSwipeView>::Update();
  const float now = Time::TimeSinceStart();
  const float s = (now - m_Time) / m_AnimDuration;
  const Vector3 position = Vec::Lerp(m_From, m_To, Mathf::Clamp01(m_AnimCurve.Evaluate(s)));
  m_Cursor->SetAnchoredPosition(Vector2(position.x, position.y));
  // The cursor has already been placed for this frame, so it reaches the end of its path before
  // the clock restarts. The part of the frame beyond the end is dropped.
  if (s > 1.0f) m_Time = now;
}

void TutorialSwipeView::Init(const std::string& desc) {
  SetCaption(desc);
  m_Container->GetGameObject().SetActive(false);
  m_Desc->GetGameObject().SetActive(true);
  // On the first step the checkmark is already inactive from Awake, so this shrink is not seen.
  StartRoutine(HideCheckmarkCoroutine());
}

void TutorialSwipeView::Init(float from, float to, const std::string& desc) {
  // Restarts the travel, so a new path begins at its own start and not partway along.
  m_Time = Time::TimeSinceStart();
  m_From = PointAcross(from);
  m_To = PointAcross(to);
  SetCaption(desc);
  m_Container->GetGameObject().SetActive(true);
  m_Desc->GetGameObject().SetActive(true);
  StartRoutine(HideCheckmarkCoroutine());
}

void TutorialSwipeView::ShowCheckmark() {
  m_Container->GetGameObject().SetActive(false);
  m_Desc->GetGameObject().SetActive(false);
  StartRoutine(PopCheckmarkCoroutine());
}

Vector3 TutorialSwipeView::PointAcross(float fraction) const {
  // 0 is the left edge and 1 the right: between x = -200 and 200, a fraction of 0.25 gives -100.
  // Values outside 0 to 1 are not clamped and land beyond the panel.
  return m_LeftPosition + (m_RightPosition - m_LeftPosition) * fraction;
}

void TutorialSwipeView::SetCaption(const std::string& desc) { m_Desc->SetText(desc); }

Routine TutorialSwipeView::HideCheckmarkCoroutine() {
  m_Checkmark->SetLocalScale(Vector3(1.0f));
  float t = 0.0f;
  do {
    t += c_CheckmarkHideSpeed * Time::DeltaTime();
    m_Checkmark->SetLocalScale(Vector3(Mathf::Lerp(1.0f, c_CheckmarkHiddenScale, t)));
    co_await NextFrame{};
  } while (t < 1.0f);
  // Switched off only after the shrink; PopCheckmarkCoroutine switches it on again.
  m_Checkmark->GetGameObject().SetActive(false);
}

Routine TutorialSwipeView::PopCheckmarkCoroutine() {
  // The small scale is set before the mark is activated, so it does not appear at the size an
  // earlier routine left.
  m_Checkmark->SetLocalScale(Vector3(c_CheckmarkPopStartScale));
  m_Checkmark->GetGameObject().SetActive(true);
  float t = 0.0f;
  do {
    t += c_CheckmarkPopSpeed * Time::DeltaTime();
    m_Checkmark->SetLocalScale(Vector3(Mathf::Lerp(c_CheckmarkPopStartScale, 1.0f, m_CheckmarkCurve.Evaluate(t))));
    co_await NextFrame{};
  } while (t < 1.0f);
}

}  // namespace straddle
