#pragma once
// MainCamera: drives the scene's one camera.
//
// Every frame, after the frame's movement, it frames the player with the
// offset and angles of the current phase: fixed in the menu, the shop and the
// game, eased towards the end framing in SUCCESS, held in CHEST, and frozen
// where it is after FAILURE. Across and along the run it follows the player
// exactly; vertically it eases towards m_TargetHeight, the height of the last
// element the player left, so single jumps do not shake it.
//
// The moves between the menu and the shop are routines that suspend the
// framing and change the phase only once the camera has arrived.

#include <functional>

#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "framework/GamePhase.h"
#include "framework/SingletonMB.h"

namespace engine {
class Camera;
}

namespace straddle {

class CurrencyBlaster;
class FSMManager;
class IPlayerBody;

class MainCamera : public SingletonMB<MainCamera> {
public:
  // How fast the base height follows m_TargetHeight, per second.
  static constexpr float c_HeightLerpSpeed = 2.5f;
  // How fast the framing eases towards the end framing in SUCCESS, per second.
  static constexpr float c_EndLerpSpeed = 2.0f;

  // --- Authored ---
  Camera* m_Camera = nullptr;
  CurrencyBlaster* m_CurrencyBlaster = nullptr;  // on a child of the camera
  float m_TransitionDuration = 1.0f;
  AnimationCurve m_TransitionCurve;
  Vector3 m_MainMenuOffset{0.0f};
  Vector3 m_MainMenuRot{0.0f};  // Euler angles, degrees
  Vector3 m_ShopOffset{0.0f};
  Vector3 m_ShopRot{0.0f};
  Vector3 m_InGameOffset{0.0f};
  Vector3 m_InGameRot{0.0f};
  Vector3 m_EndOffset{0.0f};
  Vector3 m_EndRot{0.0f};

  // --- Run time ---
  bool m_HasTransition = false;
  Ref<Component> m_Player;  // the character's root component
  Vector3 m_PosOffset{0.0f};
  Vector3 m_Rot{0.0f};
  FSMManager* m_FSMManager = nullptr;
  float m_StartFOV = 60.0f;  // the authored vertical field of view, for a 9:16 screen
  float m_FOV = 60.0f;       // the eased field of view at 9:16; taller screens widen it (WidthFittedFOV)
  float m_FOVFactor = 1.0f;
  float m_FOVLerpSpeed = 1.0f;
  float m_Height = 0.0f;
  float m_TargetHeight = 0.0f;  // written by the player as it leaves each element

  void Describe(Fields& fields) override;
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // --- Phase moves ---
  void MainMenuToShop();
  void ShopToMainMenu();
  void InGameToSuccess();
  Routine Transition(Vector3 fromOffset, Vector3 toOffset, Vector3 fromRot, Vector3 toRot, GamePhase gamePhase);

  // The screen shape the authored framings were made for, width over height.
  static constexpr float c_AuthoredAspect = 9.0f / 16.0f;
  // The vertical field of view that shows, on a screen of aspect width over
  // height, what fov shows across a 9:16 one: a taller phone sees as much of
  // the track's width (the chests, the side tiles) and more above and below.
  // Wider screens keep fov.
  static float WidthFittedFOV(float fov, float aspect);

  // --- Requests ---
  // The field of view eases towards factor times the start value at rate lerpSpeed.
  void SetFOVFactor(float factor, float lerpSpeed);
  void SetHeight(float height);
  // Plays the currency burst of amount coins; onEnded runs once they arrived.
  void BlastCurrency(int amount, std::function<void()> onEnded);

  // The level replaced the player.
  void OnPlayerChanged(IPlayerBody* newPlayer);

private:
  // Chooses m_PosOffset and m_Rot for the phase; false when the camera must
  // stay exactly where it is.
  bool UpdateFraming(GamePhase phase);
  void FollowPlayer();
  void UpdateFieldOfView();
};

}  // namespace straddle
