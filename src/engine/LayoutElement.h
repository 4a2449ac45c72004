#pragma once
// LayoutElement: the sizes a widget asks of the layout group it sits in.
//
//   minWidth / minHeight              never smaller (-1: no minimum of its own)
//   preferredWidth / preferredHeight  the size it wants (-1: measure it, see
//                                     LayoutRebuilder::PreferredSize)
//   ignoreLayout                      groups leave it where it is authored
//                                     (an overlay such as a badge's dot)
//
// Authored fields: m_MinWidth, m_MinHeight, m_PreferredWidth, m_PreferredHeight,
// m_IgnoreLayout.

#include "engine/Component.h"

namespace engine {

class LayoutElement : public Component {
public:
  void Describe(Fields& fields) override;

  float MinSize(int axis) const { return axis == 0 ? m_MinWidth : m_MinHeight; }
  float PreferredSize(int axis) const { return axis == 0 ? m_PreferredWidth : m_PreferredHeight; }
  void SetMinSize(float width, float height);
  void SetPreferredSize(float width, float height);
  bool IgnoreLayout() const { return m_IgnoreLayout; }
  void SetIgnoreLayout(bool ignore);

protected:
  // Layout reads the element while it is enabled: each change marks the
  // object's transform (see LayoutRebuilder).
  void Awake() override { MarkTransformChanged(); }
  void OnEnable() override { MarkTransformChanged(); }
  void OnDisable() override { MarkTransformChanged(); }
  void OnDestroy() override { MarkTransformChanged(); }

private:
  float m_MinWidth = -1.0f;
  float m_MinHeight = -1.0f;
  float m_PreferredWidth = -1.0f;
  float m_PreferredHeight = -1.0f;
  bool m_IgnoreLayout = false;
};

}  // namespace engine
