/*
 * These tests build small state machines from JSON, step a headless world by fixed frames and
 * check which state each animator is in, how far it has played and how it moves its object.
 * Machines go through the template loader, so a bad field shows up as a failed instantiation plus
 * a log line. Parameters and triggers are set between steps and take effect on the next step,
 * while Play changes the state without waiting for one. A state entered by a transition stands at
 * time 0 at the end of that frame, and the frame counts in the tests build on this.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/platform/headless/HeadlessDriver.h"

using engine::Animator;
using engine::GameObject;
using engine::HeadlessDriver;
using engine::LogCapture;
using engine::Vector3;
using Json = nlohmann::json;

namespace {

// Frames of 1/16 s: every time below adds up exactly in binary.
constexpr double c_Step = 1.0 / 16.0;
// For values that come out of divisions and blends, where exact equality is not worth relying on.
constexpr float c_Tolerance = 1e-5f;

// The runner's machine, trimmed to what the cases need.
Json RunnerFields() {
  // Tests edit this machine by index, so the order of states and transitions matters: transition 0
  // is Any to Jump, 1 is Idle to Run, 2 is Jump to Run and 3 is Run to Win. A state loops unless
  // it says otherwise, which makes Jump the only one-shot here.
  return Json::parse(R"({
    "m_States": [
      {"name": "Idle", "length": 1.0},
      {"name": "Run", "length": 0.5, "rootMotion": [0, 0, 4]},
      {"name": "Jump", "length": 0.5, "loop": false},
      {"name": "Win", "length": 1.0, "rootMotion": [0, 0, 2]}
    ],
    "m_DefaultState": "Idle",
    "m_Transitions": [
      {"from": "Any", "to": "Jump", "trigger": "Jump"},
      {"from": "Idle", "to": "Run", "trigger": "Go"},
      {"from": "Jump", "to": "Run", "exitTime": 1.0, "duration": 0.25},
      {"from": "Run", "to": "Win", "trigger": "Win", "conditions": [{"param": "Mode", "equals": 2}]}
    ]
  })");
}

class AnimatorTest : public ::testing::Test {
protected:
  // The animator on a fresh object built from fields, as a template would; null if refused.
  Animator* Build(Json fields) {
    // Each call adds another object to the same world, and animators built earlier in a test keep
    // running when the driver steps. They also share m_Entered, so tests that check the list build
    // a single animator.
    fields["type"] = "Animator";
    Json root = {{"name", "Runner"}, {"components", Json::array({fields})}};
    GameObject* object = engine::Template("Tests/Runner", root).Instantiate(m_Driver.GetWorld());
    if (!object) return nullptr;
    Animator* animator = object->GetComponent<Animator>();
    // The listener is added once the object exists. The lists the tests expect therefore begin
    // with the first state entered after the default one.
    animator->onStateEntered.Add(this, [this](const std::string& state) { m_Entered.push_back(state); });
    return animator;
  }

  HeadlessDriver m_Driver{{.step = c_Step, .loadBuildScenes = false}};
  std::vector<std::string> m_Entered;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateOrElseTheFirst) {
  Animator* animator = Build(RunnerFields());
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");

  Json fields = RunnerFields();
  // Without a default the first state in the list is used, so Idle is removed to make Run the
  // first. The transition out of Idle has to go with it, because a transition naming an unknown
  // source makes the whole machine invalid.
  fields.erase("m_DefaultState");
  fields["m_States"].erase(0);
  fields["m_Transitions"].erase(1);
  Animator* noDefault = Build(fields);
  ASSERT_NE(noDefault, nullptr);
  EXPECT_TRUE(noDefault->IsInState("Run"));
}

TEST_F(AnimatorTest, TriggerFiresItsTransitionOnceAndIsConsumed) {
  Animator* animator = Build(RunnerFields());
  animator->SetTrigger("Go");
  m_Driver.Step();
  EXPECT_TRUE(animator->IsInState("Run"));
  EXPECT_FALSE(animator->GetTrigger("Go"));
  // Twenty more frames give a trigger that was not consumed time to act again; a single entry in
  // m_Entered shows it did not.
  m_Driver.Step(20);
  EXPECT_TRUE(animator->IsInState("Run"));
  EXPECT_EQ(m_Entered, std::vector<std::string>{"Run"});
}

TEST_F(AnimatorTest, UnusedTriggerStaysSetUntilATransitionConsumesItOrItIsReset) {
  Animator* animator = Build(RunnerFields());
  // With Mode already at 2 the condition of Run to Win holds, so the current state is all that
  // keeps the trigger waiting.
  animator->SetInteger("Mode", 2);
  animator->SetTrigger("Win");  // only Run leaves on "Win"
  m_Driver.Step(10);
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_TRUE(animator->GetTrigger("Win"));

  animator->SetTrigger("Go");
  m_Driver.Step();
  EXPECT_TRUE(animator->IsInState("Run"));
  // The two transitions take two frames: Go leads from Idle to Run in the first, and the waiting
  // Win is used from Run in the second.
  m_Driver.Step();
  EXPECT_TRUE(animator->IsInState("Win"));
  EXPECT_FALSE(animator->GetTrigger("Win"));

  Animator* other = Build(RunnerFields());
  other->SetInteger("Mode", 2);
  other->SetTrigger("Win");
  // Had the reset not worked, this animator would reach Win on its second frame, just like the one
  // above. Still being in Run after five frames shows the trigger is gone.
  other->ResetTrigger("Win");
  other->SetTrigger("Go");
  m_Driver.Step(5);
  EXPECT_TRUE(other->IsInState("Run"));
}

TEST_F(AnimatorTest, AnyStateTransitionLeavesEveryStateButNotIntoItself) {
  for (const char* from : {"Idle", "Run", "Win"}) {
    Animator* animator = Build(RunnerFields());
    animator->Play(from);
    animator->SetTrigger("Jump");
    m_Driver.Step();
    EXPECT_TRUE(animator->IsInState("Jump")) << from;
  }

  Animator* animator = Build(RunnerFields());
  animator->SetTrigger("Jump");
  m_Driver.Step();
  // The jump was entered at time 0, and three frames of 1/16 s bring it to 3/16 of a second, or
  // 0.375 of its length. The trigger that cannot fire stays set instead of being dropped.
  animator->SetTrigger("Jump");
  m_Driver.Step(3);
  EXPECT_TRUE(animator->IsInState("Jump"));
  EXPECT_LT(animator->NormalizedTime(), 1.0f) << "a jump during the jump must not restart it";
  EXPECT_TRUE(animator->GetTrigger("Jump"));

  Json fields = RunnerFields();
  // Transition 0 is the one from Any. With toSelf the second trigger restarts the jump, so its
  // time falls from 2/16 s back to 0.
  fields["m_Transitions"][0]["toSelf"] = true;
  Animator* restarting = Build(fields);
  restarting->SetTrigger("Jump");
  m_Driver.Step(3);
  restarting->SetTrigger("Jump");
  m_Driver.Step();
  EXPECT_TRUE(restarting->IsInState("Jump"));
  EXPECT_FLOAT_EQ(restarting->StateTime(), 0.0f);
}

TEST_F(AnimatorTest, ConditionsCompareTheirParameter) {
  struct Case {
    const char* name;
    Json condition;
    void (*set)(Animator&);
    bool fires;
  };
  // A parameter that was never set reads as 0 or false, so "equals 0" and "is false" hold without
  // any setter. Both greater and less are strict, and an integer parameter can be tested against a
  // fraction: 2 is greater than 1.5.
  const Case cases[] = {
      {"equals, equal", {{"equals", 2}}, [](Animator& a) { a.SetInteger("P", 2); }, true},
      {"equals, other", {{"equals", 2}}, [](Animator& a) { a.SetInteger("P", 3); }, false},
      {"equals, unset reads 0", {{"equals", 2}}, [](Animator&) {}, false},
      {"equals 0, unset", {{"equals", 0}}, [](Animator&) {}, true},
      {"notEquals, other", {{"notEquals", 1}}, [](Animator& a) { a.SetInteger("P", 0); }, true},
      {"notEquals, equal", {{"notEquals", 1}}, [](Animator& a) { a.SetInteger("P", 1); }, false},
      {"greater, above", {{"greater", 0.5}}, [](Animator& a) { a.SetFloat("P", 0.75f); }, true},
      {"greater, equal", {{"greater", 0.5}}, [](Animator& a) { a.SetFloat("P", 0.5f); }, false},
      {"greater, integer", {{"greater", 1.5}}, [](Animator& a) { a.SetInteger("P", 2); }, true},
      {"less, below", {{"less", 0.0}}, [](Animator& a) { a.SetFloat("P", -1.0f); }, true},
      {"less, above", {{"less", 0.0}}, [](Animator& a) { a.SetFloat("P", 1.0f); }, false},
      {"is true, true", {{"is", true}}, [](Animator& a) { a.SetBool("P", true); }, true},
      {"is true, unset", {{"is", true}}, [](Animator&) {}, false},
      {"is false, unset", {{"is", false}}, [](Animator&) {}, true},
  };
  for (const Case& c : cases) {
    Json condition = c.condition;
    condition["param"] = "P";
    // No default is given, so the machine starts in A. The transition has neither trigger nor exit
    // time, which leaves the condition alone to decide whether one frame is enough to reach B.
    Json fields = {{"m_States", {{{"name", "A"}}, {{"name", "B"}}}},
                   {"m_Transitions", {{{"from", "A"}, {"to", "B"}, {"conditions", {condition}}}}}};
    Animator* animator = Build(fields);
    ASSERT_NE(animator, nullptr) << c.name;
    c.set(*animator);
    m_Driver.Step();
    EXPECT_EQ(animator->IsInState("B"), c.fires) << c.name;
  }
}

TEST_F(AnimatorTest, TriggerWithAFalseConditionWaitsAndIsKept) {
  Animator* animator = Build(RunnerFields());
  animator->Play("Run");
  animator->SetInteger("Mode", 1);
  animator->SetTrigger("Win");
  m_Driver.Step(4);
  EXPECT_TRUE(animator->IsInState("Run"));
  EXPECT_TRUE(animator->GetTrigger("Win"));
  // The trigger is not set again: the one kept from before fires as soon as the condition holds.
  animator->SetInteger("Mode", 2);
  m_Driver.Step();
  EXPECT_TRUE(animator->IsInState("Win"));
}

TEST_F(AnimatorTest, ExitTimeWaitsForThePlayedLengthsAtTheAnimatorSpeed) {
  struct Case {
    const char* name;
    bool loop;
    float length, exitTime, speed;
    int framesInState;  // frames of 1/16 s before the transition fires
  };
  // The frame count is length times exit time, divided by speed, times 16. A 0.5 s state at double
  // speed needs 0.25 s, or 4 frames, and two rounds of 0.25 s need 8. An exit time of 0 still
  // costs one frame, because transitions are taken during a step.
  const Case cases[] = {
      {"one-shot at its end", false, 0.5f, 1.0f, 1.0f, 8},     {"one-shot half way", false, 0.5f, 0.5f, 1.0f, 4},
      {"loop after two rounds", true, 0.25f, 2.0f, 1.0f, 8},   {"double speed", false, 0.5f, 1.0f, 2.0f, 4},
      {"exit at 0 leaves at once", true, 1.0f, 0.0f, 1.0f, 1},
  };
  for (const Case& c : cases) {
    Json fields = {{"m_States", {{{"name", "A"}, {"length", c.length}, {"loop", c.loop}}, {{"name", "B"}}}},
                   {"m_Transitions", {{{"from", "A"}, {"to", "B"}, {"exitTime", c.exitTime}}}},
                   {"m_Speed", c.speed}};
    Animator* animator = Build(fields);
    ASSERT_NE(animator, nullptr) << c.name;
    // Stopping one frame short and then taking one more pins the exact frame, so leaving too early
    // fails as surely as leaving too late.
    m_Driver.Step(c.framesInState - 1);
    EXPECT_TRUE(animator->IsInState("A")) << c.name;
    m_Driver.Step();
    EXPECT_TRUE(animator->IsInState("B")) << c.name;
  }
}

TEST_F(AnimatorTest, NormalizedTimeWrapsWhenLoopingAndHoldsAtTheEndOtherwise) {
  Json fields = {
      {"m_States", {{{"name", "Loop"}, {"length", 0.5}}, {{"name", "Once"}, {"length", 0.5}, {"loop", false}}}}};
  Animator* animator = Build(fields);
  m_Driver.Step(10);  // 1.25 lengths
  EXPECT_NEAR(animator->NormalizedTime(), 0.25f, c_Tolerance);
  EXPECT_NEAR(animator->PlayedLengths(), 1.25f, c_Tolerance);
  animator->Play("Once");
  // Ten frames last 0.625 s, longer than the 0.5 s state, so a one-shot that wrapped would read
  // 0.25 here instead of 1.
  m_Driver.Step(10);
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1.0f);

  animator->SetSpeed(0.0f);
  animator->Play("Loop");
  m_Driver.Step(10);
  EXPECT_FLOAT_EQ(animator->StateTime(), 0.0f) << "speed 0 freezes the machine";
}

TEST_F(AnimatorTest, CrossFadeRaisesTheNewStateWeightOverTheDuration) {
  Animator* animator = Build(RunnerFields());
  animator->SetTrigger("Jump");
  m_Driver.Step();
  // The step before this one only enters Jump at time 0, so eight full frames are needed to reach
  // its 0.5 s end and set off the exit.
  m_Driver.Step(8);  // the jump's full length: Jump -> Run fades over 0.25 s
  ASSERT_TRUE(animator->IsInState("Run"));

  // The fade lasts 4 frames, so the weight rises by 0.25 each time. Values are read before
  // stepping, which is why the first is 0: the fade began in the frame just finished. After the
  // fourth step the fade is over, the previous state's name is empty and the weight rests at 1.
  for (float weight : {0.0f, 0.25f, 0.5f, 0.75f}) {
    EXPECT_TRUE(animator->IsInTransition()) << weight;
    EXPECT_EQ(animator->PreviousStateName(), "Jump") << weight;
    EXPECT_NEAR(animator->BlendWeight(), weight, c_Tolerance);
    EXPECT_FLOAT_EQ(animator->PreviousNormalizedTime(), 1.0f) << "the one-shot jump holds its end";
    m_Driver.Step();
  }
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_EQ(animator->PreviousStateName(), "");
  EXPECT_FLOAT_EQ(animator->BlendWeight(), 1.0f);
  EXPECT_EQ(m_Entered, (std::vector<std::string>{"Jump", "Run"}));
}

TEST_F(AnimatorTest, TransitionDuringAFadeStartsANewFadeFromTheCurrentState) {
  Animator* animator = Build(RunnerFields());
  // This fade takes 8 frames, so after two it is still under way when the trigger arrives. The cut
  // into Jump ends it instead of letting it run on beneath the new state.
  animator->CrossFade("Run", 0.5f);
  m_Driver.Step(2);
  ASSERT_TRUE(animator->IsInTransition());
  animator->SetTrigger("Jump");  // a zero-duration cut
  m_Driver.Step();
  EXPECT_TRUE(animator->IsInState("Jump"));
  EXPECT_FALSE(animator->IsInTransition());
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectAlongItsOwnAxesOnlyWhenApplied) {
  for (bool apply : {false, true}) {
    Animator* animator = Build(RunnerFields());
    engine::Transform& t = animator->GetTransform();
    t.SetEulerAngles({0.0f, 90.0f, 0.0f});  // its forward is world +x
    animator->SetApplyRootMotion(apply);
    animator->Play("Win");  // 2 units per second forward
    // Sixteen frames are one second, so the object travels 2 units. The quarter turn sends its
    // local z along world x, and motion applied in world axes would show up in z instead.
    m_Driver.Step(16);
    Vector3 expected = apply ? Vector3(2.0f, 0.0f, 0.0f) : Vector3(0.0f);
    EXPECT_NEAR(t.Position().x, expected.x, 1e-4f) << apply;
    EXPECT_NEAR(t.Position().z, expected.z, 1e-4f) << apply;
  }
}

TEST_F(AnimatorTest, RootMotionBlendsAcrossAFade) {
  Animator* animator = Build(RunnerFields());
  animator->SetApplyRootMotion(true);
  // Each frame moves by the weight reached at its end. The sum is 2.5 * 4 / 16 = 0.625 units;
  // using the weights from the start of each frame would give only 0.375.
  animator->CrossFade("Run", 0.25f);  // Idle (still) to Run (4 per second)
  m_Driver.Step(4);
  // Weights 0.25, 0.5, 0.75, 1 of 4 units per second for 1/16 s each.
  EXPECT_NEAR(animator->GetTransform().Position().z, (0.25f + 0.5f + 0.75f + 1.0f) * 4.0f / 16.0f, 1e-4f);
}

TEST_F(AnimatorTest, PlayOfAnUnknownStateWarnsAndStays) {
  Animator* animator = Build(RunnerFields());
  LogCapture log;
  animator->Play("Fly");
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_TRUE(log.Contains("Fly"));
  EXPECT_TRUE(m_Entered.empty());
}

TEST_F(AnimatorTest, InvalidMachineIsRefusedNamingTheField) {
  struct Case {
    const char* name;
    void (*edit)(Json&);
    const char* field;
  };
  // Each edit breaks one thing in a fresh copy of the runner's machine. A transition with no
  // trigger, condition or exit time would fire every frame and is reported at its destination. A
  // condition must hold exactly one test, and having two or none is reported at its param, while
  // an unknown key is reported under its own name.
  const Case cases[] = {
      {"unknown destination", [](Json& f) { f["m_Transitions"][1]["to"] = "Fly"; }, "m_Transitions[1].to"},
      {"unknown source", [](Json& f) { f["m_Transitions"][1]["from"] = "Fly"; }, "m_Transitions[1].from"},
      {"destination missing", [](Json& f) { f["m_Transitions"][1].erase("to"); }, "m_Transitions[1].to"},
      {"fires every frame", [](Json& f) { f["m_Transitions"][1].erase("trigger"); }, "m_Transitions[1].to"},
      {"negative duration", [](Json& f) { f["m_Transitions"][2]["duration"] = -1; }, "m_Transitions[2].duration"},
      {"two tests in a condition", [](Json& f) { f["m_Transitions"][3]["conditions"][0]["less"] = 1; },
       "m_Transitions[3].conditions[0].param"},
      {"condition without a test", [](Json& f) { f["m_Transitions"][3]["conditions"][0].erase("equals"); },
       "m_Transitions[3].conditions[0].param"},
      {"mistyped condition key", [](Json& f) { f["m_Transitions"][3]["conditions"][0]["equal"] = 1; },
       "m_Transitions[3].conditions[0].equal"},
      {"unknown default", [](Json& f) { f["m_DefaultState"] = "Fly"; }, "m_DefaultState"},
      {"duplicate state", [](Json& f) { f["m_States"][1]["name"] = "Idle"; }, "m_States[1].name"},
      {"state named Any", [](Json& f) { f["m_States"][0]["name"] = "Any"; }, "m_States[0].name"},
      {"zero length", [](Json& f) { f["m_States"][2]["length"] = 0; }, "m_States[2].length"},
      {"integer of the wrong type", [](Json& f) { f["m_Transitions"][3]["conditions"][0]["equals"] = 1.5; },
       "m_Transitions[3].conditions[0].equals"},
  };
  for (const Case& c : cases) {
    Json fields = RunnerFields();
    c.edit(fields);
    LogCapture log;
    EXPECT_EQ(Build(fields), nullptr) << c.name;
    EXPECT_TRUE(log.Contains("Tests/Runner.json")) << c.name;
    // The path starts at components[0] because Build puts the animator first in the object's
    // component list. Matching the quotes as well stops a longer or shorter path from passing.
    EXPECT_TRUE(log.Contains("'components[0]." + std::string(c.field) + "'"))
        << c.name << ": " << log.Lines().back().text;
  }
}

}  // namespace
