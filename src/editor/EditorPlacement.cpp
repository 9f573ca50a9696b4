/*
 * Works out where an object that follows the cursor belongs, moves it there and puts copies of
 * templates into a scene. Stamping builds on adding, so a copy is started and snapped only once
 * the scene has accepted it.
 */
#include "editor/EditorPlacement.hpp"

#include "core/GameObject.hpp"
#include "core/SceneBuffer.hpp"
#include "core/Transform.hpp"
#include "core/WindowSystem.hpp"
#include "render/ManagerCamera.hpp"
#include "render/SpriteSheet.hpp"

namespace Vesk
{

glm::vec2 PlacementTarget(const GameObject& object)
{
    const auto* sheet = object.GetComponent<SpriteSheet>();
    if (sheet && sheet->layer->value == DrawLayer::HUD)
    {
        const glm::vec2 cursor = CursorScreenPosition();
        // In a 1280 by 720 window a cursor at (100, 50) becomes (-540, 310): taking y from the
        // half height turns the axis upwards.
        return {cursor.x - static_cast<float>(ScreenWidth() / 2), static_cast<float>(ScreenHeight() / 2) - cursor.y};
    }
    return CursorWorldPosition();
}

void PlaceTransform(Transform& transform, glm::vec2 point)
{
    // The live position and the stored X and Y are written together so that they agree.
    transform.position = point;
    *transform.x = point.x;
    *transform.y = point.y;
    transform.dirty = true;
}

GameObject* AddCopy(SceneBuffer& scene, const GameObject& templateObject)
{
    auto* copy = new GameObject(templateObject);
    if (!scene.AddObject(copy, true))
    {
        // Outside the scene nothing would ever update, draw, save or delete it.
        copy->Destroy();
        return nullptr;
    }
    return copy;
}

GameObject* StampCopy(SceneBuffer& scene, const GameObject& templateObject, glm::vec2 point)
{
    GameObject* stamp = AddCopy(scene, templateObject);
    if (!stamp)
        return nullptr;
    stamp->Start();
    scene.SnapToTileMap(stamp, point.x, point.y);
    return stamp;
}

bool Usable(const GameObject* object) { return object && !object->dead; }

} // namespace Vesk
