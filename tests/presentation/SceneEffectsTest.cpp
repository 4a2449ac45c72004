// The small scene effects: scenery that fades near the camera, bystanders that
// react to the end of a level, spinning UI decorations, objects that remove
// themselves and the frame-rate read-out; and the authored pieces that carry
// them.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Animator.h"
#include "engine/Assets.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "presentation/FPSDisplayer.h"
#include "presentation/Fader.h"
#include "presentation/IPlayerBody.h"
#include "presentation/PNJ.h"
#include "presentation/SelfDestroy.h"
#include "presentation/SightFader.h"
#include "presentation/UIRotate.h"

using namespace straddle;
using Json = nlohmann::json;

namespace {

// Checks small scene components by building each from JSON or an authored template in a headless
// world, stepping frames and reading the materials, animator state or text that result. The shared
// fixture owns the driver and turns JSON into objects; the derived fixtures add a camera, a
// character or ready-made components. Components are mostly watched from outside through what is
// drawn or shown, with direct field reads where the timing or captured colours matter. Cases in a
// loop usually destroy their object before the next one, so that one case does not affect another.
class SceneEffectsTest : public ::testing::Test {
protected:
  // Derived fixtures can choose another frame length, which the timed-removal tests use to get
  // exact sums.
  explicit SceneEffectsTest(double step = 1.0 / 60.0)
      : m_Driver{HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .step = step, .loadBuildScenes = false}} {}

  // The template is named after the object, so a refused one is logged as Test/<name>.json. The
  // result is null when the JSON is refused, and the tests of bad fields rely on that.
  GameObject* Make(const Json& root, Vector3 position = Vec::Zero) {
    return Template("Test/" + root.value("name", std::string("Object")), root)
        .Instantiate(m_Driver.GetWorld(), position, Rot::Identity);
  }

  HeadlessDriver m_Driver;
};

// --- SightFader --------------------------------------------------------------

// The character stands for any IPlayerBody: its root is what the camera looks at.
class FakeBody : public Component, public IPlayerBody {
public:
  // Returning itself makes the object that carries this component the one to look at, so its
  // transform is the character's position.
  Component& Body() override { return *this; }
};

// A camera at the origin looking along +z at a character 10 ahead; an
// element with a rope between them and a post beside the line of sight.
class SightFaderTest : public SceneEffectsTest {
protected:
  void SetUp() override {
    ASSERT_NE(Make({{"name", "Camera"}, {"components", {{{"type", "Camera"}}}}}), nullptr);
    m_Driver.GetWorld().CreateGameObject("Character")->AddComponent<FakeBody>()->GetTransform().SetPosition({0, 0, 10});
    // Both pieces use the same authored material, so a fade written into the shared material would
    // show on the post as well as on the rope.
    auto piece = [](const char* name, Vector3 position) {
      return Json{
          {"name", name},
          {"position", {position.x, position.y, position.z}},
          {"scale", {0.1, 2.0, 0.1}},
          {"components", {{{"type", "Renderer"}, {"m_Mesh", "cylinder"}, {"m_Materials", {"Materials/GrabRail"}}}}}};
    };
    GameObject* element = Make({{"name", "Element"},
                                {"components", {{{"type", "SightFader"}, {"m_MinAlpha", 0.2}, {"m_FadeSpeed", 6.0}}}},
                                {"children", {piece("Rope", {0, 0.5f, 5}), piece("Post", {3, 0.5f, 5})}}});
    ASSERT_NE(element, nullptr);
    m_Rope = element->GetTransform().Find("Rope")->GetGameObject().GetComponent<Renderer>();
    m_Post = element->GetTransform().Find("Post")->GetGameObject().GetComponent<Renderer>();
    // The baseline is taken from the shared material before any frame runs, so it holds the
    // authored values and no fade.
    m_Alpha = m_Post->GetSharedMaterial()->GetColor("_Color").a;
    m_Queue = m_Post->GetSharedMaterial()->RenderQueue();
  }
  // Reads the material really drawn in the slot. The shared one would not show the fade.
  static float Alpha(const Renderer& r) { return r.DrawnMaterial(0)->GetColor("_Color").a; }
  static int Queue(const Renderer& r) { return r.DrawnMaterial(0)->RenderQueue(); }

  Renderer* m_Rope = nullptr;
  Renderer* m_Post = nullptr;
  float m_Alpha = 1.0f;
  int m_Queue = 0;
};

