// The clones bonus: set-up, the delayed replay of the player's snapshots
// (pose, hand grabs, animation triggers), the exit at the level's end, and
// the snapshot queue.

#include <algorithm>
#include <cmath>
#include <utility>

#include "PlayerFixture.h"
#include "engine/Animator.h"
#include "engine/Collider.h"
#include "engine/LimbIK.h"
#include "engine/Path.h"
#include "engine/Render.h"
#include "player/CloneManager.h"
#include "player/PlayerClone.h"
#include "player/PlayerState.h"
#include "rewards/Currency.h"
#include "support/PlayerTestAccess.h"

namespace player_test {
namespace {

// The right limbs as the player leaves them, and as a clone shows them.
struct Pose {
  Vector3 position{0.0f};
  Quaternion rotation = Rot::Identity;
  Vector3 foot{0.0f}, knee{0.0f}, hand{0.0f}, elbow{0.0f};
  bool handIK = false;
};

// Adds the left limbs, which the player's snapshot does not carry, so a test can compare them with
// the right ones. The playing flag marks the frames in which the clone is replaying.
struct ClonePose {
  Pose right;
  Vector3 leftFoot{0.0f}, leftKnee{0.0f}, leftHand{0.0f}, leftElbow{0.0f};
  bool leftHandIK = false;
  bool playing = false;
};

// Flips world x only, so it is the mirror image just while the run stays on the line x = 0, as
// LayOutCourse keeps it: a foot at (0.8, 0.1, 5) becomes (-0.8, 0.1, 5).
Vector3 Mirror(const Vector3& v) { return {-v.x, v.y, v.z}; }

// Hangs from a path, then turns back and hands the player on.
class GrabElement : public PatternElement {
public:
  Path m_Path;
  // Each stage starts the next from its callback: the jump's end starts the move along the path,
  // and the move's end lets go before asking for the next element. The callbacks hold this, so the
  // element must outlive the whole chain.
  void Play(Player* player) override {
    PatternElement::Play(player);
    m_Player->JumpHandGrab(m_Path, 20.0f, 0.5f, [this](Vector3, float) {
      m_Player->MoveHandGrab(m_Path, true, nullptr, [this](Vector3) {
        m_Player->FinishHandGrab();
        m_Player->GoToNextElement();
      });
    });
  }
};

// A straight ride of six units, then on.
class RideElement : public PatternElement {
public:
  // The end point comes from the element's own position when play begins: placed at z = 28, it
  // carries the player to z = 34.
  void Play(Player* player) override {
    PatternElement::Play(player);
    const Vector3 from = GetTransform().Position();
    m_Player->MoveAuto(from, from + Vector3(0.0f, 0.0f, 6.0f), true, 1.0f, nullptr,
                       [this](Vector3) { m_Player->GoToNextElement(); });
  }
};

class PlayerCloneTest : public PlayerFixture {
protected:
  // Raw pointers, good only while the clones live. Tests that wait for clones to be removed copy
  // the Ref list instead, because a Ref tests false once its object is gone.
  std::vector<PlayerClone*> Clones() {
    std::vector<PlayerClone*> clones;
    for (const Ref<PlayerClone>& clone : PlayerTestAccess::Clones(*m_Player)) clones.push_back(clone.Get());
    return clones;
  }

  // The authored player with another clone count.
  Player* CreatePlayerWithCloneCount(int count) {
    auto authored = GetAssets().LoadTemplate("Player/Player");
    // A copy of the JSON, so the count is changed for this player alone and the loaded template
    // keeps its authored value.
    nlohmann::json root = authored->Root();
    for (auto& component : root["components"])
      if (component["type"] == "Player") component["m_CloneCount"] = count;
    auto changed = std::make_shared<const Template>(authored->Path(), std::move(root));
    GameObject* object = Instantiate(changed, Vector3(0.0f), Rot::Identity);
    // Null when the template could not be instantiated, so callers must check m_Player before
    // using it.
    m_Player = object ? object->GetComponent<Player>() : nullptr;
    return m_Player;
  }

  // The bonus has to be active before the player is created, since the clones are expected to
  // exist as soon as creation returns.
  Player* CreateClonedPlayer() {
    ActivateBonus("Clones");
    return CreatePlayer();
  }

