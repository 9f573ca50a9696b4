/*
 * Holds a scene's objects, tile maps and archetypes from filling to teardown. Objects come in
 * through AddObject, Activate attaches and starts them, and the lookups walk the list from the
 * front, so list order decides which of two namesakes FindByName answers. SnapToTileMap builds on
 * those names: a placed tile is named after its cell, so looking that name up finds what already
 * stands there.
 */
#include "core/SceneBuffer.hpp"

#include "core/GameObject.hpp"
#include "core/MessageData.hpp"
#include "core/TileMap.hpp"
#include "core/Transform.hpp"

namespace Vesk
{

SceneBuffer::SceneBuffer() = default;

SceneBuffer::~SceneBuffer()
{
    // The listeners go first, so that OnPause is not called on a buffer whose objects are being
    // destroyed.
    listeners.Clear();
    Clear();
    ClearArchetypes();
}

void SceneBuffer::Activate()
{
    if (!pauseRegistered_)
    {
        listeners.Listen(MessageType::Pause, &SceneBuffer::OnPause);
        pauseRegistered_ = true;
    }
    for (GameObject* object : objects)
    {
        // Each object is attached and started before the next one's turn, so a Start cannot count
        // on objects later in the list being attached.
        object->AttachComponents();
        for (Component* component : object->components)
        {
            if (component->IsEnabled())
                component->Start();
        }
    }
}

void SceneBuffer::Clear()
{
    for (GameObject* object : objects)
        object->Destroy();
    for (TileMapRecord* record : tileMaps)
        delete record;
    // Swapping with an empty vector also gives back the list's memory, which clear() would keep.
    std::vector<GameObject*>().swap(objects);
    std::vector<TileMapRecord*>().swap(tileMaps);
    GameObject::ResetIdCounter();
}

void SceneBuffer::ClearArchetypes()
{
    for (GameObject* archetype : archetypes)
        archetype->Destroy();
    archetypes.clear();
}

bool SceneBuffer::AddObject(GameObject* object, bool attach)
{
    // Tested before anything is attached, so a refused object goes back unchanged.
    if (!object || object->Name().empty())
        return false;
    if (attach)
        object->AttachComponents();
    object->sceneBuffer = this;
    objects.push_back(object);
    return true;
}

GameObject* SceneBuffer::FindByName(const Hash_String& name) const
{
    for (GameObject* object : objects)
    {
        if (object->Name() == name)
            return object;
    }
    return nullptr;
}

std::vector<GameObject*> SceneBuffer::FindAllByTag(const Hash_String& tag) const
{
    std::vector<GameObject*> found;
    for (GameObject* object : objects)
    {
        if (object->Tag() == tag)
            found.push_back(object);
    }
    return found;
}

std::vector<GameObject*> SceneBuffer::FindAllByName(const Hash_String& name) const
{
    std::vector<GameObject*> found;
    for (GameObject* object : objects)
    {
        if (object->Name() == name)
            found.push_back(object);
    }
    if (found.empty())
        PostTrace("Could not find any objects with " + name.str() + " name.", 2);
    return found;
}

void SceneBuffer::SnapToTileMap(GameObject* object, float x, float y)
{
    if (!object)
        return;
    auto* transform = object->GetComponent<Transform>();
    if (!transform)
        return;
    TileMapRecord* map = nullptr;
    for (TileMapRecord* record : tileMaps)
    {
        if (record->archetype && record->archetype->Name() == object->ArchetypeName())
        {
            map = record;
            break;
        }
    }
    if (!map)
    {
        transform->position = {x, y};
        *transform->x = x;
        *transform->y = y;
        transform->dirty = true;
        return;
    }
    // The position is the tile size times the cell index: width 2 and column 3 give x = 6. The
    // name below takes the negated yIndex, so yIndex -4 becomes 4 in the name.
    const TileCell cell = CellOf(x, y, map->Width(), map->Height());
    transform->position = {map->Width() * static_cast<float>(cell.column),
                           map->Height() * static_cast<float>(cell.yIndex)};
    transform->dirty = true;
    const Hash_String& archetypeName = map->archetype->Name();
    const Hash_String tileName(TileName(archetypeName.str(), cell.column, -cell.yIndex));
    // Renamed for the moment so that the object does not find itself on the cell.
    object->SetName(archetypeName);
    // A free cell makes FindAllByName post its level-2 trace. Occupants are only marked here and
    // stay in the list.
    for (GameObject* occupant : FindAllByName(tileName))
        occupant->dead = true;
    object->SetName(tileName);
    object->SetArchetypeName(archetypeName);
    object->tileMap = map;
}

void SceneBuffer::OnPause(MessageData* message, void* owner)
{
    if (message->type != MessageType::Pause)
        return;
    auto* buffer = static_cast<SceneBuffer*>(owner);
    // Messages with paused true, true, false, false send pause, pause, resume and then nothing.
    if (static_cast<PauseMessageData*>(message)->paused)
    {
        buffer->paused = true;
        SendAudio(AudioCommand::PauseEvent, "event:/SFX/enemy/Whispers", -1.0f);
    }
    else if (buffer->paused)
    {
        buffer->paused = false;
        SendAudio(AudioCommand::ResumeEvent, "event:/SFX/enemy/Whispers", -1.0f);
    }
}

} // namespace Vesk
