/*
 * Measures the distance between two objects and paces the activations of a cause while its
 * condition holds. The caller decides whether the measured distance satisfies the condition, then
 * calls Fire.
 */
#include "triggers/DistanceRule.hpp"

#include <cmath>

#include "core/Cause.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"

namespace Vesk
{
namespace
{

Transform* RefreshedTransform(GameObject& object)
{
    auto* transform = dynamic_cast<Transform*>(object.FindComponent(Transform::Family()));
    // A dirty transform's matrix lags behind its values, so measuring without this could use an
    // old position.
    if (transform && transform->dirty)
        transform->UpdateMatrix();
    return transform;
}

} // namespace

bool MeasureDistance(GameObject& from, GameObject& to, float& distance)
{
    Transform* a = RefreshedTransform(from);
    Transform* b = RefreshedTransform(to);
    if (!a || !b)
        return false;
    const glm::vec2 d = b->WorldPosition() - a->WorldPosition();
    distance = std::sqrt(d.x * d.x + d.y * d.y);
    return true;
}

bool DistanceFiring::Fire(Cause& cause, float dt)
{
    bool activated = false;
    if (countdown == -1.0f)
    {
        cause.ActivateTarget();
        activated = true;
    }
    else
    {
        // With "Timer" 0.5 and steps of 0.2 the countdown goes 0.3, 0.1, -0.1: the third update
        // activates and reloads 0.5, dropping the overshoot.
        countdown -= dt;
        if (countdown <= 0.0f)
        {
            cause.ActivateTarget();
            countdown = *cause.timer;
            activated = true;
        }
    }
    if (*cause.doOnce)
        latch = true;
    return activated;
}

} // namespace Vesk
