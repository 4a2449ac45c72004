#include "services/HttpClient.h"

// The web's half of HttpClient: Emscripten's fetch, which the browser runs
// between frames. Completions still run only inside Poll, as on the desktop.
// The browser follows redirects itself and cannot be told not to; a page
// cannot wait, so Drain only runs the completions of what has finished.

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

namespace straddle {

struct HttpClient::Impl {
  struct Transfer {
    emscripten_fetch_t* fetch = nullptr;
    std::string body;                     // the browser reads it when the request starts
    std::vector<std::string> headerText;  // name, value, name, value
    bool finished = false;
    HttpResponse response;
    Completion done;
  };

  std::vector<std::unique_ptr<Transfer>> transfers;

  static void Finish(emscripten_fetch_t* fetch, bool succeeded) {
    auto* t = static_cast<Transfer*>(fetch->userData);
    if (!t) return;  // closed by the client's end
    t->response.status = fetch->status;
    const auto bytes = static_cast<size_t>(fetch->numBytes);
    t->response.body.assign(fetch->data ? fetch->data : "", fetch->data ? std::min(bytes, c_MaxResponseBytes) : 0);
    // A status of 0 is no answer at all: refused, offline, blocked or timed out.
    if (!succeeded && fetch->status == 0) {
      t->response.error = fetch->statusText[0] ? fetch->statusText : "the request failed";
      t->response.body.clear();
    }
    t->finished = true;
    t->fetch = nullptr;
    fetch->userData = nullptr;
    emscripten_fetch_close(fetch);
  }
};

HttpClient::HttpClient() : m_Impl(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
  for (auto& t : m_Impl->transfers) {
    if (!t->fetch) continue;
    t->fetch->userData = nullptr;
    emscripten_fetch_close(t->fetch);
  }
}

void HttpClient::Post(const std::string& url, std::string body, const std::vector<std::string>& headers,
                      Completion done) {
  auto t = std::make_unique<Impl::Transfer>();
  t->body = std::move(body);
  t->done = std::move(done);
  if (!IsWebAddress(url)) {
    t->response.error = "not an http or https address";
    t->finished = true;
    m_Impl->transfers.push_back(std::move(t));
    return;
  }
  for (const std::string& h : headers) {
    const size_t colon = h.find(':');
    if (colon == std::string::npos || colon == 0) continue;
    const size_t value = h.find_first_not_of(' ', colon + 1);
    t->headerText.push_back(h.substr(0, colon));
    t->headerText.push_back(value == std::string::npos ? std::string() : h.substr(value));
  }
  std::vector<const char*> headerList;
  for (const std::string& text : t->headerText) headerList.push_back(text.c_str());
  headerList.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "POST");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(c_TimeoutMs);
  attr.requestHeaders = headerList.data();
  attr.requestData = t->body.data();
  attr.requestDataSize = t->body.size();
  attr.userData = t.get();
  attr.onsuccess = [](emscripten_fetch_t* fetch) { Impl::Finish(fetch, true); };
  attr.onerror = [](emscripten_fetch_t* fetch) { Impl::Finish(fetch, false); };
  t->fetch = emscripten_fetch(&attr, url.c_str());
  if (!t->fetch && !t->finished) {
    t->response.error = "the request could not be started";
    t->finished = true;
  }
  m_Impl->transfers.push_back(std::move(t));
}

void HttpClient::Poll() {
  // Finished transfers leave the list before their completions run, so a
  // completion may start new requests.
  std::vector<std::unique_ptr<Impl::Transfer>> finished;
  auto& transfers = m_Impl->transfers;
  for (auto it = transfers.begin(); it != transfers.end();) {
    if ((*it)->finished) {
      finished.push_back(std::move(*it));
      it = transfers.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& t : finished)
    if (t->done) t->done(t->response);
}

void HttpClient::Drain(double seconds) {
  (void)seconds;
  Poll();
}

int HttpClient::InFlight() const { return static_cast<int>(m_Impl->transfers.size()); }

}  // namespace straddle