TEST_F(SightFaderTest, APieceBetweenTheCameraAndTheCharacterFadesAndComesBackWhenOutOfTheWay) {
  // If the authored queue were already the transparent one, the queue checks below would prove
  // nothing.
  ASSERT_LT(m_Queue, SightFader::c_TransparentQueue) << "the authored rope is opaque";
  m_Driver.Step(2);
  EXPECT_LT(Alpha(*m_Rope), m_Alpha) << "fading, not cut at once";
  EXPECT_GT(Alpha(*m_Rope), 0.2f * m_Alpha);
  m_Driver.StepSeconds(0.5);
  // The lowest alpha is a share of the authored alpha, m_MinAlpha times m_Alpha, not 0.2 outright.
  EXPECT_NEAR(Alpha(*m_Rope), 0.2f * m_Alpha, 1e-4f);
  EXPECT_EQ(Queue(*m_Rope), SightFader::c_TransparentQueue);
  EXPECT_FLOAT_EQ(Alpha(*m_Post), m_Alpha);
  EXPECT_EQ(Queue(*m_Post), m_Queue);

  m_Rope->GetTransform().SetPosition({-3, 0.5f, 5});
  m_Driver.StepSeconds(0.5);
  // Coming back restores the authored alpha and also the authored queue, so the piece is drawn as
  // an opaque one again.
  EXPECT_FLOAT_EQ(Alpha(*m_Rope), m_Alpha);
  EXPECT_EQ(Queue(*m_Rope), m_Queue);
}

TEST_F(SightFaderTest, TheTestFollowsThePiecesOwnTurnAndLength) {
  struct Case {
    const char* name;
    Vector3 position, euler, scale;
    bool blocks;
  };
  // The line runs from the origin to (0, 1, 10), so at z 5 it is at height 0.5. The first cable
  // spans x from -8 to 8 at that height and blocks. The second runs along z at x 2 and stays
  // clear, though a ball around it would cover the line. The third is 2 units too high, and the
  // last lies past the end at z 10.
  const Case cases[] = {
      {"a long cable crossing the line of sight", {0, 0.5f, 5}, {0, 0, 90}, {0.1f, 8, 0.1f}, true},
      {"the same cable lying along the line, off to the side", {2, 0.5f, 5}, {90, 0, 0}, {0.1f, 8, 0.1f}, false},
      {"a short bar above the line", {0, 2.5f, 5}, {0, 0, 90}, {0.1f, 1, 0.1f}, false},
      {"a bar behind the character", {0, 1, 12}, {0, 0, 90}, {0.1f, 1, 0.1f}, false},
  };
  for (const Case& c : cases) {
    m_Rope->GetTransform().SetPosition(c.position);
    m_Rope->GetTransform().SetEulerAngles(c.euler);
    m_Rope->GetTransform().SetLocalScale(c.scale);
    // Blocks is called directly on the pose just set, so neither a frame nor the fade's timing
    // plays a part.
    EXPECT_EQ(SightFader::Blocks(*m_Rope, Vec::Zero, {0, 1, 10}, 0.15f), c.blocks) << c.name;
  }
}

