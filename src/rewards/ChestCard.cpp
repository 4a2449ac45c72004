/*
 * Keeps a flat UI face fitted to a turning 3D card by projecting points of the card through the
 * main camera. Init fills the face once; after that LateUpdate works out its scale and position
 * from the card's current transform, so no placement depends on the one before.
 */
#include "rewards/ChestCard.h"

#include <cmath>
#include <utility>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Widget.h"

namespace straddle {

STRADDLE_COMPONENT(ChestCard);

void ChestCard::Describe(Fields& fields) {
  fields.Required("m_RewardImage", m_RewardImage);
  fields.Required("m_RewardText", m_RewardText);
  fields.Required("m_Face", m_Face);
  fields.Field("m_FaceHeight", m_FaceHeight).Positive();
}

void ChestCard::Init(std::string sprite, std::string text) {
  m_RewardImage->SetSprite(std::move(sprite));
  m_RewardText->SetText(std::move(text));
}

// After the chest's animation moved the body this frame.
void ChestCard::LateUpdate() { PlaceFace(); }

void ChestCard::PlaceFace() {
  Camera* camera = Camera::Main();
  Canvas* canvas = m_Face->GetCanvas();
  // The face keeps its last placement in this case.
  if (!camera || !canvas) return;
  const Transform& card = GetTransform();
  const Vector3 centre = card.Position();
  const Vector3 screenCentre = camera->WorldToScreenPoint(centre);
  if (screenCentre.z <= 0.0f) {
    // Behind the camera: nothing to lay it over.
    m_Face->GetTransform().SetLocalScale(Vector3(0.0f));
    return;
  }
  // How tall the card's face is on screen, in canvas units.
  const Vector3 up = camera->GetTransform().TransformDirection(Vector3(0.0f, 1.0f, 0.0f));
  const float faceHeight = m_FaceHeight * card.LossyScale().y;
  // Measured along the camera's up axis, so the span stays upright on screen however the card is
  // turned.
  const Vector3 screenTop = camera->WorldToScreenPoint(centre + up * (faceHeight * 0.5f));
  const Vector3 screenBottom = camera->WorldToScreenPoint(centre - up * (faceHeight * 0.5f));
  const float height = canvas->ScreenToCanvas(Vector2(0.0f, screenTop.y - screenBottom.y)).y;
  const float authoredHeight = m_Face->SizeDelta().y;
  // A height of 150 against an authored 300 gives 0.5; an authored height of zero gives 0 instead
  // of a division by zero.
  const float scale = authoredHeight > 0.0f ? height / authoredHeight : 0.0f;
  // A card seen edge-on has no face to show.
  const Vector3 right = camera->GetTransform().TransformDirection(Vector3(1.0f, 0.0f, 0.0f));
  // Turned 60 degrees away, the face is half as wide. The absolute value keeps it from being
  // mirrored when the card's back is in front.
  const float facing = std::fabs(glm::dot(card.TransformDirection(Vector3(1.0f, 0.0f, 0.0f)), right));
  m_Face->GetTransform().SetLocalScale(Vector3(scale * facing, scale, 1.0f));
  const Vector2 canvasCentre = canvas->ScreenToCanvas(Vector2(screenCentre.x, screenCentre.y));
  // The anchored position counts from the canvas centre, hence the half size taken off.
  m_Face->SetAnchoredPosition(canvasCentre - canvas->Size() * 0.5f);
}

}  // namespace straddle
