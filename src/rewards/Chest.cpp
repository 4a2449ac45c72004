/*
 * Plays a chest's opening as one coroutine that advances a clock from frame to frame: fade in,
 * wait, pop the card, fade out, fly the card, run the callback. PopCard stores the card and its
 * own scale in members, and MoveCard reads both during the flight, so the pop has to come first.
 * Both fades go through SetEffectAlpha.
 */
#include "rewards/Chest.h"

#include <utility>

#include "engine/Animator.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/Render.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "rewards/ChestCard.h"

namespace straddle {

STRADDLE_COMPONENT(Chest);

void Chest::Describe(Fields& _Fields) {
  _Fields.Required("m_Animator", m_Animator);
  _Fields.Required("m_Light", m_Light);
  _Fields.Required("m_PopCardSpot", m_PopCardSpot);
  _Fields.Required("m_ChestCard", m_ChestCard);
  _Fields.Required("m_ChestCardMoveCurve", m_ChestCardMoveCurve);
  _Fields.Required("m_OpenGo", m_OpenGo);
  _Fields.Required("m_OpenEffectRenderer", m_OpenEffectRenderer);
  _Fields.Required("m_OpenSpriteRenderer", m_OpenSpriteRenderer);
}

void Chest::Open(std::string _Sprite, std::string _Text, std::function<void()> _OnEnded) {
  StartRoutine(OpenCoroutine(std::move(_Sprite), std::move(_Text), std::move(_OnEnded)));
}

// The strings and the callback are taken by value so that they live in the coroutine across its
// suspensions; references could dangle after Open has returned.
Routine Chest::OpenCoroutine(std::string _Sprite, std::string _Text, std::function<void()> _OnEnded) {
  m_Animator->SetTrigger(c_OpenTrigger);
  m_OpenGo->SetActive(true);
  SetEffectAlpha(0.0f);
  float t = 0.0f;
  // The clock steps before the effect is drawn, so the last pass draws with t at 1 or just above.
  // With frames of 0.125 s, t runs 0.25, 0.5, 0.75, 1.0: four frames, half a second.
  do {
    t += c_FadeSpeed * Time::DeltaTime();
    SetEffectAlpha(Mathf::Lerp(0.0f, 1.0f, t));
    co_await NextFrame{};
  } while (t < 1.0f);

  co_await WaitSeconds{c_CardPopDelay};
  PopCard(_Sprite, _Text);

  t = 0.0f;
  do {
    t += c_FadeSpeed * Time::DeltaTime();
    SetEffectAlpha(Mathf::Lerp(1.0f, 0.0f, t));
    co_await NextFrame{};
  } while (t < 1.0f);
  // The flight starts after this, so the card waits at its spot, still small, while the effect
  // fades.
  m_OpenGo->SetActive(false);

  t = 0.0f;
  do {
    t += Time::DeltaTime();
    MoveCard(m_ChestCardMoveCurve.Evaluate(t));
    co_await NextFrame{};
  } while (t < 1.0f);

  if (_OnEnded) _OnEnded();
}

void Chest::PopCard(const std::string& _Sprite, const std::string& _Text) {
  m_Light->SetEnabled(true);
  // An invalid card template has logged why and created nothing: the
  // opening still runs to its end and the prize is still granted.
  GameObject* card = Instantiate(m_ChestCard, m_PopCardSpot);
  m_Card = card ? card->GetComponent<ChestCard>() : nullptr;
  if (!m_Card) return;
  Transform& transform = m_Card->GetTransform();
  transform.SetLocalPosition(Vector3(0.0f));
  transform.SetLocalRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
  // Read before the card is shrunk: taken afterwards, the flight would end at a quarter of the
  // size. A card of scale 2 starts at 0.5 and ends at 2.
  m_CardBaseScale = transform.LocalScale();
  transform.SetLocalScale(m_CardBaseScale * c_CardStartScale);
  m_Card->Init(_Sprite, _Text);
}

// _Progress: the flight curve's value, 0 at the pop, 1 at the top.
void Chest::MoveCard(float _Progress) {
  if (!m_Card) return;
  Transform& card = m_Card->GetTransform();
  card.SetLocalPosition(Vector3(0.0f, 1.0f, 0.0f) * Mathf::Lerp(0.0f, c_CardFlightHeight, _Progress));
  // Halfway, at progress 0.5, the card is one unit up, has turned 540 degrees and stands at 0.625
  // of its scale.
  card.SetLocalRotation(Rot::AngleAxis(Mathf::Lerp(0.0f, c_CardFlightTurns, _Progress), Vector3(0.0f, 1.0f, 0.0f)));
  card.SetLocalScale(m_CardBaseScale * Mathf::Lerp(c_CardStartScale, 1.0f, _Progress));
}

void Chest::SetEffectAlpha(float _Alpha) {
  for (Renderer* renderer : {m_OpenEffectRenderer, m_OpenSpriteRenderer}) {
    Material* material = renderer->GetMaterial();
    // The colour is read back first so that the fade changes alpha and keeps the tint.
    Color color = material->GetColor(c_ColorProperty);
    color.a = _Alpha;
    material->SetColor(c_ColorProperty, color);
  }
}

}  // namespace straddle
