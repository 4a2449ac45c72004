#include "presentation/SightFader.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "presentation/IPlayerBody.h"

namespace straddle {

namespace {

const std::string c_Color = "_Color";

// Half extents of the built-in meshes about their origin.
Vector3 MeshHalfExtents(const std::string& mesh) {
  if (mesh == "cylinder" || mesh == "capsule") return {0.5f, 1.0f, 0.5f};
  return {0.5f, 0.5f, 0.5f};
}

// Slab test of the segment a -> b against the box |p| <= half.
bool SegmentHitsBox(const Vector3& a, const Vector3& b, const Vector3& half) {
  float enter = 0.0f, leave = 1.0f;
  const Vector3 d = b - a;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::fabs(d[axis]) < 1e-6f) {
      if (std::fabs(a[axis]) > half[axis]) return false;
      continue;
    }
    float t0 = (-half[axis] - a[axis]) / d[axis];
    float t1 = (half[axis] - a[axis]) / d[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

}  // namespace

STRADDLE_COMPONENT(SightFader);

void SightFader::Describe(Fields& fields) {
  fields.Field("m_MinAlpha", m_MinAlpha);
  fields.Field("m_FadeSpeed", m_FadeSpeed).Positive();
  fields.Field("m_TargetHeight", m_TargetHeight);
  fields.Field("m_Margin", m_Margin);
}

void SightFader::Awake() {
  for (Renderer* renderer : GetGameObject().GetComponentsInChildren<Renderer>(true)) {
    if (renderer->MaterialCount() == 0) continue;
    Piece piece;
    piece.renderer = renderer;
    piece.material = renderer->GetMaterial();
    piece.alpha = piece.material->GetColor(c_Color).a;
    piece.queue = piece.material->RenderQueue();
    m_Pieces.push_back(piece);
  }
}

bool SightFader::Blocks(const Renderer& renderer, const Vector3& from, const Vector3& to, float margin) {
  const Transform& t = renderer.GetTransform();
  const Vector3 a = t.InverseTransformPoint(from);
  const Vector3 b = t.InverseTransformPoint(to);
  // The margin is in world units; the box is in the piece's own scaled units.
  const Vector3 scale = glm::max(glm::abs(t.LossyScale()), Vector3(1e-4f));
  return SegmentHitsBox(a, b, MeshHalfExtents(renderer.Mesh()) + Vector3(margin) / scale);
}

bool SightFader::MayBlock(Piece& piece, const Vector3& from, const Vector3& to) const {
  const Transform& t = piece.renderer->GetTransform();
  if (piece.reachClock == 0 || t.ChangedSince(piece.reachClock)) {
    piece.reachClock = Transform::Clock();
    // The box Blocks tests lies in the piece's own units, grown by the
    // margin; its own scale and turn put it within |scale * grown| of the
    // piece's position in its parent's units, and each level further up
    // stretches distances by at most its largest scale (turns and moves keep
    // them). A zero scale folds the inverse flat: then only the box test can tell.
    const Vector3 lossy = glm::max(glm::abs(t.LossyScale()), Vector3(1e-4f));
    const Vector3 grown = MeshHalfExtents(piece.renderer->Mesh()) + Vector3(m_Margin) / lossy;
    const Vector3 own = glm::abs(t.LocalScale());
    bool folded = own.x == 0.0f || own.y == 0.0f || own.z == 0.0f;
    float stretch = 1.0f;
    for (const Transform* level = t.Parent(); level; level = level->Parent()) {
      const Vector3 s = glm::abs(level->LocalScale());
      folded = folded || s.x == 0.0f || s.y == 0.0f || s.z == 0.0f;
      stretch *= std::max({s.x, s.y, s.z});
    }
    piece.center = t.Position();
    piece.reach = folded ? -1.0f : glm::length(own * grown) * stretch;
    if (!std::isfinite(piece.reach) || !std::isfinite(glm::length(piece.center))) piece.reach = -1.0f;
  }
  if (piece.reach < 0.0f) return true;
  const Vector3 d = to - from;
  const float length2 = glm::dot(d, d);
  const float along = length2 > 0.0f ? std::clamp(glm::dot(piece.center - from, d) / length2, 0.0f, 1.0f) : 0.0f;
  const float distance = glm::length(from + d * along - piece.center);
  // Clear by a hundredth of the ball and more than float rounding in the box
  // test's own steps could move a point at these coordinates.
  const float size = std::max({glm::length(piece.center), glm::length(from), glm::length(to), 1.0f});
  return !std::isfinite(distance) || distance <= piece.reach * 1.01f + 0.05f + 1e-4f * size;
}

void SightFader::LateUpdate() {
  const Camera* camera = Camera::Main();
  IPlayerBody* body = IPlayerBody::Current();
  if (!camera || !body) return;
  const Vector3 from = camera->GetTransform().Position();
  const Vector3 to = body->Body().GetTransform().Position() + Vec::Up * m_TargetHeight;
  const float step = m_FadeSpeed * Time::DeltaTime();
  for (Piece& piece : m_Pieces) {
    if (!piece.renderer->IsActiveAndEnabled()) continue;
    const bool blocks = MayBlock(piece, from, to) && Blocks(*piece.renderer, from, to, m_Margin);
    const float target = blocks ? m_MinAlpha : 1.0f;
    // Written every frame while faded: other effects may repaint the piece's colour.
    if (piece.fade == target && target == 1.0f) continue;
    const bool wasWhole = piece.fade == 1.0f;
    piece.fade = piece.fade < target ? std::min(target, piece.fade + step) : std::max(target, piece.fade - step);
    Color color = piece.material->GetColor(c_Color);
    color.a = piece.alpha * piece.fade;
    piece.material->SetColor(c_Color, color);
    if (wasWhole || piece.fade == 1.0f)
      piece.material->SetRenderQueue(piece.fade < 1.0f ? std::max(piece.queue, c_TransparentQueue) : piece.queue);
  }
}

}  // namespace straddle
