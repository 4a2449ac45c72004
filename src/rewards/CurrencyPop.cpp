/*
 * Places currency pickups along a path or at fixed spots, creating them through the IEconomy. The
 * base Awake fetches the economy and the bonus manager, so the Awake overrides call their base
 * before they roll or create. The path kinds share one walk in Start, which hands each position to
 * the virtual CreateCurrency; the spot kinds create straight from Awake, after one roll that
 * decides for the whole group.
 */
#include "rewards/CurrencyPop.h"

#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "rewards/BonusManager.h"
#include "rewards/IEconomy.h"

namespace straddle {

STRADDLE_COMPONENT(CurrencyPop_OnPath);
STRADDLE_COMPONENT(CurrencyPop_OnPathBothSides);
STRADDLE_COMPONENT(CurrencyPop_Spots);
STRADDLE_COMPONENT(CurrencyPop_SpotsBothSides);

// --- CurrencyPop --------------------------------------------------------------

void CurrencyPop::Awake() {
  m_Economy = IEconomy::Current();
  m_BonusManager = BonusManager::Instance();
}

bool CurrencyPop::RollCurrency(float proba) const {
  // The active bonus makes every roll succeed, even with a probability of 0.
  if (m_BonusManager && m_BonusManager->IsBonusActive("GoldenCharacter")) return true;
  return Random::Value() < proba;
}

// --- CurrencyPop_OnPath -------------------------------------------------------

void CurrencyPop_OnPath::AuthoredPath::Describe(Fields& fields) {
  // Emptied first, so points held from before cannot satisfy the count below.
  m_Points.clear();
  fields.Required("m_Points", m_Points);
  fields.Field("m_Loop", m_Loop);
  if (m_Points.size() < 2) fields.Fail(fields.Where("m_Points"), "needs at least two points");
}

void CurrencyPop_OnPath::Describe(Fields& fields) {
  fields.Required("m_Parent", m_Parent).Names();
  fields.Required("m_Path", m_Path);
  fields.Field("m_DistanceRange", m_DistanceRange);
  // The walk along the path advances by the offset.
  fields.Field("m_DistanceOffset", m_DistanceOffset).Positive();
}

Path CurrencyPop_OnPath::GetWorldPath() const {
  std::vector<Vector3> points;
  points.reserve(m_Path.m_Points.size());
  // The points are authored in this object's local space. Converting them first makes the path's
  // length, and so the spacing of the pickups, count in world units.
  for (const Vector3& point : m_Path.m_Points) points.push_back(GetTransform().TransformPoint(point));
  return Path(std::move(points), m_Path.m_Loop);
}

void CurrencyPop_OnPath::Start() {
  const Path path = GetWorldPath();
  const float length = path.Length();
  const float first = m_DistanceRange.x;
  // The range's upper value can only lengthen the walk. With a path of length 20, a range of (2,
  // 30) and an offset of 5, the distances are 2, 7, 12, 17, 22 and 27; on an open path the last
  // two land at 2 and 7.
  const float end = std::max(m_DistanceRange.y, length);
  if (end <= first) return;
  for (int i = 0;; ++i) {
    // Counted from the start, so that long paths gather no rounding drift.
    const float distance = first + static_cast<float>(i) * m_DistanceOffset;
    // The end itself is left out, so a loop walked once from 0 does not get a second pickup on its
    // starting point.
    if (distance >= end) break;
    // Past its end, an open path goes on from its start.
    const float along = (!m_Path.m_Loop && length > 0.0f && distance > length) ? std::fmod(distance, length) : distance;
    CreateCurrency(path.GetPointAtDistance(along), (distance - first) / (end - first));
  }
}

// The share of the walk, from 0 to just under 1, matters only to the override that shifts pickups
// sideways.
void CurrencyPop_OnPath::CreateCurrency(Vector3 position, float percent) {
  (void)percent;
  if (m_Economy) m_Economy->CreateCurrency(position, m_Parent);
}

// --- CurrencyPop_OnPathBothSides ----------------------------------------------

void CurrencyPop_OnPathBothSides::Describe(Fields& fields) {
  CurrencyPop_OnPath::Describe(fields);
  fields.Field("m_XOffsetRange", m_XOffsetRange);
  fields.Field("m_YOffset", m_YOffset);
  fields.Required("m_XCurves", m_XCurves).NotEmpty("needs at least one curve");
}

void CurrencyPop_OnPathBothSides::Awake() {
  CurrencyPop_OnPath::Awake();
  // Picked once, before Start walks the path, so all the pairs of this object follow the same
  // curve.
  m_XCurve = m_XCurves[Random::Range(0, static_cast<int>(m_XCurves.size()))];
}

void CurrencyPop_OnPathBothSides::CreateCurrency(Vector3 position, float percent) {
  if (!m_Economy) return;
  // The clamp keeps the shift inside the range even where the curve overshoots. A range of (1, 3)
  // with the curve at 0.5 shifts by 2.
  const float x = m_XOffsetRange.x + (m_XOffsetRange.y - m_XOffsetRange.x) * Mathf::Clamp01(m_XCurve.Evaluate(percent));
  const float y = position.y + m_YOffset;
  m_Economy->CreateCurrency(Vector3(position.x + x, y, position.z), m_Parent);
  // Mirrored about the world's x = 0, not about the path: a point at x 0.5 shifted by 2 gives
  // pickups at 2.5 and -2.5.
  m_Economy->CreateCurrency(Vector3(-(position.x + x), y, position.z), m_Parent);
}

// --- CurrencyPop_Spots --------------------------------------------------------

void CurrencyPop_Spots::Describe(Fields& fields) {
  fields.Required("m_Spots", m_Spots).EachNames();
  fields.Field("m_CurrencyProba", m_CurrencyProba);
}

void CurrencyPop_Spots::Awake() {
  CurrencyPop::Awake();
  if (!RollCurrency(m_CurrencyProba) || !m_Economy) return;
  const float y = GetTransform().Position().y;
  for (Transform* spot : m_Spots) {
    const Vector3 at = spot->Position();
    // A spot gives x, z and the parent; the height is this object's own, so the pickups lie level
    // wherever the spots sit.
    m_Economy->CreateCurrency(Vector3(at.x, y, at.z), spot);
  }
}

// --- CurrencyPop_SpotsBothSides -----------------------------------------------

void CurrencyPop_SpotsBothSides::Describe(Fields& fields) {
  fields.Required("m_Parent", m_Parent).Names();
  fields.Field("m_CurrencyProba", m_CurrencyProba);
  fields.Field("m_XOffsetRange", m_XOffsetRange);
}

void CurrencyPop_SpotsBothSides::Awake() {
  CurrencyPop::Awake();
  if (!RollCurrency(m_CurrencyProba)) return;
  // One draw serves both pickups, which keeps them symmetrical about x = 0. The parent supplies
  // only their height and z.
  const float x = Random::Range(m_XOffsetRange.x, m_XOffsetRange.y);
  if (!m_Economy) return;
  const Vector3 at = m_Parent->Position();
  m_Economy->CreateCurrency(Vector3(x, at.y, at.z), m_Parent);
  m_Economy->CreateCurrency(Vector3(-x, at.y, at.z), m_Parent);
}

}  // namespace straddle
