/*
 * Both position queries end in Around, which draws from a single generator shared by the whole
 * process and seeded on first use. They differ only in whose world position is the centre. The
 * constructor and each public method begin with their hot-patch macro, ahead of their own work.
 */
#include "binding/QelSceneRoot.h"

#include <random>

namespace qel {
namespace {

std::mt19937& Generator()
{
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

engine::Vector3 Around(const engine::Vector3& centre, float range)
{
    // A range of 4 gives h = 2 and so offsets between -2 and 2. The range must not be negative,
    // since the distribution requires its lower bound not to exceed its upper one.
    const float h = range / 2;
    std::uniform_real_distribution<float> offset(-h, h);
    const float u1 = offset(Generator());
    const float u2 = offset(Generator());
    return {centre.x + u1, centre.y + u2, centre.z};
}

} // namespace

QelSceneRoot::QelSceneRoot() : QelBindingRoot(DerivedTag{})
{
    QEL_HOTFIX_CTOR(void());
}

engine::Transform* QelSceneRoot::GetChild(std::string name) const
{
    QEL_HOTFIX(GetChild, name);
    return get_transform().Find(name);
}

engine::Vector3 QelSceneRoot::GetRandomPos(float range) const
{
    // The cast picks one overload; the bare name GetRandomPos fits two methods and could not be
    // turned into a member pointer by itself.
    QEL_HOTFIX_AT((static_cast<engine::Vector3 (QelSceneRoot::*)(float) const>(&QelSceneRoot::GetRandomPos)), this, range);
    return Around(get_transform().get_position(), range);
}

engine::Vector3 QelSceneRoot::GetRandomPos(engine::Transform& transform, float range) const
{
    QEL_HOTFIX_AT((static_cast<engine::Vector3 (QelSceneRoot::*)(engine::Transform&, float) const>(&QelSceneRoot::GetRandomPos)),
                  this, transform, range);
    return Around(transform.get_position(), range);
}

} // namespace qel
