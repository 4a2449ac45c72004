#pragma once
// NewUuid: a random version-4 identifier in its canonical 36-character form
// ("3f2b8c1e-9a4d-4e7f-b1c2-0d9e8f7a6b5c"), lower case.

#include <string>

namespace straddle {

std::string NewUuid();
bool IsCanonicalUuid(const std::string& text);

}  // namespace straddle
