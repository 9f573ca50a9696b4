// A bare object for tests that build components by hand: a Transform first, then the given components,
// each given the object as its owner the way loading does. The caller owns the object (Destroy it).
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "core/Component.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"

namespace Vesk::Test
{

// The Transform is at (x, y), w by h, turned by rotation radians, with its bounding radius computed as
// its Start does.
inline GameObject* PlacedObject(float x, float y, float w, float h, std::vector<Component*> more,
                                float rotation = 0.0f)
{
    auto* object = new GameObject;
    auto* transform =
        new Transform(nlohmann::json{{"X", x}, {"Y", y}, {"Width", w}, {"Height", h}, {"Rotation", rotation}});
    transform->ComputeBoundingRadius();
    more.insert(more.begin(), transform);
    for (Component* component : more)
    {
        object->components.push_back(component);
        component->SetOwner(object);
    }
    return object;
}

} // namespace Vesk::Test
