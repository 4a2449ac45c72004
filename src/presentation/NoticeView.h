#pragma once
// NoticeView: a short line over every screen that answers a tap which can do
// nothing now ("No video available" for a rewarded button without an ad).
// It takes no taps itself and hides after c_ShowSeconds; a new notice while
// one is up restarts its time.
//
//   NoticeView::Tell(text)   shows text on the scene's notice, when it has one
//   NoticeView::TellNoVideo()

#include <string>

#include "engine/Routine.h"
#include "framework/View.h"

namespace engine {
class Text;
}

namespace straddle {

class NoticeView : public View<NoticeView> {
public:
  static constexpr const char* c_NoVideoText = "No video available";
  static constexpr float c_ShowSeconds = 1.6f;

  void Describe(Fields& fields) override;

  void Notify(const std::string& text);
  static void Tell(const std::string& text);
  static void TellNoVideo() { Tell(c_NoVideoText); }

  // --- Authored ---
  Text* m_Text = nullptr;

private:
  Routine HideLater();
};

}  // namespace straddle
