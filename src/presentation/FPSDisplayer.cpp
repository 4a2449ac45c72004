/*
 * Smooths the real frame time and shows it on a label that Awake builds in code, but only when the
 * static switch was on by then. Update moves the average and ShowDeltaTime formats it into the
 * member buffer.
 */
#include "presentation/FPSDisplayer.h"

#include <cstdio>

#include "engine/Canvas.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/Widget.h"
#include "engine/World.h"

namespace straddle {

STRADDLE_COMPONENT(FPSDisplayer);

void FPSDisplayer::Awake() {
  if (!s_EnabledInRuns) {
    SetEnabled(false);
    return;
  }
  CreateLabel();
}

void FPSDisplayer::CreateLabel() {
  Canvas* canvas = GetComponent<Canvas>();
  if (!canvas) canvas = GetGameObject().AddComponent<Canvas>();
  canvas->SetSortOrder(c_CanvasSortOrder);
  GameObject* label = World::Current().CreateGameObject("Label", &GetTransform());
  label->AddComponent<Widget>()->Stretch();
  m_Style = label->AddComponent<Text>();
  m_Style->SetAlignment(HorizontalAlign::CENTER, VerticalAlign::MIDDLE);
  m_Style->SetColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
  m_Style->SetFontSize(c_FontSize);
  // A label over the whole screen must not swallow the taps meant for the game.
  m_Style->SetRaycastTarget(false);
  // Gives the label its text before the first Update has measured a frame.
  ShowDeltaTime();
}

// Real time: at time scale 0 (a full-screen ad) frames still take their time.
void FPSDisplayer::Update() {
  // With steady 20 ms frames the average goes 0, 2, 3.8 ms and so on, so the first read-outs show
  // far too high a rate.
  m_DeltaTime += (Time::UnscaledDeltaTime() - m_DeltaTime) * c_Smoothing;
  ShowDeltaTime();
}

void FPSDisplayer::ShowDeltaTime() {
  Format(m_DeltaTime, m_Buffer, sizeof(m_Buffer));
  if (m_Style && m_Style->GetText() != m_Buffer) m_Style->SetText(m_Buffer);
}

void FPSDisplayer::Format(float deltaTime, char* out, std::size_t size) {
  const double seconds = deltaTime;
  // The rate is the inverse of the smoothed time, so 0.0167 s reads "16.7 ms (60 fps)".
  const double fps = seconds > 0.0 ? 1.0 / seconds : 0.0;
  std::snprintf(out, size, "%.1f ms (%.0f fps)", seconds * 1000.0, fps);
}

}  // namespace straddle
