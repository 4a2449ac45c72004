/*
 * Makes this component reachable through QLManager for as long as it lives.
 */
#include "services/NoInternetManager.h"

#include "engine/ComponentRegistry.h"
#include "services/QLManager.h"

namespace straddle {

STRADDLE_COMPONENT(NoInternetManager);

void NoInternetManager::Awake() {
  if (QLManager::instance) QLManager::instance->noInternetManager = this;
}

void NoInternetManager::OnDestroy() {
  // Another instance may have registered since; its pointer has to stay.
  if (QLManager::instance && QLManager::instance->noInternetManager == this)
    QLManager::instance->noInternetManager = nullptr;
}

}  // namespace straddle
