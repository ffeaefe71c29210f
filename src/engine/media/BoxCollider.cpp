/*
 * Hands the base class a world-space box built afresh from the current transform.
 */
#include "engine/media/BoxCollider.h"

#include "engine/Transform.h"

namespace qel::engine {

ColliderShape BoxCollider::Shape() const
{
    return ColliderShape::Box(get_transform().LocalToWorldMatrix(), center, size);
}

} // namespace qel::engine
