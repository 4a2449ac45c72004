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
  Ref<Selectable> press;  // receives up and click; cleared once a drag takes over
  Ref<ScrollView> drag;   // may take the press over once it moves far enough
};

struct WorldUI {
  std::vector<Canvas*> canvases;  // enabled canvases, in the order they were enabled
  std::vector<Canvas*> walkOrder;  // the roots a walk visits, kept to reuse its room
  PointerState pointer;
};

std::unordered_map<const World*, WorldUI>& Registry() {
  static std::unordered_map<const World*, WorldUI> s_Registry;
  return s_Registry;
}

WorldUI* Find(const World& _World) {
  auto it = Registry().find(&_World);
  return it == Registry().end() ? nullptr : &it->second;
}

void ForgetIfIdle(const World& _World) {
  auto it = Registry().find(&_World);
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
bool HasEnabled(const GameObject& _Object) {
  for (const auto& c : _Object.Components())
    if (dynamic_cast<const T*>(c.get()) && c->IsAlive() && c->IsEnabled()) return true;
  return false;
}

// Depth first, parents before children: the draw order.
template <class F>
void Walk(const Transform& _Transform, Visit _Visit, bool _IsCanvas, F& _OnGraphic) {
  const GameObject& object = _Transform.GetGameObject();
  if (!object.ActiveInHierarchy()) return;
  if (!_IsCanvas)
    if (const Widget* w = object.GetComponent<Widget>()) _Visit.frame = w->FrameIn(_Visit.frame);
  _Visit.groups = CanvasGroup::ApplyGroupsOf(object, _Visit.groups);
  if (HasEnabled<RectMask>(object)) _Visit.clip = _Visit.clip.Intersect(_Visit.frame.ScreenRect());
  for (const auto& c : object.Components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsAlive() && g->IsEnabled()) _OnGraphic(*g, _Visit);
  for (const Transform* child : _Transform.Children()) Walk(*child, _Visit, false, _OnGraphic);
}

// Roots of the enabled canvases by sort order, ties in enabling order. An
// insertion sort: a handful of canvases, and std::stable_sort would allocate.
void SortedRoots(const WorldUI& _UI, std::vector<Canvas*>& _Out) {
  _Out.clear();
  for (Canvas* c : _UI.canvases)
    if (c->IsRoot()) _Out.push_back(c);
  for (size_t i = 1; i < _Out.size(); ++i)
    for (size_t j = i; j > 0 && _Out[j]->SortOrder() < _Out[j - 1]->SortOrder(); --j) std::swap(_Out[j], _Out[j - 1]);
}

// Not reentrant: the callbacks only collect.
template <class F>
void WalkAll(World& _World, F& _OnGraphic) {
  WorldUI* ui = Find(_World);
  if (!ui) return;
  SortedRoots(*ui, ui->walkOrder);
  for (Canvas* canvas : ui->walkOrder) {
    Visit v;
    v.frame = canvas->RootFrame();
    if (const Transform* parent = canvas->GetTransform().Parent()) v.groups = CanvasGroup::StateOf(parent->GetGameObject());
    v.clip = UIFrame::FullScreen().ScreenRect();
    v.sortOrder = canvas->SortOrder();
    Walk(canvas->GetTransform(), v, true, _OnGraphic);
  }
}

bool IsHit(const Graphic& _Graphic, const Visit& _Visit, Vector2 _Point) {
  return _Graphic.RaycastTarget() && _Visit.groups.blocksRaycasts && _Visit.clip.Contains(_Point) &&
         _Visit.frame.ScreenRect().Contains(_Point);
}

// The nearest active and enabled T on _Object or above it: where an event bubbles to.
template <class T>
T* NearestUp(const GameObject& _Object) {
  for (const Transform* t = &_Object.GetTransform(); t; t = t->Parent())
    for (const auto& c : t->GetGameObject().Components())
      if (auto* found = dynamic_cast<T*>(c.get()); found && found->IsActiveAndEnabled()) return found;
  return nullptr;
}

Selectable* SelectableUnder(World& _World, Vector2 _Point) {
  Graphic* top = UISystem::Raycast(_World, _Point);
  return top ? NearestUp<Selectable>(top->GetGameObject()) : nullptr;
}

// --- The press ----------------------------------------------------------------

void CancelPress(PointerState& _Pointer) {
  if (Selectable* s = _Pointer.press.Get()) s->CancelPress();
  if (ScrollView* d = _Pointer.drag.Get(); d && _Pointer.dragging) d->EndDrag();
  _Pointer = PointerState{};
}

void BeginPress(World& _World, PointerState& _Pointer, Vector2 _Position) {
  if (_Pointer.pressing) CancelPress(_Pointer);  // its up never came
  Graphic* top = UISystem::Raycast(_World, _Position);
  _Pointer.pressing = true;
  _Pointer.startedOnUI = top != nullptr;
  _Pointer.pressPosition = _Position;
  _Pointer.lastPosition = _Position;
  if (!top) return;
  // The nearest selectable takes the press, or swallows it when it is not interactable.
  Selectable* selectable = NearestUp<Selectable>(top->GetGameObject());
  if (selectable && selectable->IsInteractable()) {
    _Pointer.press = selectable;
    selectable->OnPointerDown();
  }
  _Pointer.drag = NearestUp<ScrollView>(top->GetGameObject());
}

void MovePress(World& _World, PointerState& _Pointer, Vector2 _Position, bool _Releasing) {
  ScrollView* drag = _Pointer.drag.Get();
  if (drag && !_Pointer.dragging && glm::distance(_Position, _Pointer.pressPosition) >= UISystem::DragThreshold()) {
    _Pointer.dragging = true;
    drag->BeginDrag(_Pointer.pressPosition);
    if (Selectable* s = _Pointer.press.Get()) s->CancelPress();
    _Pointer.press.Reset();
  }
  // Every held frame, so the release velocity falls while the finger rests;
  // the release itself repeats the last position and would only damp it.
  if (drag && _Pointer.dragging && (!_Releasing || _Position != _Pointer.lastPosition)) drag->Drag(_Position);
  if (Selectable* s = _Pointer.press.Get()) s->OnPointerMove(SelectableUnder(_World, _Position) == s);
  _Pointer.lastPosition = _Position;
}

void EndPress(World& _World, PointerState& _Pointer, Vector2 _Position) {
  MovePress(_World, _Pointer, _Position, true);
  if (ScrollView* d = _Pointer.drag.Get(); d && _Pointer.dragging) d->EndDrag();
  // Listeners of the click may destroy objects or load scenes: the state is
  // cleared before the selectable hears about the release.
  Ref<Selectable> press = _Pointer.press;
  const bool startedOnUI = _Pointer.startedOnUI;
  _Pointer = PointerState{};
  _Pointer.startedOnUI = startedOnUI;  // game code reads it in this frame's updates
  if (Selectable* s = press.Get()) s->OnPointerUp(SelectableUnder(_World, _Position) == s);
}

}  // namespace

