#include "engine/UI.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/RectMask.h"
#include "engine/ScrollView.h"
#include "engine/Selectable.h"
#include "engine/World.h"

namespace engine {
namespace {

// The one press the primary pointer can have, from down to up.
struct PointerState {
  bool pressing = false;
  bool startedOnUI = false;
  bool dragging = false;
  Vector2 pressPosition{0.0f};
  Vector2 lastPosition{0.0f};
  Ref<Selectable> press;   // receives up and click; cleared once a drag takes over
  Ref<Selectable> locked;  // the locked selectable the press began on, likewise
  Ref<ScrollView> drag;    // may take the press over once it moves far enough
};

struct WorldUI {
  std::vector<Canvas*> canvases;   // enabled canvases, in the order they were enabled
  std::vector<Canvas*> walkOrder;  // the roots a walk visits, kept to reuse its room
  PointerState pointer;
};

std::unordered_map<const World*, WorldUI>& Registry() {
  static std::unordered_map<const World*, WorldUI> s_Registry;
  return s_Registry;
}

WorldUI* Find(const World& world) {
  auto it = Registry().find(&world);
  return it == Registry().end() ? nullptr : &it->second;
}

void ForgetIfIdle(const World& world) {
  auto it = Registry().find(&world);
  if (it == Registry().end()) return;
  const WorldUI& ui = it->second;
  if (ui.canvases.empty() && !ui.pointer.pressing && !ui.pointer.startedOnUI) Registry().erase(it);
}

// --- Walking the trees ------------------------------------------------------

// What an object inherits from above it.
struct Visit {
  UIFrame frame;
  GroupState groups;
  Rect clip;
  int sortOrder = 0;
};

template <class T>
bool HasEnabled(const GameObject& object) {
  for (const auto& c : object.Components())
    if (c->Is<T>() && c->IsAlive() && c->IsEnabled()) return true;
  return false;
}

// Depth first, parents before children: the draw order.
template <class F>
void Walk(const Transform& transform, Visit visit, bool isCanvas, F& onGraphic) {
  const GameObject& object = transform.GetGameObject();
  if (!object.ActiveInHierarchy()) return;
  if (!isCanvas)
    if (const Widget* w = object.GetComponent<Widget>()) visit.frame = w->FrameIn(visit.frame);
  visit.groups = CanvasGroup::ApplyGroupsOf(object, visit.groups);
  if (HasEnabled<RectMask>(object)) visit.clip = visit.clip.Intersect(visit.frame.ScreenRect());
  for (const auto& c : object.Components())
    if (auto* g = c->As<Graphic>(); g && g->IsAlive() && g->IsEnabled()) onGraphic(*g, visit);
  for (const Transform* child : transform.Children()) Walk(*child, visit, false, onGraphic);
}

// Roots of the enabled canvases by sort order, ties in enabling order. An
// insertion sort: a handful of canvases, and std::stable_sort would allocate.
void SortedRoots(const WorldUI& ui, std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* c : ui.canvases)
    if (c->IsRoot()) out.push_back(c);
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j]->SortOrder() < out[j - 1]->SortOrder(); --j) std::swap(out[j], out[j - 1]);
}

// What a root canvas's tree starts from.
Visit RootVisit(const Canvas& canvas) {
  Visit v;
  v.frame = canvas.RootFrame();
  if (const Transform* parent = canvas.GetTransform().Parent())
    v.groups = CanvasGroup::StateOf(parent->GetGameObject());
  v.clip = UIFrame::FullScreen().ScreenRect();
  v.sortOrder = canvas.SortOrder();
  return v;
}

// Not reentrant: the callbacks only collect.
template <class F>
void WalkAll(World& world, F& onGraphic) {
  WorldUI* ui = Find(world);
  if (!ui) return;
  SortedRoots(*ui, ui->walkOrder);
  for (Canvas* canvas : ui->walkOrder) Walk(canvas->GetTransform(), RootVisit(*canvas), true, onGraphic);
}

bool IsHit(const Graphic& graphic, const Visit& visit, Vector2 point) {
  return graphic.RaycastTarget() && visit.groups.blocksRaycasts && visit.clip.Contains(point) &&
         visit.frame.ScreenRect().Contains(point);
}