// Pieces well clear of the line of sight skip the box test, judged from a
// ball kept until the piece's chain changes: each way of coming into the line
// must be seen.
TEST_F(SightFaderTest, APieceComingIntoTheLineOfSightFadesHoweverItGetsThere) {
  // The element's position is set apart from the piece's local pose, so that a case can move the
  // parent and leave the piece's own values alone.
  struct Pose {
    Vector3 element, position, euler, scale;
  };
  struct Case {
    const char* name;
    Pose away, across;
  };
  const Vector3 thin{0.1f, 2.0f, 0.1f}, longCable{0.1f, 8.0f, 0.1f};
  // A cylinder reaches its Y scale to each side of its centre. In the last case the piece lies
  // along x with its centre at -3: at scale 2.5 its end is at -0.5, short of the line, and at 3.1
  // it is at 0.1, just across. Turning the long cable from z to x makes it span -11 to 5.
  const Case cases[] = {
      {"moved there", {{0, 0, 0}, {-3, 0.5f, 5}, {0, 0, 0}, thin}, {{0, 0, 0}, {0, 0.5f, 5}, {0, 0, 0}, thin}},
      {"carried there by its element",
       {{-3, 0, 0}, {0, 0.5f, 5}, {0, 0, 0}, thin},
       {{0, 0, 0}, {0, 0.5f, 5}, {0, 0, 0}, thin}},
      {"stretched across",
       {{0, 0, 0}, {-3, 0.5f, 5}, {0, 0, 90}, {0.1f, 0.5f, 0.1f}},
       {{0, 0, 0}, {-3, 0.5f, 5}, {0, 0, 90}, longCable}},
      {"turned across",
       {{0, 0, 0}, {-3, 0.5f, 5}, {90, 0, 0}, longCable},
       {{0, 0, 0}, {-3, 0.5f, 5}, {0, 0, 90}, longCable}},
      {"its far end just across, the rest well clear",
       {{0, 0, 0}, {-3, 0.5f, 5}, {0, 0, 90}, {0.1f, 2.5f, 0.1f}},
       {{0, 0, 0}, {-3, 0.5f, 5}, {0, 0, 90}, {0.1f, 3.1f, 0.1f}}},
  };
  // Moving this parent changes where the rope is without a write to the rope's own transform.
  Transform& element = *m_Rope->GetTransform().Parent();
  auto pose = [&](const Pose& p) {
    element.SetPosition(p.element);
    m_Rope->GetTransform().SetLocalPosition(p.position);
    m_Rope->GetTransform().SetLocalEulerAngles(p.euler);
    m_Rope->GetTransform().SetLocalScale(p.scale);
  };
  for (const Case& c : cases) {
    pose(c.away);
    // Half a second in the clear lets the alpha recover from the case before and gives the fader
    // time to settle on the piece being out of the way. Only then does the change of pose test
    // that this is noticed.
    m_Driver.StepSeconds(0.5);
    ASSERT_FLOAT_EQ(Alpha(*m_Rope), m_Alpha) << c.name << ": out of the way";
    pose(c.across);
    m_Driver.StepSeconds(0.5);
    EXPECT_NEAR(Alpha(*m_Rope), 0.2f * m_Alpha, 1e-4f) << c.name;
  }
}

// --- Fader -------------------------------------------------------------------

// A camera at z = 0 and a prop whose curve does not start at 0 nor end at 1,
// so the clamped ends show.
class FaderTest : public SceneEffectsTest {
protected:
  // The curve's input is (|z| - c_ZDiff) / c_ZRange held between 0 and 1, so the fade runs from 4
  // to 14 units along z on both sides of the camera.
  static constexpr float c_ZDiff = 4.0f;
  static constexpr float c_ZRange = 10.0f;
  static constexpr float c_MinAlpha = 0.2f;

  void SetUp() override { ASSERT_NE(Make({{"name", "Camera"}, {"components", {{{"type", "Camera"}}}}}), nullptr); }

  // The prop sits 3 to the side and 9 below the camera, so a fade based on full distance instead
  // of z alone would give other values.
  Fader& MakeProp(float along) {
    Json prop = {{"name", "Prop"},
                 {"components",
                  {{{"type", "Renderer"}, {"m_Materials", {"Materials/PalmLeaves"}}},
                   {{"type", "Fader"},
                    {"m_Renderer", ""},
                    {"m_FadeCurve", {{0, 0.25, 0.5, 0.5}, {1, 0.75, 0.5, 0.5}}},
                    {"m_ZDiff", c_ZDiff},
                    {"m_ZRange", c_ZRange},
                    {"m_MinAlpha", c_MinAlpha}}}}};
    GameObject* object = Make(prop, {3.0f, -9.0f, along});
    EXPECT_NE(object, nullptr);
    return *object->GetComponent<Fader>();
  }
};

