#pragma once
// Animator: a small state machine of named states, driven by triggers and
// parameters, that says which pose the character is in and how far along.
//
//   SetTrigger / ResetTrigger / GetTrigger    one-shot flags; a transition that
//                                             fires consumes its trigger, an
//                                             unused trigger stays set
//   Set/GetInteger, Set/GetBool, Set/GetFloat parameters read by conditions
//                                             (unset ones read as 0 / false)
//   Play / CrossFade                          enter a state from code
//   CurrentStateName / IsInState / NormalizedTime
//   PreviousStateName / BlendWeight / IsInTransition   the running cross-fade
//   SetApplyRootMotion / ApplyRootMotion      states with "rootMotion" move the
//                                             object only while this is on
//   onStateEntered                            every state entered by a
//                                             transition, Play or CrossFade
//
// Authored:
//   "m_States": [{"name": "Idle", "length": 1.0, "loop": true,
//                 "rootMotion": [0, 0, 2]}, ...]      rootMotion: units per second, object space
//   "m_DefaultState": "Idle"                          (the first state when absent)
//   "m_Transitions": [{"from": "Any", "to": "Jump", "trigger": "Jump",
//                      "conditions": [{"param": "Mode", "equals": 2}],
//                      "duration": 0.1, "exitTime": -1, "toSelf": false}]
//   "m_Integers" / "m_Floats" / "m_Bools": {"Mode": 0}  starting parameter values
//   "m_Speed": 1.0, "m_ApplyRootMotion": false
//
// A condition names a parameter and one test: "equals" / "notEquals" (integer),
// "greater" / "less" (float, or the integer of that name), "is" (bool).
// A transition fires when its trigger is set (if it names one), all its
// conditions hold and, with exitTime >= 0, the state has played at least
// exitTime lengths. It needs at least one of the three, or it would fire
// every frame. Transitions from "Any" are tried first, then those of the
// current state, in authored order; at most one fires per frame. An "Any"
// transition skips its own destination unless "toSelf" is set.
//
// Evaluated in Update with the frame's delta time times the speed: time
// advances, root motion moves the object, then transitions are tried. A
// transition with a duration cross-fades: the previous state keeps playing
// while the new one's weight rises from 0 to 1; a transition during a fade
// starts a new fade from the current state.

#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"

namespace engine {

class Fields;

struct AnimatorState {
  std::string name;
  float length = 1.0f;  // seconds of one play-through
  bool loop = true;
  Vector3 rootMotion{0.0f};

  void Describe(Fields& f);
};

struct AnimatorCondition {
  enum class Test { EQUALS, NOT_EQUALS, GREATER, LESS, IS };

  std::string param;
  Test test = Test::EQUALS;
  int integer = 0;      // EQUALS, NOT_EQUALS
  float number = 0.0f;  // GREATER, LESS
  bool flag = true;     // IS

  void Describe(Fields& f);
};

struct AnimatorTransition {
  static constexpr const char* c_AnyState = "Any";

  std::string from = c_AnyState;
  std::string to;
  std::string trigger;  // empty: no trigger needed
  std::vector<AnimatorCondition> conditions;
  float duration = 0.0f;   // cross-fade seconds
  float exitTime = -1.0f;  // in state lengths; negative: none
  bool toSelf = false;     // "Any" transitions only

  bool HasExitTime() const { return exitTime >= 0.0f; }
  void Describe(Fields& f);
};

class Animator : public Component {
public:
  void Describe(Fields& f) override;
  void Awake() override;
  void Update() override;

  // --- Building from code (tests, procedural setups) ---
  void AddState(AnimatorState state);
  void AddTransition(AnimatorTransition transition);
  void SetDefaultState(std::string name) { m_DefaultState = std::move(name); }
  const std::vector<AnimatorState>& States() const { return m_States; }
  const std::vector<AnimatorTransition>& Transitions() const { return m_Transitions; }
  const AnimatorState* FindState(const std::string& name) const;

  // --- Parameters ---
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool GetTrigger(const std::string& name) const;
  void SetInteger(const std::string& name, int value) { m_Integers[name] = value; }
  int GetInteger(const std::string& name) const;
  void SetBool(const std::string& name, bool value) { m_Bools[name] = value; }
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float value) { m_Floats[name] = value; }
  float GetFloat(const std::string& name) const;

  float Speed() const { return m_Speed; }
  void SetSpeed(float speed) { m_Speed = speed; }
  bool ApplyRootMotion() const { return m_ApplyRootMotion; }
  void SetApplyRootMotion(bool apply) { m_ApplyRootMotion = apply; }

  // --- Entering states from code; an unknown name logs a warning ---
  void Play(const std::string& state);
  void CrossFade(const std::string& state, float duration);

  // --- Where the machine is ---
  // Empty until the animator has a state to be in.
  const std::string& CurrentStateName() const;
  bool IsInState(const std::string& name) const { return Current() && Current()->name == name; }
  // Seconds in the current state, scaled by the speed.
  float StateTime() const { return m_StateTime; }
  // Progress through the current play-through, 0..1: a looping state wraps,
  // a one-shot state holds at 1.
  float NormalizedTime() const { return PhaseOf(Current(), m_StateTime); }
  // State lengths played since entering (unbounded); what exit times compare to.
  float PlayedLengths() const { return Current() ? m_StateTime / Current()->length : 0.0f; }

  bool IsInTransition() const { return Previous() != nullptr; }
  // The state being faded out; empty outside a cross-fade.
  const std::string& PreviousStateName() const;
  float PreviousNormalizedTime() const { return PhaseOf(Previous(), m_PreviousTime); }
  // The current state's share of the pose: rises 0 -> 1 over a fade, 1 otherwise.
  float BlendWeight() const;

  Event<const std::string&> onStateEntered;

private:
  static float PhaseOf(const AnimatorState* state, float time);
  // States are held by index: m_States may grow while the machine runs.
  const AnimatorState* Current() const { return StateAt(m_Current); }
  const AnimatorState* Previous() const { return StateAt(m_Previous); }
  const AnimatorState* StateAt(int index) const;
  int IndexOf(const std::string& name) const;

  void EnterDefaultState();
  void Enter(int state, float fadeDuration);
  void Advance(float delta);
  void MoveByRootMotion(float delta);
  void TryTransitions();
  bool CanFire(const AnimatorTransition& transition) const;
  bool Holds(const AnimatorCondition& condition) const;
  void Validate(const Fields& f) const;

  // A trigger's slot outlives its firing, so setting it again reuses the name.
  struct TriggerFlag {
    std::string name;
    bool set = false;
  };
  TriggerFlag* FindTrigger(const std::string& name);
  const TriggerFlag* FindTrigger(const std::string& name) const;
  // Gives a trigger a transition waits for its slot before it is first set.
  void AddTriggerSlot(const std::string& name);

  std::vector<AnimatorState> m_States;
  std::string m_DefaultState;
  std::vector<AnimatorTransition> m_Transitions;
  std::map<std::string, int> m_Integers;
  std::map<std::string, float> m_Floats;
  std::map<std::string, bool> m_Bools;
  std::vector<TriggerFlag> m_Triggers;
  float m_Speed = 1.0f;
  bool m_ApplyRootMotion = false;

  int m_Current = -1;
  float m_StateTime = 0.0f;
  int m_Previous = -1;
  float m_PreviousTime = 0.0f;
  float m_FadeDuration = 0.0f;
  float m_FadeElapsed = 0.0f;
};

}  // namespace engine
