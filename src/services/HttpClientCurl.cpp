/*
 * Sends HTTP POSTs without blocking the caller and hands the answers to their completions from
 * Poll. Post builds a Transfer and gives its easy handle to the multi handle; Poll moves the data,
 * and TakeFinished collects what has ended, refused requests included. Drain repeats Poll until no
 * transfer is left or the time is up. Answers arrive only while Poll or Drain is being called.
 */
#include "services/HttpClient.h"

// The desktop's half of HttpClient: libcurl's multi interface.

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <mutex>

namespace straddle {
namespace {

void InitCurlOnce() {
  static std::once_flag s_Once;
  std::call_once(s_Once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct HttpClient::Impl {
  struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;  // curl reads it in place, so it lives as long as the transfer
    HttpResponse response;
    Completion done;
  };

  CURLM* multi = nullptr;
  std::vector<std::unique_ptr<Transfer>> transfers;
  // Refused before they started; answered at the next Poll like any other.
  std::vector<std::unique_ptr<Transfer>> refused;

  // Returns the full chunk size even when the cap cuts the text, because curl takes a smaller
  // count as a write error and fails the transfer. With a cap of 100 bytes and 90 held, a chunk of
  // 30 adds 10 and still returns 30.
  static size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    const size_t room = c_MaxResponseBytes - std::min(c_MaxResponseBytes, t->response.body.size());
    t->response.body.append(data, std::min(bytes, room));
    return bytes;
  }

  // The easy handle leaves the multi handle before it is cleaned up, and the header list is freed
  // after the handle that points to it. Both pointers are nulled, so a second call does nothing.
  void Release(Transfer& t) {
    if (t.easy) {
      curl_multi_remove_handle(multi, t.easy);
      curl_easy_cleanup(t.easy);
      t.easy = nullptr;
    }
    if (t.headers) curl_slist_free_all(t.headers);
    t.headers = nullptr;
  }

  // Finished transfers leave the list before their completions run, so a
  // completion may start new requests.
  std::vector<std::unique_ptr<Transfer>> TakeFinished() {
    std::vector<std::unique_ptr<Transfer>> finished;
    finished.swap(refused);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it =
          std::find_if(transfers.begin(), transfers.end(), [&](const auto& t) { return t->easy == msg->easy_handle; });
      if (it == transfers.end()) continue;
      Transfer& t = **it;
      if (msg->data.result == CURLE_OK)
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.response.status);
      else
        t.response.error = curl_easy_strerror(msg->data.result);
      // Release invalidates the message along with the handle, so the result has to be read before
      // this.
      Release(t);
      finished.push_back(std::move(*it));
      transfers.erase(it);
    }
    return finished;
  }
};

HttpClient::HttpClient() : m_Impl(std::make_unique<Impl>()) {
  InitCurlOnce();
  m_Impl->multi = curl_multi_init();
}

HttpClient::~HttpClient() {
  // Requests still running are dropped without their completions being called.
  for (auto& t : m_Impl->transfers) m_Impl->Release(*t);
  curl_multi_cleanup(m_Impl->multi);
}

void HttpClient::Post(const std::string& url, std::string body, const std::vector<std::string>& headers,
                      Completion done) {
  auto t = std::make_unique<Impl::Transfer>();
  t->body = std::move(body);
  t->done = std::move(done);
  if (!IsWebAddress(url) || !m_Impl->multi) {
    t->response.error = "not an http or https address";
    m_Impl->refused.push_back(std::move(t));
    return;
  }
  for (const std::string& h : headers) t->headers = curl_slist_append(t->headers, h.c_str());
  CURL* e = curl_easy_init();
  t->easy = e;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, c_ConnectTimeoutMs);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, c_TimeoutMs);
  curl_easy_setopt(e, CURLOPT_POST, 1L);
  curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.data());
  // The explicit size lets the body contain zero bytes.
  curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnData);
  // curl keeps this bare pointer. The Transfer sits behind a unique_ptr, so moving it into the
  // list leaves its address unchanged.
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  if (curl_multi_add_handle(m_Impl->multi, e) != CURLM_OK) {
    m_Impl->Release(*t);
    t->response.error = "the request could not be started";
    m_Impl->refused.push_back(std::move(t));
    return;
  }
  m_Impl->transfers.push_back(std::move(t));
}

void HttpClient::Poll() {
  int running = 0;
  if (!m_Impl->transfers.empty()) curl_multi_perform(m_Impl->multi, &running);
  for (auto& t : m_Impl->TakeFinished())
    if (t->done) t->done(t->response);
}

void HttpClient::Drain(double seconds) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  Poll();
  while (!m_Impl->transfers.empty() && Clock::now() < until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    // Wakes on socket activity, or after 1 to 100 ms: with 250 ms left it waits at most 100, and
    // with less than 1 ms left it waits 1 instead of spinning.
    curl_multi_poll(m_Impl->multi, nullptr, 0, static_cast<int>(std::clamp<long long>(left, 1, 100)), nullptr);
    Poll();
  }
}

int HttpClient::InFlight() const { return static_cast<int>(m_Impl->transfers.size() + m_Impl->refused.size()); }

}  // namespace straddle
