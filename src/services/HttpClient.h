#pragma once
// HttpClient: HTTP requests that never hold up a frame.
//
//   Post(url, body, headers, done)   starts a request and returns at once
//   Poll()                           moves every transfer on without waiting and
//                                    runs the completions of the finished ones
//   Drain(seconds)                   waits for the transfers in flight, at most
//                                    seconds (only when the app is quitting)
//
// Completions run inside Poll or Drain, on the caller's thread. Only http and
// https addresses are sent; redirects are not followed, and each request gives
// up after c_TimeoutMs.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace straddle {

struct HttpResponse {
  long status = 0;    // 0 when no answer came
  std::string body;   // at most c_MaxResponseBytes of it
  std::string error;  // transport error, empty when an answer came

  bool Succeeded() const { return error.empty() && status >= 200 && status < 300; }
};

class HttpClient {
public:
  using Completion = std::function<void(const HttpResponse&)>;

  static constexpr long c_ConnectTimeoutMs = 5000;
  static constexpr long c_TimeoutMs = 15000;
  static constexpr size_t c_MaxResponseBytes = 64 * 1024;

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  void Post(const std::string& url, std::string body, const std::vector<std::string>& headers, Completion done);
  void Poll();
  void Drain(double seconds);
  int InFlight() const;

  // "http://..." or "https://..." (case-insensitive scheme) and nothing a
  // command line or a header could misread: no spaces or control characters.
  static bool IsWebAddress(std::string_view url);

private:
  struct Impl;  // the curl multi handle and its transfers
  std::unique_ptr<Impl> m_Impl;
};

}  // namespace straddle
