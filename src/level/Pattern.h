#pragma once
// Pattern: the root component of a pattern template, a ready-made stretch of
// track. It carries its elements in the order the player meets them and its
// length along z; the generator lays patterns end to end.
//
//   {"type": "Pattern", "m_LevelRange": [3, -1], "m_Length": 12,
//    "m_Elements": ["Tiles_0", "Tiles_1"]}
//
// PatternDescription reads the numbers of a pattern template without
// creating it, so the generator can sort patterns by level and create only
// those it places.

#include <memory>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "framework/Straddle.h"

namespace engine {
class Template;
}

namespace straddle {

class PatternElement;

// The first and last level a pattern may be chosen at; a negative bound
// leaves that side open. Both bounds are inclusive.
bool LevelRangeAdmits(const Vector2Int& levelRange, int level);

class Pattern : public Component {
public:
  void Describe(Fields& fields) override;

  bool AdmitsLevel(int level) const { return LevelRangeAdmits(m_LevelRange, level); }

  Vector2Int m_LevelRange{-1, -1};
  // How far the generation position advances along z after this pattern.
  float m_Length = 0.0f;
  // In traversal order.
  std::vector<PatternElement*> m_Elements;
};

struct PatternDescription {
  Vector2Int m_LevelRange{-1, -1};
  float m_Length = 0.0f;

  bool AdmitsLevel(int level) const { return LevelRangeAdmits(m_LevelRange, level); }

  // The template's root "Pattern" entry; nullopt (and one log line) when the
  // root carries none or its numbers do not read.
  static std::optional<PatternDescription> Read(const Template& tmpl);
};

}  // namespace straddle
