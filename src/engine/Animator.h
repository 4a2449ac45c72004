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

  void Describe(Fields& _F);
};

struct AnimatorCondition {
  enum class Test { EQUALS, NOT_EQUALS, GREATER, LESS, IS };

  std::string param;
  Test test = Test::EQUALS;
  int integer = 0;      // EQUALS, NOT_EQUALS
  float number = 0.0f;  // GREATER, LESS
  bool flag = true;     // IS

  void Describe(Fields& _F);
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
  void Describe(Fields& _F);
};

class Animator : public Component {
public:
  void Describe(Fields& _F) override;
  void Awake() override;
  void Update() override;

  // --- Building from code (tests, procedural setups) ---
  void AddState(AnimatorState _State);
  void AddTransition(AnimatorTransition _Transition);
  void SetDefaultState(std::string _Name) { m_DefaultState = std::move(_Name); }
  const std::vector<AnimatorState>& States() const { return m_States; }
  const std::vector<AnimatorTransition>& Transitions() const { return m_Transitions; }
  const AnimatorState* FindState(const std::string& _Name) const;

  // --- Parameters ---
  void SetTrigger(const std::string& _Name);
  void ResetTrigger(const std::string& _Name);
  bool GetTrigger(const std::string& _Name) const;
  void SetInteger(const std::string& _Name, int _Value) { m_Integers[_Name] = _Value; }
  int GetInteger(const std::string& _Name) const;
  void SetBool(const std::string& _Name, bool _Value) { m_Bools[_Name] = _Value; }
  bool GetBool(const std::string& _Name) const;
  void SetFloat(const std::string& _Name, float _Value) { m_Floats[_Name] = _Value; }
  float GetFloat(const std::string& _Name) const;

  float Speed() const { return m_Speed; }
  void SetSpeed(float _Speed) { m_Speed = _Speed; }
  bool ApplyRootMotion() const { return m_ApplyRootMotion; }
  void SetApplyRootMotion(bool _Apply) { m_ApplyRootMotion = _Apply; }

  // --- Entering states from code; an unknown name logs a warning ---
  void Play(const std::string& _State);
  void CrossFade(const std::string& _State, float _Duration);

  // --- Where the machine is ---
  // Empty until the animator has a state to be in.
  const std::string& CurrentStateName() const;
  bool IsInState(const std::string& _Name) const { return Current() && Current()->name == _Name; }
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
  static float PhaseOf(const AnimatorState* _State, float _Time);
  // States are held by index: m_States may grow while the machine runs.
  const AnimatorState* Current() const { return StateAt(m_Current); }
  const AnimatorState* Previous() const { return StateAt(m_Previous); }
  const AnimatorState* StateAt(int _Index) const;
  int IndexOf(const std::string& _Name) const;

  void EnterDefaultState();
  void Enter(int _State, float _FadeDuration);
  void Advance(float _Delta);
  void MoveByRootMotion(float _Delta);
  void TryTransitions();
  bool CanFire(const AnimatorTransition& _Transition) const;
  bool Holds(const AnimatorCondition& _Condition) const;
  void Validate(const Fields& _F) const;

  // A trigger's slot outlives its firing, so setting it again reuses the name.
  struct TriggerFlag {
    std::string name;
    bool set = false;
  };
  TriggerFlag* FindTrigger(const std::string& _Name);
  const TriggerFlag* FindTrigger(const std::string& _Name) const;
  // Gives a trigger a transition waits for its slot before it is first set.
  void AddTriggerSlot(const std::string& _Name);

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
