/*
 * For hands out the pool for a template: it tries the last one returned, then searches the world,
 * and builds one only when both fail. Create sets the template before MakeCopies, which
 * instantiates the copies under the pool and leaves them stopped and empty. PlayAt then treats the
 * copies as a ring, with m_Next as the place of the next one to start.
 */
#include "rewards/EffectPool.h"

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace straddle {

namespace {
// Every pickup of a level asks for the same pool when it is made.
Ref<EffectPool> s_LastFound;
}  // namespace

EffectPool* EffectPool::For(World& world, const std::shared_ptr<const Template>& effect) {
  if (!effect) return nullptr;
  EffectPool* last = s_LastFound.Get();
  // The shortcut needs the same world and the same template pointer; a pool of another level or
  // another effect falls through to the search.
  if (last && &last->GetGameObject().GetWorld() == &world && last->m_Effect == effect) return last;
  EffectPool* pool = Find(world, effect);
  if (!pool) pool = Create(world, effect);
  s_LastFound = pool;
  return pool;
}

EffectPool* EffectPool::Find(World& world, const std::shared_ptr<const Template>& effect) {
  EffectPool* found = nullptr;
  world.ForEachObjectOfType<EffectPool>([&](EffectPool& pool) {
    if (!found && pool.m_Effect == effect) found = &pool;
  });
  return found;
}

EffectPool* EffectPool::Create(World& world, const std::shared_ptr<const Template>& effect) {
  auto* pool = world.CreateGameObject("EffectPool " + effect->Path())->AddComponent<EffectPool>();
  pool->m_Effect = effect;
  pool->MakeCopies();
  return pool;
}

void EffectPool::MakeCopies() {
  m_Copies.reserve(c_Copies);
  for (int i = 0; i < c_Copies; ++i) {
    GameObject* object = m_Effect->Instantiate(GetGameObject().GetWorld(), &GetTransform());
    if (!object) return;  // the loader has named the fault
    Copy copy{object, {}};
    // Woken inside Instantiate: what played on waking is taken back, the
    // copy waits for its first PlayAt.
    for (ParticleSystem* system : object->GetComponentsInChildren<ParticleSystem>(true)) {
      system->Stop();
      system->Clear();
      copy.systems.push_back(system);
    }
    m_Copies.push_back(std::move(copy));
  }
}

void EffectPool::PlayAt(const Vector3& position) {
  if (m_Copies.empty()) return;
  Copy& copy = m_Copies[m_Next];
  // Wraps on the number of copies made, which can be below c_Copies: with 8, index 7 leads back to
  // 0. Advancing before the alive check keeps a destroyed copy from blocking the ring.
  m_Next = (m_Next + 1) % m_Copies.size();
  GameObject* object = copy.object.Get();
  if (!object) return;
  object->GetTransform().SetPosition(position);
  object->GetTransform().SetRotation(Rot::Identity);
  for (const Ref<ParticleSystem>& system : copy.systems)
    if (ParticleSystem* alive = system.Get()) alive->Restart();
}

}  // namespace straddle
