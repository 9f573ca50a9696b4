/*
 * Fills the component list directly and starts nothing, which is why the bounding radius is
 * computed by hand here. The vector is taken by value, so inserting the Transform leaves the
 * caller's list alone.
 */
#include "support/PlacedObject.hpp"

#include <nlohmann/json.hpp>

#include "core/Transform.hpp"

namespace Vesk::Test
{

GameObject* PlacedObject(float x, float y, float w, float h, std::vector<Component*> more, float rotation)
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