TEST_F(FaderTest, AlphaAndEmissionFollowTheCurveBetweenTheZBounds) {
  struct Case {
    float z;
    float k;  // the curve's value expected
  };
  // The curve is a straight line from 0.25 to 0.75 between its keys.
  const Case cases[] = {
      {0.0f, 0.25f},   {-2.0f, 0.25f}, {c_ZDiff, 0.25f}, {9.0f, 0.5f},   {-9.0f, 0.5f},
      {11.5f, 0.625f}, {14.0f, 0.75f}, {-14.0f, 0.75f},  {40.0f, 0.75f},
  };
  for (const Case& c : cases) {
    Fader& fader = MakeProp(c.z);
    const Material& shared = *fader.m_Renderer->GetSharedMaterial(0);
    const Color authored = shared.GetColor("_Color");
    const Color glow = shared.GetColor("_EmissionColor");
    m_Driver.Step();

    const Material& own = *fader.m_Renderer->GetMaterial();
    const Color color = own.GetColor("_Color");
    // The curve's value is spread over the range from the minimum to 1: for 0.5 the alpha is 0.2 +
    // 0.8 * 0.5 = 0.6.
    EXPECT_NEAR(color.a, c_MinAlpha + (1.0f - c_MinAlpha) * c.k, 1e-4f) << "z " << c.z;
    EXPECT_FLOAT_EQ(color.r, authored.r) << "z " << c.z;
    EXPECT_FLOAT_EQ(color.b, authored.b) << "z " << c.z;
    const Color emission = own.GetColor("_EmissionColor");
    // The emission is multiplied by the curve's value alone, with no minimum, and its alpha is
    // scaled along with the colour.
    EXPECT_NEAR(emission.g, glow.g * c.k, 1e-4f) << "z " << c.z;
    EXPECT_NEAR(emission.a, glow.a * c.k, 1e-4f) << "z " << c.z;
    EXPECT_EQ(shared.GetColor("_Color"), authored) << "the authored material stays as it is";
    m_Driver.GetWorld().DestroyImmediate(&fader.GetGameObject());
  }
}

// The emission is scaled from the colour captured at creation, not from what
// the previous frame wrote, so a prop that comes back into the open regains it.
TEST_F(FaderTest, TheEmissionComesBackWhenThePropMovesAway) {
  Fader& fader = MakeProp(0.0f);
  const Color glow = fader.m_EmissiveColor;
  ASSERT_GT(glow.g, 0.0f);
  // Three frames near the camera would shrink the glow to 0.25^3, about 0.016 of itself, if each
  // frame scaled the last result. The single frame after the move must still reach 0.75 of the
  // captured glow.
  m_Driver.Step(3);
  fader.GetTransform().SetPosition({3.0f, -9.0f, 100.0f});
  m_Driver.Step();
  EXPECT_NEAR(fader.m_Renderer->GetMaterial()->GetColor("_EmissionColor").g, glow.g * 0.75f, 1e-4f);
}

// A frame whose fade is where it was writes nothing, yet shows what the fade
// says: a repaint of the colours is faded over again, and a prop carried by
// its parent fades where it is now.
TEST_F(FaderTest, ARepaintOrAMoveByItsParentShowsInTheNextFrame) {
  Fader& fader = MakeProp(40.0f);  // the curve's end: 0.75
  const Color glow = fader.m_EmissiveColor;
  m_Driver.Step(2);
  // This reference is kept across all the frames below, so the checks also depend on the renderer
  // keeping one material of its own.
  Material& own = *fader.m_Renderer->GetMaterial();
  // 0.2 + 0.8 * 0.75 gives 0.8.
  const float far = c_MinAlpha + (1.0f - c_MinAlpha) * 0.75f;
  ASSERT_NEAR(own.GetColor("_Color").a, far, 1e-4f);

  own.SetColor("_Color", Color(1, 0, 0, 0.1f));
  m_Driver.Step();
  const Color color = own.GetColor("_Color");
  EXPECT_EQ(Color(color.r, color.g, color.b), Color(1, 0, 0)) << "the repainted colour stays";
  EXPECT_NEAR(color.a, far, 1e-4f);
  // Scaling the black just written would stay black; the glow returns because it comes from the
  // colour captured earlier.
  own.SetColor("_EmissionColor", Color::Black());
  m_Driver.Step();
  EXPECT_NEAR(own.GetColor("_EmissionColor").g, glow.g * 0.75f, 1e-4f);

  Transform& holder = m_Driver.GetWorld().CreateGameObject("Holder")->GetTransform();
  // The holder is still at the origin, so taking it as parent leaves the prop at z 40. The frame
  // that follows settles the fade there, and the later move changes the holder alone.
  fader.GetTransform().SetParent(&holder);
  m_Driver.Step();
  holder.SetPosition({0.0f, 0.0f, -40.0f});  // the prop at the camera: the curve's start, 0.25
  m_Driver.Step();
  EXPECT_NEAR(own.GetColor("_Color").a, c_MinAlpha + (1.0f - c_MinAlpha) * 0.25f, 1e-4f);
  EXPECT_NEAR(own.GetColor("_EmissionColor").g, glow.g * 0.25f, 1e-4f);
}

