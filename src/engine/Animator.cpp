/*
 * Runs a state machine over authored or code-built states and tracks how long the current one, and
 * during a fade the previous one, has played. Each Update advances those clocks, applies root
 * motion and then looks for one transition to fire. Transitions, Play, CrossFade and the default
 * state all go through Enter, which alone changes the current state and notifies listeners. States
 * are referred to by name in the data and by index at run time, with -1 for none.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

STRADDLE_COMPONENT(Animator);

namespace {
// The name getters return references, so their empty answer needs an object that outlives the
// call.
const std::string c_NoState;
}

// --- Authored data ------------------------------------------------------------

void AnimatorState::Describe(Fields& _F) {
  _F.Required("name", name);
  _F.Field("length", length);
  _F.Field("loop", loop);
  _F.Field("rootMotion", rootMotion);
  if (name.empty()) _F.Fail(_F.Where("name"), "a state needs a name");
  if (name == AnimatorTransition::c_AnyState)
    _F.Fail(_F.Where("name"), "\"Any\" is reserved for transitions from every state");
  // PhaseOf and PlayedLengths divide by the length. Written as a negation, the check also rejects
  // NaN.
  if (!(length > 0.0f)) _F.Fail(_F.Where("length"), "expected a length above 0 seconds");
}

void AnimatorCondition::Describe(Fields& _F) {
  _F.Required("param", param);
  int tests = 0;
  // Reads a test only when its key is present and counts it, so that none or several can be told
  // from exactly one.
  auto read = [&](const char* _Name, Test _Test, auto& _Value) {
    if (!_F.Has(_Name)) return;
    _F.Field(_Name, _Value);
    test = _Test;
    ++tests;
  };
  read("equals", Test::EQUALS, integer);
  read("notEquals", Test::NOT_EQUALS, integer);
  read("greater", Test::GREATER, number);
  read("less", Test::LESS, number);
  read("is", Test::IS, flag);
  if (tests != 1) _F.Fail(_F.Where("param"), "a condition needs exactly one of equals, notEquals, greater, less, is");
}

void AnimatorTransition::Describe(Fields& _F) {
  _F.Field("from", from);
  _F.Required("to", to);
  _F.Field("trigger", trigger);
  _F.Field("conditions", conditions);
  _F.Field("duration", duration);
  _F.Field("exitTime", exitTime);
  _F.Field("toSelf", toSelf);
  if (duration < 0.0f) _F.Fail(_F.Where("duration"), "expected 0 or more seconds");
  if (trigger.empty() && conditions.empty() && !HasExitTime())
    _F.Fail(_F.Where("to"), "a transition needs a trigger, a condition or an exit time, or it fires every frame");
}

void Animator::Describe(Fields& _F) {
  _F.Field("m_States", m_States);
  _F.Field("m_DefaultState", m_DefaultState);
  _F.Field("m_Transitions", m_Transitions);
  _F.Field("m_Integers", m_Integers);
  _F.Field("m_Floats", m_Floats);
  _F.Field("m_Bools", m_Bools);
  _F.Field("m_Speed", m_Speed);
  _F.Field("m_ApplyRootMotion", m_ApplyRootMotion);
  // Comes last because it compares names across the states and transitions read above.
  Validate(_F);
}

// The checks that need the whole machine: names that refer to states.
void Animator::Validate(const Fields& _F) const {
  // IndexOf returns the first match, so a repeated name yields a lower index than its own: in A,
  // B, A the state at 2 finds 0.
  for (size_t i = 0; i < m_States.size(); ++i)
    if (IndexOf(m_States[i].name) != static_cast<int>(i))
      _F.Fail(_F.Where("m_States[" + std::to_string(i) + "].name"), "a second state named '" + m_States[i].name + "'");
  if (!m_DefaultState.empty() && IndexOf(m_DefaultState) < 0)
    _F.Fail(_F.Where("m_DefaultState"), "no state named '" + m_DefaultState + "'");
  for (size_t i = 0; i < m_Transitions.size(); ++i) {
    const AnimatorTransition& t = m_Transitions[i];
    std::string where = "m_Transitions[" + std::to_string(i) + "]";
    if (t.from != AnimatorTransition::c_AnyState && IndexOf(t.from) < 0)
      _F.Fail(_F.Where(where + ".from"), "no state named '" + t.from + "' (or \"Any\")");
    if (IndexOf(t.to) < 0) _F.Fail(_F.Where(where + ".to"), "no state named '" + t.to + "'");
  }
  if (m_Speed < 0.0f) _F.Fail(_F.Where("m_Speed"), "expected 0 or more");
}

// --- Building from code ---------------------------------------------------------

void Animator::AddState(AnimatorState _State) { m_States.push_back(std::move(_State)); }

// The slot is made first, because the move below may empty the trigger's name.
void Animator::AddTransition(AnimatorTransition _Transition) {
  AddTriggerSlot(_Transition.trigger);
  m_Transitions.push_back(std::move(_Transition));
}

int Animator::IndexOf(const std::string& _Name) const {
  for (size_t i = 0; i < m_States.size(); ++i)
    if (m_States[i].name == _Name) return static_cast<int>(i);
  return -1;
}

const AnimatorState* Animator::StateAt(int _Index) const {
  return _Index >= 0 && _Index < static_cast<int>(m_States.size()) ? &m_States[static_cast<size_t>(_Index)] : nullptr;
}

const AnimatorState* Animator::FindState(const std::string& _Name) const { return StateAt(IndexOf(_Name)); }

// --- Parameters -------------------------------------------------------------------

void Animator::SetTrigger(const std::string& _Name) {
  // A name without a slot gets one already set, so a transition added later can still consume it.
  if (TriggerFlag* flag = FindTrigger(_Name)) flag->set = true;
  else m_Triggers.push_back({_Name, true});
}

void Animator::ResetTrigger(const std::string& _Name) {
  if (TriggerFlag* flag = FindTrigger(_Name)) flag->set = false;
}

bool Animator::GetTrigger(const std::string& _Name) const {
  const TriggerFlag* flag = FindTrigger(_Name);
  return flag && flag->set;
}

Animator::TriggerFlag* Animator::FindTrigger(const std::string& _Name) {
  // Going through as_const picks the const overload; without it this function would call itself
  // forever. Casting the const away is valid since this object is not const here.
  return const_cast<TriggerFlag*>(std::as_const(*this).FindTrigger(_Name));
}

const Animator::TriggerFlag* Animator::FindTrigger(const std::string& _Name) const {
  for (const TriggerFlag& flag : m_Triggers)
    if (flag.name == _Name) return &flag;
  return nullptr;
}

void Animator::AddTriggerSlot(const std::string& _Name) {
  if (!_Name.empty() && !FindTrigger(_Name)) m_Triggers.push_back({_Name, false});
}

int Animator::GetInteger(const std::string& _Name) const {
  auto it = m_Integers.find(_Name);
  return it == m_Integers.end() ? 0 : it->second;
}

bool Animator::GetBool(const std::string& _Name) const {
  auto it = m_Bools.find(_Name);
  return it != m_Bools.end() && it->second;
}

// Looks up without inserting. An entry added by a mere read would make Holds prefer the float over
// an integer of the same name.
float Animator::GetFloat(const std::string& _Name) const {
  auto it = m_Floats.find(_Name);
  return it == m_Floats.end() ? 0.0f : it->second;
}

// --- Queries ------------------------------------------------------------------------

const std::string& Animator::CurrentStateName() const { return Current() ? Current()->name : c_NoState; }

const std::string& Animator::PreviousStateName() const { return Previous() ? Previous()->name : c_NoState; }

float Animator::BlendWeight() const {
  if (!Previous()) return 1.0f;
  // The divisor is above 0 here, because Enter keeps a previous state only for a positive
  // duration. After 0.05 of 0.2 seconds the weight is 0.25.
  return Mathf::Clamp01(m_FadeElapsed / m_FadeDuration);
}

float Animator::PhaseOf(const AnimatorState* _State, float _Time) {
  if (!_State) return 0.0f;
  float played = _Time / _State->length;
  // At 5 seconds in a state of length 2, played is 2.5: a looping state reports 0.5, a one-shot
  // state 1.
  return _State->loop ? played - std::floor(played) : std::min(played, 1.0f);
}

// --- Running ------------------------------------------------------------------------

void Animator::Awake() {
  // Authored transitions never went through AddTransition, so their trigger slots are made here.
  for (const AnimatorTransition& t : m_Transitions) AddTriggerSlot(t.trigger);
  EnterDefaultState();
}

void Animator::Update() {
  if (!Current()) EnterDefaultState();  // states added from code after Awake
  if (!Current()) return;
  // SetSpeed takes any value; a negative one freezes the machine's time instead of running it
  // backwards.
  float delta = Time::DeltaTime() * std::max(m_Speed, 0.0f);
  Advance(delta);
  MoveByRootMotion(delta);
  // Tried after time has advanced, so an exit time reached in this frame fires in this frame.
  TryTransitions();
}

void Animator::Play(const std::string& _State) { CrossFade(_State, 0.0f); }

void Animator::CrossFade(const std::string& _State, float _Duration) {
  int index = IndexOf(_State);
  if (index < 0) {
    Log::Warning("Animator on '" + Name() + "': no state named '" + _State + "'");
    return;
  }
  Enter(index, _Duration);
}

void Animator::EnterDefaultState() {
  if (m_States.empty()) return;
  int index = m_DefaultState.empty() ? 0 : IndexOf(m_DefaultState);
  // A default name that matches no state gives -1, which falls back to the first state.
  Enter(std::max(index, 0), 0.0f);
}

void Animator::Enter(int _State, float _FadeDuration) {
  // Only one outgoing state is kept: a fade from B to C that interrupts A to B drops A at once.
  if (_FadeDuration > 0.0f && Current()) {
    m_Previous = m_Current;
    m_PreviousTime = m_StateTime;
    m_FadeDuration = _FadeDuration;
    m_FadeElapsed = 0.0f;
  } else {
    m_Previous = -1;
  }
  m_Current = _State;
  m_StateTime = 0.0f;
  // A copy: a listener may add states and move the vector.
  std::string name = Current()->name;
  // Invoked last, with the new state fully in place, so a listener that calls Play or CrossFade
  // has the final say.
  onStateEntered.Invoke(name);
}

void Animator::Advance(float _Delta) {
  m_StateTime += _Delta;
  if (!Previous()) return;
  m_PreviousTime += _Delta;
  m_FadeElapsed += _Delta;
  // Dropping the previous state ends the fade, and BlendWeight then returns 1.
  if (m_FadeElapsed >= m_FadeDuration) m_Previous = -1;
}

void Animator::MoveByRootMotion(float _Delta) {
  if (!m_ApplyRootMotion || _Delta <= 0.0f) return;
  Vector3 velocity = Current()->rootMotion;
  // Blends by the fade's weight: from 2 to 4 units per second at weight 0.25 gives 2.5.
  if (Previous()) velocity = Vec::LerpUnclamped(Previous()->rootMotion, velocity, BlendWeight());
  if (velocity == Vec::Zero) return;
  Transform& t = GetTransform();
  t.Translate(t.TransformDirection(velocity) * _Delta);
}

void Animator::TryTransitions() {
  const std::string& current = Current()->name;
  // Two passes over the same list put the "Any" transitions first without needing them sorted.
  for (bool fromAny : {true, false}) {
    for (const AnimatorTransition& t : m_Transitions) {
      if ((t.from == AnimatorTransition::c_AnyState) != fromAny) continue;
      if (!fromAny && t.from != current) continue;
      int to = IndexOf(t.to);
      if (to < 0) continue;  // built from code with a wrong name
      if (fromAny && to == m_Current && !t.toSelf) continue;
      if (!CanFire(t)) continue;
      // Cleared before Enter, so a listener that sets the same trigger again keeps it for a later
      // frame.
      if (!t.trigger.empty()) ResetTrigger(t.trigger);
      Enter(to, t.duration);
      // Besides limiting a frame to one transition, leaving here avoids using t and current after
      // a listener may have grown the vectors they refer into.
      return;
    }
  }
}

bool Animator::CanFire(const AnimatorTransition& _Transition) const {
  if (!_Transition.trigger.empty() && !GetTrigger(_Transition.trigger)) return false;
  for (const AnimatorCondition& c : _Transition.conditions)
    if (!Holds(c)) return false;
  // Compares unwrapped play-throughs, so an exit time of 1.5 on a looping state of length 2 is met
  // from 3 seconds on and stays met.
  return !_Transition.HasExitTime() || PlayedLengths() >= _Transition.exitTime;
}

bool Animator::Holds(const AnimatorCondition& _Condition) const {
  const std::string& p = _Condition.param;
  // Numeric tests read the float of that name, or else the integer.
  float number = m_Floats.contains(p) ? GetFloat(p) : static_cast<float>(GetInteger(p));
  switch (_Condition.test) {
    // Equality reads integers only; a parameter never set counts as 0, so "equals" 0 holds for it.
    case AnimatorCondition::Test::EQUALS: return GetInteger(p) == _Condition.integer;
    case AnimatorCondition::Test::NOT_EQUALS: return GetInteger(p) != _Condition.integer;
    case AnimatorCondition::Test::GREATER: return number > _Condition.number;
    case AnimatorCondition::Test::LESS: return number < _Condition.number;
    case AnimatorCondition::Test::IS: return GetBool(p) == _Condition.flag;
  }
  return false;
}

}  // namespace engine
