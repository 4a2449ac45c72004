#pragma once
// Magnet: the magnet object placed in a scene for show. Its model turns once
// a second and it sheds a MagnetCircle every c_CircleInterval seconds for as
// long as it exists. Nothing calls it; the pull on pickups is Currency's.

#include <memory>

#include "engine/Routine.h"
#include "framework/SingletonMB.h"

namespace engine {
class Template;
class Transform;
}  // namespace engine

namespace straddle {

class Magnet : public SingletonMB<Magnet> {
public:
  static constexpr float c_CircleInterval = 0.75f;

  void Describe(Fields& fields) override;
  void Awake() override;

  // --- Authored ---
  Transform* m_ModelTr = nullptr;                  // the spinning model, a child
  std::shared_ptr<const Template> m_MagnetCircle;  // a MagnetCircle

private:
  Routine AnimateCoroutine();
  Routine CreateCirclesCoroutine();
};

}  // namespace straddle
