// The passed look of every element kind: which pieces each one repaints in
// the environment look's passed-tile colours, at which moment, and that a
// scene without an environment manager keeps the authored colours.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ElementScene.h"
#include "elements/PatternElement_HandGrab.h"
#include "elements/PatternElement_JumpTiles.h"
#include "elements/PatternElement_MegaJump.h"
#include "elements/PatternElement_Pendulum.h"
#include "elements/PatternElement_Ride.h"
#include "elements/PatternElement_StraightLane.h"
#include "elements/SpringTile.h"
#include "engine/Render.h"
#include "engine/Transform.h"
#include "presentation/EnvironmentManager.h"

namespace element_test {
namespace {

// A piece authored with the tile body material, so any repaint shows;
// slots material slots, optionally with a colour boundary.
Json Piece(const std::string& name, bool progressive = false, int slots = 1, const char* mesh = "box") {
  // Every slot gets the same material, so a repaint of one slot stands out against its neighbours.
  Json materials = Json::array();
  for (int i = 0; i < slots; ++i) materials.push_back("Materials/TileBody");
  Json components = {{{"type", "Renderer"}, {"m_Mesh", mesh}, {"m_Materials", materials}}};
  if (progressive) components.push_back({{"type", "ProgressiveColor"}});
  return {{"name", name}, {"components", components}};
}

// A jump tile with a body and a top face; object paths start at prefix.
Json Tile(const std::string& name, const std::string& prefix) {
  // With the prefix "Target/" and the name "Far", the top renderer's path becomes
  // "Target/Far/Top". The prefix must match the place where the caller hangs the tile.
  Json tile = TileNode(name, 0.0f, prefix);
  tile["components"][0]["m_TopRenderer"] = prefix + name + "/Top";
  tile["children"][0] = Piece("Body");
  tile["children"].push_back(Piece("Top", false, 1, "tile"));
  return tile;
}

Json JumpTilesRoot() {
  return {{"name", "Row"},
          {"components", {{{"type", "PatternElement_JumpTiles"}, {"m_Tiles", {"Tile"}}}}},
          {"children", {Tile("Tile", "")}}};
}

// Serves two cases, because this element repaints at two moments: the spring's pieces when the
// spring fires, and the landing tiles on the pass.
Json MegaJumpRoot() {
  Json spring = {{"type", "SpringTile"},
                 {"m_PlatformTr", "Spring/Platform"},
                 {"m_Renderer", "Spring/Body"},
                 {"m_TopRenderer", "Spring/Platform/Top"},
                 {"m_BumpRenderer", "Spring/Platform/Bump"},
                 {"m_CircleCutout", "Spring/Circle"},
                 {"m_HalfWidth", 1},
                 {"m_AnimDuration", 0.25},
                 {"m_Curve", {{0, 0}, {1, 1}}}};
  Json platform = {{"name", "Platform"}, {"children", {Piece("Top"), Piece("Bump")}}};
  Json springNode = {{"name", "Spring"},
                     {"components", {spring}},
                     {"children", {Piece("Body"), platform, OutlineNode("Circle", "Spring/Circle", "CircleCutout")}}};
  Json target = {{"name", "Target"}, {"position", {0, 0, 20}}, {"children", {Tile("Far", "Target/")}}};
  return {{"name", "Mega"},
          {"components",
           {{{"type", "PatternElement_MegaJump"},
             {"m_SpringTile", "Spring"},
             {"m_TargetTr", "Target"},
             {"m_Tiles", {"Target/Far"}}}}},
          {"children", {springNode, target}}};
}

// Builds both hand-grab kinds. Rail and Glow are both path renderers and differ only in the
// ProgressiveColor component on Glow, so a case can expect Rail to change and Glow to stay.
Json HandGrabRoot(const char* kind) {
  Json grab = {{"type", kind},
               {"m_HandOffset", 0.5},
               {"m_JumpSpeed", 20},
               {"m_Path", {{"m_Points", {{0, 8, 0}, {0, 8, 10}}}}},
               {"m_PathRenderers", {"Rail", "Glow"}}};
  Json children = {Piece("Rail"), Piece("Glow", true)};
  // The conversion to std::string makes this compare the text; two char pointers would be compared
  // by address.
  if (std::string(kind) == "PatternElement_Pendulum") {
    grab["m_PendulumTr"] = "Arm";
    // The rod has two material slots and only slot 1 is listed, so slot 0 shows whether the
    // repaint spills over.
    grab["m_PassRenderers"] = {{{"m_Renderer", "Arm/Rod"}, {"m_MatIndex", 1}}};
    children.push_back({{"name", "Arm"}, {"position", {0, 12, 0}}, {"children", {Piece("Rod", false, 2)}}});
  }
  return {{"name", "Grab"}, {"components", {grab}}, {"children", children}};
}

// The three ride kinds take the same fields, so one root serves them all and only the component
// type changes. Track is listed as a plain renderer, Glow as a top renderer with a colour
// boundary.
Json RideRoot(const char* kind) {
  auto platform = [](const char* name, float x) {
    return Json{{"template", "Elements/RidePlatform"}, {"name", name}, {"position", {x, -0.12, 0}}};
  };
  return {
      {"name", "Ride"},
      {"components",
       {{{"type", kind},
         {"m_LeftTile", "LeftTile"},
         {"m_RightTile", "RightTile"},
         {"m_Renderers", {"Track"}},
         {"m_TopRenderers", {"Glow"}},
         {"m_EndDistance", 12}}}},
      {"children", {platform("LeftTile", -0.8f), platform("RightTile", 0.8f), Piece("Track"), Piece("Glow", true)}}};
}

// Board is named in neither renderer list and serves as a piece that the end of the lane must not
// recolour.
Json LaneRoot() {
  return {{"name", "Lane"},
          {"components",
           {{{"type", "PatternElement_StraightLane"},
             {"m_BoardTr", "Board"},
             {"m_PathRenderers", {"Path"}},
             {"m_PathTopRenderers", {"Glow"}},
             {"m_EndDistance", 20}}}},
          {"children", {Piece("Path"), Piece("Glow", true), Piece("Board")}}};
}

// One material slot of a piece, by its path below the element's root.
struct Slot {
  std::string path;
  // Zero by default, so {"Rail"} in a case means the first slot, while {"Arm/Rod", 1} means the
  // second.
  int index = 0;
};

// One row of the table that two tests share. With an environment the painted slots must take the
// passed colours; without one they must stay as authored, like the kept slots.
struct PassedCase {
  const char* name;
  Json root;
  // Brings the element to the moment it repaints.
  std::function<void(GameObject& root, Player& player)> reach;
  std::vector<Slot> painted;
  std::vector<Slot> kept;  // pieces the same moment must leave alone
};

void PassIt(GameObject& root, Player&) { root.GetComponent<PatternElement>()->Pass(); }

// Jumps straight to the end of a move without playing the element. T may be a base class of the
// component: the pendulum case asks for PatternElement_HandGrab, and the rail and obstacle cases
// for PatternElement_Ride, so this relies on GetComponent finding derived types.
template <class T>
void EndTheMove(GameObject& root, Player& player) {
  T& element = *root.GetComponent<T>();
  // Nothing has played the element, so its player must be set by hand before the end of the move
  // is reported.
  element.m_Player = &player;
  element.OnMoveEnded(player.GetRightFootPos());
}

// The pendulum has separate rows for the end of the ride and for the pass: the first recolours
// Rail and leaves the rod, the second recolours slot 1 of the rod and leaves Rail.
std::vector<PassedCase> Cases() {
  return {
      {"JumpTilesPass", JumpTilesRoot(), PassIt, {{"Tile/Body"}, {"Tile/Top"}}, {}},
      {"SpringFires",
       MegaJumpRoot(),
       [](GameObject& root, Player&) { root.GetComponent<PatternElement_MegaJump>()->m_SpringTile->Play(); },
       {{"Spring/Body"}, {"Spring/Platform/Top"}, {"Spring/Platform/Bump"}},
       {{"Target/Far/Body"}, {"Target/Far/Top"}}},
      {"MegaJumpPass", MegaJumpRoot(), PassIt, {{"Target/Far/Body"}, {"Target/Far/Top"}}, {{"Spring/Body"}}},
      {"HandGrabRideEnds",
       HandGrabRoot("PatternElement_HandGrab"),
       EndTheMove<PatternElement_HandGrab>,
       {{"Rail"}},
       {{"Glow"}}},
      {"PendulumRideEnds",
       HandGrabRoot("PatternElement_Pendulum"),
       EndTheMove<PatternElement_HandGrab>,
       {{"Rail"}},
       {{"Glow"}, {"Arm/Rod", 1}}},
      {"PendulumPass", HandGrabRoot("PatternElement_Pendulum"), PassIt, {{"Arm/Rod", 1}}, {{"Arm/Rod", 0}, {"Rail"}}},
      {"RideEnds", RideRoot("PatternElement_Ride"), EndTheMove<PatternElement_Ride>, {{"Track"}}, {{"Glow"}}},
      {"RailRideEnds",
       RideRoot("PatternElement_RideColliders"),
       EndTheMove<PatternElement_Ride>,
       {{"Track"}},
       {{"Glow"}}},
      {"ObstacleRideEnds",
       RideRoot("PatternElement_RideObstacles"),
       EndTheMove<PatternElement_Ride>,
       {{"Track"}},
       {{"Glow"}}},
      {"LaneEnds", LaneRoot(), EndTheMove<PatternElement_StraightLane>, {{"Path"}}, {{"Glow"}, {"Board"}}},
  };
}

class PassedLookTest : public ElementScene {
protected:
  EnvironmentManager& AddEnvironment() {
    Json root = {{"name", "Environment"},
                 {"components", {{{"type", "EnvironmentManager"}, {"m_EnvironmentData", "Environments/Beach"}}}}};
    EnvironmentManager* environment = Make<EnvironmentManager>(root, Vec::Zero);
    EXPECT_NE(environment, nullptr);
    return *environment;
  }