// --- Frame step ----------------------------------------------------------------

void UISystem::ProcessInput(World& _World) {
  PointerState& pointer = Registry()[&_World].pointer;
  const Vector2 position = Input::PointerPosition();
  if (Input::GetPointerDown())
    BeginPress(_World, pointer, position);
  else if (pointer.pressing && Input::GetPointer())
    MovePress(_World, pointer, position, false);

  if (Input::GetPointerUp()) {
    if (pointer.pressing) EndPress(_World, pointer, position);
  } else if (!Input::GetPointer()) {
    CancelPress(pointer);  // no finger: nothing to remember (also after a lost focus)
  }
  // `pointer` may dangle from here on: a click may have removed canvases.
  ForgetIfIdle(_World);
}

// --- Hit tests -------------------------------------------------------------------

bool UISystem::IsPointerOverUI() { return IsPointerOverWidget(Input::PointerPosition()); }

bool UISystem::IsPointerOverWidget(Vector2 _ScreenPos) {
  return World::HasCurrent() && IsPointerOverWidget(World::Current(), _ScreenPos);
}

bool UISystem::PressStartedOnUI() { return World::HasCurrent() && PressStartedOnUI(World::Current()); }

std::vector<Graphic*> UISystem::RaycastAll(Vector2 _ScreenPos) {
  return World::HasCurrent() ? RaycastAll(World::Current(), _ScreenPos) : std::vector<Graphic*>{};
}

bool UISystem::IsPointerOverWidget(World& _World, Vector2 _ScreenPos) { return Raycast(_World, _ScreenPos) != nullptr; }

bool UISystem::PressStartedOnUI(World& _World) {
  const WorldUI* ui = Find(_World);
  return ui && ui->pointer.startedOnUI && (Input::GetPointer() || Input::GetPointerUp());
}

std::vector<Graphic*> UISystem::RaycastAll(World& _World, Vector2 _ScreenPos) {
  std::vector<Graphic*> hits;
  auto collect = [&](Graphic& _G, const Visit& _V) {
    if (IsHit(_G, _V, _ScreenPos)) hits.push_back(&_G);
  };
  WalkAll(_World, collect);
  std::reverse(hits.begin(), hits.end());
  return hits;
}

Graphic* UISystem::Raycast(World& _World, Vector2 _ScreenPos) {
  Graphic* top = nullptr;
  auto keepLast = [&](Graphic& _G, const Visit& _V) {
    if (IsHit(_G, _V, _ScreenPos)) top = &_G;
  };
  WalkAll(_World, keepLast);
  return top;
}

// --- Drawing -----------------------------------------------------------------------

std::vector<UIDrawItem> UISystem::DrawList(World& _World) {
  std::vector<UIDrawItem> items;
  DrawList(_World, items);
  return items;
}

void UISystem::DrawList(World& _World, std::vector<UIDrawItem>& _Out) {
  _Out.clear();
  auto add = [&](Graphic& _G, const Visit& _V) {
    Color color = _G.TintedColor();
    color.a *= _V.groups.alpha;
    _Out.push_back({&_G, _V.frame.ScreenRect(), _V.clip, color, _V.sortOrder});
  };
  WalkAll(_World, add);
}

std::vector<Canvas*> UISystem::Canvases(World& _World) {
  std::vector<Canvas*> roots;
  Canvases(_World, roots);
  return roots;
}

void UISystem::Canvases(World& _World, std::vector<Canvas*>& _Out) {
  _Out.clear();
  if (const WorldUI* ui = Find(_World)) SortedRoots(*ui, _Out);
}

float UISystem::DragThreshold() { return 10.0f * std::max(1.0f, Screen::Dpi() / 160.0f); }

// --- Registry --------------------------------------------------------------------------

void UISystem::AddCanvas(Canvas& _Canvas) {
  auto& list = Registry()[&_Canvas.GetGameObject().GetWorld()].canvases;
  if (std::find(list.begin(), list.end(), &_Canvas) == list.end()) list.push_back(&_Canvas);
}

void UISystem::RemoveCanvas(Canvas& _Canvas) {
  const World& world = _Canvas.GetGameObject().GetWorld();
  if (WorldUI* ui = Find(world)) std::erase(ui->canvases, &_Canvas);
  ForgetIfIdle(world);
}

}  // namespace engine
