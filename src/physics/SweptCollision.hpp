#pragma once

#include <array>

#include <glm/vec2.hpp>

#include "physics/CollisionData.hpp"

namespace Vesk
{

// The tolerance of the swept tests: resting contact, the corner case and the smallest negative fraction
// accepted.
inline constexpr float CollisionTolerance = 1e-4f;

// Whether two boxes (centre and size, y up) overlap; touching edges count as overlapping.
bool BoxesOverlap(glm::vec2 centreA, glm::vec2 sizeA, glm::vec2 centreB, glm::vec2 sizeB);

// Lowers the fractions of `result` at which a mover, leaving `moverPrevious` with `moverMotion` this
// step, meets a target box centred at `targetCentre` that moves by `targetMotion`; resting contacts give
// fraction 0 on their side. Sets result.side to 0 and keeps result.time within [0, 1] (below the
// tolerance it becomes 0). Answers 0.
int SweptBoxFractions(glm::vec2 targetSize, glm::vec2 moverSize, glm::vec2 targetCentre, glm::vec2 moverPrevious,
                      glm::vec2 targetMotion, glm::vec2 moverMotion, CollisionResult& result);

// The side (0 to 4) whose fraction is least. Fraction 3 (landing) wins every tie it takes part in;
// otherwise the lowest index among the least values wins, so equal fractions answer 3.
int LeastFractionSide(const std::array<float, 5>& fraction);

} // namespace Vesk
