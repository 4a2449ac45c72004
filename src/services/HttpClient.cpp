#include "services/HttpClient.h"

#include <algorithm>
#include <cctype>

// The transfers themselves live in the build's half: HttpClientCurl.cpp
// (libcurl) or HttpClientFetch.cpp (the browser's fetch).

namespace straddle {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

bool HttpClient::IsWebAddress(std::string_view url) {
  if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) return false;
  const size_t host = url.find("://") + 3;
  if (host >= url.size()) return false;
  return std::none_of(url.begin(), url.end(), [](char cIn) {
    const auto c = static_cast<unsigned char>(cIn);
    return c <= 0x20 || c == 0x7f;
  });
}

}  // namespace straddle
