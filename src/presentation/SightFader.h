#pragma once
// SightFader: the pieces of an element (ropes, cables, bars, posts) fade
// while they stand between the camera and the character, so hanging from a
// grab or riding a cable never hides the player.
//
// Every frame, for each renderer under this object: the segment from the
// camera to the character's chest (m_TargetHeight over its root) is taken
// into the piece's own space and tested against its mesh's box, grown by
// m_Margin. A piece in the way fades towards m_MinAlpha, the others back to
// their own alpha, at m_FadeSpeed per second of game time. A fading piece
// draws in the transparent queue (so the alpha shows) and goes back to its
// own queue once it is whole again. The writes go to each renderer's own
// material copy.

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "framework/Straddle.h"

namespace engine {
class Material;
class Renderer;
}  // namespace engine

namespace straddle {

class SightFader : public Component {
public:
  static constexpr int c_TransparentQueue = 3000;

  void Describe(Fields& fields) override;
  void Awake() override;
  void LateUpdate() override;

  // Whether the segment from -> to passes through renderer's mesh box grown by margin.
  static bool Blocks(const Renderer& renderer, const Vector3& from, const Vector3& to, float margin);

  // --- Authored ---
  float m_MinAlpha = 0.2f;
  float m_FadeSpeed = 6.0f;     // alpha per second
  float m_TargetHeight = 1.0f;  // the character's chest over its root
  float m_Margin = 0.15f;       // world units around each piece

  struct Piece {
    Renderer* renderer = nullptr;
    Material* material = nullptr;  // its own copy
    float alpha = 1.0f;            // authored alpha
    int queue = 2000;              // authored queue
    float fade = 1.0f;             // 1 whole, m_MinAlpha faded
    // A ball round the grown box, kept until the piece's chain changes: a
    // segment that passes well clear of it cannot be blocked (see Reach).
    Vector3 center{0.0f};
    float reach = -1.0f;  // below 0: no ball, the box test decides
    uint64_t reachClock = 0;
  };
  std::vector<Piece> m_Pieces;

private:
  // Whether the segment may pass through the piece: false only when it stays
  // so far from the piece's ball that Blocks cannot say yes.
  bool MayBlock(Piece& piece, const Vector3& from, const Vector3& to) const;
};

}  // namespace straddle
