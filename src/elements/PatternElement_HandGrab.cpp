/*
 * Carries the player along an authored curve by chaining callbacks: Play starts the leap, its
 * completion starts the ride, and the ride's completion hands the player on. The world-space path
 * built in Play is shared by the leap and the ride. OnMove and OnMoveEnded are virtual, so a
 * derived grab can change the ride while keeping this chain.
 */
#include "elements/PatternElement_HandGrab.h"

#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Render.h"
#include "engine/Transform.h"
#include "player/IElementQueue.h"
#include "player/Player.h"
#include "presentation/SoundManager.h"
#include "presentation/Speedlines.h"

namespace straddle {

STRADDLE_COMPONENT(PatternElement_HandGrab);

void PatternElement_HandGrab::AuthoredPath::Describe(Fields& fields) {
  // A path is authored whole: an override of it replaces every point and up.
  m_Points.clear();
  // Ups left from an earlier read would outlive an override that gives only points, and with a
  // different point count they would fail the check below.
  m_Ups.clear();
  fields.Required("m_Points", m_Points);
  fields.Field("m_Ups", m_Ups);
  if (!m_Ups.empty() && m_Ups.size() != m_Points.size())
    fields.Fail(fields.Where("m_Ups"), "needs one up per point, or none");
}

void PatternElement_HandGrab::Describe(Fields& fields) {
  PatternElement::Describe(fields);
  fields.Field("m_HandOffset", m_HandOffset);
  // The leap divides its progress by the distance covered at this speed: 0 never arrives.
  fields.Field("m_JumpSpeed", m_JumpSpeed).Positive();
  fields.Field("m_Path", m_Path);
  fields.Field("m_PathRenderers", m_PathRenderers).EachNames("renderer");
  // Checked on the values, not the keys: an override sets only what it changes.
  if (m_Path.m_Points.size() < 2) fields.Fail(fields.Where("m_Path"), "needs at least two points");
}

void PatternElement_HandGrab::Awake() {
  PatternElement::Awake();
  m_Speedlines = Speedlines::Instance();
  m_PassedLook.Build({&m_PathRenderers});
}

Path PatternElement_HandGrab::GetWorldPath() const {
  const Transform& transform = GetTransform();
  std::vector<Vector3> points;
  std::vector<Vector3> ups;
  for (size_t i = 0; i < m_Path.m_Points.size(); ++i) {
    points.push_back(transform.TransformPoint(m_Path.m_Points[i]));
    // The default right is a local direction as well, so it goes through the transform and turns
    // with the element. Indexing the ups by i relies on Describe having accepted only none or one
    // per point.
    ups.push_back(transform.TransformDirection(m_Path.m_Ups.empty() ? Vec::Right : m_Path.m_Ups[i]));
  }
  return Path(std::move(points), false, std::move(ups));
}

void PatternElement_HandGrab::Play(Player* player) {
  m_Player = player;
  // Built before the leap and kept in a member, so the ride in OnJumpEnded follows the very curve
  // the leap aimed at.
  m_WorldPath = GetWorldPath();
  m_Player->JumpHandGrab(m_WorldPath, m_JumpSpeed, m_HandOffset,
                         [this](Vector3 footPos, float jumpHeight) { OnJumpEnded(footPos, jumpHeight); });
}

void PatternElement_HandGrab::OnJumpEnded(Vector3 footPos, float jumpHeight) {
  (void)footPos;
  (void)jumpHeight;
  // The sound and the speed lines begun here are not ended by OnMoveEnded; they run until Pass
  // stops them.
  if (m_SoundManager) m_SoundManager->PlayAutomatic();
  if (m_Speedlines) m_Speedlines->Play();
  m_Player->MoveHandGrab(
      m_WorldPath, true, [this](Vector3 pos) { OnMove(pos); }, [this](Vector3 pos) { OnMoveEnded(pos); });
}

void PatternElement_HandGrab::Pass() {
  if (m_SoundManager) m_SoundManager->Stop();
  if (m_Speedlines) m_Speedlines->Stop();
}

void PatternElement_HandGrab::OnMove(Vector3 pos) { (void)pos; }

void PatternElement_HandGrab::OnMoveEnded(Vector3 footPos) {
  (void)footPos;
  m_PassedLook.PaintPassed();
  // Letting go comes before the hand-over, because the next element starts a new movement on the
  // same player.
  m_Player->FinishHandGrab();
  m_Player->GoToNextElement();
}

bool PatternElement_HandGrab::BotFootTarget(const Player& player, bool miss, float& footX) const {
  const IElementQueue* queue = IElementQueue::Current();
  if (!queue) return false;
  // The walk ends at the first null entry. With a queue of hand grab, hand grab, tile row, it
  // skips the two grabs and returns the row's answer; if no other element is queued, footX stays
  // unwritten.
  for (size_t i = 0; PlayableElement* queued = queue->QueuedElement(i); ++i) {
    const PatternElement* next = queued->As<PatternElement>();
    if (next && !next->Is<PatternElement_HandGrab>()) return next->BotFootTarget(player, miss, footX);
  }
  return false;
}

}  // namespace straddle
