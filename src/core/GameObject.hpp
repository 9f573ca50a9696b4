#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Component.hpp"
#include "core/Hash_String.hpp"
#include "core/PropertyVariables.hpp"

namespace Vesk
{

class SceneBuffer;

// One thing in a level: a named, tagged, ordered list of owned components with a few flags. Objects
// live in a SceneBuffer, which owns them; other parts keep copies of the shared alive flag as weak
// handles. Objects are deleted only through Destroy.
class GameObject
{
public:
    // The next id, all flags false, a new alive flag, default properties, no components.
    GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // 0 "Name", 1 "Tag", 2 "Archetype", 3 "EditorType", 4 "Type", 5 "Override".
    static const std::string* PropertyNames(int key);

    // Appends the component and makes this object its owner; the object owns it from then on. A null
    // component posts the trace "Component added pointed to NULL." (level 2).
    void AddComponent(Component* component);
    // Deletes every component and empties the list.
    void DeleteComponents();
    // Deletes the components, clears the alive flag and frees the object.
    void Destroy();

    // The first component of a family, or null.
    Component* FindComponent(const Hash_String& family) const { return FindOfFamily(components, family); }
    // Every component of a family, in list order.
    std::vector<Component*> GetComponentsByName(const Hash_String& family) const
    {
        return AllOfFamily(components, family);
    }
    // The first component of T's family as a T; null when there is none or it is not a T.
    template <class T> T* GetComponent() const { return FirstOfFamily<T>(components); }

    const std::vector<Component*>& Components() const { return components; }

    std::uint64_t id;
    bool dead = false;
    bool archetype = false;
    bool visible = false;
    bool started = false;
    bool selected = false;
    std::shared_ptr<bool> alive;
    SceneBuffer* sceneBuffer = nullptr;
    PropertyVariables properties;
    std::vector<Component*> components;

private:
    ~GameObject();
};

template <class T> T* Component::GetComponent() const
{
    return owner ? owner->GetComponent<T>() : nullptr;
}

} // namespace Vesk