TEST_F(FaderTest, AFaderWithoutItsRendererOrWithAnEmptyRangeIsRefused) {
  struct Case {
    Json fields;
    const char* field;
  };
  // The fader comes second in the list, after the renderer, hence index 1 in the logged field. A
  // range of 0 is refused because the fade divides by it.
  const Case cases[] = {
      {{{"type", "Fader"}}, "m_Renderer"},
      {{{"type", "Fader"}, {"m_Renderer", ""}, {"m_ZRange", 0}}, "m_ZRange"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    Json prop = {{"name", "Bad"}, {"components", {{{"type", "Renderer"}}, c.fields}}};
    // One bad field refuses the whole template: no object is made, not even one without its fader.
    EXPECT_EQ(Make(prop), nullptr) << c.field;
    EXPECT_TRUE(log.Contains(std::string("Test/Bad.json: field 'components[1].") + c.field + "'")) << c.field;
  }
}

// Every piece of the scenery fades with its own renderer.
TEST_F(FaderTest, TheSceneryBesideTheTrackFades) {
  GameObject* scenery = Assets::Current().LoadTemplate("Presentation/Scenery")->Instantiate(m_Driver.GetWorld());
  ASSERT_NE(scenery, nullptr);
  const auto faders = scenery->GetComponentsInChildren<Fader>();
  // With an empty list the loop below would pass without checking a thing.
  ASSERT_FALSE(faders.empty());
  for (const Fader* fader : faders) {
    EXPECT_EQ(&fader->m_Renderer->GetGameObject(), &fader->GetGameObject());
    EXPECT_GE(fader->m_Renderer->GetSharedMaterial(0)->RenderQueue(), 2500) << "drawn blended";
  }
}

// --- Bystanders ----------------------------------------------------------------

class PNJTest : public SceneEffectsTest {
protected:
  // A bystander whose animator has no transitions, so fired triggers stay set.
  PNJ& MakeBystander(int idleCount) {
    Json bystander = {{"name", "Bystander"},
                      {"components",
                       {{{"type", "Animator"}, {"m_States", {{{"name", "Idle_0"}}}}},
                        {{"type", "PNJ"}, {"m_IdleCount", idleCount}}}}};
    GameObject* object = Make(bystander);
    EXPECT_NE(object, nullptr);
    return *object->GetComponent<PNJ>();
  }
};

// The seed is set before each creation and the pick is read with no frame in between, so the draw
// belongs to creation. Forty fixed seeds make the outcome repeatable. Lowest 0, highest count - 1
// and exactly count different values together mean that each variant turns up and no other does.
TEST_F(PNJTest, TheIdlePickIsADrawBelowTheIdleCount) {
  for (int count : {1, 2, 3}) {
    std::set<int> picks;
    for (int seed = 1; seed <= 40; ++seed) {
      Random::InitState(seed);
      PNJ& bystander = MakeBystander(count);
      ASSERT_NE(bystander.m_Animator, nullptr);
      picks.insert(bystander.m_Animator->GetInteger("Idle_pick"));
      m_Driver.GetWorld().DestroyImmediate(&bystander.GetGameObject());
    }
    EXPECT_EQ(*picks.begin(), 0) << count;
    EXPECT_EQ(*picks.rbegin(), count - 1) << count;
    EXPECT_EQ(static_cast<int>(picks.size()), count) << count;
  }
}

TEST_F(PNJTest, OnlyTheEndOfALevelFiresAReaction) {
  struct Case {
    GamePhase phase;
    bool victory;
    bool defeat;
  };
  const Case cases[] = {
      {GamePhase::MAIN_MENU, false, false}, {GamePhase::SHOP, false, false},   {GamePhase::GAME, false, false},
      {GamePhase::SUCCESS, true, false},    {GamePhase::FAILURE, false, true}, {GamePhase::CHEST, false, false},
  };
  for (const Case& c : cases) {
    PNJ& bystander = MakeBystander(2);
    // The event is raised directly, so the state machine's own phase does not change and each
    // phase can be tried in isolation. No frame is needed, because the listener sets its trigger
    // during the call.
    FSMManager::onGamePhaseChanged.Invoke(GamePhase::GAME, c.phase);
    EXPECT_EQ(bystander.m_Animator->GetTrigger("Victory"), c.victory) << GamePhaseName(c.phase);
    EXPECT_EQ(bystander.m_Animator->GetTrigger("Defeat"), c.defeat) << GamePhaseName(c.phase);
    m_Driver.GetWorld().DestroyImmediate(&bystander.GetGameObject());
  }
}

TEST_F(PNJTest, ARemovedBystanderStopsListening) {
  // The count is compared with its value beforehand, since other listeners may already be there.
  // The event is static and outlives the object, so a listener left behind would be called after
  // its bystander is gone.
  const int before = FSMManager::onGamePhaseChanged.Count();
  PNJ& bystander = MakeBystander(2);
  EXPECT_EQ(FSMManager::onGamePhaseChanged.Count(), before + 1);
  m_Driver.GetWorld().DestroyImmediate(&bystander.GetGameObject());
  EXPECT_EQ(FSMManager::onGamePhaseChanged.Count(), before);
}

TEST_F(PNJTest, AnIdleCountBelowOneIsRefused) {
  LogCapture log;
  EXPECT_EQ(Make({{"name", "Bad"}, {"components", {{{"type", "PNJ"}, {"m_IdleCount", 0}}}}}), nullptr);
  EXPECT_TRUE(log.Contains("Test/Bad.json: field 'components[0].m_IdleCount'"));
}

// The authored bystander idles in the variant drawn and plays its reactions.
TEST_F(PNJTest, TheAuthoredBystanderPlaysItsIdleVariantAndItsReactions) {
  const auto bystander = Assets::Current().LoadTemplate("Presentation/PNJ");
  ASSERT_NE(bystander, nullptr);
  struct Case {
    GamePhase phase;
    const char* state;
  };
  for (const Case& c : {Case{GamePhase::SUCCESS, "Victory"}, Case{GamePhase::FAILURE, "Defeat"}}) {
    for (int pick = 0; pick < 2; ++pick) {
      GameObject* object = bystander->Instantiate(m_Driver.GetWorld());
      ASSERT_NE(object, nullptr);
      Animator& animator = *object->GetComponent<Animator>();
      // Replaces the random pick before the first frame, so both idle variants are covered
      // whatever was drawn.
      animator.SetInteger("Idle_pick", pick);
      m_Driver.Step(2);
      EXPECT_EQ(animator.CurrentStateName(), "Idle_" + std::to_string(pick));
      FSMManager::onGamePhaseChanged.Invoke(GamePhase::GAME, c.phase);
      // Half a second gives the transition time to finish, and the reaction must still be the
      // current state by then.
      m_Driver.Step(30);
      EXPECT_EQ(animator.CurrentStateName(), c.state);
      m_Driver.GetWorld().DestroyImmediate(object);
    }
  }
}

TEST_F(PNJTest, TheEndPlatformHasBystanders) {
  GameObject* end = Assets::Current().LoadTemplate("Level/End")->Instantiate(m_Driver.GetWorld());
  ASSERT_NE(end, nullptr);
  EXPECT_GE(end->GetComponentsInChildren<PNJ>().size(), 2u);
}

// --- UI spinner ------------------------------------------------------------------

TEST_F(SceneEffectsTest, ASpinnerTurnsAboutItsOwnZAxisAtItsSpeed) {
  // Each case names a speed in degrees per second, a number of frames, and the turn they add up
  // to.
  struct Case {
    float speed;
    int frames;
    float degrees;
  };
  // A tilted decoration keeps its tilt: the turn is about its own axis.
  const Quaternion tilt = Rot::Euler(30.0f, 0.0f, 0.0f);
  // At 60 frames a second, 90 degrees per second for 60 frames is 90 degrees, and -45 for 30
  // frames is -22.5. A speed of 0 must leave the tilt as it was.
  for (const Case& c : {Case{90.0f, 60, 90.0f}, Case{-45.0f, 30, -22.5f}, Case{0.0f, 10, 0.0f}}) {
    GameObject* spinner = Make({{"name", "Rays"}, {"components", {{{"type", "UIRotate"}, {"m_Speed", c.speed}}}}});
    ASSERT_NE(spinner, nullptr);
    spinner->GetTransform().SetLocalRotation(tilt);
    m_Driver.Step(c.frames);
    // The turn is multiplied on the right, which applies it about the object's own axis. The other
    // order would turn it about the parent's z axis and swing the tilt around.
    const Quaternion expected = tilt * Rot::Euler(0.0f, 0.0f, c.degrees);
    const Quaternion turned = spinner->GetTransform().LocalRotation();
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::fabs(glm::dot(turned, expected)), 1.0f, 1e-5f) << c.speed;
    m_Driver.GetWorld().DestroyImmediate(spinner);
  }
}