// The hit under point drawn last in transform's subtree: the draw order run
// backwards (children last to first, then the object's own graphics last to
// first), so the first hit found is the answer. A clip that misses the point
// holds nothing that can be hit.
Graphic* TopmostHit(const Transform& transform, Visit visit, bool isCanvas, Vector2 point) {
  const GameObject& object = transform.GetGameObject();
  if (!object.ActiveInHierarchy()) return nullptr;
  if (!isCanvas)
    if (const Widget* w = object.GetComponent<Widget>()) visit.frame = w->FrameIn(visit.frame);
  visit.groups = CanvasGroup::ApplyGroupsOf(object, visit.groups);
  if (HasEnabled<RectMask>(object)) visit.clip = visit.clip.Intersect(visit.frame.ScreenRect());
  if (!visit.clip.Contains(point)) return nullptr;
  const std::vector<Transform*>& children = transform.Children();
  for (size_t i = children.size(); i-- > 0;)
    if (Graphic* hit = TopmostHit(*children[i], visit, false, point)) return hit;
  const auto& components = object.Components();
  for (size_t i = components.size(); i-- > 0;)
    if (auto* g = components[i]->As<Graphic>(); g && g->IsAlive() && g->IsEnabled() && IsHit(*g, visit, point))
      return g;
  return nullptr;
}

// The nearest active and enabled T on object or above it: where an event bubbles to.
template <class T>
T* NearestUp(const GameObject& object) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
    for (const auto& c : t->GetGameObject().Components())
      if (auto* found = c->As<T>(); found && found->IsActiveAndEnabled()) return found;
  return nullptr;
}

Selectable* SelectableUnder(World& world, Vector2 point) {
  Graphic* top = UISystem::Raycast(world, point);
  return top ? NearestUp<Selectable>(top->GetGameObject()) : nullptr;
}

// --- The press ----------------------------------------------------------------

void CancelPress(PointerState& pointer) {
  if (Selectable* s = pointer.press.Get()) s->CancelPress();
  if (ScrollView* d = pointer.drag.Get(); d && pointer.dragging) d->EndDrag();
  pointer = PointerState{};
}

void BeginPress(World& world, PointerState& pointer, Vector2 position) {
  if (pointer.pressing) CancelPress(pointer);  // its up never came
  Graphic* top = UISystem::Raycast(world, position);
  pointer.pressing = true;
  pointer.startedOnUI = top != nullptr;
  pointer.pressPosition = position;
  pointer.lastPosition = position;
  if (!top) return;
  // The nearest selectable takes the press, or swallows it when it is not interactable.
  Selectable* selectable = NearestUp<Selectable>(top->GetGameObject());
  if (selectable && selectable->IsInteractable()) {
    pointer.press = selectable;
    selectable->OnPointerDown();
  } else if (selectable && selectable->IsLocked()) {
    pointer.locked = selectable;
  }
  pointer.drag = NearestUp<ScrollView>(top->GetGameObject());
}

void MovePress(World& world, PointerState& pointer, Vector2 position, bool releasing) {
  ScrollView* drag = pointer.drag.Get();
  if (drag && !pointer.dragging && glm::distance(position, pointer.pressPosition) >= UISystem::DragThreshold()) {
    pointer.dragging = true;
    drag->BeginDrag(pointer.pressPosition);
    if (Selectable* s = pointer.press.Get()) s->CancelPress();
    pointer.press.Reset();
    pointer.locked.Reset();
  }
  // Every held frame, so the release velocity falls while the finger rests;
  // the release itself repeats the last position and would only damp it.
  if (drag && pointer.dragging && (!releasing || position != pointer.lastPosition)) drag->Drag(position);
  if (Selectable* s = pointer.press.Get()) s->OnPointerMove(SelectableUnder(world, position) == s);
  pointer.lastPosition = position;
}

void EndPress(World& world, PointerState& pointer, Vector2 position) {
  MovePress(world, pointer, position, true);
  if (ScrollView* d = pointer.drag.Get(); d && pointer.dragging) d->EndDrag();
  // Listeners of the click may destroy objects or load scenes: the state is
  // cleared before the selectable hears about the release.
  Ref<Selectable> press = pointer.press;
  Ref<Selectable> locked = pointer.locked;
  const bool startedOnUI = pointer.startedOnUI;
  pointer = PointerState{};
  pointer.startedOnUI = startedOnUI;  // game code reads it in this frame's updates
  if (Selectable* s = press.Get()) s->OnPointerUp(SelectableUnder(world, position) == s);
  if (Selectable* s = locked.Get(); s && SelectableUnder(world, position) == s) s->OnLockedTap();
}

}  // namespace

