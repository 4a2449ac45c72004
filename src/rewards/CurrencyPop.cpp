/*
 * Places pickups by asking the level manager to create them, either along a path or at fixed
 * spots. The shared base looks both managers up in Awake, so an overriding Awake has to call it
 * before it rolls or creates. Spot layouts place their pickups during Awake, while path layouts
 * wait for Start and pass each point to the virtual CreateCurrency, which the two-sided variant
 * overrides to make pairs. A missing level manager leaves a layout empty rather than failing.
 */
#include "rewards/CurrencyPop.h"

#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "level/GameManager.h"
#include "rewards/BonusManager.h"

namespace straddle {

STRADDLE_COMPONENT(CurrencyPop_OnPath);
STRADDLE_COMPONENT(CurrencyPop_OnPathBothSides);
STRADDLE_COMPONENT(CurrencyPop_Spots);
STRADDLE_COMPONENT(CurrencyPop_SpotsBothSides);

namespace {

// Checks the entries as well as the list, so a null is reported with its index: a null third entry
// is named with "[2]".
template <class T>
void RequireAllPresent(Fields& _Fields, const char* _Name, std::vector<T*>& _Values) {
  _Fields.Required(_Name, _Values);
  for (size_t i = 0; i < _Values.size(); ++i)
    if (!_Values[i]) _Fields.Fail(_Fields.Where(_Name) + "[" + std::to_string(i) + "]", "must name an object");
}

void RequirePresent(Fields& _Fields, const char* _Name, Transform*& _Value) {
  _Fields.Required(_Name, _Value);
  if (!_Value) _Fields.Fail(_Fields.Where(_Name), "must name an object");
}

}  // namespace

// --- CurrencyPop --------------------------------------------------------------

void CurrencyPop::Awake() {
  m_GameManager = GameManager::Instance();
  m_BonusManager = BonusManager::Instance();
}

bool CurrencyPop::RollCurrency(float _Proba) const {
  // With the bonus on, this returns before drawing, so the shared generator does not advance and
  // later draws shift accordingly.
  if (m_BonusManager && m_BonusManager->IsBonusActive("GoldenCharacter")) return true;
  return Random::Value() < _Proba;
}

// --- CurrencyPop_OnPath -------------------------------------------------------

void CurrencyPop_OnPath::AuthoredPath::Describe(Fields& _Fields) {
  // Emptied first, so the count check below cannot be satisfied by points held from before.
  m_Points.clear();
  _Fields.Required("m_Points", m_Points);
  _Fields.Field("m_Loop", m_Loop);
  if (m_Points.size() < 2) _Fields.Fail(_Fields.Where("m_Points"), "needs at least two points");
}

void CurrencyPop_OnPath::Describe(Fields& _Fields) {
  RequirePresent(_Fields, "m_Parent", m_Parent);
  _Fields.Required("m_Path", m_Path);
  _Fields.Field("m_DistanceRange", m_DistanceRange);
  _Fields.Field("m_DistanceOffset", m_DistanceOffset);
  // The walk along the path advances by the offset.
  if (!(m_DistanceOffset > 0.0f)) _Fields.Fail(_Fields.Where("m_DistanceOffset"), "must be above 0");
}

Path CurrencyPop_OnPath::GetWorldPath() const {
  std::vector<Vector3> points;
  points.reserve(m_Path.m_Points.size());
  // Points are converted before the Path is built, so its length and the spacing along it are
  // measured in world space.
  for (const Vector3& point : m_Path.m_Points) points.push_back(GetTransform().TransformPoint(point));
  return Path(std::move(points), m_Path.m_Loop);
}

void CurrencyPop_OnPath::Start() {
  const Path path = GetWorldPath();
  const float length = path.Length();
  const float first = m_DistanceRange.x;
  const float end = std::max(m_DistanceRange.y, length);
  // Nothing to place on an empty run; this also keeps the divisor end - first above zero in the
  // loop.
  if (end <= first) return;
  for (int i = 0;; ++i) {
    // Counted from the start, so that long paths gather no rounding drift.
    const float distance = first + static_cast<float>(i) * m_DistanceOffset;
    // The end itself is excluded. From 0 to 10 with an offset of 3, pickups fall at 0, 3, 6 and 9;
    // on a loop this avoids doubling the one at the start.
    if (distance >= end) break;
    // Past its end, an open path goes on from its start.
    const float along = (!m_Path.m_Loop && length > 0.0f && distance > length) ? std::fmod(distance, length) : distance;
    // The share of the run uses the unwrapped distance, so it keeps rising when the position
    // wraps. On an open path of length 10 with the range ending at 16, distance 12 lands at 2 but
    // reports 0.75.
    CreateCurrency(path.GetPointAtDistance(along), (distance - first) / (end - first));
  }
}

void CurrencyPop_OnPath::CreateCurrency(Vector3 _Position, float _Percent) {
  (void)_Percent;
  if (m_GameManager) m_GameManager->CreateCurrency(_Position, m_Parent);
}

// --- CurrencyPop_OnPathBothSides ----------------------------------------------

void CurrencyPop_OnPathBothSides::Describe(Fields& _Fields) {
  CurrencyPop_OnPath::Describe(_Fields);
  _Fields.Field("m_XOffsetRange", m_XOffsetRange);
  _Fields.Field("m_YOffset", m_YOffset);
  _Fields.Required("m_XCurves", m_XCurves);
  if (m_XCurves.empty()) _Fields.Fail(_Fields.Where("m_XCurves"), "needs at least one curve");
}

void CurrencyPop_OnPathBothSides::Awake() {
  CurrencyPop_OnPath::Awake();
  // Needs at least one curve, which Describe demands; an empty list has no valid index.
  m_XCurve = m_XCurves[Random::Range(0, static_cast<int>(m_XCurves.size()))];
}

void CurrencyPop_OnPathBothSides::CreateCurrency(Vector3 _Position, float _Percent) {
  if (!m_GameManager) return;
  // Clamping keeps the offset inside the range even if the curve overshoots: a range of 1 to 3 and
  // a curve value of 0.5 give 2.
  const float x = m_XOffsetRange.x + (m_XOffsetRange.y - m_XOffsetRange.x) * Mathf::Clamp01(m_XCurve.Evaluate(_Percent));
  const float y = _Position.y + m_YOffset;
  m_GameManager->CreateCurrency(Vector3(_Position.x + x, y, _Position.z), m_Parent);
  // The whole sum is negated, not just the offset: a point at x = 1 with offset 2 gives pickups at
  // 3 and -3.
  m_GameManager->CreateCurrency(Vector3(-(_Position.x + x), y, _Position.z), m_Parent);
}

// --- CurrencyPop_Spots --------------------------------------------------------

void CurrencyPop_Spots::Describe(Fields& _Fields) {
  RequireAllPresent(_Fields, "m_Spots", m_Spots);
  _Fields.Field("m_CurrencyProba", m_CurrencyProba);
}

void CurrencyPop_Spots::Awake() {
  CurrencyPop::Awake();
  if (!RollCurrency(m_CurrencyProba) || !m_GameManager) return;
  const float y = GetTransform().Position().y;
  for (Transform* spot : m_Spots) {
    const Vector3 at = spot->Position();
    // Each pickup is parented to its own spot, unlike the other layouts, which share one parent.
    m_GameManager->CreateCurrency(Vector3(at.x, y, at.z), spot);
  }
}

// --- CurrencyPop_SpotsBothSides -----------------------------------------------

void CurrencyPop_SpotsBothSides::Describe(Fields& _Fields) {
  RequirePresent(_Fields, "m_Parent", m_Parent);
  _Fields.Field("m_CurrencyProba", m_CurrencyProba);
  _Fields.Field("m_XOffsetRange", m_XOffsetRange);
}

void CurrencyPop_SpotsBothSides::Awake() {
  CurrencyPop::Awake();
  if (!RollCurrency(m_CurrencyProba)) return;
  // Drawn before the manager check, so the generator advances equally whether or not a level
  // manager exists.
  const float x = Random::Range(m_XOffsetRange.x, m_XOffsetRange.y);
  if (!m_GameManager) return;
  const Vector3 at = m_Parent->Position();
  m_GameManager->CreateCurrency(Vector3(x, at.y, at.z), m_Parent);
  m_GameManager->CreateCurrency(Vector3(-x, at.y, at.z), m_Parent);
}

}  // namespace straddle
