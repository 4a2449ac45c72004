/*
 * Runs a chest's opening as a single routine that owns all the timing, while the helpers each
 * write the state of one moment. Open passes its arguments into the routine by value, so they stay
 * alive over the frames it waits. PopCard has to come before the flight, because MoveCard scales
 * from the size PopCard records. The completion is the routine's last step, so it waits for the
 * whole flight.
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

void Chest::Describe(Fields& fields) {
  fields.Required("m_Animator", m_Animator);
  fields.Required("m_Light", m_Light);
  fields.Required("m_PopCardSpot", m_PopCardSpot);
  fields.Required("m_ChestCard", m_ChestCard);
  fields.Required("m_ChestCardMoveCurve", m_ChestCardMoveCurve);
  fields.Required("m_OpenGo", m_OpenGo);
  fields.Required("m_OpenEffectRenderer", m_OpenEffectRenderer);
  fields.Required("m_OpenSpriteRenderer", m_OpenSpriteRenderer);
}

void Chest::Open(std::string sprite, std::string text, std::function<void()> onEnded) {
  StartRoutine(OpenCoroutine(std::move(sprite), std::move(text), std::move(onEnded)));
}

Routine Chest::OpenCoroutine(std::string sprite, std::string text, std::function<void()> onEnded) {
  m_Animator->SetTrigger(c_OpenTrigger);
  m_OpenGo->SetActive(true);
  SetEffectAlpha(0.0f);
  float t = 0.0f;
  // Time is added before the test, so the last step is drawn at t = 1 or just past it. With frames
  // of 0.125 s, t runs 0.25, 0.5, 0.75, 1: four frames.
  do {
    t += c_FadeSpeed * Time::DeltaTime();
    SetEffectAlpha(Mathf::Lerp(0.0f, 1.0f, t));
    co_await NextFrame{};
  } while (t < 1.0f);

  co_await WaitSeconds{c_CardPopDelay};
  PopCard(sprite, text);

  t = 0.0f;
  do {
    t += c_FadeSpeed * Time::DeltaTime();
    SetEffectAlpha(Mathf::Lerp(1.0f, 0.0f, t));
    co_await NextFrame{};
  } while (t < 1.0f);
  m_OpenGo->SetActive(false);

  t = 0.0f;
  do {
    // No speed factor here: t is in seconds and is also the curve's argument.
    t += Time::DeltaTime();
    MoveCard(m_ChestCardMoveCurve.Evaluate(t));
    co_await NextFrame{};
  } while (t < 1.0f);

  if (onEnded) onEnded();
}

void Chest::PopCard(const std::string& sprite, const std::string& text) {
  m_Light->SetEnabled(true);
  // An invalid card template has logged why and created nothing: the
  // opening still runs to its end and the prize is still granted.
  GameObject* card = Instantiate(m_ChestCard, m_PopCardSpot);
  m_Card = card ? card->GetComponent<ChestCard>() : nullptr;
  if (!m_Card) return;
  Transform& transform = m_Card->GetTransform();
  transform.SetLocalPosition(Vector3(0.0f));
  transform.SetLocalRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
  // Read before the shrink below; the other way round, the card would end its flight at a quarter
  // of its size.
  m_CardBaseScale = transform.LocalScale();
  transform.SetLocalScale(m_CardBaseScale * c_CardStartScale);
  m_Card->Init(sprite, text);
}

// progress: the flight curve's value, 0 at the pop, 1 at the top.
void Chest::MoveCard(float progress) {
  if (!m_Card) return;
  Transform& card = m_Card->GetTransform();
  // Halfway, at progress 0.5, the card is 0.55 up, turned 540 degrees and at 0.625 of its size.
  card.SetLocalPosition(Vector3(0.0f, 1.0f, 0.0f) * Mathf::Lerp(0.0f, c_CardFlightHeight, progress));
  card.SetLocalRotation(Rot::AngleAxis(Mathf::Lerp(0.0f, c_CardFlightTurns, progress), Vector3(0.0f, 1.0f, 0.0f)));
  card.SetLocalScale(m_CardBaseScale * Mathf::Lerp(c_CardStartScale, 1.0f, progress));
}

void Chest::SetEffectAlpha(float alpha) {
  for (Renderer* renderer : {m_OpenEffectRenderer, m_OpenSpriteRenderer}) {
    Material* material = renderer->GetMaterial();
    Color color = material->GetColor(c_ColorProperty);
    color.a = alpha;
    material->SetColor(c_ColorProperty, color);
  }
}

}  // namespace straddle
