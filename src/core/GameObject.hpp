#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/BlockPool.hpp"
#include "core/Component.hpp"
#include "core/Hash_String.hpp"
#include "core/PropertyTable.hpp"

namespace Vesk
{

class SceneBuffer;
class TileMapRecord;

enum class GameObjectKey
{
    Name,
    Tag,
    Archetype,
    EditorType,
    Override
};

// An object copies its set for every object of a level.
template <> inline constexpr std::size_t PropertyInlineBytes<GameObjectKey> = 256;

// One thing in a level: a named, tagged, ordered list of owned components with a few flags. The
// component order is the order of start, update, draw and every lookup. Objects live in a SceneBuffer,
// which owns them; other parts keep copies of the shared alive flag as weak handles. Objects are deleted
// only through Destroy.
//
// Threads: the loading task builds the objects of the level being loaded; the main thread touches them
// only after the task has finished. Objects and their alive flags come from block pools (BlockPool.hpp).
class GameObject : public PooledNew<GameObject>
{
public:
    // The next id, all flags false, a new alive flag, default properties, no components.
    GameObject();
    // A copy: the next id, flags false, the other's properties and a clone of each of its components.
    // A copy of an archetype (whose own "Archetype" is the empty text) names it as its "Archetype".
    // Nothing is announced or started.
    GameObject(const GameObject& other);
    // An archetype from its full form: properties read from the object, then one component per member
    // named like a registered component type (an array member gives one per element), in the registry's
    // order. Exception-safe: on a throw the components made so far are deleted and the error propagates.
    explicit GameObject(const nlohmann::json& fullForm);
    // A level object from its archetype and its differences (the override form). Exception-safe.
    GameObject(const GameObject& archetypeObject, const nlohmann::json& overrides);
    GameObject& operator=(const GameObject&) = delete;

    // "Name" and "Tag" (no text), "Archetype" (no text), "EditorType" (a list of {"Type"}), "Override" false.
    static const PropertyTable<GameObjectKey>& Table();
    // Restarts object ids at 0 (when a scene buffer is cleared).
    static void ResetIdCounter();

    // The override form against the archetype, or the full form when the archetype is null.
    virtual nlohmann::json Serialize(const GameObject* archetypeObject) const;
    // The full form: every property and every component (several of one type as an array, every
    // ActionLogic in the "ActionLogic" array).
    void SerializeFull(nlohmann::json& out) const;
    // The components of a level object: one per archetype component, each a clone or the archetype's
    // component read with the level's differences; then components of types the archetype lacks; then the
    // level's own ActionLogic components, which replace the archetype's when listed.
    void CopyArchetypeComponents(const ComponentList& archetypeComponents, const nlohmann::json& overrides);

    // started := true, then Start of every enabled component.
    void Start();
    // started := true; unless an archetype, sends one attach message per component at once.
    void AttachComponents();
    // Appends the component and makes this object its owner (and the owner of it from then on). Unless
    // the object is an archetype, the attach message is posted and the component started at once. A null
    // component posts the trace "Component added pointed to NULL." (level 2).
    void AddComponent(Component* component);
    // Replaces the first component of the same family and type with a clone of the given one (added at
    // the end); the given one stays the caller's. The replaced component is deleted after the next bus
    // update, once no queued message can name it.
    void ReplaceComponent(const Component* component);
    // Deletes every component and empties the list.
    void DeleteComponents();
    // Deletes the components, clears the alive flag and frees the object.
    void Destroy();

    // Decides the visible flag: "Override"; else the view test of the emitter, else the sprite (a Spine
    // sprite out of view may be overruled by a collider), else the collider; nothing without a Transform.
    void UpdateVisibility();
    // For a started object: visibility, then (when visible and the step is at least 0.0001 s) Update of
    // every enabled component present when the pass began.
    void Update(float dt);
    // For a started, visible object: Draw of every enabled component present when the pass began.
    void Draw();

    // One tag per "EditorType" entry, in order.
    std::vector<Hash_String> GetTags() const;

    // The first component of a family, or null.
    Component* FindComponent(const Hash_String& family) const { return FindOfFamily(components, family); }
    // Every component of a family, in list order.
    std::vector<Component*> GetComponentsByName(const Hash_String& family) const
    {
        return AllOfFamily(components, family);
    }
    // The first component of T's family as a T; null when there is none or it is not a T.
    template <class T> T* GetComponent() const { return FirstOfFamily<T>(components); }

    const Hash_String& Name() const { return *name; }
    const Hash_String& Tag() const { return *tag; }
    const Hash_String& ArchetypeName() const { return *archetypeName; }
    bool Override() const { return *overrideFlag; }
    void SetName(const Hash_String& value) { *name = value; }
    void SetArchetypeName(const Hash_String& value) { *archetypeName = value; }
    void SetOverride(bool value) { *overrideFlag = value; }

    std::uint64_t id;
    bool dead = false;
    bool archetype = false;
    bool visible = false;
    bool started = false;
    bool selected = false;
    std::shared_ptr<bool> alive;
    // A new alive flag reading true.
    static std::shared_ptr<bool> NewAliveFlag();
    SceneBuffer* sceneBuffer = nullptr;
    // The tile map this object is a tile of (expanded from it or snapped into it); saving folds it back.
    TileMapRecord* tileMap = nullptr;
    PropertySet<GameObjectKey> properties{Table()};
    ComponentList components;

private:
    // Objects are freed only through Destroy.
    virtual ~GameObject();
    static std::uint64_t NextId();
    // Runs a builder of components; on a throw deletes the components made so far and rethrows.
    template <class Build> void BuildComponents(Build&& build);

    Bound<Hash_String> name = properties.Bind<Hash_String>(GameObjectKey::Name);
    Bound<Hash_String> tag = properties.Bind<Hash_String>(GameObjectKey::Tag);
    Bound<Hash_String> archetypeName = properties.Bind<Hash_String>(GameObjectKey::Archetype);
    Bound<bool> overrideFlag = properties.Bind<bool>(GameObjectKey::Override);
};

template <class Build> void GameObject::BuildComponents(Build&& build)
{
    try
    {
        build();
    }
    catch (...)
    {
        DeleteComponents();
        throw;
    }
}

template <class T> T* Component::GetComponent() const
{
    return owner ? owner->GetComponent<T>() : nullptr;
}

} // namespace Vesk
