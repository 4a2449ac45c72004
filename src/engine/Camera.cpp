/*
 * Finds the scene's camera and converts between world space, camera space and screen pixels.
 * Matrices and point conversions alike are computed on each call from the transform, the lens
 * fields and the current Screen size, so nothing is cached or needs refreshing. The point
 * conversions work the projection out by hand instead of using ProjectionMatrix, so field of view
 * and aspect must be treated alike in both.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Input.h"
#include "engine/World.h"

namespace engine {

STRADDLE_COMPONENT(Camera);

namespace {

constexpr float c_MinNear = 1e-4f;

float ScreenWidth() { return static_cast<float>(std::max(Screen::Width(), 1)); }
float ScreenHeight() { return static_cast<float>(std::max(Screen::Height(), 1)); }

}  // namespace

Camera* Camera::Main() {
  if (!World::HasCurrent()) return nullptr;
  // Asked every frame (the faders, the renderer): walked in place, no list made.
  Camera* first = nullptr;
  // The walk can't be cut short, so once a tagged camera is found the callback returns at once for
  // the rest. An untagged one is only the fallback, even if met earlier.
  Camera* tagged = nullptr;
  World::Current().ForEachObjectOfType<Camera>([&](Camera& camera) {
    if (tagged || !camera.IsActiveAndEnabled()) return;
    if (camera.GetGameObject().Tag() == c_MainCameraTag)
      tagged = &camera;
    else if (!first)
      first = &camera;
  });
  return tagged ? tagged : first;
}

void Camera::Describe(Fields& f) {
  f.Field("m_FieldOfView", m_FieldOfView);
  f.Field("m_NearClipPlane", m_NearClipPlane);
  f.Field("m_FarClipPlane", m_FarClipPlane);
  f.Field("m_ClearColor", m_ClearColor);
  f.Field("m_ClearToSky", m_ClearToSky);
  f.Field("m_Depth", m_Depth);
  // Written as a negated range so that NaN, which fails every comparison, is rejected too.
  if (!(m_FieldOfView > 0.0f && m_FieldOfView < 180.0f))
    f.Fail(f.Where("m_FieldOfView"), "expected degrees between 0 and 180");
  if (!(m_NearClipPlane > 0.0f)) f.Fail(f.Where("m_NearClipPlane"), "expected a distance above 0");
  if (!(m_FarClipPlane > m_NearClipPlane))
    f.Fail(f.Where("m_FarClipPlane"), "expected a distance beyond the near plane");
}

void Camera::SetClipPlanes(float near, float far) {
  m_NearClipPlane = std::max(near, c_MinNear);
  // Far is measured against the near plane just stored, so near must be set first:
  // SetClipPlanes(1, 0.5) gives 1 and 1.001. Equal planes would make the projection divide by
  // zero.
  m_FarClipPlane = std::max(far, m_NearClipPlane * 1.001f);
}

float Camera::Aspect() const {
  if (Screen::Width() <= 0 || Screen::Height() <= 0) return 1.0f;
  return ScreenWidth() / ScreenHeight();
}

Matrix4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // Inverse of the camera's pose: move the world by -position, then undo the rotation. The
  // conjugate is the inverse only for a unit quaternion.
  return glm::mat4_cast(glm::conjugate(t.Rotation())) * glm::translate(Matrix4(1.0f), -t.Position());
}

Matrix4 Camera::ProjectionMatrix() const {
  return glm::perspectiveLH_NO(m_FieldOfView * Mathf::Deg2Rad, Aspect(), m_NearClipPlane, m_FarClipPlane);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Transform& t = GetTransform();
  Vector3 local = glm::conjugate(t.Rotation()) * (world - t.Position());
  // A point in the camera's own plane has no projection; keep it finite.
  float depth = std::fabs(local.z) < 1e-6f ? std::copysign(1e-6f, local.z) : local.z;
  // Half the view's height at that depth: 60 degrees at depth 10 gives about 5.77, so a local y of
  // 5.77 lands on the top edge. Behind the camera it is negative, which mirrors x and y.
  float halfHeight = std::tan(m_FieldOfView * 0.5f * Mathf::Deg2Rad) * depth;
  float x = local.x / (halfHeight * Aspect());
  float y = local.y / halfHeight;
  return {(x + 1.0f) * 0.5f * ScreenWidth(), (y + 1.0f) * 0.5f * ScreenHeight(), local.z};
}

Vector3 Camera::ScreenToCameraSpace(const Vector2& screen, float distance) const {
  float x = screen.x / ScreenWidth() * 2.0f - 1.0f;
  float y = screen.y / ScreenHeight() * 2.0f - 1.0f;
  float halfHeight = std::tan(m_FieldOfView * 0.5f * Mathf::Deg2Rad) * distance;
  return {x * halfHeight * Aspect(), y * halfHeight, distance};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * ScreenToCameraSpace(Vector2(screen), screen.z);
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
  const Transform& t = GetTransform();
  Vector3 through = ScreenToCameraSpace(screen, 1.0f);
  // The point at distance 1 scaled by the near distance lies on the near plane along the same
  // line. Its z of 1 also means the direction never has zero length to normalize.
  return {t.Position() + t.Rotation() * (through * m_NearClipPlane), glm::normalize(t.Rotation() * through)};
}

}  // namespace engine
