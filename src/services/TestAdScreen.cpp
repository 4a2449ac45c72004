/*
 * Shows a full-screen ad built in code and reports what happens on it to the MediationSdk. Open
 * copies the settings and builds the widgets, then Update counts down each frame. Taps and the
 * unattended settings both end in Close, and m_Closed silences the screen after that. Open must
 * come before the first Update, since the calls to m_Sdk are not null-checked.
 */
#include "services/TestAdScreen.h"

#include <cmath>
#include <string>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/Widget.h"
#include "engine/World.h"

namespace straddle {
namespace {

Widget* AddWidget(GameObject& parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 size) {
  GameObject* object = World::Current().CreateGameObject(name, &parent.GetTransform());
  Widget* widget = object->AddComponent<Widget>();
  widget->SetAnchors(anchorMin, anchorMax);
  widget->SetSizeDelta(size);
  return widget;
}

Text* AddText(GameObject& parent, const char* name, Vector2 anchor, const std::string& label, int size) {
  Widget* w = AddWidget(parent, name, anchor, anchor, {900.0f, 160.0f});
  Text* text = w->GetGameObject().AddComponent<Text>();
  text->SetText(label);
  text->SetFontSize(size);
  text->SetColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
  // Lets a tap on a label reach the button beneath it, the backdrop or the close button.
  text->SetRaycastTarget(false);
  return text;
}

}  // namespace

void TestAdScreen::Open(MediationSdk& sdk, AdFormat format, const MediationSettings& settings) {
  m_Sdk = &sdk;
  m_Format = format;
  m_Remaining = settings.adDuration;
  m_CloseEarly = settings.closeEarly;
  m_WatchToEnd = settings.watchToEnd;
  // Comes last because Build reads m_Format for the title and m_Remaining for the first countdown
  // text.
  Build();
}

void TestAdScreen::Build() {
  GameObject& root = GetGameObject();
  Canvas* canvas = root.AddComponent<Canvas>();
  canvas->SetSortOrder(c_SortOrder);

  Widget* backdrop = AddWidget(root, "Backdrop", {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f});
  backdrop->SetOverlay(true);  // the ad's texts lie on it
  backdrop->GetGameObject().AddComponent<Image>()->SetColor(Color(0.05f, 0.05f, 0.1f, 1.0f));
  backdrop->GetGameObject().AddComponent<Button>()->onClick.Add(this, [this] { Click(); });

  AddText(root, "Title", {0.5f, 0.7f}, IsRewarded() ? "Test rewarded ad" : "Test interstitial ad", 72);
  m_Countdown = AddText(root, "Countdown", {0.5f, 0.5f}, "", 96);

  Widget* close = AddWidget(root, "Close", {0.92f, 0.95f}, {0.92f, 0.95f}, {140.0f, 140.0f});
  close->SetSafeArea(true);  // clear of a notch
  close->GetGameObject().AddComponent<Image>()->SetColor(Color(1.0f, 1.0f, 1.0f, 0.85f));
  m_CloseButton = close->GetGameObject().AddComponent<Button>();
  m_CloseButton->onClick.Add(this, [this] { Close(); });
  Text* cross = AddText(close->GetGameObject(), "Label", {0.5f, 0.5f}, "X", 72);
  cross->SetColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
  // Fills the empty countdown now instead of at the first Update.
  ShowCountdown();
}

void TestAdScreen::Update() {
  if (m_Closed) return;
  // Returns before the countdown, so a rewarded ad closed this way pays nothing.
  if (m_CloseEarly) {
    Close();
    return;
  }
  m_Remaining = std::max(0.0f, m_Remaining - Time::UnscaledDeltaTime());
  // m_Remaining stays at 0 while the screen waits for a finger; m_Ended keeps later frames from
  // paying again. The reward is reported before the close.
  if (m_Remaining <= 0.0f && !m_Ended) {
    m_Ended = true;
    if (IsRewarded()) m_Sdk->OnScreenRewarded();
    if (m_WatchToEnd) Close();
  }
  ShowCountdown();
}

void TestAdScreen::ShowCountdown() {
  if (!m_Countdown) return;
  // Rounds up, so 2.3 shows 3 and 0.2 still shows 1; the final text appears only at 0.
  const int seconds = static_cast<int>(std::ceil(m_Remaining));
  if (seconds > 0)
    m_Countdown->SetText((IsRewarded() ? "Reward in " : "") + std::to_string(seconds));
  else
    m_Countdown->SetText(IsRewarded() ? "Reward granted" : "");
}

void TestAdScreen::Close() {
  if (m_Closed) return;
  // Set before the call, so a repeated or nested Close reports nothing more.
  m_Closed = true;
  m_Sdk->OnScreenClosed();
}

void TestAdScreen::Click() {
  if (!m_Closed) m_Sdk->OnScreenClicked();
}

}  // namespace straddle