TEST_F(SceneEffectsTest, TheSuccessScreenHasASpinningDecorationThatTakesNoTaps) {
  GameObject* view = Assets::Current().LoadTemplate("Screens/SuccessView")->Instantiate(m_Driver.GetWorld());
  ASSERT_NE(view, nullptr);
  // Passing true includes inactive objects, so the decoration is found even if the view starts
  // with it hidden.
  const auto spinners = view->GetComponentsInChildren<UIRotate>(true);
  ASSERT_EQ(spinners.size(), 1u);
  EXPECT_NE(spinners.front()->m_Speed, 0.0f);
  const Image* image = spinners.front()->GetComponent<Image>();
  ASSERT_NE(image, nullptr);
  // An image that took taps would keep them from whatever lies beneath it on the screen.
  EXPECT_FALSE(image->RaycastTarget());
}

// --- Timed removal ---------------------------------------------------------------

// Steps of a quarter second are exact, so "more than the delay" is tested at
// the delay itself.
class SelfDestroyTest : public SceneEffectsTest {
protected:
  // A quarter is exact in binary, so sums of steps carry no rounding and a time can equal the
  // delay exactly.
  SelfDestroyTest() : SceneEffectsTest(0.25) {}
};

TEST_F(SelfDestroyTest, TheObjectGoesOnTheFirstFrameMoreThanItsDelayAfterCreation) {
  struct Case {
    const char* name;
    Json fields;
    int framesKept;  // frames at which it is still there, the last at exactly the delay
  };
  // Four frames of 0.25 make the default delay 1 second. With a delay of 0.5 the object is still
  // there at frame 2, exactly at the delay, and goes at frame 3. With no delay the first frame is
  // already later than creation, so it goes at once.
  const Case cases[] = {
      {"default", {{"type", "SelfDestroy"}}, 4},
      {"half a second", {{"type", "SelfDestroy"}, {"m_Delay", 0.5}}, 2},
      {"no delay", {{"type", "SelfDestroy"}, {"m_Delay", 0}}, 0},
  };
  // If the delay were counted from the app's start, the 0.75 seconds spent here would make the
  // objects vanish early.
  m_Driver.Step(3);  // created later than the app's start
  for (const Case& c : cases) {
    GameObject* object = Make({{"name", "Spark"}, {"components", {c.fields}}});
    ASSERT_NE(object, nullptr);
    EXPECT_FLOAT_EQ(object->GetComponent<SelfDestroy>()->m_Time, Time::TimeSinceStart()) << c.name;
    // The Ref turns null once the object is destroyed, whereas the raw pointer would dangle; from
    // here on only the Ref is used.
    const Ref<GameObject> spark(object);
    for (int frame = 1; frame <= c.framesKept; ++frame) {
      m_Driver.Step();
      ASSERT_TRUE(spark.Get()) << c.name << " gone early, frame " << frame;
    }
    m_Driver.Step();
    EXPECT_FALSE(spark.Get()) << c.name;
  }
}

