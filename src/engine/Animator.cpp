/*
 * Runs a state machine over states held by index, where -1 means none. Each Update advances the
 * clocks, applies root motion and then tries the transitions; those, Play, CrossFade and the
 * default state all go through Enter, the one place that switches state and starts or ends a fade.
 * Parameters and triggers are only stored when set and take effect when a later Update evaluates
 * the conditions.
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
// The name accessors return references, so "no state" needs a string that outlives the call.
const std::string c_NoState;
}

// --- Authored data ------------------------------------------------------------

void AnimatorState::Describe(Fields& f) {
  f.Required("name", name);
  f.Field("length", length);
  f.Field("loop", loop);
  f.Field("rootMotion", rootMotion);
  if (name.empty()) f.Fail(f.Where("name"), "a state needs a name");
  if (name == AnimatorTransition::c_AnyState)
    f.Fail(f.Where("name"), "\"Any\" is reserved for transitions from every state");
  // Phases and exit times divide by the length. Written as a negation so that NaN fails as well.
  if (!(length > 0.0f)) f.Fail(f.Where("length"), "expected a length above 0 seconds");
}

void AnimatorCondition::Describe(Fields& f) {
  f.Required("param", param);
  // Counts the test keys present. Each one found overwrites the test kind, so with two keys the
  // last read would win; the count turns that, and a condition with no test, into a failure.
  int tests = 0;
  auto read = [&](const char* name, Test testIn, auto& value) {
    if (!f.Has(name)) return;
    f.Field(name, value);
    test = testIn;
    ++tests;
  };
  read("equals", Test::EQUALS, integer);
  read("notEquals", Test::NOT_EQUALS, integer);
  read("greater", Test::GREATER, number);
  read("less", Test::LESS, number);
  read("is", Test::IS, flag);
  if (tests != 1) f.Fail(f.Where("param"), "a condition needs exactly one of equals, notEquals, greater, less, is");
}

void AnimatorTransition::Describe(Fields& f) {
  f.Field("from", from);
  f.Required("to", to);
  f.Field("trigger", trigger);
  f.Field("conditions", conditions);
  f.Field("duration", duration);
  f.Field("exitTime", exitTime);
  f.Field("toSelf", toSelf);
  if (duration < 0.0f) f.Fail(f.Where("duration"), "expected 0 or more seconds");
  if (trigger.empty() && conditions.empty() && !HasExitTime())
    f.Fail(f.Where("to"), "a transition needs a trigger, a condition or an exit time, or it fires every frame");
}

void Animator::Describe(Fields& f) {
  f.Field("m_States", m_States);
  f.Field("m_DefaultState", m_DefaultState);
  f.Field("m_Transitions", m_Transitions);
  f.Field("m_Integers", m_Integers);
  f.Field("m_Floats", m_Floats);
  f.Field("m_Bools", m_Bools);
  f.Field("m_Speed", m_Speed);
  f.Field("m_ApplyRootMotion", m_ApplyRootMotion);
  Validate(f);
}

// The checks that need the whole machine: names that refer to states.
void Animator::Validate(const Fields& f) const {
  // IndexOf returns the first match, so a repeated name at index 2 that first occurs at 0 yields 0
  // and is caught.
  for (size_t i = 0; i < m_States.size(); ++i)
    if (IndexOf(m_States[i].name) != static_cast<int>(i))
      f.Fail(f.Where("m_States[" + std::to_string(i) + "].name"), "a second state named '" + m_States[i].name + "'");
  if (!m_DefaultState.empty() && IndexOf(m_DefaultState) < 0)
    f.Fail(f.Where("m_DefaultState"), "no state named '" + m_DefaultState + "'");
  for (size_t i = 0; i < m_Transitions.size(); ++i) {
    const AnimatorTransition& t = m_Transitions[i];
    std::string where = "m_Transitions[" + std::to_string(i) + "]";
    if (t.from != AnimatorTransition::c_AnyState && IndexOf(t.from) < 0)
      f.Fail(f.Where(where + ".from"), "no state named '" + t.from + "' (or \"Any\")");
    if (IndexOf(t.to) < 0) f.Fail(f.Where(where + ".to"), "no state named '" + t.to + "'");
  }
  if (m_Speed < 0.0f) f.Fail(f.Where("m_Speed"), "expected 0 or more");
}

// --- Building from code ---------------------------------------------------------

void Animator::AddState(AnimatorState state) { m_States.push_back(std::move(state)); }

void Animator::AddTransition(AnimatorTransition transition) {
  // The trigger name must be read before the transition is moved from.
  AddTriggerSlot(transition.trigger);
  m_Transitions.push_back(std::move(transition));
}

int Animator::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < m_States.size(); ++i)
    if (m_States[i].name == name) return static_cast<int>(i);
  return -1;
}

const AnimatorState* Animator::StateAt(int index) const {
  // Turns -1 or any other index out of range into null, which Current() and Previous() use to mean
  // "no state".
  return index >= 0 && index < static_cast<int>(m_States.size()) ? &m_States[static_cast<size_t>(index)] : nullptr;
}

const AnimatorState* Animator::FindState(const std::string& name) const { return StateAt(IndexOf(name)); }

// --- Parameters -------------------------------------------------------------------

void Animator::SetTrigger(const std::string& name) {
  if (TriggerFlag* flag = FindTrigger(name))
    flag->set = true;
  else
    m_Triggers.push_back({name, true});
}

void Animator::ResetTrigger(const std::string& name) {
  if (TriggerFlag* flag = FindTrigger(name)) flag->set = false;
}

bool Animator::GetTrigger(const std::string& name) const {
  const TriggerFlag* flag = FindTrigger(name);
  return flag && flag->set;
}

Animator::TriggerFlag* Animator::FindTrigger(const std::string& name) {
  return const_cast<TriggerFlag*>(std::as_const(*this).FindTrigger(name));
}

const Animator::TriggerFlag* Animator::FindTrigger(const std::string& name) const {
  for (const TriggerFlag& flag : m_Triggers)
    if (flag.name == name) return &flag;
  return nullptr;
}

void Animator::AddTriggerSlot(const std::string& name) {
  if (!name.empty() && !FindTrigger(name)) m_Triggers.push_back({name, false});
}

int Animator::GetInteger(const std::string& name) const {
  auto it = m_Integers.find(name);
  return it == m_Integers.end() ? 0 : it->second;
}

bool Animator::GetBool(const std::string& name) const {
  auto it = m_Bools.find(name);
  return it != m_Bools.end() && it->second;
}

float Animator::GetFloat(const std::string& name) const {
  auto it = m_Floats.find(name);
  return it == m_Floats.end() ? 0.0f : it->second;
}

// --- Queries ------------------------------------------------------------------------

const std::string& Animator::CurrentStateName() const { return Current() ? Current()->name : c_NoState; }

const std::string& Animator::PreviousStateName() const { return Previous() ? Previous()->name : c_NoState; }

float Animator::BlendWeight() const {
  if (!Previous()) return 1.0f;
  // No division by zero: Enter sets a previous state only together with a duration above 0. At
  // 0.05 s into a 0.2 s fade the weight is 0.25.
  return Mathf::Clamp01(m_FadeElapsed / m_FadeDuration);
}

float Animator::PhaseOf(const AnimatorState* state, float time) {
  if (!state) return 0.0f;
  float played = time / state->length;
  // For a length of 2 s at time 5 s, 2.5 lengths have played: a loop gives 0.5, a one-shot state
  // 1.
  return state->loop ? played - std::floor(played) : std::min(played, 1.0f);
}

// --- Running ------------------------------------------------------------------------

void Animator::Awake() {
  // Authored transitions do not pass through AddTransition, so their trigger slots are made here.
  for (const AnimatorTransition& t : m_Transitions) AddTriggerSlot(t.trigger);
  EnterDefaultState();
}

void Animator::Update() {
  if (!Current()) EnterDefaultState();  // states added from code after Awake
  if (!Current()) return;
  // SetSpeed accepts negative values; they count as 0, so time stands still instead of running
  // back. Transitions are still tried then.
  float delta = Time::DeltaTime() * std::max(m_Speed, 0.0f);
  Advance(delta);
  MoveByRootMotion(delta);
  // Last, so that a state entered now starts at time 0 and first advances and moves the object in
  // the next frame.
  TryTransitions();
}

void Animator::Play(const std::string& state) { CrossFade(state, 0.0f); }

void Animator::CrossFade(const std::string& state, float duration) {
  int index = IndexOf(state);
  // An unknown name leaves the current state and any running fade untouched.
  if (index < 0) {
    Log::Warning("Animator on '" + Name() + "': no state named '" + state + "'");
    return;
  }
  Enter(index, duration);
}

void Animator::EnterDefaultState() {
  if (m_States.empty()) return;
  int index = m_DefaultState.empty() ? 0 : IndexOf(m_DefaultState);
  // A default name that matches no state falls back to the first state.
  Enter(std::max(index, 0), 0.0f);
}

void Animator::Enter(int state, float fadeDuration) {
  // The state being left keeps its own clock, so its pose plays on through the fade. Entering
  // during a fade drops the older previous state at once. With no current state there is nothing
  // to fade from, and the duration is ignored.
  if (fadeDuration > 0.0f && Current()) {
    m_Previous = m_Current;
    m_PreviousTime = m_StateTime;
    m_FadeDuration = fadeDuration;
    m_FadeElapsed = 0.0f;
  } else {
    m_Previous = -1;
  }
  m_Current = state;
  m_StateTime = 0.0f;
  // A copy: a listener may add states and move the vector.
  std::string name = Current()->name;
  // Invoked after all the fields are set, so a listener sees the new state and may itself call
  // Play or CrossFade.
  onStateEntered.Invoke(name);
}

void Animator::Advance(float delta) {
  m_StateTime += delta;
  if (!Previous()) return;
  m_PreviousTime += delta;
  m_FadeElapsed += delta;
  // From here BlendWeight reads 1 and the old state no longer adds to root motion.
  if (m_FadeElapsed >= m_FadeDuration) m_Previous = -1;
}

void Animator::MoveByRootMotion(float delta) {
  if (!m_ApplyRootMotion || delta <= 0.0f) return;
  Vector3 velocity = Current()->rootMotion;
  // Fading from 2 to 4 units per second, a weight of 0.25 moves the object at 2.5.
  if (Previous()) velocity = Vec::LerpUnclamped(Previous()->rootMotion, velocity, BlendWeight());
  if (velocity == Vec::Zero) return;
  Transform& t = GetTransform();
  t.Translate(t.TransformDirection(velocity) * delta);
}

void Animator::TryTransitions() {
  // This reference stays valid because the loop returns right after Enter, the only call here that
  // can run listeners.
  const std::string& current = Current()->name;
  for (bool fromAny : {true, false}) {
    for (const AnimatorTransition& t : m_Transitions) {
      if ((t.from == AnimatorTransition::c_AnyState) != fromAny) continue;
      if (!fromAny && t.from != current) continue;
      int to = IndexOf(t.to);
      if (to < 0) continue;  // built from code with a wrong name
      // Without this skip, a condition that stays true would re-enter the state every frame and
      // hold its time at 0.
      if (fromAny && to == m_Current && !t.toSelf) continue;
      if (!CanFire(t)) continue;
      // Consumed before Enter: a listener that sets the same trigger again keeps it for the next
      // frame.
      if (!t.trigger.empty()) ResetTrigger(t.trigger);
      Enter(to, t.duration);
      return;
    }
  }
}

bool Animator::CanFire(const AnimatorTransition& transition) const {
  // Only reads the trigger. If a condition or the exit time still blocks, the trigger stays set
  // and the transition can fire in a later frame.
  if (!transition.trigger.empty() && !GetTrigger(transition.trigger)) return false;
  for (const AnimatorCondition& c : transition.conditions)
    if (!Holds(c)) return false;
  // Compares unwrapped lengths, so an exitTime of 1.5 on a looping 2 s state is reached after 3 s.
  return !transition.HasExitTime() || PlayedLengths() >= transition.exitTime;
}

bool Animator::Holds(const AnimatorCondition& condition) const {
  const std::string& p = condition.param;
  // Numeric tests read the float of that name, or else the integer.
  float number = m_Floats.contains(p) ? GetFloat(p) : static_cast<float>(GetInteger(p));
  switch (condition.test) {
    // Equality looks only at the integers: a parameter set just as a float reads as 0 here.
    case AnimatorCondition::Test::EQUALS: return GetInteger(p) == condition.integer;
    case AnimatorCondition::Test::NOT_EQUALS: return GetInteger(p) != condition.integer;
    case AnimatorCondition::Test::GREATER: return number > condition.number;
    case AnimatorCondition::Test::LESS: return number < condition.number;
    case AnimatorCondition::Test::IS: return GetBool(p) == condition.flag;
  }
  return false;
}

}  // namespace engine
