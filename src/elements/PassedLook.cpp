/*
 * Splits an element's renderers into two groups once, in Build, and later updates each group in
 * its own way. The other methods only walk the lists Build left, so before it has run they do
 * nothing.
 */
#include "elements/PassedLook.h"

#include "engine/Render.h"
#include "presentation/EnvironmentManager.h"
#include "presentation/ProgressiveColor.h"

namespace straddle {

void PassedLook::Build(std::initializer_list<const std::vector<Renderer*>*> lists) {
  m_EnvironmentManager = EnvironmentManager::Instance();
  // Both lists start empty, so building again replaces the earlier sorting instead of listing
  // renderers twice.
  m_NormalColors.clear();
  m_ProgressiveColors.clear();
  for (const std::vector<Renderer*>* renderers : lists)
    ProgressiveColor::SortRenderers(*renderers, m_NormalColors, m_ProgressiveColors);
}

void PassedLook::MoveBoundary(Vector3 body) const {
  for (ProgressiveColor* progressive : m_ProgressiveColors) progressive->UpdatePosition(body);
}

void PassedLook::PaintPassed() const {
  if (!m_EnvironmentManager) return;
  for (Renderer* renderer : m_NormalColors) m_EnvironmentManager->PaintPassed(*renderer);
}

void PassedLook::Finish(Vector3 body) const {
  PaintPassed();
  MoveBoundary(body + Vec::Forward);
}

}  // namespace straddle
