/*
 * Keeps one process-wide list of enabled colliders and answers ray casts by testing each live one
 * in turn. Raycast is built on RaycastAll, which works from the snapshot that Colliders takes.
 */
#include "engine/media/Physics.h"

#include <algorithm>

namespace qel::engine {
namespace {

// Handles, so that a collider freed without being disabled is skipped rather than reached.
std::vector<Ref<Collider>>& Enabled()
{
    static std::vector<Ref<Collider>> colliders;
    return colliders;
}

} // namespace

void Physics::Add(Collider& collider)
{
    // Removing first keeps a collider from being listed, and hit, twice; one added again moves to
    // the end.
    Remove(collider);
    Enabled().emplace_back(collider);
}

void Physics::Remove(Collider& collider)
{
    // Handles of freed colliders are swept out on the same pass.
    std::erase_if(Enabled(), [&](const Ref<Collider>& ref) { return ref.Get() == &collider || !ref; });
}

std::vector<Collider*> Physics::Colliders()
{
    std::vector<Collider*> live;
    for (const Ref<Collider>& ref : Enabled())
        if (Collider* collider = ref.Get())
            live.push_back(collider);
    return live;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance)
{
    std::vector<RaycastHit> hits;
    for (Collider* collider : Colliders()) {
        RaycastHit hit;
        if (collider->Raycast(ray, hit, maxDistance))
            hits.push_back(hit);
    }
    // Stable, so hits at equal distance stay in the order their colliders were enabled.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance)
{
    std::vector<RaycastHit> hits = RaycastAll(ray, maxDistance);
    if (hits.empty())
        return false;
    hit = hits.front();
    return true;
}

} // namespace qel::engine
