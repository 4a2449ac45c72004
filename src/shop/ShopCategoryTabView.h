#pragma once
// ShopCategoryTabView: one tab above the shop's pages. Tapping it turns to
// its category's page; the shop fades the tabs of pages out of view.

#include "engine/Component.h"
#include "framework/Straddle.h"
#include "shop/ShopCategory.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
}  // namespace engine

namespace straddle {

class ShopView;

class ShopCategoryTabView : public Component {
public:
  void Describe(Fields& fields) override;
  void Awake() override;
  void OnDestroy() override;

  // The category and its title ("COMMON", "RARE", "LEGENDARY").
  void Init(ShopCategory category);
  void SetInteractable(bool interactable);
  void SetOpacity(float opacity);
  void OnSelect();

  ShopCategory GetCategory() const { return m_ShopCategory; }

  // --- Authored ---
  CanvasGroup* m_CanvasGroup = nullptr;
  Text* m_Title = nullptr;
  Button* m_Button = nullptr;

  // --- Run time ---
  ShopView* m_ShopView = nullptr;
  ShopCategory m_ShopCategory = ShopCategory::COMMON;
};

}  // namespace straddle
