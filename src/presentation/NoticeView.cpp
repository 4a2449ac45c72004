/*
 * Shows a text line and hides it again through a timed routine.
 */
#include "presentation/NoticeView.h"

#include "engine/ComponentRegistry.h"
#include "engine/Text.h"

namespace straddle {

STRADDLE_COMPONENT(NoticeView);

void NoticeView::Describe(Fields& fields) {
  View<NoticeView>::Describe(fields);
  fields.Required("m_Text", m_Text);
}

void NoticeView::Notify(const std::string& text) {
  m_Text->SetText(text);
  // Ends the earlier countdown: a second notice 1 s after the first hides at 2.6 s, not at 1.6 s.
  StopAllRoutines();
  if (!IsVisible()) Show();
  StartRoutine(HideLater());
}

void NoticeView::Tell(const std::string& text) {
  if (NoticeView* notice = Instance()) notice->Notify(text);
}

Routine NoticeView::HideLater() {
  co_await WaitSeconds{c_ShowSeconds};
  Hide();
}

}  // namespace straddle
