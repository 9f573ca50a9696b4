#pragma once

#include <array>

namespace Vesk
{

class GameObject;

// The outcome of one collision test. fraction[k] is the part of the step's motion after which the mover
// meets the other box: 1 moving +x (the other's left face), 2 moving -x (its right face), 3 moving -y
// (landing on its top), 4 moving +y (its bottom); entry 0 is never written by the tests. side, time and
// slide are derived by the physics step: the side hit first, the part of the motion the mover keeps, and
// the part of the rest it may still use along the other axis.
struct CollisionResult
{
    bool hit = false;
    std::array<float, 5> fraction{1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    int side = 0;
    float time = 1.0f;
    float slide = 1.0f;
};

// What Collider::Collide and Collider::Detect answer: the tested collider's owner (self), the mover's owner
// (other), the side (0 as returned; the physics step sets it) and the result.
struct CollisionData
{
    GameObject* self = nullptr;
    GameObject* other = nullptr;
    int side = 0;
    CollisionResult result;
};

} // namespace Vesk
