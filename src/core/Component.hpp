#pragma once

#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/BlockPool.hpp"
#include "core/Hash_String.hpp"
#include "core/Listener.hpp"
#include "core/NamedJson.hpp"
#include "core/PropertyTable.hpp"

namespace Vesk
{

class Component;
class GameObject;
class Transform;

// An object's components, in order. Its few pointers come from the small-block pools: every object of a
// level has a list.
using ComponentList = std::vector<Component*, SmallBlockAllocator<Component*>>;

enum class ComponentKey
{
    Enabled
};

// The base of everything an object holds: its position, picture, animation, light, body, collider,
// behaviour and triggers. Every component has the base property "Enabled", an owner, a family name
// (GetName: "Transform", "Sprite", "Collider", "Behavior", ...) and a type name (GetTypeName: the concrete
// class as data files spell it). Lookups on objects go by family, the registry and JSON forms by type.
//
// Every concrete class also answers `static const Hash_String& Family()`, the family name its instances
// carry, which GetComponent<T> uses. Concrete classes derive through ComponentBase (ComponentBase.hpp),
// which supplies the copies, the written forms and the type name.
//
// Ownership: the owning GameObject deletes its components through this base; the destructor withdraws
// every bus registration the component made. Components of a level being loaded are touched only by the
// loading task until the main thread activates the level.
class Component
{
public:
    // From a family name and an owner (prototypes and most code-made components have none).
    explicit Component(const Hash_String& family, GameObject* owner = nullptr);
    // As above without owner, then the base properties read from the object.
    Component(const Hash_String& family, const nlohmann::json& object);
    // The base properties cloned ("Enabled" kept), the same name, no owner, no registrations.
    Component(const Component& other);
    // The prototype's base properties cloned and then read from the object; the prototype's name; no
    // owner, no registrations. Every CreateFromJson is built on this.
    Component(const Component& prototype, const nlohmann::json& object);
    Component& operator=(const Component&) = delete;

    // The base properties that differ from the other's. Classes with properties of their own answer
    // their own differences instead (the other is then of the same class).
    virtual nlohmann::json SerializeDiff(const Component& other) const;
    virtual ~Component();
    // A new component of this class from this one's values, then read from the object; owned by the
    // caller, no owner, no registrations.
    virtual Component* CreateFromJson(const nlohmann::json& object) const = 0;
    // A copy owned by the caller: properties cloned, the same names, no owner, no registrations.
    virtual Component* Clone() const = 0;
    // The family name, then the base properties' panels; false (with a level-2 trace "Error in IMGUI
    // Field of Base Component of " + family) when they report failure.
    virtual bool DrawImGui();
    // Unnamed: the base properties that differ from the archetype component's. Concrete classes answer
    // their own differences merged over this, named with their type name.
    virtual NamedJson SerializeRelative(const Component& archetype) const;
    // Unnamed: all base properties. Concrete classes answer all their properties merged over this,
    // named with their type name.
    virtual NamedJson Serialize() const;
    // Whether the component lies in the camera's view; true unless a class knows better.
    virtual bool IsInView(Transform* transform);
    virtual void Start() = 0;
    virtual void Update(float dt) = 0;
    virtual void Draw() = 0;
    // Called by nothing in the engine; ActionLogic passes it on.
    virtual void SpareHook() = 0;
    virtual const Hash_String& GetName() const { return name; }
    virtual const Hash_String& GetTypeName() const { return name; }
    virtual void SetOwner(GameObject* newOwner) { owner = newOwner; }
    // The inspector panel: a collapsing header "<index>. <family>" with a line saying the component has
    // no editor functionality yet.
    virtual void EditorWindow(unsigned index);

    // "Enabled" (true).
    static const PropertyTable<ComponentKey>& Table();

    GameObject* GetOwner() const { return owner; }
    bool IsEnabled() const { return *enabled; }
    void SetEnabled(bool value) { *enabled = value; }

    // The first component of T's family on the owner, as a T; null without an owner, without a component
    // of that family, or when the first one of the family is not a T. Defined in GameObject.hpp.
    template <class T> T* GetComponent() const;
    // Every component of the family on the owner, in order; empty without an owner.
    std::vector<Component*> GetComponentsByName(const Hash_String& family) const;

    PropertySet<ComponentKey> baseProperties{Table()};
    GameObject* owner = nullptr;
    Bound<bool> enabled = baseProperties.Bind<bool>(ComponentKey::Enabled);
    Hash_String name;
    ListenerList listeners{this};

protected:
    // How ComponentBase finishes the forms and the panel of a concrete class. A family base declares its
    // own of the same name to change that for its whole family (as TriggerPart does).
    // The written form: named with the type name.
    NamedJson NameForm(nlohmann::json value) const { return NamedJson(GetTypeName(), std::move(value)); }
    // What a concrete class's SerializeDiff adds to the differences of its own properties: nothing.
    nlohmann::json FamilyDiff(const Component&) const { return nullptr; }
    // The panel of a class's own properties after its base's panel answered baseDrawn: drawn either way;
    // true when both succeeded.
    bool DrawOwnPanel(bool baseDrawn, PropertyVariables& own);

    // For classes that write their forms by hand: the full and relative written forms of a component
    // whose own properties are the given set, named with its type name.
    NamedJson SerializeWith(const PropertyVariables& own) const;
    NamedJson SerializeRelativeWith(const Component& archetype, const nlohmann::json& ownDiff) const;
};

// The first component of T's family in a list, as a T (null when the first of the family is not a T).
template <class T> T* FirstOfFamily(const ComponentList& components)
{
    const Hash_String& family = T::Family();
    for (Component* component : components)
    {
        if (component && component->GetName() == family)
        {
            // A component of exactly T needs no search of the class graph (tiles ask by the thousand).
            if constexpr (std::is_base_of_v<Component, T>)
            {
                if (typeid(*component) == typeid(T))
                    return static_cast<T*>(component);
            }
            return dynamic_cast<T*>(component);
        }
    }
    return nullptr;
}

// The first component of a family in a list, or null.
Component* FindOfFamily(const ComponentList& components, const Hash_String& family);
// Every component of a family in a list, in order.
std::vector<Component*> AllOfFamily(const ComponentList& components, const Hash_String& family);

} // namespace Vesk
