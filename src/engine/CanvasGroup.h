#pragma once
// CanvasGroup: opacity and interaction for a whole subtree at once.
//
//   alpha               multiplies down the tree with every group above
//   interactable        false disables every button and toggle below
//   blocksRaycasts      false lets the pointer pass through the subtree,
//                       to whatever lies below it (or to the game)
//   ignoreParentGroups  the groups above this one no longer apply
//
// Fading a menu to alpha 0 does not stop it from catching touches: turn
// blocksRaycasts off (or deactivate it) for that. A disabled group has no effect.
//
// Authored fields: m_Alpha (0..1), m_Interactable, m_BlocksRaycasts, m_IgnoreParentGroups.

#include "engine/Component.h"

namespace engine {

class GameObject;

// The combined effect of the groups over one object.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

class CanvasGroup : public Component {
public:
  void Describe(Fields& fields) override;

  float Alpha() const { return m_Alpha; }
  void SetAlpha(float alpha);
  bool Interactable() const { return m_Interactable; }
  void SetInteractable(bool interactable);
  bool BlocksRaycasts() const { return m_BlocksRaycasts; }
  void SetBlocksRaycasts(bool blocks);
  bool IgnoreParentGroups() const { return m_IgnoreParentGroups; }
  void SetIgnoreParentGroups(bool ignore);

  // The enabled groups on object laid over what the groups above give.
  static GroupState ApplyGroupsOf(const GameObject& object, const GroupState& above);
  // Every enabled group on object and above it, up to the first that ignores
  // its parents. Kept on each object until a group, a parent or a component
  // changes, so asking every frame costs a comparison.
  static GroupState StateOf(const GameObject& object);

  float EffectiveAlpha() const { return StateOf(GetGameObject()).alpha; }
  bool EffectiveInteractable() const { return StateOf(GetGameObject()).interactable; }
  bool EffectiveBlocksRaycasts() const { return StateOf(GetGameObject()).blocksRaycasts; }

protected:
  void Awake() override { GameObject::Touch(); }

private:
  float m_Alpha = 1.0f;
  bool m_Interactable = true;
  bool m_BlocksRaycasts = true;
  bool m_IgnoreParentGroups = false;
};

}  // namespace engine
