/*
 * Registers the component type and binds its template list to the authored field m_Prefabs.
 */
#include "elements/SidePathPopulate.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Template.h"

namespace straddle {

STRADDLE_COMPONENT(SidePathPopulate);

void SidePathPopulate::Describe(Fields& fields) { fields.Field("m_Prefabs", m_Prefabs); }

}  // namespace straddle
