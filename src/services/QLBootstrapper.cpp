/*
 * Makes the publisher root on the first successful call and answers that one afterwards; after a
 * failed load or instantiation, a later call tries again.
 */
#include "services/QLBootstrapper.h"

#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "services/QLManager.h"

namespace straddle {

QLManager* QLBootstrapper::ExecuteQLManager() {
  if (QLManager::instance) return QLManager::instance;
  auto resource = engine::Assets::Current().LoadTemplate(c_ResourcePath);
  if (!resource) return nullptr;
  engine::GameObject* root = resource->Instantiate(engine::World::Current());
  if (!root) return nullptr;
  engine::World::Current().DontDestroyOnLoad(root);
  // QLManager::Awake sets instance, so null here means the new object brought no manager.
  if (!QLManager::instance) engine::Log::Error(std::string(c_ResourcePath) + " holds no QLManager");
  return QLManager::instance;
}

}  // namespace straddle
