#pragma once
// View<T>: the base of every screen. Makes the screen the scene's one T and
// fades its UI group in and out over game time.
//
//   Show()        fades in from opacity 0 (again, when already visible)
//   Hide()        fades out when visible; OnHide is raised either way
//   IsVisible()   the state the screen is in or fading towards
//
// While a fade runs the group neither takes input nor blocks the pointer; at
// its end both follow the visibility. Show or Hide during a fade restarts the
// clock in the new direction, the opacity jumping to the new fade's start.
//
// Screens that override Awake, Show, Hide or Update call the base first.

#include "engine/CanvasGroup.h"
#include "engine/Event.h"
#include "engine/Fields.h"
#include "engine/Time.h"
#include "framework/SingletonMB.h"

namespace straddle {

template <class T>
class View : public SingletonMB<T> {
public:
  using StateEvent = Event<>::Handler;

  // Per screen class; raised by Show, by Hide and when a fade completes.
  static inline Event<> OnShow;
  static inline Event<> OnHide;
  static inline Event<> OnTransitionFinished;

  // --- Authored ---
  float m_FadeInDuration = 0.3f;
  float m_FadeOutDuration = 0.3f;
  CanvasGroup* m_Group = nullptr;

  // --- Run time ---
  bool m_Visible = false;
  float m_StartTime = 0.0f;  // game time when the current fade began
  float m_Duration = 0.0f;
  bool m_InTransition = false;

  void Describe(Fields& fields) override {
    fields.Field("m_FadeInDuration", m_FadeInDuration);
    fields.Field("m_FadeOutDuration", m_FadeOutDuration);
    fields.Required("m_Group", m_Group);
  }

  void Awake() override { Init(); }

  // Hidden at once: no opacity, no input, lets the pointer through.
  virtual void Init() {
    m_Visible = false;
    m_Group->SetAlpha(0.0f);
    SetTakesInput(false);
  }

  virtual void Show() {
    Transition(true);
    OnShow.Invoke();
  }

  virtual void Hide() {
    if (m_Visible) Transition(false);
    OnHide.Invoke();
  }

  bool IsVisible() const { return m_Visible; }

  void Transition(bool visible) {
    m_Visible = visible;
    m_StartTime = Time::TimeSinceStart();
    m_InTransition = true;
    m_Duration = visible ? m_FadeInDuration : m_FadeOutDuration;
    SetTakesInput(false);
  }

  // The fade.
  void Update() override {
    if (!m_InTransition) return;
    const float t = FadeProgress();
    if (t < 1.0f) {
      m_Group->SetAlpha(m_Visible ? t : 1.0f - t);
      return;
    }
    m_InTransition = false;
    m_Group->SetAlpha(m_Visible ? 1.0f : 0.0f);
    SetTakesInput(m_Visible);
    OnTransitionFinished.Invoke();
  }

private:
  // A fade of length 0 is over as soon as it is looked at.
  float FadeProgress() const {
    const float elapsed = Time::TimeSinceStart() - m_StartTime;
    return m_Duration > 0.0f ? elapsed / m_Duration : 1.0f;
  }

  void SetTakesInput(bool takesInput) {
    m_Group->SetInteractable(takesInput);
    m_Group->SetBlocksRaycasts(takesInput);
  }
};

}  // namespace straddle
