#pragma once

#include <glm/vec2.hpp>

#include "core/Hash_String.hpp"

namespace Vesk
{

// What the camera reads of a followed object's body to lead it: the velocity the physics step moves it
// with. The rigid body implements it; the camera asks the object's first component of the "RigidBody"
// family. Main thread only.
class MovingBody
{
public:
    // The family of the components that may implement it.
    static const Hash_String& Family()
    {
        static const Hash_String family("RigidBody");
        return family;
    }

    // World units per second.
    virtual glm::vec2 Velocity() const = 0;

protected:
    ~MovingBody() = default;
};

} // namespace Vesk
