#pragma once
// RequestManager: the publisher layer's HTTP requests. A component of the
// publisher root; it registers as the root's requestManager.
//
//   GetUrl(path)                 base + API version + "/" + path, e.g.
//                                "https://api.example/api/v" + "6" + "/analytics/session";
//                                empty while no base address is configured
//   SendPost(url, json, done)    POSTs the JSON text as application/json; done
//                                (optional) gets the response when it is in
//   Update                       polls the transfers: never waits
//   Drain(seconds)               the quit path: waits for what is in flight
//
// The base address is the configured "api_base_url" (ServiceSettings). There
// is no built-in default: an install without one sends nothing, and callers
// keep what they would have sent (HasBaseUrl). The development collector
// (scripts/collector) is reached by configuring c_DevelopmentBaseUrl. With
// the requests log flag on, every POST is logged with its body and every
// failure as an error.

#include <functional>
#include <string>

#include "engine/Component.h"
#include "framework/Straddle.h"
#include "services/HttpClient.h"

namespace straddle {

class RequestManager : public Component {
public:
  static constexpr int c_ApiVersion = 6;
  static constexpr const char* c_DevelopmentBaseUrl = "http://127.0.0.1:8770/api/v";
  static constexpr const char* c_LogTag = "[Gearloft - Request]";

  using Callback = std::function<void(const HttpResponse&)>;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  const std::string& GetBaseUrl() const { return m_BaseUrl; }
  bool HasBaseUrl() const { return !m_BaseUrl.empty(); }
  std::string GetUrl(const std::string& path) const;
  void SendPost(const std::string& url, const std::string& json, Callback callback = nullptr);
  void Drain(double seconds) { m_Http.Drain(seconds); }
  int InFlight() const { return m_Http.InFlight(); }

private:
  bool LogsRequests() const;

  std::string m_BaseUrl;
  HttpClient m_Http;
};

}  // namespace straddle