  // Appends to the end of the element queue, so the order of calls is the order of play. Fields
  // such as GrabElement's m_Path are filled in through the returned pointer, before the game phase
  // begins.
  template <class T>
  T* AddCustomElement(const std::string& name, const Vector3& position) {
    GameObject* object = GetWorld().CreateGameObject(name);
    object->GetTransform().SetPosition(position);
    T* element = object->AddComponent<T>();
    GameManager::Instance()->m_ElementQueue.m_Elements.push_back(element);
    return element;
  }

  // A jump, a hand grab, a jump, a ride and the final jump: every kind of
  // pose and trigger the clones replay.
  void LayOutCourse() {
    AddElement("TileA", {0.0f, 0.0f, 8.0f}, true);
    auto* grab = AddCustomElement<GrabElement>("Grab", {0.0f, 10.0f, 12.0f});
    // Ups along +x give a normal pointing up for a path that runs along +z.
    grab->m_Path = Path({{0.0f, 10.0f, 12.0f}, {0.0f, 10.0f, 22.0f}}, false, {Vec::Right, Vec::Right});
    AddElement("TileB", {0.0f, 0.0f, 28.0f}, true);
    AddCustomElement<RideElement>("Ride", {0.0f, 0.0f, 28.0f});
    GameManager::Instance()->m_ElementQueue.m_EndPos = {0.0f, 0.0f, 44.0f};
  }

  // The values are matched to Pose's fields by order alone. Foot, knee, hand and elbow share one
  // type, so swapping two of them would still compile.
  static Pose PoseOf(const Player& player) {
    return {player.GetTransform().Position(), player.GetTransform().Rotation(),
            player.m_RightFootTr->Position(), player.m_RightFootPoleTr->Position(),
            player.m_RightHandTr->Position(), player.m_RightHandPoleTr->Position(),
            player.m_RightHandIK->IsEnabled()};
  }

  // Reads the targets and poles that steer the clone's limbs rather than the bones, which makes
  // them directly comparable with the player's own foot, knee, hand and elbow transforms.
  static ClonePose PoseOf(const PlayerClone& clone) {
    ClonePose pose;
    pose.right = {clone.GetTransform().Position(),     clone.GetTransform().Rotation(),
                  clone.m_RightFootTarget->Position(), clone.m_RightFootPole->Position(),
                  clone.m_RightHandTarget->Position(), clone.m_RightHandPole->Position(),
                  clone.m_RightHandIK->IsEnabled()};
    pose.leftFoot = clone.m_LeftFootTarget->Position();
    pose.leftKnee = clone.m_LeftFootPole->Position();
    pose.leftHand = clone.m_LeftHandTarget->Position();
    pose.leftElbow = clone.m_LeftHandPole->Position();
    pose.leftHandIK = clone.m_LeftHandIK->IsEnabled();
    pose.playing = clone.m_IsPlaying;
    return pose;
  }

  // Frame 0 is the moment GAME begins; every later entry is one frame.
  struct Recording {
    // Entry f here and entry f of each clone belong to the same frame, because record() appends to
    // all the lists together. The lag between player and clone can therefore be counted in
    // entries.
    std::vector<Pose> player;
    std::vector<std::vector<ClonePose>> clones;  // [clone][frame]
    std::vector<std::string> playerStates;       // states entered, in order
    std::vector<std::vector<std::string>> cloneStates;
  };