// --- Frame step ----------------------------------------------------------------

void UISystem::ProcessInput(World& world) {
  PointerState& pointer = Registry()[&world].pointer;
  const Vector2 position = Input::PointerPosition();
  if (Input::GetPointerDown())
    BeginPress(world, pointer, position);
  else if (pointer.pressing && Input::GetPointer())
    MovePress(world, pointer, position, false);

  if (Input::GetPointerUp()) {
    if (pointer.pressing) EndPress(world, pointer, position);
  } else if (!Input::GetPointer()) {
    CancelPress(pointer);  // no finger: nothing to remember (also after a lost focus)
  }
  // `pointer` may dangle from here on: a click may have removed canvases.
  ForgetIfIdle(world);
}

// --- Hit tests -------------------------------------------------------------------

bool UISystem::IsPointerOverUI() { return IsPointerOverWidget(Input::PointerPosition()); }

bool UISystem::IsPointerOverWidget(Vector2 screenPos) {
  return World::HasCurrent() && IsPointerOverWidget(World::Current(), screenPos);
}

bool UISystem::PressStartedOnUI() { return World::HasCurrent() && PressStartedOnUI(World::Current()); }

std::vector<Graphic*> UISystem::RaycastAll(Vector2 screenPos) {
  return World::HasCurrent() ? RaycastAll(World::Current(), screenPos) : std::vector<Graphic*>{};
}

bool UISystem::IsPointerOverWidget(World& world, Vector2 screenPos) { return Raycast(world, screenPos) != nullptr; }

bool UISystem::PressStartedOnUI(World& world) {
  const WorldUI* ui = Find(world);
  return ui && ui->pointer.startedOnUI && (Input::GetPointer() || Input::GetPointerUp());
}

std::vector<Graphic*> UISystem::RaycastAll(World& world, Vector2 screenPos) {
  std::vector<Graphic*> hits;
  auto collect = [&](Graphic& g, const Visit& v) {
    if (IsHit(g, v, screenPos)) hits.push_back(&g);
  };
  WalkAll(world, collect);
  std::reverse(hits.begin(), hits.end());
  return hits;
}

Graphic* UISystem::Raycast(World& world, Vector2 screenPos) {
  WorldUI* ui = Find(world);
  if (!ui) return nullptr;
  SortedRoots(*ui, ui->walkOrder);
  for (size_t i = ui->walkOrder.size(); i-- > 0;) {
    const Canvas& canvas = *ui->walkOrder[i];
    if (Graphic* hit = TopmostHit(canvas.GetTransform(), RootVisit(canvas), true, screenPos)) return hit;
  }
  return nullptr;
}

// --- Drawing -----------------------------------------------------------------------

std::vector<UIDrawItem> UISystem::DrawList(World& world) {
  std::vector<UIDrawItem> items;
  DrawList(world, items);
  return items;
}

void UISystem::DrawList(World& world, std::vector<UIDrawItem>& out) {
  out.clear();
  auto add = [&](Graphic& g, const Visit& v) {
    Color color = g.TintedColor();
    color.a *= v.groups.alpha;
    out.push_back({&g, v.frame.ScreenRect(), v.clip, color, v.sortOrder});
  };
  WalkAll(world, add);
}

std::vector<Canvas*> UISystem::Canvases(World& world) {
  std::vector<Canvas*> roots;
  Canvases(world, roots);
  return roots;
}

void UISystem::Canvases(World& world, std::vector<Canvas*>& out) {
  out.clear();
  if (const WorldUI* ui = Find(world)) SortedRoots(*ui, out);
}

float UISystem::DragThreshold() { return 10.0f * std::max(1.0f, Screen::Dpi() / 160.0f); }

// --- Registry --------------------------------------------------------------------------

void UISystem::AddCanvas(Canvas& canvas) {
  auto& list = Registry()[&canvas.GetGameObject().GetWorld()].canvases;
  if (std::find(list.begin(), list.end(), &canvas) == list.end()) list.push_back(&canvas);
}

void UISystem::RemoveCanvas(Canvas& canvas) {
  const World& world = canvas.GetGameObject().GetWorld();
  if (WorldUI* ui = Find(world)) std::erase(ui->canvases, &canvas);
  ForgetIfIdle(world);
}

}  // namespace engine
