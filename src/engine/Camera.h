#pragma once
// Camera: where the scene is seen from, and the conversions between the world
// and the screen that game code needs (touch to world, world to UI).
//
//   Camera::Main()                      the first active camera tagged
//                                       "MainCamera", else the first active one
//   WorldToScreenPoint / ScreenToWorldPoint / ScreenPointToRay
//   ViewMatrix / ProjectionMatrix       what a renderer draws with
//   Aspect                              from Screen::Width() / Screen::Height()
//
// Axes: the camera looks along its transform's +z, with x right and y up on
// the screen. Screen points are pixels from the bottom-left corner; their z
// is the distance in front of the camera along its forward axis, in world
// units. The projection maps that space to clip space with x right, y up and
// depth -1 (near) to 1 (far).
//
// Authored:
//   "m_FieldOfView": 60 (vertical, degrees), "m_NearClipPlane": 0.3,
//   "m_FarClipPlane": 1000, "m_ClearColor": "#314D79",
//   "m_ClearToSky": true (false: clear to m_ClearColor), "m_Depth": 0

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Fields;

struct Ray {
  Vector3 origin{0.0f};
  Vector3 direction{0.0f, 0.0f, 1.0f};  // unit length

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
  static constexpr const char* c_MainCameraTag = "MainCamera";

  // nullptr when no camera is active.
  static Camera* Main();

  void Describe(Fields& f) override;

  float FieldOfView() const { return m_FieldOfView; }
  void SetFieldOfView(float degrees) { m_FieldOfView = Mathf::Clamp(degrees, 1.0f, 179.0f); }
  float NearClipPlane() const { return m_NearClipPlane; }
  float FarClipPlane() const { return m_FarClipPlane; }
  // Keeps 0 < near < far.
  void SetClipPlanes(float near, float far);
  // Width over height of the screen; 1 while the screen has no size.
  float Aspect() const;

  const Color& ClearColor() const { return m_ClearColor; }
  void SetClearColor(const Color& color) { m_ClearColor = color; }
  bool ClearsToSky() const { return m_ClearToSky; }
  void SetClearToSky(bool sky) { m_ClearToSky = sky; }
  // Cameras draw in increasing depth order.
  int Depth() const { return m_Depth; }
  void SetDepth(int depth) { m_Depth = depth; }

  // World to camera space (x right, y up, +z forward); the transform's scale
  // does not distort the view.
  Matrix4 ViewMatrix() const;
  Matrix4 ProjectionMatrix() const;

  // z of the result is the distance in front of the camera (negative behind).
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // screen.z is the distance in front of the camera.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  // From the near plane through the pixel, away from the camera.
  Ray ScreenPointToRay(const Vector2& screen) const;

private:
  // The camera-space point at distance along the line through the pixel.
  Vector3 ScreenToCameraSpace(const Vector2& screen, float distance) const;

  float m_FieldOfView = 60.0f;
  float m_NearClipPlane = 0.3f;
  float m_FarClipPlane = 1000.0f;
  Color m_ClearColor{0.19f, 0.30f, 0.47f, 1.0f};
  bool m_ClearToSky = true;
  int m_Depth = 0;
};

}  // namespace engine