// --- Frame-rate read-out ---------------------------------------------------------------

TEST(FPSDisplayerFormat, MillisecondsWithOneDecimalAndWholeFramesPerSecond) {
  struct Case {
    float deltaTime;
    const char* text;
  };
  // 1 / 0.0042 is 238.1 and shows as 238, while 1.5 seconds is 0.67 frames per second and rounds
  // up to 1. A time of 0 must give 0 fps instead of dividing by it.
  const Case cases[] = {
      {1.0f / 60.0f, "16.7 ms (60 fps)"}, {1.0f / 30.0f, "33.3 ms (30 fps)"}, {0.1f, "100.0 ms (10 fps)"},
      {0.0042f, "4.2 ms (238 fps)"},      {1.5f, "1500.0 ms (1 fps)"},        {0.0f, "0.0 ms (0 fps)"},
  };
  for (const Case& c : cases) {
    char text[FPSDisplayer::c_BufferSize];
    FPSDisplayer::Format(c.deltaTime, text, sizeof(text));
    EXPECT_STREQ(text, c.text) << c.deltaTime;
  }
}

class FPSDisplayerTest : public SceneEffectsTest {
protected:
  // The switch is static and outlives the fixture. Turning it off here, which happens even when a
  // test fails, keeps it from reaching the test that expects no read-out.
  void TearDown() override { FPSDisplayer::SetEnabledInRuns(false); }

