/*
 * Showing the view starts a routine that spreads the count over frames. A step pops the label in,
 * plays its sound and holds. After the last step the routine hands control to FSMManager.
 */
#include "screens/CountdownView.h"

#include <algorithm>
#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "framework/FSMManager.h"
#include "presentation/SoundManager.h"

namespace straddle {

STRADDLE_COMPONENT(CountdownView);

void CountdownView::Describe(Fields& fields) {
  View<CountdownView>::Describe(fields);
  fields.Field("m_SecondCount", m_SecondCount);
  fields.Required("m_CountdownText", m_CountdownText);
}

void CountdownView::Show() {
  View<CountdownView>::Show();
  StartRoutine(Countdown());
}

// m_SecondCount, ..., 1, then "Go!" (0 shows "Go!" at once), then the game.
Routine CountdownView::Countdown() {
  Transform& text = m_CountdownText->GetTransform();
  // A negative count becomes 0, so "Go!" still shows; 3 gives four passes.
  for (int i = std::max(m_SecondCount, 0); i >= 0; --i) {
    text.SetLocalScale(Vector3(c_PopInScale));
    m_CountdownText->SetText(i > 0 ? std::to_string(i) : std::string(c_GoText));
    float t = 0.0f;
    do {
      // At 0.1 s a frame t goes 0.4, 0.8, 1.2: three frames for one pop-in.
      t += c_PopInSpeed * Time::DeltaTime();
      text.SetLocalScale(Vector3(Mathf::Lerp(c_PopInScale, 1.0f, t)));
      co_await NextFrame{};
    } while (t < 1.0f);
    // Without a sound manager the count runs on silently.
    if (SoundManager* sound = SoundManager::Instance()) {
      if (i > 0)
        sound->PlayCountdown();
      else
        sound->PlayGo();
    }
    co_await WaitSeconds{c_HoldSeconds};
  }
  FSMManager::Instance()->ChangePhase(GamePhase::GAME);
}

}  // namespace straddle