  // Builds the case's element, with an element queued after it to hand on to.
  GameObject& Build(const PassedCase& testCase) {
    QueueIdleElement({0, 0, 60});
    GameObject* root = Template(std::string("Test/") + testCase.name, testCase.root)
                           .Instantiate(m_Driver.GetWorld(), {0, 0, 8}, Rot::Identity);
    EXPECT_NE(root, nullptr) << testCase.name;
    return *root;
  }

  static Material& MaterialAt(GameObject& root, const Slot& slot) {
    Transform* piece = root.GetTransform().Find(slot.path);
    EXPECT_NE(piece, nullptr) << slot.path;
    return *piece->GetGameObject().GetComponent<Renderer>()->GetMaterial(slot.index);
  }
};

TEST_F(PassedLookTest, EachKindRepaintsItsPiecesInTheEnvironmentsPassedColours) {
  EnvironmentManager& environment = AddEnvironment();
  const Color albedo = environment.GetPassedTileAlbedoColor();
  const Color emission = environment.GetPassedTileEmissionColor();
  // Read from the material asset and copied before the first repaint, so later changes to a piece
  // cannot shift the value compared against.
  const Color authored = Assets::Current().LoadData<Material>("Materials/TileBody")->GetColor("_Color");
  ASSERT_NE(albedo, authored);  // or a missing repaint would go unseen

  for (const PassedCase& c : Cases()) {
    // The rows share one test and one world, so the trace is what names the failing case.
    SCOPED_TRACE(c.name);
    GameObject& root = Build(c);
    c.reach(root, player());
    for (const Slot& slot : c.painted) {
      EXPECT_EQ(MaterialAt(root, slot).GetColor("_Color"), albedo) << slot.path << "[" << slot.index << "]";
      EXPECT_EQ(MaterialAt(root, slot).GetColor("_EmissionColor"), emission) << slot.path << "[" << slot.index << "]";
    }
    // Kept pieces are authored with the same material as the painted ones, so a repaint written
    // into the shared material would show here.
    for (const Slot& slot : c.kept)
      EXPECT_EQ(MaterialAt(root, slot).GetColor("_Color"), authored) << slot.path << "[" << slot.index << "]";
  }
}

TEST_F(PassedLookTest, WithoutAnEnvironmentEveryPieceKeepsItsAuthoredColours) {
  // Stops the test if a manager is already present, since the expectations below hold only without
  // one.
  ASSERT_EQ(EnvironmentManager::Instance(), nullptr);
  const Color authored = Assets::Current().LoadData<Material>("Materials/TileBody")->GetColor("_Color");
  for (const PassedCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    GameObject& root = Build(c);
    c.reach(root, player());
    for (const std::vector<Slot>* slots : {&c.painted, &c.kept})
      for (const Slot& slot : *slots)
        EXPECT_EQ(MaterialAt(root, slot).GetColor("_Color"), authored) << slot.path << "[" << slot.index << "]";
  }
}

// A slot the renderer does not have is an authoring slip: it is skipped
// rather than added to the renderer.
TEST_F(PassedLookTest, APendulumSlotPastTheRenderersMaterialsIsSkipped) {
  // Without a manager nothing is repainted, and the out-of-range slot would go untested.
  AddEnvironment();
  Json root = HandGrabRoot("PatternElement_Pendulum");
  // The rod has slots 0 and 1, so 5 is out of range; growing the list to fit it would give a count
  // of 6 instead of 2.
  root["components"][0]["m_PassRenderers"][0]["m_MatIndex"] = 5;
  // Build uses only the name and the root of the case. It does not call reach, so the pass is made
  // by the next line.
  GameObject& grab = Build({"PendulumSlotOutOfRange", root, PassIt, {}, {}});
  grab.GetComponent<PatternElement>()->Pass();
  EXPECT_EQ(grab.GetTransform().Find("Arm/Rod")->GetGameObject().GetComponent<Renderer>()->MaterialCount(), 2);
}

}  // namespace
}  // namespace element_test