  // The switch has to be set before this call: the label already exists, or is missing, when the
  // object has just been created.
  FPSDisplayer& MakeReadOut() {
    GameObject* object = Assets::Current().LoadTemplate("Presentation/FPSDisplayer")->Instantiate(m_Driver.GetWorld());
    EXPECT_NE(object, nullptr);
    return *object->GetComponent<FPSDisplayer>();
  }
};

TEST_F(FPSDisplayerTest, OutsideDevelopmentRunsThereIsNoReadOut) {
  FPSDisplayer& readOut = MakeReadOut();
  m_Driver.Step(5);
  // Without the switch the component turns itself off and builds no label; the search includes
  // inactive children, so a merely hidden one would fail too.
  EXPECT_FALSE(readOut.IsEnabled());
  EXPECT_EQ(readOut.m_Style, nullptr);
  EXPECT_EQ(readOut.GetGameObject().GetComponentInChildren<Text>(true), nullptr);
}

TEST_F(FPSDisplayerTest, TheFrameTimeIsSmoothedFromZeroAndShown) {
  FPSDisplayer::SetEnabledInRuns(true);
  FPSDisplayer& readOut = MakeReadOut();
  ASSERT_NE(readOut.m_Style, nullptr);
  const float step = 1.0f / 60.0f;
  // The counts add up to 1, 11 and 61 frames, as each round goes on from the value the last one
  // left. The first frame starts from 0 and gives a tenth of 16.7 ms.
  for (int frames : {1, 10, 50}) {
    const float before = readOut.m_DeltaTime;
    m_Driver.Step(frames);
    // Each frame closes a tenth of the gap: after n frames 0.9^n of it is left.
    const float expected = step + (before - step) * std::pow(0.9f, static_cast<float>(frames));
    EXPECT_NEAR(readOut.m_DeltaTime, expected, 1e-6f) << frames;
    char text[FPSDisplayer::c_BufferSize];
    FPSDisplayer::Format(readOut.m_DeltaTime, text, sizeof(text));
    // The label must show the value of this same frame, so its text is compared with Format
    // applied to the current field.
    EXPECT_EQ(readOut.m_Style->GetText(), text) << frames;
  }
}

// A full-screen ad sets the time scale to 0; frames still take their time.
TEST_F(FPSDisplayerTest, TheReadOutMeasuresRealTimeWhileTheGameStandsStill) {
  FPSDisplayer::SetEnabledInRuns(true);
  FPSDisplayer& readOut = MakeReadOut();
  // With a scale of 0 the scaled frame time is 0, so a read-out based on it would never leave 0.
  // After 120 frames the smoothing has only 0.9^120 of its gap left, a few millionths.
  Time::SetTimeScale(0.0f);
  m_Driver.Step(120);
  // Put back before the checks, because the time scale is static and would otherwise stay at 0
  // beyond this test.
  Time::SetTimeScale(1.0f);
  EXPECT_NEAR(readOut.m_DeltaTime, 1.0f / 60.0f, 1e-4f);
  EXPECT_EQ(readOut.m_Style->GetText(), "16.7 ms (60 fps)");
}

TEST_F(FPSDisplayerTest, TheLabelIsRedCentredAndAboveEveryScreenWithoutCatchingTaps) {
  FPSDisplayer::SetEnabledInRuns(true);
  FPSDisplayer& readOut = MakeReadOut();
  const Text& label = *readOut.m_Style;
  EXPECT_EQ(label.GetColor(), Color(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(label.FontSize(), 50);
  EXPECT_EQ(label.GetHorizontalAlign(), HorizontalAlign::CENTER);
  EXPECT_EQ(label.GetVerticalAlign(), VerticalAlign::MIDDLE);
  // The label's rectangle covers the whole 1080 by 1920 screen, so if it caught taps no button
  // below it could be pressed.
  EXPECT_FALSE(label.RaycastTarget());
  const Rect screen = label.ScreenRect();
  EXPECT_EQ(screen, (Rect{{0.0f, 0.0f}, {1080.0f, 1920.0f}}));
  // The order is read from the root canvas above the label, since that is where the read-out's
  // place over the other screens is set.
  const Canvas* canvas = Canvas::RootOf(label.GetGameObject());
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->SortOrder(), FPSDisplayer::c_CanvasSortOrder);
}

}  // namespace
