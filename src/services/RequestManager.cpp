/*
 * Takes the base address from the root's settings, builds versioned addresses on it and posts JSON
 * through the HTTP client. Answers come back through the callback while the client is polled each
 * frame or drained at quit.
 */
#include "services/RequestManager.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "services/QLManager.h"

namespace straddle {

STRADDLE_COMPONENT(RequestManager);

void RequestManager::Awake() {
  QLManager* root = QLManager::instance;
  // Without a root the component stays unregistered and its base address empty, so GetUrl answers
  // an empty string.
  if (!root) return;
  root->requestManager = this;
  m_BaseUrl = root->Settings().apiBaseUrl;
  if (m_BaseUrl.empty()) {
    if (LogsRequests())
      Log::Info(std::string(c_LogTag) + " no analytics address is configured; reports are kept, not sent");
    return;
  }
  if (!HttpClient::IsWebAddress(m_BaseUrl))
    Log::Warning(std::string(c_LogTag) +
                 " the configured base address is not an http or https address; nothing will be sent");
}

void RequestManager::Update() { m_Http.Poll(); }

void RequestManager::OnDestroy() {
  // Clears the root's pointer only if it still names this component, so a later one that
  // registered itself stays.
  if (QLManager::instance && QLManager::instance->requestManager == this) QLManager::instance->requestManager = nullptr;
}

// The slash is added here, so path is given without a leading one.
std::string RequestManager::GetUrl(const std::string& path) const {
  if (m_BaseUrl.empty()) return {};
  return m_BaseUrl + std::to_string(c_ApiVersion) + "/" + path;
}

bool RequestManager::LogsRequests() const {
  return QLManager::instance && QLManager::instance->qlConfig.IsLogActive(QLConfig::c_LogRequests);
}

void RequestManager::SendPost(const std::string& url, const std::string& json, Callback callback) {
  const bool logs = LogsRequests();
  if (logs) Log::Info(std::string(c_LogTag) + " [POST] " + url + " = " + json);
  m_Http.Post(url, json, {"Content-Type: application/json"},
              [logs, url, callback = std::move(callback)](const HttpResponse& response) {
                if (logs && !response.Succeeded()) {
                  // An empty error text means that an HTTP answer came in, so its status is the
                  // reason to show.
                  const std::string why =
                      response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error;
                  Log::Error(std::string(c_LogTag) + "[ERROR] " + url + " : " + why);
                }
                if (callback) callback(response);
              });
}

}  // namespace straddle
