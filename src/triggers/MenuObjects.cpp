/*
 * Lookups and small setters that let the menu functions pass a FindInShownScene result straight
 * in: the lookups answer null for a null object, and the setters built on them then do nothing.
 * Resize and Place take a reference instead, so their callers must check TransformOf first.
 */
#include "triggers/MenuObjects.hpp"

#include "behaviours/ButtonBehavior.hpp"
#include "core/AudioCommand.hpp"
#include "core/GameObject.hpp"
#include "core/MessageData.hpp"
#include "core/Transform.hpp"
#include "render/SpriteSheet.hpp"

namespace Vesk::MenuObjects
{

SpriteSheet* SheetOf(GameObject* object)
{
    return object ? object->GetComponent<SpriteSheet>() : nullptr;
}

void EnableSheet(GameObject* object, bool enabled)
{
    if (SpriteSheet* sheet = SheetOf(object))
        sheet->SetEnabled(enabled);
}

ButtonBehavior* ButtonOf(GameObject* object) { return object ? object->GetComponent<ButtonBehavior>() : nullptr; }

void SelectOn(GameObject* object, bool on)
{
    if (ButtonBehavior* button = ButtonOf(object))
        button->Select(on);
}

Transform* TransformOf(GameObject* object)
{
    // The cast is unchecked and relies on each component of this family being a Transform.
    return object ? static_cast<Transform*>(object->FindComponent(Transform::Family())) : nullptr;
}

void Resize(Transform& transform, float width, float height)
{
    *transform.width = width;
    *transform.height = height;
    // Must follow both writes, since the half-diagonal comes from the new size: 6 by 8 gives 5.
    transform.ComputeBoundingRadius();
    transform.dirty = true;
}

void Place(Transform& transform, float x, float y)
{
    transform.position = {x, y};
    transform.dirty = true;
}

void StartEvent(const std::string& path) { SendAudio(AudioCommand::PlayEvent, path, -1.0f); }

void StopEvent(const std::string& path) { SendAudio(AudioCommand::StopEvent, path, -1.0f); }

} // namespace Vesk::MenuObjects
