/*
 * Spins the object by a share of the frame time: at 90 degrees per second, a half-second frame
 * adds 45 degrees.
 */
#include "presentation/UIRotate.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace straddle {

STRADDLE_COMPONENT(UIRotate);

void UIRotate::Describe(Fields& fields) { fields.Field("m_Speed", m_Speed); }

void UIRotate::Update() { GetTransform().Rotate({0.0f, 0.0f, m_Speed * Time::DeltaTime()}); }

}  // namespace straddle
