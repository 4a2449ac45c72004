#pragma once
// CurrencyPop: the pickup layouts a pattern carries. None is a pickup itself:
// each asks the economy to create pickups (IEconomy::CreateCurrency),
// which picks the normal or golden template and starts them.
//
//   CurrencyPop                  base: looks up the economy and the
//                                bonus manager at creation
//   CurrencyPop_OnPath           on the scene's first frame, one pickup every
//                                m_DistanceOffset along m_Path, from
//                                m_DistanceRange.x to the larger of
//                                m_DistanceRange.y and the path's length
//                                (distances past the end go on from its start)
//   CurrencyPop_OnPathBothSides  the same in mirrored pairs: each point moved
//                                across by an offset that one of m_XCurves
//                                (picked at creation) gives along the run, then
//                                mirrored across the centre line x = 0
//   CurrencyPop_Spots            at creation, with the chance m_CurrencyProba
//                                (always with "GoldenCharacter"): one pickup
//                                per spot, at the spot's x and z and this
//                                layout's height, or none at all
//   CurrencyPop_SpotsBothSides   the same chance: one mirrored pair at a
//                                random x within m_XOffsetRange, at m_Parent
//
// Random draws come from the shared generator in creation order, so a level
// lays out the same pickups each time it is played.

#include <vector>

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Path.h"
#include "framework/Straddle.h"

namespace engine {
class Transform;
}

namespace straddle {

class BonusManager;
class IEconomy;

class CurrencyPop : public Component {
public:
  static constexpr float c_DefaultCurrencyProba = 0.25f;

  void Awake() override;
  void Start() override {}

  IEconomy* m_Economy = nullptr;
  BonusManager* m_BonusManager = nullptr;

protected:
  // The chance rule of the spot layouts: drawn unless the golden bonus is on.
  bool RollCurrency(float proba) const;
};

class CurrencyPop_OnPath : public CurrencyPop {
public:
  // Points (at least two) in the layout's own space.
  struct AuthoredPath {
    std::vector<Vector3> m_Points;
    bool m_Loop = false;
    void Describe(Fields& fields);
  };

  void Describe(Fields& fields) override;
  void Start() override;

  virtual void CreateCurrency(Vector3 position, float percent);
  // m_Path in world space, as the layout stands now.
  Path GetWorldPath() const;

  // --- Authored ---
  Transform* m_Parent = nullptr;  // the pickups hang under it
  AuthoredPath m_Path;
  Vector2 m_DistanceRange{0.0f};  // first distance (x), end distance (y)
  float m_DistanceOffset = 1.0f;  // spacing along the path; above 0
};

class CurrencyPop_OnPathBothSides : public CurrencyPop_OnPath {
public:
  void Describe(Fields& fields) override;
  void Awake() override;

  void CreateCurrency(Vector3 position, float percent) override;

  // --- Authored ---
  Vector2 m_XOffsetRange{0.0f};
  float m_YOffset = 0.0f;
  std::vector<AnimationCurve> m_XCurves;  // not empty

  // --- Run time ---
  AnimationCurve m_XCurve;  // the one picked at creation
};

class CurrencyPop_Spots : public CurrencyPop {
public:
  void Describe(Fields& fields) override;
  void Awake() override;

  // --- Authored ---
  std::vector<Transform*> m_Spots;
  float m_CurrencyProba = c_DefaultCurrencyProba;
};

class CurrencyPop_SpotsBothSides : public CurrencyPop {
public:
  void Describe(Fields& fields) override;
  void Awake() override;

  // --- Authored ---
  Transform* m_Parent = nullptr;
  float m_CurrencyProba = c_DefaultCurrencyProba;
  Vector2 m_XOffsetRange{0.0f};
};

}  // namespace straddle
