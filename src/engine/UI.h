#pragma once
// UI: the widget trees of a world, seen from the pointer and from the renderer.
//
//   ProcessInput(world)      the frame loop's UI step: press, release, click,
//                            drag reach buttons, toggles and scroll views
//   IsPointerOverUI()        the pointer is over a raycast target now
//   IsPointerOverWidget(p)   the same for any screen position
//   PressStartedOnUI()       the press in progress began over a raycast target
//   RaycastAll(p)            raycast targets under p, topmost first
//   DrawList(world)          every graphic to draw, back to front (the
//                            overloads that fill a caller's list allocate
//                            nothing once it has grown: the frame loop's)
//
// Canvases enable themselves into a per-world registry; the trees are walked
// from the enabled root canvases only, never by scanning components.
//
// Draw order: canvases by sort order, then each tree depth first, parents
// before children, siblings in order; the pointer hits the last drawn first.
// A raycast target is an Image or Text with raycastTarget, active and enabled,
// whose canvas groups all block raycasts, inside every RectMask above it.
// Its alpha does not matter: an invisible panel still catches the finger.
//
// Game input should ignore touches that start on UI:
//   if (Input::GetPointerDown() && !UISystem::PressStartedOnUI()) BeginSteer();
// PressStartedOnUI holds for the whole press, even when the tap hid the menu
// it landed on (IsPointerOverUI would then already say false).

#include <vector>

#include "engine/Math.h"
#include "engine/Widget.h"

namespace engine {

class Canvas;
class Graphic;
class World;

// One graphic as the renderer draws it.
struct UIDrawItem {
  const Graphic* graphic = nullptr;  // an Image or a Text: sprite, fill, text fields
  Rect screenRect;                   // pixels, bottom-left origin
  Rect clipRect;                     // pixels; the screen when no RectMask clips it
  Color color;                       // colour × tint, alpha × canvas groups
  int sortOrder = 0;                 // of its canvas
};

class UISystem {
public:
  // The frame loop's UI step: pointer events reach buttons and scroll views.
  static void ProcessInput(World& world);

  // --- The pointer over UI (on the current world) ---
  static bool IsPointerOverUI();
  static bool IsPointerOverWidget(Vector2 screenPos);
  static bool PressStartedOnUI();
  static std::vector<Graphic*> RaycastAll(Vector2 screenPos);

  // --- The same on a given world ---
  static bool IsPointerOverWidget(World& world, Vector2 screenPos);
  static bool PressStartedOnUI(World& world);
  static std::vector<Graphic*> RaycastAll(World& world, Vector2 screenPos);
  // The topmost raycast target under screenPos, nullptr if none.
  static Graphic* Raycast(World& world, Vector2 screenPos);

  // --- Drawing ---
  static std::vector<UIDrawItem> DrawList(World& world);
  static void DrawList(World& world, std::vector<UIDrawItem>& out);
  // Enabled root canvases in draw order.
  static std::vector<Canvas*> Canvases(World& world);
  static void Canvases(World& world, std::vector<Canvas*>& out);

  // How far (pixels) a press moves before a scroll view takes it as a drag:
  // ten pixels at 160 dpi, more on denser screens.
  static float DragThreshold();

  // --- Registry (Canvas calls these) ---
  static void AddCanvas(Canvas& canvas);
  static void RemoveCanvas(Canvas& canvas);
};

}  // namespace engine
