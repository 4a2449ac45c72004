/*
 * Counts consecutive tutorial hits, shows the count when there is a display, and has the generator
 * append a pattern after each landing that does not win.
 */
#include "level/TutoCounter.h"

#include "level/GameManager.h"
#include "level/ITutoLevelDisplay.h"
#include "level/LevelGenerator.h"

namespace straddle {

bool TutoCounter::PassTutoElement() {
  ++m_TutoPassedCount;
  if (ITutoLevelDisplay* view = m_Level.m_TutoLevelView)
    view->SetCount(m_TutoPassedCount, m_Level.m_TutoCountToWin, true);
  // The winning hit returns before anything is appended: with a goal of 3, hits 1 and 2 each add a
  // pattern and hit 3 adds none.
  if (m_TutoPassedCount == m_Level.m_TutoCountToWin) return true;
  m_Generator.AppendTutoPattern();
  return false;
}

void TutoCounter::FailTutoElement() {
  m_TutoPassedCount = 0;
  if (ITutoLevelDisplay* view = m_Level.m_TutoLevelView) {
    view->SetCount(0, m_Level.m_TutoCountToWin, false);
    view->ShowMiss();
  }
  m_Generator.AppendTutoPattern();
}

void TutoCounter::ShowCount() {
  ITutoLevelDisplay* view = m_Level.m_TutoLevelView;
  if (!view) return;
  view->SetCount(m_TutoPassedCount, m_Level.m_TutoCountToWin, false);
  view->ShowCount();
}

void TutoCounter::HideCount() {
  if (ITutoLevelDisplay* view = m_Level.m_TutoLevelView) view->HideCount();
}

}  // namespace straddle
