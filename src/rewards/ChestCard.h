#pragma once
// ChestCard: the prize card that flies out of an opened chest.
//
// The card is a 3D object (its body turns and grows with the chest's
// animation); its face, the prize's picture and text, is drawn by the UI on a
// canvas of its own. After every frame the face is laid over the card's
// place on screen, as large as m_FaceHeight world units appear there, and
// narrowed as the card turns away, so it turns with the body.

#include <string>

#include "engine/Component.h"
#include "framework/Straddle.h"

namespace engine {
class Image;
class Text;
class Widget;
}  // namespace engine

namespace straddle {

class ChestCard : public Component {
public:
  void Describe(Fields& fields) override;
  void LateUpdate() override;

  void Init(std::string sprite, std::string text);

  // --- Authored ---
  Image* m_RewardImage = nullptr;
  Text* m_RewardText = nullptr;
  Widget* m_Face = nullptr;   // the face's root widget, centred on its canvas
  float m_FaceHeight = 1.0f;  // world units the face's authored height stands for

private:
  void PlaceFace();
};

}  // namespace straddle
