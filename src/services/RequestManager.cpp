/*
 * Sends JSON POSTs for the publisher layer and passes each answer to the caller's callback. Awake
 * registers the component with the root and settles the base address that GetUrl builds on. A
 * transfer begun by SendPost moves on when Update polls the client or Drain waits for it.
 */
#include "services/RequestManager.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "services/QLManager.h"

namespace straddle {

STRADDLE_COMPONENT(RequestManager);

void RequestManager::Awake() {
  QLManager* root = QLManager::instance;
  // With no root the component registers nowhere and keeps the development address.
  if (!root) return;
  root->requestManager = this;
  if (!root->Settings().apiBaseUrl.empty()) m_BaseUrl = root->Settings().apiBaseUrl;
  if (!HttpClient::IsWebAddress(m_BaseUrl))
    Log::Warning(std::string(c_LogTag) + " the configured base address is not an http or https address; nothing will be sent");
}

void RequestManager::Update() { m_Http.Poll(); }

void RequestManager::OnDestroy() {
  // Clears the root's pointer only while it still names this object, so a manager that registered
  // later stays in place.
  if (QLManager::instance && QLManager::instance->requestManager == this) QLManager::instance->requestManager = nullptr;
}

// No separator goes before the version, so the base has to end right where the number belongs:
// ".../api/v" and "a/b" give ".../api/v6/a/b".
std::string RequestManager::GetUrl(const std::string& _Path) const {
  return m_BaseUrl + std::to_string(c_ApiVersion) + "/" + _Path;
}

bool RequestManager::LogsRequests() const {
  return QLManager::instance && QLManager::instance->qlConfig.IsLogActive(QLConfig::c_LogRequests);
}

void RequestManager::SendPost(const std::string& _Url, const std::string& _Json, Callback _Callback) {
  // Read once and captured, so a request and its failure follow the same setting even if the flag
  // changes in between.
  const bool logs = LogsRequests();
  if (logs) Log::Info(std::string(c_LogTag) + " [POST] " + _Url + " = " + _Json);
  m_Http.Post(_Url, _Json, {"Content-Type: application/json"},
              [logs, _Url, callback = std::move(_Callback)](const HttpResponse& _Response) {
                if (logs && !_Response.Succeeded()) {
                  const std::string why = _Response.error.empty() ? "HTTP " + std::to_string(_Response.status) : _Response.error;
                  Log::Error(std::string(c_LogTag) + "[ERROR] " + _Url + " : " + why);
                }
                if (callback) callback(_Response);
              });
}

}  // namespace straddle
