/*
 * Gives each object its id and the slot its handles share, clears that slot on destruction, and
 * passes requests to destroy living objects to the current runtime.
 */
#include "engine/Object.h"

#include "engine/Runtime.h"

namespace qel::engine {
namespace {
std::int64_t nextInstanceId = 1;
}

Object::Object() : id_(nextInstanceId++), slot_(std::make_shared<ObjectSlot>(ObjectSlot{this})) {}

Object::~Object()
{
    MarkDestroyed();
}

void Object::Destroy(Object* object)
{
    if (object && object->IsAlive())
        Runtime::Current().Destroy(*object);
}

void Object::DestroyImmediate(Object* object)
{
    if (object && object->IsAlive())
        Runtime::Current().DestroyImmediate(*object);
}

} // namespace qel::engine