  // Listens to the animators, lays out the course, starts the game and steps until the phase
  // leaves GAME. The limit of 2000 frames keeps a run that never finishes from hanging the test.
  Recording PlayCourse() {
    Recording r;
    const std::vector<PlayerClone*> clones = Clones();
    r.clones.resize(clones.size());
    r.cloneStates.resize(clones.size());
    // The handlers write into the local r through a reference, so they must be removed before this
    // method returns. Passing this as the key is what lets Remove find them.
    m_Player->m_Animator->onStateEntered.Add(this, [&r](const std::string& state) { r.playerStates.push_back(state); });
    for (size_t i = 0; i < clones.size(); ++i)
      clones[i]->m_Animator->onStateEntered.Add(
          this, [&r, i](const std::string& state) { r.cloneStates[i].push_back(state); });
    auto record = [&] {
      r.player.push_back(PoseOf(*m_Player));
      for (size_t i = 0; i < clones.size(); ++i) r.clones[i].push_back(PoseOf(*clones[i]));
    };
    LayOutCourse();
    ChangePhase(GamePhase::GAME);
    record();
    for (int frame = 0; frame < 2000 && Phase() == GamePhase::GAME; ++frame) {
      m_Driver.Step();
      // The frame that ends the game is left out: from then on the clones fly away instead of
      // replaying, and their poses no longer match the player's.
      if (Phase() == GamePhase::GAME) record();
    }
    m_Driver.Step();  // the player's animator takes "Win" in the frame after the landing
    m_Player->m_Animator->onStateEntered.Remove(this);
    // Goes through the player's Refs, not the raw pointers taken at the start, so a clone that is
    // already gone is skipped.
    for (const Ref<PlayerClone>& clone : PlayerTestAccess::Clones(*m_Player))
      if (clone) clone->m_Animator->onStateEntered.Remove(this);
    return r;
  }
};

// Hand and elbow are compared only while the player's hand IK is on; otherwise just the switch
// itself has to agree. The trace text names the clone and frame in a failure message.
void ExpectSamePose(const Pose& clone, const Pose& player, const std::string& where) {
  SCOPED_TRACE(where);
  ExpectNear(clone.position, player.position);
  EXPECT_NEAR(Rot::Angle(clone.rotation, player.rotation), 0.0f, 1e-2f);
  ExpectNear(clone.foot, player.foot);
  ExpectNear(clone.knee, player.knee);
  EXPECT_EQ(clone.handIK, player.handIK);
  if (player.handIK) {
    ExpectNear(clone.hand, player.hand);
    ExpectNear(clone.elbow, player.elbow);
  }
}

TEST_F(PlayerCloneTest, TheBonusCreatesSwitchedOffClonesFadedOneByOne) {
  CreateClonedPlayer();
  ASSERT_TRUE(PlayerTestAccess::HasClone(*m_Player));
  const std::vector<PlayerClone*> clones = Clones();
  ASSERT_EQ(clones.size(), 3u);
  EXPECT_EQ(CloneManager::Instance()->m_Clones, clones);

  // Counting from 1, clone n waits n x 0.1 s and has an alpha of 1/n, so the third waits 0.3 s and
  // is drawn at a third of full opacity.
  const float delays[] = {0.1f, 0.2f, 0.3f};
  const float alphas[] = {1.0f, 0.5f, 1.0f / 3.0f};
  for (size_t i = 0; i < clones.size(); ++i) {
    SCOPED_TRACE("clone " + std::to_string(i + 1));
    PlayerClone& clone = *clones[i];
    EXPECT_FLOAT_EQ(clone.m_Delay, delays[i]);
    EXPECT_FALSE(clone.GetGameObject().ActiveSelf());
    EXPECT_FALSE(clone.m_RightHandIK->IsEnabled());
    ASSERT_FALSE(clone.m_Renderers.empty());
    for (Renderer* renderer : clone.m_Renderers) {
      const Material& material = *renderer->DrawnMaterial(0);
      EXPECT_NEAR(material.GetColor("_Color").a, alphas[i], 1e-5f);
      EXPECT_EQ(material.RenderQueue(), 3000);  // drawn blended, after the opaque scene
      // The fallback of 1 makes the check fail if the property was never set on the material.
      EXPECT_EQ(material.GetInt("_ZWrite", 1), 0);
      EXPECT_TRUE(material.IsKeywordEnabled("_ALPHABLEND_ON"));
    }
  }
  // Each clone fades its own copies: the authored material stays opaque.
  EXPECT_FLOAT_EQ(clones[2]->m_Renderers[0]->GetSharedMaterial(0)->GetColor("_Color").a, 1.0f);

  ChangePhase(GamePhase::GAME);
  for (PlayerClone* clone : clones) EXPECT_TRUE(clone->GetGameObject().ActiveSelf());
}

TEST_F(PlayerCloneTest, WithoutTheBonusOrWithACountOfZeroThereIsNoClone) {
  const struct {
    const char* name;
    bool bonus;
    int count;
  } cases[] = {{"no bonus", false, 3}, {"count 0", true, 0}};
  // The case without the bonus must come first, as nothing in the loop switches the bonus off
  // again. HasClone follows the bonus, not the count: it is true in the second case although no
  // clone exists.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.bonus) ActivateBonus("Clones");
    CreatePlayerWithCloneCount(c.count);
    ASSERT_NE(m_Player, nullptr);
    EXPECT_EQ(PlayerTestAccess::HasClone(*m_Player), c.bonus);
    EXPECT_TRUE(PlayerTestAccess::Clones(*m_Player).empty());
    EXPECT_EQ(GetWorld().FindObjectOfType<PlayerClone>(), nullptr);
    AddElement("Tile", {0.0f, 0.0f, 8.0f}, true);
    ChangePhase(GamePhase::GAME);
    m_Driver.Step(10);  // the snapshots go nowhere
    EXPECT_TRUE(CloneManager::Instance()->m_Clones.empty());
    GetWorld().DestroyImmediate(&m_Player->GetGameObject());
    ChangePhase(GamePhase::MAIN_MENU);
  }
}

TEST_F(PlayerCloneTest, EachCloneReplaysThePlayersPoseAFixedNumberOfFramesLater) {
  CreateClonedPlayer();
  const Recording r = PlayCourse();
  ASSERT_GT(r.player.size(), 100u);

  int previousLag = 0;
  bool sawHandIK = false;
  for (size_t i = 0; i < r.clones.size(); ++i) {
    const std::vector<ClonePose>& frames = r.clones[i];
    const auto first = std::find_if(frames.begin(), frames.end(), [](const ClonePose& p) { return p.playing; });
    ASSERT_NE(first, frames.end());
    // The frame it starts on shows the first snapshot, taken in frame 1.
    const int lag = static_cast<int>(first - frames.begin()) - 1;
    // With steps of 1/64 s, a delay of 0.1 s is 6.4 frames, so a lag of 6 or 7 passes.
    const float delayFrames = PlayerTestAccess::Clones(*m_Player)[i]->m_Delay / static_cast<float>(c_Step);
    EXPECT_NEAR(lag, delayFrames, 1.0f) << "clone " << i + 1;
    EXPECT_GT(lag, previousLag);
    previousLag = lag;

    bool handIKWentOff = false;
    // Starts at the first replaying frame. With a lag of 7 that is frame 8, compared with the
    // player's frame 1, then 9 with 2, and so on.
    for (size_t f = static_cast<size_t>(lag) + 1; f < frames.size(); ++f) {
      const ClonePose& clone = frames[f];
      const Pose& player = r.player[f - static_cast<size_t>(lag)];
      const std::string where = "clone " + std::to_string(i + 1) + " frame " + std::to_string(f);
      ExpectSamePose(clone.right, player, where);
      // The left limbs are the right ones mirrored about the centre line.
      ExpectNear(clone.leftFoot, Mirror(clone.right.foot));
      ExpectNear(clone.leftKnee, Mirror(clone.right.knee));
      EXPECT_EQ(clone.leftHandIK, clone.right.handIK);
      if (clone.right.handIK) {
        sawHandIK = true;
        ExpectNear(clone.leftHand, Mirror(clone.right.hand));
        ExpectNear(clone.leftElbow, Mirror(clone.right.elbow));
      } else if (sawHandIK) {
        handIKWentOff = true;
      }
      // Stops at the first frame that differs, since the frames after it would most likely repeat
      // the same failure.
      if (HasFailure()) return;
    }
    EXPECT_TRUE(handIKWentOff) << "clone " << i + 1 << " never let go of the grab";
  }
  EXPECT_TRUE(sawHandIK);
}

TEST_F(PlayerCloneTest, ClonesPlayTheSameTriggersOnceEachButNeverWin) {
  CreateClonedPlayer();
  const Recording r = PlayCourse();

  std::vector<std::string> expected = r.playerStates;
  // Shows that the player really finished the course; without this, a run cut short could still
  // pass the comparison below.
  ASSERT_NE(std::find(expected.begin(), expected.end(), "Win"), expected.end());
  expected.erase(std::remove(expected.begin(), expected.end(), "Win"), expected.end());
  for (size_t i = 0; i < r.cloneStates.size(); ++i) {
    SCOPED_TRACE("clone " + std::to_string(i + 1));
    const std::vector<std::string>& states = r.cloneStates[i];
    // The level ends before the last clone has caught up: a prefix, reaching
    // at least the hand grab ("Idle") and the ride ("Balance").
    ASSERT_LE(states.size(), expected.size());
    // This form of std::equal reads as many entries of expected as states holds, so the fatal size
    // check above must come first.
    EXPECT_TRUE(std::equal(states.begin(), states.end(), expected.begin()));
    EXPECT_NE(std::find(states.begin(), states.end(), "Balance"), states.end());
  }
}

TEST_F(PlayerCloneTest, AtTheEndEachCloneFliesAboveThePlayerShrinksAndIsRemoved) {
  const GamePhase ends[] = {GamePhase::FAILURE, GamePhase::SUCCESS};
  for (GamePhase end : ends) {
    SCOPED_TRACE(end == GamePhase::FAILURE ? "failure" : "success");
    CreateClonedPlayer();
    AddElement("Far", {0.0f, 0.0f, 40.0f}, true);
    ChangePhase(GamePhase::GAME);
    m_Driver.Step(40);  // every clone replays by now

    // Refs rather than raw pointers, because the clones are destroyed during this test and are
    // then checked for being gone.
    const std::vector<Ref<PlayerClone>> clones = PlayerTestAccess::Clones(*m_Player);
    std::vector<Vector3> from;
    for (const Ref<PlayerClone>& clone : clones) from.push_back(clone->GetTransform().Position());
    const Vector3 target = m_Player->GetTransform().Position() + Vec::Up * 3.0f;
    const Vector3 scale = clones[0]->GetTransform().LocalScale();
    if (end == GamePhase::FAILURE)
      ASSERT_TRUE(m_Player->Die());
    else
      ChangePhase(GamePhase::SUCCESS);
    // The target was fixed when the exit began.
    m_Player->GetTransform().SetPosition({5.0f, 5.0f, 5.0f});

    // Each step moves a sixteenth of the way (2 x 1/64 s); the first runs at once.
    m_Driver.Step(15);
    for (size_t i = 0; i < clones.size(); ++i) {
      EXPECT_FALSE(clones[i]->m_IsPlaying);
      // 16 steps have run, a quarter of a second out of the half second the exit takes. The clone
      // is halfway to the target, and its scale, going from 1 to 0.01 of the original, is at 1 -
      // 0.5 x 0.99 = 0.505.
      ExpectNear(clones[i]->GetTransform().Position(), Vec::Lerp(from[i], target, 0.5f), 1e-3f);
      ExpectNear(clones[i]->GetTransform().LocalScale(), scale * 0.505f, 1e-4f);
    }
    m_Driver.Step(16);
    // After 32 steps the clones have arrived at their smallest size but must still exist; the next
    // step removes them.
    for (const Ref<PlayerClone>& clone : clones) {
      ASSERT_TRUE(clone);
      ExpectNear(clone->GetTransform().Position(), target, 1e-3f);
      ExpectNear(clone->GetTransform().LocalScale(), scale * 0.01f, 1e-5f);
    }
    m_Driver.Step();  // half a second after the end
    for (const Ref<PlayerClone>& clone : clones) EXPECT_FALSE(clone);
    EXPECT_TRUE(CloneManager::Instance()->m_Clones.empty());

    // Clears the player and returns to the menu so that the second ending starts from the same
    // state as the first.
    GetWorld().DestroyImmediate(&m_Player->GetGameObject());
    m_Driver.Step();
    ChangePhase(GamePhase::MAIN_MENU);
  }
}

TEST_F(PlayerCloneTest, ThePlayersDestructionTakesItsClonesAlong) {
  CreateClonedPlayer();
  const std::vector<Ref<PlayerClone>> clones = PlayerTestAccess::Clones(*m_Player);
  ASSERT_EQ(clones.size(), 3u);
  GetWorld().DestroyImmediate(&m_Player->GetGameObject());
  // The clones are required to be gone only after the next step, not at the moment the player is
  // destroyed.
  m_Driver.Step();
  for (const Ref<PlayerClone>& clone : clones) EXPECT_FALSE(clone);
  EXPECT_EQ(GetWorld().FindObjectOfType<PlayerClone>(), nullptr);
}

// A clone shown over a gap and standing on a pickup: it neither falls, nor
// ends the run, nor collects anything. The player's foot on a pickup shows
// that the pickup can be collected.
TEST_F(PlayerCloneTest, ACloneDecidesNothing) {
  CreateClonedPlayer();
  PlayerClone& clone = *Clones()[0];
  clone.GetGameObject().SetActive(true);
  PlayerState overGap;
  overGap.m_Position = {0.0f, 0.0f, 500.0f};
  overGap.m_FootTargetPos = {0.8f, 0.12f, 500.0f};
  overGap.m_FootPolePos = {0.4f, 2.0f, 502.5f};
  // More snapshots than the 41 steps below, so the clone does not run out of poses while it is
  // being watched.
  for (int i = 0; i < 60; ++i) clone.m_States.Enqueue(overGap);
  // Set by hand to start the replay without waiting for the clone's delay or for the game phase.
  clone.m_IsPlaying = true;
  const GamePhase phase = Phase();
  // Lets the clone take up the first snapshot, so that its foot target is over the gap when the
  // pickup is placed there.
  m_Driver.Step();

  auto pickupAt = [&](const Vector3& position) {
    GameObject* object = Instantiate(GetAssets().LoadTemplate("Rewards/Currency"), position, Rot::Identity);
    return Ref<Currency>(object ? object->GetComponent<Currency>() : nullptr);
  };
  const Ref<Currency> underClone = pickupAt(clone.m_RightFootTarget->Position());
  const Ref<Currency> underPlayer = pickupAt(m_Player->m_RightFootTr->Position());
  ASSERT_TRUE(underClone);
  ASSERT_TRUE(underPlayer);
  m_Driver.Step(40);

  EXPECT_TRUE(underClone && !underClone->HasBeenHit());
  // A collected pickup may already be destroyed, so either an empty Ref or a hit one counts as
  // collected.
  EXPECT_FALSE(underPlayer && !underPlayer->HasBeenHit());
  ExpectNear(clone.GetTransform().Position(), overGap.m_Position);
  EXPECT_EQ(Phase(), phase);
  EXPECT_EQ(clone.GetGameObject().GetComponentInChildren<Collider>(true), nullptr);
}

TEST(PlayerStateQueueTest, KeepsFirstInFirstOutAcrossTheWrapAndGrowth) {
  PlayerStateQueue queue(4);
  auto state = [](int n) {
    PlayerState s;
    s.m_Position.z = static_cast<float>(n);
    // Only even entries carry a trigger, so one left behind in a reused slot would show up on an
    // odd entry.
    s.m_HasAnimTrigger = n % 2 == 0;
    s.m_AnimTrigger = s.m_HasAnimTrigger ? "Jump" : "";
    return s;
  };
  int next = 0;
  int expected = 0;
  // Both counters run on between calls, so the numbers taken must follow on without a gap or
  // repeat, whatever the queue did in between.
  auto take = [&](int count) {
    for (int i = 0; i < count; ++i, ++expected) {
      ASSERT_FALSE(queue.IsEmpty());
      EXPECT_EQ(queue.Front().m_Position.z, static_cast<float>(expected));
      EXPECT_EQ(queue.Front().m_AnimTrigger, expected % 2 == 0 ? "Jump" : "");
      queue.Dequeue();
    }
  };
  auto give = [&](int count) {
    for (int i = 0; i < count; ++i) queue.Enqueue(state(next++));
  };

  give(3);
  take(2);
  give(3);  // wraps around the end of the ring
  EXPECT_EQ(queue.Capacity(), 4u);
  // Entries 2 to 5 fill all four places, with 2 no longer at the start of the storage. Growing
  // must keep that order while 6, 7 and 8 are added, which makes seven.
  give(3);  // grows while wrapped
  EXPECT_EQ(queue.Count(), 7u);
  EXPECT_GT(queue.Capacity(), 4u);
  take(7);
  EXPECT_TRUE(queue.IsEmpty());
  queue.Dequeue();  // taking from an empty queue leaves it empty
  EXPECT_TRUE(queue.IsEmpty());
}

}  // namespace
}  // namespace player_test
