#pragma once
// EffectPool: a few copies of one particle effect, made with the level and
// replayed wherever the effect is wanted, so showing it creates nothing.
//
//   EffectPool::For(world, effect)   the world's pool for that template; the
//                                    first ask makes it and its copies
//   PlayAt(position)                 moves the copy started longest ago there
//                                    and restarts its particle systems, as a
//                                    copy created there and then would start
//
// A copy shows its effect once per PlayAt; with c_Copies copies, the
// c_Copies + 1st effect running at once cuts the oldest one short. The copies
// stay until the level is unloaded.

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "framework/Straddle.h"

namespace engine {
class ParticleSystem;
class Template;
class World;
}  // namespace engine

namespace straddle {

class EffectPool : public Component {
public:
  static constexpr int c_Copies = 8;

  static EffectPool* For(World& world, const std::shared_ptr<const Template>& effect);

  void PlayAt(const Vector3& position);
  const std::shared_ptr<const Template>& Effect() const { return m_Effect; }

private:
  struct Copy {
    Ref<GameObject> object;
    std::vector<Ref<ParticleSystem>> systems;
  };

  static EffectPool* Find(World& world, const std::shared_ptr<const Template>& effect);
  static EffectPool* Create(World& world, const std::shared_ptr<const Template>& effect);
  void MakeCopies();

  std::shared_ptr<const Template> m_Effect;
  std::vector<Copy> m_Copies;
  size_t m_Next = 0;  // the copy started longest ago
};

}  // namespace straddle
