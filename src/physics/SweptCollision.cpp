/*
 * Box tests behind the tile map's collision answer. BoxesOverlap is the plain test at one
 * position, SweptBoxFractions works out per axis how far through the step two boxes meet, and
 * LeastFractionSide picks one side from the result. The fractions are only ever lowered, so the
 * caller's starting values act as the upper limit.
 */
#include "physics/SweptCollision.hpp"

#include <cmath>

namespace Vesk
{

bool BoxesOverlap(glm::vec2 centreA, glm::vec2 sizeA, glm::vec2 centreB, glm::vec2 sizeB)
{
    const glm::vec2 hA = sizeA / 2.0f, hB = sizeB / 2.0f;
    const bool apart = centreB.x - hB.x > centreA.x + hA.x || centreB.y - hB.y > centreA.y + hA.y ||
                       centreA.y - hA.y > centreB.y + hB.y || centreA.x - hA.x > centreB.x + hB.x;
    return !apart;
}

int SweptBoxFractions(glm::vec2 targetSize, glm::vec2 moverSize, glm::vec2 targetCentre, glm::vec2 moverPrevious,
                      glm::vec2 targetMotion, glm::vec2 moverMotion, CollisionResult& result)
{
    const glm::vec2 d = moverPrevious - targetCentre;
    // The sign bit decides, so a mover exactly level with the target (-0 included) counts as below/left.
    const glm::vec2 s(std::signbit(d.x) ? -1.0f : 1.0f, std::signbit(d.y) ? -1.0f : 1.0f);
    // The gap between facing edges is negative when the boxes already overlap on that axis. With
    // both heights 2, a mover 3 above the target and moving by -2, gap.y is 3 - 2 = 1, m.y is 2
    // and f.y is 0.5, stored in fraction 3.
    const glm::vec2 gap = d - s * (targetSize / 2.0f + moverSize / 2.0f);
    const glm::vec2 m = targetMotion - moverMotion;
    const glm::vec2 f(m.x != 0.0f ? gap.x / m.x : 1.0f, m.y != 0.0f ? gap.y / m.y : 1.0f);
    auto& fraction = result.fraction;

    const bool restingX = std::fabs(gap.x) < CollisionTolerance;
    const bool restingY = std::fabs(gap.y) < CollisionTolerance;
    if (restingX && std::fabs(m.x) < CollisionTolerance)
    {
        float& side = fraction[targetCentre.x > moverPrevious.x ? 1 : 2];
        if (side > 0.0f)
            side = 0.0f;
    }
    if (restingY && std::fabs(m.y) < CollisionTolerance)
    {
        float& side = fraction[targetCentre.y > moverPrevious.y ? 4 : 3];
        if (side > 0.0f)
            side = 0.0f;
    }

    // Starting at 1.5 instead gives gap.y -0.5 and f.y -0.25, which is rejected: a deep overlap at
    // the start is no new contact.
    const bool acceptedY = std::fabs(f.y) <= 1.0f && f.y >= -CollisionTolerance;
    if (restingX && restingY)
    {
        // Corner to corner: counted as a landing whichever way the mover goes vertically.
        if (f.y > 0.0f && acceptedY && f.y < fraction[3])
            fraction[3] = f.y;
    }
    else if (acceptedY)
    {
        float& side = fraction[m.y > 0.0f ? 3 : 4];
        if (f.y < side)
            side = f.y;
    }

    if (std::fabs(f.x) <= 1.0f && f.x >= -CollisionTolerance)
    {
        float& side = fraction[m.x > 0.0f ? 2 : 1];
        if (f.x < side)
            side = f.x;
    }

    result.side = 0;
    result.time = result.time < CollisionTolerance ? 0.0f : std::fmin(result.time, 1.0f);
    return 0;
}

int LeastFractionSide(const std::array<float, 5>& fraction)
{
    // Starting from side 3 with a strict comparison settles ties: {1, 0.2, 1, 0.2, 1} answers 3,
    // {1, 0.2, 0.2, 1, 1} answers 1.
    float best = fraction[3];
    int index = 3;
    for (int k = 0; k < 5; ++k)
    {
        if (fraction[k] < best)
        {
            best = fraction[k];
            index = k;
        }
    }
    return index;
}

} // namespace Vesk
